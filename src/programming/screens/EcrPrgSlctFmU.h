#pragma once
// The program picker TfmEcrPrgSlct ("Program Selector"): the programs of a
// register model to send, to receive (save) or to maintain, by name, in a
// sorted list. The single-choice form closes as soon as a name is clicked;
// the multiple-choice form returns the selected names, in list order, on
// "Accept". tEcr::SelectAPrg and tEcr::SelectPrgs show it through the
// installed program picker (EcrProgramPickerWindow).

#include "EcrModelUnit.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// What the picker does, without the window.
class ProgramPicker {
public:
    // The lines are the model's program names of the kind (PickPrgsToSend,
    // PickPrgsToSave, PickPrgsToMaint) in the sorted list's order; another
    // kind lists nothing.
    ProgramPicker(tEcr& ecr, int kind, bool singlePick);

    // "Program Selector" for the single choice; by kind for the multiple
    // choice: "Programs To Send", "Programs To Save", "Programs To Maintain".
    static QString Caption(int kind, bool singlePick);
    static QString Prompt() { return QStringLiteral("Select a program or cancel"); }

    tEcr& PickerEcr() const { return *m_ecr; }
    bool SinglePick() const { return m_single; }
    QString Caption() const { return Caption(m_kind, m_single); }
    const QStringList& Lines() const { return m_lines; }

    // A line was clicked: in the single choice the picked program is a copy
    // of the model's program of that name and the window closes with OK;
    // the multiple choice ignores it.
    void Click(const QString& line);
    // "Accept" with the rows (0-based) selected: nothing while the list is
    // empty; else the chosen programs are the selected lines in list order,
    // each with a copy of its program, and the window closes with OK.
    void Accept(const QList<int>& selectedRows);
    // "Cancel" (or the communication watchdog): nothing chosen, Cancel.
    void Cancel();

    // mrNone while open, then mrOk or mrCancel.
    int ModalResult() const { return m_result; }
    std::unique_ptr<tEcrPrg> TakePickedPrg() { return std::move(m_picked); }
    TEcrPrgChoices TakePickedList() { return std::move(m_pickedList); }

private:
    tEcr* m_ecr;
    int m_kind;
    bool m_single;
    QStringList m_lines;
    std::unique_ptr<tEcrPrg> m_picked;
    TEcrPrgChoices m_pickedList;
    int m_result = 0;
};

class TfmEcrPrgSlct : public QDialog {
    Q_OBJECT
public:
    // CreateSingle / CreateMulti: the picker over the model's list of the kind.
    TfmEcrPrgSlct(tEcr& ecr, int kind, bool singlePick, QWidget* parent = nullptr);

    ProgramPicker& Picker() { return m_picker; }

    QListWidget* lbPrgSlct = nullptr;
    QLabel* lblPrgSlct = nullptr;
    QPushButton* Accept = nullptr; // shown only for the multiple choice
    QPushButton* btnCancel = nullptr;

    void lbPrgSlctClick();
    void AcceptClick();
    // Bound to "Cancel"; the communication window's watchdog calls it too.
    void btnCancelClick();
    void reject() override;

private:
    ProgramPicker m_picker;
};

// The program pickers and the program set editor that the register model
// uses once installed.
class EcrProgramPickerWindow : public IEcrProgramPicker {
public:
    std::unique_ptr<tEcrPrg> SelectAPrg(tEcr& ecr, int kind) override;
    std::optional<TEcrPrgChoices> SelectPrgs(tEcr& ecr, int kind) override;
    void EditPrgIds(tEcr& ecr, const QString& defaultPrgId) override;
};
