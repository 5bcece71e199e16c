// The FS 2600's report types: blocks replayed into an FS 2600's reports.

#include "EcrCatalogue.h"
#include "ObjPerst.h"
#include "TecReportHome.h"
#include "models/fs2600/EcrRptTecFs2600.h"

#include <gtest/gtest.h>

namespace {

// A data block whose kind is five characters (offsets 8 to 12); an end
// block when the last is "E".
QByteArray kindBlock(const QList<QByteArray>& records, const char* kind, int zCounter = 0)
{
    // The kinds used in this file end in D for a data block, E for an end block and S for the D-S
    // blocks of the media and day-part tests.
    return hourlyBlock(records, kind, zCounter);
}

// A 16-byte record of type `type` with bytes put at offsets.
QByteArray rec(char type, const QList<std::pair<int, QByteArray>>& at = {})
{
    // The type byte goes in first and then each pair in order, so a later pair overwrites an
    // earlier one, and a pair at offset 0 overwrites the type.
    QByteArray r = with(zeros(16), 0, QByteArray(1, type));
    for (const auto& [offset, bytes] : at)
        r = with(r, offset, bytes);
    return r;
}

// A raw byte, not BCD; the clock records use it for marker bytes such as 0xFE.
QByteArray byte(int v) { return QByteArray(1, char(v)); }

// Every test works on the reports of one FS 2600 register model. Reports the model lacks are
// created here and kept in `own`, so the references the fixture hands out stay valid to the end of
// the test.
class Fs2600Reports : public TecReportHome<> {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that `reg` exists before the model is created from it.
        TecReportHome<>::SetUp();
        model = CreateEcr(QStringLiteral("tEcrTecFs2600"), reg.get());
    }

    // A report of the model, or (for the types no model creates) one of its own.
    tEcrRptTec& report(const char* cls)
    {
        // A report the model owns is returned as is, so repeated calls for one class share that
        // report and its last PollId.
        if (tEcrRpt* r = model->FindRptByClass(QLatin1String(cls)))
            return *As<tEcrRptTec>(r);
        // The types the model does not create get an instance owned by `own`. The vector holds
        // unique_ptrs, so growing it never moves a report that a test still refers to.
        own.push_back(CreateEcrRpt(QLatin1String(cls), model.get()));
        return *As<tEcrRptTec>(own.back().get());
    }
    // Replays blocks into a report; the message of the failure it raises, if any.
    QString replay(tEcrRpt& r, const QList<QByteArray>& blocks)
    {
        // SaveFromWorkFile reads the file that writeFile made from the blocks; an empty result
        // means the replay raised no Exception.
        try {
            r.SaveFromWorkFile(writeFile(blocks));
        } catch (const Exception& e) {
            // Only Exception is caught; any other exception type escapes and fails the test.
            return e.Message();
        }
        return {};
    }
    // The values of `columns` of a poll's rows, one line each, in the
    // order of `order`.
    QStringList values(const tEcrRpt& r, const QString& columns, const QString& order = QStringLiteral("\"Number\""))
    {
        // Selects `columns` as one expression from the report's table for r.PollId. `order` is
        // pasted in verbatim, so "1" orders by a constant where the select is an aggregate such as
        // COUNT(*).
        return rows(QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"Poll Id\" = %3 ORDER BY %4")
                        .arg(columns, r.TableName())
                        .arg(r.PollId)
                        .arg(order));
    }
    int pollCount(const tEcrRpt& r)
    {
        // The AllPolls query needs OpenAllPolls first. Counting polls by report class shows
        // whether a replay added a poll.
        tEcrRpt::OpenAllPolls();
        return rows(QStringLiteral("SELECT COUNT(*) FROM AllPolls WHERE EcrRptClass = '%1'").arg(r.ClassName()))
            .value(0)
            .toInt();
    }

    std::vector<std::unique_ptr<tEcrRpt>> own;
};

// Columns joined for one line of values.
QString cols(std::initializer_list<const char*> names)
{
    QStringList parts;
    for (const char* n : names)
        parts << QStringLiteral("COALESCE(\"%1\", 'null')").arg(QLatin1String(n));
    // The columns are joined with spaces, so each row reads back as one string such as "13 5
    // 1234.56 3.0 null null 0".
    return parts.join(QStringLiteral(" || ' ' || "));
}

} // namespace

// ---- the register --------------------------------------------------------------------

TEST_F(Fs2600Reports, TheRegisterOfTypes)
{
    // `fields` counts the leading Poll Id too. `kindChars` is 5 for the types replayed here
    // through five-character kind blocks and 1 for the rest.
    struct Row {
        const char* cls;
        const char* name;
        const char* code;
        const char* table;
        const char* form;
        const char* dialog;
        int fields;
        int kindChars;
        bool created;
    };
    // In the order the classes are registered for streaming.
    const Row types[] = {
        {"tEcrRptTecFs2600AllMedia", "All Media Sales", "B", "tEcrRptTecFs2600AllMedia", "TQrEcrRptTecAllMedia",
         "TfmEcrRptOptTecDailyX", 5, 1, true},
        {"tEcrRptTecFs2600Cashier", "Cashier", "D", "tEcrRptTecFs2600Cashier", "TQrEcrRptTecFs2600Cashier",
         "TfmEcrRptOptTecCash", 171, 1, true},
        {"tEcrRptTecFs2600ChkwithSales", "Check Track with Sales", "K", "tEcrRptTecFs2600ChkwithSales",
         "TQrEcrRptTecFs2600ChkwithSales", "TfmEcrRptOptTecDaily", 8, 1, false},
        {"tEcrRptTecFs2600ChkwoSales", "Check Track without Sales", "L", "tEcrRptTecFs2600ChkwoSales",
         "TQrEcrRptTecFs2600ChkwoSales", "TfmEcrRptOptTecDaily", 7, 1, false},
        {"tEcrRptTecFs2600ClkDaily", "Emp Clock In/Out Daily", "l", "tEcrRptTecFs2600ClkDay",
         "TQrEcrRptTecFs2600ClkDaily", "TfmEcrRptOptTecDailyMaster", 12, 1, true},
        {"tEcrRptTecFs2600ClkPrdc", "Emp Clock In/Out Monthly", "n", "tEcrRptTecFs2600ClkPrdc",
         "TQrEcrRptTecFs2600ClkPrdc", "TfmEcrRptOptTecGTMaster", 7, 1, true},
        {"tEcrRptTecFs2600ClkWkly", "Emp Clock In/Out Weekly", "l", "tEcrRptTecFs2600ClkWkly",
         "TQrEcrRptTecFs2600ClkWkly", "TfmEcrRptOptTecGTMaster", 7, 1, true},
        {"tEcrRptTecFs2600ComboDtl", "Combo Detail", "U", "tEcrRptTecFs2600CmbDtl", "TQrEcrRptTecFs2600ComboDtl",
         "TfmEcrRptOptTecDaily", 7, 1, true},
        {"tEcrRptTecFs2600ComboHr", "Combo Hourly Range", "s", "tEcrRptTecFs2600ComboHr", "TQrEcrRptTecFs2600ComboHr",
         "TfmEcrRptOptTec", 5, 1, false},
        {"tEcrRptTecFs2600ComboTL", "Combo Total", "T", "tEcrRptTecFs2600ComboTL", "TQrEcrRptTecFs2600ComboTL",
         "TfmEcrRptOptTec", 6, 1, false},
        {"tEcrRptTecFs2600CrdtCard", "Credit", "F", "tEcrRptTecFs2600Credit", "TQrEcrRptTecCrdtCard",
         "TfmEcrRptOptTec", 8, 1, true},
        {"tEcrRptTecFs2600Customer", "Customer", "W", "tEcrRptTecFs2600Cstmr", "TQrEcrRptTecFs2600Customer",
         "TfmEcrRptOptTecCustomer", 6, 1, true},
        {"tEcrRptTecFs2600DayPart", "Day Part", "M", "tEcrRptTecFs2600DayPart", "TQrEcrRptTecFs2600DayPart",
         "TfmEcrRptOptTecDaily", 9, 5, true},
        {"tEcrRptTecFs2600Dept", "Department", "5", "tEcrRptTecFs2600Dept", "TQrEcrRptTecDept", "TfmEcrRptOptTec", 33,
         5, true},
        {"tEcrRptTecFs2600Financial", "Financial", "A", "tEcrRptTecFs2600Financ", "TQrEcrRptTecFs2600Financial",
         "TfmEcrRptOptTec", 166, 5, true},
        {"tEcrRptTecFs2600Media", "Media", "G", "tEcrRptTecFs2600Media", "TQrEcrRptTecFs2600Media",
         "TfmEcrRptOptTecDailyX", 52, 5, true},
        {"tEcrRptTecFs2600PLU", "PLU", "7", "tEcrRptTecFs2600PLU", "TQrEcrRptTecFs2600PLU", "TfmEcrRptOptTecPLU", 14,
         5, true},
        {"tEcrRptTecFs2600PLUByDept", "PLU By Dept", "7", "tEcrRptTecFs2600PLUByDept",
         "TQrEcrRptTecFs2600PLUByDept", "TfmEcrRptOptTecPLU", 15, 5, true},
        {"tEcrRptTecFs2600PluGrp", "PLU Group", "J", "tEcrRptTecFs2600PluGrp", "TQrEcrRptTecFs2600PLUGrp",
         "TfmEcrRptOptTec", 8, 1, true},
        {"tEcrRptTecFs2600PLUStck", "PLU Stock", "N", "tEcrRptTecFs2600PLUStck", "TQrEcrRptTecFs2600PLUStock",
         "TfmEcrRptOptTecDaily", 4, 1, false},
    };
    // Types() is indexed in step with this table, so its order must match the table row for row.
    ASSERT_EQ(TecFs2600::Types().size(), std::size(types));
    QStringList created;
    for (size_t i = 0; i < std::size(types); ++i) {
        const Row& t = types[i];
        const QString cls = QLatin1String(t.cls);
        SCOPED_TRACE(t.cls);
        const Fs2600RptDesc& desc = *TecFs2600::Types()[i];
        EXPECT_EQ(QLatin1String(desc.Tec.Class), cls);
        EXPECT_EQ(QLatin1String(desc.Tec.QrForm), QLatin1String(t.form));
        EXPECT_EQ(desc.KindChars, t.kindChars);

        // Real, streamed by its exact name, with its options.
        EXPECT_FALSE(IsCatalogueClass(cls));
        std::unique_ptr<tEcrRpt> r = CreateEcrRpt(cls, model.get());
        EXPECT_EQ(dynamic_cast<CatalogueReport*>(r.get()), nullptr);
        auto* tec = As<tEcrRptTec>(r.get());
        ASSERT_NE(tec, nullptr);
        // The created class is the one the streaming registry finds under the exact name, so a
        // streamed report comes back as the same class.
        EXPECT_EQ(r->ClassType(), FindStreamableClass(cls));
        EXPECT_EQ(r->ClassName(), cls);
        EXPECT_EQ(r->RptName(), QLatin1String(t.name));
        // Every type reports the same RptCode; TecRptCode tells them apart, and the two PLU types
        // share theirs, as do the daily and weekly clock types.
        EXPECT_EQ(r->RptCode(), 42);
        EXPECT_EQ(tec->TecRptCode(), QLatin1String(t.code));
        EXPECT_EQ(r->TableName(), QLatin1String(t.table));
        ASSERT_NE(r->GetOptFrmClass(), nullptr);
        EXPECT_EQ(r->GetOptFrmClass()->ClassName(), QLatin1String(t.dialog));
        // DefineTable fills a fresh TableDef named by DataTableName; its first field must be Poll
        // Id.
        TableDef def(r->DataTableName());
        r->DefineTable(def);
        EXPECT_EQ(def.Fields.size(), t.fields);
        EXPECT_EQ(def.Fields.value(0).Name, QStringLiteral("Poll Id"));
        // A type whose table name differs from its class records the class name as OldName, from
        // which the renamed-tables test migrates rows; a type whose table keeps the class name
        // records none.
        EXPECT_EQ(def.OldName, QLatin1String(t.table) == cls ? QString() : cls); // a shortened table takes over the old

        // Option 2 and numeric option 0 are set to non-default values so the round trip shows that
        // options survive streaming.
        r->SetOpt(2, 1);
        r->SetOptNum(0, 77);
        const QByteArray bytes = StreamObject(r.get());
        // The stream begins with its signature and a fixed byte, then the class name prefixed by
        // its length.
        EXPECT_TRUE(bytes.startsWith(QByteArray("TPF0") + char(0x06) + char(cls.size()) + cls.toLatin1()));
        std::unique_ptr<TObject> back = UnstreamObject(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ClassType(), r->ClassType());
        EXPECT_EQ(static_cast<tEcrRpt*>(back.get())->GetOpt(2), 1);
        EXPECT_EQ(static_cast<tEcrRpt*>(back.get())->GetOptNum(0), 77);
        if (t.created)
            created << cls;
    }
    // The model creates fifteen of them, the two generic ones among them.
    QStringList list;
    // Rpt is indexed from 1 to RptCount.
    for (int i = 1; i <= model->RptCount(); ++i)
        list << model->Rpt(i)->ClassName();
    // Seventeen reports: the fifteen created types plus the generic group and hourly reports, in
    // the model's own order, which differs from the register's.
    EXPECT_EQ(list, (QStringList{"tEcrRptTecFs2600AllMedia", "tEcrRptTecFs2600CrdtCard", "tEcrRptTecFs2600Customer",
                                 "tEcrRptTecFs2600Dept", "tEcrRptTecGroup", "tEcrRptTecHourly", "tEcrRptTecFs2600PLU",
                                 "tEcrRptTecFs2600PLUByDept", "tEcrRptTecFs2600PluGrp", "tEcrRptTecFs2600Cashier",
                                 "tEcrRptTecFs2600ComboDtl", "tEcrRptTecFs2600DayPart", "tEcrRptTecFs2600ClkDaily",
                                 "tEcrRptTecFs2600ClkPrdc", "tEcrRptTecFs2600ClkWkly", "tEcrRptTecFs2600Financial",
                                 "tEcrRptTecFs2600Media"}));
    for (const QString& cls : created)
        EXPECT_TRUE(list.contains(cls)) << cls.toStdString();
    EXPECT_EQ(created.size(), 15);

    // The class tree: the family's base, the PLU report under the PLU by
    // department, the generic all-media report under the FS 2600's.
    const auto ancestry = [&](const char* cls) {
        QStringList names;
        std::unique_ptr<tEcrRpt> r = CreateEcrRpt(QLatin1String(cls), model.get());
        for (TClassRef c = r->ClassType(); c && c != tEcrRptTec::StaticClass(); c = c->ClassParent())
            names << c->ClassName();
        return names;
    };
    EXPECT_EQ(ancestry("tEcrRptTecFs2600PLUByDept"),
              (QStringList{"tEcrRptTecFs2600PLUByDept", "tEcrRptTecFs2600PLU", "tEcrRptTecFs2600"}));
    EXPECT_EQ(ancestry("tEcrRptTecFs2600ClkWkly"), (QStringList{"tEcrRptTecFs2600ClkWkly", "tEcrRptTecFs2600"}));
    // All Media derives from the generic all-media report rather than the family base, yet it
    // keeps a table of its own, as the next test shows.
    EXPECT_EQ(ancestry("tEcrRptTecFs2600AllMedia"), (QStringList{"tEcrRptTecFs2600AllMedia", "tEcrRptTecAllMedia"}));
}

// ---- the block rules every type shares ------------------------------------------------

TEST_F(Fs2600Reports, BlocksThatAreIgnoredOrDoNotFit)
{
    // A `rows` of -1 means the replay must leave no poll; otherwise the poll must exist with
    // exactly that many table rows.
    struct Case {
        const char* cls;
        QList<QByteArray> blocks;
        bool clearDataOnly;
        const char* failure; // the replay's message ("" none)
        int rows;            // rows of the report table (-1: no poll)
    };
    const QByteArray line = record('1', 0, 0x02, 100, 100);
    QList<QByteArray> thirteen; // of codes of their own
    // Each copy gets its own code at offset 1, so the thirteen stock rows differ.
    for (int k = 1; k <= 13; ++k)
        thirteen << with(line, 1, bcd(5, true, k));
    // The mismatch messages count bytes. Fifteen 16-byte records make 240 bytes against the 224 of
    // fourteen. A record and a half make 24 bytes, where the group report takes whole 16-byte
    // records.
    const Case cases[] = {
        // A reset that only clears the register's data stores nothing at all.
        {"tEcrRptTecFs2600Dept", {headerBlock({}), kindBlock({line}, "DZ..E", 5)}, true, "", -1},
        {"tEcrRptTecFs2600Cashier", {headerBlock({}), dataBlock({}, 'E')}, true, "", -1},
        {"tEcrRptTecFs2600Customer", {headerBlock({}), dataBlock({rec('4'), rec('1')})}, true, "", -1},
        {"tEcrRptTecFs2600PLU", {headerBlock({}), kindBlock({rec('4'), rec('6')}, "DZ..D")}, true, "", -1},
        // Fifteen records for a type of fourteen.
        {"tEcrRptTecFs2600Customer", {headerBlock({}), dataBlock(QList<QByteArray>(15, rec('4')))}, false,
         "Block Size Mismatch, got: 240  expecting: 224", -1},
        {"tEcrRptTecFs2600PLU", {headerBlock({}), kindBlock(QList<QByteArray>(15, rec('4')), "DX..D")}, false,
         "Block Size Mismatch, got: 240  expecting: 224", -1},
        // A type that takes whole records: n rows, none, or half a record too many.
        {"tEcrRptTecFs2600Dept", {headerBlock({}), kindBlock(QList<QByteArray>(20, line), "DX..D")}, false, "", 20},
        {"tEcrRptTecFs2600Dept", {headerBlock({}), kindBlock({}, "DX..D")}, false, "", 0},
        {"tEcrRptTecFs2600PluGrp", {headerBlock({}), dataBlock({line, zeros(8)})}, false,
         "Block Size Mismatch, got: 24  expecting: 16", -1},
        // Thirteen records for a type of thirteen; no "1" at offset 4: skipped.
        {"tEcrRptTecFs2600PLUStck", {headerBlock({}), dataBlock(thirteen)}, false, "", 13},
        {"tEcrRptTecFs2600PLUStck", {headerBlock({}), with(dataBlock({line}), 4, "0")}, false, "", 0},
        // A poll of its header block alone: the header row, no records.
        {"tEcrRptTecFs2600Dept", {with(headerBlock({}), 30, line)}, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRptTec& r = report(c.cls);
        // Every case sets both options, on or off, so the setting of an earlier case cannot carry
        // over to the shared report.
        r.SetOpt(2, c.clearDataOnly ? 1 : 0);
        r.SetOpt(5, c.clearDataOnly ? 1 : 0);
        const int before = pollCount(r);
        EXPECT_EQ(replay(r, c.blocks), QLatin1String(c.failure));
        EXPECT_EQ(pollCount(r), before + (c.rows < 0 ? 0 : 1)); // a failed replay keeps no poll
        if (c.rows >= 0) {
            // COUNT(*) is ordered by the constant "1" because an aggregate has no Number to order
            // by; a poll of a header block alone gives 0.
            EXPECT_EQ(values(r, QStringLiteral("COUNT(*)"), QStringLiteral("1")), QStringList{QString::number(c.rows)});
        }
    }
}

TEST_F(Fs2600Reports, AllMediaLandsInATableOfItsOwn)
{
    tEcrRptTec& r = report("tEcrRptTecFs2600AllMedia");
    // 48 bytes holding the amount 98765 as six signed BCD bytes at offset 5, the count 12 as five
    // at 11 and the register 2 as three at 45. They read back as 987.65, 12.0 and 2.
    const QByteArray all = with(with(with(zeros(48), 5, bcd(6, true, 98765)), 11, bcd(5, true, 12)), 45,
                                bcd(3, true, 2));
    ASSERT_EQ(replay(r, {headerBlock({'X', 2024, 3, 5, 4, 6}), recordBlock(all), dataBlock({}, 'E', 7)}), "");
    EXPECT_EQ(values(r, cols({"Media Amount", "Media Count", "Reg No"}), QStringLiteral("1")),
              QStringList{"987.65 12.0 2"});
    EXPECT_EQ(zCounter(r.PollId), 6); // the end block leaves it
    tEcrRptTecAllMedia generic;
    // The FS 2600 type never writes to the generic all-media table, so that table is not even
    // created.
    EXPECT_FALSE(Data().TableExists(generic.TableName()));
}

// ---- department -------------------------------------------------------------------------

TEST_F(Fs2600Reports, DepartmentRowsAndTheZCounterOfTheEndBlock)
{
    tEcrRptTec& d = report("tEcrRptTecFs2600Dept");
    const QString columns = cols({"Number", "Code", "GS Amount", "GS Count", "RTN Amount", "RTN Count", "Data Type"});

    // Without an end block the counter is the header block's ...
    ASSERT_EQ(replay(d, {headerBlock({'Z', 2024, 3, 5, 4, 42}), kindBlock({dept(5, 123456, 300)}, "DZ..D")}), "");
    // A poll without an end block keeps the header block's counter, 42.
    EXPECT_EQ(zCounter(d.PollId), 42);

    // ... and the end block's when one comes.
    ASSERT_EQ(replay(d, {headerBlock({'Z', 2024, 3, 5, 4, 42}),
                         kindBlock({dept(5, 123456, 300), record('1', 0, 'c', -1250, 100)}, "DZ..D"),
                         kindBlock({}, "DZ..E", 123)}),
              "");
    // The end block's counter, 123, replaces the header's.
    EXPECT_EQ(zCounter(d.PollId), 123);
    // dept(5, 123456, 300) stores GS 1234.56 and 3.0. The 'c' record, in the next Number, becomes
    // a return line of -12.50 and 1.0 with Data Type 3.
    EXPECT_EQ(values(d, columns), (QStringList{"13 5 1234.56 3.0 null null 0", "14 null null null -12.5 1.0 3"}));
}

TEST_F(Fs2600Reports, DepartmentRecordKindsAndNumbersAcrossBlocks)
{
    struct Case {
        QByteArray record;
        const char* columns;
        const char* row; // "Number", then the columns, then "Data Type"
    };
    // The columns a record fills depend on its type, level and kind: 'Q' at level 2 gives the GP
    // totals, at level 1 the Mgptl totals and at level 3 nothing. Amounts read back in hundredths,
    // so 99900 is 999.0, and 'R' keeps only its count of 7. The reset amount 1299 is stored as 13.
    const Case cases[] = {
        {record('1', 0, 'R', 999, 7), "GS2 Count", "13 7 1"},
        {record('1', 0, 0x10, 250, 1250), "Disc Amount;Disc Count", "14 2.5 12 2"},
        {record('1', 0, 'g', -300, 4), "Vd/Cor Amount;Vd/Cor Count", "15 -3.0 4 5"},
        {record('3', 2, 7, 99900, 4200, true), "GP Code;GP GS Amount;GP GS Count", "16 7 999.0 42.0 9"},
        {record('1', 2, 'Q', 99900, 4200), "GP TL Amount;GP TL Count", "17 999.0 42.0 10"},
        {record('3', 1, 3, 5000, 100, true), "MGP Code;MGP GS Amount;MGP GS Count", "18 3 50.0 1.0 11"},
        {record('1', 1, 'Q', 5000, 100), "Mgptl Amount;Mgptl Count", "19 50.0 1.0 12"},
        // The reset line's amount keeps no cents.
        {record('6', 0, 0, 1299, 9), "Reset Amount;Reset Count", "20 13 9 13"},
        // No kind: the row keeps its number, nothing else.
        {record('1', 3, 'Q', 5000, 100), "Code", "21 null null"},
    };
    QList<QByteArray> first, second;
    for (const Case& c : cases)
        (first.size() < 5 ? first : second) << c.record;
    tEcrRptTec& dept = report("tEcrRptTecFs2600Dept");
    // A block of five records and one of four: the numbers run on.
    ASSERT_EQ(replay(dept, {headerBlock({}), kindBlock(first, "DX..D"), kindBlock(second, "DX..E")}), "");
    for (const Case& c : cases) {
        QStringList names = QString::fromLatin1(c.columns).split(QLatin1Char(';'));
        names.prepend(QStringLiteral("Number"));
        names << QStringLiteral("Data Type");
        QStringList parts;
        for (const QString& n : names)
            parts << QStringLiteral("COALESCE(\"%1\", 'null')").arg(n);
        // Each case is looked up by its Number, the first word of its expected row, and must come
        // back as exactly that one row.
        const QStringList got =
            rows(QStringLiteral("SELECT %1 FROM tEcrRptTecFs2600Dept WHERE \"Poll Id\" = %2 AND \"Number\" = %3")
                     .arg(parts.join(QStringLiteral(" || ' ' || ")))
                     .arg(dept.PollId)
                     .arg(QString::fromLatin1(c.row).section(QLatin1Char(' '), 0, 0)));
        EXPECT_EQ(got, QStringList{QLatin1String(c.row)}) << c.columns;
    }
}

// ---- cashier ---------------------------------------------------------------------------

namespace {

// The seven 224-byte parts of a cashier: code and names, "GS" and "Hash" in
// part 1, "Cash" in part 3, "Guest" and "Srvc Adjt" in part 7.
QList<QByteArray> cashierParts(int code, const char* upper, const char* lower, int64_t gs)
{
    // Part 1 holds the code as one BCD byte at 4, the two names as text at 5 and 21, GS at 32 and
    // Hash at 208. The Hash count 1234 reads back as 12.34 and the GS count 250 as 2.5.
    QByteArray p1 = zeros(224);
    p1 = with(p1, 4, bcd(1, false, code));
    p1 = with(p1, 5, upper);
    p1 = with(p1, 21, lower);
    p1 = with(p1, 32, totalItem(gs, 250));
    p1 = with(p1, 208, totalItem(0, 1234));
    // Part 3 holds Cash (5000, 3, read as 50.0) at offset 16. Part 7 holds Guest (count 9) at 0
    // and Srvc Adjt (-75, read as -0.75) at 192. The other parts are zero.
    QList<QByteArray> parts{p1, zeros(224), with(zeros(224), 16, totalItem(5000, 3)), zeros(224), zeros(224),
                            zeros(224), with(with(zeros(224), 0, totalItem(0, 9)), 192, totalItem(-75, 0))};
    QList<QByteArray> blocks;
    // Each part travels as a block of its own, 224 bytes, the size the cashier report requires.
    for (const QByteArray& p : parts)
        blocks << recordBlock(p);
    return blocks;
}

} // namespace

TEST_F(Fs2600Reports, CashierRowsFromSevenBlocksEach)
{
    tEcrRptTec& r = report("tEcrRptTecFs2600Cashier");
    const QString columns = cols({"Number", "Code", "Upper Name", "Lower Name", "GS Amount", "GS Count",
                                  "Hash Count", "Cash Amount", "Guest Count", "Srvc Adjt Amount", "Reset Count"});
    struct Case {
        const char* what;
        QList<QByteArray> blocks;
        QStringList rows;
    };
    const QList<QByteArray> first = cashierParts(3, "ANNA", "LEE", 10050);
    const QList<QByteArray> second = cashierParts(12, "BOB", "K", -200);
    // Complete cashiers land on Numbers 7 and 14, seven parts apart. An end block with no cashier
    // leaves one row of zeros numbered 0.
    const Case cases[] = {
        {"two cashiers", QList<QByteArray>{headerBlock({})} + first + second + QList<QByteArray>{dataBlock({}, 'E', 8)},
         {"7 3 ANNA LEE 100.5 2.5 12.34 50.0 9 -0.75 0", "14 12 BOB K -2.0 2.5 12.34 50.0 9 -0.75 null"}},
        {"no cashier", {headerBlock({}), dataBlock({}, 'E', 8)}, {"0 0 0 0 0.0 0.0 0.0 0.0 0 0.0 0"}},
        // The second cashier stops after its third part: the first stays.
        {"a cashier cut short", QList<QByteArray>{headerBlock({})} + first + second.mid(0, 3),
         {"7 3 ANNA LEE 100.5 2.5 12.34 50.0 9 -0.75 0"}},
        // The first cashier cut short leaves the row of zeros as it was.
        {"the first cut short", QList<QByteArray>{headerBlock({})} + first.mid(0, 4), {"0 0 0 0 0.0 0.0 0.0 0.0 0 0.0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(replay(r, c.blocks), "");
        EXPECT_EQ(values(r, columns), c.rows);
    }
    EXPECT_EQ(zCounter(r.PollId), 0);
    // A data block of any other length does not fit.
    EXPECT_EQ(replay(r, {headerBlock({}), recordBlock(zeros(200))}), "Block Size Mismatch, got: 200  expecting: 224");
}

// ---- financial and media ------------------------------------------------------------------

namespace {

// Total items `from` to `to` of a one-row report: item k holds the amount
// k * 101 cents and the count k; those in `set` hold what is given there.
QByteArray items(int from, int to, const QMap<int, QByteArray>& set = {})
{
    QByteArray out;
    // Item k defaults to k × 101 hundredths, so item 84 reads 84.84. Its count k reads back as k
    // or as k/100 depending on the field: EX CUS item 78 gives 78, and GS item 2 gives 0.02.
    for (int k = from; k <= to; ++k)
        out += set.value(k, totalItem(k * 101, k));
    return out;
}

} // namespace

// Blocks 2 to 7 carry fourteen items each, 0 to 83, and block 8, an end block, carries the last
// twelve, 84 to 95; together they make the one row.
TEST_F(Fs2600Reports, FinancialOneRowFromBlocksTwoToEight)
{
    tEcrRptTec& r = report("tEcrRptTecFs2600Financial");
    // The grand total: a 9-byte amount; "Hash" (item 13) counts hundredths; "Reset" (95) is 7.
    const QMap<int, QByteArray> set{{0, zeros(5) + bcd(9, true, 12345) + zeros(2)},
                                    {1, zeros(5) + bcd(9, true, -123456789012345LL) + zeros(2)},
                                    {13, totalItem(0, 1234)},
                                    {95, totalItem(0, 7)}};
    QList<QByteArray> poll{headerBlock({'Z', 2024, 3, 5, 4, 1})};
    for (int b = 2; b <= 7; ++b)
        poll << kindBlock({items(14 * (b - 2), 14 * (b - 2) + 13, set)}, "DZ..D");
    const QString columns = cols({"GT Amount", "Net GT Amount", "GS Count", "Hash Count", "Cur01 Amount",
                                  "Cur03 Amount", "NSwoTx/Cus Amount", "EX CUS Count", "Reset Count"});

    ASSERT_EQ(replay(r, poll + QList<QByteArray>{kindBlock({items(84, 95, set)}, "DZ..E", 31)}), "");
    // Item 0's 12345 reads 123.45, and item 1 keeps all fifteen digits, -1234567890123.45. Cur01
    // is item 84, Cur03 item 86, NSwoTx/Cus item 92 and EX CUS item 78.
    EXPECT_EQ(values(r, columns, QStringLiteral("1")),
              QStringList{"123.45 -1234567890123.45 0.02 12.34 84.84 86.86 92.92 78 7"});
    EXPECT_EQ(zCounter(r.PollId), 31);

    // A poll whose end block carries two items: the others of its block are
    // zero, never the last poll's.
    ASSERT_EQ(replay(r, poll + QList<QByteArray>{kindBlock({items(84, 85)}, "DZ..E", 32)}), "");
    // Cur03 and NSwoTx/Cus lie beyond item 85, so they read 0.0, and Reset reads 0.
    EXPECT_EQ(values(r, columns, QStringLiteral("1")),
              QStringList{"123.45 -1234567890123.45 0.02 12.34 84.84 0.0 0.0 78 0"});
    // A poll that stops before block 8, or whose block 8 is an end block
    // without data, stores its header row alone (with the end block's counter).
    ASSERT_EQ(replay(r, poll), "");
    // No table rows; the header row is not stored among them.
    EXPECT_EQ(values(r, QStringLiteral("COUNT(*)"), QStringLiteral("1")), QStringList{"0"});
    ASSERT_EQ(replay(r, poll + QList<QByteArray>{kindBlock({}, "DZ..E", 33)}), "");
    EXPECT_EQ(values(r, QStringLiteral("COUNT(*)"), QStringLiteral("1")), QStringList{"0"});
    // The end block without data still sets the counter to 33.
    EXPECT_EQ(zCounter(r.PollId), 33);
    // Blocks after the row is complete change nothing.
    ASSERT_EQ(replay(r, poll + QList<QByteArray>{kindBlock({items(84, 95, set)}, "DZ..E"), kindBlock({items(0, 13)}, "DZ..D"),
                                                 kindBlock({items(0, 13)}, "DZ..D")}),
              "");
    // The first end block completes the row, and the data blocks after it add none, leaving
    // exactly one.
    EXPECT_EQ(values(r, QStringLiteral("COUNT(*)"), QStringLiteral("1")), QStringList{"1"});
}

TEST_F(Fs2600Reports, MediaOneRowAndDsBlocksCarryNoItems)
{
    tEcrRptTec& r = report("tEcrRptTecFs2600Media");
    // Cash Id is item 11 (11.11), Chg Id Count item 13, Misc Id item 14 (14.14) and Cur04 Count
    // item 24; Media Amount is item 0, which reads 0 since 0 × 101 = 0.
    const QString columns = cols({"Media Amount", "Cash Id Amount", "Chg Id Count", "Misc Id Amount", "Cur04 Count"});
    struct Case {
        const char* what;
        QByteArray block2, block3;
        QStringList rows;
    };
    // A D-S block carries no items, so whichever block it replaces reads as zeros. When block 3 is
    // an empty D-S block, no row is stored at all.
    const Case cases[] = {
        {"two data blocks", kindBlock({items(0, 13)}, "DX..D"), kindBlock({items(14, 25)}, "DX..E", 9),
         {"0.0 11.11 13 14.14 24"}},
        {"D-S block 3", kindBlock({items(0, 13)}, "DX..D"), kindBlock({"AB"}, "DX..S"), {"0.0 11.11 13 0.0 0"}},
        {"D-S block 2", kindBlock({"ABC"}, "DX..S"), kindBlock({items(14, 25)}, "DX..E"), {"0.0 0.0 0 14.14 24"}},
        {"empty D-S block 3", kindBlock({items(0, 13)}, "DX..D"), kindBlock({}, "DX..S"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(replay(r, {headerBlock({'X', 2024, 3, 5, 4, 42}), c.block2, c.block3}), "");
        EXPECT_EQ(values(r, columns, QStringLiteral("1")), c.rows);
        EXPECT_EQ(zCounter(r.PollId), 42); // the end block leaves it
    }
    // A D-S block here must be exactly 25 bytes; 26 bytes are refused.
    EXPECT_EQ(replay(r, {headerBlock({}), kindBlock({zeros(26)}, "DX..S")}), "Block Size Mismatch, got: 26  expecting: 25");
}

// ---- PLU reports ---------------------------------------------------------------------------

namespace {

// The same layout as in the form tests: the link department at offset 4 and the code in seven BCD
// bytes at offset 9.
QByteArray pluHeader(int linkDp, int64_t code)
{
    return rec('4', {{4, bcd(1, false, linkDp)}, {9, bcd(7, false, code)}});
}
QByteArray priceLevel(int64_t amount, int64_t items) { return record('1', 0, 0, amount, items); }

} // namespace

TEST_F(Fs2600Reports, PluRowsFromHeaderPriceAndClosingRecords)
{
    const QByteArray close = rec('6');
    struct Case {
        const char* what;
        QList<QList<QByteArray>> blocks;
        QStringList rows;
        int skipped; // lines about skipped records
    };
    // A PLU row takes the number of its last counted record: a header, two levels and a close give
    // 6, and without the close 5. Records in the second block count on from 14, so a close that is
    // the second record there gives 16. A sixth level, or a level before any PLU or after a close,
    // is skipped, logged, and does not move the number. A second close moves it without logging.
    const Case cases[] = {
        {"two PLUs",
         {{pluHeader(12, 12345678901234LL), priceLevel(150, 200), priceLevel(275, 100), pluHeader(3, 42),
           priceLevel(99, 50), close}},
         {"3 12345678901234.0 12 1.5 2.0 2.75 1.0 null", "6 42.0 3 0.99 0.5 null null null"},
         0},
        {"no closing record",
         {{pluHeader(12, 12345678901234LL), priceLevel(150, 200), priceLevel(275, 100), pluHeader(3, 42),
           priceLevel(99, 50)}},
         {"3 12345678901234.0 12 1.5 2.0 2.75 1.0 null", "5 42.0 3 0.99 0.5 null null null"},
         0},
        {"a header after a closing record",
         {{pluHeader(1, 7), priceLevel(100, 100), close, pluHeader(2, 8), priceLevel(200, 100), close}},
         {"3 7.0 1 1.0 1.0 null null null", "6 8.0 2 2.0 1.0 null null null"},
         0},
        {"across blocks", {{pluHeader(1, 7), priceLevel(100, 100)}, {priceLevel(200, 300), close}},
         {"16 7.0 1 1.0 1.0 2.0 3.0 null"},
         0},
        {"a sixth price level",
         {{pluHeader(1, 7), priceLevel(1, 1), priceLevel(2, 2), priceLevel(3, 3), priceLevel(4, 4), priceLevel(500, 5),
           priceLevel(6, 6)}},
         {"6 7.0 1 0.01 0.01 0.02 0.02 5.0"},
         1},
        {"price levels without a PLU", {{priceLevel(100, 100), pluHeader(1, 7), close, priceLevel(1, 1)}},
         {"3 7.0 1 null null null null null"},
         2},
        {"two closing records", {{pluHeader(1, 7), priceLevel(100, 100), close, close}},
         {"4 7.0 1 1.0 1.0 null null null"},
         0},
    };
    tEcrRptTec& r = report("tEcrRptTecFs2600PLU");
    const QString columns =
        cols({"Number", "Code", "LinkDp", "GS Amt1", "GS Item1", "GS Amt2", "GS Item2", "GS Amt5"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QByteArray> blocks{headerBlock({})};
        for (const QList<QByteArray>& b : c.blocks)
            blocks << kindBlock(b, "DX..D");
        ASSERT_EQ(replay(r, blocks), "");
        EXPECT_EQ(values(r, columns), c.rows);
        // One "skipped" line in the log for each record dropped.
        EXPECT_EQ(r.SaveLog.filter(QStringLiteral("skipped")).size(), c.skipped) << r.SaveLog.join('\n').toStdString();
    }
}

// Code 42 is in the PLU program with department 9; code 43 is not and gets department 0. LinkDp
// still comes from each record, 3 and 4.
TEST_F(Fs2600Reports, PluByDepartmentTakesTheDepartmentFromThePluProgram)
{
    programTable("tEcrPrgTecFs2600PLU",
                 {{"PLU Code", FieldType::Long}, {"PLU Name", FieldType::Alpha}, {"Link Dept", FieldType::Long}},
                 {{42, "APPLES", 9}});
    tEcrRptTec& r = report("tEcrRptTecFs2600PLUByDept");
    ASSERT_EQ(replay(r, {headerBlock({}), kindBlock({pluHeader(3, 42), priceLevel(100, 100), pluHeader(4, 43),
                                                     priceLevel(200, 100), rec('6')},
                                                    "DX..D")}),
              "");
    EXPECT_EQ(values(r, cols({"Number", "Department", "Code", "LinkDp", "GS Amt1"})),
              (QStringList{"2 9 42.0 3 1.0", "5 0 43.0 4 2.0"}));
}

TEST_F(Fs2600Reports, PluGroupAndStockRows)
{
    tEcrRptTec& grp = report("tEcrRptTecFs2600PluGrp");
    ASSERT_EQ(replay(grp, {headerBlock({}), dataBlock({record('3', 0, 4, 12345, 250, true), record('1', 0, 0, 500, 100)}),
                           dataBlock({rec('9')})}),
              "");
    // The '3' record becomes the GS row numbered -1 (12345 and 250 read as 123.45 and 2.5). The
    // '1' record becomes the totals row numbered 0 with Data Type 1, and the '9' of the next block
    // a Data Type 2 row numbered 1.
    EXPECT_EQ(values(grp, cols({"Number", "Code", "GS Amount", "GS Count", "Grp Tl Amount", "Grp Tl Count",
                                "Data Type"})),
              (QStringList{"-1 4 123.45 2.5 null null 0", "0 null null null 5.0 1.0 1", "1 null null null null null 2"}));

    tEcrRptTec& stock = report("tEcrRptTecFs2600PLUStck");
    // The code takes the record's first six bytes, its type among them.
    ASSERT_EQ(replay(stock, {headerBlock({}), dataBlock({with(with(rec('1'), 1, bcd(5, true, -4242)), 6,
                                                            bcd(5, true, -17))})}),
              "");
    // The code and quantity were written as -4242 and -17. The stored code keeps the sign and the
    // leading type byte, and Reg No stays null.
    EXPECT_EQ(values(stock, cols({"Code", "Stock Qty", "Reg No"}), QStringLiteral("\"Code\"")),
              QStringList{"-31000004242.0 -17 null"});
}

// ---- employee clock -------------------------------------------------------------------------

namespace {

QByteArray employee(int code, int hours, int minutes, bool marked = true)
{
    // The marker 0xFE goes at offset 1, or 0 when unmarked. The code takes two BCD bytes at 3,
    // hours and minutes go at 8 and 10, and a fixed 40:30 goes at 13 and 15.
    return rec('3', {{1, byte(marked ? 0xFE : 0)},
                     {3, bcd(2, false, code)},
                     {8, bcd(2, false, hours)},
                     {10, bcd(1, false, minutes)},
                     {13, bcd(2, false, 40)},
                     {15, bcd(1, false, 30)}});
}
QByteArray clockEvent(int job, bool status, int64_t yyyymmdd, int hhmm)
{
    // Status at 3 and job at 4, the date as yyyymmdd in four BCD bytes at 7, and the time as hhmm
    // in two BCD bytes at 14.
    return rec('4', {{3, bcd(1, false, status ? 1 : 0)},
                     {4, bcd(1, false, job)},
                     {7, bcd(4, false, yyyymmdd)},
                     {14, bcd(2, false, hhmm)}});
}
QByteArray dayTotals(int breakMinutes, int hours, int minutes)
{
    // Byte 1 at offset 1 and BCD 1 at offset 3 mark the day totals; the break minutes go at 10,
    // and the worked hours and minutes at 14 and 15.
    return rec('3', {{1, byte(1)},
                     {3, bcd(1, false, 1)},
                     {10, bcd(1, false, breakMinutes)},
                     {14, bcd(1, false, hours)},
                     {15, bcd(1, false, minutes)}});
}
QByteArray jobLine(int job, int hours, bool last)
{
    // Byte 1 is 0 on the last job line and 1 otherwise; the job goes at 4 and the hours at 8.
    return rec('3', {{1, byte(last ? 0 : 1)}, {4, bcd(1, false, job)}, {8, bcd(2, false, hours)}});
}

} // namespace

TEST_F(Fs2600Reports, DailyClockRecords)
{
    tEcrRptTec& r = report("tEcrRptTecFs2600ClkDaily");
    ASSERT_EQ(replay(r, {headerBlock({}), dataBlock({employee(1234, 8, 5), clockEvent(7, true, 20240305, 830),
                                                     clockEvent(0, false, 20240305, 1705), dayTotals(45, 8, 5),
                                                     jobLine(7, 8, true), employee(55, 0, 0, false),
                                                     clockEvent(2, true, 20240231, 2460)})}),
              "");
    // The marked employee is Data Type 0 with 8:05 worked and 40:30 overwork. A clock-in (status
    // true) is 1, "Yes", and a clock-out with job 0 is 4, "No", with no JobCode. The day totals
    // are 5, the last job line is 6, and the unmarked employee is 10.
    EXPECT_EQ(values(r, cols({"Number", "Data Type", "Code", "WrkHrs", "Overwrk", "Status", "JobCode", "Date", "Time",
                              "BrkTimeTl", "WrkTl"})),
              (QStringList{"13 0.0 1234 8:05 hrs 40:30 hrs null null null null null null",
                           "14 1.0 null null null Yes 7 2024-03-05 08:30:00.000 null null",
                           "15 4.0 null null null No null 2024-03-05 17:05:00.000 null null",
                           "16 5.0 null null null Yes null null null 0:45 hrs 8:05 hrs",
                           "17 6.0 null 8:00 hrs 0:00 hrs null 7 null null null null",
                           "18 10.0 55 0:00 hrs 40:30 hrs null null null null null null",
                           // An impossible date and time leave their fields empty.
                           "19 2.0 null null null Yes 2 null null null null"}));
    // The impossible date and the impossible time each log one "does not exist" line.
    EXPECT_EQ(r.SaveLog.filter(QStringLiteral("does not exist")).size(), 2);

    // The clock-in slots count from 1 again in every poll.
    ASSERT_EQ(replay(r, {headerBlock({}), dataBlock({clockEvent(3, true, 20240306, 900)})}), "");
    // The earlier poll's second clock-in took Data Type 2; this poll's first clock-in takes 1, not
    // 3.
    EXPECT_EQ(values(r, cols({"Number", "Data Type"})), QStringList{"13 1.0"});
}

TEST_F(Fs2600Reports, AClockRefusalTellsTheDriverToLeaveOutTheSecondPass)
{
    struct Case {
        int before;
        char at15;
        int after;
    };
    // A 'N' refusal raises option 6 from 0 to 2 but leaves 1 as 1, while a 'Y' refusal leaves 0 as
    // 0.
    const Case cases[] = {{0, 'N', 2}, {1, 'N', 1}, {0, 'Y', 0}};
    tEcrRptTec& r = report("tEcrRptTecFs2600ClkDaily");
    for (const Case& c : cases) {
        // A bare 20-byte block with only offsets 4 and 15 set; it holds neither a header nor
        // records.
        QByteArray refusal(20, '\0');
        refusal[4] = '0';
        refusal[15] = c.at15;
        // Option 6 is set before each replay because the cases share one report.
        r.SetOpt(6, c.before);
        ASSERT_EQ(replay(r, {refusal}), "");
        EXPECT_EQ(r.GetOpt(6), c.after) << c.before << c.at15;
        EXPECT_EQ(r.PollId, 0); // no header row, no rows
    }
}

TEST_F(Fs2600Reports, WeeklyAndMonthlyClockRecords)
{
    for (const char* cls : {"tEcrRptTecFs2600ClkWkly", "tEcrRptTecFs2600ClkPrdc"}) {
        SCOPED_TRACE(cls);
        tEcrRptTec& r = report(cls);
        ASSERT_EQ(replay(r, {headerBlock({}), dataBlock({employee(12, 38, 15), jobLine(4, 30, false),
                                                         jobLine(5, 8, true), employee(13, 1, 0), rec('4')})}),
                  "");
        // Both types read the same records. An employee is Data Type 0 with its hours, and each
        // job line is 1 whether or not it is the last, unlike the daily report's 6. A '4' record
        // is 2, with no values.
        EXPECT_EQ(values(r, cols({"Number", "Data Type", "Code", "JobCode", "WrkHrs"})),
                  (QStringList{"13 0.0 12 null 38:15 hrs", "14 1.0 null 4 30:00 hrs", "15 1.0 null 5 8:00 hrs",
                               "16 0.0 13 null 1:00 hrs", "17 2.0 null null null"}));
    }
}

// ---- combo and check track -------------------------------------------------------------------

TEST_F(Fs2600Reports, ComboRecords)
{
    tEcrRptTec& dtl = report("tEcrRptTecFs2600ComboDtl");
    const QString dtlColumns = cols({"Number", "Code", "Detail Amount", "Detail Count", "Detail Disc Amount", "Data Type"});
    ASSERT_EQ(replay(dtl, {headerBlock({}), dataBlock({record('3', 0, 21, 1234, 3, true), record('1', 0, 0, -250, 0),
                                                       rec('9')})}),
              "");
    // The combo '3' record is row -1 with code 21, 12.34 and 3. The discount '1' is row 0 under
    // that same code with -2.50, and the '9' is row 1, still carrying code 21.
    EXPECT_EQ(values(dtl, dtlColumns), (QStringList{"-1 21 12.34 3 0.0 0", "0 21 0.0 0 -2.5 0", "1 21 null null null null"}));
    // A discount before any combo of its poll belongs to no combo.
    ASSERT_EQ(replay(dtl, {headerBlock({}), dataBlock({record('1', 0, 0, -100, 0)})}), "");
    // With no combo before it, the discount takes code 0 and row -1.
    EXPECT_EQ(values(dtl, dtlColumns), QStringList{"-1 0 0.0 0 -1.0 0"});

    // Combo totals: unknown records are stored under numbers of their own.
    tEcrRptTec& tl = report("tEcrRptTecFs2600ComboTL");
    ASSERT_EQ(replay(tl, {headerBlock({}),
                          dataBlock({record('1', 0, 'Q', 1234, 5), rec('9'), record('1', 0, 'X', 1, 1),
                                     record('1', 0, 'R', -99, 0), rec('6', {{13, bcd(3, true, 7)}})})}),
              "");
    // 'Q' fills Amount and Counter without cents (1234.0), and 'R' fills the combo discount. The
    // '6' record's three-byte Reg No at offset 13 gives 7. The '9' and the unknown 'X' get empty
    // rows, 14 and 15.
    EXPECT_EQ(values(tl, cols({"Number", "Amount", "Counter", "Combo Disc", "Reg No"})),
              (QStringList{"13 1234.0 5 null null", "14 null null null null", "15 null null null null",
                           "16 null null -99.0 null", "17 null null null 7"}));

    // Combo hours: the first record of a block carries the hour.
    tEcrRptTec& hr = report("tEcrRptTecFs2600ComboHr");
    // Hour 1130 as two BCD bytes at 3, the amount at 6 and the counter at 12; both keep no cents,
    // so they read 4321 and 6.
    const QByteArray slot = rec('1', {{3, bcd(2, false, 1130)}, {6, bcd(5, true, 4321)}, {12, bcd(4, true, 6)}});
    ASSERT_EQ(replay(hr, {headerBlock({}), dataBlock({slot, slot}), dataBlock({with(slot, 3, bcd(2, false, 2500))})}), "");
    // Only the first record of each block sets Hour. The second block's 2500 is not a valid time,
    // so that row's Hour is null; its Number is 14.
    EXPECT_EQ(values(hr, cols({"Number", "Hour", "Amount", "Counter"})),
              (QStringList{"1 11:30:00.000 4321 6", "2 null 4321 6", "14 null 4321 6"}));
}

TEST_F(Fs2600Reports, CheckTrackNamesInTwoRecords)
{
    // The first '5' record of a pair gives Code 17 and the upper name, and the second gives the
    // lower name; the names keep their trailing spaces.
    const QByteArray upper = rec('5', {{4, bcd(1, false, 17)}, {5, "SMITH "}});
    const QByteArray lower = rec('5', {{5, "JOHN  "}});
    const QByteArray sales = rec('1', {{6, bcd(5, true, 995)}});
    const QByteArray reset = rec('6', {{9, bcd(2, true, 44)}});
    struct Case {
        const char* cls;
        QString columns;
        QStringList rows;
    };
    // The second upper record, after the sales line, starts a new pair. With sales, the '6' reset
    // is Data Type 2 with its counter 44; without sales it is of no kind and leaves its row empty.
    const Case cases[] = {
        {"tEcrRptTecFs2600ChkwithSales",
         cols({"Number", "Code", "Upper Name", "Lower Name", "GS", "Reset Ctr", "Data Type"}),
         {"13 17 SMITH  null null null 0", "14 null null JOHN   null null 0", "15 null null null 995.0 null 1",
          "16 17 SMITH  null null null 0", "17 null null null null 44 2"}},
        // Without sales a "6" record is of no kind.
        {"tEcrRptTecFs2600ChkwoSales", cols({"Number", "Code", "Upper Name", "Lower Name", "GS", "Data Type"}),
         {"13 17 SMITH  null null 0", "14 null null JOHN   null 0", "15 null null null 995.0 1",
          "16 17 SMITH  null null 0", "17 null null null null null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRptTec& r = report(c.cls);
        const QString& columns = c.columns;
        ASSERT_EQ(replay(r, {headerBlock({}), dataBlock({upper, lower, sales, upper, reset})}), "");
        EXPECT_EQ(values(r, columns), c.rows);
        // A poll that ended after an upper half does not make the next poll's first name a lower half.
        ASSERT_EQ(replay(r, {headerBlock({}), dataBlock({upper})}), "");
        EXPECT_EQ(values(r, cols({"Number", "Code", "Upper Name"})), QStringList{"13 17 SMITH "});
    }
}

// ---- credit card, customer, day part ------------------------------------------------------------

TEST_F(Fs2600Reports, CreditNumbersRunOnAcrossBlocksOfAnySize)
{
    tEcrRptTec& r = report("tEcrRptTecFs2600CrdtCard");
    QList<QByteArray> full, part;
    // Company k gets 12.34 × k and count k. The first block is full at fourteen records; the
    // second holds four companies and a sales reset.
    for (int k = 1; k <= 14; ++k)
        full << company(k, 1234 * k, k);
    for (int k = 1; k <= 4; ++k)
        part << company(k, 100, 1);
    part << salesReset(5, 2);
    // The end block's counter, 5, replaces the header's.
    ASSERT_EQ(replay(r, {headerBlock({}), dataBlock(full), dataBlock(part), dataBlock({}, 'E', 5)}), "");
    EXPECT_EQ(zCounter(r.PollId), 5);
    QStringList numbers;
    // Numbers 13 to 31 make nineteen rows: fourteen from the full block and five from the short
    // one, with no gap between them.
    for (int n = 13; n <= 31; ++n)
        numbers << QString::number(n);
    EXPECT_EQ(values(r, QStringLiteral("\"Number\"")), numbers);
    EXPECT_EQ(values(r, cols({"Number", "Code", "GS Amt", "GS Ctr", "Reset Cnt", "Reg No", "Data Type"}),
                     QStringLiteral("\"Number\" LIMIT 1")),
              QStringList{"13 1.0 12.34 1 null null 1"});
    // The sales reset is the last row, with reset count 5, register 2 and Data Type 0.
    EXPECT_EQ(values(r, cols({"Reset Cnt", "Reg No", "Data Type"}), QStringLiteral("\"Number\" DESC LIMIT 1")),
              QStringList{"5 2 0"});
}

TEST_F(Fs2600Reports, CustomerAndDayPartRowsOfRecordPairs)
{
    tEcrRptTec& cust = report("tEcrRptTecFs2600Customer");
    // Customers come in pairs, a customer record and then its charge. 123456789012 keeps all
    // twelve digits, and 1234 reads back as 12.34.
    ASSERT_EQ(replay(cust, {headerBlock({}), dataBlock({customer(123456789012LL), charged(1234), customer(7), charged(-50)}),
                            dataBlock({customer(8)})}),
              "");
    // Row 0 is all zeros. The two pairs land on Numbers 14 and 16, and the lone customer of the
    // second block lands on 27 with null amounts.
    EXPECT_EQ(values(cust, cols({"Number", "Code", "GS Amt", "Counter", "Data Type"})),
              (QStringList{"0 0.0 0.0 0.0 0.0", "14 123456789012.0 12.34 0.0 1.0", "16 7.0 -0.5 0.0 1.0",
                           // The last customer came without its sales line.
                           "27 8.0 null null 0.0"}));

    tEcrRptTec& day = report("tEcrRptTecFs2600DayPart");
    // An hour record with 1130 at offset 3 and code 3 at offset 15; it pairs with the sales line
    // after it.
    const QByteArray hour = rec('4', {{3, bcd(2, false, 1130)}, {15, bcd(1, false, 3)}});
    ASSERT_EQ(replay(day, {headerBlock({}),
                           kindBlock({record('6', 0, 0, 1234, 9), record('1', 0, 0, 500, 250), hour,
                                      record('1', 0, 0, 700, 100)},
                                     "DX..D"),
                           // A D-S block: one 25-byte record, whose row no partner completes.
                           kindBlock({with(zeros(25), 0, hour)}, "DX..S")}),
              "");
    // The reset line pairs with the next sales line as row 14, where 1234 keeps no cents and reads
    // 12 while 500 and 250 read 5.0 and 2.5. The hour record and its sales line give row 16, and
    // the D-S record gives row 17 with only the hour and the code.
    EXPECT_EQ(values(day, cols({"Number", "CodeNumber", "Hour", "GS Amount", "GS Count", "Reset Amount",
                                "Reset Count"})),
              (QStringList{"14 null 00:00:00.000 5.0 2.5 12 9", "16 3 11:30:00.000 7.0 1.0 null null",
                           "17 3 11:30:00.000 null null null null"}));
    // A D-S block here must hold exactly one 25-byte record; 24 bytes are refused.
    EXPECT_EQ(replay(day, {headerBlock({}), kindBlock({zeros(24)}, "DX..S")}), "Block Size Mismatch, got: 24  expecting: 25");

    // A reset line that ends its block reads nothing after it, though the
    // trailer starts with "1" and a longer block before left a sales line there.
    QByteArray last = kindBlock({record('6', 0, 0, 1234, 9)}, "DX..D");
    // Puts '1', a sales record's type byte, into the trailer where a longer block's sales line
    // would sit.
    last[last.size() - 3] = '1';
    const QList<QByteArray> longer(3, record('1', 0, 0, 700, 100));
    ASSERT_EQ(replay(day, {headerBlock({}), kindBlock(longer + longer, "DX..D"), last}), "");
    // Row 19 holds the reset (12) and no GS amount, so nothing after the reset line was paired
    // with it.
    EXPECT_EQ(values(day, cols({"Number", "GS Amount", "Reset Amount"}), QStringLiteral("\"Number\" DESC LIMIT 1")),
              QStringList{"19 null 12"});
}

// ---- tables kept under their earlier names ---------------------------------------------------------

TEST_F(Fs2600Reports, RenamedTablesKeepTheirRows)
{
    // Each of these types keeps its table under a name other than its class; the test first builds
    // that table under the class name, as it was kept before.
    for (const char* cls : {"tEcrRptTecFs2600Financial", "tEcrRptTecFs2600ClkDaily", "tEcrRptTecFs2600ComboDtl",
                            "tEcrRptTecFs2600CrdtCard", "tEcrRptTecFs2600Customer"}) {
        SCOPED_TRACE(cls);
        tEcrRptTec& r = report(cls);
        // The table as earlier versions kept it: under the class name, the
        // financial report's "NSwoTx/Cus Amount" under its earlier name.
        TableDef old{QString::fromLatin1(cls)};
        r.DefineTable(old);
        // Clearing the table's OldName and moving each field's OldName into its Name makes
        // CheckTable build the table exactly as it was kept before the renames.
        old.OldName.clear();
        for (FieldDef& f : old.Fields)
            if (!f.OldName.isEmpty()) {
                f.Name = f.OldName;
                f.OldName.clear();
            }
        SchemaEngine::CheckTable(Data(), old);
        // One row, Poll Id 77, is the data that must survive the migration.
        Data().Exec(QStringLiteral("INSERT INTO \"%1\" (\"Poll Id\") VALUES (77)").arg(QLatin1String(cls)));
        if (QLatin1String(cls) == QLatin1String("tEcrRptTecFs2600Financial"))
            Data().Exec(QStringLiteral("UPDATE \"tEcrRptTecFs2600Financial\" SET \"NS wo Tax/Cus Amount\" = 2.5"));

        // CheckTables moves the old table's row into the current table and removes the old table;
        // the financial report's renamed column carries its 2.5 across.
        r.CheckTables({false});
        EXPECT_EQ(rows(QStringLiteral("SELECT \"Poll Id\" FROM \"%1\"").arg(r.TableName())), QStringList{"77"});
        EXPECT_FALSE(Data().TableExists(QLatin1String(cls)));
        if (QLatin1String(cls) == QLatin1String("tEcrRptTecFs2600Financial")) {
            EXPECT_EQ(rows(QStringLiteral("SELECT \"NSwoTx/Cus Amount\" FROM \"tEcrRptTecFs2600Financ\"")),
                      QStringList{"2.5"});
        }
    }
}

// ---- presentation ----------------------------------------------------------------------

TEST_F(Fs2600Reports, PrintedWithTheNamesOfTheFs2600Programs)
{
    // The programs' tables as the FS 2600's department and card name programs keep them.
    programTable("tEcrPrgTecFs2600Dept", {{"Dept Code", FieldType::Long}, {"Name", FieldType::Alpha}},
                 {{5, "PRODUCE"}});
    // Card 3 is programmed and card 4 is not, so card 4 prints "Undefined".
    programTable("tEcrPrgTecFs2600CrdtCrdName", {{"Number", FieldType::Long}, {"Name", FieldType::Alpha}},
                 {{3, "VISA"}});

    tEcrRptTec& d = report("tEcrRptTecFs2600Dept");
    // Department 5 is programmed and 6 is not, so 6 prints "Undefined"; the values 123456 and 300
    // print as $1,234.56 and 3.
    ASSERT_EQ(replay(d, {headerBlock({}), kindBlock({dept(5, 123456, 300), dept(6, 100, 100)}, "DX..D")}), "");
    const std::string depts = BandLines(printed(d, d.PollId, false), {"DetailBand1"});
    EXPECT_EQ(depts, "DetailBand1: 5 | PRODUCE | GS | $1,234.56 | 3\n"
                     "DetailBand1: 6 | Undefined | GS | $1.00 | 1\n");

    tEcrRptTec& c = report("tEcrRptTecFs2600CrdtCard");
    // Company 3's 1234 prints as $12.34.
    ASSERT_EQ(replay(c, {headerBlock({}), dataBlock({company(3, 1234, 1), company(4, 100, 1)})}), "");
    const std::string cards = BandLines(printed(c, c.PollId, false), {"DetailBand1"});
    EXPECT_EQ(cards, "DetailBand1: 3 | VISA | $12.34 | 1\n"
                     "DetailBand1: 4 | Undefined | $1.00 | 1\n");
}
