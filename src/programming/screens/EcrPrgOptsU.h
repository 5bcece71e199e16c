#pragma once
// The program set editor TfmEcrPrgOpts ("Edit Ecr - Program ID's"): one row
// per program of a register model with its name, its program set id (the
// only column that can be edited), when it was last sent and last received.
// A program's tables are named after its id, so two machines whose programs
// carry the same id share one set of program tables. An edited id takes
// effect on the program at once; closing the window gives every program
// the id of its row. tEcr::EditPrgIds shows it (the machine editor's "&Edit
// ECR", with the machine's program id as the default).

#include "EcrModelUnit.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QStyledItemDelegate;
class QWidget;

// What the editor does, without the window.
class ProgramIdEditor {
public:
    // Longest text a cell takes.
    static constexpr int CellLength = 20;

    ProgramIdEditor(tEcr& ecr, const QString& defaultPrgId);

    static QString Caption() { return QStringLiteral("Edit Ecr - Program ID's"); }
    static QStringList Headings();
    // "Never" for 0, else "dddd, mmmm d, yyyy, hh:mm AM/PM".
    static QString DateText(TDateTime when);

    const QString& DefaultPrgId() const { return m_default; }
    // Row 0 is the heading; rows 1.. the programs in the model's order.
    int RowCount() const { return int(m_ids.size()) + 1; }
    // The id of each program as GetPrgId answers it ("Default" when it has none).
    void Activate();
    // Columns: 0 name, 1 program id of the row, 2 last sent, 3 last saved;
    // row 0 the headings.
    QString CellText(int row, int column) const;
    // An edited id cell (column 1) handed back: the row keeps the text (cut
    // to CellLength) and its program takes it at once. An id a table name
    // cannot hold (";", characters outside Latin-1, ...) is refused with a
    // message and the row keeps its id. Other columns keep nothing.
    void SaveCell(int row, int column, const QString& text);
    // "&Set All Program ID's to Default": every row and program the default
    // id (refused as an edited id is).
    void SetAllToDefault();
    // The window closes: every program takes the id of its row.
    void Close();

private:
    tEcrPrg* prg(int row) const { return m_ecr->Prg(row); }
    tEcr* m_ecr;
    QString m_default;
    std::vector<QString> m_ids; // row 1 is m_ids[0]
};

class TfmEcrPrgOpts : public QDialog {
    Q_OBJECT
public:
    // CreateForEcr.
    TfmEcrPrgOpts(tEcr& ecr, const QString& defaultPrgId, QWidget* parent = nullptr);

    ProgramIdEditor& Editor() { return m_editor; }

    QTableWidget* OvcTable1 = nullptr;
    QPushButton* btnSetPrgId = nullptr;
    QPushButton* btnExit = nullptr;

    void btnSetPrgIdClick();
    void btnExitClick() { done(0); }
    // The editing of the current cell ends keeping its text; every program
    // takes the id of its row.
    void done(int result) override;

private:
    void fill();
    ProgramIdEditor m_editor;
    QStyledItemDelegate* m_delegate = nullptr;
    QWidget* m_openEditor = nullptr;
    bool m_filling = false;
};
