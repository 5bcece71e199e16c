#pragma once
// The option dialog of the FS 1450 and MA 1450 reports: mode, area and the
// Z options only. The report's class decides the choices:
//   "tEcrRptTecAllMedia", "tEcrRptTecMedia"       read only, daily only
//   "tEcrRptTecHourly", "tEcrRptTecSalesPerson"   read and Z, daily only
//   "tEcrRptTecGroup"                             read only, both areas
//   any other report                              read and Z, both areas
// The modes are "Read Reports (X)" and "Reset Reports (Z)"; the Z options
// show in the second mode only. Accept writes options 1, 2 and 5, option 7
// := 2 (a stand-alone register) and clears the range.

#include "EcrRptOptTec.h"

class ReportOptionsTec1450 : public ReportOptions {
public:
    explicit ReportOptionsTec1450(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTec1450"); }
    void LoadOptions() override;

protected:
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;
};

using TfmEcrRptOptTec1450 = TfmEcrRptOptOf<ReportOptionsTec1450>;
