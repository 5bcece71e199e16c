#pragma once
// Screens over fixed rows of program tables, written as data: each control
// (a cell) stands for one field of one numbered row, of the screen's own
// program or of another program of the same register model. Rows are found
// by their number (the table's first field), never by their place.
//
//   PrgCellsLayout l{.Class = "TFrmEcrPrgTec1535CouponStatus"};
//   l.Cells.push_back({.Name = "chkTax1", .Label = "Tax 1 Taxable", .Row = 1, .Field = "Tax1",
//                      .Kind = PrgCellKind::Check, .Group = " Store Coupon "});
//   PrgCellsScreen s(prg.OpenPrgTable(), &prg, l);
//   s.Activate();                 // every cell from its row
//   s.SetChecked("chkTax1", true);
//   s.OkClick();                  // the checks, then every row written
//
// The cells are a working copy: they are loaded when the screen is shown and
// written on OK, so Cancel, Escape and the close box leave the tables as
// they were. OK runs the layout's checks in their order, then refuses a
// choice with nothing chosen and any value the register's record cannot
// hold (each row packed as a send packs it) before it stores anything; then
// it writes every row in one transaction, creating a missing row with its
// number. A refusal shows its message and names the cell to focus.

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

class QTabWidget;

enum class PrgCellKind : uint8_t { Edit, Check, Choice };

struct PrgCell {
    QString Name = {};  // the control's object name
    QString Label = {}; // the text beside it, or a check box's caption
    int Row = 1;   // the number of its row
    QString Field = {};
    PrgCellKind Kind = PrgCellKind::Edit;
    int MaxLen = 0;     // an edit's characters; 0: the field's own size
    QStringList Items = {}; // a choice's items: item i stands for the value i + ItemBase
    int ItemBase = 0;
    QString Program = {};   // the class of another program of the model; empty: the screen's own
    QString Group = {};     // the group box it stands in; empty: none
    QString Page = {};      // the page of a tab control; empty: none
};

class PrgCellsScreen;

struct PrgCellsLayout {
    QString Class = {}; // the screen's class name
    std::vector<PrgCell> Cells = {};
    int Columns = 1; // group boxes side by side on a page
    // After loading: the texts as the screen shows them.
    std::function<void(PrgCellsScreen&)> Loaded = {};
    // The screen's own checks, in their order, before anything is stored;
    // false when one refused (it called Refuse).
    std::function<bool(PrgCellsScreen&)> Check = {};
    // A row's cells written, before the row is checked and posted: the
    // fields the screen derives from its cells.
    std::function<void(PrgCellsScreen&, const QString& program, int row, TableCursor& table)> BeforePost = {};
};

class PrgCellsScreen : public PrgCtrlScreen {
public:
    PrgCellsScreen(TableCursor& table, tEcrPrg* prg, const PrgCellsLayout& layout);
    ~PrgCellsScreen() override;

    const PrgCellsLayout& Layout() const { return *m_layout; }

    // FormActivate: every cell from its row (a missing row: an empty edit,
    // a clear box, the first item). The table stays in browse state.
    void Activate() override;
    // btnOKClick: checks, then stores every row, then closes.
    void OkClick(int tag = 0) override;

    QString Text(const QString& cell) const;
    void SetText(const QString& cell, const QString& text);
    bool Checked(const QString& cell) const;
    void SetChecked(const QString& cell, bool on);
    // The item index; -1: nothing chosen.
    int Choice(const QString& cell) const;
    void SetChoice(const QString& cell, int index);
    const PrgCell& CellNamed(const QString& cell) const;
    // The cell's name in messages: its group and label.
    QString Caption(const PrgCell& cell) const;

    // Shows the message and asks for the cell's focus; answers false.
    bool Refuse(const QString& cell, const QString& message);
    // The cell refused last (empty: none); the window focuses its control.
    QString FocusCell;
    std::function<void(const QString& cell)> OnRefused;

    // The table of a cell's program: the screen's own, or another program
    // of the model opened for the screen; null when the model has none.
    TableCursor* TableOf(const QString& program);

private:
    size_t indexOf(const QString& cell) const;
    // Each row's cells written into the row and checked against the
    // register's record; with store, posted, else cancelled.
    bool writeRows(bool store);
    bool writeCell(const PrgCell& cell, const QVariant& value, TableCursor& t);

    const PrgCellsLayout* m_layout;
    std::vector<QVariant> m_values;
    std::map<QString, TableCursor*> m_others; // opened here, closed when the screen goes
};

// The window: the cells in their group boxes (and pages), loaded after each
// activation and read back before OK.
class TFrmEcrPrgCells : public TFrmEcrPrgMntCtrl {
public:
    TFrmEcrPrgCells(TableCursor& table, tEcrPrg* prg, const PrgCellsLayout& layout, QWidget* parent = nullptr);
    ~TFrmEcrPrgCells() override;
    PrgCellsScreen& Cells() const { return *m_cells; }
    // The control of a cell.
    QWidget* Control(const QString& cell) const;
    QTabWidget* Pages = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    PrgCellsScreen* m_cells;
    std::vector<QWidget*> m_controls;
};

// Registers the window of a layout under the layout's class name; the
// layout lives as long as the program.
void RegisterPrgCellsScreen(const PrgCellsLayout& layout);
// The layout registered under a class name; null when there is none.
const PrgCellsLayout* FindPrgCellsLayout(const QString& className);
