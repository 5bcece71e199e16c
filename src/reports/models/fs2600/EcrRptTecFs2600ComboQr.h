#pragma once
// The printed forms of the FS 2600 combo and check-track reports.
//
//   TQrEcrRptTecFs2600ComboTL      a line per row, always
//   TQrEcrRptTecFs2600ComboHr      a line per row, always
//   TQrEcrRptTecFs2600ComboDtl     a line per combo: a row of odd "Number"
//                                  (-1 among them) with the discount of the
//                                  row after it; the summary sums amounts,
//                                  counts and discounts ("$1234.5")
//   TQrEcrRptTecFs2600ChkwithSales the names of a check ("Data Type" 0) and
//   TQrEcrRptTecFs2600ChkwoSales   its amount ("Data Type" 1) on lines of
//                                  their own; rows of other kinds never print
//
// Under Zero Skip a combo line is left out when its amount, count and
// discount are all null or 0 (its discount still counts in the total), a
// check's amount line when "GS" is null or 0; name lines always print. The
// discount total belongs to one print run.

#include "models/fs2600/EcrRptTecFs2600Qr.h"

#include <vector>

class TQrEcrRptTecFs2600ComboTL : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600ComboTL(tEcrRpt& owner);
};

class TQrEcrRptTecFs2600ComboHr : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600ComboHr(tEcrRpt& owner);
};

class TQrEcrRptTecFs2600ComboDtl : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600ComboDtl(tEcrRpt& owner);
    ReportBand* SummaryBand1 = nullptr;

private:
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
    // The "Detail Disc Amount" of the run's rows in print order, read when
    // the run starts; the row at hand; the run's totals (ten-thousandths):
    // amounts and counts of every row, discounts of the combos.
    std::vector<QVariant> m_discounts;
    size_t m_row = 0;
    int64_t m_discTotal = 0;
    int64_t m_amountTotal = 0;
    int64_t m_countTotal = 0;
};

// The two check-track forms.
class TQrEcrRptTecFs2600CheckTrack : public TQrEcrRptTecFs2600 {
protected:
    TQrEcrRptTecFs2600CheckTrack(tEcrRpt& owner, const char* title);
};

class TQrEcrRptTecFs2600ChkwithSales : public TQrEcrRptTecFs2600CheckTrack {
public:
    explicit TQrEcrRptTecFs2600ChkwithSales(tEcrRpt& owner);
};

class TQrEcrRptTecFs2600ChkwoSales : public TQrEcrRptTecFs2600CheckTrack {
public:
    explicit TQrEcrRptTecFs2600ChkwoSales(tEcrRpt& owner);
};

// Makes the combo and check-track forms known by name.
void RegisterTecFs2600ComboForms();
