#pragma once
// The schedule runner window "Schedule": a thin view over RunningSchedule.
// The list shows one line per event in the colour of its status (Pending
// black, In Process blue, Successfull green, Partial maroon, Failed red),
// the next event on yellow; "Next Poll in: " and the time left below it.
// "&Print" prints the lines on the default printer in the list's font;
// "&Cancel" closes the window, which frees itself, its runner and the
// schedule.

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class RunningSchedule;

class TfmSchedule : public QWidget {
    Q_OBJECT
public:
    // Takes the runner (it becomes the window's child).
    explicit TfmSchedule(RunningSchedule* run, QWidget* parent = nullptr);

    RunningSchedule* Run() const { return m_run; }

    // The colour of an event status in the list.
    static QColor StatusColor(int status);

    QListWidget* lbSchedule;
    QLabel* lbNextPollTime;
    QPushButton* btnPrint;
    QPushButton* btnCancel;

private:
    void refresh();
    void print();
    RunningSchedule* m_run;
};
