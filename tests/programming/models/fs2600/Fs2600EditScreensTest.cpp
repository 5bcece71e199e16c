// The FS 2600's program edit screens, opened from their programs as the
// application does and driven through their real controls: every screen
// binds each control to a field of its program's table, the combo and hourly
// range times are pickers, the lists store their texts, the rate screen keeps
// all 99 break amounts, the store messages are found by number, and a value
// the register cannot hold is refused naming its field. Each window is
// rendered to a PNG in the build folder.

#include "Fs2600PrgHome.h"
#include "Fs2600ScreenUse.h"

#include "EcrPrgMntWidgets.h"
#include "EcrPrgTecPercentRateFm.h"
#include "EcrPrgTecStrComMsgFM.h"
#include "FieldValue.h"
#include "SysUtils.h"
#include "models/fs2600/EcrPrgTecFs2600EditFm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// Fixture for the edit screens; SetUp installs the program screens so CreatePrgScreen finds each
// class by name, and ui gathers the messages the screens report.
class Fs2600EditScreens : public Fs2600PrgHome {
protected:
    void SetUp() override
    {
        Fs2600PrgHome::SetUp();
        InstallProgramScreens();
    }
    // The screen of a class over the program's open table, shown and active.
    std::unique_ptr<QDialog> open(const char* screen, tEcrPrg& p)
    {
        // An active table is reused, so a row the test moved to before opening (First() in the
        // hourly range and department tests) is the one the screen shows; otherwise the program's
        // table is opened.
        TableCursor& t = p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
        std::unique_ptr<QDialog> w(CreatePrgScreen(QLatin1String(screen), t, &p, nullptr));
        EXPECT_TRUE(w) << screen;
        if (w) {
            w->show();
            QApplication::setActiveWindow(w.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        return w;
    }
    template <class T> static T* child(QWidget& w, const char* name)
    {
        // Found by object name; a missing child fails the EXPECT and comes back null.
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    static void typeInto(QLineEdit* e, const QString& text) { Fs2600ScreenUse::TypeInto(e, text); }
    static void render(QWidget& w, const char* name) { Fs2600ScreenUse::Render(w, name); }
    static void press(QDialog& w, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
        // Lets the events the click set off run before the test checks the window.
        QCoreApplication::processEvents();
    }
    // A field of the row numbered n (of the one row of a table without numbers), as text and as a number.
    QString textAt(tEcrPrg& p, int n, const char* field) { return fieldAt(p, n, field, false).toString(); }
    double numberAt(tEcrPrg& p, int n, const char* field) { return fieldAt(p, n, field, true).toDouble(); }
    // Takes the first row whose Number is n, or simply the first row when the table has no Number
    // field, so n is ignored there and tests pass 0; with no match it records a failure and
    // returns an empty QVariant, read as "" or 0.
    QVariant fieldAt(tEcrPrg& p, int n, const char* field, bool number)
    {
        TableCursor t(p.OpenPrgTable().DatabaseName(), p.Table->TableName());
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FindField(QStringLiteral("Number")) == nullptr || t.FieldByName("Number").AsInteger() == n) {
                const TableField& f = t.FieldByName(QLatin1String(field));
                return number ? QVariant(f.AsFloat()) : QVariant(f.AsString());
            }
        ADD_FAILURE() << "no row " << n;
        return {};
    }
    RecordingUi ui;
};

// A program class name and the screen class expected to open from it.
struct ScreenCase {
    const char* Program;
    const char* Screen;
};
// Every edit screen and the program that opens it.
constexpr ScreenCase kScreens[] = {
    {"tEcrPrgTecFs2600CashierName", "TfrmEcrPrgTecFs2600Cashier"},
    {"tEcrPrgTecFs2600Cstmr", "TfrmEcrPrgTecFs2600Cstmr"},
    {"tEcrPrgTecFs2600Dept", "TfrmEcrPrgTecFs2600Dept"},
    {"tEcrPrgTecFs2600DsplyUpRow", "TFrmEcrPrgTecFs2600DsplyUpRowFm"},
    {"tEcrPrgTecFs2600Emply", "TfrmEcrPrgTecFs2600Emply"},
    {"tEcrPrgTecFs2600JobCdWrkTm", "TfrmEcrPrgTecFs2600JobCdWrkTm"},
    {"tEcrPrgTecFs2600LimitFunc", "TfrmEcrPrgTecFs2600LimitFunc"},
    {"tEcrPrgTecFs2600Menu", "TfrmEcrPrgTecFs2600Menu"},
    {"tEcrPrgTecFs2600RKP", "TfrmEcrPrgTecFs2600RKP"},
    {"tEcrPrgTecFs2600SetMenu", "TfrmEcrPrgTecFs2600SetMenu"},
    {"tEcrPrgTecFs2600PluStock", "TfrmEcrPrgTecFs2600PLUStock"},
    {"tEcrPrgTecFs2600Combo", "TfrmEcrPrgTecFs2600Combo"},
    {"tEcrPrgTecFs2600HrRange", "TfrmEcrPrgTecFs2600HrRange"},
    {"tEcrPrgTecFs2600PercentRate", "TfrmEcrPrgTecFs2600PercentRate"},
    {"tEcrPrgTecFs2600StrComMsg", "TfrmEcrPrgTecFs2600StrComMsg"},
};

} // namespace

TEST_F(Fs2600EditScreens, EveryScreenOpensFromItsProgramWithEachControlBoundToAField)
{
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.Screen);
        tEcrPrg& p = Prg(c.Program);
        // A screen may be the program's detail form or its maintenance form; either must name it.
        const QString detail = p.DetailFormClass() ? p.DetailFormClass()->ClassName() : QString();
        const QString maint = p.MaintFormClass() ? p.MaintFormClass()->ClassName() : QString();
        EXPECT_TRUE(detail == QLatin1String(c.Screen) || maint == QLatin1String(c.Screen));
        TableCursor& t = p.OpenPrgTable();
        if (t.IsEmpty()) { // the detail screens show a row
            t.Append();
            t.Post();
        }
        const auto w = open(c.Screen, p);
        ASSERT_TRUE(w);
        // Every screen takes its program's name as its title.
        EXPECT_EQ(w->windowTitle(), p.PrgName());
        render(*w, c.Screen);
        // Looks the screen up among the plain descriptions by class name; a later match would
        // replace an earlier one.
        const PlainScreenDesc* plain = nullptr;
        for (const PlainScreenDesc& d : Fs2600PlainScreens())
            if (QLatin1String(d.Class) == QLatin1String(c.Screen))
                plain = &d;
        if (plain) {
            // Each described control must name an existing field of the table and a child widget
            // of the window.
            for (const PlainControl& control : plain->Controls) {
                EXPECT_NE(t.FindField(QLatin1String(control.Field)), nullptr) << control.Field;
                EXPECT_TRUE(w->findChild<QWidget*>(QLatin1String(control.Name))) << control.Name;
            }
        } else if (auto* rate = dynamic_cast<TfrmEcrPrgTecPercentRate*>(w.get())) {
            for (const PercentRateScreen::RateEdit& e : rate->RateScreen().PageEdits()) {
                EXPECT_NE(t.FindField(e.Field), nullptr) << e.Field.toStdString();
                EXPECT_TRUE(rate->EditOf(e.Field)) << e.Field.toStdString();
            }
        }
        QTest::keyClick(w.get(), Qt::Key_Escape); // Cancel: nothing written
        t.Close();
    }
    EXPECT_EQ(Fs2600PlainScreens().size(), 13u);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
}

TEST_F(Fs2600EditScreens, RateScreenKeepsAll99AmountsAndStoresZeroWhenZeroIsTyped)
{
    tEcrPrg& rate = Prg("tEcrPrgTecFs2600PercentRate");
    // One row, with two break amounts and one tax rate set.
    SetRows(rate, 1, [](TableCursor& t, int) {
        t.FieldByName("Amount5").SetAsFloat(12.50);
        t.FieldByName("Amount98").SetAsFloat(1.25);
        t.FieldByName("Prct 8").SetAsFloat(8.25);
    });
    const auto w = open("TfrmEcrPrgTecFs2600PercentRate", rate);
    ASSERT_TRUE(w);
    auto* form = static_cast<TfrmEcrPrgTecPercentRate*>(w.get());
    QTableWidget* grid = form->StringGrid1;
    // One grid row per amount: row 97 shows Amount98, so row i holds Amount(i+1).
    ASSERT_EQ(grid->rowCount(), 99);
    EXPECT_EQ(grid->item(97, 0)->text(), "1.25");
    // Prct 8 is shown in its own edit, not in the grid.
    EXPECT_EQ(form->EditOf("Prct 8")->text(), "8.25");
    // The last page is made current for the render.
    form->Pages->setCurrentIndex(form->Pages->count() - 1);
    render(*w, "Fs2600PercentRateTaxPage");

    // Typed into the cells as a user does: a click, the keys (the first
    // opens the cell's editor), Enter.
    const auto typeCell = [&](int row, const QString& text) {
        // Scrolled first because the click goes to the cell's visible center.
        const QModelIndex at = grid->model()->index(row, 0);
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, c, Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the cell takes the text after the key
        EXPECT_EQ(grid->item(row, 0)->text(), text);
    };
    typeCell(4, "0");      // Amount5: 12.50 to 0
    typeCell(97, "15");    // Amount98
    typeCell(98, "99.99"); // Amount99
    press(*w, "btnOK");
    EXPECT_FALSE(w->isVisible());

    // Row 0 takes fieldAt's first-row path; the typed 0 is stored as 0.0 rather than left at
    // 12.50.
    EXPECT_DOUBLE_EQ(numberAt(rate, 0, "Amount5"), 0.0);
    EXPECT_DOUBLE_EQ(numberAt(rate, 0, "Amount98"), 15.0);
    // Amount99, the last grid row, is stored too, so all 99 amounts are kept.
    EXPECT_DOUBLE_EQ(numberAt(rate, 0, "Amount99"), 99.99);
    // Prct 8 was not edited and keeps 8.25 through the save.
    EXPECT_DOUBLE_EQ(numberAt(rate, 0, "Prct 8"), 8.25);
}

TEST_F(Fs2600EditScreens, StoreMessagesAreFoundByNumberAndAClearedLineIsStoredAsOneBlank)
{
    tEcrPrg& msg = Prg("tEcrPrgTecFs2600StrComMsg");
    // Three rows out of order; rows 4 to 9 are missing.
    SetRows(msg, 3, [](TableCursor& t, int i) {
        // i runs from 1 to 3 here (row 1 reaches Edits[0]), so the rows go in as 3, 2, 1.
        t.FieldByName("Number").SetAsInteger(4 - i);
        t.FieldByName("Message").SetAsString(QStringLiteral("LINE %1").arg(4 - i));
    });
    {
        const auto w = open("TfrmEcrPrgTecFs2600StrComMsg", msg);
        ASSERT_TRUE(w);
        auto* form = static_cast<TfrmEcrPrgTecFs2600StrComMsg*>(w.get());
        // Message n sits in Edits[n - 1], filled by number whatever the rows' order.
        ASSERT_EQ(form->Edits.size(), 9);
        EXPECT_EQ(form->Edits[0]->text(), "LINE 1");
        EXPECT_EQ(form->Edits[2]->text(), "LINE 3");
        EXPECT_EQ(form->Edits[2]->maxLength(), 40);
        typeInto(form->Edits[2], QString());
        // The middle dot and Latin text pass the register's code page, unlike the Cyrillic below.
        typeInto(form->Edits[8], QString::fromUtf8("THANK YOU · MERCI"));
        render(*w, "Fs2600StrComMsg");
        press(*w, "btnOK");
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(textAt(msg, 1, "Message"), "LINE 1");
    EXPECT_EQ(textAt(msg, 3, "Message"), " ");
    EXPECT_EQ(textAt(msg, 9, "Message"), QString::fromUtf8("THANK YOU · MERCI"));
    // Message 5 had no row and was left empty, so saving created it with one blank as well.
    EXPECT_EQ(textAt(msg, 5, "Message"), " ");

    // A character the register's code page has no code for is refused
    // before anything is written; Escape then leaves every row as it was.
    const auto w = open("TfrmEcrPrgTecFs2600StrComMsg", msg);
    auto* form = static_cast<TfrmEcrPrgTecFs2600StrComMsg*>(w.get());
    typeInto(form->Edits[0], QString::fromUtf8("ДОБРО"));
    press(*w, "btnOK");
    // The refusal keeps the window open and its message names the field, "Message".
    EXPECT_TRUE(w->isVisible());
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.last().contains("Message")) << ui.Messages.last().toStdString();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(textAt(msg, 1, "Message"), "LINE 1");
}

TEST_F(Fs2600EditScreens, ComboTimesArePickedAndItsListsStoreTheirTexts)
{
    tEcrPrg& combo = Prg("tEcrPrgTecFs2600Combo");
    SetRows(combo, 1, [](TableCursor& t, int) {
        t.FieldByName("Number").SetAsInteger(1);
        t.FieldByName("Code").SetAsInteger(7);
        t.FieldByName("Start Time").SetAsDateTime(EncodeTime(9, 30, 0, 0));
        t.FieldByName("End Time").SetAsDateTime(EncodeTime(17, 45, 0, 0));
        t.FieldByName("Process Status").SetAsString("Fixed Price");
        t.FieldByName("Classification1").SetAsString("PLU");
        t.FieldByName("Classification2").SetAsString("None");
    });
    const auto w = open("TfrmEcrPrgTecFs2600Combo", combo);
    ASSERT_TRUE(w);
    auto* start = child<QTimeEdit>(*w, "edtStartTime");
    EXPECT_EQ(start->time(), QTime(9, 30));
    EXPECT_EQ(child<QTimeEdit>(*w, "edtEndTime")->time(), QTime(17, 45));
    EXPECT_EQ(child<QComboBox>(*w, "cbxClassification1")->currentText(), "PLU");
    // The stored "None" shows as no choice, index -1, and saving leaves the field as it was.
    EXPECT_EQ(child<QComboBox>(*w, "cbxClassification2")->currentIndex(), -1);
    render(*w, "Fs2600Combo");
    // Print without a printer says so and leaves the screen as it was.
    press(*w, "btnPrint");
    EXPECT_EQ(ui.Messages, QStringList{"You have no printers installed."});
    EXPECT_TRUE(w->isVisible());

    // Only the start time changed, with the keyboard: hours, then minutes.
    start->setFocus();
    // With the hour section current, Up raises 9:30 to 10:30, checked after OK.
    start->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(start, Qt::Key_Up);
    auto* status = child<QComboBox>(*w, "cbxProcessStatus");
    status->setFocus();
    QTest::keyClick(status, Qt::Key_Down); // "Free of Charge"
    press(*w, "btnOK");
    EXPECT_FALSE(w->isVisible()) << ui.Messages.join('\n').toStdString();

    // Times are compared as EncodeTime numbers, read back through AsFloat.
    EXPECT_DOUBLE_EQ(numberAt(combo, 1, "Start Time"), EncodeTime(10, 30, 0, 0));
    EXPECT_DOUBLE_EQ(numberAt(combo, 1, "End Time"), EncodeTime(17, 45, 0, 0));
    EXPECT_EQ(textAt(combo, 1, "Process Status"), "Free of Charge");
    EXPECT_EQ(textAt(combo, 1, "Classification1"), "PLU");
    EXPECT_EQ(textAt(combo, 1, "Classification2"), "None"); // no item chosen: kept
}

TEST_F(Fs2600EditScreens, HourlyRangeNextStoresTheTimeOnTheRowLeftBehind)
{
    tEcrPrg& hr = Prg("tEcrPrgTecFs2600HrRange");
    // Rows 1 and 2, at 1:00 and 2:00.
    SetRows(hr, 2, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Time").SetAsDateTime(EncodeTime(i, 0, 0, 0));
    });
    TableCursor& t = hr.OpenPrgTable();
    // Positioned on row 1 before opening; open reuses this active table, so the screen starts
    // there.
    t.First();
    const auto w = open("TfrmEcrPrgTecFs2600HrRange", hr);
    ASSERT_TRUE(w);
    auto* time = child<QTimeEdit>(*w, "edtTime");
    EXPECT_EQ(time->time(), QTime(1, 0));
    time->setTime(QTime(6, 15));
    typeInto(child<QLineEdit>(*w, "edtSunPrc"), "3");
    render(*w, "Fs2600HrRange");
    // Next moves to row 2 and stores row 1's edits on the way.
    QTest::mouseClick(static_cast<TFrmEcrPrgMntCtrlDtl*>(w.get())->btnNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(time->time(), QTime(2, 0));
    // Escape now cancels only on row 2; row 1 was already stored by Next, as the checks show.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(numberAt(hr, 1, "Time"), EncodeTime(6, 15, 0, 0));
    EXPECT_DOUBLE_EQ(numberAt(hr, 1, "SunPrc"), 3);
    EXPECT_DOUBLE_EQ(numberAt(hr, 2, "Time"), EncodeTime(2, 0, 0, 0));
}

TEST_F(Fs2600EditScreens, JobCodesStoreTheUnitTextAndAValueOutOfRangeIsRefusedNamingItsField)
{
    tEcrPrg& job = Prg("tEcrPrgTecFs2600JobCdWrkTm");
    SetRows(job, 1, [](TableCursor& t, int) { t.FieldByName("Unit Time").SetAsString("15 minutes"); });
    {
        const auto w = open("TfrmEcrPrgTecFs2600JobCdWrkTm", job);
        ASSERT_TRUE(w);
        auto* unit = child<QComboBox>(*w, "cbxUnit");
        EXPECT_EQ(unit->currentText(), "15 minutes");
        unit->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is emitted here as a user's pick would.
        emit unit->activated(0);
        typeInto(child<QLineEdit>(*w, "edtName1"), QString::fromUtf8("CHEF CUISINE"));
        render(*w, "Fs2600JobCdWrkTm");
        press(*w, "btnOK");
        EXPECT_FALSE(w->isVisible()) << ui.Messages.join('\n').toStdString();
    }
    // Index 0 of the unit list is stored as its text, "No Correction".
    EXPECT_EQ(textAt(job, 0, "Unit Time"), "No Correction");
    EXPECT_EQ(textAt(job, 0, "Name1"), "CHEF CUISINE");

    // A department code of three digits: the record holds two.
    tEcrPrg& dept = Prg("tEcrPrgTecFs2600Dept");
    SetRows(dept, 1, [](TableCursor& t, int) {
        t.FieldByName("Number").SetAsInteger(1);
        t.FieldByName("Dept Code").SetAsInteger(5);
    });
    // Row 1 is made current before open reuses the table.
    dept.OpenPrgTable().First();
    const auto w = open("TfrmEcrPrgTecFs2600Dept", dept);
    ASSERT_TRUE(w);
    auto* code = child<QLineEdit>(*w, "edtDeptCode");
    EXPECT_EQ(code->maxLength(), 2);
    code->setMaxLength(3); // as a pasted text would be, were the edit longer
    typeInto(code, "100");
    press(*w, "btnOK");
    // Refused: the window stays, the message starts with the field's caption "Dept. Code", and
    // focus goes back to the edit.
    EXPECT_TRUE(w->isVisible());
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.last().startsWith("Dept. Code")) << ui.Messages.last().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), code);
    w->close(); // the close box runs OK: refused again, the window stays
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    // The refused 100 never reached the row; Dept Code is still 5.
    EXPECT_DOUBLE_EQ(numberAt(dept, 1, "Dept Code"), 5);
}
