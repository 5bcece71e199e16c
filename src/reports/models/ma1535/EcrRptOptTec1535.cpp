/*
 * Binds the two-item mode group to report option 2: loading selects the stored index, and saving
 * writes it after the base options.
 */
#include "EcrRptOptTec1535.h"

ReportOptionsTec1535::ReportOptionsTec1535(tEcrRpt& owner) : ReportOptions(owner)
{
    rgMode.Items = {QStringLiteral("Read Reports (X)"), QStringLiteral("Reset Reports (Z)")};
}

void ReportOptionsTec1535::LoadOptions()
{
    rgMode.Select(Opt(2));
}

void ReportOptionsTec1535::SaveOptions()
{
    ReportOptions::SaveOptions();
    SetOpt(2, rgMode.ItemIndex);
}
