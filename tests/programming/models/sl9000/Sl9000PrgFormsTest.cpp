// The SL 9000 program print forms: the PLU cards with their texts and bold
// names, the ingredient list with repeated pairs blanked, and the clock.

#include "Sl9000ScreensHome.h"

#include "Poppler.h"
#include "ReportData.h"
#include "ReportOutput.h"
#include "models/sl9000/EcrPrgTecSL9000Qr.h"
#include "models/sl9000/EcrPrgTecSL9000Screens.h"

namespace {

class Sl9000PrgFormsTest : public Sl9000ScreensHome {
protected:
    // Runs the base set-up first, then registers the SL 9000 screens, before any test builds a
    // PrgGridScreen on a program's table.
    void SetUp() override
    {
        Sl9000ScreensHome::SetUp();
        RegisterSl9000Screens();
    }
    // The texts of each detail band by item name.
    static std::vector<QHash<QString, const PageText*>> Details(const ReportDocument& doc)
    {
        std::vector<QHash<QString, const PageText*>> out;
        for (const ReportPage& p : doc.Pages)
            for (const PageBand& b : p.Bands)
                if (b.Kind == BandKind::Detail) {
                    QHash<QString, const PageText*> texts;
                    for (const PageText& t : b.Texts)
                        texts.insert(t.Item, &t);
                    out.push_back(texts);
                }
        return out;
    }
    static QString TextOf(const QHash<QString, const PageText*>& band, const char* item)
    {
        const PageText* t = band.value(QLatin1String(item));
        return t ? t->Text : QStringLiteral("<none>");
    }
};

} // namespace

TEST_F(Sl9000PrgFormsTest, PluCardsPrintTheListsTextsAndBoldNamesAndAValueOutsideItsTableRaw)
{
    TableCursor& t = Plus();
    AddPlu(t, 1, "HAM");
    t.Edit();
    // Mode 1, Flag 21 and Discount_Type 1 are codes the form turns into words. The second PLU
    // below uses 7, 99 and 5, which it must print as the bare numbers.
    for (const auto& [f, v] : {std::pair<const char*, QVariant>{"Mode", 1}, {"Flag", 21}, {"Bold1", true},
                               {"Name2", "SLICED"}, {"Bold2", false}, {"Discount_Type", 1}})
        t.FieldByName(QLatin1String(f)).SetValue(v);
    t.Post();
    AddPlu(t, 2, "ODD");
    t.Edit();
    for (const auto& [f, v] : {std::pair<const char*, QVariant>{"Mode", 7}, {"Flag", 99}, {"Discount_Type", 5}})
        t.FieldByName(QLatin1String(f)).SetValue(v);
    t.Post();
    PrgGridScreen g(t, &PluPrg());
    ASSERT_TRUE(g.HasPrintForm());
    const ReportDocument doc = g.PrintDocument();
    ASSERT_GE(doc.PageCount(), 1);
    // Saves the first page as a PNG beside the test binaries for a person to look at. Only the
    // save's success is checked.
    EXPECT_TRUE(RenderPage(doc, 0, 72).save(QStringLiteral(RUV_TEST_BINARY_DIR "/Sl9000PluV28Qr.png")));
    const auto bands = Details(doc);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(TextOf(bands[0], "lblMode"), "By Amount");
    EXPECT_EQ(TextOf(bands[0], "lblFlag"), "1/2 Lb (Open)");
    EXPECT_EQ(TextOf(bands[0], "lblDiscountType"), "Discount");
    ASSERT_TRUE(bands[0].value("fldName1"));
    EXPECT_TRUE(bands[0].value("fldName1")->Font.Bold);
    ASSERT_TRUE(bands[0].value("fldName2"));
    EXPECT_FALSE(bands[0].value("fldName2")->Font.Bold);
    // The second band must show its own value, not text left over from the first band's lookup.
    EXPECT_EQ(TextOf(bands[1], "lblMode"), "7") << "never the previous PLU's text";
    EXPECT_EQ(TextOf(bands[1], "lblFlag"), "99");
    EXPECT_EQ(TextOf(bands[1], "lblDiscountType"), "5");

    const QString pdf = Home() + "/plu.pdf";
    WritePdf(doc, pdf);
    // Extracts the PDF's text in layout mode to check that the looked-up texts and the fixed
    // caption reach the written file.
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    EXPECT_TRUE(text.contains("By Amount"));
    EXPECT_TRUE(text.contains("1/2 Lb (Open)"));
    EXPECT_TRUE(text.contains("Commodity Name 1"));
}

TEST_F(Sl9000PrgFormsTest, IngredientLinesPrintTheirPairOnlyWhereItChanges)
{
    tEcrPrg& p = Prg("tEcrPrgTecSL9000Ingredient");
    TableCursor& t = Emptied(p);
    for (const auto& [plu, line, bold] : {std::tuple{10, 1, 1}, {10, 2, 0}, {10, 3, 0}, {11, 1, 0}})
        SetRow(t, {{"Dept_Number", 2}, {"PLU_Number", plu}, {"Line_Number", line}, {"Total_Number", 1},
                   {"Ingredient", QStringLiteral("Line %1").arg(line)}, {"Bold", bold}});
    PrgGridScreen g(t, &p);
    const ReportDocument doc = g.PrintDocument();
    const auto bands = Details(doc);
    ASSERT_EQ(bands.size(), 4u);
    const QStringList pairs = {TextOf(bands[0], "fldDept_Number") + "/" + TextOf(bands[0], "fldPLU_Number"),
                               TextOf(bands[1], "fldDept_Number") + "/" + TextOf(bands[1], "fldPLU_Number"),
                               TextOf(bands[2], "fldDept_Number") + "/" + TextOf(bands[2], "fldPLU_Number"),
                               TextOf(bands[3], "fldDept_Number") + "/" + TextOf(bands[3], "fldPLU_Number")};
    // Bands 1 and 2 repeat 2/10, so their pair items are left out entirely. Band 3 changes to 2/11
    // and prints its pair again.
    EXPECT_EQ(pairs, QStringList({"2/10", "<none>/<none>", "<none>/<none>", "2/11"}));
    EXPECT_TRUE(bands[0].value("fldIngredient")->Font.Bold);
    EXPECT_FALSE(bands[1].value("fldIngredient")->Font.Bold);
}

TEST_F(Sl9000PrgFormsTest, TheClockPrintsItsSendChoiceAndABlankForAStoredValueThatIsNoDate)
{
    MemoryDataSource rows(QStringList{"Year", "Month", "Day", "Hour", "Minute", "Second", "Computer"});
    rows.AppendRow({2024, 3, 9, 14, 5, 0, 1});
    // Month 0 makes the second row no date, and Computer 0 picks the computer-time wording. The
    // band must still print, with a blank time.
    rows.AppendRow({24, 0, 9, 14, 5, 0, 0});
    auto r = CreateSl9000DateTimeForm(&rows);
    const ReportDocument doc = r->Layout();
    const auto bands = Details(doc);
    ASSERT_EQ(bands.size(), 2u) << "an unreadable date does not stop the print";
    EXPECT_EQ(TextOf(bands[0], "lblSendText"), "Sending Register/User Modified Time");
    EXPECT_EQ(TextOf(bands[0], "lblRegisterTime"), Sl9000ClockText(2024, 3, 9, 14, 5, 0));
    EXPECT_TRUE(TextOf(bands[0], "lblRegisterTime").contains("2024")) << TextOf(bands[0], "lblRegisterTime").toStdString();
    EXPECT_EQ(TextOf(bands[1], "lblSendText"), "Sending Current Computer Time");
    EXPECT_EQ(TextOf(bands[1], "lblRegisterTime"), "");
    // A two-digit year as the scale stores it, 24, prints as 2024.
    EXPECT_TRUE(Sl9000ClockText(24, 3, 9, 14, 5, 0).contains("2024")) << "two digits as the scale keeps them";
}
