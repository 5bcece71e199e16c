// The 1350's name list screens: the financial names one a row, the print
// line names with their split rows read and written back at their columns;
// then the window.

#include "Tec1350ScreensHome.h"

#include "models/tec1350/EcrPrgTec1350NamesFM.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Fixture whose helpers open a names screen over a program's table. Limit and SetText take no
// index and act on the selected row, so each helper selects row i first.
class Tec1350NamesTest : public Tec1350ScreensHome {
protected:
    tEcrPrg& Financial() { return Prg("tEcrPrgTec1350Financial"); }
    tEcrPrg& Lines() { return Prg("tEcrPrgTec1350PrtLine"); }
    // The screen is activated before it is returned, so it has already read the table's rows. The
    // tests call Count and Text straight after Open.
    std::unique_ptr<PrintLineNamesScreen> Open(tEcrPrg& p, const PrintLineSpec& spec)
    {
        auto s = std::make_unique<PrintLineNamesScreen>(p.OpenPrgTable(), &p, spec);
        s->Activate();
        return s;
    }
    static QString Caption(const PrintLineNamesScreen& s, int i)
    {
        // The caption comes from the spec's descriptor text, not from the table, so it is the
        // fixed label of item i whatever the row holds.
        return QLatin1String(s.Spec().Descriptors[size_t(i)].Text);
    }
    static int Limit(PrintLineNamesScreen& s, int i)
    {
        s.Select(i);
        return s.Limit();
    }
    static void SetText(PrintLineNamesScreen& s, int i, const QString& text)
    {
        s.Select(i);
        s.SetText(text);
    }
};

} // namespace

// Table rows count from one and screen items from zero: table row 11 is item 10, and row 77 is
// item 76.
TEST_F(Tec1350NamesTest, FinancialNamesAreOneARowAndOkWritesAll77)
{
    SetAt(Financial(), 11, "Name", "MAN TAX");
    auto s = Open(Financial(), Tec1350::FinancialNames());
    ASSERT_EQ(s->Count(), 77);
    EXPECT_EQ(Caption(*s, 0), "Grand Total");
    EXPECT_EQ(Caption(*s, 10), "Manual Tax ");
    EXPECT_EQ(Caption(*s, 76), "Negative Total 2 (Cashier)");
    EXPECT_EQ(s->Text(10), "MAN TAX");
    SetText(*s, 0, "GRAND TOTAL"); // eight characters at most
    SetText(*s, 76, "NEG 2");
    // OK writes back every row, not only the edited ones. Row 11 was never typed into and still
    // comes back as "MAN TAX".
    s->OkClick();
    // "GRAND TOTAL" has eleven characters and only the first eight, "GRAND TO", are stored.
    EXPECT_EQ(At(Financial(), 1, "Name").trimmed(), "GRAND TO");
    EXPECT_EQ(At(Financial(), 11, "Name").trimmed(), "MAN TAX");
    EXPECT_EQ(At(Financial(), 77, "Name").trimmed(), "NEG 2");
}

// One table row can feed several items. Row 7 "@$ITMS" splits at limits 1, 1 and 4 into items 5 to
// 7. Row 22 "GSPSBT" splits two characters each into items 25 to 27. Row 24 "KBONKBOF" splits four
// each into items 29 and 30.
TEST_F(Tec1350NamesTest, PrintLineRowsSplitIntoTheirPiecesAndComeBackAtTheirColumns)
{
    // Row 6 does not feed the split items checked here, and it must survive both OK clicks
    // unchanged.
    SetAt(Lines(), 6, "Name", "KEEP ME");
    SetAt(Lines(), 7, "Name", "@$ITMS");
    SetAt(Lines(), 22, "Name", "GSPSBT");
    SetAt(Lines(), 24, "Name", "KBONKBOF");
    auto s = Open(Lines(), Tec1350::PrintLineNames());
    ASSERT_EQ(s->Count(), 32);
    QStringList captions;
    for (int i : {5, 6, 7, 25, 26, 27, 29, 30, 31})
        captions << Caption(*s, i) + "=" + s->Text(i) + "/" + QString::number(Limit(*s, i));
    EXPECT_EQ(captions, QStringList({"Unit Price Symbol=@/1", "Amount Mark ($, etc)=$/1",
                                     "Sale Item Count Symbol=ITMS/4", "GST Taxable Status=GS/2",
                                     "PST Taxable Status=PS/2", "Both GST and PST Taxable Status=BT/2",
                                     "Normal Keyboard Layout Change ON=KBON/4",
                                     "Normal Keyboard Layout Change OFF=KBOF/4", "Power Failure Symbol=/8"}));
    // Nothing edited: the split rows go back as they were read.
    s->OkClick();
    EXPECT_EQ(At(Lines(), 22, "Name").trimmed(), "GSPSBT");
    EXPECT_EQ(At(Lines(), 7, "Name").trimmed(), "@$ITMS");
    EXPECT_EQ(At(Lines(), 6, "Name").trimmed(), "KEEP ME");
    // Shorter pieces keep the later ones in their columns; the limits hold.
    s = Open(Lines(), Tec1350::PrintLineNames());
    // Item 6 takes one character, so "XY" keeps only "X". Item 7's "N" is padded to its four
    // columns, so row 7 becomes "@XN" with trailing spaces.
    SetText(*s, 6, "XY");   // "Amount Mark": one character
    SetText(*s, 7, "N");
    // "G" is padded to two columns, so "PS" and "BT" stay at columns three and five: "G PSBT".
    SetText(*s, 25, "G");
    SetText(*s, 29, "ON");
    s->OkClick();
    EXPECT_EQ(At(Lines(), 7, "Name").trimmed(), "@XN");
    EXPECT_EQ(At(Lines(), 22, "Name").trimmed(), "G PSBT");
    // This is compared untrimmed so the two padding spaces after "ON" are checked, which keeps
    // "KBOF" at column five.
    EXPECT_EQ(At(Lines(), 24, "Name"), "ON  KBOF");
    EXPECT_EQ(At(Lines(), 6, "Name").trimmed(), "KEEP ME");
}

TEST_F(Tec1350NamesTest, TheWindowKeepsWhatIsTypedForTheSelectedItem)
{
    // The dialog is created from the form name and must turn out to be a TfrmPrintLineNames, or
    // the cast below yields null.
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350PrtLine", Lines().OpenPrgTable(), &Lines(), nullptr));
    auto* w = dynamic_cast<TfrmPrintLineNames*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), "Print Line Item Name");
    EXPECT_EQ(w->lbxSysDescriptor->count(), 32);
    // "GST Taxable Status" takes two characters.
    w->lbxSysDescriptor->setFocus();
    // Row 25 is "GST Taxable Status", whose limit is 2, so only "GS" of the four typed characters
    // is kept.
    w->lbxSysDescriptor->setCurrentRow(25);
    w->edtDescriptor->setFocus();
    w->edtDescriptor->selectAll();
    QTest::keyClicks(w->edtDescriptor, QStringLiteral("GSTX"));
    EXPECT_EQ(w->edtDescriptor->text(), "GS");
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350PrtLine.png")));
    // Another item, then back: the typed text stays; Enter is OK.
    w->lbxSysDescriptor->setFocus();
    // Down then Up comes back to row 25. The edit must show "GS" again, so the screen kept the
    // typed text when the row was left.
    QTest::keyClick(w->lbxSysDescriptor, Qt::Key_Down);
    QTest::keyClick(w->lbxSysDescriptor, Qt::Key_Up);
    EXPECT_EQ(w->edtDescriptor->text(), "GS");
    // Return in the edit accepts the dialog, and the items are written back: table row 22 now
    // starts with "GS".
    QTest::keyClick(w->edtDescriptor, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(At(Lines(), 22, "Name").left(2), "GS");
    // Any message shown during the run lands in ui.Messages; none is expected here.
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
}
