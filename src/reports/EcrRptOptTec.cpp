/*
 * Fills in the TEC report dialogs. Each behaviour's constructor sets the items of the groups it
 * shows, and that decides which groups exist on the window; it also overrides loading, checking,
 * saving and click handling. Loading reads the report's options through the shared helpers and
 * then runs the click handlers, so visibility matches the loaded selection before the window is
 * built. Saving writes the common options, each dialog's own extras and always option 7. The Tec
 * kinds share one class whose kind picks the mode and area items and the class name.
 */
#include "EcrRptOptTec.h"

namespace {

const QString kReadX = QStringLiteral("Read Reports (X)");
const QString kResetZ = QStringLiteral("Reset Reports (Z)");
const QString kReadZ = QStringLiteral("Read Reports (Z)");
const QString kDaily = QStringLiteral("Daily");
const QString kPeriodic = QStringLiteral("Periodic (GT)");
const QString kStandalone = QStringLiteral("Standalone");
const QString kIrc = QStringLiteral("IRC");
const QString kIrcMaster = QStringLiteral("IRC (Master Only)");

constexpr int32_t kStandAloneSet = 2; // the master's bit alone

void setZReport(ReportOptions& o)
{
    o.rgZReport.Items = {QStringLiteral("Clear Data and Create Report"), QStringLiteral("Clear Data Only")};
    // Two items in two columns, so both sit on one row.
    o.rgZReport.Columns = 2;
}

void setRange(ReportOptions& o, const QString& rangeItem, const QString& name, const QString& caption, int maxLength)
{
    o.rgRange.Items = {QStringLiteral("All"), rangeItem};
    o.gbRange.Name = name;
    o.gbRange.Caption = caption;
    o.gbRange.Edits = {{QStringLiteral("edtFrom"), QStringLiteral("lblFrom"), QStringLiteral("From"), {}, maxLength},
                       {QStringLiteral("edtTo"), QStringLiteral("lblTo"), QStringLiteral("To"), {}, maxLength}};
}

// The Z options follow the second mode item.
void showZByMode(ReportOptions& o)
{
    o.rgZReport.Visible = o.rgMode.ItemIndex == 1;
}

} // namespace

// ---- Tec, Daily, DailyX, X ----

ReportOptionsTec::ReportOptionsTec(tEcrRpt& owner, Kind kind) : ReportOptions(owner), m_kind(kind)
{
    const bool daily = kind == Kind::Daily || kind == Kind::DailyX;
    const bool readOnly = kind == Kind::DailyX || kind == Kind::X;
    // Daily uses "Read Reports (Z)" as its second mode item; DailyX and X keep only the X item and
    // get no Z group.
    rgMode.Items = readOnly ? QStringList{kReadX} : kind == Kind::Daily ? QStringList{kReadX, kReadZ} : QStringList{kReadX, kResetZ};
    rgArea.Items = daily ? QStringList{kDaily} : QStringList{kDaily, kPeriodic};
    rgType.Items = {kStandalone, kIrc};
    gbRegisters.Exists = true;
    rgConsolidate.Items = {QStringLiteral("Register Reports Only"), QStringLiteral("Register and Consolidate"),
                           QStringLiteral("Consolidate Report Only")};
    // Without Z items the Z group does not exist, and SaveOptions then writes option 5 as 0.
    if (!readOnly)
        setZReport(*this);
}

QString ReportOptionsTec::ClassName() const
{
    switch (m_kind) {
    case Kind::Daily:
        return QStringLiteral("TfmEcrRptOptTecDaily");
    case Kind::DailyX:
        return QStringLiteral("TfmEcrRptOptTecDailyX");
    case Kind::X:
        return QStringLiteral("TfmEcrRptOptTecX");
    case Kind::Tec:
        break;
    }
    return QStringLiteral("TfmEcrRptOptTec");
}

void ReportOptionsTec::LoadOptions()
{
    // The count must start at 0 because TickFromRegisterSet below adds one per ticked box through
    // cbOnChange.
    TickedCount = 0;
    LoadCommon();
    // The handlers run before the registers are ticked: rgOnClick sees a count of 0 and disables
    // consolidate, then the ticks enable it again once two boxes are set.
    rgModeClick();
    rgOnClick();
    if (rgType.ItemIndex == 1) {
        TickFromRegisterSet();
        // Selected after the ticks, since consolidateByCount resets the index to 0 while fewer
        // than two boxes are ticked. Example: option 7 = 11 ticks boxes 1 and 3, the count reaches
        // 2, so a stored consolidate 1 survives.
        rgConsolidate.Select(Opt(4));
    } else {
        rgConsolidate.ItemIndex = 0;
    }
}

void ReportOptionsTec::SaveOptions()
{
    SaveCommon();
    SetOpt(4, rgConsolidate.ItemIndex);
    if (!rgZReport.Exists())
        SetOpt(5, 0);
    int32_t set = kStandAloneSet;
    if (rgType.ItemIndex == 1) {
        // Bit 0 asks for the consolidated report: boxes 1 and 3 with consolidate 1 give 2 | 8 | 1
        // = 11; no box and no consolidation give 0, which falls back to 2.
        set = gbRegisters.Bits() | (rgConsolidate.ItemIndex > 0 ? 1 : 0);
        if (set == 0)
            set = kStandAloneSet;
    }
    SetOpt(7, set);
    // This dialog has no range of its own, so the report's range is cleared.
    ClearRange();
}

void ReportOptionsTec::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode)
        rgModeClick();
    else if (&group == &rgType)
        rgOnClick();
}

void ReportOptionsTec::rgModeClick()
{
    if (rgZReport.Exists())
        showZByMode(*this);
}

void ReportOptionsTec::rgOnClick()
{
    const bool irc = rgType.ItemIndex == 1;
    gbRegisters.Visible = irc;
    rgConsolidate.Visible = irc;
    consolidateByCount();
}

void ReportOptionsTec::cbOnChange(int, bool ticked)
{
    TickedCount = int16_t(TickedCount + (ticked ? 1 : -1));
    consolidateByCount();
}

void ReportOptionsTec::consolidateByCount()
{
    // With fewer than two registers ticked, consolidating is forced off and locked.
    if (TickedCount < 2) {
        rgConsolidate.ItemIndex = 0;
        rgConsolidate.Enabled = false;
    } else {
        rgConsolidate.Enabled = true;
    }
}

// ---- PLU ----

ReportOptionsTecPLU::ReportOptionsTecPLU(tEcrRpt& owner) : ReportOptions(owner)
{
    rgMode.Items = {kReadX, kResetZ};
    rgArea.Items = {kDaily, kPeriodic};
    rgType.Items = {kStandalone, kIrc};
    gbRegisters.Exists = true;
    rgConsolidate.Items = {QStringLiteral("Consolidate Report Only")};
    setRange(*this, QStringLiteral("PLU Range"), QStringLiteral("gbPluRange"), QStringLiteral("PLU Range"), 14);
    setZReport(*this);
}

void ReportOptionsTecPLU::LoadOptions()
{
    LoadCommon();
    showZByMode(*this);
    GroupClicked(rgType);
    if (rgType.ItemIndex == 1)
        TickFromRegisterSet();
    rgConsolidate.ItemIndex = 0;
    LoadRange();
    GroupClicked(rgRange);
}

bool ReportOptionsTecPLU::ValidateFields()
{
    return ValidateRange();
}

void ReportOptionsTecPLU::SaveOptions()
{
    SaveCommon();
    const bool irc = rgType.ItemIndex == 1;
    // IRC always stores 2, consolidated report only, matching the single consolidate item.
    SetOpt(4, irc ? 2 : 0);
    int32_t set = kStandAloneSet;
    if (irc)
        set = gbRegisters.Bits() == 0 ? 3 : gbRegisters.Bits() | 1;
    SetOpt(7, set);
    SaveRange();
}

void ReportOptionsTecPLU::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode) {
        showZByMode(*this);
    } else if (&group == &rgType) {
        gbRegisters.Visible = rgType.ItemIndex == 1;
        rgConsolidate.Visible = rgType.ItemIndex == 1;
    } else if (&group == &rgRange) {
        gbRange.Visible = rgRange.ItemIndex == 1;
    }
}

// ---- Customer ----

ReportOptionsTecCustomer::ReportOptionsTecCustomer(tEcrRpt& owner) : ReportOptions(owner)
{
    rgMode.Items = {kReadX, kResetZ};
    rgArea.Items = {kDaily};
    rgType.Items = {kStandalone, kIrcMaster};
    setRange(*this, QStringLiteral("Customer Range"), QStringLiteral("gbCusRange"), QStringLiteral("Customer Range"),
             12);
    setZReport(*this);
}

void ReportOptionsTecCustomer::LoadOptions()
{
    LoadCommon();
    showZByMode(*this);
    LoadRange();
    GroupClicked(rgRange);
}

bool ReportOptionsTecCustomer::ValidateFields()
{
    return ValidateRange();
}

void ReportOptionsTecCustomer::SaveOptions()
{
    SaveCommon();
    // The type group is loaded and saved as option 3, but option 7 is always the stand-alone set
    // here.
    SetOpt(7, kStandAloneSet);
    SaveRange();
}

void ReportOptionsTecCustomer::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode)
        showZByMode(*this);
    else if (&group == &rgRange)
        gbRange.Visible = rgRange.ItemIndex == 1;
}

// ---- Cash ----

ReportOptionsTecCash::ReportOptionsTecCash(tEcrRpt& owner) : ReportOptions(owner)
{
    rgMode.Items = {kReadX, kResetZ};
    rgArea.Items = {kDaily, kPeriodic};
    rgType.Items = AllTypes;
    gbRegisters.Exists = true;
    rgConsolidate.Items = {QStringLiteral("Register Reports Only")};
    rgRange.Caption = QStringLiteral("Cashier Type");
    rgRange.Items = {QStringLiteral("Non-Floating"), QStringLiteral("Floating")};
    gbRange.Name = QStringLiteral("gbCashRange");
    gbRange.Caption = QStringLiteral("Cashier");
    // One edit of two characters: a floating cashier stores its code in OptNums 1, and OptNums 2
    // stays 0.
    gbRange.Edits = {{QStringLiteral("edtFrom"), QStringLiteral("lblFrom"), QStringLiteral("Individual Cashier Code"), {}, 2}};
    setZReport(*this);
}

void ReportOptionsTecCash::LoadOptions()
{
    LoadCommon();
    showZByMode(*this);
    if (rgType.ItemIndex == 1) {
        TickFromRegisterSet();
        rgConsolidate.Select(Opt(4));
    } else {
        rgConsolidate.ItemIndex = 0;
    }
    LoadRange();
    // Runs after LoadRange so visibility and the type items follow the loaded cashier type.
    rgOnClick();
}

bool ReportOptionsTecCash::ValidateFields()
{
    return ValidateRange();
}

void ReportOptionsTecCash::SaveOptions()
{
    SaveCommon();
    // The one-item consolidate group can only hold index 0, so option 4 is written as 0.
    SetOpt(4, rgConsolidate.ItemIndex);
    int32_t set = kStandAloneSet;
    // Registers count only for a non-floating IRC dialog with a box ticked; a floating cashier or
    // an empty set stores 2.
    if (rgType.ItemIndex == 1 && rgRange.ItemIndex == 0 && gbRegisters.Bits() != 0)
        set = gbRegisters.Bits();
    SetOpt(7, set);
    SaveRange();
}

void ReportOptionsTecCash::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode)
        showZByMode(*this);
    else if (&group == &rgType || &group == &rgRange)
        rgOnClick();
}

void ReportOptionsTecCash::rgOnClick()
{
    const bool floating = rgRange.ItemIndex == 1;
    const bool irc = rgType.ItemIndex == 1;
    gbRange.Visible = floating;
    // Only the item texts change; ItemIndex is kept, and the window relabels the buttons it
    // already built.
    rgType.Items = floating ? MasterOnlyTypes : AllTypes; // the selected index stays
    gbRegisters.Visible = irc && !floating;
    rgConsolidate.Visible = irc && !floating;
}

// ---- DailyMaster ----

ReportOptionsTecDailyMaster::ReportOptionsTecDailyMaster(tEcrRpt& owner) : ReportOptions(owner)
{
    rgMode.Items = {kReadX, kResetZ};
    rgArea.Items = {kDaily};
    rgType.Items = {kStandalone, kIrcMaster};
    setZReport(*this);
    rgCancel.Items = {QStringLiteral("Cancel Reset Report (Z)"), QStringLiteral("Clear Data Anyways")};
    rgCancel.Columns = 2;
}

void ReportOptionsTecDailyMaster::LoadOptions()
{
    LoadCommon();
    // Any stored value other than 1 loads as the first item.
    rgCancel.ItemIndex = Opt(6) == 1 ? 1 : 0;
    rgModeClick();
}

void ReportOptionsTecDailyMaster::SaveOptions()
{
    SaveCommon();
    SetOpt(6, rgCancel.ItemIndex);
    SetOpt(7, kStandAloneSet);
    ClearRange();
}

void ReportOptionsTecDailyMaster::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode)
        rgModeClick();
    else if (&group == &rgZReport)
        rgZReportClick();
}

void ReportOptionsTecDailyMaster::rgModeClick()
{
    // Under a reset the cancel group follows the Z choice; under a read both groups are hidden.
    if (rgMode.ItemIndex == 1) {
        rgZReport.Visible = true;
        rgZReportClick();
    } else {
        rgZReport.Visible = false;
        rgCancel.Visible = false;
    }
}

void ReportOptionsTecDailyMaster::rgZReportClick()
{
    rgCancel.Visible = rgZReport.ItemIndex == 0;
}

// ---- GTMaster ----

ReportOptionsTecGTMaster::ReportOptionsTecGTMaster(tEcrRpt& owner) : ReportOptions(owner)
{
    rgMode.Items = {kReadX, kResetZ};
    rgArea.Items = {kPeriodic};
    rgType.Items = {kStandalone, kIrcMaster};
    setZReport(*this);
}

void ReportOptionsTecGTMaster::LoadOptions()
{
    LoadCommon();
    // Area has only Periodic, so its index is forced to 0 whatever option 1 held.
    rgArea.ItemIndex = 0;
    showZByMode(*this);
}

void ReportOptionsTecGTMaster::SaveOptions()
{
    SaveCommon();
    // Must follow SaveCommon, which wrote the area index 0 into option 1; the periodic area is
    // stored as 1.
    SetOpt(1, 1);
    SetOpt(7, kStandAloneSet);
    ClearRange();
}

void ReportOptionsTecGTMaster::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode)
        showZByMode(*this);
}
