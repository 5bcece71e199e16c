#pragma once
// The department preset price change screen TfrmEcrPrgTecDptPrstPrc: the
// price change list (PriceChangeEditor.h) of pending department changes
// ("Code", "Unit Price" and the preset flag "Price") against the model's
// department program. Departments are found by "Code", never by their place
// in the table (a received table numbers its rows by "Number"); the list
// holds 99 rows on the FS 1650 and MA 1650, else 60.
//
//   DptPrstPrcScreen s(prg.OpenPrgTable(), &prg);
//   s.Activate();
//   s.SelectCode(s.Codes().indexOf("12"));   // new price pre-filled from the department
//   s.NewPrice = "$4.25";
//   s.Add();
//   s.OkClick();                              // department 12 gets 4.25

#include "PriceChangeEditor.h"

// The price change list of a department program of the model owning `prg`.
PriceChangeSpec DeptPresetPriceSpec(tEcrPrg* prg);

class DptPrstPrcScreen : public PriceChangeScreen {
public:
    DptPrstPrcScreen(TableCursor& table, tEcrPrg* prg) : PriceChangeScreen(table, prg, DeptPresetPriceSpec(prg)) {}

    // The department program of a model name: "Ma1650", "Ma1450" and
    // "Fs1650" their own, any other the FS 1450's.
    static QString DeptClassOf(const QString& modelName);
    // Rows the change table may hold: 99 on the FS 1650 and MA 1650, else 60.
    static int RowLimit(const QString& modelName);
};

class TfrmEcrPrgTecDptPrstPrc : public TfrmPriceChange {
public:
    TfrmEcrPrgTecDptPrstPrc(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);

    // The list's grid and navigator under their names on this screen.
    QTableView* grdDeptPrice;
    QList<QToolButton*> navPLUPrice; // First, Prior, Next, Last
};
