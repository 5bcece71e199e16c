#pragma once
// The "Schedule Overdue" prompt: a thin view over OverduePrompt, shown
// without waiting at the centre of the screen. It names the schedule, says
// that it was not run at its time and will run unless "Do Not Run" is
// pressed, and counts down after "Time Remaining:". It closes (and frees
// itself) once the prompt has run or declined the schedule.

#include <QWidget>

class QLabel;
class QPushButton;
class OverduePrompt;

class TfrmOvedueSched : public QWidget {
    Q_OBJECT
public:
    // Takes the prompt (it becomes the window's child).
    explicit TfrmOvedueSched(OverduePrompt* prompt, QWidget* parent = nullptr);

    OverduePrompt* Prompt() const { return m_prompt; }

    QLabel* lblSchedule;
    QLabel* lblTimeRemaining;
    QPushButton* btnRun;
    QPushButton* btnDoNotRun;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    OverduePrompt* m_prompt;
};
