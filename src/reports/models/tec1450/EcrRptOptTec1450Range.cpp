/*
 * Serves both the PLU and the customer reports with one options dialog, chosen by the Kind given
 * to the constructor. The constructor fills the mode, area and range items by kind and ClassName
 * reports the matching dialog name. Loading and saving go through the base's common and range
 * helpers, and GroupClicked shows the Z-report choice and the range box only when they apply.
 */
#include "models/tec1450/EcrRptOptTec1450Range.h"

ReportOptionsTec1450Range::ReportOptionsTec1450Range(tEcrRpt& owner, Kind kind) : ReportOptions(owner), m_kind(kind)
{
    const bool plu = kind == Kind::PLU;
    rgMode.Items = {QStringLiteral("Read Reports (X)")};
    if (plu)
        rgMode.Items << QStringLiteral("Reset Reports (Z)");
    rgArea.Items = {QStringLiteral("Daily"), QStringLiteral("Periodic (GT)")};
    const QString range = plu ? QStringLiteral("PLU Range") : QStringLiteral("Customer Range");
    rgRange.Caption = QStringLiteral("Area to Poll");
    rgRange.Items = {QStringLiteral("All"), range};
    gbRange.Name = QStringLiteral("gbRange");
    gbRange.Caption = range;
    // The From and To edits get 4 for PLUs and 12 for customers.
    const int digits = plu ? 4 : 12;
    gbRange.Edits = {{QStringLiteral("OvcFrom"), QStringLiteral("lblFrom"), QStringLiteral("From"), {}, digits},
                     {QStringLiteral("OvcTo"), QStringLiteral("lblTo"), QStringLiteral("To"), {}, digits}};
    if (plu) {
        rgZReport.Items = {QStringLiteral("Clear Data and Create Report"), QStringLiteral("Clear Data Only")};
        rgZReport.Columns = 2;
    }
}

QString ReportOptionsTec1450Range::ClassName() const
{
    return m_kind == Kind::PLU ? QStringLiteral("TfmEcrRptOptTec1450PLU") : QStringLiteral("TfmEcrRptOptTec1450Cust");
}

void ReportOptionsTec1450Range::LoadOptions()
{
    LoadCommonOrLast();
    LoadRange();
    GroupClicked(rgRange);
    // Both groups are replayed after loading so the Z-report choice and the range box match the
    // loaded mode and range.
    GroupClicked(rgMode);
}

bool ReportOptionsTec1450Range::ValidateFields()
{
    return ValidateRange();
}

void ReportOptionsTec1450Range::SaveOptions()
{
    SaveCommon();
    SetOpt(7, 2);
    SaveRange();
}

void ReportOptionsTec1450Range::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode)
        rgZReport.Visible = rgMode.ItemIndex != 0;
    else if (&group == &rgRange)
        gbRange.Visible = rgRange.ItemIndex != 0;
}
