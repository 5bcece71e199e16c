// Every entry of every model's program list double-clicked as a shop owner
// does it: the first click chooses the program and its screen opens under
// the pointer, where the second click of the double click lands (a check
// box, a cell, an edit of the new screen). That second click belongs to the
// list: no table changes before OK, and OK stores what it stores when the
// screen was opened by a single click (the walk opens each screen that way
// first, so what OK itself writes into rows nobody changed is the same both
// times).

#include "EcrPrgSlctFmU.h"
#include "GuardClock.h"
#include "ProgramUseHome.h"
#include "WalkScreen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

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

// Runs `act` on the first modal dialog shown while `run` runs; true when one was.
bool OnModalDuring(const std::function<void(QDialog*)>& act, const std::function<void()>& run)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        poll.stop();
        seen = true;
        act(d);
    });
    poll.start();
    run();
    poll.stop();
    return seen;
}

// The left button pressed or released at a point of the screen, given by the
// window system to the window there, at the moment `ms`.
void LeftButton(QEvent::Type type, QPoint global, int ms)
{
    QWindow* w = QGuiApplication::topLevelAt(global);
    if (!w)
        return;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    qt_handleMouseEvent(w, w->mapFromGlobal(global), global, held, Qt::LeftButton, type, Qt::NoModifier, ms);
    QCoreApplication::processEvents();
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

    // Clicks the line of the model's program list once, or twice as a
    // double click whose second click reaches whatever lies under the
    // pointer once the program's screen is open; then OK (or the close box
    // of a screen without OK) leaves the screen. `beforeOk`: the model's
    // tables as they stood before OK. True when the second click found a
    // control it could change.
    bool Click(tEcr& ecr, const QString& line, bool twice, QStringList* beforeOk = nullptr)
    {
        int ms = QTest::lastMouseTimestamp + 1000;
        QPoint at;
        OnModalDuring(
            [&](QDialog* d) {
                auto* fm = qobject_cast<TfmEcrPrgSlct*>(d);
                EXPECT_TRUE(fm);
                if (!fm)
                    return d->reject();
                const QList<QListWidgetItem*> found = fm->lbPrgSlct->findItems(line, Qt::MatchExactly);
                if (found.isEmpty())
                    return fm->reject();
                fm->lbPrgSlct->scrollToItem(found.first());
                clock.PassHold(); // past the click that opened the list
                at = fm->lbPrgSlct->viewport()->mapToGlobal(fm->lbPrgSlct->visualItemRect(found.first()).center());
                LeftButton(QEvent::MouseButtonPress, at, ms += 10);
                LeftButton(QEvent::MouseButtonRelease, at, ms += 60);
            },
            [&] { m_chosen = ecr.SelectAPrg(PickPrgsToMaint); });
        EXPECT_TRUE(m_chosen) << "the click chose the line";
        if (!m_chosen)
            return false;
        bool onControl = false;
        OnModalDuring(
            [&](QDialog* screen) {
                if (twice) {
                    // The second click of the double click, at the same point.
                    onControl = Changes(QApplication::widgetAt(at));
                    LeftButton(QEvent::MouseButtonPress, at, ms += 90);
                    LeftButton(QEvent::MouseButtonRelease, at, ms += 60);
                }
                QTest::lastMouseTimestamp = ms + 1000;
                clock.PassHold();
                if (beforeOk)
                    *beforeOk = ModelTableRows(ecr);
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
        return onControl;
    }

    GuardClock clock;

private:
    EcrProgramPickerWindow m_picker;
    IEcrProgramPicker* m_previousPicker = nullptr;
    std::unique_ptr<tEcrPrg> m_chosen;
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
