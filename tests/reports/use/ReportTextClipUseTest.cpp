// Printed forms keep each text in its column: a text longer than its item's
// width, or a left-aligned text that would run into the next one on its
// line (a long PLU name on the FS 2600 PLU form), is cut there with "...".

#include "../models/fs2600/Fs2600FormHome.h"
#include "ReportEngine.h"
#include "ReportOutput.h"

namespace {

// Returns the first text printed for the item in this band, or null when the band has none, so
// callers must check before using it.
const PageText* textOf(const PageBand& band, const QString& item)
{
    for (const PageText& t : band.Texts)
        if (t.Item == item)
            return &t;
    return nullptr;
}

class LongPluNames : public Fs2600FormHome {};

} // namespace

// The band covers three cases. "free" has no width and "next" starts 40 mm to its right on the
// same line, "sized" has a 30 mm width, and "amount" is a right-aligned number wider than its 15
// mm box.
TEST(ReportTextClip, ATextEndsBeforeTheNextTextOnItsLineAndNumbersStayWhole)
{
    MemoryDataSource rows({"Name"});
    rows.AppendRow({"x"});
    Report r;
    r.SetDataSource(&rows);
    ReportBand* band = r.AddBand(BandKind::Detail, "DetailBand1", 12);
    const QString longText = "A NAME FAR TOO LONG FOR THE COLUMN IT IS PRINTED IN";
    band->AddLabel("free", longText, 0, 0);
    band->AddLabel("next", "NEXT", 40, 0);
    band->AddLabel("sized", longText, 0, 5).SetWidth(30); // nothing after it: kept
    band->AddLabel("amount", "$1,234,567.89", 0, 5).SetWidth(15).RightAt(120); // wider than its 15 mm
    const ReportDocument doc = r.Layout();
    ASSERT_EQ(doc.PageCount(), 1);
    const PageBand& b = doc.Pages[0].Bands.at(0);
    const PageText* free = textOf(b, "free");
    const PageText* next = textOf(b, "next");
    ASSERT_TRUE(free && next);
    EXPECT_TRUE(free->Text.startsWith("A NAME") && free->Text.endsWith("...")) << free->Text.toStdString();
    // Measured in the font it prints with, the cut text and its "..." must end left of where NEXT
    // begins.
    EXPECT_LT(free->Box.left() + TextWidthMm(free->Font, free->Text), next->Box.left()) << "it ends before NEXT";
    EXPECT_EQ(next->Text, "NEXT");
    EXPECT_EQ(textOf(b, "sized")->Text, longText);
    EXPECT_EQ(textOf(b, "amount")->Text, "$1,234,567.89") << "a number is never cut";
}

TEST_F(LongPluNames, ALongPluNameEndsBeforeThePluCodeColumn)
{
    // PLU code 11 gets a name far longer than the name column can hold on the printed form.
    programTable("tEcrPrgTecFs2600PLU", {{"PLU Code", FieldType::Number}, {"PLU Name", FieldType::Alpha}},
                 {{11, "EXTRA LARGE BLUEBERRY MUFFINS WITH CREAM CHEESE FROSTING"}}, 60);
    tEcrRptTec& r = form("tEcrRptTecFs2600PLU");
    // A single row for code 11 with a nonzero amount and item count, so the form has one PLU line
    // to check.
    const int id = addRows({set({{"Number", 1}, {"Code", 11}, {"LinkDp", 7}, {"GS Amt1", 2}, {"GS Item1", 1}})});
    const ReportDocument doc = printed(r, id, true);
    ASSERT_GE(doc.PageCount(), 1);
    int checked = 0;
    for (const ReportPage& page : doc.Pages)
        for (const PageBand& b : page.Bands) {
            const PageText* name = textOf(b, "qrtName");
            const PageText* code = textOf(b, "lblCode");
            // Bands without both texts, or with an empty name, are other lines of the form. The
            // count check afterwards requires that exactly one band carried the PLU line.
            if (!name || !code || name->Text.isEmpty())
                continue;
            ++checked;
            EXPECT_TRUE(name->Text.startsWith("EXTRA LARGE") && name->Text.endsWith("...")) << name->Text.toStdString();
            EXPECT_LT(name->Box.left() + TextWidthMm(name->Font, name->Text), code->Box.left());
        }
    EXPECT_EQ(checked, 1);
    writeOut(doc, "LongPluName", 1);
}
