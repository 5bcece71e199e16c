#pragma once
// The option dialog of the MA 1535 reports (all but the in-drawer report,
// which has none): one group "Mode", "Read Reports (X)" or "Reset Reports
// (Z)", that is option 2 of the report: 0 reads the register's totals, 1
// resets them. Opening selects the item of option 2; Accept writes it.

#include "EcrRptOptTec.h"

class ReportOptionsTec1535 : public ReportOptions {
public:
    explicit ReportOptionsTec1535(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTec1535"); }
    void LoadOptions() override;

protected:
    void SaveOptions() override;
};

using TfmEcrRptOptTec1535 = TfmEcrRptOptOf<ReportOptionsTec1535>;
