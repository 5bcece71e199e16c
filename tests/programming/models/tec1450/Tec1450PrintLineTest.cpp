// The print line name editors of the four models: descriptors read from
// whole and split rows by "Number", written back at their columns, rows
// created where the table lacks them, and the editor chosen by the model.

#include "Tec1450Home.h"

#include "PrintLineNames.h"
#include "RecordingUi.h"
#include "models/tec1450/EcrPrgTec1450Screens.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

using namespace Tec1450Test;

class PrintLines : public FamilyHome {
protected:
    // Every model gets the same class name for its print-line names.
    tEcrPrg& names(const char* model) { return prg(model, "tEcrPrgTecPrtLineItem"); }
    std::unique_ptr<PrintLineNamesScreen> screen(const char* model)
    {
        tEcrPrg& p = names(model);
        // `mid(7)` drops "tEcrTec", so "tEcrTecFs1450" gives the form class
        // "TfrmEcrPrgTecFs1450PrtLineItem". Its spec sets the descriptors.
        const QString cls = QStringLiteral("TfrmEcrPrgTec%1PrtLineItem").arg(QLatin1String(model).mid(7));
        auto s = std::make_unique<PrintLineNamesScreen>(p.OpenPrgTable(), &p, *Tec1450PrintLineSpec(cls));
        // `Activate` reads the descriptors from the rows. `Text`, `Select` and `OkClick` then work
        // on what it read.
        s->Activate();
        return s;
    }
    void setName(tEcrPrg& p, int n, const QString& name)
    {
        TableCursor& t = p.OpenPrgTable();
        // The row must already exist. If it does not, the assertion ends the helper and no name is
        // written.
        ASSERT_TRUE(FindNumberedRow(t, n));
        t.Edit();
        t.FieldByName("Name").SetAsString(name);
        t.Post();
    }
    QString name(tEcrPrg& p, int n)
    {
        TableCursor& t = p.OpenPrgTable();
        return FindNumberedRow(t, n) ? t.FieldByName("Name").AsString() : QStringLiteral("<none>");
    }
    // The descriptor of that title.
    static int item(const PrintLineNamesScreen& s, const char* title)
    {
        // The search is linear over the spec's descriptors by exact title.
        for (int i = 0; i < int(s.Spec().Descriptors.size()); ++i)
            if (QLatin1String(s.Spec().Descriptors[size_t(i)].Text) == QLatin1String(title))
                return i;
        // A missing title is reported, and 0 is returned so the test can carry on to its own
        // checks.
        ADD_FAILURE() << title;
        return 0;
    }
    RecordingUi ui;
};

TEST_F(PrintLines, SplitRowsJoinTheirPiecesAtTheirColumns)
{
    const struct {
        PrintLineLayout layout;
        std::vector<QString> pieces;
        const char* name;
    } cases[] = {
        {PrintLineLayout::B, {"AB", "CD", "EF"}, "ABCDEF"},
        {PrintLineLayout::B, {"AB", "X", "EF"}, "ABX EF"},
        {PrintLineLayout::C, {"LB", "L", "GR", "K"}, "LBLGRK"},
        {PrintLineLayout::A, {"@", "$", "QTY"}, "@$QTY"},
        {PrintLineLayout::D, {"", "MON"}, "    MON"},
        {PrintLineLayout::A, {"", "", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPrintLine(c.layout, c.pieces, 12), QLatin1String(c.name));
}

TEST_F(PrintLines, DescriptorsComeFromTheirRowsAndGoBackIntoTheirColumns)
{
    tEcrPrg& p = names("tEcrTecFs1450");
    setName(p, 8, "ABCDEF");
    setName(p, 28, "SUN MON ");
    setName(p, 10, "SKIPPED");
    setName(p, 45, "AFTER");
    setName(p, 1, "SUBTOTAL");
    auto s = screen("tEcrTecFs1450");
    // The FS 1450 editor shows 42 descriptors.
    ASSERT_EQ(s->Count(), 42);
    const int reg = item(*s, "Register No. Symbol");
    // Row 8's "ABCDEF" is split into three two-character descriptors that sit next to each other.
    EXPECT_EQ(s->Text(reg), "AB");
    EXPECT_EQ(s->Text(reg + 1), "CD");
    EXPECT_EQ(s->Text(reg + 2), "EF");
    // Monday is the second four-character slice of row 28's "SUN MON ".
    EXPECT_EQ(s->Text(item(*s, "Monday (as part of the date print line)")), "MON ");
    EXPECT_EQ(s->Text(item(*s, "Saturday (as part of the date print line)")), QString()); // row 31, alone
    s->Select(reg + 1);
    // The limit is the column width of the selected piece, 2 here.
    EXPECT_EQ(s->Limit(), 2);
    s->SetText("X");
    s->Select(item(*s, "Sunday (as part of the date print line)"));
    s->SetText("DOM");
    s->OkClick();
    // The one-character "X" is padded back into its column, between "AB" and "EF".
    EXPECT_EQ(name(p, 8), "ABX EF");
    // The trailing blank of "MON " is dropped when the row is written back.
    EXPECT_EQ(name(p, 28), "DOM MON");
    // Rows the test did not edit come back with their text unchanged.
    EXPECT_EQ(name(p, 1), "SUBTOTAL");
    EXPECT_EQ(name(p, 10), "SKIPPED");
    EXPECT_EQ(name(p, 45), "AFTER");

    // The 1650s' row 10 holds the four weight symbols.
    tEcrPrg& fs1650 = names("tEcrTecFs1650");
    setName(fs1650, 10, "LBLGRK");
    auto w = screen("tEcrTecFs1650");
    // The FS 1650 editor shows 52 descriptors.
    ASSERT_EQ(w->Count(), 52);
    const int lb = item(*w, "LB Weight (for Scale Entry, Tare Weight, and General Unit Weight)");
    // Row 10's "LBLGRK" splits into widths 2, 1, 2 and 1.
    EXPECT_EQ(QStringList({w->Text(lb), w->Text(lb + 1), w->Text(lb + 2), w->Text(lb + 3)}),
              QStringList({"LB", "L", "GR", "K"}));
    w->OkClick();
    EXPECT_EQ(name(fs1650, 10), "LBLGRK");
}

TEST_F(PrintLines, AShortTableGetsItsRowsCreatedByNumber)
{
    tEcrPrg& p = names("tEcrTecMa1650");
    TableCursor& t = p.OpenPrgTable();
    // Only rows 1–3 remain, so every other descriptor starts empty.
    t.EmptyTable();
    for (int n : {1, 2, 3}) {
        t.Append();
        t.FieldByName("Number").SetAsInteger(n);
        t.FieldByName("Name").SetAsString(QStringLiteral("ROW %1").arg(n));
        t.Post();
    }
    auto s = screen("tEcrTecMa1650");
    // The MA 1650 editor shows 50 descriptors.
    ASSERT_EQ(s->Count(), 50);
    EXPECT_EQ(s->Text(3), QString()); // row 4 is missing: an empty descriptor
    s->Select(item(*s, "Age Confirmation for Sales Item Entry of Cigarette or Alcoholic Beverage"));
    s->SetText("AGE CHECK");
    s->OkClick();
    EXPECT_EQ(name(p, 3), "ROW 3");
    EXPECT_EQ(name(p, 64), "AGE CHECK"); // the last row, created with its number
    EXPECT_EQ(name(p, 39), "<none>");    // skipped rows are not made
    // 39 rows remain, so 25 Numbers below 64 were never created.
    EXPECT_EQ(p.OpenPrgTable().RecordCount(), 64 - 25);
}

TEST_F(PrintLines, EachModelOpensItsOwnEditor)
{
    for (const char* model : {"tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecFs1650", "tEcrTecMa1650"}) {
        // Each model's names program returns its own form class, named after the model as in
        // `screen`.
        TClassRef form = names(model).MaintFormClass();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ClassName(), QStringLiteral("TfrmEcrPrgTec%1PrtLineItem").arg(QLatin1String(model).mid(7)));
    }
}

TEST_F(PrintLines, TheWindowEditsOneDescriptorWithinItsLength)
{
    tEcrPrg& p = names("tEcrTecMa1450");
    setName(p, 7, "@$QTY");
    setName(p, 1, "SUBTOTAL TOTAL"); // longer than its descriptor: shown whole
    // The dialog is created by class name, the way the program's own screen is opened.
    std::unique_ptr<QDialog> w(CreatePrgScreen(QStringLiteral("TfrmEcrPrgTecMa1450PrtLineItem"), p.OpenPrgTable(), &p,
                                               nullptr));
    auto* form = dynamic_cast<TfrmPrintLineNames*>(w.get());
    ASSERT_NE(form, nullptr);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The edit opens on the first descriptor and shows only the first 12 characters of the
    // 14-character row.
    EXPECT_EQ(form->edtDescriptor->text(), "SUBTOTAL TOT");
    // A picture of the shown window is saved in the test build directory.
    EXPECT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/Tec1450PrtLineItem.png")));

    // Down the list with the arrow keys to "Unit Price Symbol": one character only.
    form->lbxSysDescriptor->setFocus();
    // Six presses move from item 0 to item 6, which reads the "@" of row 7's "@$QTY".
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(form->lbxSysDescriptor, Qt::Key_Down);
    EXPECT_EQ(form->edtDescriptor->text(), "@");
    form->edtDescriptor->setFocus();
    form->edtDescriptor->selectAll();
    QTest::keyClicks(form->edtDescriptor, "#X");
    // The edit holds at most one character, so "#X" keeps only "#".
    EXPECT_EQ(form->edtDescriptor->text(), "#");
    // Escape drops the edit; shown again, the rows are read afresh.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Escape leaves row 7 as it was.
    EXPECT_EQ(name(p, 7), "@$QTY");

    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The same item 6 is selected again after the window is shown anew, and this time OK writes
    // "#" into row 7's first column.
    form->lbxSysDescriptor->setCurrentRow(6);
    form->edtDescriptor->selectAll();
    QTest::keyClicks(form->edtDescriptor, "#");
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    EXPECT_EQ(name(p, 7), "#$QTY");
}

} // namespace
