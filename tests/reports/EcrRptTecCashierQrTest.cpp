// The printed cashier report: a replayed poll printed with Zero Skip on and
// off, which lines Zero Skip leaves out, every line's fields, the page
// header of normal and consolidated polls, and a look at the page.

#include "EcrRptTecCashier.h"
#include "EcrRptTecCashierQr.h"
#include "ReportOutput.h"
#include "TableCursor.h"
#include "TableDefs.h"
#include "TecReportHome.h"

#include <QRegularExpression>

namespace {

// A cashier of eight blocks whose items send what `values(part, slot)` says
// (amount in cents, count).
QList<QByteArray> cashier(int code, const QByteArray& upper, const QByteArray& lower,
                          const std::function<std::pair<int64_t, int64_t>(int, int)>& values, bool end = false)
{
    // Each pass of the loop builds one part's record and wraps it as its own data block, so a
    // cashier always spans eight blocks.
    QList<QByteArray> blocks;
    for (int part = 1; part <= 8; ++part) {
        QByteArray r;
        if (part == 1)
            r = QByteArray(4, '\0') + bcd(1, false, code) + upper + QByteArray(10, '\0') + lower + QByteArray(5, '\0');
        // That gives 12 + 6 × 14 + 2 = 98 items per cashier.
        const int items = part == 1 ? 12 : part == 8 ? 2 : 14;
        for (int s = 1; s <= items; ++s)
            r += totalItem(values(part, s).first, values(part, s).second);
        if (part == 8)
            r += QByteArray(16, '\0');
        // Only part 8 of a cashier built with `end` is marked 'E'; every other block is 'D'. The
        // 55 passed here is what the title band later prints as Z Counter.
        blocks << dataBlock({r}, end && part == 8 ? 'E' : 'D', 55, 26);
    }
    return blocks;
}

class CashierFormTest : public TecReportHome<tEcrRptTecCashier> {
protected:
    // A poll of two cashiers: Ann with a few totals, Bob with none.
    int replayPoll()
    {
        // Any slot not listed returns zero in both amount and count, which is what Zero Skip
        // leaves out.
        const auto ann = [](int part, int slot) -> std::pair<int64_t, int64_t> {
            if (part == 1 && slot == 1)
                return {12345, 300}; // GS, count in hundredths
            if (part == 1 && slot == 6)
                return {-150, 0}; // TAX 1
            if (part == 2 && slot == 9)
                return {0, 4}; // CASH TL: no amount, a count
            if (part == 4 && slot == 13)
                return {250, 0}; // %1 ITM (%-): the amount only
            if (part == 6 && slot == 4)
                return {0, 2}; // EX CUS
            return {0, 0};
        };
        const auto none = [](int, int) { return std::pair<int64_t, int64_t>{0, 0}; };
        rpt->SetOpt(3, 1);
        rpt->SetOpt(7, 2 + 8);
        // A header block, then Ann (code 3), then Bob (code 12), whose last block closes the poll.
        // The header's 'X', register 7 and ECR date of 3/5/2024 reappear in the title band.
        rpt->SaveFromWorkFile(writeFile(QList<QByteArray>{headerBlock({'X', 2024, 3, 5, 7, 0})} +
                                        cashier(3, "ANN   ", "SMITH ", ann) +
                                        cashier(12, "BOB   ", "JONES ", none, true)));
        // The id of the poll just saved; each call replays and saves a new poll.
        return rpt->PollId;
    }

    // A poll of one cashier row, Carol (code 9), set further by `fill`.
    int syntheticPoll(const std::function<void(TableCursor&)>& fill, const QString& area = "AREA 1", int misc3 = 2)
    {
        // The fixture's `addPoll` writes the poll row with `area` and `misc3`; a misc3 of -1 gives
        // the consolidated header.
        return addPoll(
            [&](TableCursor& t) {
                t.FieldByName("Number").SetAsInteger(8);
                t.FieldByName("Code").SetAsInteger(9);
                t.FieldByName("Upper Name").SetAsString("CAROL");
                fill(t);
            },
            area, misc3);
    }
};

// The bands whose dump lines make up the cashier lines: the detail band for each cashier, the
// child bands for its items.
const QStringList kLineBands{"DetailBand1", "QRChildBand", "ChildBand"};

} // namespace

TEST_F(CashierFormTest, ReplayedPollWithZeroSkipOnAndOff)
{
    const int id = replayPoll();
    const ReportDocument on = printed(id, true);
    // CASH TL prints with a count of 4 even though its amount is zero. The GS count of 300
    // hundredths prints as 3, and the negative TAX 1 prints in parentheses. Bob prints only his
    // detail line.
    EXPECT_EQ(BandLines(on, kLineBands), "DetailBand1 [frame LTRB]: 3 | ANN    | SMITH \n"
                                         "QRChildBand2: GS | $123.45 | 3\n"
                                         "QRChildBand6: TAX 1 | ($1.50)\n"
                                         "ChildBand29: CASH TL | 4 | $0.00\n"
                                         "ChildBand57: %1 ITM (%-) |  | $2.50\n"
                                         "ChildBand76: EX CUS | 2\n"
                                         "DetailBand1 [frame LTRB]: 12 | BOB    | JONES \n");
    // Date Printed comes from the print time `printed` sets. Polled Date is read back from the
    // poll row rather than written out here.
    EXPECT_EQ(BandLines(on, {"TitleBand1"}),
              "TitleBand1 [frame LTRB]: Cashier Report | Date Printed: | 3/6/2024 | Page: | 1 | Machine ID: | REG-01 | "
              "Store Number: | 12 | Machine Number: | 3 | Polled Date: | " +
                  pollRow(id).FieldByName("Poll Date").AsString().toStdString() +
                  " | ECR Date: | 3/5/2024 | Z Counter: | 55 | Register No: | 7 | Type: | X | Area: | AREA 1 | "
                  "Polled Register: | Master   3    | \n");
    EXPECT_EQ(BandLines(on, {"ColumnHeaderBand1"}), "ColumnHeaderBand1 [frame LTRB]: Counter | Amount | Item\n");

    // Zero Skip off: every cashier with all its 93 lines, empty values blank.
    const ReportDocument off = printed(id, false);
    // SkipEmptyParts drops the empty string left after the final newline.
    const QStringList lines = QString::fromStdString(BandLines(off, kLineBands)).split('\n', Qt::SkipEmptyParts);
    // Each cashier has 94 lines: one detail line and 93 item lines.
    ASSERT_EQ(lines.size(), 2 * 94);
    EXPECT_EQ(lines[0], "DetailBand1 [frame LTRB]: 3 | ANN    | SMITH ");
    EXPECT_EQ(lines[1], "QRChildBand2: GS | $123.45 | 3");
    EXPECT_EQ(lines[2], "QRChildBand3: %I (%+) | 0 | $0.00");
    EXPECT_EQ(lines[51], "ChildBand59: FdStmp Chg | $0.00");
    EXPECT_EQ(lines[93], "ChildBand104: PB RO | $0.00");
    EXPECT_EQ(lines[94], "DetailBand1 [frame LTRB]: 12 | BOB    | JONES ");
    // Offset 49 within Bob's block is the %1 ITM line. Its count column stays blank even with Zero
    // Skip off.
    EXPECT_EQ(lines[94 + 49], "ChildBand57: %1 ITM (%-) |  | $0.00") << "a count never sent prints blank";
}

TEST_F(CashierFormTest, ZeroSkipTestsTheValuesEachLineShows)
{
    // Only the fields listed here are set; every other field of Carol's row stays null.
    const int id = syntheticPoll([](TableCursor& t) {
        const std::pair<const char*, QVariant> values[] = {
            {"GS Count", 0},          {"GS Amount", 0.0},         // both zero: left out
            {"Prct1 Count", 5},                                   // amount null: prints
            {"NS Amount", -1.0},                                  // count null: prints
            {"Tax01 Amount", 0.0},    {"Tax02 Amount", 0.01},     // amount alone decides
            {"Prct Itm01 Amount", 2.5},                           // its count is never sent
            {"EX CUS Count", 3},      {"NS TL Count", 0},         // count alone decides
            {"VL Count", -2},         {"PB RO Amount", -0.5},
        };
        for (const auto& [field, value] : values)
            t.FieldByName(field).SetValue(value);
    });
    // GS, TAX 1 and NS TL are left out because the value they show is zero. A null amount or count
    // prints blank. Carol's lower name is null, so her detail line ends with an empty column.
    EXPECT_EQ(BandLines(printed(id, true), kLineBands), "DetailBand1 [frame LTRB]: 9 | CAROL | \n"
                                                        "QRChildBand3: %I (%+) | 5 | \n"
                                                        "QRChildBand5: NS (without tax) | ($1.00) | \n"
                                                        "QRChildBand7: TAX 2 | $0.01\n"
                                                        "ChildBand57: %1 ITM (%-) |  | $2.50\n"
                                                        "ChildBand76: EX CUS | 3\n"
                                                        "ChildBand93: VL CTR | -2\n"
                                                        "ChildBand104: PB RO | ($0.50)\n");
}

TEST_F(CashierFormTest, EveryLinePrintsFieldsOfTheTable)
{
    // Every field of the table holds a value: no line may print a blank.
    TableDef def;
    // The first five fields are the key and the names; every field from index 5 on is an item
    // field.
    DefineTecCashierTable(def);
    const int id = syntheticPoll([&](TableCursor& t) {
        // Each item field gets its own index as its value, so none is zero or null.
        for (int i = 5; i < def.Fields.size(); ++i)
            t.FieldByName(def.Fields[i].Name).SetAsFloat(i);
    });
    const QStringList lines =
        QString::fromStdString(BandLines(printed(id, false), kLineBands)).split('\n', Qt::SkipEmptyParts);
    // With Zero Skip off, Carol's detail line and all 93 item lines print.
    ASSERT_EQ(lines.size(), 94);
    // The detail line is skipped because Carol's empty lower name ends it with "| ". A blank
    // column in any other line shows up as "|  " or a trailing "| ".
    for (const QString& line : lines.mid(1))
        EXPECT_FALSE(line.contains("|  ") || line.endsWith("| ")) << line.toStdString();
}

TEST_F(CashierFormTest, ConsolidatedPollsRelabelTheHeader)
{
    const auto nothing = [](TableCursor&) {};
    // With misc3 set to -1, the title band switches to the First/Last captions.
    const QString consolidated =
        QString::fromStdString(BandLines(printed(syntheticPoll(nothing, "AREA 1", -1), true), {"TitleBand1"}));
    for (const char* caption : {"First Store:", "Last Store:", "First Machine:", "Last Machine:", "First Date:",
                                "Last Date:", "CONSOLIDATION"})
        EXPECT_TRUE(consolidated.contains(QLatin1String(caption))) << caption;
    EXPECT_FALSE(consolidated.contains("Consolidated Data"));
    // Register No prints the poll's Misc Info 3 as it is, here -1.
    EXPECT_TRUE(consolidated.contains("Register No: | -1 |"));

    // AREA 3 with a misc3 of 2 prints "Consolidated Data" but keeps the normal captions and
    // Machine ID.
    const ReportDocument area3 = printed(syntheticPoll(nothing, "AREA 3", 2), true);
    const QString head = QString::fromStdString(BandLines(area3, {"TitleBand1"}));
    EXPECT_TRUE(head.contains("Consolidated Data"));
    EXPECT_FALSE(head.contains("CONSOLIDATION"));
    EXPECT_TRUE(head.contains("Machine ID:"));
    // These left edges are checked on the first band of the first page.
    for (const PageText& t : area3.Pages[0].Bands[0].Texts) {
        if (t.Item == QLatin1String("QRDBText9") || t.Item == QLatin1String("QRDBText8")) {
            EXPECT_DOUBLE_EQ(t.Box.left(), 10 + 160.9) << t.Item.toStdString();
        }
        if (t.Item == QLatin1String("QRDBText5")) {
            EXPECT_DOUBLE_EQ(t.Box.left(), 10 + 95.2);
        }
    }
}

TEST_F(CashierFormTest, RendersToAPage)
{
    const ReportDocument doc = printed(replayPoll(), false);
    // With Zero Skip off, the two cashiers' 188 lines need at least four pages.
    ASSERT_GE(doc.Pages.size(), 4u) << "two cashiers of 94 lines";
    EXPECT_FALSE(RenderPage(doc, 0, 96).isNull());
    // The images are written next to the test binary for viewing only; nothing compares them.
    RenderPage(doc, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/CashierForm.png"));
    // A fresh poll is replayed and saved for the Zero Skip image.
    RenderPage(printed(replayPoll(), true), 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/CashierFormZeroSkip.png"));
}
