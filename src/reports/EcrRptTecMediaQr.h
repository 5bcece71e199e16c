#pragma once
// The printed media reports, one poll row each.
//
// TQrEcrRptTecMedia: a total line (EcrRptQrLines.h) per total, DetailBand1
// and its chain of child bands, caption, count and amount: MEDIA, CASH,
// CHECK, CHG, MISC and CPN totals, the four credit totals, Food Stamp, the
// same in drawer (CASH ID shows no count), Food Stamp Change (no count), PB
// TL and the five foreign currencies.
// TQrEcrRptTecAllMedia: "Media Amount" with its count, and "Cash Id Amount".
// Zero Skip leaves out a line whose values are all null or 0.

#include "EcrRptQr.h"

class TQrEcrRptTecMedia : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecMedia(tEcrRpt& owner);
};

class TQrEcrRptTecAllMedia : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecAllMedia(tEcrRpt& owner);
};
