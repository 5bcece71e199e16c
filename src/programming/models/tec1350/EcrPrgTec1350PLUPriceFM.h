#pragma once
// The 1350's PLU price change screen TfrmEcrPrgTec1350PLUPrice: the shared
// price change list (PriceChangeEditor.h) over the 1350's PLUs. OK writes
// each listed price into its PLU and stamps its "DtModified" with the
// family's clock, so the next price change send, which rebuilds the list
// from the PLUs changed since the last send, carries it.

#include "PriceChangeEditor.h"

PriceChangeSpec Tec1350PriceChangeSpec();

class TfrmEcrPrgTec1350PLUPrice : public TfrmPriceChange {
public:
    TfrmEcrPrgTec1350PLUPrice(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
};
