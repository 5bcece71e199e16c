#pragma once
// The action picker TfmActnSelect ("Select Action"): one line per action
// kind, named by its title ("PROGRAM SEND", "PROGRAM RECEIVE", "REPORT
// POLL"). Clicking a line (or selecting it with an arrow key) closes the
// window with OK (a click that belongs to the double click that opened the
// window is ignored); tActn::SelectAction then runs that kind's own selection
// (the program or report picker and its options) on the model.

#include <QDialog>

class QListWidget;
class QPushButton;

class TfmActnSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfmActnSelect(const QStringList& titles, QWidget* parent = nullptr);

    // The line chosen, or -1.
    int ChosenIndex() const { return m_chosen; }

    QListWidget* lbActions = nullptr;
    QPushButton* btnCancel = nullptr;

    void lbActionsClick();

private:
    int m_chosen = -1;
};
