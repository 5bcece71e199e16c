// The MA 1535 printed forms, laid out and dumped, and the mode dialog.

#include "Ma1535ReportHome.h"

#include "EcrRptOptFrmU.h"
#include "models/ma1535/EcrRptOptTec1535.h"

namespace {

using Row = QVariantMap;

// Builds polls straight into the MA 1535 report tables, with no register, and compares the dump
// lines of the laid-out forms.
class Ma1535Forms : public Ma1535ReportHome {
protected:
    // A poll of the report `cls` with these rows; its id.
    int Poll(const char* cls, const QList<Row>& data, int misc3 = 2)
    {
        // The report made current here is the one that printed() lays out afterwards.
        rpt = Rpt(cls);
        const auto fill = [](TableCursor& t, const Row& row) {
            for (auto it = row.begin(); it != row.end(); ++it)
                t.FieldByName(it.key()).SetValue(it.value());
        };
        // `data` needs at least one row. The first row is filled in while addPoll writes the poll
        // under AREA 1 and misc3, and addPoll gives the id.
        const int id = addPoll([&](TableCursor& t) { fill(t, data.first()); }, QStringLiteral("AREA 1"), misc3);
        TableCursor t;
        rpt->OpenRptTable(t);
        // The other rows go in as further rows of the same poll; a field a row does not name is
        // left as the table gives it.
        for (const Row& row : data.mid(1)) {
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(id);
            fill(t, row);
            t.Post();
        }
        return id;
    }
    // The dump lines of the band of exactly that name.
    static QStringList Named(const ReportDocument& doc, const QString& band)
    {
        QStringList out;
        // Matching "name:" or "name [" keeps ChildBand2 from also taking ChildBand21 lines, which
        // a plain prefix would take.
        for (const QString& l : DumpLines(doc))
            if (l.startsWith(band + ':') || l.startsWith(band + " ["))
                out << l;
        return out;
    }
    std::string Printed(int id, bool zeroSkip, const QStringList& bands)
    {
        // Bands are matched by prefix here, so "ChildBand" takes every numbered child band.
        return BandLines(printed(id, zeroSkip), bands);
    }
    // The model's "Financial Report Items" with some of its first captions.
    void Captions()
    {
        // Item numbers with captions. The financial and cashier forms print these in place of
        // their own texts, e.g. "%+" and "VALI CTR", while lines with no row here, such as GT,
        // keep the form's text.
        Program("tEcrPrgTecMa1535FinRptItems", {{"ItemNumber", FieldType::Short}, {"Caption", FieldType::Alpha}},
                {{4, "%+"}, {5, "ADD ON"}, {18, "- DPT"}, {31, "CREDIT - 1 ID"}, {57, "TXBL TL 1"}, {69, "VALI CTR"},
                 {93, "NET-GT"}, {23, ""}});
    }
};

// Zero Skip hides the zero row of group 0 but not the one of group 3. The grand total is 10.00 + 0
// + 0 + 5.25 = 15.25.
TEST_F(Ma1535Forms, DepartmentLinesAndTheirGrandTotal)
{
    const int id = Poll("tEcrRptTecMa1535Dept",
                        {{{"Dept Number", 1}, {"Dept Name", "PRODUCE"}, {"Total", 10.0}, {"Count", 4}, {"Qty", 2.5},
                          {"Group", 1}, {"Group Name", "FOOD"}},
                         {{"Dept Number", 2}, {"Dept Name", "EMPTY"}, {"Total", 0}, {"Count", 0}, {"Qty", 0}, {"Group", 3}},
                         {{"Dept Number", 3}, {"Dept Name", "NONE"}, {"Total", 0}, {"Count", 0}, {"Qty", 0}, {"Group", 0}},
                         {{"Dept Number", 4}, {"Dept Name", "DELI"}, {"Total", 5.25}, {"Count", 1}, {"Qty", 1}, {"Group", 0}}});
    // With Zero Skip a department of group 3 prints, one of group 0 does not;
    // the grand total counts every row.
    EXPECT_EQ(Printed(id, true, {"DetailBand1", "QRBand1"}),
              "DetailBand1: PRODUCE | $10.00 | 2.5 | 4 | FOOD\n"
              "DetailBand1: EMPTY | $.00 | 0 | 0 | \n"
              "DetailBand1: DELI | $5.25 | 1 | 1 | \n"
              "QRBand1 [frame T]: Grand Total | $15.25\n");
}

TEST_F(Ma1535Forms, HourlyAndInDrawerNameTheirLinesByTheirIds)
{
    const int hourly =
        Poll("tEcrRptTecMa1535Hourly", {{{"Hourly Id", 13}, {"Total", 1234.5}, {"Count", 7}},
                                        {{"Hourly Id", 14}, {"Total", 0}, {"Count", 0}},
                                        {{"Hourly Id", 24}, {"Total", -3.25}, {"Count", 1}},
                                        {{"Hourly Id", 25}, {"Total", 8}, {"Count", 2}}});
    // Hourly id 13 prints as 12:00 - 12:59 and id 24 as 23:00 - 23:59. Id 25 has no label, id 14's
    // zero line is skipped, and amounts print unpadded, as in $1234.5.
    EXPECT_EQ(Printed(hourly, true, {"DetailBand1"}),
              "DetailBand1: 12:00 - 12:59 | 7 | $1234.5\n"
              "DetailBand1: 23:00 - 23:59 | 1 | $-3.25\n"
              "DetailBand1:  | 2 | $8\n");

    const int drawer = Poll("tEcrRptTecMa1535InDrawer", {{{"InDrawer Id", 1}, {"Total", 100.5}},
                                                         {{"InDrawer Id", 9}, {"Total", 0}},
                                                         {{"InDrawer Id", 10}, {"Total", 2}}});
    // In-drawer id 1 is CASH ID, id 10 has no label, and id 9's zero line is skipped. The total is
    // 100.50 + 0 + 2.00 = 102.50.
    EXPECT_EQ(Printed(drawer, true, {"DetailBand1", "QRBand1"}),
              "DetailBand1: CASH ID | $100.50\n"
              "DetailBand1:  | $2.00\n"
              "QRBand1 [frame T]: Total In Drawer | $102.50\n");
}

// Three PLUs in two groups, each with three price levels; COLA has a price 2 value, BREAD only a
// price 3 value.
const QList<Row> kPlus = {
    {{"PLU Code", 11}, {"Group", 1}, {"PLU Name", "COLA"}, {"Group Name", "DRINKS"}, {"Price1 Total", 1.0},
     {"Price1 Count", 2}, {"Price2 Total", 0.75}, {"Price2 Count", 1}, {"Price3 Total", 0}, {"Price3 Count", 0},
     {"Stock Count", 5}},
    {{"PLU Code", 12}, {"Group", 1}, {"PLU Name", "TEA"}, {"Group Name", "DRINKS"}, {"Price1 Total", 1.5},
     {"Price1 Count", 3}, {"Price2 Total", 0}, {"Price2 Count", 0}, {"Price3 Total", 0}, {"Price3 Count", 0},
     {"Stock Count", 1}},
    {{"PLU Code", 20}, {"Group", 2}, {"PLU Name", "BREAD"}, {"Group Name", "BAKERY"}, {"Price1 Total", 0},
     {"Price1 Count", 0}, {"Price2 Total", 0}, {"Price2 Count", 0}, {"Price3 Total", 2.0}, {"Price3 Count", 1},
     {"Stock Count", 0}},
};

TEST_F(Ma1535Forms, PluLinesDecideEachForItselfAndTheStockColumnIsThePluReportsOnly)
{
    const int id = Poll("tEcrRptTecMa1535PLU", kPlus);
    // Detail lines print even with zero counts, as BREAD's does. A price child band prints only
    // for a price level with a value: ChildBand2 for COLA's price 2 and ChildBand1 for BREAD's
    // price 3.
    EXPECT_EQ(Printed(id, true, {"ColumnHeaderBand1", "DetailBand1", "ChildBand"}),
              "ColumnHeaderBand1 [frame B]: PLU # | Description | Group Name | Stock Count | Total Count | Total Amount\n"
              "DetailBand1: 11 | COLA | DRINKS | 5 | 2 | $1.00\n"
              "ChildBand2: Price 2 Count | 1 | Price 2 Total | $.75\n"
              "DetailBand1: 12 | TEA | DRINKS | 1 | 3 | $1.50\n"
              "DetailBand1: 20 | BREAD | BAKERY | 0 | 0 | $.00\n"
              "ChildBand1: Price 3 Count | 1 | Price 3 Total | $2.00\n");

    // A consolidated poll names the first and last store, machine and date;
    // a text that would run into the next one on its line ends before it.
    const int consolidated = Poll("tEcrRptTecMa1535PLU", kPlus.mid(0, 1), -1);
    // misc3 of -1 gives the consolidated title; the " ..." after the first date marks a text cut
    // short so that it ends before the next label.
    EXPECT_EQ(Named(printed(consolidated, false), "TitleBand1"),
              QStringList({"TitleBand1 [frame LTRB]: PLU Report | Date Printed: | 3/6/2024 | Page: | 1 | First Store: | "
                           "REG-01 | Last Store: | 12 | First Machine: | 3 | First Date: | 3/5/2024 ... | Last "
                           "Date: | 3/4/2024 | Last Machine: | 42 | Type: | Z"}));

    // The accumulative table has no stock: neither heading nor values.
    QList<Row> acc = kPlus.mid(0, 1);
    // Dropped because the accumulative table has no such field; its detail line then shows an
    // empty column where the stock was.
    acc[0].remove("Stock Count");
    const int accId = Poll("tEcrRptTecMa1535PLUAcc", acc);
    EXPECT_EQ(Printed(accId, true, {"ColumnHeaderBand1", "DetailBand1"}),
              "ColumnHeaderBand1 [frame B]: PLU # | Description | Group Name | Total Count | Total Amount\n"
              "DetailBand1: 11 | COLA | DRINKS |  | 2 | $1.00\n");
}

TEST_F(Ma1535Forms, PluByGroupAddsWhatPrintsPerGroupAndForTheReport)
{
    // The summary adds up the group footers column by column: 6 + 0 = 6, 6 + 1 = 7, 3.25 + 2.00 =
    // 5.25.
    const int id = Poll("tEcrRptTecMa1535PLUByGroup", kPlus);
    // Group 1: quantities 2 + 1 + 3, amounts 1.00 + 0.75 + 1.50.
    EXPECT_EQ(Printed(id, true, {"QRGroup1", "qr"}),
              "QRGroup1 [frame B]: 1 | DRINKS\n"
              "qrGroupFooter [frame T]: 6.00 | 6.00 | 3.25\n"
              "QRGroup1 [frame B]: 2 | BAKERY\n"
              "qrGroupFooter [frame T]: 0.00 | 1.00 | 2.00\n"
              "qrSummaryBand [frame TB]: Totals: | 6.00 | 7.00 | 5.25\n");
}

TEST_F(Ma1535Forms, ClerkSalesHeadingsComeWithEachClerk)
{
    Program("tEcrPrgTecMA1535Cashier", {{"Cashier Num", FieldType::Long}, {"Cashier Name", FieldType::Alpha}},
            {{1, "ANN"}});
    // Only PLU 11 is named, so PLU 12 prints with an empty name.
    Program("tEcrPrgTecMa1535PLU", {{"PLU Code", FieldType::Number}, {"PLU Name", FieldType::Alpha}}, {{11.0, "COLA"}});
    const int id = Poll("tEcrRptTecMa1535PLUClerkSales",
                        {{{"Clerk Id", 1}, {"PLU Id", 1}, {"PLU Code", 11}, {"PLU Total", 0}, {"PLU Count", 0}},
                         {{"Clerk Id", 1}, {"PLU Id", 2}, {"PLU Code", 12}, {"PLU Total", 3.5}, {"PLU Count", 2}},
                         {{"Clerk Id", 2}, {"PLU Id", 1}, {"PLU Code", 11}, {"PLU Total", 1}, {"PLU Count", 1}}});
    // The first PLU of clerk 1 is skipped, its heading is not; clerk 2 has no name.
    EXPECT_EQ(Printed(id, true, {"DetailBand1", "ChildBand1"}),
              "DetailBand1: 1 | ANN\n"
              "ChildBand1: 12 |  | $3.50 | 2\n"
              "DetailBand1: 2 | \n"
              "ChildBand1: 11 | COLA | $1.00 | 1\n");
}

// One financial poll's values, shared by the financial and cashier tests.
Row financialRow()
{
    return {{"GT Amount", 1000.0}, {"Net GT Amount", 900.0}, {"Neg GT Amount", 0}, {"StPrct Amount", 1},
            {"Txbl1wTax Amount", 107.5}, {"Tax1 Amount", 7.5}, {"Txbl1woTax Amount", 0}, {"CID Dif", 0.75},
            {"CHKID Dif", 0}, {"NegDept Total", 2}, {"Valid Count", 3}, {"Credit1ID Amount", 4}};
}

TEST_F(Ma1535Forms, FinancialLinesTheirCaptionsAndTaxableTotals)
{
    Captions();
    const int id = Poll("tEcrRptTecMa1535Financial", {financialRow()});
    // With Zero Skip only lines with a value print, and the child bands keep their numbers, so a
    // gap in the ChildBand numbers is a skipped line.
    const std::string out = Printed(id, true, {"DetailBand1", "ChildBand"});
    EXPECT_EQ(out,
              "DetailBand1: GT | $1,000.00\n"
              "ChildBand1: NET GT | $900.00\n"
              "ChildBand4: %+ |  | $1.00\n"
              "ChildBand38: CREDIT - 1 ID | $4.00\n"
              "ChildBand45: CASH DIF | $0.75\n"
              "ChildBand59: - DPT |  | $2.00\n"
              "ChildBand65: TXBL TL 1 | $100\n"
              "ChildBand66: TAX 1 | $7.50\n"
              "ChildBand86: VALI CTR | 3\n");
    // Without Zero Skip every line prints, the "NEG GT" line under its programmed caption.
    const ReportDocument all = printed(id, false);
    EXPECT_EQ(Named(all, "ChildBand2"), QStringList({"ChildBand2: NET-GT | $0.00"}));
    int lines = 0;
    for (const QString& l : DumpLines(all))
        lines += l.startsWith("DetailBand1") || l.startsWith("ChildBand");
    // Without Zero Skip every line of the form prints: 87 detail and child lines.
    EXPECT_EQ(lines, 87);
}

TEST_F(Ma1535Forms, CashierLinesFollowTheirCashier)
{
    Captions();
    Row first = financialRow();
    for (const char* tax : {"Txbl1wTax Amount", "Tax1 Amount", "Txbl1woTax Amount"})
        first.remove(tax);
    first.insert({{"Cashier Number", 1}, {"Cashier Name", "Undefined"}, {"Net GT Amount", 0}});
    // Cashier 1 drops the tax amounts and has a zero net, so its detail line is hidden while its
    // GT and other valued lines still print. Cashier 2 has only an NS w/ Tax count. Each cashier
    // opens with an empty ChildBand0, and without Zero Skip the EX CUS line appears once per
    // cashier.
    const int id = Poll("tEcrRptTecMa1535Cashier",
                        {first, {{"Cashier Number", 2}, {"Cashier Name", "BOB"}, {"NSwTax Count", 1}}});
    // Cashier 1's line is hidden (no net, negative GT or taxable count), its GT line prints.
    EXPECT_EQ(Printed(id, true, {"DetailBand1", "ChildBand"}),
              "ChildBand0:\n"
              "ChildBand1: GT | $1,000.00\n"
              "ChildBand5: %+ |  | $1.00\n"
              "ChildBand35: CREDIT - 1 ID | $4.00\n"
              "ChildBand42: CASH DIF | $0.75\n"
              "ChildBand56: - DPT |  | $2.00\n"
              "ChildBand70: VALI CTR | 3\n"
              "DetailBand1 [frame LTRB]: 2 | BOB\n"
              "ChildBand0:\n"
              "ChildBand8: NS w/ Tax | 1 | \n");
    // Without Zero Skip the "EX CUS" line prints its caption alone.
    EXPECT_EQ(Named(printed(id, false), "ChildBand62"), QStringList({"ChildBand62: EX CUS", "ChildBand62: EX CUS"}));
}

TEST_F(Ma1535Forms, TheModeDialogReadsAndWritesOptionTwo)
{
    tEcrRptTecMa1535* r = Rpt("tEcrRptTecMa1535Dept");
    r->SetOpt(2, 1);
    // The options object loads option 2 into the radio group's index. Cancel leaves the option as
    // it was; Accept writes the clicked index and closes with mrOk.
    std::unique_ptr<ReportOptions> o = CreateReportOptions("TfmEcrRptOptTec1535", *r);
    ASSERT_NE(o, nullptr);
    o->LoadOptions();
    EXPECT_EQ(o->rgMode.Caption, "Mode");
    EXPECT_EQ(o->rgMode.Items, QStringList({"Read Reports (X)", "Reset Reports (Z)"}));
    EXPECT_EQ(o->rgMode.ItemIndex, 1);
    o->ClickItem(o->rgMode, 0);
    o->btnCancelClick();
    EXPECT_EQ(r->GetOpt(2), 1);
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrOk);
    EXPECT_EQ(r->GetOpt(2), 0);

    // The window over it.
    std::unique_ptr<TfmEcrRptOpt> fm = CreateOptionDialog("TfmEcrRptOptTec1535", *r);
    ASSERT_NE(fm, nullptr);
    EXPECT_NE(fm->Item("rgMode", 1), nullptr);
}

} // namespace
