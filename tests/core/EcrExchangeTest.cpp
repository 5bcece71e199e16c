// The data exchange maps and lists of the register models, over real tables.

#include "EcrExchange.h"
#include "EcrCatalogue.h"
#include "ExchangeHome.h"
#include "ObjPerst.h"
#include "SysFormat.h"

#include <gtest/gtest.h>

namespace {

// The tests use the fixture's helpers ModelOf, ProgramRows, ReportRows and AddPoll to build models
// and fill real tables.
class EcrExchangeTest : public ExchangeHome {};

// The ten model classes the loops below visit.
const char* const kAllModels[] = {"tEcrTec1350",      "tEcrTecFs1450",    "tEcrTecMa1450",    "tEcrTecMA1535",
                                  "tEcrTecFs1650",    "tEcrTecMa1650",    "tEcrTecFs2600",    "tEcrTecSL9000V10",
                                  "tEcrTecSL9000V23", "tEcrTecSL9000V28"};

// The list starts with "stale", and no expectation below contains it, so a list method that added
// to the list instead of replacing it would fail.
QStringList Lines(const tEcr& ecr, void (tEcr::*list)(QStringList&) const)
{
    QStringList lines{QStringLiteral("stale")};
    (ecr.*list)(lines);
    return lines;
}

// Same as Lines, for the extracts that take a poll id as text.
QStringList PollLines(const tEcr& ecr, void (tEcr::*extract)(QStringList&, const QString&) const, const QString& id)
{
    QStringList lines{QStringLiteral("stale")};
    (ecr.*extract)(lines, id);
    return lines;
}

TEST_F(EcrExchangeTest, FinancialListsNameTheirReportsItems)
{
    // A financial list has a count line, a "0" line, then one line per item name: 2 + 95 lines for
    // the FS 1650.
    const QStringList fs1650 = Lines(*ModelOf("tEcrTecFs1650"), &tEcr::GetFnclList);
    ASSERT_EQ(fs1650.size(), 2 + 95);
    EXPECT_EQ(fs1650.mid(0, 4), (QStringList{"95", "0", "GT Amount", "Net GT Amount"}));
    EXPECT_EQ(fs1650.last(), "PB PO Amount");

    struct Case {
        const char* model;
        const char* count;
        int items;
        const char* first;
        const char* last;
    };
    // The scale's list reports a count of "0" yet holds one empty item line after the two header
    // lines, so its size is 3 and both first and last items are "".
    const Case cases[] = {
        {"tEcrTecFs1450", "89", 89, "All Vd Amount", "Void Amount"},
        {"tEcrTecMa1450", "90", 90, "All Vd Amount", "Void Amount"},
        {"tEcrTecMa1650", "90", 90, "GT Amount", "PB PO Amount"},
        {"tEcrTecFs2600", "91", 91, "All Vd Amount", "Void Amount"},
        {"tEcrTec1350", "71", 71, "Cancel Amount", "Void Amount"},
        {"tEcrTecSL9000V28", "0", 1, "", ""},
    };
    for (const Case& c : cases) {
        const QStringList lines = Lines(*ModelOf(c.model), &tEcr::GetFnclList);
        ASSERT_EQ(lines.size(), 2 + c.items) << c.model;
        EXPECT_EQ(lines[0], c.count) << c.model;
        EXPECT_EQ(lines[1], "0") << c.model;
        EXPECT_EQ(lines[2], c.first) << c.model;
        EXPECT_EQ(lines.last(), c.last) << c.model;
    }
}

TEST_F(EcrExchangeTest, Ma1535FinancialItemsComeFromItsItemProgram)
{
    auto ecr = ModelOf("tEcrTecMA1535");
    // A new table: the register's 99 items.
    const QStringList items = Lines(*ecr, &tEcr::GetFnclList);
    // On a new table the list gives the count 99, the "0" line, then each item as its number
    // followed by its caption, starting with item 1, "GT".
    EXPECT_EQ(items.mid(0, 4), (QStringList{"99", "0", "1", "GT"}));

    // The 99 items make way for two.
    tEcrPrg* fin = tEcr::FindPrgByClass(ecr.get(), QStringLiteral("tEcrPrgTecMa1535FinRptItems"));
    // The table is emptied and closed so that ProgramRows writes into a table holding only the two
    // rows below.
    fin->OpenPrgTable().EmptyTable();
    fin->Table->Close();
    ProgramRows(*ecr, "tEcrPrgTecMa1535FinRptItems", {"ItemNumber", "Caption"},
                {{1, QStringLiteral("GROSS SALES")}, {7, QStringLiteral("NET SALES")}});
    // Two rows give the count 2 and then number and caption for each, in item number order 1 then
    // 7.
    EXPECT_EQ(Lines(*ecr, &tEcr::GetFnclList), (QStringList{"2", "0", "1", "GROSS SALES", "7", "NET SALES"}));
    // Its map names a program, not a report: no financial extract.
    EXPECT_EQ(PollLines(*ecr, &tEcr::GetFnclPoll, "1"), QStringList{"0"});
}

TEST_F(EcrExchangeTest, ListsOfMapsWithoutAProgramAnswerZero)
{
    // Each model's UPC, PLU 2A and group 2A lists and polls must answer only "0".
    for (const char* model : kAllModels) {
        auto ecr = ModelOf(model);
        EXPECT_EQ(Lines(*ecr, &tEcr::GetUPCList), QStringList{"0"}) << model;
        EXPECT_EQ(Lines(*ecr, &tEcr::GetPLU2AList), QStringList{"0"}) << model;
        EXPECT_EQ(Lines(*ecr, &tEcr::GetGroup2AList), QStringList{"0"}) << model;
        EXPECT_EQ(Lines(*ecr, &tEcr::GetUPCPrgInfo), QStringList{"0"}) << model;
        EXPECT_EQ(PollLines(*ecr, &tEcr::GetPLU2APoll, "1"), QStringList{"0"}) << model;
        EXPECT_EQ(PollLines(*ecr, &tEcr::GetGroup2APoll, "1"), QStringList{"0"}) << model;
    }
    // Only the FS 2600 has employees; the scale no departments.
    EXPECT_EQ(Lines(*ModelOf("tEcrTecFs1650"), &tEcr::GetEmplList), QStringList{"0"});
    // The SL9000 V10 group list must answer only "0".
    EXPECT_EQ(Lines(*ModelOf("tEcrTecSL9000V10"), &tEcr::GetGroupList), QStringList{"0"});
    EXPECT_EQ(PollLines(*ModelOf("tEcrTecFs1650"), &tEcr::GetTKPoll, "1"), QStringList{"0"});
    // A report never polled has no table yet: no rows.
    EXPECT_EQ(PollLines(*ModelOf("tEcrTecFs2600"), &tEcr::GetTKPoll, "1"), QStringList{"0"});
}

TEST_F(EcrExchangeTest, PluAndDepartmentListsReadTheProgramTables)
{
    // Numbers never take the locale's separator.
    const QChar separator = FormatSettings().DecimalSeparator;
    // The decimal separator is set to a comma here and restored at the end, so the prices below
    // prove that lists always use a point.
    FormatSettings().DecimalSeparator = QLatin1Char(',');

    // A new scale PLU table holds the scale's own first PLU; the list goes in PLU order.
    auto scale = ModelOf("tEcrTecSL9000V10");
    // A PLU line is its number, a tab, its name, a tab and its price with two decimals.
    const QString first = QStringLiteral("1\tPLU NO. 000001__________COMM. 01\t0.00");
    EXPECT_EQ(Lines(*scale, &tEcr::GetPLUList), (QStringList{"1", first}));
    ProgramRows(*scale, "tEcrPrgTecSL9000PLU", {"PLU_Number", "Name1", "Unit_Price"},
                {{12, QStringLiteral("HAM"), 4.5}, {7, QStringLiteral("CHEESE"), 12.345}});
    // Rows added as 12 then 7 list as 1, 7, 12 with count 3; 12.345 is written as 12.35 and 4.5 as
    // 4.50.
    EXPECT_EQ(Lines(*scale, &tEcr::GetPLUList), (QStringList{"3", first, "7\tCHEESE\t12.35", "12\tHAM\t4.50"}));
    // The later ROMs list the PLUs of their own layouts' tables.
    for (const auto& [model, cls] : {std::pair{"tEcrTecSL9000V23", "tEcrPrgTecSL9000PLUV23"},
                                     std::pair{"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28"}}) {
        auto later = ModelOf(model);
        ProgramRows(*later, cls, {"PLU_Number", "Name1", "Unit_Price"}, {{40, QStringLiteral("BRIE"), 9.99}});
        EXPECT_EQ(Lines(*later, &tEcr::GetPLUList), (QStringList{"2", first, "40\tBRIE\t9.99"})) << model;
        // The second info line is a file name such as "Store2.tEcrPrgTecMa1535PLU.db", whose
        // middle dot section is the class the model lists.
        EXPECT_EQ(Lines(*later, &tEcr::GetPLUPrgInfo).value(1).section(QLatin1Char('.'), 1, 1), cls) << model;
    }

    auto fs1450 = ModelOf("tEcrTecFs1450");
    // The 99 default departments make way for two.
    tEcrPrg* depts = tEcr::FindPrgByClass(fs1450.get(), QStringLiteral("tEcrPrgTecFs1450Dept"));
    // Empties and closes the department table so the group list holds only the two rows written
    // next.
    depts->OpenPrgTable().EmptyTable();
    depts->Table->Close();
    ProgramRows(*fs1450, "tEcrPrgTecFs1450Dept", {"Number", "Code", "Name"},
                {{1, 1, QStringLiteral("GROCERY")}, {2, 2, QStringLiteral("DELI")}});
    // A group line is the department code, a tab and its name, after the count 2.
    EXPECT_EQ(Lines(*fs1450, &tEcr::GetGroupList), (QStringList{"2", "1\tGROCERY", "2\tDELI"}));

    // The MA 1535 lists every PLU a second time with its three prices.
    auto ma1535 = ModelOf("tEcrTecMA1535");
    ProgramRows(*ma1535, "tEcrPrgTecMa1535PLU", {"PLU Code", "PLU Name", "Price1", "Price2", "Price3"},
                {{4901234567894.0, QStringLiteral("SODA"), 1.0, 0.9, 0.75}});
    // One row gives a count of 2: once with its first price, once with all three; the 13-digit
    // code is written with no decimals.
    EXPECT_EQ(Lines(*ma1535, &tEcr::GetPLUList),
              (QStringList{"2", "4901234567894\tSODA\t1.00", "4901234567894\tSODA\t1.00\t0.90\t0.75"}));

    FormatSettings().DecimalSeparator = separator;
}

TEST_F(EcrExchangeTest, Fs2600EmployeesGiveAJobLineAndItsOvertimeTwinPerJob)
{
    auto ecr = ModelOf("tEcrTecFs2600");
    QStringList columns{"Employee Code", "Name"};
    QVariantList row{25, QStringLiteral("ANNA")};
    // Job codes 10, 20, … 100 are put in the columns "Job Code1" to "Job Code10".
    for (int n = 1; n <= 10; ++n) {
        columns << QStringLiteral("Job Code%1").arg(n);
        row << n * 10;
    }
    ProgramRows(*ecr, "tEcrPrgTecFs2600Emply", columns, {row});
    const QStringList lines = Lines(*ecr, &tEcr::GetEmplList);
    // Ten jobs give 20 lines after the count, one plain and one overtime line each, all with the
    // employee's name after a tab.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], "20");
    EXPECT_EQ(lines.mid(1, 4), (QStringList{"25, Job 10\tANNA", "25, Job 10, OT\tANNA", "25, Job 20\tANNA",
                                            "25, Job 20, OT\tANNA"}));
    EXPECT_EQ(lines.last(), "25, Job 100, OT\tANNA");
}

TEST_F(EcrExchangeTest, PluProgramInfoInItsOrder)
{
    auto ecr = ModelOf("tEcrTecMA1535");
    tEcr::FindPrgByClass(ecr.get(), "tEcrPrgTecMa1535PLU")->SetPrgId("Store2");
    // The MA 1535 info names its alias, its program's file, its code and name fields, three prices
    // and four empty price slots, then the further field names in order.
    EXPECT_EQ(Lines(*ecr, &tEcr::GetPLUPrgInfo),
              (QStringList{"CV_TEC_DATA", "Store2.tEcrPrgTecMa1535PLU.db", "PLU Code", "PLU Name", "Price1", "Price2",
                           "Price3", "", "", "", "", "14", "DtModified", "DtAdded", "Negative", "Link Dept No",
                           "Scale", "Boolean"}));
    const QStringList fs2600 = Lines(*ModelOf("tEcrTecFs2600"), &tEcr::GetPLUPrgInfo);
    EXPECT_EQ(fs2600.mid(4, 6), (QStringList{"Price 1", "Price 2", "Price 3", "Price 4", "Price 5", ""}));
    // The FS 2600 has five prices, so only the last price slots are empty.
    EXPECT_EQ(fs2600.mid(10), (QStringList{"", "6", "DtModified", "DtAdded", "", "Link Dept", "Scale Entry", "Boolean"}));
}

TEST_F(EcrExchangeTest, DepartmentExtractTakesTheRowsOfItsDataType)
{
    struct Case {
        const char* model;
        const char* report;
        const char* amount;
        QStringList expected;
    };
    // The FS 1450 extract takes the poll's rows of data type 0 and the 1350 those of type 1; rows
    // of the other poll never appear, and 20.0 is written as "20".
    const Case cases[] = {
        {"tEcrTecFs1450", "tEcrRptTecDept", "GS Amount", {"2", "1", "10.5", "2", "20"}},
        {"tEcrTec1350", "tEcrRptTec1350Dept", "DP Amount", {"1", "3", "7.25"}},
    };
    for (const Case& c : cases) {
        auto ecr = ModelOf(c.model);
        const int poll = AddPoll("REG", c.report);
        const int other = AddPoll("REG", c.report);
        ReportRows(*ecr, c.report, {"Poll Id", "Code", c.amount, "Data Type"},
                   {{poll, 1, 10.5, 0}, {poll, 2, 20.0, 0}, {poll, 3, 7.25, 1}, {other, 4, 1.0, 0}, {other, 5, 1.0, 1}});
        EXPECT_EQ(PollLines(*ecr, &tEcr::GetGroupPoll, QString::number(poll)), c.expected) << c.model;
    }
}

TEST_F(EcrExchangeTest, PluExtractBindsThePollId)
{
    auto ecr = ModelOf("tEcrTecMa1650");
    const int poll = AddPoll("REG", "tEcrRptTecMA1650PLU");
    const int other = AddPoll("REG", "tEcrRptTecMA1650PLU");
    ReportRows(*ecr, "tEcrRptTecMA1650PLU", {"Poll Id", "Code", "GS Item", "GS Amt"},
               {{poll, 101, 3, 4.5}, {other, 102, 1, 0.1}});
    // One matching row gives a count of 1 and then the line values; rows of the other poll are
    // left out.
    EXPECT_EQ(PollLines(*ecr, &tEcr::GetPLUPoll, QString::number(poll)),
              (QStringList{"1", "101", "3", "4.5", "0", "0"}));
    // Ids that are not a plain number, empty or otherwise, answer "0" rather than matching any
    // row; so does a numeric id no poll has.
    for (const QString& id : {QStringLiteral("1 or 1=1"), QStringLiteral("1' or '1'='1"), QString(), QStringLiteral("x")})
        EXPECT_EQ(PollLines(*ecr, &tEcr::GetPLUPoll, id), QStringList{"0"}) << id.toStdString();
    EXPECT_EQ(PollLines(*ecr, &tEcr::GetPLUPoll, "999"), QStringList{"0"});
}

TEST_F(EcrExchangeTest, Fs2600TimeKeepingSplitsHoursIntoPairsOf23)
{
    // Data type 0 rows set the employee code (25, then 31) for the job rows after them; type 6
    // rows give a job's hours and overtime, and the type 3 row for job 9 gives no lines.
    auto ecr = ModelOf("tEcrTecFs2600");
    const int poll = AddPoll("REG", "tEcrRptTecFs2600ClkDaily");
    ReportRows(*ecr, "tEcrRptTecFs2600ClkDaily",
               {"Poll Id", "Number", "Data Type", "Code", "JobCode", "WrkHrs", "Overwrk"},
               {{poll, 13, 0, 25, 0, QString(), QString()},
                {poll, 14, 6, 0, 2, QStringLiteral("30:15 hrs"), QStringLiteral("0:45 hrs")},
                {poll, 15, 3, 0, 9, QStringLiteral("1:00 hrs"), QStringLiteral("1:00 hrs")},
                {poll, 16, 0, 31, 0, QString(), QString()},
                {poll, 17, 6, 0, 4, QStringLiteral("23:10 hrs"), QStringLiteral("0:00 hrs")}});
    // Hours past 23 are split: 30:15 gives "23:15" and then "07:00", while 23:10 gives "23:10" and
    // "00:00"; each job ends with its overtime line, and the count 6 is the number of job lines.
    EXPECT_EQ(PollLines(*ecr, &tEcr::GetTKPoll, QString::number(poll)),
              (QStringList{"6",
                           "25, Job 2", "23:15", "25, Job 2", "07:00", "25, Job 2, OT", "00:45",
                           "31, Job 4", "23:10", "31, Job 4", "00:00", "31, Job 4, OT", "00:00"}));
}

// A model whose clock report keeps one hours and one overtime column per
// job ("Hrs" and "OT" followed by the job field's name), in hundredths. The
// report is a type declared but not built, whose table the fixture lays out.
class tEcrRptTestClockHours : public tEcrRpt {
    // A report class with no layout of its own, registered and marked in the test below.
    RUV_CLASS(tEcrRptTestClockHours, tEcrRpt)
};
const char* const kClockRpts[] = {"tEcrRptTestClockHours"};
const char* const kClockJobs[] = {"A", "B"};
// The employee map reads the clock report, takes "Code" as its code column and builds each job's
// columns from "Hrs" or "OT" and the job name, e.g. "HrsA" or "OTB".
const TEcrEmplRow kClockEmpl{"", "", "", {}, "tEcrRptTestClockHours", false, "Code", kClockJobs,
                             "Hrs", "OT", true};
// Only the employee entry is given; every other map is null.
const TEcrExchangeDesc kClockExchange{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &kClockEmpl};
const TEcrModelDesc kClockModel{"Tec", "Clock", "ROM UNDEFINED", -1, EcrDriver::Tec, {}, {}, kClockRpts,
                                &kClockExchange};

class tEcrTestClock : public tEcr {
    RUV_CLASS(tEcrTestClock, tEcr)
protected:
    // The model takes its whole layout from kClockModel.
    const TEcrModelDesc& Desc() const override { return kClockModel; }
};

TEST_F(EcrExchangeTest, TimeKeepingOverColumnsPerJob)
{
    // Registration is guarded so the type is registered and marked once, even when the test runs
    // again in the same process.
    if (!IsStreamableRegistered(QStringLiteral("tEcrRptTestClockHours"))) {
        RegisterStreamable<tEcrRptTestClockHours>({ReadEcrRpt}, {WriteEcrRpt});
        MarkCatalogueType(QStringLiteral("tEcrRptTestClockHours"));
    }
    tEcrTestClock ecr;
    ecr.Create(nullptr);
    const int poll = AddPoll("REG", "tEcrRptTestClockHours");
    // Hours are in hundredths: 24.5 for job A gives "23:50" then "01:00", while 1.25 for job B
    // gives only "01:25"; overtime 2.0 is "02:00" and 0.0 "00:00", for a count of 5.
    ReportRows(ecr, "tEcrRptTestClockHours", {"Poll Id", "Code", "HrsA", "HrsB", "OTA", "OTB"},
               {{poll, 7, 24.5, 1.25, 0.0, 2.0}});
    EXPECT_EQ(PollLines(ecr, &tEcr::GetTKPoll, QString::number(poll)),
              (QStringList{"5",
                           "7, Job 1", "23:50", "7, Job 1", "01:00", "7, Job 1, OT", "00:00",
                           "7, Job 2", "01:25", "7, Job 2, OT", "02:00"}));
}

TEST_F(EcrExchangeTest, FinancialExtractPairsEveryItemWithItsValue)
{
    auto ecr = ModelOf("tEcrTec1350");
    TFnclRptFields map;
    // The column names are taken from the model's own map, so the report row covers every item in
    // map order.
    ecr->GetFnclRptFields(map);
    const int poll = AddPoll("REG", "tEcrRptTec1350Financial");
    QStringList columns{"Poll Id"};
    QVariantList row{poll};
    for (int i = 0; i < map.Items.size(); ++i) {
        columns << map.Items[i];
        // Only items 1 and 2 get values other than 0, enough to see how large, fractional and
        // negative amounts are written.
        row << (i == 1 ? 1234567.891 : i == 2 ? -0.5 : 0.0);
    }
    ReportRows(*ecr, "tEcrRptTec1350Financial", columns, {row});
    const QStringList lines = PollLines(*ecr, &tEcr::GetFnclPoll, QString::number(poll));
    // The extract gives the count 71 and then a name and value line for each item, values in
    // general form such as "1234567.891" and "-0.5".
    ASSERT_EQ(lines.size(), 1 + 2 * 71);
    EXPECT_EQ(lines.mid(0, 7), (QStringList{"71", "Cancel Amount", "0", "Cash Amount", "1234567.891",
                                           "Cash Id Amount", "-0.5"}));
}

// Every column a map names is a column of its type's table, for the types
// whose layout is built.
TEST_F(EcrExchangeTest, MapsNameColumnsOfTheBuiltTables)
{
    // Counts the types actually checked; requiring at least one keeps a run that skipped
    // everything from passing.
    int checked = 0;
    for (const char* model : kAllModels) {
        auto ecr = ModelOf(model);
        auto check = [&](const QString& cls, const QStringList& columns) {
            // Empty names and catalogue types are skipped, since the latter refuse to define a
            // table.
            if (cls.isEmpty() || IsCatalogueClass(cls))
                return;
            tEcrFnct* type = tEcr::FindPrgByClass(ecr.get(), cls);
            if (!type)
                type = ecr->FindRptByClass(cls);
            // A type found in neither the model's programs nor its reports must still be a
            // registered class name.
            if (!type) {
                // A map may name a program the model's ROM does not have (the
                // scale's later ROMs): its list answers "0". The name is a type's.
                EXPECT_NE(FindStreamableClass(cls), nullptr) << model << " " << cls.toStdString();
                return;
            }
            TableDef def(type->DataTableName());
            type->DefineTable(def);
            // Empty column names are skipped: maps leave unused slots, such as missing prices,
            // empty.
            for (const QString& c : columns) {
                if (!c.isEmpty()) {
                    EXPECT_GE(def.FieldIndex(c), 0) << model << " " << cls.toStdString() << " " << c.toStdString();
                }
            }
            ++checked;
        };
        TPLUPrgFields plu;
        ecr->GetPLUPrgFields(plu);
        check(plu.ClassName, QStringList{plu.CodeField, plu.NameField, plu.ModifiedField, plu.AddedField,
                                         plu.NegativeField, plu.DeptField, plu.ScaleField} +
                                 plu.PriceFields);
        TPLURptFields pluRpt;
        ecr->GetPLURptFields(pluRpt);
        check(pluRpt.ClassName, {pluRpt.CodeField, pluRpt.CountField, pluRpt.AmountField});
        TFnclRptFields fncl;
        ecr->GetFnclRptFields(fncl);
        // The financial map is checked only when it does not name one of the model's programs; the
        // MA 1535's names its item program, whose items are captions, not columns.
        if (!tEcr::FindPrgByClass(ecr.get(), fncl.ClassName))
            check(fncl.ClassName, fncl.Items);
        TGroupPrgFields group;
        ecr->GetGroupPrgFields(group);
        check(group.ClassName, {group.CodeField, group.NameField});
        TGroupRptFields groupRpt;
        ecr->GetGroupRptFields(groupRpt);
        // The MA 1535 extract takes every row of the poll: no "Data Type" to filter on.
        const bool filtered = groupRpt.ClassName != QLatin1String("tEcrRptTecMa1535Dept");
        check(groupRpt.ClassName,
              {groupRpt.CodeField, groupRpt.AmountField, filtered ? QStringLiteral("Data Type") : QString()});
        TEmplPrgFields empl;
        ecr->GetEmplPrgFields(empl);
        check(empl.ClassName, QStringList{empl.CodeField, empl.NameField} + empl.JobFields);
        TEmplRptFields emplRpt;
        ecr->GetEmplRptFields(emplRpt);
        check(emplRpt.ClassName, QStringList{emplRpt.CodeField, emplRpt.HoursField, emplRpt.OvertimeField} +
                                     emplRpt.JobFields);
    }
    EXPECT_GT(checked, 0);
}

TEST(EcrExchangeNumbers, FixedAndGeneralTexts)
{
    struct Case {
        double value;
        const char* fixed2;
        const char* general;
    };
    // The fixed form rounds to the given decimals and the general form gives a short exact text:
    // 1.005 becomes "1.00" in fixed form, 0.1 + 0.2 is "0.3", and the 18-digit value falls back to
    // 15 significant digits with an exponent.
    const Case cases[] = {
        {0, "0.00", "0"},           {-0.001, "0.00", "-0.001"},   {1.005, "1.00", "1.005"},
        {12.5, "12.50", "12.5"},    {1234567.891, "1234567.89", "1234567.891"},
        {0.1 + 0.2, "0.30", "0.3"}, {123456789012345678.0, "123456789012345680.00", "1.23456789012346e+17"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExchangeFixed(c.value, 2), c.fixed2) << c.value;
        EXPECT_EQ(ExchangeGeneral(c.value), c.general) << c.value;
    }
    // With zero decimals the fixed form has no point, as the 13-digit PLU codes need.
    EXPECT_EQ(ExchangeFixed(4901234567894.0, 0), "4901234567894");
}

} // namespace
