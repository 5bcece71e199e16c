#pragma once
// The main window TfrmMainMenu "Vantrel Systems": six large buttons
// (Communicate, Data, Maintain, Setup, Help, Exit), the menus mnuMain, the
// keyboard shortcuts of the buttons and the calendar timer. Its behaviour
// lives in TMainMenuLogic (start-up work, activation) and in the dispatcher
// TdmEffector (the commands); closing it ends the program.

#include "Effector.h"
#include "MainMenuLogic.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>

class QMenu;
class QPlainTextEdit;
class QToolButton;

class TfrmMainMenu : public QMainWindow {
    Q_OBJECT
public:
    // The client area and the buttons' size.
    static constexpr int ClientWidth = 419, ClientHeight = 277;
    static constexpr int ButtonWidth = 96, ButtonHeight = 87;

    // FormCreate: the data folder is read and the timer started.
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
    QTimer theTimer;

    // The buttons' handlers.
    void bbtnCommClick();  // the Communications Menu, modal
    void bbtnSetupClick(); // the Setup Menu, modal, then the activation steps again
    // Rebuilds the Data menu: its first four items, then one item per queue
    // that holds events, each opening that queue's monitor.
    void RebuildDataMenu();
    // The calendar timer's handler: the timer stops, its interval becomes a
    // minute, the scheduler ticks, and the timer runs again, unless the tick
    // failed (the error is shown and the calendar stays stopped).
    void theTimerTimer();

    // What the window asks of the desktop (tests replace them).
    std::function<void(const QString& folder)> OpenFolder; // the file manager on a folder
    std::function<void(const QString& topic)> ShowHelp;    // a help topic
    std::function<void()> ShowAbout;                       // the about box, modal
    // The calendar scheduler's tick; empty until a scheduler is attached.
    std::function<void()> CalendarTick;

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
    bool m_closing = false;
    int m_fixedDataItems = 0;
    // Menu items, shortcuts and buttons enabled only while their command is offered.
    struct Offer {
        QObject* target;
        std::function<bool()> offered;
    };
    std::vector<Offer> m_offered;
};
