#pragma once
// TEC report blocks and records as the registers send them, built in tests;
// a fixture that replays them into the reports of an FS 1650 (which lists
// every generic TEC report type) owned by a machine double, in a fresh
// storage home with the report library registered; and the printed forms
// kept instead of printed.
//
//   headerBlock({'R', 2024, 3, 5, 4, 0})               block 1: letter, date, register, Z counter
//   dataBlock({record('3', 2, 7, 99900, 4200, true)})  records with kind "D"
//   dataBlock({...}, 'E', 4321)                        the end block with its Z counter
//
//   class CashierTest : public TecReportHome<tEcrRptTecCashier> {};  // rpt: the model's cashier report
//   class GenericTest : public TecReportHome<> {};   // Report<tEcrRptTecGroup>("tEcrRptTecGroup")
//   rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock({record}), dataBlock({}, 'E', 42)}));
//   BandLines(printed(rpt->PollId, true), {"DetailBand1"});  // what Present prints, laid out

#include "ActnUnit.h"
#include "BaseTestTypes.h"
#include "BlockFile.h"
#include "DmAllPolls.h"
#include "EcrReportForms.h"
#include "EcrRptQr.h"
#include "EcrRptTec.h"
#include "GlobalValues.h"
#include "RecordingUi.h"
#include "ModelLibraries.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCursor.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <type_traits>

// ---- blocks -----------------------------------------------------------------

// A value as packed BCD of len bytes (signed: the sign in the last nibble).
inline QByteArray bcd(int len, bool isSigned, int64_t value)
{
    TEcrBlockBuf b;
    PackBcd(b, 0, uint8_t(len), isSigned, value);
    return b.Left(len);
}

inline QByteArray zeros(int n) { return QByteArray(n, '\0'); }

// Bytes put into a record at an offset.
inline QByteArray with(QByteArray r, int offset, const QByteArray& bytes)
{
    r.replace(offset, bytes.size(), bytes);
    return r;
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

// A 16-byte record in the total item's shape: byte 0 `cls`, byte 2 `level`,
// byte 4 `code` (a byte value, or the code in BCD), the amount (BCD 6,
// signed, at 5) and the count (BCD 5, signed, at 11).
inline QByteArray record(char cls, int level, int code, int64_t amount, int64_t count, bool bcdCode = false)
{
    QByteArray r = totalItem(amount, count, cls);
    r[2] = char(level);
    r[4] = bcdCode ? bcd(1, false, code)[0] : char(code);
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

// A data block (kind "D", or "E" for the end block) around the records. The
// end block's Z counter lies `zFromEnd` bytes before its end: 10 (bytes 9
// and 10 of its last 16-byte record, as the registers send it), or 26 for
// the cashier reports.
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

// A data block of one record.
inline QByteArray recordBlock(const QByteArray& record, char kind = 'D', int zCounter = 0)
{
    return dataBlock({record}, kind, zCounter);
}

// What the register sends for a stored block: the bytes between the DLE STX
// and the DLE ETX (the driver tests have the simulated register send them).
inline QByteArray Payload(const QByteArray& stored)
{
    return stored.mid(2, stored.size() - 5);
}

// ---- records of the generic report types ------------------------------------

// Group report: a group (level 2) or major group (level 1) line.
inline QByteArray group(int level, int code, int64_t amount, int64_t count)
{
    return record('3', level, code, amount, count, true);
}

// Department report: a department line (level 3, the code in BCD).
inline QByteArray dept(int code, int64_t amount, int64_t count) { return record('3', 3, code, amount, count, true); }

// A department poll: department 5 with its returns, totals and a few rows
// that are stored but never printed, department 7 that sold nothing, a
// group, a main group and a reset line.
inline QList<QByteArray> departmentPoll(int zCounter)
{
    return {
        headerBlock({'R', 2024, 3, 5, 4, 0}),
        dataBlock({dept(5, 123456, 300), record('1', 0, 'c', -1250, 100), record('1', 0, 'R', 0, 7),
                   record('1', 0, 0x10, 50, 12345), record('1', 0, 0x02, 123456, 300), record('1', 0, 0x0F, -250, 100),
                   dept(7, 0, 0), record('1', 0, 'c', 0, 0)}),
        dataBlock({record('3', 2, 7, 99900, 4200, true), record('1', 2, 'Q', 99900, 4200),
                   record('3', 1, 3, 5000, 100, true), record('6', 0, 0, 250, 9)}),
        dataBlock({}, 'E', zCounter),
    };
}

// The department poll as the simulated register sends it (payloads).
inline QList<QByteArray> departmentPollPayloads(int zCounter)
{
    QList<QByteArray> payloads;
    for (const QByteArray& b : departmentPoll(zCounter))
        payloads << Payload(b);
    return payloads;
}

// The action that polls the machine's department report, periodic and read.
inline std::unique_ptr<tActn> DepartmentPollAction(tMachine& m)
{
    std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
    auto& r = static_cast<tActnRpt&>(*a);
    r.SetReport(*m.GetEcr()->FindRptByClass("tEcrRptTecDept"));
    r.Report->SetOpt(1, 1);
    r.Report->SetOpt(2, 0);
    return a;
}

// Hourly report: a block of kind text `kind` (offsets 8 to 12).
inline QByteArray hourlyBlock(const QList<QByteArray>& records, const char* kind, int zCounter = 0)
{
    QByteArray b = dataBlock(records, kind[4], zCounter);
    b.replace(8, 5, kind);
    return b;
}

// A time-slot pair: time HHMM, amount and item count in hundredths, customers.
inline QList<QByteArray> slot(int hhmm, int64_t amount, int64_t items, int64_t customers)
{
    return {with(record('1', 0, 0, amount, items), 3, bcd(2, false, hhmm)), record('2', 0, 0, 0, customers)};
}

// PLU reports: a pair: linked department, PLU code, amount and item count in hundredths.
inline QList<QByteArray> plu(int linkDp, int64_t code, int64_t amount, int64_t items)
{
    QByteArray first = with(zeros(16), 0, "1");
    first[4] = bcd(1, false, linkDp)[0];
    first.replace(9, 7, bcd(7, false, code));
    return {first, record('1', 0, 0, amount, items)};
}

// Media reports: the media items k = from .. to: amount k * 101 cents, count k.
inline QByteArray mediaRecord(int from, int to)
{
    QByteArray r;
    for (int k = from; k <= to; ++k)
        r += record('0', 0, 0, k * 101, k);
    return r;
}

// Credit card report: a company line.
inline QByteArray company(int code, int64_t amount, int64_t count)
{
    QByteArray r = with(zeros(16), 0, "2");
    r[4] = bcd(1, false, code)[0];
    r.replace(6, 5, bcd(5, true, amount));
    r.replace(12, 4, bcd(4, true, count));
    return r;
}

// Customer report: a customer record and an amount record.
inline QByteArray customer(int64_t number)
{
    return with(with(zeros(16), 0, "4"), 10, bcd(6, false, number));
}
inline QByteArray charged(int64_t amount) { return record('1', 0, 0, amount, 0); }

// Salesperson report: a total of a kind (0x84, 0x86, 0x63) and a reset line.
inline QByteArray total(int kind, int64_t amount, int64_t items) { return record('1', 0, kind, amount, items); }
inline QByteArray salesReset(int counter, int regNo)
{
    return with(with(with(zeros(16), 0, "6"), 9, bcd(2, true, counter)), 13, bcd(3, true, regNo));
}

// ---- printed forms ----------------------------------------------------------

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

// The band lines of a laid-out document's dump, without their indent
// ("DetailBand1: 5 | PRODUCE | GS | $1,234.56 | 3"); page lines left out.
inline QStringList DumpLines(const ReportDocument& doc)
{
    QStringList out;
    for (const QString& l : doc.Dump().split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("  ")))
            out << l.mid(2);
    return out;
}

// The dump lines (each ending in a line break) of the bands whose names
// start with one of `bands`.
inline std::string BandLines(const ReportDocument& doc, const QStringList& bands)
{
    std::string out;
    for (const QString& line : DumpLines(doc)) {
        const QString name = line.section(QRegularExpression(QStringLiteral("[ :]")), 0, 0);
        for (const QString& b : bands)
            if (name.startsWith(b)) {
                out += line.toStdString() + "\n";
                break;
            }
    }
    return out;
}

// ---- report rows -------------------------------------------------------------

// What a report row gets: fields set by name (a field not named stays null).
using RowFill = std::function<void(TableCursor&)>;
inline RowFill RowValues(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QList<std::pair<QString, QVariant>> copy;
    for (const auto& [name, v] : values)
        copy.append({QLatin1String(name), v});
    return [copy](TableCursor& t) {
        for (const auto& [name, v] : copy)
            t.FieldByName(name).SetValue(v);
    };
}

// ---- the fixture ------------------------------------------------------------

// Home, machine "REG-01" (store 12, machine 3) with an FS 1650 model. With a
// report class `Rpt`, `rpt` is the report of that class that the model
// created; without, tests take the reports they need with Report<T>(cls).
template <class Rpt = tEcrRptTec>
class TecReportHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries(); // the model creates its program types too
        reg = std::make_unique<TTestMachine>(QStringLiteral("REG-01"), 12, 3);
        model = CreateEcr(QStringLiteral("tEcrTecFs1650"), reg.get());
        if constexpr (!std::is_same_v<Rpt, tEcrRptTec>) {
            rpt = Report<Rpt>(Rpt::StaticClass()->ClassName());
            ASSERT_NE(rpt, nullptr);
        }
    }
    void TearDown() override
    {
        ZeroSkipFlag = false;
        model.reset();
        FreeAllPolls();
        StorageHome::TearDown();
    }

    // The model's report object of that class.
    template <class T> T* Report(const QString& cls)
    {
        T* r = As<T>(model->FindRptByClass(cls));
        EXPECT_NE(r, nullptr) << cls.toStdString();
        return r;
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
    // The Z counter of a poll's header row (-1 without one).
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

    // Poll `id` of `report` printed through Present with Zero Skip as given,
    // laid out (lastPrinted: whether Present printed it rather than
    // previewed it).
    ReportDocument printed(tEcrRpt& report, int id, bool zeroSkip)
    {
        KeptForms kept;
        ZeroSkipFlag = zeroSkip;
        report.Present(true, id);
        ZeroSkipFlag = false;
        EXPECT_EQ(kept.Docs.size(), 1u);
        lastPrinted = !kept.Printed.empty() && kept.Printed.back();
        return kept.Docs.empty() ? ReportDocument() : kept.Docs.back();
    }
    ReportDocument printed(int id, bool zeroSkip) { return printed(*rpt, id, zeroSkip); }

    // A poll of `rpt` made without a replay: its header row with the values
    // the page headers show ("Polled Area" and "Misc Info 3" as given) and
    // one report row, set by `fill`.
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

    // A poll of `rpt` (made without a replay, see addPoll) with one report
    // row per fill.
    int addRows(const QList<RowFill>& fills, const QString& area = QStringLiteral("AREA 1"), int misc3 = 2)
    {
        const int id = addPoll(fills.first(), area, misc3);
        TableCursor t;
        rpt->OpenRptTable(t);
        for (const RowFill& fill : fills.mid(1)) {
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(id);
            fill(t);
            t.Post();
        }
        return id;
    }

    RecordingUi ui;
    QTemporaryDir dir;
    int files = 0;
    std::unique_ptr<TTestMachine> reg;
    std::unique_ptr<tEcr> model;
    Rpt* rpt = nullptr;
    bool lastPrinted = false;
};
