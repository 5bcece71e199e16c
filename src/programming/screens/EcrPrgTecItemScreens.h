#pragma once
// What the screens of the generic TEC programs edited through lists and
// grids share: the register model that owns the program, rows found by
// their "Number", prices of the form "$1234.56", and the registration of
// their windows (the financial report items TfrmEcrPrgTecFinRptItem, the
// combination report TfrmEcrPrgTecComboRpt, the department preset price
// change TfrmEcrPrgTecDptPrstPrc, the PLU sale list TfrmEcrPrgTecPLUSale and
// the rate and tax table TfrmEcrPrgTecPercentRate).

#include <QString>
#include <cstdint>

class TableCursor;
class tEcr;
class tEcrPrg;

namespace TecItemScreens {

// The register model owning the program (null without one).
const tEcr* ModelOf(const tEcrPrg* prg);
// Its ModelName ("Fs1650") and its class name ("tEcrTecFs1650"); empty without one.
QString ModelNameOf(const tEcrPrg* prg);
QString ModelClassOf(const tEcrPrg* prg);


// The cents of a price typed as "1234.56" or "$1,234.56" (no other sign);
// EConvertError "'%s' is not a valid floating point value" for a text that
// is no price of whole cents. Prices are shown as PluSale::FormatPrice does.
int64_t PriceCents(const QString& text);
// The highest price, in cents, a register takes in its 3-byte price fields.
constexpr int64_t MaxPriceCents = 999999;

} // namespace TecItemScreens

// Registers the windows of these screens under their class names.
void RegisterTecItemScreens();
