#pragma once
// MA 1535 report lines built in tests, stored as the MA 1535 driver stores
// them (the record, the check pair of its packet, the filler), and a
// fixture with an MA 1535 register model owned by a machine double.
//
//   Ma1535Record r;  r.Amount(1, 8, -1234500);  r.Unsigned(16, 2, 1200);
//   rpt->SaveFromWorkFile(writeFile(StoredLines({r.Bytes})));

#include "CommTecMa1535.h"
#include "Ma1535RegisterSim.h"
#include "TecReportHome.h"
#include "models/ma1535/EcrRptTecMa1535.h"

// One 45-byte record.
struct Ma1535Record {
    QByteArray Bytes = QByteArray(Ma1535Frame::kReportLine, '\0');

    // Packed BCD of len bytes at offset, the magnitude alone.
    Ma1535Record& Unsigned(int offset, int len, int64_t value)
    {
        Bytes.replace(offset, len, bcd(len, false, value));
        return *this;
    }
    // Signed: the magnitude, and the byte before it 0x01 when negative.
    Ma1535Record& Signed(int offset, int len, int64_t value)
    {
        Bytes[offset - 1] = char(value < 0 ? 0x01 : 0x00);
        return Unsigned(offset, len, value < 0 ? -value : value);
    }
    Ma1535Record& Raw(int offset, const QByteArray& bytes)
    {
        Bytes.replace(offset, bytes.size(), bytes);
        return *this;
    }
};

// The lines as the driver stores them: the packets the register sends for
// the records, each kept from its record on (Ma1535Frame::Stored).
inline QList<QByteArray> StoredLines(const QList<QByteArray>& records)
{
    QList<QByteArray> out;
    const QList<QByteArray> packets = Ma1535RegisterSim::Blocks(records);
    for (int i = 0; i < packets.size(); ++i)
        out << Ma1535Frame::Stored(packets[i], i == 0);
    return out;
}

// n empty records.
inline QList<QByteArray> EmptyRecords(int n)
{
    return QList<QByteArray>(n, Ma1535Record().Bytes);
}

// An MA 1535 register "REG-01" (store 12, machine 3).
class Ma1535ReportHome : public TecReportHome<> {
protected:
    void SetUp() override
    {
        TecReportHome<>::SetUp();
        model = CreateEcr(QStringLiteral("tEcrTecMA1535"), reg.get());
    }
    // The model's report of that class.
    tEcrRptTecMa1535* Rpt(const char* cls) { return Report<tEcrRptTecMa1535>(QLatin1String(cls)); }
    // Replays the records into the report; its PollId.
    int Save(tEcrRpt& r, const QList<QByteArray>& records)
    {
        r.SaveFromWorkFile(writeFile(StoredLines(records)));
        return r.PollId;
    }
    // A program table of the model: its fields and rows (alpha fields 18 characters).
    void Program(const char* cls, const QList<std::pair<QString, FieldType>>& fields, const QList<QVariantList>& data)
    {
        programTable(cls, fields, data, 18);
    }
    QStringList Rows(const QString& table, const QString& fields, const QString& order)
    {
        return rows(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3").arg(fields, table, order));
    }
};
