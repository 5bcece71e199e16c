// The printed forms of the FS 2600 PLU reports: price levels, department
// subtotals, group lines and stock lines.

#include "Fs2600FormHome.h"

namespace {

// Adds only a way to program PLU names to the shared form fixture; each test here builds rows,
// prints them and compares the band lines.
class Fs2600PluForms : public Fs2600FormHome {
protected:
    // Programs the PLU table with code and name columns. A printed PLU whose code is in `rows`
    // shows that name; any other code prints "Undefined", as code 12 does below.
    void plus(const QList<QVariantList>& rows)
    {
        programTable("tEcrPrgTecFs2600PLU", {{"PLU Code", FieldType::Number}, {"PLU Name", FieldType::Alpha}}, rows);
    }
};

// A PLU row: its code and link department, then level n's amount and item
// count from amounts[n-1] and items[n-1] (null QVariant: left null).
RowFill plu(int number, qint64 code, const QVariantList& amounts, const QVariantList& items, int dept = 0)
{
    // The lambda copies `amounts`, `items` and the scalars because the fill runs later, inside
    // addRows, after plu has returned; capturing by reference would read locals that no longer
    // exist.
    return [=](TableCursor& t) {
        t.FieldByName("Number").SetAsInteger(number);
        t.FieldByName("Code").SetValue(code);
        // Every row gets link department 7 whatever `dept` holds, which is why each printed PLU
        // line reads "Link Dept | 7".
        t.FieldByName("LinkDp").SetAsInteger(7);
        // The check lets one fill serve both the plain and the by-department PLU tables; where the
        // table has no "Department" field, `dept` is not written.
        if (TableField* d = t.FindField(QStringLiteral("Department")))
            d->SetAsInteger(dept);
        // `items` must have at least as many entries as `amounts`, since both are indexed by n; a
        // null QVariant in either stays null in the table.
        for (int n = 0; n < amounts.size(); ++n) {
            // Entry n fills level n+1, from "GS Amt1"/"GS Item1" to "GS Amt5"/"GS Item5", so five
            // entries fill all five price levels.
            t.FieldByName(QStringLiteral("GS Amt%1").arg(n + 1)).SetValue(amounts[n]);
            t.FieldByName(QStringLiteral("GS Item%1").arg(n + 1)).SetValue(items[n]);
        }
    };
}

// A '4' record opening a PLU, with the link department as one BCD byte at offset 4 and the code as
// seven BCD bytes at offset 9. The replay tests read the same layout back.
QByteArray pluHeader(int linkDp, int64_t code)
{
    return typed('4', {{4, bcd(1, false, linkDp)}, {9, bcd(7, false, code)}});
}
// A price-level '1' record whose amount and items are in hundredths, so priceLevel(150 + k, 200)
// reads back as 1.50 + k/100 with 2 items.
QByteArray priceLevel(int64_t amount, int64_t items) { return record('1', 0, 0, amount, items); }
// A stock record with the code at offset 1 and the quantity at offset 6, each five signed BCD
// bytes. The stored code is taken from the record's first six bytes, type byte included, so it
// does not print as the bare `code`.
QByteArray stockLine(int64_t code, int64_t qty)
{
    return with(with(typed('1'), 1, bcd(5, true, code)), 6, bcd(5, true, qty));
}

} // namespace

TEST_F(Fs2600PluForms, PriceLevelsGoByTheirRoundedItemCount)
{
    plus({{11, "APPLES"}});
    tEcrRptTec& r = form("tEcrRptTecFs2600PLU");
    // Item counts 0.4 and 0.5 round to 0, 0.6 and 1.5 do not; level 5 has
    // an amount but no items. The PLU of code 0 has no line of its own.
    const int id = addRows({plu(1, 11, {1, 2, 3, 4, 9}, {0.4, 0.5, 0.6, 1.5, QVariant()}),
                            plu(2, 12, {1233.5, 0, 0, 0, 0}, {2, 0, 0, 0, 0}),
                            plu(3, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 2.5, 0})});
    // BandLines matches these names as prefixes, so "QRChildBand" takes in every numbered level
    // band, QRChildBand1 to QRChildBand10.
    const QStringList bands{"DetailBand1", "QRChildBand", "SummaryBand1"};
    EXPECT_EQ(BandLines(printed(r, id, true), bands),
              "DetailBand1: APPLES | PLU Code | 11 | Link Dept | 7\n"
              "QRChildBand3: Price Level 3 | Amount | $3.00 | Number of Items | 0.6\n"
              "QRChildBand4: Price Level 4 | Amount | $4.00 | Number of Items | 1.5\n"
              "DetailBand1: Undefined | PLU Code | 12 | Link Dept | 7\n"
              "QRChildBand1: Price Level 1 | Amount | $1,233.50 | Number of Items | 2\n"
              "QRChildBand4: Price Level 4 | Amount | $0.00 | Number of Items | 2.5\n"
              "SummaryBand1 [frame T]: Total\n"
              "QRChildBand6: Price Level 1 | Amount | $1,234.50 | Number of Items | 2.4\n"
              "QRChildBand7: Price Level 2 | Amount | $2.00 | Number of Items | 0.5\n"
              "QRChildBand8: Price Level 3 | Amount | $3.00 | Number of Items | 0.6\n"
              "QRChildBand9: Price Level 4 | Amount | $4.00 | Number of Items | 4\n"
              "QRChildBand10: Price Level 5 | Amount | $9.00 | Number of Items | 0\n");
    // Zero Skip off: every level of every PLU, every total; a total of 0 as "$.00".
    const ReportDocument all = printed(r, id, false);
    const std::string lines = BandLines(all, {"QRChildBand"});
    // Three PLUs times five levels, plus five totals lines, gives 20. The code-0 PLU still prints
    // all five of its level lines even though its detail line stays out.
    EXPECT_EQ(QString::fromStdString(lines).count(QLatin1Char('\n')), 3 * 5 + 5);
    // Even with Zero Skip off, no detail band carries code 0.
    EXPECT_EQ(BandLines(all, {"DetailBand1"}).find("PLU Code | 0 |"), std::string::npos);
    tEcrRptTec& empty = form("tEcrRptTecFs2600PLU");
    const int none = addRows({plu(1, 5, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0})});
    // QRChildBand6 is the level 1 totals line. A zero total prints "$.00", whereas a PLU's own
    // zero amount prints "$0.00", as in the trace above.
    EXPECT_NE(BandLines(printed(empty, none, false), {"QRChildBand6"}).find("| $.00 |"), std::string::npos);
    // With every value zero and Zero Skip on, all level and totals lines drop, and the summary
    // band prints alone.
    EXPECT_EQ(BandLines(printed(empty, none, true), {"QRChildBand", "SummaryBand1"}), "SummaryBand1 [frame T]: Total\n");
}

TEST_F(Fs2600PluForms, DepartmentsCloseWithTheSubtotalsOfTheirPrintedLevels)
{
    tEcrRptTec& r = form("tEcrRptTecFs2600PLUByDept");
    const int id = addRows({plu(1, 21, {1.25, 5, 0, 0, 0}, {1, 0.4, 0, 0, 0}, 1),
                            plu(2, 22, {2.5, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, 1),
                            plu(3, 23, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1),
                            plu(4, 31, {123456789.01, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, 2),
                            plu(5, 32, {0.01, 0, 0, 0, 0}, {1.5, 0, 0, 0, 0}, 2)});
    // Only the department header and footer bands are compared; each footer holds the amount
    // subtotal, then the items subtotal.
    const QStringList bands{"QRGroup1", "qrGroupFooter"};
    // Subtotals keep their cents however many digits they have.
    const std::string skipped = "QRGroup1 [frame B]: Dept: | 1\n"
                                "qrGroupFooter [frame T]: 3.75 | 3.00\n"
                                "QRGroup1 [frame B]: Dept: | 2\n"
                                "qrGroupFooter [frame T]: 123456789.02 | 4.50\n";
    EXPECT_EQ(BandLines(printed(r, id, true), bands), skipped);
    // Every level line prints without Zero Skip, and adds to its department.
    EXPECT_EQ(BandLines(printed(r, id, false), bands),
              "QRGroup1 [frame B]: Dept: | 1\n"
              "qrGroupFooter [frame T]: 8.75 | 3.40\n"
              "QRGroup1 [frame B]: Dept: | 2\n"
              "qrGroupFooter [frame T]: 123456789.02 | 4.50\n");
    // Each run starts from nothing.
    EXPECT_EQ(BandLines(printed(r, id, true), bands), skipped);
}

// Group 1 prints with its programmed name, and group 2, all zero, drops under Zero Skip. The Data
// Type 1 row prints as the framed "Totals" line. Group 9 prints as "Undefined" and stays because
// its count is 1, although its amount is 0.
TEST_F(Fs2600PluForms, GroupLinesAndTheTotalsLine)
{
    programTable("tEcrPrgTecFs2600PLUGrp", {{"Number", FieldType::Long}, {"Name", FieldType::Alpha}}, {{1, "FRUIT"}});
    tEcrRptTec& r = form("tEcrRptTecFs2600PluGrp");
    // A Data Type 1 row is the totals row and fills the "Grp Tl" fields; any other type fills the
    // "GS" fields.
    const auto row = [](int number, int code, int type, const QVariant& amount, const QVariant& count) {
        const bool totals = type == 1;
        return set({{"Number", number}, {"Code", code}, {"Data Type", type},
                    {totals ? "Grp Tl Amount" : "GS Amount", amount}, {totals ? "Grp Tl Count" : "GS Count", count}});
    };
    const int id = addRows({row(1, 1, 0, 12.5, 3), row(2, 2, 0, 0, 0), row(3, 0, 1, 12.5, 3), row(4, 0, 2, 1, 1),
                            row(5, 9, 0, 0, 1)});
    EXPECT_EQ(BandLines(printed(r, id, true), {"DetailBand1"}),
              "DetailBand1: 1 | FRUIT | $12.50 | 3\n"
              "DetailBand1 [frame T]: Totals | $12.50 | 3\n"
              "DetailBand1: 9 | Undefined | $0.00 | 1\n");
    // Four lines for five rows even with Zero Skip off: the Data Type 2 row, left out above
    // although it holds 1 and 1, stays out here too.
    EXPECT_EQ(QString::fromStdString(BandLines(printed(r, id, false), {"DetailBand1"})).count(QLatin1Char('\n')), 4);
}

// Zero Skip has no effect on stock lines: a quantity of 0 and one of -17 print under both
// settings, with the third column empty.
TEST_F(Fs2600PluForms, StockLinesAlwaysPrint)
{
    tEcrRptTec& r = form("tEcrRptTecFs2600PLUStck");
    // Builds the poll from blocks rather than from table rows: a header block, then one data block
    // holding both stock records.
    const int id = replay(r, {headerBlock({}), dataBlock({stockLine(4242, 0), stockLine(4243, -17)})});
    for (const bool zeroSkip : {true, false}) {
        const ReportDocument doc = printed(r, id, zeroSkip);
        EXPECT_EQ(BandLines(doc, {"DetailBand1"}),
                  "DetailBand1: 31000004242 | 0 | \n"
                  "DetailBand1: 31000004243 | -17 | \n");
        // The base header: "Totalizer:" in the third column, no register number.
        const QString head = PageLines(doc, {"TitleBand1"}).value(0).value(0);
        EXPECT_TRUE(head.contains("Totalizer: |  | Type:")) << head.toStdString();
        EXPECT_FALSE(head.contains("Reg No")) << head.toStdString();
        EXPECT_TRUE(head.contains("Polled Register:")) << head.toStdString();
    }
}

// Forty PLUs of five records each. Only level 1 survives Zero Skip, and each department subtotal
// adds the level 1 amounts, 1.50 + k/100 for the k-th PLU.
TEST_F(Fs2600PluForms, PollsReplayedFromBlockFilesPrintWithTheHeaderOnEveryPage)
{
    programTable("tEcrPrgTecFs2600PLU",
                 {{"PLU Code", FieldType::Number}, {"PLU Name", FieldType::Alpha}, {"Link Dept", FieldType::Long}},
                 {{42, "APPLES", 1}, {43, "PEARS", 1}, {44, "BREAD", 2}});
    programTable("tEcrPrgTecFs2600PLUGrp", {{"Number", FieldType::Long}, {"Name", FieldType::Alpha}},
                 {{4, "FRUIT"}});
    // Forty PLUs: 42 to 44 named, the others "Undefined", levels 1 and 3 sold.
    QList<QByteArray> records;
    // Each PLU has a header, level 1 (150 + k hundredths, 2 items), an empty level 2, level 3
    // (2.75 with 0.5 items) and a '6' closing record, making 200 records in all.
    for (int k = 0; k < 40; ++k)
        records << pluHeader(3, 42 + k) << priceLevel(150 + k, 200) << priceLevel(0, 0) << priceLevel(275, 50)
                << typed('6');
    QList<QByteArray> pluBlocks{headerBlock({})};
    // Cuts the records into blocks of 14, the most a PLU block takes (fifteen fail with a size
    // mismatch). The 200 records give fourteen full blocks and one of four.
    for (int b = 0; b < records.size(); b += 14)
        pluBlocks << hourlyBlock(records.mid(b, 14), "DX..D");
    checkReplayed({
        {"tEcrRptTecFs2600PLU", pluBlocks, "PLU Report", 3},
        {"tEcrRptTecFs2600PLUByDept", pluBlocks, "PLU Report", 3},
        {"tEcrRptTecFs2600PluGrp",
         {headerBlock({}),
          dataBlock({record('3', 0, 4, 12345, 250, true), record('3', 0, 5, 0, 0, true), record('1', 0, 0, 12345, 250)})},
         "PLU Group Report", 1},
        {"tEcrRptTecFs2600PLUStck", {headerBlock({}), dataBlock({stockLine(4242, 0), stockLine(4243, 17)})},
         "PLU Stock Report", 1},
    });
    // Under Zero Skip the by-department form keeps level 1 of each PLU (level
    // 3's 0.5 items round to 0); the departments come from the PLU program
    // (0 for the PLUs it lacks), each closed by its own subtotals.
    tEcrRptTec& r = form("tEcrRptTecFs2600PLUByDept");
    const int id = replay(r, pluBlocks);
    const ReportDocument doc = printed(r, id, true);
    int levelOne = 0, levelThree = 0;
    // Counts the level 1 and level 3 lines across all pages; QRChildBand1 and QRChildBand3 are the
    // bands of those two levels.
    for (const QStringList& page : PageLines(doc, {"QRChildBand1:", "QRChildBand3:"}))
        for (const QString& line : page)
            ++(line.startsWith("QRChildBand1:") ? levelOne : levelThree);
    EXPECT_EQ(levelOne, 40);
    EXPECT_EQ(levelThree, 0);
    // Department 1 holds PLUs 42 and 43: 1.50 + 1.51 = 3.01 with 2 + 2 items. Department 2 is PLU
    // 44 alone, 1.52 with 2 items. The other 37 PLUs (k = 3 to 39) fall in department 0 and sum 37
    // × 1.50 + 7.77 = 63.27 with 74 items.
    EXPECT_EQ(BandLines(doc, {"QRGroup1", "qrGroupFooter"}),
              "QRGroup1 [frame B]: Dept: | 1\n"
              "qrGroupFooter [frame T]: 3.01 | 4.00\n"
              "QRGroup1 [frame B]: Dept: | 2\n"
              "qrGroupFooter [frame T]: 1.52 | 2.00\n"
              "QRGroup1 [frame B]: Dept: | 0\n"
              "qrGroupFooter [frame T]: 63.27 | 74.00\n");
}
