/*
 * Builds the main window: six large buttons on a fixed-size client area, a menu bar whose items
 * mostly run effector commands, hidden keyboard shortcuts for the buttons, and a hidden memo that
 * mirrors the calendar scheduler's log. Every menu item, button and shortcut runs its work through
 * run, which hands it to RunGuarded. Items that carry an "offered" test are kept in m_offered, and
 * RefreshOffered re-evaluates them when the window activates, after Setup closes and before the
 * Data menu opens. The schedule run host is created before the calendar scheduler that refers to
 * it and is destroyed after it.
 */
#include "MainMenu.h"

#include "AboutBox.h"
#include "AppMenus.h"
#include "CalendarScheduler.h"
#include "HistoryUnit.h"
#include "PollingWindows.h"
#include "PromptedJobs.h"
#include "RuvelloApplication.h"
#include "ScheduleRunHost.h"
#include "UiServices.h"
#include "WallClock.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

// The folder is shown with the platform's own separators, for example backslashes on Windows.
QString NoFileManagerText(const QString& folder)
{
    return QStringLiteral("No file manager could open the data folder. It is %1").arg(QDir::toNativeSeparators(folder));
}

namespace {
// Caption of the fixed Data item and also the name passed to openPortMonitor, so the item and the
// monitor it opens share one text.
const QString HistoryItem = QStringLiteral("History");
} // namespace

TfrmMainMenu::TfrmMainMenu(QWidget* parent) : TfrmMainMenu(SystemWallClock(), parent) {}

// Takes any WallClock; ddeQBServer, the schedule run host and the calendar scheduler all get their
// timers from it.
TfrmMainMenu::TfrmMainMenu(WallClock& clock, QWidget* parent) : QMainWindow(parent), ddeQBServer(clock.Timers())
{
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("Vantrel Systems"));

    OpenFolder = [](const QString& folder) {
        // Without a file manager on the desktop nothing opens: the folder is named instead.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            Ui().ShowMessage(NoFileManagerText(folder));
    };
    ShowHelp = [](const QString& topic) { ShowHelpTopic(topic); };
    ddeQBServer.OnOpen = [this] { showMinimized(); };
    ShowAbout = [this] {
        TAboutBox box(this);
        box.exec();
    };
    // Work started by hand that ended with failed events is told here, once
    // the queue's step that ended it is through.
    m_previousJobHandler = SetJobFailedHandler([this](const QString& text) {
        // Posting with Qt::QueuedConnection shows the dialog from this window's event loop after
        // the handler returns; text is captured by value so it outlives the handler's argument.
        QMetaObject::invokeMethod(
            this, [text] { Ui().MessageDlg(text, TMsgDlgType::mtError, mbOK, mrOk); }, Qt::QueuedConnection);
    });

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The size is fixed because addButton places every button from ClientWidth and ClientHeight.
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);

    bbtnComm = addButton(QStringLiteral("bbtnComm"), QStringLiteral("Communicate"),
                         QStringLiteral("Send and Save Information "), QStyle::SP_DriveNetIcon, 0, 0);
    bbtnData = addButton(QStringLiteral("bbtnData"), QStringLiteral("Data"),
                         QStringLiteral("Display and Print Polled Reports"), QStyle::SP_FileDialogDetailedView, 1, 0);
    bbtnMaint = addButton(QStringLiteral("bbtnMaint"), QStringLiteral("Maintain"), QStringLiteral("Maintain ECR Programs"),
                          QStyle::SP_FileDialogContentsView, 2, 0);
    bbtnSetup = addButton(QStringLiteral("bbtnSetup"), QStringLiteral("Setup"), QString(), QStyle::SP_ComputerIcon, 0, 1);
    bbtnHelp = addButton(QStringLiteral("bbtnHelp"), QStringLiteral("Help"), QString(), QStyle::SP_DialogHelpButton, 1, 1);
    BBtnClose = addButton(QStringLiteral("BBtnClose"), QStringLiteral("Exit"), QString(), QStyle::SP_DialogCloseButton, 2, 1);

    // Read-only and hidden; its only content is the calendar scheduler's log, set at the end of
    // the constructor.
    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->hide();

    // ---- mnuMain ----
    mnuMain = menuBar();
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    using C = TEffectorCommand;
    QMenu* comm = mnuMain->addMenu(QStringLiteral("Co&mmunicate"));
    addCommand(comm, QStringLiteral("Prompted"), C::PromptedPoll);
    addCommand(comm, QStringLiteral("Scripted"), C::PollAScript);
    addCommand(comm, QStringLiteral("Scheduled"), C::PollASchedule);
    QMenu* save = comm->addMenu(QStringLiteral("Save Programs"));
    addCommand(save, QStringLiteral("A Program"), C::SaveAPrg);
    addCommand(save, QStringLiteral("Programs"), C::SaveSelectedPrgs);
    addCommand(save, QStringLiteral("All Programs"), C::SaveAllPrg);
    QMenu* send = comm->addMenu(QStringLiteral("Send Programs"));
    addCommand(send, QStringLiteral("A Program"), C::SendAPrg);
    addCommand(send, QStringLiteral("Programs"), C::SendSelectedPrgs);
    addCommand(send, QStringLiteral("All Programs"), C::SendAllPrg);

    mnuData = mnuMain->addMenu(QStringLiteral("&Data"));
    addCommand(mnuData, QStringLiteral("Polled Data"), C::DoReports);
    addCommand(mnuData, QStringLiteral("Polling Logs"), C::ShowLog);
    addItem(mnuData, QStringLiteral("Open Data Directory"), [this] { OpenFolder(m_logic.DataFolderPath()); });
    addItem(
        mnuData, HistoryItem, [this] { openPortMonitor(HistoryItem); }, &HasPollingWindows);
    // Number of fixed Data items, here 4 (Polled Data, Polling Logs, Open Data Directory,
    // History); RebuildDataMenu removes every action after this index.
    m_fixedDataItems = int(mnuData->actions().size());
    // The port entries are rebuilt each time the menu is about to open.
    connect(mnuData, &QMenu::aboutToShow, this, &TfrmMainMenu::RebuildDataMenu);

    QMenu* maint = mnuMain->addMenu(QStringLiteral("Maintai&n"));
    addCommand(maint, QStringLiteral("Maintain Programs"), C::TestFm);

    QMenu* setup = mnuMain->addMenu(QStringLiteral("&Setup"));
    addCommand(setup, QStringLiteral("Schedules"), C::DoSchedMaint);
    addCommand(setup, QStringLiteral("Scripts"), C::ScriptMaint);
    addCommand(setup, QStringLiteral("Machines"), C::DoMachineMaint);

    QMenu* exit = mnuMain->addMenu(QStringLiteral("E&xit"));
    addItem(exit, QStringLiteral("Exit Vantrel"), [this] { close(); });

    QMenu* help = mnuMain->addMenu(QStringLiteral("&Help"));
    addItem(help, QStringLiteral("Contents"), [this] { ShowHelp(QStringLiteral("Contents")); });
    addItem(help, QStringLiteral("About"), [this] { ShowAbout(); });

    // ---- the buttons and their hidden shortcuts ----
    struct ButtonRun {
        QToolButton* button;
        std::function<void()> run;
        std::function<bool()> offered;
        QList<QKeySequence> keys;
    };
    const ButtonRun buttons[] = {
        {bbtnComm, [this] { bbtnCommClick(); }, {}, {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {bbtnData, [this] { runCommand(C::DoReports); }, [] { return Effector().Offered(TEffectorCommand::DoReports); },
         {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        {bbtnMaint, [this] { runCommand(C::TestFm); }, [] { return Effector().Offered(TEffectorCommand::TestFm); },
         {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {bbtnSetup, [this] { bbtnSetupClick(); }, {}, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {bbtnHelp, [this] { ShowHelp(QStringLiteral("Contents")); }, {},
         {QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::Key_F1)}},
        {BBtnClose, [this] { close(); }, {}, {QKeySequence(Qt::CTRL | Qt::Key_X)}},
    };
    for (const ButtonRun& b : buttons) {
        // Each shortcut is its own QAction on the window with WindowShortcut context; Help gets
        // two keys, Ctrl+H and F1.
        auto* shortcut = new QAction(b.button->text(), this);
        shortcut->setObjectName(b.button->objectName() + QStringLiteral("Shortcut"));
        shortcut->setShortcuts(b.keys);
        shortcut->setShortcutContext(Qt::WindowShortcut);
        addAction(shortcut);
        // Copied out because buttons is a local array; the lambdas keep their own copy after the
        // constructor returns.
        const auto work = b.run;
        connect(shortcut, &QAction::triggered, this, [this, work] { run(work); });
        connect(b.button, &QToolButton::clicked, this, [this, work] { run(work); });
        // Both the button and its shortcut are registered, so a disabled button also loses its
        // keys.
        if (b.offered) {
            m_offered.push_back({shortcut, b.offered});
            m_offered.push_back({b.button, b.offered});
        }
    }

    adjustSize();
    CentreOnScreen(*this);
    // Sets the first enabled state of every offered item before the window is shown.
    RefreshOffered();

    // The schedule runner (schedules started by hand or by the calendar) and
    // the calendar scheduler, whose log is the hidden memo.
    m_runs = std::make_unique<ScheduleRunHost>(clock, true);
    // The scheduler holds *m_runs, which is why m_runs is made first here and reset last in the
    // destructor.
    m_scheduler = std::make_unique<CalendarScheduler>(clock, *m_runs, m_logic.DataFolderPath());
    // Each change replaces the memo's whole text with the log lines joined by newlines.
    connect(m_scheduler.get(), &CalendarScheduler::logChanged, Memo1,
            [this] { Memo1->setPlainText(m_scheduler->Log().join(QLatin1Char('\n'))); });
    m_scheduler->Start();
}

TfrmMainMenu::~TfrmMainMenu()
{
    // Putting the previous handler back stops failed jobs from being reported to this window once
    // it is gone.
    SetJobFailedHandler(std::move(m_previousJobHandler));
    m_scheduler.reset();
    m_runs.reset();
}

QToolButton* TfrmMainMenu::addButton(const QString& name, const QString& caption, const QString& hint, int icon,
                                     int column, int row)
{
    auto* b = new QToolButton(centralWidget());
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    // Glyphs of one size, whatever sizes the style offers.
    const QSize glyph(40, 40);
    QPixmap pixmap = style()->standardIcon(QStyle::StandardPixmap(icon)).pixmap(glyph);
    if (pixmap.size() != glyph)
        pixmap = pixmap.scaled(glyph, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    b->setIcon(QIcon(pixmap));
    b->setIconSize(glyph);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Three columns leave four gaps and two rows three; with ClientWidth 400 and ButtonWidth 100,
    // gapX is 25 and column 2 starts at 25 + 2 * 125 = 275, ending 25 short of the edge.
    const int gapX = (ClientWidth - 3 * ButtonWidth) / 4;
    const int gapY = (ClientHeight - 2 * ButtonHeight) / 3;
    b->setGeometry(gapX + column * (ButtonWidth + gapX), gapY + row * (ButtonHeight + gapY), ButtonWidth, ButtonHeight);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QAction* TfrmMainMenu::addItem(QMenu* menu, const QString& caption, std::function<void()> work,
                               std::function<bool()> offered)
{
    QAction* a = menu->addAction(caption);
    // Every menu item goes through run; the offered test, when given, joins m_offered.
    connect(a, &QAction::triggered, this, [this, work] { run(work); });
    if (offered)
        m_offered.push_back({a, std::move(offered)});
    return a;
}

QAction* TfrmMainMenu::addCommand(QMenu* menu, const QString& caption, TEffectorCommand command)
{
    // The run and the offered test both use the same effector command.
    return addItem(
        menu, caption, [this, command] { runCommand(command); }, [command] { return Effector().Offered(command); });
}

void TfrmMainMenu::run(const std::function<void()>& work)
{
    // The lambda returns true to RunGuarded whatever work does.
    RunGuarded([&] {
        work();
        return true;
    });
}

void TfrmMainMenu::runCommand(TEffectorCommand command)
{
    Effector().Run(command, this);
}

void TfrmMainMenu::RefreshOffered()
{
    for (const Offer& o : m_offered) {
        // The test is called again on every refresh; qobject_cast picks whether the target is
        // enabled as an action or as a widget.
        const bool on = o.offered();
        if (auto* action = qobject_cast<QAction*>(o.target))
            action->setEnabled(on);
        else if (auto* widget = qobject_cast<QWidget*>(o.target))
            widget->setEnabled(on);
    }
}

QAction* TfrmMainMenu::MenuAction(const QString& menu, const QString& item) const
{
    // A std::function so the search can call itself for submenus; it is depth-first and the first
    // text match wins, so item "A Program" under "Co&mmunicate" finds the Save Programs entry,
    // which was added first.
    const std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* a : actions) {
            if (a->text() == item)
                return a;
            if (a->menu())
                if (QAction* found = find(a->menu()->actions()))
                    return found;
        }
        return nullptr;
    };
    // The top-level text must match exactly, ampersand included; nullptr when the menu or the item
    // is not found.
    for (QAction* top : mnuMain->actions())
        if (top->text() == menu && top->menu())
            return find(top->menu()->actions());
    return nullptr;
}

void TfrmMainMenu::bbtnCommClick()
{
    TfrmCommMenu fm(this);
    fm.exec();
}

void TfrmMainMenu::bbtnSetupClick()
{
    {
        TfmSetup fm(this);
        fm.exec();
    }
    RefreshOffered();
    m_logic.FormActivate(m_closing);
}

void TfrmMainMenu::openPortMonitor(const QString& port)
{
    CreateHistory().ShowPortMonitor(port);
}

void TfrmMainMenu::RebuildDataMenu()
{
    RefreshOffered();
    const QList<QAction*> items = mnuData->actions();
    // Only the port entries added by the last rebuild are removed; deleteLater frees them once
    // control is back in the event loop.
    for (qsizetype i = m_fixedDataItems; i < items.size(); ++i) {
        mnuData->removeAction(items[i]);
        items[i]->deleteLater();
    }
    // Without polling windows only the fixed items remain.
    if (!HasPollingWindows())
        return;
    for (const QString& port : TMainMenuLogic::PortEntries()) {
        QAction* a = mnuData->addAction(port);
        // port is captured by value in the outer lambda; the inner one refers to that copy.
        connect(a, &QAction::triggered, this, [this, port] { run([&] { openPortMonitor(port); }); });
    }
}

bool TfrmMainMenu::event(QEvent* event)
{
    // The base class handles the event first and its result is returned unchanged.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) {
        RefreshOffered();
        // FormActivate receives m_closing, so an activation during closing can tell.
        run([&] { m_logic.FormActivate(m_closing); });
    }
    return handled;
}

void TfrmMainMenu::closeEvent(QCloseEvent* event)
{
    // Set before anything else so any FormActivate from here on sees the window closing.
    m_closing = true;
    // Stopping the timer keeps the calendar from starting more schedules.
    m_scheduler->Timer().Stop();
    // A prompted poll that is running finishes, and no picker follows it.
    if (tHistory* queue = History())
        queue->EndAsking();
    QMainWindow::closeEvent(event);
    // Emitted after the base class has handled the close.
    emit Closed();
}
