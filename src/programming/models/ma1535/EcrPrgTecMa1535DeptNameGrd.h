#pragma once
// The number+name grid TfrmEcrPrgTecMa1535DeptNameGrd of the MA 1535
// programs whose rows come only from the register (department groups, the
// messages; the PLU side tables later): the generic grid without new rows
// (no Insert, Delete or Copy, and an empty table begins none), its first
// column, the row's number, shown but not edited, and no Detail.

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"

class NameGridScreen : public PrgGridScreen {
public:
    using PrgGridScreen::PrgGridScreen;
    // The grid's activation; a row the base began on an empty table is dropped.
    void Activate() override;
};

class TfrmEcrPrgTecMa1535DeptNameGrd : public TFrmEcrPrgMntGrd {
public:
    TfrmEcrPrgTecMa1535DeptNameGrd(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
};
