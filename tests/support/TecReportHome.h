#pragma once
// Blocks of TEC reports as the registers send them, a fixture that replays
// them into a report of an FS 1650 owned by a test machine, and the printed
// forms kept instead of printed.
//
//   QString file = writeFile({headerBlock({}), dataBlock({record}), dataBlock({}, 'E', 42)});
//   rpt->SaveFromWorkFile(file);
//   KeptForms kept;                       // what Present prints, laid out
//   rpt->Present(true, rpt->PollId);
//   kept.Docs.back().Dump();

#include "BaseTestTypes.h"
#include "BlockFile.h"
#include "DmAllPolls.h"
#include "EcrReportForms.h"
#include "EcrRptQr.h"
#include "EcrRptTec.h"
#include "RecordingUi.h"
#include "RptLibrary.h"
#include "StorageHome.h"
#include "TableCursor.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

// A value as packed BCD of len bytes (signed: the sign in the last nibble).
inline QByteArray bcd(int len, bool isSigned, int64_t value)
{
    TEcrBlockBuf b;
    PackBcd(b, 0, uint8_t(len), isSigned, value);
    return b.Left(len);
}

// A 16-byte total item: a prefix (its first byte `tag`), the amount in
// cents and the count, with the generic widths (or others).
inline QByteArray totalItem(int64_t amount, int64_t count, char tag = 0, int amountWidth = 6, int countWidth = 5)
{
    QByteArray r(5, '\0');
    r[0] = tag;
    r += bcd(amountWidth, true, amount);
    r += bcd(countWidth, true, count);
    return r;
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

// A data block (kind "D", or "E" for the end block) around the records; the
// end block's Z counter `zFromEnd` bytes before its end (10, or 26 for the
// cashier reports).
inline QByteArray dataBlock(const QList<QByteArray>& records, char kind = 'D', int zCounter = 0, int zFromEnd = 10)
{
    QByteArray b(30, '\0');
    b[4] = '1';
    b[12] = kind;
    for (const QByteArray& r : records)
        b += r;
    b += QByteArray(3, '\0');
    if (kind == 'E')
        b.replace(b.size() - zFromEnd, 2, bcd(2, false, zCounter));
    return b;
}

// The report library's forms with an output that keeps each form Present
// hands it, laid out (printed at 6 March 2024, midnight), instead of printing
// or previewing it; installed while it lives.
class KeptForms : public EcrReportForms::IOutput {
public:
    KeptForms()
    {
        m_forms.SetOutput(this);
        m_before = SetEcrForms(&m_forms);
    }
    ~KeptForms() override { SetEcrForms(m_before); }

    std::vector<ReportDocument> Docs;
    std::vector<bool> Printed; // printed, or previewed

    void Print(TQrEcrRpt& form) override { keep(form, true); }
    void Preview(TQrEcrRpt& form) override { keep(form, false); }

private:
    void keep(TQrEcrRpt& form, bool printed)
    {
        form.SetPrintTime(EncodeDate(2024, 3, 6));
        Docs.push_back(form.Layout());
        Printed.push_back(printed);
    }
    EcrReportForms m_forms;
    IEcrForms* m_before = nullptr;
};

// The dump lines (without their indent, each ending in a line break) of the
// bands whose names start with one of `bands`.
inline std::string BandLines(const ReportDocument& doc, const QStringList& bands)
{
    std::string out;
    for (const QString& l : doc.Dump().split(QLatin1Char('\n'))) {
        if (!l.startsWith(QStringLiteral("  ")))
            continue; // a page line
        const QString line = l.mid(2);
        const QString name = line.section(QRegularExpression(QStringLiteral("[ :]")), 0, 0);
        for (const QString& b : bands)
            if (name.startsWith(b)) {
                out += line.toStdString() + "\n";
                break;
            }
    }
    return out;
}

// Home, machine "REG-01" (store 12, machine 3) with an FS 1650 model, and
// the report of class `Rpt` that the model created.
template <class Rpt>
class TecReportHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterReportClasses();
        reg = std::make_unique<TTestMachine>(QStringLiteral("REG-01"), 12, 3);
        model = CreateEcr(QStringLiteral("tEcrTecFs1650"), reg.get());
        rpt = As<Rpt>(model->FindRptByClass(Rpt::StaticClass()->ClassName()));
        ASSERT_NE(rpt, nullptr);
    }
    void TearDown() override
    {
        ZeroSkipFlag = false;
        model.reset();
        FreeAllPolls();
        StorageHome::TearDown();
    }

    QString writeFile(const QList<QByteArray>& blocks)
    {
        const QString path = dir.filePath(QStringLiteral("poll%1.ecr").arg(++files));
        WriteBlockFile(path, std::vector<QByteArray>(blocks.begin(), blocks.end()));
        return path;
    }
    QStringList rows(const QString& sql) { return Column(Data(), sql); }
    // The poll table standing on the header row of poll `id`.
    TableCursor& pollRow(int id)
    {
        TableCursor& polls = tEcrRpt::OpenAllPolls();
        EXPECT_TRUE(polls.Locate("Poll Id", {id}));
        return polls;
    }

    // Poll `id` printed through Present with Zero Skip as given, laid out.
    ReportDocument printed(int id, bool zeroSkip)
    {
        KeptForms kept;
        ZeroSkipFlag = zeroSkip;
        rpt->Present(true, id);
        EXPECT_EQ(kept.Docs.size(), 1u);
        return kept.Docs.empty() ? ReportDocument() : kept.Docs.back();
    }

    // A poll of this report made without a replay: its header row with the
    // values the page headers show ("Polled Area" and "Misc Info 3" as
    // given) and one report row, set by `fill`.
    int addPoll(const std::function<void(TableCursor&)>& fill, const QString& area = QStringLiteral("AREA 1"),
                int misc3 = 2)
    {
        TableCursor& polls = tEcrRpt::OpenAllPolls();
        polls.Append();
        polls.FieldByName("EcrRptClass").SetAsString(rpt->ClassName());
        polls.FieldByName("Report Name").SetAsString(rpt->RptName());
        polls.FieldByName("Machine Id").SetAsString("REG-01");
        polls.FieldByName("Store Number").SetAsInteger(12);
        polls.FieldByName("Machine Number").SetAsInteger(3);
        polls.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2024, 3, 5) + EncodeTime(18, 30, 0, 0));
        polls.FieldByName("Ecr Date").SetAsDateTime(EncodeDate(2024, 3, 4));
        polls.FieldByName("Z Counter").SetAsInteger(42);
        polls.FieldByName("Poll Type").SetAsString("Z");
        polls.FieldByName("Polled Area").SetAsString(area);
        polls.FieldByName("Misc Info 3").SetAsInteger(misc3);
        polls.FieldByName("Misc Data 2").SetAsString("Master   3   ");
        polls.Post();
        const int id = polls.FieldByName("Poll Id").AsInteger();
        TableCursor t;
        rpt->OpenRptTable(t);
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(id);
        fill(t);
        t.Post();
        return id;
    }

    RecordingUi ui;
    QTemporaryDir dir;
    int files = 0;
    std::unique_ptr<TTestMachine> reg;
    std::unique_ptr<tEcr> model;
    Rpt* rpt = nullptr;
};
