/*
 * The constructor fixes the radio groups' items once from the owner's class name, and LoadOptions
 * restores the saved or last values before replaying the mode click, because rgZReport's
 * visibility is set only in GroupClicked and would otherwise not follow the loaded mode.
 */
#include "EcrRptOptTec1450.h"

ReportOptionsTec1450::ReportOptionsTec1450(tEcrRpt& owner) : ReportOptions(owner)
{
    const QString cls = owner.ClassName();
    const bool media = cls == QLatin1String("tEcrRptTecAllMedia") || cls == QLatin1String("tEcrRptTecMedia");
    const bool dailyZ = cls == QLatin1String("tEcrRptTecHourly") || cls == QLatin1String("tEcrRptTecSalesPerson");
    const bool group = cls == QLatin1String("tEcrRptTecGroup");
    rgMode.Items = {QStringLiteral("Read Reports (X)")};
    if (!media && !group)
        rgMode.Items << QStringLiteral("Reset Reports (Z)");
    rgArea.Items = {QStringLiteral("Daily")};
    if (!media && !dailyZ)
        rgArea.Items << QStringLiteral("Periodic (GT)");
    rgZReport.Items = {QStringLiteral("Clear Data and Create Report"), QStringLiteral("Clear Data Only")};
    rgZReport.Columns = 2;
}

void ReportOptionsTec1450::LoadOptions()
{
    LoadCommonOrLast();
    // Calling the handler directly syncs the Z options with the loaded mode; a loaded mode index
    // of 1 makes rgZReport visible, and index 0 hides it.
    GroupClicked(rgMode);
}

void ReportOptionsTec1450::SaveOptions()
{
    SaveCommon();
    SetOpt(7, 2);
    ClearRange();
}

void ReportOptionsTec1450::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode)
        rgZReport.Visible = rgMode.ItemIndex == 1;
}
