/*
 * Implements grid menus of buttons. Each button keeps an action and an "offered" test. Every test
 * is re-evaluated whenever the menu is shown, and the button is enabled only when its test returns
 * true. Clicks go through clicked, which runs the action under RunGuarded and, for flagged
 * buttons, disables the button until the action returns. The two concrete menus add dispatcher
 * commands through AddCommand. The Setup menu also adds a Calendar button, which needs a calendar
 * window registered process-wide and kept in a function-local static.
 */
#include "AppMenus.h"

#include "CalendarRoutines.h"
#include "MainMenuLogic.h"
#include "RuvelloApplication.h"
#include "ScheduleUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

// ---- the button menus ---------------------------------------------------------

TButtonMenu::TButtonMenu(const QString& objectName, const QString& caption, int columns, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_grid(new QGridLayout(this)), m_columns(columns)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // The dialog takes the grid's size and cannot be resized.
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
    m_grid->setSpacing(8);
    m_grid->setContentsMargins(12, 12, 12, 12);
}

QPushButton* TButtonMenu::AddButton(const QString& objectName, const QString& caption, std::function<void()> run,
                                    std::function<bool()> offered, bool disableWhileRunning)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setMinimumSize(130, 32);
    // With autoDefault off, a focused button does not become the default, so Enter does not press
    // it.
    button->setAutoDefault(false);
    // Keys released on a focused button reach eventFilter, so Alt+X closes the menu from any
    // button.
    button->installEventFilter(this);
    const size_t index = m_buttons.size();
    // Buttons fill rows left to right: with 3 columns, the button at index 4 goes to row 1, column
    // 1.
    m_grid->addWidget(button, int(index) / m_columns, int(index) % m_columns);
    m_buttons.push_back({button, std::move(run), std::move(offered), disableWhileRunning});
    // Captures the index rather than a reference, because m_buttons may reallocate as more buttons
    // are added.
    connect(button, &QPushButton::clicked, this, [this, index] { clicked(index); });
    button->setEnabled(m_buttons.back().Offered());
    return button;
}

QPushButton* TButtonMenu::AddCommand(const QString& objectName, const QString& caption, TEffectorCommand command,
                                     bool disableWhileRunning)
{
    // Both lambdas copy the command. Running and offering both go to the shared Effector(), with
    // the menu passed as owner.
    return AddButton(
        objectName, caption, [this, command] { Effector().Run(command, this); },
        [command] { return Effector().Offered(command); }, disableWhileRunning);
}

void TButtonMenu::clicked(size_t index)
{
    const TMenuButton& b = m_buttons[index];
    const auto run = [&b] {
        return RunGuarded([&b] {
            b.Run();
            return true;
        });
    };
    // Without the flag, the button stays enabled and can be clicked again while the action runs.
    if (!b.DisableWhileRunning) {
        run();
        return;
    }
    // Enabled again afterwards, also when the command fails.
    QPointer<QPushButton> button = b.Button;
    button->setEnabled(false);
    struct Enable {
        QPointer<QPushButton>& button;
        ~Enable()
        {
            if (button)
                button->setEnabled(true);
        }
    } enable{button};
    run();
}

QPushButton* TButtonMenu::ButtonByCaption(const QString& caption) const
{
    // Captions are compared with their mnemonic ampersands, for example "&Machines". The first
    // match wins, and no match returns nullptr.
    for (const TMenuButton& b : m_buttons)
        if (b.Button->text() == caption)
            return b.Button;
    return nullptr;
}

void TButtonMenu::RefreshOffered()
{
    for (const TMenuButton& b : m_buttons)
        b.Button->setEnabled(b.Offered());
}

bool TButtonMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release of Alt+X is consumed; all other events go on to the watched button.
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_X && (key->modifiers() & Qt::AltModifier)) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TButtonMenu::keyReleaseEvent(QKeyEvent* event)
{
    // Covers key releases that reach the dialog itself rather than a button.
    if (event->key() == Qt::Key_X && (event->modifiers() & Qt::AltModifier)) {
        close();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void TButtonMenu::showEvent(QShowEvent* event)
{
    // Enabled states are refreshed before the menu appears, so they match the dispatcher's current
    // state.
    RefreshOffered();
    QDialog::showEvent(event);
}

// ---- Communications Menu ----------------------------------------------------------

TfrmCommMenu::TfrmCommMenu(QWidget* parent)
    : TButtonMenu(QStringLiteral("frmCommMenu"), QStringLiteral("Communications Menu"), 3, parent)
{
    using C = TEffectorCommand;
    // The ampersands in the captions make Alt mnemonics, each letter unique within the menu.
    AddCommand(QStringLiteral("btnPrompted"), QStringLiteral("&Prompted"), C::PromptedPoll);
    AddCommand(QStringLiteral("btnScript"), QStringLiteral("S&cript"), C::PollAScript);
    AddCommand(QStringLiteral("btnSchedule"), QStringLiteral("Sc&hedule"), C::PollASchedule);
    AddCommand(QStringLiteral("btnSaveAPrg"), QStringLiteral("S&ave a Program"), C::SaveAPrg);
    AddCommand(QStringLiteral("btnSavePrgs"), QStringLiteral("Sa&ve Programs"), C::SaveSelectedPrgs);
    AddCommand(QStringLiteral("btnSaveAll"), QStringLiteral("Save A&ll Programs"), C::SaveAllPrg);
    AddCommand(QStringLiteral("btnSendAPrg"), QStringLiteral("S&end a Program"), C::SendAPrg);
    AddCommand(QStringLiteral("btnSendPrgs"), QStringLiteral("Sen&d Programs"), C::SendSelectedPrgs);
    AddCommand(QStringLiteral("btnSendAll"), QStringLiteral("Send All P&rograms"), C::SendAllPrg);
}

// ---- the calendar run ---------------------------------------------------------------

namespace {
TCalendarWindow& calendarWindow()
{
    // Created on first use and alive for the whole process. The registered window is copied into
    // it.
    static TCalendarWindow window;
    return window;
}
} // namespace

void RegisterCalendarWindow(TCalendarWindow window)
{
    calendarWindow() = std::move(window);
}

bool HasCalendarWindow()
{
    // An empty std::function converts to false.
    return bool(calendarWindow());
}

void RunCalendarFiles(const QString& dataFolder, const QStringList& scheduleIds, const TCalendarWindow& window,
                      QWidget* owner)
{
    // The file names are appended directly, so dataFolder must already end with a separator.
    const QString calendarFile = dataFolder + QStringLiteral("calendar.txt");
    const QString colorsFile = dataFolder + QStringLiteral("colors.txt");
    const QString autosetsFile = dataFolder + QStringLiteral("autosets.txt");
    QStringList calendarLines = LoadCalendarLines(calendarFile);
    QStringList colorLines = LoadCalendarLines(colorsFile);
    QStringList autosetLines = LoadCalendarLines(autosetsFile);
    // Iterates backwards so removeAt does not skip the line after each removed one.
    for (qsizetype i = autosetLines.size() - 1; i >= 0; --i) {
        bool named = false;
        for (const QString& id : scheduleIds)
            if (autosetLines[i].contains(id)) {
                named = true;
                break;
            }
        if (!named)
            autosetLines.removeAt(i);
    }
    window(calendarLines, scheduleIds, colorLines, autosetLines, owner);
    // All three files are written back regardless of what the window changed.
    SaveCalendarLines(calendarFile, calendarLines);
    SaveCalendarLines(colorsFile, colorLines);
    SaveCalendarLines(autosetsFile, autosetLines);
}

// ---- Setup Menu -------------------------------------------------------------------------

TfmSetup::TfmSetup(QWidget* parent) : TButtonMenu(QStringLiteral("fmSetup"), QStringLiteral("Setup Menu"), 3, parent)
{
    using C = TEffectorCommand;
    // The Schedules button is disabled while its command runs.
    AddCommand(QStringLiteral("btnSchedules"), QStringLiteral("&Schedules"), C::DoSchedMaint, true);
    AddCommand(QStringLiteral("btnMachines"), QStringLiteral("&Machines"), C::DoMachineMaint);
    AddCommand(QStringLiteral("btnScripts"), QStringLiteral("Sc&ripts"), C::ScriptMaint);
    AddCommand(QStringLiteral("btnExports"), QStringLiteral("&Exports"), C::DoExports);
    AddCommand(QStringLiteral("btnPreferences"), QStringLiteral("&Preferences"), C::DoFileNames);
    // HasCalendarWindow is the offered test, so the button is enabled only once a window is
    // registered, and it stays disabled while running.
    AddButton(
        QStringLiteral("btnCal"), QStringLiteral("&Calendar"), [this] { btnCalClick(); }, &HasCalendarWindow, true);
}

void TfmSetup::btnCalClick()
{
    // Checked again because the method is public and can be called without the button.
    if (!HasCalendarWindow())
        return;
    const QString folder = DataFolder();
    QStringList ids;
    LoadScheduleList(ids);
    RunCalendarFiles(folder, ids, calendarWindow(), this);
}
