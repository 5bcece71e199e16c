#pragma once
// The SL 9000 PLU sale list screen TfrmEcrPrgTecSL9000PLUSale ("PLU Sale
// List"): the shared sale list editor (PluSaleEditor.h) over the PLU table of
// the scale's ROM, searched by "PLU_Number" or "UPC_Number". A sale price is
// rounded to the cent (the scale's lists take the cents of a longer price).

#include "PluSaleEditor.h"

namespace Sl9000Screens {
const PluSaleSpec& SaleSpec();
} // namespace Sl9000Screens

class TfrmEcrPrgTecSL9000PLUSale : public TfrmPluSaleEditor {
public:
    TfrmEcrPrgTecSL9000PLUSale(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr)
        : TfrmPluSaleEditor(table, prg, Sl9000Screens::SaleSpec(), parent)
    {
    }
};
