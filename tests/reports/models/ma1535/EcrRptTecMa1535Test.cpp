// The MA 1535 report types: the family's readers, the line loop and what
// each type makes of its lines, replayed from block files of real lines.

#include "Ma1535ReportHome.h"

#include "EcrCatalogue.h"
#include "EcrReportForms.h"
#include "TecText.h"

namespace {

// Adds nothing to the MA 1535 base fixture; each test saves lines into the reports and reads back
// the rows.
class Ma1535Reports : public Ma1535ReportHome {};

TEST_F(Ma1535Reports, ReadersTakeSignsFromTheByteBeforeAndKeepTheirSpecialValues)
{
    tEcrRptTecMa1535* r = Rpt("tEcrRptTecMa1535Dept");
    // BcdNumFromBuf reads len BCD bytes from pos, and a signed read takes its sign from the byte
    // at pos - 1: here 01, 11 and f1 give minus, 10 and 02 give plus. A first byte of 0x15 reads
    // as its last digit, 5, so 15 23 45 gives 52345 signed but 152345 unsigned. ff ff stays 65535
    // either way, and ab counts as 10 * 10 + 11 = 111.
    const struct {
        const char* bytes; // from offset 0
        int pos, len;
        bool isSigned;
        int64_t expected;
    } cases[] = {
        {"01 15 23 45", 1, 3, true, -52345}, // a first byte 0x1_ gives one digit
        {"01 15 23 45", 1, 3, false, 152345},
        {"11 15 23 45", 1, 3, true, -52345},
        {"f1 00 00 07", 1, 3, true, -7},
        {"10 00 00 07", 1, 3, true, 7},
        {"02 00 00 07", 1, 3, true, 7},
        {"00 ff ff", 1, 2, true, 65535},
        {"00 ff ff", 1, 2, false, 65535},
        {"00 ab", 1, 1, false, 111}, // nibbles above 9 count with their value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const TEcrBlockBuf buf(Hex(c.bytes));
        EXPECT_EQ(r->BcdNumFromBuf(buf, c.pos, uint8_t(c.len), c.isSigned), c.expected);
    }
    // "1A" reads as 20, with A counting as ten.
    EXPECT_EQ(r->AsciiNumFromBuf(TEcrBlockBuf(QByteArray("12")), 0, 2), 12);
    EXPECT_EQ(r->AsciiNumFromBuf(TEcrBlockBuf(QByteArray("1A")), 0, 2), 20);
    EXPECT_EQ(r->AsciiNumFromBuf(TEcrBlockBuf(QByteArray("f?")), 0, 2), 150);
    // Bounds are checked: a signed field has a byte before it, and the
    // buffer ends somewhere.
    EXPECT_THROW(r->BcdNumFromBuf(TEcrBlockBuf(), 0, 2, true), ERangeError);
    EXPECT_THROW(r->BcdNumFromBuf(TEcrBlockBuf(), TEcrBlockBuf::Size - 1, 2, false), ERangeError);
}

TEST_F(Ma1535Reports, TypesAskWithTheirOwnBytesAndBuildTheirTables)
{
    // Each report class in the model's order, with its name, its code byte for the register, its
    // field count, its primary key and whether it has the mode dialog. The model must have exactly
    // these 12.
    const struct {
        const char* cls;
        const char* name;
        uint8_t rptCode;
        char code;
        int fields;
        const char* key;
        bool dialog;
    } cases[] = {
        {"tEcrRptTecMa1535Cashier", "Cashier", 0x79, 'y', 115, "Poll Id;Cashier Number", true},
        {"tEcrRptTecMa1535CashierAcc", "Cashier (Accumulative)", 0x80, '\x80', 115, "Poll Id;Cashier Number", true},
        {"tEcrRptTecMa1535Dept", "Department", 0, 'r', 8, "Poll Id;Dept Number", true},
        {"tEcrRptTecMa1535DeptAcc", "Dept. (Accumulative)", 0, 's', 8, "Poll Id;Dept Number", true},
        {"tEcrRptTecMa1535Financial", "Financial", 0x70, 'p', 129, "Poll Id", true},
        {"tEcrRptTecMa1535FinancialAcc", "Financial (Accumulative)", 0x71, 'q', 129, "Poll Id", true},
        {"tEcrRptTecMa1535Hourly", "Hourly Report", 0, '\x83', 4, "Poll Id;Hourly Id", true},
        {"tEcrRptTecMa1535InDrawer", "In-drawer report", 0, '\x84', 3, "Poll Id;InDrawer Id", false},
        {"tEcrRptTecMa1535PLU", "PLU", 0, 't', 12, "Poll Id;PLU Code;Group", true},
        {"tEcrRptTecMa1535PLUAcc", "PLU (Accumulative)", 0, 'u', 11, "Poll Id;PLU Code;Group", true},
        {"tEcrRptTecMa1535PLUByGroup", "PLU By Group", 0, 't', 12, "Poll Id;Group;PLU Code", true},
        {"tEcrRptTecMa1535PLUClerkSales", "PLU Clerk Sales", 0, 'v', 6, "Poll Id;Clerk Id;PLU Id", true},
    };
    ASSERT_EQ(model->RptCount(), int(std::size(cases)));
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRpt* r = model->Rpt(++i); // the model's order, from 1
        ASSERT_EQ(r->ClassName(), QLatin1String(c.cls));
        EXPECT_FALSE(IsCatalogueClass(r->ClassName()));
        EXPECT_EQ(r->RptName(), QLatin1String(c.name));
        EXPECT_EQ(r->RptCode(), c.rptCode);
        // The driver sends the code as one byte, not as text.
        const QString code = dynamic_cast<ITecReport*>(r)->GetTecRptCode();
        ASSERT_EQ(code.size(), 1);
        EXPECT_EQ(code[0].toLatin1(), c.code);
        EXPECT_NE(r->GetQrClass(), nullptr);
        // With a dialog, the class is the 1535 options form; without one, it is null.
        EXPECT_EQ(r->GetOptFrmClass() == OptFormClass("TfmEcrRptOptTec1535"), c.dialog);
        EXPECT_EQ(r->GetOptFrmClass() == nullptr, !c.dialog);
        TableDef def;
        r->DefineTable(def);
        // The table definition gives the field count and the key. PLU By Group keys by group
        // before PLU code; PLU keys by code before group.
        EXPECT_EQ(int(def.Fields.size()), c.fields);
        ASSERT_NE(def.PrimaryIndex(), nullptr);
        EXPECT_EQ(def.PrimaryIndex()->Fields.join(';'), QLatin1String(c.key));
    }
}

TEST_F(Ma1535Reports, DepartmentLinesAreSignedWhereHourlyLinesAreNot)
{
    // Department 1: total 12.3456, count bytes 12 00 (signed: the first
    // byte gives one digit, 2.00), quantity -1.5, group 3. Department 2:
    // total -0.75, count 00 12 (0.12, a whole 0), quantity 2, group 0.
    Ma1535Record d1, d2;
    // Raw at 15 writes the count's sign byte, 00, and then its bytes: 12 00 here, 00 12 for d2.
    // The quantity is in thousandths (-1500 is -1.5), the total in ten-thousandths (123456 is
    // 12.3456), and the group is one byte at 35.
    d1.Signed(1, 8, 123456).Raw(15, Hex("00 12 00")).Signed(19, 7, 1500 * -1).Unsigned(35, 1, 3);
    d2.Signed(1, 8, -7500).Raw(15, Hex("00 00 12")).Signed(19, 7, 2000).Unsigned(35, 1, 0);

    const int dept = Save(*Rpt("tEcrRptTecMa1535Dept"), {d1.Bytes, d2.Bytes});
    // There are no program tables, so both names read "Undefined".
    EXPECT_EQ(Rows("tEcrRptTecMa1535Dept",
                   "\"Poll Id\" || ' ' || \"Dept Number\" || ' ' || \"Dept Name\" || ' ' || \"Group Name\" || ' ' || "
                   "\"Total\" || ' ' || \"Count\" || ' ' || \"Qty\" || ' ' || \"Group\"",
                   "\"Dept Number\""),
              QStringList({QStringLiteral("%1 1 Undefined Undefined 12.3456 2 -1.5 3").arg(dept),
                           QStringLiteral("%1 2 Undefined Undefined -0.75 0 2.0 0").arg(dept)}));

    // The same bytes read by the hourly report: the count unsigned (1200 = 12.00).
    const int hourly = Save(*Rpt("tEcrRptTecMa1535Hourly"), {d1.Bytes, d2.Bytes});
    // The hourly report reads the same lines as ids 1 and 2, with only a total and a count.
    EXPECT_EQ(Rows("tEcrRptTecMa1535Hourly",
                   "\"Poll Id\" || ' ' || \"Hourly Id\" || ' ' || \"Total\" || ' ' || \"Count\"", "\"Hourly Id\""),
              QStringList({QStringLiteral("%1 1 12.3456 12").arg(hourly), QStringLiteral("%1 2 -0.75 0").arg(hourly)}));
}

TEST_F(Ma1535Reports, TheDataExchangeListsEveryDepartmentOfAPoll)
{
    Ma1535Record d1, d2;
    d1.Signed(1, 8, 123400);
    d2.Signed(1, 8, -5000);
    const int id = Save(*Rpt("tEcrRptTecMa1535Dept"), {d1.Bytes, d2.Bytes});
    QStringList lines;
    model->GetGroupPoll(lines, QString::number(id));
    // The department count comes first, then the number and total of each: 123400 and -5000
    // ten-thousandths give 12.34 and -0.5.
    EXPECT_EQ(lines, QStringList({"2", "1", "12.34", "2", "-0.5"}));
}

TEST_F(Ma1535Reports, DepartmentAndGroupNamesComeFromTheProgramTables)
{
    Program("tEcrPrgTecMA1535Dept", {{"Dept Number", FieldType::Long}, {"Dept Name", FieldType::Alpha}},
            {{1, "PRODUCE"}, {2, ""}});
    Program("tEcrPrgTecMA1535DeptGrp", {{"Group Number", FieldType::Long}, {"Group Name", FieldType::Alpha}},
            {{3, "FOOD"}});
    Ma1535Record d1, d2, d3;
    d1.Unsigned(35, 1, 3);
    // Two departments of group 3, and one of group 4, which has no program row.
    d2.Unsigned(35, 1, 3);
    d3.Unsigned(35, 1, 4);
    Save(*Rpt("tEcrRptTecMa1535DeptAcc"), {d1.Bytes, d2.Bytes, d3.Bytes});
    // An empty name, a missing row: "Undefined".
    EXPECT_EQ(Rows("tEcrRptTecMa1535DeptAcc", "\"Dept Number\" || ' ' || \"Dept Name\" || ' ' || \"Group Name\"",
                   "\"Dept Number\""),
              QStringList({"1 PRODUCE FOOD", "2 Undefined FOOD", "3 Undefined Undefined"}));
}

// Three PLUs, two lines each.
QList<QByteArray> threePlus()
{
    // Each PLU is two lines. The first holds the price 1 total, code, count, group and stock; the
    // second holds the price 2 and 3 totals and counts. Amounts are in ten-thousandths and counts
    // in thousandths, so 15000 is 1.5 and 3000 is 3.0.
    QList<QByteArray> lines;
    const struct {
        int64_t code;
        int group;
        int64_t total1, count1, stock, total2, count2, total3, count3;
    } plus[] = {
        {1234567890123, 2, 15000, 3000, -2500, 7500, 1000, 0, 0},
        {42, 1, -2500, -500, 0, 0, 0, 12345, 2500},
        {7, 2, 10000, 1000, 4000, 0, 0, 0, 0},
    };
    for (const auto& p : plus) {
        Ma1535Record first, second;
        first.Signed(1, 8, p.total1).Unsigned(11, 7, p.code).Signed(19, 7, p.count1).Unsigned(35, 1, p.group);
        first.Signed(37, 7, p.stock);
        second.Signed(1, 8, p.total2).Signed(10, 8, p.total3).Signed(19, 7, p.count2).Signed(28, 7, p.count3);
        lines << first.Bytes << second.Bytes;
    }
    return lines;
}

TEST_F(Ma1535Reports, PluPairsMakeOneRowAndBothPluReportsStoreTheSameValues)
{
    Program("tEcrPrgTecMa1535PLU", {{"PLU Code", FieldType::Number}, {"PLU Name", FieldType::Alpha}},
            {{1234567890123.0, "COLA"}, {42.0, "BREAD"}});
    Program("tEcrPrgTecMA1535DeptGrp", {{"Group Number", FieldType::Long}, {"Group Name", FieldType::Alpha}},
            {{2, "DRINKS"}});
    const QString fields = QStringLiteral(
        "\"PLU Code\" || ' ' || \"Group\" || ' ' || \"PLU Name\" || ' ' || \"Group Name\" || ' ' || \"Price1 Total\" "
        "|| ' ' || \"Price1 Count\" || ' ' || \"Price2 Total\" || ' ' || \"Price2 Count\" || ' ' || \"Price3 Total\" "
        "|| ' ' || \"Price3 Count\" || ' ' || \"Stock Count\"");
    // Ordered by code. PLU 42 of group 1 has a name but no group name, PLU 7 of group 2 has a
    // group name but no name, and the 13-digit code keeps all its digits.
    const QStringList expected = {
        "7.0 2 Undefined DRINKS 1.0 1.0 0.0 0.0 0.0 0.0 4.0",
        "42.0 1 BREAD Undefined -0.25 -0.5 0.0 0.0 1.2345 2.5 0.0",
        "1234567890123.0 2 COLA DRINKS 1.5 3.0 0.75 1.0 0.0 0.0 -2.5",
    };
    for (const char* cls : {"tEcrRptTecMa1535PLU", "tEcrRptTecMa1535PLUByGroup"}) {
        SCOPED_TRACE(cls);
        const int id = Save(*Rpt(cls), threePlus());
        EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"Poll Id\" = %3 ORDER BY \"PLU Code\"")
                           .arg(fields, QLatin1String(cls))
                           .arg(id)),
                  expected);
    }
    // The accumulative report has no stock; it names the PLU by its whole code.
    Save(*Rpt("tEcrRptTecMa1535PLUAcc"), threePlus());
    // The accumulative report finds COLA by its full 13-digit code.
    EXPECT_EQ(Rows("tEcrRptTecMa1535PLUAcc", "\"PLU Code\" || ' ' || \"PLU Name\"", "\"PLU Code\""),
              QStringList({"7.0 Undefined", "42.0 BREAD", "1234567890123.0 COLA"}));
}

TEST_F(Ma1535Reports, CashiersAreNumberedInTheirOrderAndAnIncompleteOneIsNotStored)
{
    Program("tEcrPrgTecMA1535Cashier", {{"Cashier Num", FieldType::Long}, {"Cashier Name", FieldType::Alpha}},
            {{1, "ANN"}});
    // 108 empty lines make two cashiers of 54 lines each; the lines set below carry the values
    // checked afterwards.
    QList<QByteArray> lines = EmptyRecords(108);
    // -123456789 ten-thousandths read as -12345.6789.
    lines[0] = Ma1535Record().Signed(1, 9, -123456789).Bytes;                 // GT Amount, 9 bytes
    // 50000 gives 5.0, and the four-byte count 1234 is in tenths, 123.4.
    lines[3] = Ma1535Record().Signed(1, 8, 50000).Unsigned(21, 4, 1234).Bytes; // GS
    lines[35] = Ma1535Record().Signed(1, 8, 2500).Unsigned(16, 2, 300).Bytes;  // Reg Minus
    lines[41] = Ma1535Record().Signed(37, 8, -7500).Bytes;                     // CID Dif at 37
    lines[19] = Ma1535Record().Raw(12, "E").Bytes;                             // no second header
    lines[54] = Ma1535Record().Signed(1, 9, 990000).Bytes;                     // the second cashier's GT

    tEcrRptTecMa1535* cashier = Rpt("tEcrRptTecMa1535Cashier");
    const int id = Save(*cashier, lines);
    EXPECT_EQ(Rows("tEcrRptTecMa1535Cashier",
                   "\"Poll Id\" || ' ' || \"Cashier Number\" || ' ' || \"Cashier Name\" || ' ' || \"GT Amount\" || ' ' "
                   "|| \"GS Amount\" || ' ' || \"GS Count\" || ' ' || \"Reg Minus Amount\" || ' ' || \"Reg Minus "
                   "Count\" || ' ' || \"CID Dif\"",
                   "\"Cashier Number\""),
              QStringList({QStringLiteral("%1 1 ANN -12345.6789 5.0 123.4 0.25 3 -0.75").arg(id),
                           QStringLiteral("%1 2 Undefined 99.0 0.0 0.0 0.0 0 0.0").arg(id)}));
    // One poll row holds both cashiers, and nothing is logged.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM AllPolls"), QStringList({"1"}));
    EXPECT_TRUE(cashier->SaveLog.isEmpty());

    // A second poll on the same object starts again at cashier 1, under its
    // own header; 100 lines are one cashier and the start of another.
    const int second = Save(*cashier, EmptyRecords(100));
    EXPECT_NE(second, id);
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Cashier Number\" FROM \"tEcrRptTecMa1535Cashier\" WHERE \"Poll Id\" = %1")
                       .arg(second)),
              QStringList({"1"}));
    ASSERT_EQ(cashier->SaveLog.size(), 1);
    EXPECT_EQ(cashier->SaveLog[0], "Cashier: the report ended after line 46 of 54; its last row was not stored.");
}

TEST_F(Ma1535Reports, TheFinancialRowTakesLinesOneToSeventyOrNothing)
{
    QList<QByteArray> lines = EmptyRecords(75);
    lines[0] = Ma1535Record().Signed(1, 9, 1000000).Bytes;                    // GT
    lines[35] = Ma1535Record().Signed(1, 8, 2500).Unsigned(16, 2, 700).Bytes; // EX CUS Count
    lines[57] = Ma1535Record().Signed(28, 8, 1234500).Signed(38, 7, -25).Bytes; // CID Amount, CID Dif at 38
    lines[69] = Ma1535Record().Unsigned(16, 2, 900).Bytes;                    // FC4 Count
    lines[70] = Ma1535Record().Signed(1, 9, 5).Bytes;                         // after line 70: nothing

    tEcrRptTecMa1535* fin = Rpt("tEcrRptTecMa1535Financial");
    const int id = Save(*fin, lines);
    // The difference's last byte is the line's byte 45, the first check
    // byte the register sends.
    const QByteArray stored = StoredLines(lines)[57];
    // Signed(38, 7, -25) fills bytes 38 to 44, but the read takes one more byte, byte 45 of the
    // stored line. So -25 becomes -(2500 + the two digits of that byte), in ten-thousandths.
    const int64_t dif = -(25 * 100 + (uint8_t(stored[45]) >> 4) * 10 + (uint8_t(stored[45]) & 0x0F));
    // The other values: 700 hundredths give EX CUS 7, 1234500 ten-thousandths give CID 123.45, and
    // 900 hundredths give FC4 9.
    EXPECT_EQ(Rows("tEcrRptTecMa1535Financial",
                   "\"Poll Id\" || ' ' || \"GT Amount\" || ' ' || \"Reg Minus Amount\" || ' ' || \"EX CUS Count\" || "
                   "' ' || \"CID Amount\" || ' ' || \"FC4 Count\"",
                   "\"Poll Id\""),
              QStringList({QStringLiteral("%1 100.0 0.0 7 123.45 9").arg(id)}));
    EXPECT_DOUBLE_EQ(rows("SELECT \"CID Dif\" FROM \"tEcrRptTecMa1535Financial\"")[0].toDouble(), double(dif) / 10000);

    // 65 lines: the header row, no financial row, a line saying so.
    const int shortPoll = Save(*fin, EmptyRecords(65));
    EXPECT_NE(shortPoll, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AllPolls WHERE \"Poll Id\" = %1").arg(shortPoll)),
              QStringList({"1"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM \"tEcrRptTecMa1535Financial\""), QStringList({"1"}));
    EXPECT_EQ(fin->SaveLog,
              QStringList({"Financial: the report ended after line 65 of 70; its last row was not stored."}));
}

TEST_F(Ma1535Reports, ClerkSalesGoFortyLinesAClerk)
{
    QList<QByteArray> lines = EmptyRecords(85);
    lines[84] = Ma1535Record().Signed(1, 8, 31500).Unsigned(11, 7, 4711).Signed(19, 7, 3000).Bytes;
    tEcrRptTecMa1535* r = Rpt("tEcrRptTecMa1535PLUClerkSales");
    for (int poll = 0; poll < 2; ++poll) { // a second poll starts again at clerk 1
        const int id = Save(*r, lines);
        EXPECT_EQ(rows(QStringLiteral("SELECT \"Clerk Id\" || ':' || COUNT(*) || ':' || MIN(\"PLU Id\") || '-' || "
                                      "MAX(\"PLU Id\") FROM \"tEcrRptTecMa1535PLUClerkSales\" WHERE \"Poll Id\" = %1 "
                                      "GROUP BY \"Clerk Id\" ORDER BY \"Clerk Id\"")
                           .arg(id)),
                  QStringList({"1:40:1-40", "2:40:1-40", "3:5:1-5"}));
        EXPECT_EQ(rows(QStringLiteral("SELECT \"PLU Code\" || ' ' || \"PLU Total\" || ' ' || \"PLU Count\" FROM "
                                      "\"tEcrRptTecMa1535PLUClerkSales\" WHERE \"Poll Id\" = %1 AND \"Clerk Id\" = 3 "
                                      "AND \"PLU Id\" = 5")
                           .arg(id)),
                  QStringList({"4711.0 3.15 3.0"}));
    }
    // One poll row per save.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM AllPolls"), QStringList({"2"}));
}

TEST_F(Ma1535Reports, TheHeaderRowSaysReadOrResetAndArea)
{
    tEcrRptTecMa1535* r = Rpt("tEcrRptTecMa1535InDrawer");
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        // Mode 1 is a reset, Z; modes 0 and 2 are reads, X.
        r->SetOpt(2, mode);
        const int id = Save(*r, EmptyRecords(1)); // a single line: header and one row
        TableCursor& polls = pollRow(id);
        EXPECT_EQ(polls.FieldByName("Poll Type").AsString(), mode == 1 ? "Z" : "X");
        EXPECT_EQ(polls.FieldByName("Polled Area").AsString(), "AREA 1");
        EXPECT_EQ(polls.FieldByName("EcrRptClass").AsString(), "tEcrRptTecMa1535InDrawer");
        EXPECT_EQ(polls.FieldByName("Report Name").AsString(), "In-drawer report");
        // The area and machine number come from the fixture. The lines give no date or Z counter,
        // so both stay null.
        EXPECT_EQ(polls.FieldByName("Machine Number").AsInteger(), 3);
        EXPECT_TRUE(polls.FieldByName("Ecr Date").IsNull());
        EXPECT_TRUE(polls.FieldByName("Z Counter").IsNull());
    }
}

TEST_F(Ma1535Reports, LongPollsPassLine32768)
{
    // 32770 lines carry the count past 32768, which is one more than the largest 16-bit signed
    // number; every line must become a row, with ids up to 32770.
    const int id = Save(*Rpt("tEcrRptTecMa1535InDrawer"), EmptyRecords(32770));
    ASSERT_NE(id, 0);
    EXPECT_EQ(rows("SELECT COUNT(*) || ' ' || MAX(\"InDrawer Id\") FROM \"tEcrRptTecMa1535InDrawer\""),
              QStringList({"32770 32770"}));
}

TEST_F(Ma1535Reports, PresentSaysNoDataAvailableForAMissingPoll)
{
    KeptForms kept;
    tEcrRptTecMa1535* r = Rpt("tEcrRptTecMa1535Hourly");
    // Poll 999 does not exist: the report shows a message and keeps no document.
    r->Present(false, 999);
    EXPECT_EQ(ui.Messages, QStringList({"No Data Available"}));
    EXPECT_TRUE(kept.Docs.empty());
}

} // namespace
