#pragma once
// The "View Comm Log" window TfrmViewComLog, a thin view over
// TViewComLogLogic: the log as a grid ("ID", "Result", "MachineID",
// "StoreNumber", "MachineNumber", "CommType", "StartTime", "EndTime",
// "Duration"), the status lines of the chosen session below it, a navigator
// (first, prior, next, last, delete, refresh), and "Print Log", "Print
// Table" and "Export Log". The columns are at least as wide as their titles.

#include <QDialog>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TableModel;
class TViewComLogLogic;

class TfrmViewComLog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmViewComLog(QWidget* parent = nullptr);
    ~TfrmViewComLog() override;

    TViewComLogLogic& Logic() { return *m_logic; }

    QTableView* grdTblLogs;
    QPlainTextEdit* mmoLog;
    QPushButton* btnPrint;
    QPushButton* btnPrintTable;
    QPushButton* BtnExport;
    // The navigator's buttons: first, prior, next, last, delete, refresh.
    QToolButton* nbFirst;
    QToolButton* nbPrior;
    QToolButton* nbNext;
    QToolButton* nbLast;
    QToolButton* nbDelete;
    QToolButton* nbRefresh;

    // Shows the cursor's current row: selected in the grid, its lines below.
    void ShowCurrent();

private:
    void navigate(QToolButton* button);
    void printTable();
    void exportLog();

    std::unique_ptr<TViewComLogLogic> m_logic;
    TableModel* m_model = nullptr;
};
