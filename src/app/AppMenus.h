#pragma once
// The two button menus of the main window: the Communications Menu
// TfrmCommMenu (nine commands that queue work on a register) and the Setup
// Menu TfmSetup (schedules, machines, scripts, exports, preferences and the
// calendar). Their buttons run the dispatcher's commands and leave the menu
// open; a button whose command is not offered (Effector.h) is disabled.
// Alt+X closes either menu.

#include "Effector.h"

#include <QDialog>
#include <functional>
#include <vector>

class QGridLayout;
class QPushButton;

// One button of a button menu.
struct TMenuButton {
    QPushButton* Button;
    std::function<void()> Run;
    std::function<bool()> Offered;
    bool DisableWhileRunning;
};

class TButtonMenu : public QDialog {
    Q_OBJECT
public:
    const std::vector<TMenuButton>& Buttons() const { return m_buttons; }
    QPushButton* ButtonByCaption(const QString& caption) const;
    // Enables exactly the buttons whose command is offered now.
    void RefreshOffered();

protected:
    TButtonMenu(const QString& objectName, const QString& caption, int columns, QWidget* parent);
    QPushButton* AddButton(const QString& objectName, const QString& caption, std::function<void()> run,
                           std::function<bool()> offered, bool disableWhileRunning = false);
    // A button that runs a dispatcher command.
    QPushButton* AddCommand(const QString& objectName, const QString& caption, TEffectorCommand command,
                            bool disableWhileRunning = false);
    // Key preview: the menu sees every key released in it first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void clicked(size_t index);
    QGridLayout* m_grid;
    int m_columns;
    std::vector<TMenuButton> m_buttons;
};

class TfrmCommMenu : public TButtonMenu {
    Q_OBJECT
public:
    explicit TfrmCommMenu(QWidget* parent = nullptr);
};

// The calendar window: edits the lines of "calendar.txt", "colors.txt" and
// "autosets.txt" in place, over the ids of the stored schedules.
using TCalendarWindow = std::function<void(QStringList& calendar, const QStringList& scheduleIds,
                                           QStringList& colors, QStringList& autosets, QWidget* owner)>;
// The calendar window, as the calendar library supplies it (an empty
// function detaches it); the Calendar button is offered once it is there.
void RegisterCalendarWindow(TCalendarWindow window);
bool HasCalendarWindow();

// The calendar run over the data folder: reads the three files (a missing
// one is empty), drops every automatic-set line that holds none of the
// schedule ids (as a substring), runs the window over the lists and writes
// all three files back, whatever the window did.
void RunCalendarFiles(const QString& dataFolder, const QStringList& scheduleIds, const TCalendarWindow& window,
                      QWidget* owner);

class TfmSetup : public TButtonMenu {
    Q_OBJECT
public:
    explicit TfmSetup(QWidget* parent = nullptr);
    // The Calendar button: the calendar run over the data folder and the
    // stored schedules (LoadScheduleList), the button disabled throughout.
    void btnCalClick();
};
