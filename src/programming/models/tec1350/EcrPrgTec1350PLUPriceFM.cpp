// The 1350's PLU price change screen.

#include "EcrPrgTec1350PLUPriceFM.h"

#include "EcrPrgTec1350Types.h"

PriceChangeSpec Tec1350PriceChangeSpec()
{
    // Price changes go to tEcrPrgTec1350PLU rows, whose "DtModified" is stamped from
    // Tec1350::ClockNow rather than the host clock.
    return {.ItemClass = QStringLiteral("tEcrPrgTec1350PLU"),
            .StampField = QStringLiteral("DtModified"),
            .Now = &Tec1350::ClockNow};
}

TfrmEcrPrgTec1350PLUPrice::TfrmEcrPrgTec1350PLUPrice(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmPriceChange(table, prg, Tec1350PriceChangeSpec(), parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTec1350PLUPrice"));
}
