#pragma once
// The polled-data viewer's windows, thin views over their behaviour:
//   TfrmAllPolls     "All Polls": the navigator (First, Prior, Next, Last,
//                    Delete), "Zero Skip", Print, Preview, Export,
//                    Consolidate, and the grid of poll header rows
//                    (AllPollsViewer); Delete and the four commands are
//                    offered only while there is a poll;
//   TfrmConsolidate  "Consolidation Ranges" (ConsolidationRanges::Parse);
//   TfrmStatus       "Consolidation Status": the step under way and a
//                    progress bar (IConsolidationStatus);
//   PolledDataWindows  the viewer's dialogs made of these windows and the
//                    save dialog of the export.

#include "AllPollsViewer.h"

#include <QDialog>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;
class TableModel;
class TextCellDelegate;

// The real windows of the viewer's dialogs.
class PolledDataWindows : public IPolledDataDialogs {
public:
    explicit PolledDataWindows(QWidget* parent) : m_parent(parent) {}
    bool AskExportFile(QString& fileName) override;
    std::optional<ConsolidationRanges> AskRanges() override;
    std::unique_ptr<IConsolidationStatus> OpenStatus() override;

private:
    QWidget* m_parent;
};

class TfrmAllPolls : public QDialog {
    Q_OBJECT
public:
    // The viewer with the given dialogs (nullptr: the real windows).
    explicit TfrmAllPolls(QWidget* parent = nullptr, IPolledDataDialogs* dialogs = nullptr);
    ~TfrmAllPolls() override;

    AllPollsViewer& Viewer() const { return *m_viewer; }

    QWidget* DBNavigator;
    QToolButton* btnFirst;
    QToolButton* btnPrior;
    QToolButton* btnNext;
    QToolButton* btnLast;
    QToolButton* btnDelete;
    QCheckBox* cbxZeroSkip;
    QPushButton* btnPrint;
    QPushButton* BtnPreview;
    QPushButton* btnExport;
    QPushButton* btnCons;
    QTableView* DBGrid1;

protected:
    // The first show fits the columns to the rows the grid shows.
    void showEvent(QShowEvent* event) override;

private:
    // Shows the behaviour's current row and selection in the grid.
    void showState();
    void cellClicked(const QModelIndex& index);

    std::unique_ptr<PolledDataWindows> m_windows;
    std::unique_ptr<AllPollsViewer> m_viewer;
    TableModel* m_model = nullptr;
    TextCellDelegate* m_cells = nullptr;
    bool m_showing = false;
    bool m_sized = false;
};

class TfrmConsolidate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsolidate(QWidget* parent = nullptr);

    // The ranges accepted by OK.
    const std::optional<ConsolidationRanges>& Ranges() const { return m_ranges; }

    QDateEdit* BeginDate;
    QDateEdit* StopDate;
    QLineEdit* edtFirstStore;
    QLineEdit* edtLastStore;
    QLineEdit* edtFirstMachine;
    QLineEdit* edtLastMachine;
    QComboBox* cbxType;
    QComboBox* cbxArea;
    QCheckBox* cbxExport;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // OK: accepted with valid ranges, else "Options Not OK" and the dialog stays.
    void btnOKClick();

private:
    std::optional<ConsolidationRanges> m_ranges;
};

class TfrmStatus : public QWidget, public IConsolidationStatus {
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget* parent = nullptr);

    void SetStatus(const QString& text) override;
    void ShowProgress() override;
    void StepProgress() override;

    QLabel* lblStatus;
    QProgressBar* brProgress;
};
