#pragma once
// The FS 2600's PLU detail screen TfrmEcrPrgTecFs2600PLU ("PLU Table"), the
// PLU grid's one-row screen: the shared PLU detail screen (PluDetailFm.h)
// with a six-digit code box, the name, the five preset prices, the menu
// table links, the two status groups, the eat-in and take-out tax status and
// the stock, tare, unit weight, department, set menu and group boxes. A PLU
// begun in the box takes the grid's new-row values (12 is named PLU00012);
// OK checks the department, group, set menu, stock, links and prices in that
// order. The unit weight list writes its position into "Unit Wght"; a stored
// value beyond the list shows "Default".

#include "PluDetailFm.h"

class QComboBox;

namespace Fs2600Plu {
const PluDetailSpec& PluDetail();
} // namespace Fs2600Plu

class TfrmEcrPrgTecFs2600PLU : public TfrmPluDetail {
    Q_OBJECT
public:
    TfrmEcrPrgTecFs2600PLU(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    QComboBox* edtUnitWeightCode;
};
