#pragma once
// The main window TfrmMainMenu "Vantrel Systems": six large buttons
// (Communicate, Data, Maintain, Setup, Help, Exit), the menus mnuMain, the
// keyboard shortcuts of the buttons (F1 too for Help: the contents) and the
// calendar scheduler with the schedule runner. Its behaviour lives in
// TMainMenuLogic (start-up work, activation), in the dispatcher TdmEffector
// (the commands) and in CalendarScheduler; closing it ends the program. Work
// started by hand that ends with failed events is told in a message box
// naming each and why.

#include "DdeQBServer.h"
#include "Effector.h"
#include "MainMenuLogic.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class CalendarScheduler;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class ScheduleRunHost;
class WallClock;

// "Open Data Directory" where no file manager opens the folder.
QString NoFileManagerText(const QString& folder);

class TfrmMainMenu : public QMainWindow {
    Q_OBJECT
public:
    // The client area and the buttons' size.
    static constexpr int ClientWidth = 419, ClientHeight = 277;
    static constexpr int ButtonWidth = 96, ButtonHeight = 87;

    // FormCreate: the data folder is read, the schedule runner installed
    // and the calendar scheduler started on the clock (its first tick after
    // a second, then every minute).
    explicit TfrmMainMenu(WallClock& clock, QWidget* parent = nullptr);
    // The same on the system's clock.
    explicit TfrmMainMenu(QWidget* parent = nullptr);
    ~TfrmMainMenu() override;

    TMainMenuLogic& Logic() { return m_logic; }

    QToolButton* bbtnComm;
    QToolButton* bbtnData;
    QToolButton* bbtnMaint;
    QToolButton* bbtnSetup;
    QToolButton* bbtnHelp;
    QToolButton* BBtnClose;
    QMenuBar* mnuMain;
    QMenu* mnuData;
    QPlainTextEdit* Memo1; // the calendar scheduler's log, not shown
    // The data exchange interface, its time-outs on the window's clock;
    // every conversation minimises the window. The program starts it
    // (TRuvelloShell::Run).
    TDdeQBServer ddeQBServer;

    CalendarScheduler& Scheduler() const { return *m_scheduler; }
    ScheduleRunHost& ScheduleRuns() const { return *m_runs; }

    // The buttons' handlers.
    void bbtnCommClick();  // the Communications Menu, modal
    void bbtnSetupClick(); // the Setup Menu, modal, then the activation steps again
    // Rebuilds the Data menu: its first four items, then one item per queue
    // that holds events, each opening that queue's monitor.
    void RebuildDataMenu();

    // What the window asks of the desktop (tests replace them).
    // The file manager on a folder; when none opens, NoFileManagerText.
    std::function<void(const QString& folder)> OpenFolder;
    std::function<void(const QString& topic)> ShowHelp;    // a help topic
    std::function<void()> ShowAbout;                       // the about box, modal

    // The action of a menu item, by its menu and caption ("&Data", "History").
    QAction* MenuAction(const QString& menu, const QString& item) const;
    // Enables the menu items and buttons whose commands are offered now.
    void RefreshOffered();

signals:
    // The window closed: the program ends.
    void Closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QToolButton* addButton(const QString& name, const QString& caption, const QString& hint, int icon, int column,
                           int row);
    QAction* addItem(QMenu* menu, const QString& caption, std::function<void()> run,
                     std::function<bool()> offered = {});
    QAction* addCommand(QMenu* menu, const QString& caption, TEffectorCommand command);
    void run(const std::function<void()>& work);
    void runCommand(TEffectorCommand command);
    void openPortMonitor(const QString& port);

    TMainMenuLogic m_logic;
    std::unique_ptr<ScheduleRunHost> m_runs;
    std::unique_ptr<CalendarScheduler> m_scheduler;
    bool m_closing = false;
    int m_fixedDataItems = 0;
    std::function<void(const QString&)> m_previousJobHandler;
    // Menu items, shortcuts and buttons enabled only while their command is offered.
    struct Offer {
        QObject* target;
        std::function<bool()> offered;
    };
    std::vector<Offer> m_offered;
};
