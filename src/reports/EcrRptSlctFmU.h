#pragma once
// The report picker "Report Selection": the user picks one report type of a
// register model by its name. Choosing a line closes the window at once;
// there is no accept button. tEcr::SelectARpt shows it through the installed
// report picker (RegisterReportClasses installs this window).

#include "EcrModelUnit.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// What the picker does, without the window.
class ReportPicker {
public:
    // CreateForEcr: the lines are the model's report names, each once, alphabetical.
    explicit ReportPicker(tEcr& ecr);

    static QString Caption() { return QStringLiteral("Report Selection"); }
    static QString Prompt() { return QStringLiteral("Select a report  or cancel"); }

    tEcr& PickerEcr() const { return *m_ecr; }
    const QStringList& Lines() const { return m_lines; }

    // A line was selected (by mouse or keyboard): the chosen report is a copy
    // of the model's first report of that name, and the window closes with OK.
    void Choose(const QString& line);
    // Cancel, the close control or the watchdog: no report, the window closes with Cancel.
    void Cancel();

    // mrNone while open, then mrOk or mrCancel.
    int ModalResult() const { return m_result; }
    const tEcrRpt* ChosenRpt() const { return m_chosen.get(); }
    std::unique_ptr<tEcrRpt> TakeChosenRpt() { return std::move(m_chosen); }

private:
    tEcr* m_ecr;
    QStringList m_lines;
    std::unique_ptr<tEcrRpt> m_chosen;
    int m_result = 0;
};

class TfmEcrRptSlct : public QDialog {
    Q_OBJECT
public:
    // Lines visible in the list; the list is exactly that many lines high.
    static constexpr int VisibleLines = 12;

    explicit TfmEcrRptSlct(tEcr& ecr, QWidget* parent = nullptr);

    ReportPicker& Picker() { return m_picker; }

    QListWidget* lbRptSlct = nullptr;
    QLabel* lblRptSlct = nullptr;
    QPushButton* btnCancel = nullptr;

    // Bound to every change of the list's selection (MakeChoosingList: a
    // click that belongs to the double click that opened the window is
    // ignored; arrow keys choose at once).
    void lbRptSlctClick();
    // Bound to "Cancel"; the communication watchdog calls it too.
    void btnCancelClick();

    // The window's own close control cancels.
    void reject() override;

private:
    ReportPicker m_picker;
};

// The report picker that tEcr::SelectARpt uses once installed: shows
// TfmEcrRptSlct modally and answers its chosen report.
class EcrReportPickerWindow : public IEcrReportPicker {
public:
    std::unique_ptr<tEcrRpt> SelectARpt(tEcr& ecr) override;
};
