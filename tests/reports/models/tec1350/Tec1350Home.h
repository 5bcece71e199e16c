#pragma once
// The blocks of the 1350's reports, built in tests, and a fixture with a
// 1350 register model owned by a machine double.
//
//   poll1350('3', {block1350({deptHeader1350(3, 5), ...})})
//       block 1, the header block (letter "3", 5 March 2024, Z counter 42),
//       the data blocks, the "$" end block (Z counter 43)

#include "TecReportHome.h"
#include "models/tec1350/EcrRptTec1350.h"

// A block as the report reads it: DLE STX, the data marker "1" at 4, the
// status at 11, the records from 25, then 3 trailing bytes.
inline QByteArray block1350(const QList<QByteArray>& records, char status = ' ')
{
    QByteArray b(25, '\0');
    b[0] = 0x10;
    b[1] = 0x02;
    b[4] = '1';
    b[11] = status;
    for (const QByteArray& r : records)
        b += r;
    return b + QByteArray(3, '\0');
}

// The header block: letter at 9, the date bytes yy mm dd (each a BCD
// byte of the two digits given), the register number and the Z counter.
struct Header1350 {
    char letter = '3';
    int yy = 24, mm = 3, dd = 5;
    int regNo = 5;
    int zCounter = 42;
};
inline QByteArray header1350(const Header1350& h)
{
    QByteArray b = block1350({zeros(16)});
    b[9] = h.letter;
    b.replace(12, 2, bcd(2, false, 1234));
    b[14] = char(0xC8);
    b[16] = bcd(1, false, h.yy)[0];
    b[17] = bcd(1, false, h.mm)[0];
    b[18] = bcd(1, false, h.dd)[0];
    b.replace(19, 4, "RG07");
    b.replace(23, 3, bcd(3, false, h.regNo));
    b.replace(b.size() - 5, 2, bcd(2, false, h.zCounter));
    return b;
}

// The "$" end block with its Z counter.
inline QByteArray end1350(int zCounter = 43)
{
    QByteArray b = block1350({}, '$');
    b.replace(b.size() - 5, 2, bcd(2, false, zCounter));
    return b;
}

// A whole poll: block 1, the header block, the data blocks, the end block.
inline QList<QByteArray> poll1350(const Header1350& h, const QList<QByteArray>& data, int endZ = 43)
{
    return QList<QByteArray>{block1350({}), header1350(h)} + data + QList<QByteArray>{end1350(endZ)};
}

// Typed 16-byte records.
inline QByteArray typed1350(char type, std::initializer_list<std::pair<int, QByteArray>> parts)
{
    QByteArray r = zeros(16);
    r[0] = type;
    for (const auto& [at, bytes] : parts)
        r.replace(at, bytes.size(), bytes);
    return r;
}
// A department (0x03), group (0x02) or third-kind (0x70) header record.
inline QByteArray deptHeader1350(int kind, int code)
{
    return typed1350('4', {{2, QByteArray(1, char(kind))}, {4, bcd(1, false, code)}});
}
// An hour (HHMM) or PLU header record.
inline QByteArray keyHeader1350(int value)
{
    return typed1350('4', {{14, bcd(2, false, value)}});
}
// A data record: amount at 5 (6 bytes), count at 11 (5 bytes).
inline QByteArray data1350(int64_t amount, int64_t count)
{
    return typed1350('1', {{5, bcd(6, true, amount)}, {11, bcd(5, true, count)}});
}

// Home with machine "REG-01" and a 1350 register model.
class Tec1350Home : public TecReportHome<> {
protected:
    void SetUp() override
    {
        TecReportHome<>::SetUp();
        model = CreateEcr(QStringLiteral("tEcrTec1350"), reg.get());
    }
    // The model's report of that class, options 1 (area) and 2 (mode) set.
    template <class T> T& report1350(int area = 0, int mode = 1)
    {
        T* r = Report<T>(T::StaticClass()->ClassName());
        r->SetOpt(1, area);
        r->SetOpt(2, mode);
        return *r;
    }
    // Replays the blocks; the poll's id.
    int save1350(tEcrRpt& r, const QList<QByteArray>& blocks)
    {
        r.SaveFromWorkFile(writeFile(blocks));
        return r.PollId;
    }
    // One query's first column as text, for poll `id` ("%1").
    QStringList of(const QString& sql, int id) { return rows(sql.arg(id)); }
};
