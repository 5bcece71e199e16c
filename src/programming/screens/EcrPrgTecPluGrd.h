#pragma once
// The TEC PLU grid TfrmEcrPrgTecPluGrd: the shared PLU grid window over the
// TEC table (TecPluGridScreen, TecPluGridSpec()): the PLU number box and the
// descriptor, "&Listing Export", no Verify or Fill Blanks. The PLU grids of
// the TEC models whose PLU tables carry "PLU Code" and "PLU Name" derive
// from it.

#include "PluGridWindows.h"

class TfrmEcrPrgTecPluGrd : public TfrmPluGrid {
    Q_OBJECT
public:
    TfrmEcrPrgTecPluGrd(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr)
        : TfrmPluGrid(std::make_unique<TecPluGridScreen>(table, prg), parent)
    {
    }
    TecPluGridScreen& PluScreen() const { return static_cast<TecPluGridScreen&>(TfrmPluGrid::PluScreen()); }
};
