// The 1350's System Options screen.

#include "EcrPrgTec1350SystemOptFM.h"

// Hands the generic options screen the 1350's option count (23) and this class's Text lookup,
// which it uses to page and caption the options.
Tec1350SystemOptScreen::Tec1350SystemOptScreen(TableCursor& table, tEcrPrg* prg)
    : SystemOptScreen(table, prg, {.Options = kOptions, .Text = &Tec1350SystemOptScreen::Text})
{
}

TfrmEcrPrgTec1350SytemOpt::TfrmEcrPrgTec1350SytemOpt(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmEcrPrgTecSytemOpt(std::make_unique<Tec1350SystemOptScreen>(table, prg), parent)
{
    setObjectName(QStringLiteral("frmEcrPrgTec1350SytemOpt"));
}
