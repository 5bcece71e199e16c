#pragma once
// The windows of the schedule calendar, thin views over the behaviours of
// ScheduleCalendar.h: TfrmCalendar ("Schedule Calendar"), the automatic set
// browser TAutoBrowser ("Auto scheduled sets browser") and editor
// TfrmAutoSchedule ("Auto Schedule options").
//
// Dragging is done with the mouse button held: a press on a list or a day
// and its release over a day cell (the button's release reaches the widget
// where it was pressed, so the drop is found from the release position).
//
// RegisterCalendarScreens() installs ExecuteCalendar as the Setup menu's
// calendar window (AppMenus.h), which offers the Calendar button from then on.

#include "ScheduleCalendar.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTimeEdit;
class QToolButton;
class TAHListBox;

// A press on a list or the grid that may become a drop on a day cell.
struct TCalendarDrag {
    QWidget* Source = nullptr;
    QString Name;
    QPoint Start;
    bool Moving = false;
};

class TfrmAutoSchedule : public QDialog {
    Q_OBJECT
public:
    // OK appends the set's line to `lines` (through the editor's checks).
    TfrmAutoSchedule(AutoSetEditor& editor, QStringList& lines, QWidget* parent = nullptr);

    TAHListBox *lstAllSchedules, *lstSchedulesInSet;
    QPushButton *btnAdd, *btnRemove, *btnClear, *btnOK, *btnCancel, *btnHelp;
    QDateEdit *cbxStartDate, *cbxEndDate;
    QRadioButton *rgpDaily, *rgpWeekly, *rgpMonthly, *rgpEveryday, *rgpWeekdays, *rgpEveryNDays;
    QCheckBox* cbxDays[7]; // cbxSunday ... cbxSaturday
    QSpinBox *spnNumDays, *spnNumWeeks, *spnDayOfMonth;
    QLabel *lblDays, *lblEveryWeeks, *lblWeeks, *lblDate;
    QMenu* mnuSetPopup;

    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEditor();
    void readControls();
    AutoSetEditor& m_edit;
    QStringList& m_lines;
    QWidget* m_dailyPanel;
    bool m_showing = false;
    TCalendarDrag m_drag;
};

class TAutoBrowser : public QDialog {
    Q_OBJECT
public:
    // Opens on the first set; "New" and "Edit" show the editor through `editor`.
    TAutoBrowser(QStringList& lines, const QStringList& allSchedules, TCalendarToday today, TAutoSetEditorRun editor,
                 QWidget* parent = nullptr);

    AutoSetBrowser& Browser() { return m_browser; }

    QLineEdit* edtCurrentSet;
    TAHListBox* lstSchedulesInSet;
    TAHListBox* lstAllSchedules; // hidden
    QPlainTextEdit* mmoDescription;
    QToolButton *btnPrev, *btnNext;
    QPushButton *btnNew, *btnEdit, *btnDelete, *btnClose, *btnHelp;

    // Shows the current set.
    void ShowSet();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void act(void (AutoSetBrowser::*op)());
    AutoSetBrowser m_browser;
};

class TfrmCalendar : public QDialog {
    Q_OBJECT
public:
    TfrmCalendar(CalendarScreen& screen, QWidget* parent = nullptr);
    ~TfrmCalendar() override;

    CalendarScreen& Screen() { return m_screen; }

    QTableWidget* grdCalendarDays;
    QWidget* gridArea;
    QLabel* pnlMonthName[4];
    TAHListBox *lstSchedules, *lstSchedulesOnDay;
    QTimeEdit* edtLoadTime;
    QPushButton *btnClear, *btnExit, *btnPrev, *btnNext, *btnShowBrowser, *btnAutoSets, *btnHelp;
    QWidget* pnlColorBrowser;
    QLabel* pnlColorScheme;
    TAHListBox* lstColorsSchedules;
    QLabel* shpColor;
    QToolButton *btnPrevSet, *btnDeleteSet, *btnChangeColor, *btnNextSet, *btnBrowserHelp;
    QMenu *mnuDaySchedPopup, *mnuGridPopup;
    QAction *mnuDayCut, *mnuDayCopy, *mnuDayPaste, *mnuDayDelete, *mnuDayAuto;
    QAction *mnuGridCut, *mnuGridCopy, *mnuGridPaste, *mnuGridColor;

    // The grid cell under a point of the screen; (-1, -1) outside the grid
    // or on the day list.
    QPoint CellAt(const QPoint& globalPos) const;
    // The centre of a cell, in the grid viewport's coordinates.
    QPoint CellCentre(int column, int row) const;
    // Shows the screen's state.
    void Refresh();

    // How the automatic set editor and browser are shown (tests replace them).
    TAutoSetEditorRun RunEditor;
    std::function<void(TAutoBrowser&)> RunBrowser;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void done(int result) override;

private:
    void act(const std::function<void()>& work);
    QString dayListChoice() const;
    void openAutoBrowser();
    CalendarScreen& m_screen;
    AutoSetEditor m_editor;
    TCalendarDrag m_drag;
};

// The calendar run of the Setup menu: the window over the four lists,
// which hold the edited contents afterwards. A file that does not read
// raises its conversion error before the window opens.
void ExecuteCalendar(QStringList& calendar, const QStringList& scheduleIds, QStringList& colors, QStringList& autoSets,
                     QWidget* owner);
void RegisterCalendarScreens();
