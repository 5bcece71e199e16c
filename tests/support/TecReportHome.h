#pragma once
// TEC report blocks built in tests, and a fixture that replays them: an
// FS 1650 model (which lists every generic TEC report type) owned by a
// machine double, in a fresh storage home, with the report library
// registered.
//
//   headerBlock({'R', 2024, 3, 5, 4, 0})           block 1: letter, date, register, Z counter
//   dataBlock({record('3', 2, 7, 99900, 4200, true)}) records with kind "D"
//   dataBlock({...}, 'E', 4321)                     the end block with its Z counter

#include "BaseTestTypes.h"
#include "BlockFile.h"
#include "DmAllPolls.h"
#include "GlobalValues.h"
#include "RecordingUi.h"
#include "RptLibrary.h"
#include "SchemaEngine.h"
#include "StorageHome.h"

#include <QTemporaryDir>

inline QByteArray bcd(int len, bool isSigned, int64_t value)
{
    TEcrBlockBuf b;
    PackBcd(b, 0, uint8_t(len), isSigned, value);
    return b.Left(len);
}

struct Header {
    char letter = 'Z';
    int year = 2024, month = 3, day = 5;
    int misc3 = 4; // register number
    int zCounter = 0;
};

// The header block: 50 bytes.
inline QByteArray headerBlock(const Header& h)
{
    QByteArray b(50, '\0');
    b[4] = '1';
    b[9] = h.letter;
    b.replace(12, 2, bcd(2, false, 123)); // also the block kind byte 0x01
    b[14] = char(0xC8);
    b.replace(16, 4, "ABCD");
    b.replace(20, 2, bcd(2, false, h.year));
    b.replace(22, 1, bcd(1, false, h.month));
    b.replace(23, 1, bcd(1, false, h.day));
    b.replace(24, 3, "EFG");
    b.replace(27, 3, bcd(3, false, h.misc3));
    b.replace(30, 5, "HIJKL");
    b.replace(50 - 10, 2, bcd(2, false, h.zCounter));
    return b;
}

// A 16-byte record in the total item's shape: byte 0, byte 2, byte 4 (a
// character or byte value, or the code in BCD), amount (BCD 6, signed, at
// 5) and count (BCD 5, signed, at 11).
inline QByteArray record(char cls, int level, int code, int64_t amount, int64_t count, bool bcdCode = false)
{
    QByteArray r(16, '\0');
    r[0] = cls;
    r[2] = char(level);
    r[4] = bcdCode ? bcd(1, false, code)[0] : char(code);
    r.replace(5, 6, bcd(6, true, amount));
    r.replace(11, 5, bcd(5, true, count));
    return r;
}

// Bytes put into a record at an offset.
inline QByteArray with(QByteArray r, int offset, const QByteArray& bytes)
{
    r.replace(offset, bytes.size(), bytes);
    return r;
}

// A data block (kind "D", or "E" for the end block) around the records. The
// end block's Z counter lies 10 bytes before its end: in bytes 9 and 10 of
// its last 16-byte record, as the registers send it.
inline QByteArray dataBlock(const QList<QByteArray>& records, char kind = 'D', int zCounter = 0)
{
    QByteArray b(30, '\0');
    b[4] = '1';
    b[12] = kind;
    for (const QByteArray& r : records)
        b += r;
    b += QByteArray(3, '\0');
    if (kind == 'E')
        b.replace(b.size() - 10, 2, bcd(2, false, zCounter));
    return b;
}

class TecReportHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterReportClasses();
        reg = std::make_unique<TTestMachine>(QStringLiteral("REG-01"), 12, 3);
        model = CreateEcr(QStringLiteral("tEcrTecFs1650"), reg.get());
    }
    void TearDown() override
    {
        model.reset();
        FreeAllPolls();
        StorageHome::TearDown();
    }

    // The model's report object of that class.
    template <class T> T* Report(const char* cls)
    {
        T* r = As<T>(model->FindRptByClass(QLatin1String(cls)));
        EXPECT_NE(r, nullptr) << cls;
        return r;
    }

    QString writeFile(const QList<QByteArray>& blocks)
    {
        const QString path = dir.filePath(QStringLiteral("poll%1.ecr").arg(++files));
        WriteBlockFile(path, std::vector<QByteArray>(blocks.begin(), blocks.end()));
        return path;
    }
    QStringList rows(const QString& sql) { return Column(Data(), sql); }
    // The Z counter of a poll's header row.
    int zCounter(int pollId)
    {
        const QStringList z = rows(QStringLiteral("SELECT \"Z Counter\" FROM AllPolls WHERE \"Poll Id\" = %1").arg(pollId));
        return z.isEmpty() ? -1 : z.first().toInt();
    }

    // A program table of the model, of the shape the program has: its
    // fields and the rows (values in field order).
    void programTable(const char* prgClass, const QList<std::pair<QString, FieldType>>& fields,
                      const QList<QVariantList>& data, int alphaSize = 16)
    {
        OpenProgDatabase();
        tEcrPrg* prg = tEcr::FindPrgByClass(model.get(), QLatin1String(prgClass));
        ASSERT_NE(prg, nullptr) << prgClass;
        TableDef def(prg->DataTableName());
        for (const auto& [name, type] : fields)
            def.AddField(name, type, type == FieldType::Alpha ? alphaSize : 0);
        def.AddIndex(QString(), fields.first().first, IndexOption::Primary);
        SchemaEngine::CheckTable(OpenDatabase(prg->DataBaseName()), def);
        TableCursor t(prg->DataBaseName(), prg->DataTableName());
        t.Open();
        for (const QVariantList& row : data) {
            t.Append();
            for (int i = 0; i < row.size(); ++i)
                t.Fields(i).SetValue(row[i]);
            t.Post();
        }
    }

    RecordingUi ui;
    QTemporaryDir dir;
    int files = 0;
    std::unique_ptr<TTestMachine> reg;
    std::unique_ptr<tEcr> model;
};
