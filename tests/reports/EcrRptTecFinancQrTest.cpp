// The printed financial report: a replayed poll printed with Zero Skip on
// and off and as PDF, the lines whose Zero Skip test differs from what they
// show, every line's fields, the page header, and a look at the page.

#include "EcrRptTecFinancQr.h"
#include "EcrRptTecFinancial.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "TableCursor.h"
#include "TableDefs.h"
#include "TecReportHome.h"

#include <QRegularExpression>

namespace {

// Fixture over TecReportHome for the financial report type, with two helpers that build a poll's
// blocks, replay them through SaveFromWorkFile and return the new poll id for printing.
class FinancialFormTest : public TecReportHome<tEcrRptTecFinancial> {
protected:
    // A financial poll whose items send what `values(k)` says (amount in
    // cents, count); GT and Net GT with their 9-byte amounts.
    int replayPoll(const std::function<std::pair<int64_t, int64_t>(int)>& values)
    {
        // Items 1 and 2 (GT and Net GT) are built with a 9-byte amount field, a 2-byte count field
        // and a count of 0, so any count values(k) returns for them is dropped. Items 3 to 100
        // take the default widths. Either way 14 items fill each 224-byte slice.
        QByteArray items;
        for (int k = 1; k <= 100; ++k)
            items += k <= 2 ? totalItem(values(k).first, 0, 0, 9, 2)
                            : totalItem(values(k).first, values(k).second);
        // The test below expects the header's letter 'V' to print as Type Z and its fifth value to
        // print as Reg No 4.
        QList<QByteArray> blocks{headerBlock({'V', 2024, 3, 5, 4, 0})};
        // Blocks 2 to 9 each take the next 224-byte slice: block 2 starts at offset 0, and block 9
        // starts at (9 - 2) * 224 = 1568 and gets only the last 32 bytes, items 99 and 100. Only
        // block 9 is marked 'E'. Every data block carries Z counter 808, the value the title band
        // prints.
        for (int b = 2; b <= 9; ++b)
            blocks << dataBlock({items.mid((b - 2) * 224, 224)}, b == 9 ? 'E' : 'D', 808);
        // SaveFromWorkFile leaves the new poll's id in rpt->PollId, which is what the printing
        // helpers take.
        rpt->SaveFromWorkFile(writeFile(blocks));
        return rpt->PollId;
    }

    // A poll with some totals: GT, GS, CASH TL with a count only, a negative
    // VOID, the reset counter.
    int somePoll()
    {
        // Item 1's 123456789012 cents print as $1,234,567,890.12. Item 3's 50000 cents and count
        // 2500 print as $500.00 and 25, since counts are sent in hundredths. Item 52's -300 prints
        // in parentheses as ($3.00). Items 23 and 100 send counts only.
        return replayPoll([](int k) -> std::pair<int64_t, int64_t> {
            switch (k) {
            case 1: return {123456789012, 0};
            case 3: return {50000, 2500};
            case 23: return {0, 7};
            case 52: return {-300, 1};
            case 100: return {0, 15};
            default: return {0, 0};
            }
        });
    }
};

// DetailBand1 holds the first financial line and ChildBand<n> the others, so BandLines over these
// two names yields the item lines in print order.
const QStringList kFinancLineBands{"DetailBand1", "ChildBand"};

} // namespace

TEST_F(FinancialFormTest, ReplayedPollWithZeroSkipOnAndOffAndAsPdf)
{
    const int id = somePoll();
    const ReportDocument on = printed(id, true);
    EXPECT_EQ(BandLines(on, kFinancLineBands), "DetailBand1: GT | $1,234,567,890.12\n"
                                         "ChildBand2: GS | $500.00 | 25\n"
                                         "ChildBand21: CASH TL | 7 | $0.00\n"
                                         "ChildBand48: VOID | 1 | ($3.00)\n"
                                         "ChildBand93: RESET CTR | 15\n");
    EXPECT_EQ(BandLines(on, {"ColumnHeaderBand1"}), "ColumnHeaderBand1 [frame LTRB]: Counter | Amount | Item\n");
    const QString head = QString::fromStdString(BandLines(on, {"TitleBand1"}));
    EXPECT_TRUE(head.startsWith("TitleBand1 [frame LTRB]: Financial Report |"));
    EXPECT_TRUE(head.contains("| Z Counter: | 808 | Reg No: | 4 | Type: | Z | Area: | AREA 2 | Polled Register: | "
                              "Stand Alone Register | \n"));

    const ReportDocument off = printed(id, false);
    const QStringList lines = QString::fromStdString(BandLines(off, kFinancLineBands)).split('\n', Qt::SkipEmptyParts);
    // With Zero Skip off every line prints: DetailBand1 plus ChildBand1 to ChildBand100 without
    // ChildBand92 makes 100. That is why, from index 92 on, the list index is one less than the
    // band number.
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines[0], "DetailBand1: GT | $1,234,567,890.12");
    EXPECT_EQ(lines[1], "ChildBand1: NET GT | $0.00");
    EXPECT_EQ(lines[44], "ChildBand44: FOOD STAMP ID | $0.00");
    EXPECT_EQ(lines[82], "ChildBand82: CUR! |  | $0.00") << "the currency counts are never filled";
    EXPECT_EQ(lines[92], "ChildBand93: RESET CTR | 15") << "no ChildBand92";
    EXPECT_EQ(lines[99], "ChildBand100: TRF (-) GT | $0.00");

    QTemporaryDir out;
    const QString pdf = out.filePath("financial.pdf");
    WritePdf(on, pdf);
    // The two PNGs are written next to the test binary for a look at the page; nothing below
    // checks them.
    RenderPage(on, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/FinancialFormZeroSkip.png"));
    RenderPage(off, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/FinancialForm.png"));
    // The -layout option keeps each printed line on one text line, so the patterns below can
    // anchor a line's cells between newlines.
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    EXPECT_TRUE(text.contains("Financial Report"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Counter\\s+Amount\\s+Item"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*GT\\s+\\$1,234,567,890\\.12\\s*\\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*GS\\s+\\$500\\.00\\s+25\\s*\\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*CASH TL\\s+7\\s+\\$0\\.00\\s*\\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*VOID\\s+1\\s+\\(\\$3\\.00\\)\\s*\\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Reg No:\\s*4"))));
    EXPECT_FALSE(text.contains("NET GT")) << "Zero Skip left it out";
}

TEST_F(FinancialFormTest, LinesWhoseZeroSkipTestDiffersFromWhatTheyShow)
{
    const int id = addPoll([](TableCursor& t) {
        const std::pair<const char*, QVariant> values[] = {
            {"GT Amount", 0.0},                                  // amount only: left out
            {"GS Count", 0.0},         {"GS Amount", 0.0},       // both zero: left out
            {"Prct1 Count", 3},        {"Prct1 Amount", 0.0},    // a count prints the line
            {"FdStmp Id Count", 2},    {"FdStmp Id Amount", 0.0}, // prints, count not shown
            {"Corr Count", 4},         {"Corr Amount", 0.0},     // its amount alone decides
            {"Cur01 Count", 3},        {"Cur01 Amount", 0.0},    // likewise
            {"Cur02 Amount", 1.0},
            {"EX CUS Count", -1},
            {"NSwoTx/Cus Amount", 0.0},
            {"TRF Gt Neg Amount", -0.01},
        };
        for (const auto& [field, value] : values)
            t.FieldByName(field).SetValue(value);
    });
    EXPECT_EQ(BandLines(printed(id, true), kFinancLineBands), "ChildBand3: %I (%+) | 3 | $0.00\n"
                                                        "ChildBand44: FOOD STAMP ID | $0.00\n"
                                                        "ChildBand72: EX CUS | -1\n"
                                                        "ChildBand83: CUR2 |  | $1.00\n"
                                                        "ChildBand100: TRF (-) GT | ($0.01)\n");
}

TEST_F(FinancialFormTest, EveryLinePrintsFieldsOfTheTable)
{
    TableDef def;
    DefineTecFinancialTable(def);
    const int id = addPoll([&](TableCursor& t) {
        // Field 0 is the poll id. Every other field gets its own index as its value, so no field
        // is zero, and any line with an empty cell or a trailing empty cell fails the check below.
        for (int i = 1; i < def.Fields.size(); ++i)
            t.FieldByName(def.Fields[i].Name).SetAsFloat(i);
    });
    const QStringList lines =
        QString::fromStdString(BandLines(printed(id, false), kFinancLineBands)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 100);
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains("|  ") || line.endsWith("| ")) << line.toStdString();
}

TEST_F(FinancialFormTest, ConsolidationMarkers)
{
    const auto some = [](TableCursor& t) { t.FieldByName("GT Amount").SetAsFloat(1); };
    struct Case {
        const char* area;
        int misc3;
        bool consolidatedData, consolidation;
    };
    const Case cases[] = {
        {"AREA 1", 4, false, false},
        {"AREA 3", 4, true, false},
        {"AREA 4", 4, true, false},
        {"AREA 2", -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        const QString head = QString::fromStdString(
            BandLines(printed(addPoll(some, QLatin1String(c.area), c.misc3), true), {"TitleBand1"}));
        EXPECT_EQ(head.contains("Consolidated Data"), c.consolidatedData);
        EXPECT_EQ(head.contains("CONSOLIDATION"), c.consolidation);
        EXPECT_EQ(head.contains("First Store:"), c.consolidation);
    }
}
