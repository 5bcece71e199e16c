// What leaving a field of a program screen refuses, typed and then saved by
// every key that saves while the focus stays in the field (OK clicked,
// Enter, Ctrl+O, the close box, Export and Import; on a one-row screen the
// arrows, Ctrl+N, Ctrl+P, Ctrl+S, Ctrl+F and Ctrl+L): the refusal is told
// once, the text stays in its field with the focus, nothing is stored, and
// Cancel then leaves without a word. Once corrected, the same key saves it.

#include "EveryProgramScreen.h"
#include "GridWalkHome.h"
#include "PrgTableRows.h"
#include "ProgramUseHome.h"
#include "SaveKeys.h"
#include "WmMessageBoxes.h"

#include "LeaveCheck.h"
#include "VantrelEdit.h"

#include <QPushButton>
#include <QTimeEdit>
#include <cstdio>

namespace {

// A field of a screen, a text that leaving it refuses, and the one message.
struct LeaveCase {
    const char* Model;
    const char* Program;
    bool Detail;         // the grid's detail screen, opened by its Detail button
    const char* Control; // the field typed into
    const char* Text;    // typed; for a time picker "hh:mm", chosen
    const char* Message;
    const char* Good = nullptr; // a text leaving takes, which the key then saves
    const char* Field = nullptr;
    const char* Stored = nullptr; // what the row then holds in Field
};

// Slot 1 of the hourly ranges active at 09:00: slot 3 set to 08:00 comes before it.
void NineInTheFirstSlot(tEcrPrg& p)
{
    SetPrgFieldAt(p, 1, QStringLiteral("Time"), EncodeTime(9, 0, 0, 0));
    SetPrgFieldAt(p, 1, QStringLiteral("Active"), true);
}
// PLU 11 (PENCIL), in department 1.
void Pencil(tEcrPrg& p)
{
    if (p.OpenPrgTable().IsEmpty())
        AddPrgRow(p, {{"PLU Code", 11}, {"PLU Name", "PENCIL"}, {"Link-Dept", 1}});
    p.Table->Close();
}

struct Prepared {
    const char* Program;
    void (*Prepare)(tEcrPrg&);
};
const Prepared kPrepared[] = {{"tEcrPrgTec1350HrRange", NineInTheFirstSlot},
                              {"tEcrPrgTecHrRange", NineInTheFirstSlot},
                              {"tEcrPrgTecFs1450PLU", Pencil}};

const LeaveCase kLeaveCases[] = {
    // The 1350's other settings: the listing capacities, each named in its message.
    {"tEcrTec1350", "tEcrPrgTec1350Other", false, "edtDigits3", "5", "Value must be 0 or two digits (Charge)", "34",
     "Chg", "34"},
    {"tEcrTec1350", "tEcrPrgTec1350Other", false, "edtDigits3", "10",
     "Second digit of Value must be greater than 0 (Charge)"},
    {"tEcrTec1350", "tEcrPrgTec1350Other", false, "edtDigits1", "9", "Value must be 0 or two digits (AT/TL)"},
    {"tEcrTec1350", "tEcrPrgTec1350Other", false, "edtDigits7", "20",
     "Second digit of Value must be greater than 0 (Listing Capacity for All Departments)"},
    {"tEcrTec1350", "tEcrPrgTec1350Other", false, "edtDrwWng", "x", "Drawer Warning Time (Sec.): 'x' is not a valid "
                                                                    "integer value"},
    // The 1350's department: its listing capacity of seven digits at most.
    {"tEcrTec1350", "tEcrPrgTec1350DP", true, "edtLC", "5", "Value must be 0 or two digits", "33", "LC", "33"},
    {"tEcrTec1350", "tEcrPrgTec1350DP", true, "edtLC", "48", "Second digit of Value must be between 1 and 7"},
    // Hourly ranges: a slot's time after every earlier slot's.
    {"tEcrTec1350", "tEcrPrgTec1350HrRange", false, "DateTimePicker3", "08:00",
     "Time must be greater than previous times."},
    {"tEcrTecFs1450", "tEcrPrgTecHrRange", false, "DateTimePicker3", "08:00",
     "Time must be greater than previous times."},
    // The PLU code boxes of every family: a minus may be typed, and no code is below 0.
    {"tEcrTecFs1450", "tEcrPrgTecFs1450PLU", true, "edtPLUCode", "-5", "The number must be between 0 and 999999."},
    {"tEcrTecMa1650", "tEcrPrgTecMa1650PLU", true, "edtPLUCode", "-5",
     "The number must be between 0 and 9999999999999."},
    {"tEcrTecFs2600", "tEcrPrgTecFs2600PLU", true, "edtPLUCode", "-5", "The number must be between 0 and 999999."},
    {"tEcrTec1350", "tEcrPrgTec1350PLU", true, "edtPLUCode", "-5", "The number must be between 0 and 9999."},
    {"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28", true, "edtPLUNumber", "-5",
     "The number must be between 0 and 999999."},
    // Texts a field cannot take, on the detail screens and the control screens.
    {"tEcrTecFs1450", "tEcrPrgTecFs1450PLU", true, "edtPresetPrice", "abc",
     "Preset Price: 'abc' is not a valid floating point value", "1.25", "Preset Price", "1.25"},
    {"tEcrTecMA1535", "tEcrPrgTecMa1535PLU", true, "edtPrice1", "abc",
     "Price 1: 'abc' is not a valid floating point value"},
    {"tEcrTecFs2600", "tEcrPrgTecFs2600PLU", true, "edtPrice1", "abc",
     "Price 1: 'abc' is not a valid floating point value"},
    {"tEcrTecFs1450", "tEcrPrgTecLimitFunc", false, "edtMedia3", "abc",
     "Charge Tender: 'abc' is not a valid floating point value", "12.5", "CHG", "12.5"},
    {"tEcrTec1350", "tEcrPrgTec1350Cash", false, "edtCash2", "abc", "Cash 2: 'abc' is not a valid floating point value"},
};

class SaveKeysLeaveWalk : public ProgramUseHome {
protected:
    void Prepare(tEcrPrg& p)
    {
        for (const Prepared& pr : kPrepared)
            if (p.ClassName() == QLatin1String(pr.Program))
                pr.Prepare(p);
    }
    // The text typed (an edit) or the time chosen (a picker), the focus left in it.
    static void Enter(QWidget* control, const QString& text)
    {
        control->setFocus();
        if (auto* picker = qobject_cast<QTimeEdit*>(control)) {
            picker->setTime(QTime::fromString(text, QStringLiteral("hh:mm")));
            return;
        }
        auto* edit = qobject_cast<QLineEdit*>(control);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, ch, Qt::NoModifier);
    }
    static QString Shown(QWidget* control)
    {
        if (auto* picker = qobject_cast<QTimeEdit*>(control))
            return picker->time().toString(QStringLiteral("hh:mm"));
        return static_cast<QLineEdit*>(control)->text();
    }
    static bool Within(QWidget* control, QWidget* w) { return w && (w == control || control->isAncestorOf(w)); }

    void Walk(const LeaveCase& c, SaveKey key)
    {
        SCOPED_TRACE(std::string(c.Model) + " " + c.Program + " " + c.Control + " '" + c.Text + "', " +
                     SaveKeyName(key));
        model = ModelOf(c.Model);
        tEcrPrg& p = Prg(c.Program);
        Table(c.Program);
        Prepare(p);
        const QStringList before = StoredPrgRows(p);
        std::unique_ptr<QDialog> grid, own;
        QDialog* w = OpenPrgScreen(p, c.Detail, grid, own);
        ASSERT_TRUE(w);
        auto* control = w->findChild<QWidget*>(QLatin1String(c.Control));
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        ASSERT_TRUE(control && cancel);
        EXPECT_TRUE(HasLeaveCheck(*control)) << "leaving it checks it";
        WmMessageBoxes boxes;
        boxes.FallBackTo = grid.get(); // the window behind, where there is one
        Enter(control, QString::fromUtf8(c.Text));
        const QString typed = Shown(control);
        PressSaveKey(*w, key);
        boxes.Settle();
        EXPECT_EQ(boxes.Texts, QStringList{QString::fromUtf8(c.Message)});
        EXPECT_TRUE(w->isVisible()) << "a refused value keeps its screen";
        EXPECT_EQ(QApplication::activeWindow(), w) << "its screen is the active window again";
        EXPECT_TRUE(Within(control, QApplication::focusWidget())) << "the focus is back in the refused field";
        EXPECT_EQ(Shown(control), typed) << "the text stays";
        EXPECT_EQ(StoredPrgRows(p), before) << "nothing stored";
        if (c.Good) {
            // Corrected, the same key saves it.
            boxes.Texts.clear();
            Enter(control, QString::fromUtf8(c.Good));
            const bool closes = key == SaveKey::OkButton || key == SaveKey::Enter || key == SaveKey::CtrlO ||
                                key == SaveKey::CloseBox;
            if (closes || key == SaveKey::CtrlS || key == SaveKey::NextArrow) {
                PressSaveKey(*w, key);
                boxes.Settle();
                EXPECT_EQ(boxes.Texts, QStringList());
                EXPECT_EQ(w->isVisible(), !closes);
                TableCursor stored(ProgDatabaseName, p.DataTableName());
                stored.Open();
                stored.First();
                EXPECT_EQ(stored.FieldByName(QLatin1String(c.Field)).AsString(), QLatin1String(c.Stored));
            }
        }
        if (w->isVisible()) {
            boxes.Texts.clear();
            const QStringList now = StoredPrgRows(p);
            QTest::mouseClick(cancel, Qt::LeftButton);
            boxes.Settle();
            EXPECT_FALSE(w->isVisible()) << "Cancel leaves";
            EXPECT_EQ(boxes.Texts, QStringList()) << "and checks nothing";
            EXPECT_EQ(StoredPrgRows(p), now) << "and stores nothing";
        }
        if (grid)
            grid->close();
        if (p.Table)
            p.Table->Close();
        if (!c.Good) {
            EXPECT_EQ(StoredPrgRows(p), before) << "nothing stored";
        }
    }
};

} // namespace

TEST_F(SaveKeysLeaveWalk, EveryKeyThatSavesRefusesWhatLeavingTheFieldRefusesOnce)
{
    for (const LeaveCase& c : kLeaveCases) {
        model = ModelOf(c.Model);
        for (SaveKey key : SaveKeysOfScreen(Prg(c.Program), c.Detail))
            Walk(c, key);
    }
}

TEST_F(SaveKeysLeaveWalk, EscapeAndCancelLeaveWithoutTheCheck)
{
    const LeaveCase& other = kLeaveCases[0];
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        model = ModelOf(other.Model);
        tEcrPrg& p = Prg(other.Program);
        Table(other.Program);
        const QStringList before = StoredPrgRows(p);
        std::unique_ptr<QDialog> grid, own;
        QDialog* w = OpenPrgScreen(p, false, grid, own);
        ASSERT_TRUE(w);
        WmMessageBoxes boxes;
        QWidget* control = w->findChild<QWidget*>(QLatin1String(other.Control));
        Enter(control, QString::fromUtf8(other.Text));
        if (escape)
            QTest::keyClick(control, Qt::Key_Escape);
        else
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        boxes.Settle();
        EXPECT_EQ(boxes.Texts, QStringList());
        EXPECT_FALSE(w->isVisible());
        p.Table->Close();
        EXPECT_EQ(StoredPrgRows(p), before);
    }
}

namespace {

// Texts a field may refuse to be left with: letters, characters no stored
// text holds, a number too long for any box, a negative one, a single digit
// and a two-digit one (listing capacities).
const char* const kTried[] = {"abc", "\u03a9\u65e5", "1234567890123456", "-1", "5", "10"};

// A screen of every program of every model, opened afresh for each try.
class EveryScreenLeaveWalk : public SaveKeysLeaveWalk {
protected:
    // The program's screen of that class over its first row, shown and
    // active; null for a screen that is no control or one-row screen.
    std::unique_ptr<QDialog> Fresh(tEcrPrg& p, TClassRef form)
    {
        if (p.Table)
            p.Table->Close();
        TableCursor& t = p.OpenPrgTable();
        t.First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(form->ClassName(), t, &p, nullptr));
        if (!qobject_cast<TFrmEcrPrgMntCtrl*>(w.get()))
            return nullptr;
        w->setWindowTitle(p.PrgName());
        w->show();
        Activate(*w);
        return w;
    }
    // The edits the user types into whose leaving is checked.
    static QList<QLineEdit*> CheckedEdits(QDialog& w)
    {
        QList<QLineEdit*> out;
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (HasLeaveCheck(*e) && e->isVisible() && e->isEnabled() && !e->isReadOnly())
                out << e;
        return out;
    }
    void Done(std::unique_ptr<QDialog>& w, tEcrPrg& p)
    {
        if (w->isVisible())
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        w.reset();
        if (p.Table)
            p.Table->Close();
    }
};

} // namespace

TEST_F(EveryScreenLeaveWalk, EveryFieldLeavingChecksIsCheckedByEveryKeyThatSaves)
{
    int fields = 0, refused = 0;
    ForEveryProgramForm([&](tEcrPrg& p, TClassRef form, const QString&) {
        std::unique_ptr<QDialog> w = Fresh(p, form);
        if (!w)
            return;
        const int edits = int(CheckedEdits(*w).size());
        const std::vector<SaveKey> keys = SaveKeysOf(*w);
        Done(w, p);
        for (int at = 0; at < edits; ++at) {
            ++fields;
            // The first text that leaving the field by Tab refuses, as it shows, and what it says.
            QString text, name;
            QStringList said;
            for (const char* tried : kTried) {
                w = Fresh(p, form);
                QLineEdit* e = CheckedEdits(*w).value(at);
                ASSERT_NE(e, nullptr);
                name = e->objectName();
                ui.Messages.clear();
                Enter(e, QString::fromUtf8(tried));
                const QString shown = e->text();
                QTest::keyClick(e, Qt::Key_Tab);
                QCoreApplication::processEvents();
                const QStringList messages = ui.Messages;
                Done(w, p);
                if (!messages.isEmpty()) {
                    text = shown;
                    said = messages;
                    break;
                }
            }
            if (said.isEmpty())
                continue;
            ++refused;
            for (SaveKey key : keys) {
                SCOPED_TRACE(QStringLiteral("%1 '%2', %3")
                                 .arg(name, text, QLatin1String(SaveKeyName(key)))
                                 .toStdString());
                w = Fresh(p, form);
                const QStringList before = StoredPrgRows(p);
                QLineEdit* e = CheckedEdits(*w).value(at);
                ASSERT_NE(e, nullptr);
                ui.Messages.clear();
                Enter(e, text);
                PressSaveKey(*w, key);
                EXPECT_EQ(ui.Messages, said);
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(QApplication::focusWidget(), e);
                EXPECT_EQ(e->text(), text);
                EXPECT_EQ(StoredPrgRows(p), before);
                ui.Messages.clear();
                Done(w, p);
                EXPECT_EQ(ui.Messages, QStringList()) << "Cancel checks nothing";
                EXPECT_EQ(StoredPrgRows(p), before);
            }
        }
    });
    std::printf("%d fields checked when left, %d of them refusing a text tried\n", fields, refused);
    EXPECT_GT(refused, 100);
}

namespace {

class PluBoxEnterWalk : public GridWalkHome {};

} // namespace

// The PLU number box below a family's PLU grid finds the PLU typed on
// Enter as on leaving it: a number the box does not hold is refused by both,
// once, and no PLU is begun with it.
TEST_F(PluBoxEnterWalk, EnterInTheGridsPluBoxRefusesWhatLeavingItRefuses)
{
    int walked = 0;
    for (const FamilyGrid& g : kFamilyGrids)
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(std::string(g.Model) + (enter ? ", Enter" : ", Tab"));
            Open(g);
            auto* plu = static_cast<TfrmPluGrid*>(window.get());
            if (!plu->edtPLU->isEnabled())
                continue;
            ++walked;
            plu->edtPLU->setFocus();
            Type(QStringLiteral("-5"));
            const QString typed = plu->edtPLU->text();
            ui.Messages.clear();
            Key(enter ? Qt::Key_Return : Qt::Key_Tab);
            QCoreApplication::processEvents();
            ASSERT_EQ(ui.Messages.size(), 1) << ui.Messages.join('|').toStdString();
            EXPECT_TRUE(ui.Messages[0].startsWith("The number must be between 0 and "))
                << ui.Messages[0].toStdString();
            EXPECT_EQ(QApplication::focusWidget(), plu->edtPLU);
            EXPECT_EQ(plu->edtPLU->text(), typed);
            EXPECT_EQ(window->DBGrid1->model()->rowCount(), 2) << "no PLU begun";
            window->close();
            EXPECT_EQ(StoredCount(), 2);
        }
    EXPECT_GE(walked, 6); // the boxes that find: the FS 1450's, the MA 1535's, the scale's (2.3, 2.8)
}
