// The printed forms of the FS 2600 combo and check-track reports.

#include "Fs2600FormHome.h"

namespace {

// Checks the FS 2600 combo detail, combo total, combo hourly and check-track forms, first from
// rows stored with addRows and printed with Zero Skip on and off, then from polled block files
// replayed through checkReplayed. The detail form pairs each combo row with the discount row after
// it and sums every row into a summary line, which is checked across repeated runs. comboRow fixes
// the fields of a Data Type 0 combo or discount row so each case fits in a few lines.
class Fs2600ComboForms : public Fs2600FormHome {};

RowFill comboRow(int number, int code, double amount, double count, double disc)
{
    // Combo and discount rows share this Data Type 0 layout; a discount row has zero amount and
    // count and a nonzero Detail Disc Amount.
    return set({{"Number", number}, {"Code", code}, {"Detail Amount", amount}, {"Detail Count", count},
                {"Detail Disc Amount", disc}, {"Data Type", 0}});
}

} // namespace

TEST_F(Fs2600ComboForms, EachComboPrintsWithTheDiscountOfTheRowAfterIt)
{
    tEcrRptTec& r = form("tEcrRptTecFs2600ComboDtl");
    struct Case {
        const char* what;
        QList<RowFill> rows;
        bool zeroSkip;
        std::string lines;
    };
    // "Number" -1 is a combo row like 1 and 3; the even rows hold discounts.
    const QList<RowFill> threeCombos{comboRow(-1, 21, 1000, 3, 0), comboRow(0, 21, 0, 0, -2.5),
                                     comboRow(1, 22, 234.5, 1, 0),  comboRow(2, 22, 0, 0, -7.25),
                                     comboRow(3, 23, 0, 0, 0),      comboRow(4, 23, 0, 0, -2.75)};
    // Summary of the first case: amounts 1000 + 234.5 + 0 = 1234.5, counts 3 + 1 + 0 = 4,
    // discounts -2.5 - 7.25 - 2.75 = -12.5. The summary prints these without the thousands
    // separator used in the detail lines.
    const Case cases[] = {
        {"three combos",
         threeCombos,
         false,
         "DetailBand1: 21 | $1,000.00 | 3 | -2.5\n"
         "DetailBand1: 22 | $234.50 | 1 | -7.25\n"
         "DetailBand1: 23 | $0.00 | 0 | -2.75\n"
         "SummaryBand1 [frame T]: Total | $1234.5 | 4 | $-12.5\n"},
        // An empty combo is left out under Zero Skip; its discount still counts.
        {"zero skip",
         threeCombos,
         true,
         "DetailBand1: 21 | $1,000.00 | 3 | -2.5\n"
         "DetailBand1: 22 | $234.50 | 1 | -7.25\n"
         "SummaryBand1 [frame T]: Total | $1234.5 | 4 | $-12.5\n"},
        // A combo row without its discount row is left out.
        {"odd number of rows", {comboRow(1, 5, 12.5, 1, 0), comboRow(2, 5, 0, 0, 12.5), comboRow(3, 6, 4, 1, 0)}, false,
         "DetailBand1: 5 | $12.50 | 1 | 12.5\n"
         "SummaryBand1 [frame T]: Total | $16.5 | 2 | $12.5\n"},
    };
    // In the odd case the unpaired combo 6 still adds to the totals: amount 12.5 + 4 = 16.5 and
    // count 1 + 1 = 2, with the single discount of 12.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = addRows(c.rows);
        EXPECT_EQ(BandLines(printed(r, id, c.zeroSkip), {"DetailBand1", "SummaryBand1"}), c.lines);
        // A second run starts its totals afresh.
        EXPECT_EQ(BandLines(printed(r, id, c.zeroSkip), {"DetailBand1", "SummaryBand1"}), c.lines);
    }
}

TEST_F(Fs2600ComboForms, ChecksPrintNamesAndAmountOnLinesOfTheirOwn)
{
    // Name rows are Data Type 0 and amount rows Data Type 1; the second name row of each check has
    // a null Code and only a lower name.
    const auto names = [](int number, const QVariant& code, const char* upper, const char* lower) {
        return set({{"Number", number}, {"Code", code}, {"Upper Name", upper}, {"Lower Name", lower}, {"Data Type", 0}});
    };
    const auto amount = [](int number, const QVariant& gs) {
        return set({{"Number", number}, {"GS", gs}, {"Data Type", 1}});
    };
    for (const char* cls : {"tEcrRptTecFs2600ChkwithSales", "tEcrRptTecFs2600ChkwoSales"}) {
        SCOPED_TRACE(cls);
        tEcrRptTec& r = form(cls);
        QList<RowFill> rows{names(13, 17, "SMITH", ""), names(14, QVariant(), "", "JOHN"), amount(15, 9.95),
                            names(16, 18, "DOE", ""), names(17, QVariant(), "", "JANE"), amount(18, 0)};
        // Only the with-sales form gets a Data Type 2 reset-counter row, and that row prints no
        // DetailBand1 line.
        if (QLatin1String(cls).endsWith(QLatin1String("withSales")))
            rows << set({{"Number", 19}, {"Reset Ctr", 44}, {"Data Type", 2}});
        const int id = addRows(rows);
        // Each row prints on a line of its own: code and upper name, then the lower name after
        // empty columns, then the amount. A null code prints empty.
        const std::string names = "DetailBand1: 17 | SMITH | \n"
                                  "DetailBand1:  |  | JOHN\n"
                                  "DetailBand1: $9.95\n"
                                  "DetailBand1: 18 | DOE | \n"
                                  "DetailBand1:  |  | JANE\n";
        EXPECT_EQ(BandLines(printed(r, id, true), {"DetailBand1"}), names);
        // Zero Skip drops only the $0.00 amount row; the name rows of that check still print.
        EXPECT_EQ(BandLines(printed(r, id, false), {"DetailBand1"}), names + "DetailBand1: $0.00\n");
    }
}

TEST_F(Fs2600ComboForms, ComboTotalsAndHoursPrintEveryRow)
{
    tEcrRptTec& tl = form("tEcrRptTecFs2600ComboTL");
    // The first row prints Reg No 7 even though its amount, counter and discount are zero. The
    // second row sets no Reg No or Combo Disc and prints those columns empty.
    const int id = addRows({set({{"Number", 13}, {"Amount", 0}, {"Counter", 0}, {"Combo Disc", 0}, {"Reg No", 7}}),
                            set({{"Number", 14}, {"Amount", 12.34}, {"Counter", 5}})});
    EXPECT_EQ(BandLines(printed(tl, id, true), {"DetailBand1"}), "DetailBand1: 7 | $0.00 | 0 | $0.00\n"
                                                                 "DetailBand1:  | $12.34 | 5 | \n");
    tEcrRptTec& hr = form("tEcrRptTecFs2600ComboHr");
    const int hid = addRows({set({{"Number", 1}, {"Hour", EncodeTime(11, 30, 0, 0)}, {"Amount", 0}, {"Counter", 0}})});
    // Zero Skip keeps this all-zero hour row, and the Hour value does not appear among the
    // DetailBand1 columns.
    EXPECT_EQ(BandLines(printed(hr, hid, true), {"DetailBand1"}), "DetailBand1: 0 | 0\n");
}

TEST_F(Fs2600ComboForms, PollsReplayedFromBlockFilesPrintWithTheHeaderOnEveryPage)
{
    const QByteArray slot = typed('1', {{3, bcd(2, false, 1130)}, {6, bcd(5, true, 4321)}, {12, bcd(4, true, 6)}});
    // A check is two type '5' name records, a type '1' amount record and a type '6' record.
    const QList<QByteArray> check{typed('5', {{4, bcd(1, false, 17)}, {5, "SMITH "}}), typed('5', {{5, "JOHN  "}}),
                                  typed('1', {{6, bcd(5, true, 995)}}), typed('6', {{9, bcd(2, true, 44)}})};
    QList<QByteArray> combos;
    for (int k = 0; k < 30; ++k)
        combos << record('3', 0, 21 + k, 1234 + k, 3, true) << record('1', 0, 0, -250, 0);
    QList<QByteArray> comboBlocks{headerBlock({})};
    // Thirty combos, each followed by its discount, make 60 records and five data blocks of 12.
    // Because 12 is even, no combo is split from its discount.
    for (int b = 0; b < combos.size(); b += 12)
        comboBlocks << dataBlock(combos.mid(b, 12));
    // The with-sales form replays two checks and the without-sales form one; every entry here is
    // expected to fit on a single page.
    checkReplayed({
        {"tEcrRptTecFs2600ComboDtl", comboBlocks, "Combo Detail Report", 1},
        {"tEcrRptTecFs2600ComboTL",
         {headerBlock({}), dataBlock({record('1', 0, 'Q', 1234, 5), typed('6', {{13, bcd(3, true, 7)}})})},
         "Combo Total Report", 1},
        {"tEcrRptTecFs2600ComboHr", {headerBlock({}), dataBlock({slot, slot})}, "Combo Hourly Range", 1},
        {"tEcrRptTecFs2600ChkwithSales", {headerBlock({}), dataBlock(check + check)}, "Check Track with Sales", 1},
        {"tEcrRptTecFs2600ChkwoSales", {headerBlock({}), dataBlock(check)}, "Check Track without Sales", 1},
    });
}
