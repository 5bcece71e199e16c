// The printed line forms of the FS 2600 (cashier, financial, media) and the
// page header every FS 2600 form shares.

#include "Fs2600FormHome.h"

#include "models/fs2600/EcrRptTecFs2600Qr.h"

namespace {

// Needs nothing beyond the shared form fixture; the tests print cashier, financial and media rows
// and the page header of every form.
class Fs2600LineForms : public Fs2600FormHome {};

// Total items `from` to `to` of a one-row report, zero but those in `set`.
QByteArray itemsOf(int from, int to, const QMap<int, QByteArray>& set)
{
    QByteArray out;
    // The range includes `to`, so itemsOf(84, 95, ...) yields twelve items. Each is a zero total
    // item unless `set` holds that index.
    for (int k = from; k <= to; ++k)
        out += set.value(k, totalItem(0, 0));
    return out;
}

} // namespace

// Each case fills table rows directly and prints with Zero Skip on. The expected text lists
// exactly the lines that survive, so a line absent from it was dropped; for example, Tax01 at 0,
// GT at 0, EX CUS at 0 and the media cash and check id amounts at 0.
TEST_F(Fs2600LineForms, ALineIsLeftOutOnlyWhenWhatItTestsIsEmpty)
{
    struct Case {
        const char* cls;
        QList<RowFill> rows;
        std::string zeroSkipOn;
    };
    // A cashier line survives when any value it shows is nonzero: CASH TL with count 0 but $5.00,
    // CHECK TL with count 2 but $0.00, and CLK CHG at -1.25, printed "($1.25)". The financial "NS
    // ITEM/CUS" keeps 0.4 unrounded, unlike the PLU item counts. Financial CUR1, with count 4 but
    // amount 0, drops; the same values keep media CUR1.
    const Case cases[] = {
        // The heading of each cashier prints, even with nothing under it.
        {"tEcrRptTecFs2600Cashier",
         {set({{"Number", 1}, {"Code", 3}, {"Upper Name", "ANNA"}, {"Lower Name", "LEE"}, {"Cash Count", 0},
               {"Cash Amount", 5}, {"Check Count", 2}, {"Check Amount", 0}, {"Tax01 Amount", 0}, {"Guest Count", 1},
               {"Prct1 Count", 3}, {"Clk Chg Amount", -1.25}}),
          set({{"Number", 2}, {"Code", 12}, {"Upper Name", "BOB"}, {"Lower Name", "K"}, {"GS Count", 0}})},
         "DetailBand1 [frame LTRB]: 3 | ANNA | LEE\n"
         "QRChildBand3: %I (%+) | 3 | \n"
         "ChildBand29: CASH TL | 0 | $5.00\n"
         "ChildBand30: CHECK TL | 2 | $0.00\n"
         "ChildBand81: GUEST | 1\n"
         "ChildBand27: CLK CHG |  | ($1.25)\n"
         "DetailBand1 [frame LTRB]: 12 | BOB | K\n"},
        // "CUR1" to "CUR5" go by their amount; count-only lines by their count.
        {"tEcrRptTecFs2600Financial",
         {set({{"GT Amount", 0}, {"Cur01 Count", 4}, {"Cur01 Amount", 0}, {"Cur02 Count", 0}, {"Cur02 Amount", 1.5},
               {"Prct1 Count", 0}, {"Prct1 Amount", -3}, {"EX CUS Count", 0}, {"Reset Count", 7},
               {"NS Item/Cus Count", 0.4}})},
         "ChildBand3: %I (%+) | 0 | ($3.00)\n"
         "ChildBand83: CUR2 | 0 | $1.50\n"
         "ChildBand89: NS ITEM/CUS | 0.4\n"
         "ChildBand93: RESET CTR | 7\n"},
        // The media form's currency lines test the count first.
        {"tEcrRptTecFs2600Media",
         {set({{"Cash Amount", 0}, {"Cash Id Amount", 5}, {"Check Id Amount", 0}, {"Cur01 Count", 4},
               {"Cur01 Amount", 0}})},
         "ChildBand11: CASH ID | $5.00\n"
         "ChildBand23: CUR1 | 4 | $0.00\n"},
    };
    const QStringList lines{"DetailBand1", "QRChildBand", "ChildBand"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRptTec& r = form(c.cls);
        // The rows go straight into the form's table; the id addRows returns is what `printed`
        // takes.
        const int id = addRows(c.rows);
        EXPECT_EQ(BandLines(printed(r, id, true), lines), c.zeroSkipOn);
    }
}

// With Zero Skip off, each row prints every line of its form's table of lines in table order. The
// cashier form gets two rows with distinct numbers and the others one row each, so the line count
// is lines × rows.
TEST_F(Fs2600LineForms, ZeroSkipOffPrintsEveryLineInItsOrder)
{
    struct Case {
        const char* cls;
        // The table of lines the form is laid out from; each entry gives its band, its caption
        // and, through its flags, whether it shows an amount, a count or both.
        std::span<const TotalLine> lines;
        int rows;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"tEcrRptTecFs2600Cashier", Fs2600CashierLines(), 2, "QRChildBand2: GS |  | ", "ChildBand27: CLK CHG |  | "},
        {"tEcrRptTecFs2600Financial", Fs2600FinancialLines(), 1, "DetailBand1: GT | ", "ChildBand98: TAKE OUT |  | "},
        {"tEcrRptTecFs2600Media", Fs2600MediaLines(), 1, "DetailBand1: MEDIA TL |  | ", "ChildBand27: CUR5 |  | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRptTec& r = form(c.cls);
        QList<RowFill> rows;
        for (int n = 1; n <= c.rows; ++n)
            rows << (c.rows > 1 ? set({{"Number", n}}) : set({}));
        const ReportDocument doc = printed(r, addRows(rows), false);
        QStringList printedLines;
        for (const QStringList& page : PageLines(doc, {"DetailBand1:", "QRChildBand", "ChildBand"}))
            printedLines += page;
        // ASSERT, not EXPECT, because the loop below reads printedLines by position and must not
        // run past its end.
        ASSERT_EQ(printedLines.size(), int(c.lines.size()) * c.rows);
        // In the order of the table of lines, null values printing nothing.
        for (int i = 0; i < int(c.lines.size()); ++i)
            EXPECT_TRUE(printedLines[i].startsWith(QLatin1String(c.lines[i].Band) + QStringLiteral(": ") +
                                                   QLatin1String(c.lines[i].Caption) + QStringLiteral(" | ")))
                << printedLines[i].toStdString();
        // The first and last lines pin both ends of the layout. A null value prints as an empty
        // column, so in "CLK CHG |  | " both the count and the amount are blank.
        EXPECT_EQ(printedLines.first().toStdString(), c.first);
        EXPECT_EQ(printedLines.last().toStdString(), c.last);
    }
    // Every total field of each table prints once: 165, 165 and 51.
    const auto fields = [](std::span<const TotalLine> lines) {
        int n = 0;
        for (const TotalLine& l : lines)
            n += (l.Shows & Amt ? 1 : 0) + (l.Shows & Cnt ? 1 : 0);
        return n;
    };
    EXPECT_EQ(fields(Fs2600CashierLines()), 165);
    EXPECT_EQ(fields(Fs2600FinancialLines()), 165);
    EXPECT_EQ(fields(Fs2600MediaLines()), 51);
}

// Prints every FS 2600 form for each area case. misc3 of -1 brings the first and last store,
// machine and date captions and removes "Machine ID:"; the two consolidation captions follow the
// table of cases.
TEST_F(Fs2600LineForms, ThePageHeaderMarksConsolidatedData)
{
    struct Form {
        const char* cls;
        const char* title;
        const char* reg;
    };
    // Every FS 2600 form; those without a register caption keep "Totalizer:".
    const Form forms[] = {{"tEcrRptTecFs2600Cashier", "Cashier Report", "Reg No:"},
                          {"tEcrRptTecFs2600Financial", "Financial Report", "Reg. No."},
                          {"tEcrRptTecFs2600Media", "Media Sales Report", "Reg. No:"},
                          {"tEcrRptTecFs2600PLU", "PLU Report", "Reg. No:"},
                          {"tEcrRptTecFs2600PLUByDept", "PLU Report", "Reg. No:"},
                          {"tEcrRptTecFs2600PluGrp", "PLU Group Report", "Reg No:"},
                          {"tEcrRptTecFs2600PLUStck", "PLU Stock Report", nullptr},
                          {"tEcrRptTecFs2600ClkDaily", "Emp Clock In/Out Daily", "Reg. No:"},
                          {"tEcrRptTecFs2600ClkPrdc", "Emp Clock In/Out Monthly", "Reg. No:"},
                          {"tEcrRptTecFs2600ClkWkly", "Emp Clock In/Out Weekly", "Reg. No:"},
                          {"tEcrRptTecFs2600Customer", "Customer Report", nullptr},
                          {"tEcrRptTecFs2600DayPart", "Day Part Report", "Reg No:"},
                          {"tEcrRptTecFs2600ComboTL", "Combo Total Report", "Reg No.:"},
                          {"tEcrRptTecFs2600ComboHr", "Combo Hourly Range", nullptr},
                          {"tEcrRptTecFs2600ComboDtl", "Combo Detail Report", "Reg No:"},
                          {"tEcrRptTecFs2600ChkwithSales", "Check Track with Sales", nullptr},
                          {"tEcrRptTecFs2600ChkwoSales", "Check Track without Sales", nullptr}};
    struct Case {
        const char* area;
        int misc3;
        bool consolidation;     // "CONSOLIDATION"
        bool consolidatedData;  // "Consolidated Data"
    };
    // "Consolidated Data" cannot follow misc3 alone: AREA 3 shows it with misc3 of 2, while ALL
    // lacks it with -1.
    const Case cases[] = {
        {"AREA 1", 2, false, false},
        {"AREA 3", 2, false, true},
        {"AREA 4", -1, true, true},
        {"ALL", -1, true, false},
    };
    for (const Form& f : forms)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.cls) + " " + c.area);
            tEcrRptTec& r = form(f.cls);
            // Only the area and misc3 vary between cases; the one table row is empty, since only
            // the title band is checked.
            const int id = addRows({set({})}, QLatin1String(c.area), c.misc3);
            const QString head = PageLines(printed(r, id, true), {"TitleBand1"}).value(0).value(0);
            EXPECT_TRUE(head.contains(QLatin1String(f.title))) << head.toStdString();
            // A form with a register caption shows it followed by misc3, as in "Reg No: | 2 |";
            // the others show "Totalizer:" with an empty value.
            const QString reg = f.reg ? QStringLiteral("%1 | %2 |").arg(QLatin1String(f.reg)).arg(c.misc3)
                                      : QStringLiteral("Totalizer: |  |");
            EXPECT_TRUE(head.contains(reg)) << head.toStdString();
            EXPECT_TRUE(head.contains("Polled Register:"));
            EXPECT_EQ(head.contains("CONSOLIDATION"), c.consolidation) << head.toStdString();
            EXPECT_EQ(head.contains("Consolidated Data"), c.consolidatedData) << head.toStdString();
            // The store, machine and date ranges appear exactly when misc3 is -1, and "Machine
            // ID:" exactly when it is not.
            for (const char* caption : {"First Store:", "Last Store:", "First Machine:", "Last Machine:",
                                        "First Date:", "Last Date:"})
                EXPECT_EQ(head.contains(QLatin1String(caption)), c.misc3 == -1) << caption;
            EXPECT_EQ(head.contains("Machine ID:"), c.misc3 != -1);
        }
}

// Each form is replayed from blocks and printed with at least its page count, and every page's
// column header must carry "Counter | Amount". The cashier poll is then checked line by line under
// Zero Skip.
TEST_F(Fs2600LineForms, PollsReplayedFromBlockFilesPrintWithTheHeaderOnEveryPage)
{
    struct Case {
        const char* cls;
        QList<QByteArray> blocks;
        const char* title;
        int minPages;
    };
    // Two cashiers: "GS", "%I (%+)" and "CASH TL" (part 3, slot 2) hold values.
    const QList<QByteArray> cashiers =
        cashierBlocks(3, "ANNA", "LEE", {{1, 1, totalItem(12345, 250)}, {3, 2, totalItem(5000, 3)}}) +
        cashierBlocks(12, "BOB", "K", {{1, 2, totalItem(0, 2)}, {7, 1, totalItem(0, 9)}});
    QList<QByteArray> financial{headerBlock({'Z', 2024, 3, 5, 4, 1})};
    // The grand totals are 9-byte amounts.
    const QByteArray grand = zeros(5) + bcd(9, true, 1234567) + zeros(2);
    // Items 0 and 1 are the grand totals, and item 2, the GS total, holds 98765 and 4321
    // hundredths. All items not named here are zero.
    const QMap<int, QByteArray> fin{{0, grand}, {1, grand}, {2, totalItem(98765, 4321)}, {28, totalItem(98765, 40)}, {81, totalItem(-150, 0)}};
    // Block b carries items 14(b−2) to 14(b−2)+13, so block 2 holds items 0 to 13 and block 7
    // holds items 70 to 83.
    for (int b = 2; b <= 7; ++b)
        financial << hourlyBlock({itemsOf(14 * (b - 2), 14 * (b - 2) + 13, fin)}, "DZ..D");
    // The end block carries the last twelve items, 84 to 95, and a counter of 31.
    financial << hourlyBlock({itemsOf(84, 95, fin)}, "DZ..E", 31);
    // Media items 0 to 13 go in a data block and items 14 to 25 in the end block; only items 0 and
    // 11 hold values.
    const QMap<int, QByteArray> media{{0, totalItem(120000, 12)}, {11, totalItem(45000, 0)}};
    const Case cases[] = {
        {"tEcrRptTecFs2600Cashier",
         QList<QByteArray>{headerBlock({})} + cashiers + QList<QByteArray>{dataBlock({}, 'E', 8)}, "Cashier Report", 3},
        {"tEcrRptTecFs2600Financial", financial, "Financial Report", 2},
        {"tEcrRptTecFs2600Media",
         {headerBlock({}), hourlyBlock({itemsOf(0, 13, media)}, "DX..D"), hourlyBlock({itemsOf(14, 25, media)}, "DX..E", 9)},
         "Media Sales Report", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRptTec& r = form(c.cls);
        const int id = replay(r, c.blocks);
        checkPrintedPages(r, id, c.title, c.minPages);
        // Checked on every page the poll prints without Zero Skip, not only on the first page.
        for (const QStringList& page : PageLines(printed(r, id, false), {"ColumnHeaderBand1"}))
            EXPECT_TRUE(page.value(0).contains("Counter | Amount"));
    }
    // Under Zero Skip the replayed cashiers keep the lines holding values.
    tEcrRptTec& r = form("tEcrRptTecFs2600Cashier");
    const int id = replay(r, QList<QByteArray>{headerBlock({})} + cashiers + QList<QByteArray>{dataBlock({}, 'E', 8)});
    // The first cashier's GS item (12345, 250) prints as $123.45 and 2.5, both in hundredths, and
    // the cash item (5000, 3) as $50.00 and 3. The second cashier keeps "%I (%+)" for its count of
    // 2 although the amount is $0.00, and keeps GUEST for its 9.
    EXPECT_EQ(BandLines(printed(r, id, true), {"DetailBand1", "QRChildBand", "ChildBand"}),
              "DetailBand1 [frame LTRB]: 3 | ANNA | LEE\n"
              "QRChildBand2: GS | $123.45 | 2.5\n"
              "ChildBand29: CASH TL | 3 | $50.00\n"
              "DetailBand1 [frame LTRB]: 12 | BOB | K\n"
              "QRChildBand3: %I (%+) | 2 | $0.00\n"
              "ChildBand81: GUEST | 9\n");
}
