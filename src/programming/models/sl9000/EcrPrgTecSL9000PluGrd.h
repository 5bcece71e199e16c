#pragma once
// The SL 9000 PLU grids of ROM 1.0, 2.3 and 2.8 (TfrmEcrPrgTecSL9000PluGrd,
// ...PluV23Grd, ...PluV28Grd), their "User Defined Defaults" dialogs
// (TfrmEcrPrgTecSL9000FillPLU, ...FillPLU23, ...FillPLU28) and the texts the
// scale's PLU screens and forms share. The grids are the shared PLU grid
// (PluGridScreen.h) with the tables of this unit; deleting a PLU asks
// whether to queue it for deletion on the scale too (the PLU Delete Indiv
// program).

#include "PluGridWindows.h"

#include <QStringList>

class tEcr;

// The scale's PLU record layouts.
enum class Sl9000Layout { V10, V23, V28 };

namespace Sl9000Screens {

// The layout of a PLU program class (tEcrPrgTecSL9000PLU, ...V23, ...V28
// and their change types).
Sl9000Layout LayoutOfClass(const QString& prgClass);

// "Weight", "By Amount", "Fix Price": "Mode" 0, 1, 2.
const QStringList& ModeTexts();
// "Amount", "Discount": "Discount_Type" 0, 1.
const QStringList& DiscountTypeTexts();
// The ten "per" unit texts in list order, and the "Flag" code of each.
const QStringList& FlagTexts();
int FlagCode(int position);
// The list position of a "Flag" code; -1 for a code the table lacks.
int FlagPosition(int code);

// The name a blank name gets from the register defaults: "PLU NO. ", the PLU
// number in six digits ("000001" for 0), "__________COMM. 0" and the line.
QString PatternName(double plu, int line);

const PluGridSpec& GridSpec(Sl9000Layout layout);
const PluFillDialogSpec& FillSpec(Sl9000Layout layout);

// The question of a deletion on a grid or detail screen.
QString DeleteQuestion(double plu, const QString& name);
// Asks it over the row: Yes queues the PLU and its department for deletion
// on the scale (a PLU queued already counts as queued) and answers true;
// No answers true; Cancel false. A queue that refuses the PLU tells the user
// why and answers false: the row stays.
bool ConfirmPluDelete(const tEcr* model, TableCursor& row);

} // namespace Sl9000Screens

class TfrmEcrPrgTecSL9000PluGrd : public TfrmPluGrid {
    Q_OBJECT
public:
    TfrmEcrPrgTecSL9000PluGrd(TableCursor& table, tEcrPrg* prg, Sl9000Layout layout, QWidget* parent = nullptr);
};
