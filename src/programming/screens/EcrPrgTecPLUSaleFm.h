#pragma once
// The PLU sale list screen TfrmEcrPrgTecPLUSale, the detail screen of the TEC
// registers' PLU Sale program: the shared sale list editor (PluSaleEditor.h)
// over the model's PLU table ("PLU Code", "PLU Name", "Preset Price"). "Search
// By" offers the PLU table's indexes but one (the MA 1650 drops its first, the
// others their third); Find First takes the first PLU whose field begins with
// the text; a sale price is read as the register's prices are, so a price of
// more than two decimals is refused.
//
//   PluSaleScreen s(saleProgram.OpenPrgTable(), &saleProgram);
//   s.Activate();                 // the list's items, the PLU table
//   s.Plus()->Locate("PLU Code", {1234});
//   s.SalePrice = "1.49";
//   s.Add();                      // item "1234", its name, "$1.99", "$1.49"
//   s.OkClick();                  // "List Items" written, the row posted

#include "PluSaleEditor.h"

// The TEC sale list's table.
const PluSaleSpec& TecPluSaleSpec();

class PluSaleScreen : public PluSaleEditor {
public:
    PluSaleScreen(TableCursor& table, tEcrPrg* prg) : PluSaleEditor(table, prg, TecPluSaleSpec()) {}
};

class TfrmEcrPrgTecPLUSale : public TfrmPluSaleEditor {
public:
    TfrmEcrPrgTecPLUSale(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr)
        : TfrmPluSaleEditor(std::make_unique<PluSaleScreen>(table, prg), parent)
    {
    }
    PluSaleScreen& SaleScreen() const { return static_cast<PluSaleScreen&>(TfrmPluSaleEditor::SaleScreen()); }
};
