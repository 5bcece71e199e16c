// A value a program screen refuses, left by Tab, Enter, a click on OK or the
// close box, with the program's own message boxes under a window manager's
// ways (WmMessageBoxes: the box takes the focus as it opens, and once it
// has closed the window manager may activate the window behind, the grid of
// a detail screen). The refusal is told once; the focus is back in the
// refused field, in its window; a click on Cancel then leaves, and nothing
// is stored.

#include "PrgTableRows.h"
#include "ProgramUseHome.h"
#include "WmMessageBoxes.h"

#include <QPushButton>

namespace {

enum class Leave { Tab, Enter, Ok, CloseBox };

const char* LeaveName(Leave l)
{
    switch (l) {
    case Leave::Tab: return "Tab";
    case Leave::Enter: return "Enter";
    case Leave::Ok: return "OK";
    case Leave::CloseBox: return "the close box";
    }
    return "";
}

struct RefusedCase {
    const char* Model;
    const char* Program;
    bool Detail;         // the grid's detail screen, opened by its Detail button
    const char* Control; // the edit typed into
    const char* Text;
    const char* Message; // the one message
};

const RefusedCase kRefusedCases[] = {
    {"tEcrTecFs1650", "tEcrPrgTecTareWght", false, "edtWeight1", "Ω日9",
     "Weight 1: 'Ω日9' is not a valid floating point value"},
    {"tEcrTecFs2600", "tEcrPrgTecTareWght", false, "edtWeight1", "Ω日9",
     "Weight 1: 'Ω日9' is not a valid floating point value"},
    {"tEcrTecFs1450", "tEcrPrgTecLimitFunc", false, "edtMedia3", "abc",
     "Charge Tender: 'abc' is not a valid floating point value"},
    {"tEcrTec1350", "tEcrPrgTec1350Cash", false, "edtCash2", "abc", "Cash 2: 'abc' is not a valid floating point value"},
    {"tEcrTec1350", "tEcrPrgTec1350Other", false, "edtDigits3", "x", "Charge: 'x' is not a valid integer value"},
    {"tEcrTecFs1450", "tEcrPrgTecFs1450Dept", true, "edtCode", "abc", // the edit takes two characters
     "Deptartment Code: 'ab' is not a valid integer value"},
    {"tEcrTecFs1450", "tEcrPrgTecFs1450PLU", true, "edtPresetPrice", "abc",
     "Preset Price: 'abc' is not a valid floating point value"},
};

class RefusedOnceWalk : public ProgramUseHome {
protected:
    // The screen of the case, shown and active, over the grid it was opened
    // from (left in `grid`); null when it could not be opened.
    QDialog* OpenScreen(const RefusedCase& c, std::unique_ptr<QDialog>& grid, std::unique_ptr<QDialog>& own)
    {
        return OpenPrgScreen(Prg(c.Program), c.Detail, grid, own);
    }

    void Walk(const RefusedCase& c, Leave leave)
    {
        SCOPED_TRACE(std::string(c.Model) + " " + c.Program + " " + c.Control + ", left by " + LeaveName(leave));
        model = ModelOf(c.Model);
        tEcrPrg& p = Prg(c.Program);
        Table(c.Program);
        const QStringList before = StoredPrgRows(p);
        std::unique_ptr<QDialog> grid, own;
        QDialog* w = OpenScreen(c, grid, own);
        ASSERT_TRUE(w);
        auto* edit = w->findChild<QLineEdit*>(QLatin1String(c.Control));
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
        ASSERT_TRUE(edit && cancel && ok);
        WmMessageBoxes boxes;
        boxes.FallBackTo = grid.get(); // the window behind, where there is one
        edit->setFocus();
        edit->selectAll();
        for (const QChar ch : QString::fromUtf8(c.Text))
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, ch, Qt::NoModifier);
        switch (leave) {
        case Leave::Tab: QTest::keyClick(edit, Qt::Key_Tab); break;
        case Leave::Enter: QTest::keyClick(edit, Qt::Key_Return); break;
        case Leave::Ok: QTest::mouseClick(ok, Qt::LeftButton); break;
        case Leave::CloseBox: w->close(); break;
        }
        boxes.Settle();
        EXPECT_EQ(boxes.Texts, QStringList{QString::fromUtf8(c.Message)});
        EXPECT_TRUE(w->isVisible()) << "a refused value keeps its screen";
        EXPECT_EQ(QApplication::activeWindow(), w) << "its screen is the active window again";
        EXPECT_EQ(QApplication::focusWidget(), edit) << "the focus is back in the refused field";
        boxes.Texts.clear();
        QTest::mouseClick(cancel, Qt::LeftButton);
        boxes.Settle();
        EXPECT_FALSE(w->isVisible()) << "Cancel leaves";
        EXPECT_EQ(boxes.Texts, QStringList()) << "and refuses nothing";
        if (grid)
            grid->close();
        if (p.Table)
            p.Table->Close();
        EXPECT_EQ(StoredPrgRows(p), before) << "nothing stored";
    }
};

} // namespace

TEST_F(RefusedOnceWalk, ARefusedValueIsToldOnceTheFocusComesBackAndCancelLeaves)
{
    for (const RefusedCase& c : kRefusedCases)
        for (Leave leave : {Leave::Tab, Leave::Enter, Leave::Ok, Leave::CloseBox})
            Walk(c, leave);
}

TEST_F(RefusedOnceWalk, AListingCapacityOfOneDigitIsRefusedOnceNamingItsTender)
{
    model = ModelOf("tEcrTec1350");
    const RefusedCase other = kRefusedCases[4];
    ASSERT_STREQ(other.Program, "tEcrPrgTec1350Other");
    Table(other.Program);
    std::unique_ptr<QDialog> grid, own;
    QDialog* w = OpenScreen(other, grid, own);
    ASSERT_TRUE(w);
    auto* digits = w->findChild<QLineEdit*>(QStringLiteral("edtDigits3"));
    auto* amount = w->findChild<QLineEdit*>(QStringLiteral("edtAmount3"));
    ASSERT_TRUE(digits && amount);
    WmMessageBoxes boxes;
    TypeInto(digits, "5");
    QTest::keyClick(digits, Qt::Key_Tab);
    boxes.Settle();
    EXPECT_EQ(boxes.Texts, QStringList{"Value must be 0 or two digits (Charge)"});
    EXPECT_EQ(amount->text(), "$0.00");
    EXPECT_EQ(QApplication::focusWidget(), digits);
    boxes.Texts.clear();
    TypeInto(digits, "34");
    QTest::keyClick(digits, Qt::Key_Tab);
    boxes.Settle();
    EXPECT_EQ(boxes.Texts, QStringList());
    EXPECT_EQ(amount->text(), "$39.99");
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}
