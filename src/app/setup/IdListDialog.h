#pragma once
// The frame of the machine, script and schedule lists: a list of ids on the
// left, a column of buttons on the right, room below for more controls.
// Each button's work runs guarded (a failure is shown by the global error
// handler) and the list is shown again afterwards.

#include <QDialog>
#include <functional>

class QGridLayout;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// Fills the list with the lines, that row selected (-1: none), without
// reporting the changes as the user's.
void FillListWidget(QListWidget& list, const QStringList& lines, int selected);

class TIdListDialog : public QDialog {
    Q_OBJECT
public:
    TIdListDialog(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QListWidget* IdList() const { return m_list; }
    // A button at the foot of the column.
    QPushButton* AddButton(const char* name, const QString& caption, const QString& hint = {});
    // Controls added here go below the list and the buttons.
    QVBoxLayout* Below() const { return m_below; }

    // Shows the ids with that row selected (-1: none).
    void ShowIds(const QStringList& ids, int selected);
    // Runs the work guarded, then Refresh().
    void Act(const std::function<void()>& work);
    // Runs the choice guarded; True closes the window with OK.
    void CloseWhen(const std::function<bool()>& choose);

    // The selected row changed by the user (-1: none).
    std::function<void(int row)> RowChanged;
    // A row was double-clicked.
    std::function<void()> DoubleClicked;

protected:
    virtual void Refresh() = 0;

private:
    QListWidget* m_list;
    QVBoxLayout* m_buttons;
    QVBoxLayout* m_below;
};
