// The windows of the generic TEC program screens, offscreen: every screen
// opens over its program's table, the system options window pages and keeps
// its ticks, a refused amount puts the focus on its edit, and the date and
// hour controls follow the screens' rules. The system options window is
// rendered to a PNG to be looked at. Driven from the keyboard as a new user
// drives them: the focus starts in the first field, Tab ends on the buttons,
// Enter presses the focused button, Escape is Cancel (also on the detail
// screen of a grid), and a detail screen shown again checks its row again.

#include "EcrModelUnit.h"
#include "EcrPrgTecDateTimeFM.h"
#include "EcrPrgTecHrRangeFM.h"
#include "EcrPrgTecPlainFM.h"
#include "EcrPrgTecSystemOptFM.h"
#include "EcrPrgUnit.h"
#include "GlobalValues.h"
#include "ModelLibraries.h"
#include "ProgramUseHome.h"
#include "QtPrinters.h"
#include "RecordingUi.h"
#include "StorageHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// Fixture over ProgramUseHome with four helpers: one opens a program's screen over its table as
// Maintain does, one finds named children, one saves window images, and the cashier helpers set up
// one known row and read it back outside the screens.
class TecOptionWindows : public ProgramUseHome {
protected:
    // The program's window as Maintain opens it, shown.
    std::unique_ptr<QDialog> Open(const char* screen, const char* program)
    {
        tEcrPrg& p = Prg(program);
        // An already open and active table is reused, so a screen opened after another screen or a
        // grid works on the same cursor and row; only otherwise does the program open its table.
        TableCursor& t = p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
        // The caller owns the dialog; a null result is returned without show, so callers can
        // assert on it.
        std::unique_ptr<QDialog> w(CreatePrgScreen(QLatin1String(screen), t, &p, nullptr));
        if (w)
            w->show();
        return w;
    }
    template <class T> static T* Child(QWidget& w, const QString& name)
    {
        // findChild searches all descendants by object name, not just direct children.
        T* c = w.findChild<T*>(name);
        // A missing child records its name as a failure but does not stop the test; the null still
        // goes back to the caller.
        EXPECT_TRUE(c) << name.toStdString();
        return c;
    }
    void SaveImage(QWidget& w, const QString& name)
    {
        // RUV_TEST_BINARY_DIR is a string literal joined at compile time, so images land in a
        // screens folder of the build tree.
        const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/screens");
        // mkpath also creates parents and succeeds when the folder already exists, so every call
        // can run it.
        QDir().mkpath(dir);
        // grab renders the widget into a pixmap even offscreen; save picks the format from the
        // suffix, which is why names end in .png.
        EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + name));
    }

    // The cashier table with one row, code 5, named "ANNA".
    void OneCashier()
    {
        TableCursor& t = Prg("tEcrPrgTecCashierName").OpenPrgTable();
        // Emptying first leaves exactly one row whatever earlier tests stored, so the grid and
        // detail tests start on this cashier.
        t.EmptyTable();
        t.Append();
        t.FieldByName("Cashier Code").SetAsInteger(5);
        t.FieldByName("Cashier Name").SetAsString(QStringLiteral("ANNA"));
        // The tests later compare StoredCashierCode against this 5.
        t.Post();
    }
    // The stored code of that cashier, read beside the screens' cursor.
    QString StoredCashierCode()
    {
        TableCursor& held = Prg("tEcrPrgTecCashierName").OpenPrgTable();
        // A second cursor on the same database and table sees only what was posted, not a pending
        // edit on the screens' cursor, so a cancelled or refused change cannot show up here.
        TableCursor t(held.DatabaseName(), held.TableName());
        t.Open();
        // After OneCashier the table has one row, so the first row is that cashier.
        t.First();
        return t.FieldByName("Cashier Code").AsString();
    }
    // The cashier grid with its detail screen shown and active.
    QDialog* ShowCashierDetail(TFrmEcrPrgMntGrd& grid)
    {
        // The Detail button fills grid.DetailForm; a later test expects the same pointer back on a
        // second click.
        grid.btnDetail->click();
        QDialog* d = grid.DetailForm;
        EXPECT_TRUE(d);
        // Activation is skipped on null so that the caller's ASSERT reports the missing detail
        // screen.
        if (d)
            Activate(*d);
        return d;
    }

};

TEST_F(TecOptionWindows, EveryScreenOpensOverItsProgram)
{
    // Each pair is a screen class name and the program whose table it opens over; the program must
    // name that same class for its screen.
    const std::pair<const char*, const char*> screens[] = {
        {"TfrmEcrPrgTecCashier", "tEcrPrgTecCashierName"},
        {"TfrmEcrPrgTecCstmrFile", "tEcrPrgTecCstmrFile"},
        {"TfrmEcrPrgTecFrCurRd1", "tEcrPrgTecFrCurRd1"},
        {"TfrmEcrPrgTecFrCurRd2", "tEcrPrgTecFrCurRd2"},
        {"TFrmEcrPrgTecMediaWarngFm", "tEcrPrgTecMediaWarng"},
        {"TfrmEcrPrgTecNegAmtLimit", "tEcrPrgTecNegAmtLimit"},
        {"TfrmEcrPrgTecSalesperson", "tEcrPrgTecSalesPerson"},
        {"TfrmEcrPrgTecSetMenu", "tEcrPrgTecSetMenu"},
        {"TfrmEcrPrgTecDrwrWrn", "tEcrPrgTecDrwrWarng"},
        {"TfrmEcrPrgTecNonTax", "tEcrPrgTecNonTaxQty"},
        {"TfrmEcrPrgTecSlipPrint", "tEcrPrgTecSlipPrt"},
        {"TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc"},
        {"TfrmEcrPrgTecTareWght", "tEcrPrgTecTareWght"},
        {"TfrmEcrPrgTecDateTime", "tEcrPrgTecDateTime"},
        {"TfrmEcrPrgTecHrRange", "tEcrPrgTecHrRange"},
        {"TfrmEcrPrgTecMajorGrp", "tEcrPrgTecMajorGrp"},
        {"TfrmEcrPrgTecMinorGrp", "tEcrPrgTecMinorGrp"},
        {"TfrmEcrPrgTecStrComMsg", "tEcrPrgTecStrComMsg"},
        {"TfrmEcrPrgTecTermConct", "tEcrPrgTecTermConct"},
        {"TfrmEcrPrgTecSytemOpt", "tEcrPrgTecSystemOpt"},
    };
    for (const auto& [screen, program] : screens) {
        SCOPED_TRACE(screen);
        tEcrPrg& p = Prg(program);
        // The program names its screens by these names.
        const TClassRef named = p.DetailFormClass() ? p.DetailFormClass() : p.MaintFormClass();
        ASSERT_TRUE(named);
        EXPECT_EQ(named->ClassName(), QLatin1String(screen));
        std::unique_ptr<QDialog> w = Open(screen, program);
        ASSERT_TRUE(w);
        // The window takes its title from the program's name.
        EXPECT_EQ(w->windowTitle(), p.PrgName());
        // ui.Messages collects the message boxes shown; empty means opening the screen raised
        // none.
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join(QLatin1Char('|')).toStdString();
        SaveImage(*w, QLatin1String(screen) + QStringLiteral(".png"));
        Child<QPushButton>(*w, QStringLiteral("btnCancel"))->click();
        EXPECT_FALSE(w->isVisible());
        // Closing the table makes the next pair's Open call OpenPrgTable instead of reusing this
        // cursor.
        p.Table->Close();
    }
}

TEST_F(TecOptionWindows, AmountLimitRefusalFocusesTheFieldsEdit)
{
    std::unique_ptr<QDialog> w = Open("TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc");
    // Qt moves the focus and sends focus-out only inside the active window, and the edits' checks
    // run when the focus leaves them.
    QApplication::setActiveWindow(w.get());
    // Leaving an edit puts its text into the row, or refuses it there.
    auto* check = Child<QLineEdit>(*w, QStringLiteral("edtMedia2"));
    check->setFocus();
    // '12x' is not a number: leaving the edit gives one message quoting the text and puts the
    // focus back on this edit.
    check->setText(QStringLiteral("12x"));
    Child<QLineEdit>(*w, QStringLiteral("edtMedia4"))->setFocus();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].contains(QStringLiteral("'12x'"))) << ui.Messages[0].toStdString();
    EXPECT_EQ(w->focusWidget(), check);
    // 250 is valid, so leaving the edit writes it to the row's CHK TEND field.
    check->setText(QStringLiteral("250"));
    Child<QLineEdit>(*w, QStringLiteral("edtMedia4"))->setFocus();
    EXPECT_EQ(Prg("tEcrPrgTecLimitFunc").Table->FieldByName("CHK TEND").AsFloat(), 250.0);
    ui.Messages.clear();

    // 1000000.00 passes when the edit is left but not at OK: it is one cent over the 999,999.99
    // limit, so the window stays open with the focus on this edit.
    Child<QLineEdit>(*w, QStringLiteral("edtMedia3"))->setText(QStringLiteral("1000000.00"));
    Child<QLineEdit>(*w, QStringLiteral("edtMedia1"))->setFocus();
    Child<QPushButton>(*w, QStringLiteral("btnOK"))->click();
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("Charge Tender must be $999,999.99 or less.")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->focusWidget(), Child<QLineEdit>(*w, QStringLiteral("edtMedia3")));
    SaveImage(*w, QStringLiteral("TfrmEcrPrgTecLimitFunc.png"));
}

TEST_F(TecOptionWindows, DateAndHourControlsFollowTheRules)
{
    std::unique_ptr<QDialog> w = Open("TfrmEcrPrgTecDateTime", "tEcrPrgTecDateTime");
    auto* clock = static_cast<TfrmEcrPrgTecDateTime*>(w.get());
    // 1 February 2002 was a Friday; setting the date picker makes the weekday combo follow.
    clock->dtpRegDate->setDate(QDate(2002, 2, 1));
    EXPECT_EQ(clock->cbxRegDay->currentText(), QStringLiteral("Friday"));
    // The picker shows month first, so February 1 reads 02/01/2002 and not 01/02/2002.
    EXPECT_EQ(clock->dtpRegDate->text(), QStringLiteral("02/01/2002")) << "Month/Day/Year";
    SaveImage(*w, QStringLiteral("TfrmEcrPrgTecDateTime.png"));

    std::unique_ptr<QDialog> h = Open("TfrmEcrPrgTecHrRange", "tEcrPrgTecHrRange");
    auto* ranges = static_cast<TfrmEcrPrgTecHrRange*>(h.get());
    // Picking a time ticks the Active box at the same index.
    ranges->Pickers[4]->setTime(QTime(8, 15));
    EXPECT_TRUE(ranges->Actives[4]->isChecked());
    // Indexes count from 0 and Ranges() counts from 1, so index 4 is range 5; unticking it leaves
    // the picked time in place.
    ranges->Actives[4]->click();
    EXPECT_FALSE(ranges->Ranges().Active(5));
    EXPECT_EQ(ranges->Pickers[4]->time(), QTime(8, 15));
    SaveImage(*h, QStringLiteral("TfrmEcrPrgTecHrRange.png"));
}

TEST_F(TecOptionWindows, MessageAndTerminalControlsAsDesigned)
{
    std::unique_ptr<QDialog> m = Open("TfrmEcrPrgTecStrComMsg", "tEcrPrgTecStrComMsg");
    auto* line = Child<QLineEdit>(*m, QStringLiteral("Edit5"));
    // Edit5 takes at most 24 characters, so 30 W's are cut to 24.
    line->setText(QString(30, QLatin1Char('W')));
    EXPECT_EQ(line->text().size(), 24);
    Child<QPushButton>(*m, QStringLiteral("btnOK"))->click();
    TableCursor& msg = *Prg("tEcrPrgTecStrComMsg").Table;
    // Messages are keyed by number, with Edit5 as row 5; row 1, untouched, holds a single space
    // rather than an empty string.
    ASSERT_TRUE(msg.FindKey({5}));
    EXPECT_EQ(msg.FieldByName("Message").AsString(), QString(24, QLatin1Char('W')));
    ASSERT_TRUE(msg.FindKey({1}));
    EXPECT_EQ(msg.FieldByName("Message").AsString(), QStringLiteral(" "));

    std::unique_ptr<QDialog> t = Open("TfrmEcrPrgTecTermConct", "tEcrPrgTecTermConct");
    // From address 3 on, the caption gives the satellite number as the address less 2: 9 is
    // Satellite 7 and 16 is Satellite 14.
    const std::pair<int, const char*> captions[] = {
        {1, "1 (Master)"}, {2, "2 (Backup Master)"}, {9, "9   (Satellite 7)"}, {16, "16 (Satellite 14)"}};
    for (const auto& [n, caption] : captions)
        EXPECT_EQ(Child<QCheckBox>(*t, QStringLiteral("chkAddress%1").arg(n))->text(), QLatin1String(caption));
    SaveImage(*t, QStringLiteral("TfrmEcrPrgTecTermConct.png"));
    QApplication::setActiveWindow(t.get());
    // The focus never leaves this edit, so the register number is refused only at OK, with the
    // field's label before the quoted text; the focus goes back to the edit.
    Child<QLineEdit>(*t, QStringLiteral("edtRegNum4"))->setText(QStringLiteral("12x"));
    Child<QPushButton>(*t, QStringLiteral("btnOK"))->click();
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("Register Number: '12x' is not a valid integer value")});
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->focusWidget(), Child<QLineEdit>(*t, QStringLiteral("edtRegNum4")));
}

TEST_F(TecOptionWindows, SystemOptionsWindowPagesAndKeepsItsTicks)
{
    std::unique_ptr<QDialog> w = Open("TfrmEcrPrgTecSytemOpt", "tEcrPrgTecSystemOpt");
    auto* opts = static_cast<TfrmEcrPrgTecSytemOpt*>(w.get());
    // Each list row is a page of up to three options, and row r starts at option 3r+1.
    EXPECT_EQ(opts->lstSysOp->count(), 16);
    EXPECT_EQ(opts->lblSysOp[0]->text(), QStringLiteral("System Option 1 - Non-print Option I"));
    EXPECT_EQ(opts->lblDefault[0]->text(), QStringLiteral("Default Bits - 4"));
    SaveImage(*w, QStringLiteral("TfrmEcrPrgTecSytemOpt.png"));

    opts->chkSysOp[1][2]->click(); // option 2, bit 3
    // Row 15 starts at option 46 and has only 46 and 47, so its third group box is hidden; the
    // same labels and boxes show every page.
    opts->lstSysOp->setCurrentRow(15);
    EXPECT_EQ(opts->lblSysOp[1]->text(), QStringLiteral("System Option 47 - PC Option"));
    EXPECT_FALSE(opts->grpSysOp[2]->isVisible());
    SaveImage(*w, QStringLiteral("TfrmEcrPrgTecSytemOpt-46-47.png"));
    // Back on the first page the tick on option 2, bit 3 must still be there after its box showed
    // other options.
    opts->lstSysOp->setCurrentRow(0);
    EXPECT_TRUE(opts->grpSysOp[2]->isVisible());
    EXPECT_TRUE(opts->chkSysOp[1][2]->isChecked());

    // A message box (here the export's) and the window's activation reload nothing.
    opts->btnExport->click();
    ASSERT_EQ(ui.Messages.size(), 1);
    // A WindowActivate sent directly runs the window's activation handling; the tick and
    // Options().Bit(2, 3), with 1-based numbers, must both survive it.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activate);
    EXPECT_TRUE(opts->chkSysOp[1][2]->isChecked());
    EXPECT_TRUE(opts->Options().Bit(2, 3));

    // OK writes the options to the table, where option 2 is the row with Number 2 and bit 3 is
    // field Bit3.
    opts->btnOK->click();
    EXPECT_FALSE(w->isVisible());
    TableCursor& t = *Prg("tEcrPrgTecSystemOpt").Table;
    ASSERT_TRUE(t.FindKey({2}));
    EXPECT_TRUE(t.FieldByName("Bit3").AsBoolean());
}

// ---- as a new user drives them: focus, Tab, Enter, Escape, a detail screen shown again ----

TEST_F(TecOptionWindows, FocusStartsInTheFirstFieldAndTabEndsOnTheButtons)
{
    // A null Last means Tab order from the body is not checked on that screen.
    struct Case {
        const char* Screen;
        const char* Program;
        const char* First; // the control that has the focus when the window opens
        const char* Last;  // the body's last control: Tab from it reaches OK
    };
    const Case cases[] = {
        {"TfrmEcrPrgTecCashier", "tEcrPrgTecCashierName", "edtCashierCode", "chkTraining"},
        {"TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc", "edtMedia1", "LALO"},
        {"TfrmEcrPrgTecMajorGrp", "tEcrPrgTecMajorGrp", "edtMG1", "edtMG10"},
        {"TfrmEcrPrgTecTermConct", "tEcrPrgTecTermConct", "chkAddress1", "edtRegNum16"},
        {"TfrmEcrPrgTecSytemOpt", "tEcrPrgTecSystemOpt", "lstSysOp", nullptr},
        {"TfrmEcrPrgTecHrRange", "tEcrPrgTecHrRange", "DateTimePicker1", "chkActive24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Screen);
        std::unique_ptr<QDialog> w = Open(c.Screen, c.Program);
        Activate(*w);
        ASSERT_TRUE(w);
        QWidget* first = w->findChild<QWidget*>(QLatin1String(c.First));
        ASSERT_TRUE(first);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        // The focus may sit inside First, for example in the inner edit of a picker, so a
        // descendant of First counts too.
        EXPECT_TRUE(focused == first || first->isAncestorOf(focused))
            << "focus on " << focused->metaObject()->className() << " " << focused->objectName().toStdString();
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
        if (c.Last) {
            QWidget* last = w->findChild<QWidget*>(QLatin1String(c.Last));
            // setFocus with TabFocusReason places the focus as Tab would; one Tab from the body's
            // last control must reach OK.
            last->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), ok);
        }
        // Shift+Tab from OK goes back into the body, not round the buttons.
        ok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ok, Qt::Key_Backtab);
        // From OK, Backtab must leave the PnlCtrl panel that holds the buttons.
        EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("PnlCtrl")) == QApplication::focusWidget()->parentWidget());
        w->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        // A fresh table for each case, as in the first test.
        Prg(c.Program).Table->Close();
    }
}

TEST_F(TecOptionWindows, EnterIsOkAndPressesAFocusedButton)
{
    std::unique_ptr<QDialog> w = Open("TfrmEcrPrgTecMajorGrp", "tEcrPrgTecMajorGrp");
    Activate(*w);
    auto* first = w->findChild<QLineEdit*>(QStringLiteral("edtMG1"));
    TypeInto(first, "PRODUCE");
    // Return in a line edit presses the dialog's default button, OK, which posts PRODUCE to the
    // row with Number 1.
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible()) << "Enter in a name is OK";
    TableCursor& t = *Prg("tEcrPrgTecMajorGrp").Table;
    ASSERT_TRUE(t.Locate(QStringLiteral("Number"), {1}));
    EXPECT_EQ(t.FieldByName("Name").AsString(), QStringLiteral("PRODUCE"));

    // On a focused button Enter presses that button: Cancel keeps the name.
    w = Open("TfrmEcrPrgTecMajorGrp", "tEcrPrgTecMajorGrp");
    Activate(*w);
    TypeInto(w->findChild<QLineEdit*>(QStringLiteral("edtMG1")), "DAIRY");
    auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    cancel->setFocus(Qt::TabFocusReason);
    // With Cancel focused, Return presses Cancel, so DAIRY is dropped and the row still reads
    // PRODUCE.
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(t.Locate(QStringLiteral("Number"), {1}));
    EXPECT_EQ(t.FieldByName("Name").AsString(), QStringLiteral("PRODUCE"));
}

TEST_F(TecOptionWindows, EscapeIsCancelAlsoOnTheDetailScreenOfAGrid)
{
    OneCashier();
    std::unique_ptr<QDialog> grid = Open("TFrmEcrPrgMntGrd", "tEcrPrgTecCashierName");
    Activate(*grid);
    QDialog* detail = ShowCashierDetail(*static_cast<TFrmEcrPrgMntGrd*>(grid.get()));
    ASSERT_TRUE(detail);
    auto* code = detail->findChild<QLineEdit*>(QStringLiteral("edtCashierCode"));
    // -1 is outside the cashier code's range, but Tab only moves it into the row without a check.
    TypeInto(code, "-1");
    QTest::keyClick(code, Qt::Key_Tab); // the edit left: its text is in the row
    // Escape cancels without running the check, so no message appears.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(detail->isVisible());
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join(QLatin1Char('|')).toStdString();
    // The grid closes over a row nobody changed: the code typed is gone.
    grid->close();
    EXPECT_FALSE(grid->isVisible());
    // The independent read still finds the code 5 posted by OneCashier.
    EXPECT_EQ(StoredCashierCode(), QStringLiteral("5"));

    // A control screen: Escape leaves the table as it was.
    std::unique_ptr<QDialog> limits = Open("TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc");
    Activate(*limits);
    TypeInto(limits->findChild<QLineEdit*>(QStringLiteral("edtMedia1")), "250");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Escape after Tab drops the 250 as well: the cursor is back in Browse and AT/TL on the first
    // row is still 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(limits->isVisible());
    TableCursor& t = *Prg("tEcrPrgTecLimitFunc").Table;
    EXPECT_EQ(t.State(), CursorState::Browse);
    t.First();
    EXPECT_EQ(t.FieldByName("AT/TL").AsFloat(), 0.0);
}

TEST_F(TecOptionWindows, ADetailScreenShownAgainChecksItsRowAgain)
{
    OneCashier();
    std::unique_ptr<QDialog> grid = Open("TFrmEcrPrgMntGrd", "tEcrPrgTecCashierName");
    Activate(*grid);
    auto* g = static_cast<TFrmEcrPrgMntGrd*>(grid.get());
    QDialog* detail = ShowCashierDetail(*g);
    ASSERT_TRUE(detail);
    // With the valid code 5, the first OK passes and hides the detail screen.
    detail->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_FALSE(detail->isVisible());

    // Shown again, a code the check refuses keeps it open at the close box...
    ASSERT_EQ(ShowCashierDetail(*g), detail);
    auto* code = detail->findChild<QLineEdit*>(QStringLiteral("edtCashierCode"));
    TypeInto(code, "-1");
    detail->close();
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("Cashier Code must be between 0 and 99")});
    // ...and at Next.
    ui.Messages.clear();
    // Next runs the same range check as the close box and gives the same message.
    static_cast<TFrmEcrPrgMntCtrlDtl*>(detail)->btnNext->click();
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("Cashier Code must be between 0 and 99")});
    detail->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    grid->close();
    // Cancel and closing the grid leave the stored code at 5.
    EXPECT_EQ(StoredCashierCode(), QStringLiteral("5"));
}

} // namespace
