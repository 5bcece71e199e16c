// Lists that choose on a single click, double-clicked as a shop owner does
// it: the first click chooses and the window the choice opens lies under
// the pointer, where the second click of the double click lands (a check
// box, a cell, an edit, another list of the new window). That second click
// belongs to the list.
//
// - Every entry of every model's program list: no table changes before OK,
//   and OK stores what it stores when the screen was opened by a single
//   click (the walk opens each screen that way first, so what OK itself
//   writes into rows nobody changed is the same both times).
// - Every line of the lists built with MakeChoosingList (the actions of a
//   script, every model's reports): nothing in the window the choice opens
//   changes before the user acts there.
// - A second click that lands outside the program (the desktop, where the
//   window manager takes the activation from the program) leaves the
//   screen it opened active with the focus in it.

#include "ActnUnit.h"
#include "EcrPrgSlctFmU.h"
#include "EcrRptSlctFmU.h"
#include "GuardClock.h"
#include "ProgramUseHome.h"
#include "ScreenClicks.h"
#include "SetupScreens.h"
#include "WalkScreen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// The offscreen screen is 1,024 x 768, as in the screen walk.
const bool kListWalkScreenSet = UseWalkScreen();

// Every row of the model's program tables, as text.
QStringList ModelTableRows(tEcr& ecr)
{
    Database& db = OpenDatabase(ProgDatabaseName);
    QStringList tables;
    for (int i = 1; i <= ecr.PrgCount(); ++i)
        tables << ecr.Prg(i)->DataTableName();
    tables.removeDuplicates();
    tables.sort();
    QStringList rows;
    for (const QString& table : tables) {
        if (!db.TableExists(table))
            continue;
        QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c)
                values << q.value(c).toString();
            rows << table + QLatin1String(": ") + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// The rows one list has that the other has not: "- row" gone, "+ row" come.
QStringList ChangedRows(const QStringList& before, const QStringList& after)
{
    QStringList changed;
    const QSet<QString> was(before.begin(), before.end()), is(after.begin(), after.end());
    for (const QString& row : before)
        if (!is.contains(row))
            changed << QLatin1String("- ") + row;
    for (const QString& row : after)
        if (!was.contains(row))
            changed << QLatin1String("+ ") + row;
    return changed;
}

// Runs the acts, in order, on the modal dialogs shown one after the other
// while `run` runs (each on the next one that is not the dialog before);
// answers how many were shown.
int OnModalsDuring(const std::vector<std::function<void(QDialog*)>>& acts, const std::function<void()>& run)
{
    size_t next = 0;
    QPointer<QDialog> last;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || d == last || next >= acts.size())
            return;
        last = d;
        acts[next++](d);
    });
    poll.start();
    run();
    poll.stop();
    return int(next);
}

// Runs `act` on the first modal dialog shown while `run` runs; true when one was.
bool OnModalDuring(const std::function<void(QDialog*)>& act, const std::function<void()>& run)
{
    return OnModalsDuring({act}, run) == 1;
}

// Clicks the line of the choosing list in `list` once, as the first click
// of a double click, once the click that opened the list is past; answers
// the point clicked, or (-1, -1) without such a line.
QPoint ChooseByClick(QListWidget& list, const QString& line, GuardClock& clock, int& ms)
{
    const QList<QListWidgetItem*> found = list.findItems(line, Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << line.toStdString();
    if (found.isEmpty())
        return {-1, -1};
    list.scrollToItem(found.first());
    clock.PassHold();
    const QPoint at = list.viewport()->mapToGlobal(list.visualItemRect(found.first()).center());
    ClickAt(at, ms);
    return at;
}

// A control a click changes: the second click of a double click that lands
// on one of these would change what OK stores.
bool Changes(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (!w->isEnabled())
            return false;
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QComboBox*>(w) ||
            qobject_cast<const QAbstractItemView*>(w) || (qobject_cast<const QLineEdit*>(w) &&
                                                          !static_cast<const QLineEdit*>(w)->isReadOnly()))
            return true;
        if (qobject_cast<const QAbstractButton*>(w))
            return true;
    }
    return false;
}

// What a window shows that a click can change: whether it is open, and
// every box ticked, text, choice, current cell and selection in it.
QStringList WindowState(const QWidget& window)
{
    QStringList state{window.isVisible() ? QStringLiteral("open") : QStringLiteral("closed")};
    for (const QWidget* w : window.findChildren<const QWidget*>()) {
        const QString name = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            state << name + (b->isChecked() ? QStringLiteral(": ticked") : QStringLiteral(": not ticked"));
        else if (auto* e = qobject_cast<const QLineEdit*>(w))
            state << name + QStringLiteral(": ") + e->text();
        else if (auto* c = qobject_cast<const QComboBox*>(w))
            state << name + QStringLiteral(": ") + QString::number(c->currentIndex());
        else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
            state << name + QStringLiteral(": ") + s->text();
        else if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
            QStringList selected;
            if (v->selectionModel())
                for (const QModelIndex& i : v->selectionModel()->selectedIndexes())
                    selected << QStringLiteral("%1,%2").arg(i.row()).arg(i.column());
            state << name + QStringLiteral(": at %1,%2 selected %3")
                                .arg(v->currentIndex().row())
                                .arg(v->currentIndex().column())
                                .arg(selected.join(QLatin1Char(' ')));
        }
    }
    return state;
}

// Lets the window system's events, and what they post, run.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class ProgramListDoubleClickWalk : public ProgramUseHome {
protected:
    void SetUp() override
    {
        ProgramUseHome::SetUp();
        m_previousPicker = SetEcrProgramPicker(&m_picker);
    }
    void TearDown() override
    {
        SetEcrProgramPicker(m_previousPicker);
        ProgramUseHome::TearDown();
    }

    // Chooses the line of the model's program list by a click, which is the
    // first click of a double click; answers the point clicked.
    QPoint Choose(tEcr& ecr, const QString& line, int& ms)
    {
        QPoint at(-1, -1);
        OnModalDuring(
            [&](QDialog* d) {
                auto* fm = qobject_cast<TfmEcrPrgSlct*>(d);
                EXPECT_TRUE(fm);
                if (!fm)
                    return d->reject();
                at = ChooseByClick(*fm->lbPrgSlct, line, clock, ms);
                if (fm->isVisible())
                    fm->reject();
            },
            [&] { m_chosen = ecr.SelectAPrg(PickPrgsToMaint); });
        EXPECT_TRUE(m_chosen) << "the click chose the line";
        return at;
    }

    // Runs `act` on the screen of the program chosen last; then the screen
    // is left by OK (or the close box of a screen without OK).
    void Maintain(const std::function<void(QDialog*)>& act)
    {
        if (!m_chosen)
            return;
        OnModalDuring(
            [&](QDialog* screen) {
                act(screen);
                QTest::lastMouseTimestamp += 1000;
                clock.PassHold();
                auto* ok = screen->findChild<QPushButton*>(QStringLiteral("btnOK"));
                if (ok && ok->isVisible() && ok->isEnabled())
                    QTest::mouseClick(ok, Qt::LeftButton);
                if (screen->isVisible())
                    screen->close();
                if (screen->isVisible())
                    screen->reject();
            },
            [&] { m_chosen->Maintain(); });
        m_chosen.reset();
    }

    // Clicks the line of the model's program list once, or twice as a
    // double click whose second click reaches whatever lies under the
    // pointer once the program's screen is open; then OK (or the close box
    // of a screen without OK) leaves the screen. `beforeOk`: the model's
    // tables as they stood before OK. True when the second click found a
    // control it could change.
    bool Click(tEcr& ecr, const QString& line, bool twice, QStringList* beforeOk = nullptr)
    {
        int ms = int(QTest::lastMouseTimestamp) + 1000;
        const QPoint at = Choose(ecr, line, ms);
        bool onControl = false;
        Maintain([&](QDialog*) {
            if (twice) {
                // The second click of the double click, at the same point.
                onControl = Changes(QApplication::widgetAt(at));
                ClickAt(at, ms += 20);
            }
            QTest::lastMouseTimestamp = ms;
            if (beforeOk)
                *beforeOk = ModelTableRows(ecr);
        });
        return onControl;
    }

    GuardClock clock;

private:
    EcrProgramPickerWindow m_picker;
    IEcrProgramPicker* m_previousPicker = nullptr;
    std::unique_ptr<tEcrPrg> m_chosen;
};

// The lists built with MakeChoosingList, reached as a shop owner reaches
// them: "Select Action" of a script's event and the "Report Selection" its
// "REPORT POLL" opens, with the program's own pickers and option dialogs.
class ChoosingListDoubleClickWalk : public ProgramUseHome {
protected:
    void SetUp() override
    {
        ProgramUseHome::SetUp();
        RegisterActnClasses();
        m_previousPicker = SetEcrProgramPicker(&m_picker);
        m_previousWindows = SetPollingWindows(&m_windows);
    }
    void TearDown() override
    {
        SetPollingWindows(m_previousWindows);
        SetEcrProgramPicker(m_previousPicker);
        ProgramUseHome::TearDown();
    }

    struct Walked {
        int Lines = 0;       // lines double-clicked
        int Opened = 0;      // ... of which the choice opened a window
        int OnControls = 0;  // ... whose second click landed on a control of it
    };

    // Double-clicks the line of the choosing list that `open` shows: the
    // first click chooses; the second lands in the window the choice opens
    // (if it lies under the pointer), whose state is checked before and
    // after it; then that window is cancelled.
    void DoubleClick(const QString& line, const std::function<void()>& open, Walked& walked)
    {
        int ms = int(QTest::lastMouseTimestamp) + 1000;
        QPoint at(-1, -1);
        ++walked.Lines;
        const int shown = OnModalsDuring(
            {[&](QDialog* list) {
                 auto* lines = list->findChild<QListWidget*>();
                 ASSERT_TRUE(lines) << "the first window is a choosing list";
                 at = ChooseByClick(*lines, line, clock, ms);
                 EXPECT_FALSE(list->isVisible()) << "the click chose the line";
                 if (list->isVisible())
                     list->reject();
             },
             [&](QDialog* opened) {
                 SCOPED_TRACE(opened->metaObject()->className());
                 Settle(); // shown and active, the focus in it
                 const QStringList before = WindowState(*opened);
                 if (Changes(QApplication::widgetAt(at)))
                     ++walked.OnControls;
                 // The second click of the double click, at the same point.
                 ClickAt(at, ms += 20);
                 EXPECT_EQ(WindowState(*opened), before) << "the second click changed the window";
                 QTest::lastMouseTimestamp = ms;
                 if (opened->isVisible())
                     opened->reject();
             }},
            open);
        walked.Opened += shown - 1;
    }

    GuardClock clock;

private:
    EcrProgramPickerWindow m_picker;
    IEcrProgramPicker* m_previousPicker = nullptr;
    SetupPollingWindows m_windows;
    IPollingWindows* m_previousWindows = nullptr;
};

} // namespace

TEST_F(ProgramListDoubleClickWalk, TheSecondClickOfADoubleClickChangesNothingInTheScreenItOpened)
{
    ASSERT_TRUE(kListWalkScreenSet) << "the walk runs on the offscreen platform";
    int lines = 0, onControls = 0;
    for (const char* cls : kEveryModelClass) {
        model = ModelOf(cls);
        const QStringList names = ProgramPicker(*model, PickPrgsToMaint, true).Lines();
        for (const QString& line : names) {
            SCOPED_TRACE((QLatin1String(cls) + QLatin1String(": ") + line).toStdString());
            Click(*model, line, false);
            const QStringList opened = ModelTableRows(*model);
            QStringList beforeOk;
            if (Click(*model, line, true, &beforeOk))
                ++onControls;
            ++lines;
            EXPECT_EQ(ChangedRows(opened, beforeOk), QStringList()) << "before OK";
            EXPECT_EQ(ChangedRows(opened, ModelTableRows(*model)), QStringList()) << "after OK";
            ui.Messages.clear();
        }
    }
    EXPECT_GT(lines, 250);
    EXPECT_GT(onControls, 50) << "the second click lands on controls of the screens";
}

TEST_F(ProgramListDoubleClickWalk, TheScreenKeepsTheFocusWhenTheSecondClickLandsOutsideTheProgram)
{
    ASSERT_TRUE(kListWalkScreenSet) << "the walk runs on the offscreen platform";
    // The desktop below every window of the program: a press on it, the
    // window manager makes it the active window.
    QWindow desktop;
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.show();
    Settle();
    int outside = 0;
    for (const char* cls : {"tEcrTec1350", "tEcrTecFs2600"}) {
        model = ModelOf(cls);
        const QStringList names = ProgramPicker(*model, PickPrgsToMaint, true).Lines();
        for (const QString& line : names) {
            SCOPED_TRACE((QLatin1String(cls) + QLatin1String(": ") + line).toStdString());
            int ms = int(QTest::lastMouseTimestamp) + 1000;
            const QPoint at = Choose(*model, line, ms);
            Maintain([&](QDialog* screen) {
                if (QGuiApplication::topLevelAt(at) != &desktop)
                    return; // the second click lands in the program
                ++outside;
                Settle();
                ASSERT_EQ(QApplication::activeWindow(), screen);
                // The second click, on the desktop.
                desktop.requestActivate();
                ClickAt(at, ms += 20);
                Settle();
                EXPECT_EQ(QApplication::activeWindow(), screen) << "the screen is the active window again";
                EXPECT_TRUE(screen->isAncestorOf(QApplication::focusWidget())) << "the focus is in the screen";
                // Later the user goes to the desktop: the program lets it go.
                clock.Advance(2 * ClickGuard::HoldMs());
                desktop.requestActivate();
                Settle();
                EXPECT_EQ(QApplication::activeWindow(), nullptr) << "a later click outside takes the activation";
                QTest::lastMouseTimestamp = ms;
                screen->activateWindow();
                Settle();
            });
            ui.Messages.clear();
        }
    }
    EXPECT_GT(outside, 0) << "the second click lands outside the screen";
}

TEST_F(ChoosingListDoubleClickWalk, TheSecondClickOfADoubleClickChangesNothingInTheWindowTheChoiceOpened)
{
    ASSERT_TRUE(kListWalkScreenSet) << "the walk runs on the offscreen platform";
    struct List {
        const char* Name;
        std::function<QStringList(tEcr&)> Lines;
        // Shows the list; a line chosen opens the window that follows.
        std::function<void(tEcr&)> Open;
    };
    const List lists[] = {
        {"Select Action",
         [](tEcr& m) {
             QStringList titles;
             for (TClassRef cls : tActn::ActionClasses())
                 titles << tActn::New(cls, nullptr, m)->Title();
             return titles;
         },
         [](tEcr& m) {
             std::unique_ptr<tActn> action;
             tActn::SelectAction(nullptr, action, m);
         }},
        {"Report Selection", [](tEcr& m) { return ReportPicker(m).Lines(); },
         [](tEcr& m) { tActn::New(tActnRpt::StaticClass(), nullptr, m)->Select(m); }},
    };
    for (const List& list : lists) {
        Walked walked;
        for (const char* cls : kEveryModelClass) {
            model = ModelOf(cls);
            for (const QString& line : list.Lines(*model)) {
                SCOPED_TRACE(QStringLiteral("%1, %2: %3").arg(list.Name, cls, line).toStdString());
                DoubleClick(line, [&] { list.Open(*model); }, walked);
                ui.Messages.clear();
            }
        }
        SCOPED_TRACE(list.Name);
        EXPECT_GT(walked.Lines, 20);
        EXPECT_GT(walked.Opened, walked.Lines / 2) << "the choices open windows";
        EXPECT_GT(walked.OnControls, 0) << "the second click lands on controls of them";
    }
}
