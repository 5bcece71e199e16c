#pragma once
// The printed forms of the FS 2600 PLU reports.
//
//   TQrEcrRptTecFs2600PLU        per PLU its name (from the PLU program,
//                                "Undefined" when it has none), code and link
//                                department, then its five price levels; a
//                                summary with each level's totals
//   TQrEcrRptTecFs2600PLUByDept  the same, the PLUs grouped by "Department",
//                                each group closed by the subtotals of its
//                                printed level lines
//   TQrEcrRptTecFs2600PLUGrp     a line per group ("Data Type" 0) with its
//                                name from the PLU group program, the totals
//                                line ("Data Type" 1) as "Totals" under a rule
//   TQrEcrRptTecFs2600PLUStock   a line per stock row, always
//
// A PLU of code 0 has no line (its level lines still decide for
// themselves). Under Zero Skip a price level is left out when its item
// count, rounded to a whole number (a half to the even one), is 0, and a
// level's summary line when both its totals are 0; group lines when both
// their amount and count are null or 0. The summary sums every row of the
// poll; the totals and subtotals belong to one print run.

#include "models/fs2600/EcrRptTecFs2600Qr.h"

#include <array>

class TQrEcrRptTecFs2600PLU : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600PLU(tEcrRpt& owner);
    ReportBand* SummaryBand1 = nullptr;

protected:
    // A price level's line (1 to 5) printed with this row's values.
    virtual void LevelPrinted(int level);

private:
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
    // The totals of each level over the run's rows, in ten-thousandths.
    std::array<int64_t, 5> m_amounts{};
    std::array<int64_t, 5> m_items{};
};

class TQrEcrRptTecFs2600PLUByDept : public TQrEcrRptTecFs2600PLU {
public:
    explicit TQrEcrRptTecFs2600PLUByDept(tEcrRpt& owner);
    ReportBand* QRGroup1 = nullptr;
    ReportBand* qrGroupFooter = nullptr;

protected:
    void LevelPrinted(int level) override;

private:
    // The department's subtotals of this run, in ten-thousandths.
    int64_t m_subAmount = 0;
    int64_t m_subQty = 0;
};

class TQrEcrRptTecFs2600PLUGrp : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600PLUGrp(tEcrRpt& owner);

private:
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};

class TQrEcrRptTecFs2600PLUStock : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600PLUStock(tEcrRpt& owner);
};

// Makes the PLU forms known by name.
void RegisterTecFs2600PluForms();
