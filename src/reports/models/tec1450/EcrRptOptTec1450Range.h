#pragma once
// The option dialogs of the FS 1450 and MA 1450 reports that poll a range:
//   TfmEcrRptOptTec1450Cust  the customer report: "Read Reports (X)" only,
//                            "Daily" or "Periodic (GT)", all customers or a
//                            "Customer Range" (From, To: 12 digits)
//   TfmEcrRptOptTec1450PLU   the PLU reports: "Read Reports (X)" or "Reset
//                            Reports (Z)" with the Z options, both areas, all
//                            PLUs or a "PLU Range" (From, To: 4 digits)
// The range choice is captioned "Area to Poll" as the area is; the range box
// shows while a range is chosen. Accept writes the area (option 1), the mode
// (2), the PLU dialog's Z option (5), option 7 := 2 (the register alone) and
// the range: OptNums 0 to 2 := 1, From, To, or 0, 0, 0 for all.

#include "EcrRptOptTec.h"

class ReportOptionsTec1450Range : public ReportOptions {
public:
    enum class Kind { Customer, PLU };
    ReportOptionsTec1450Range(tEcrRpt& owner, Kind kind);

    QString ClassName() const override;
    void LoadOptions() override;

protected:
    bool ValidateFields() override;
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;

private:
    Kind m_kind;
};

using TfmEcrRptOptTec1450Cust = TfmEcrRptOptOf<ReportOptionsTec1450Range, ReportOptionsTec1450Range::Kind::Customer>;
using TfmEcrRptOptTec1450PLU = TfmEcrRptOptOf<ReportOptionsTec1450Range, ReportOptionsTec1450Range::Kind::PLU>;
