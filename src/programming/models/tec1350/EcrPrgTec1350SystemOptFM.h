#pragma once
// The 1350's System Options screen TfrmEcrPrgTec1350SytemOpt: the generic
// options screen (EcrPrgTecSystemOptFM.h) over option bytes 1 to 23, three a
// page on eight pages, in the register's wording
// (EcrPrgTec1350SystemOptTexts.cpp). OK rewrites rows 1 to 23 (a missing
// one created by its "Number"); options 24 to 30 are kept in the table as
// they are and never shown.

#include "EcrPrgTecSystemOptFM.h"

class Tec1350SystemOptScreen : public SystemOptScreen {
public:
    static constexpr int kOptions = 23;
    static constexpr int kPages = 8;
    Tec1350SystemOptScreen(TableCursor& table, tEcrPrg* prg);

    // "System Options 1-3" ... "System Options 22-23".
    static QStringList PageNames() { return SystemOptScreen::PageNames(kOptions); }
    // Option n's title, bit captions and default text.
    static const SystemOptionText& Text(int option);
};

class TfrmEcrPrgTec1350SytemOpt : public TfrmEcrPrgTecSytemOpt {
public:
    TfrmEcrPrgTec1350SytemOpt(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
};
