// The report option dialogs: what each offers, what Accept writes, that
// Cancel and opening write nothing, the click rules, and the windows.

#include "EcrModelUnit.h"
#include "EcrRptOptFrmU.h"
#include "EcrRptOptTec.h"
#include "EcrRptOptTec1450.h"
#include "RecordingUi.h"
#include "RptLibrary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Opts = std::array<int32_t, 10>;
using Nums = std::array<int64_t, 10>;

// Holds copies of a report's ten option values and ten option numbers, so a test can compare the
// whole state before and after a dialog; the defaulted equality compares both arrays element by
// element.
struct Snapshot {
    Opts o;
    Nums n;
    bool operator==(const Snapshot&) const = default;
};

// Returns both arrays by value, so a snapshot taken before a dialog runs keeps the old values even
// after the dialog writes to the report.
Snapshot snap(const tEcrRpt& r)
{
    return {r.Opts, r.OptNums};
}

// A report with every option set to a recognisable value.
void fill(tEcrRpt& r)
{
    // Options become 100 to 109 and option numbers 200 to 209, so a value a dialog leaves alone
    // can be told apart from one it writes: 106 still in option 6 means untouched, and 0 means
    // cleared.
    for (int i = 0; i < 10; ++i) {
        r.Opts[size_t(i)] = 100 + i;
        r.OptNums[size_t(i)] = 200 + i;
    }
}

// Lists only groups that both exist and are visible, in a fixed order: the radio groups in
// RadioGroups order, then the register box under the literal name "gbRegisters", then the range
// group under its own name; the expected lists in the tests depend on this order.
QStringList visibleGroups(ReportOptions& o)
{
    QStringList out;
    for (OptRadioGroup* g : o.RadioGroups())
        if (g->Exists() && g->Visible)
            out << g->Name;
    // The register box is checked through its Exists field and added under a fixed name rather
    // than a Name member.
    if (o.gbRegisters.Exists && o.gbRegisters.Visible)
        out << QStringLiteral("gbRegisters");
    if (o.gbRange.Exists() && o.gbRange.Visible)
        out << o.gbRange.Name;
    return out;
}

// Builds the behaviour for a class name, bound to the report, and loads the report's options into
// it; a null result is recorded as a failure naming the class and still returned, so callers
// assert before they use it.
std::unique_ptr<ReportOptions> open(const char* cls, tEcrRpt& r)
{
    std::unique_ptr<ReportOptions> o = CreateReportOptions(QLatin1String(cls), r);
    EXPECT_NE(o, nullptr) << cls;
    if (o)
        o->LoadOptions();
    return o;
}

// Each test starts with the report classes registered; the RecordingUi member collects the
// messages the dialogs show, and tests read them through ui.Messages.
class ReportOptionsTest : public ::testing::Test {
protected:
    // The report types are the report library's own.
    void SetUp() override { RegisterReportClasses(); }
    RecordingUi ui;
};

} // namespace

// For every option dialog class, checks the items of each radio group, whether the register box,
// Z-report and cancel groups exist, and the range group's name; an empty list means the group
// offers nothing. On a default report every group starts on item 0.
TEST_F(ReportOptionsTest, EachDialogOffersItsGroupsAndItems)
{
    struct Case {
        const char* cls;
        QStringList mode, area, type, consolidate, range;
        bool registers, z, cancel;
        QString rangeGroup;
    };
    const QStringList xz{"Read Reports (X)", "Reset Reports (Z)"};
    const QStringList x{"Read Reports (X)"};
    const QStringList both{"Daily", "Periodic (GT)"};
    const QStringList daily{"Daily"};
    const QStringList irc{"Standalone", "IRC"};
    const QStringList master{"Standalone", "IRC (Master Only)"};
    const QStringList three{"Register Reports Only", "Register and Consolidate", "Consolidate Report Only"};
    // Fields in order: mode, area, type, consolidate and range items, then whether registers, Z
    // report and cancel exist, then the range group's name; the base class TfmEcrRptOpt offers
    // none of them.
    const Case cases[] = {
        {"TfmEcrRptOpt", {}, {}, {}, {}, {}, false, false, false, {}},
        {"TfmEcrRptOptTec", xz, both, irc, three, {}, true, true, false, {}},
        {"TfmEcrRptOptTecDaily", {"Read Reports (X)", "Read Reports (Z)"}, daily, irc, three, {}, true, true, false, {}},
        {"TfmEcrRptOptTecDailyX", x, daily, irc, three, {}, true, false, false, {}},
        {"TfmEcrRptOptTecX", x, both, irc, three, {}, true, false, false, {}},
        {"TfmEcrRptOptTecPLU", xz, both, irc, {"Consolidate Report Only"}, {"All", "PLU Range"}, true, true, false,
         "gbPluRange"},
        {"TfmEcrRptOptTecCustomer", xz, daily, master, {}, {"All", "Customer Range"}, false, true, false,
         "gbCusRange"},
        {"TfmEcrRptOptTecCash", xz, both, irc, {"Register Reports Only"}, {"Non-Floating", "Floating"}, true, true,
         false, "gbCashRange"},
        {"TfmEcrRptOptTecDailyMaster", xz, daily, master, {}, {}, false, true, true, {}},
        {"TfmEcrRptOptTecGTMaster", xz, {"Periodic (GT)"}, master, {}, {}, false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRpt r;
        std::unique_ptr<ReportOptions> o = open(c.cls, r);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->ClassName(), QLatin1String(c.cls));
        EXPECT_EQ(o->rgMode.Items, c.mode);
        EXPECT_EQ(o->rgArea.Items, c.area);
        EXPECT_EQ(o->rgType.Items, c.type);
        EXPECT_EQ(o->rgConsolidate.Items, c.consolidate);
        EXPECT_EQ(o->rgRange.Items, c.range);
        EXPECT_EQ(o->gbRegisters.Exists, c.registers);
        EXPECT_EQ(o->rgZReport.Exists(), c.z);
        EXPECT_EQ(o->rgCancel.Exists(), c.cancel);
        EXPECT_EQ(o->gbRange.Name, c.rangeGroup);
        for (OptRadioGroup* g : o->RadioGroups())
            EXPECT_EQ(g->ItemIndex, 0) << g->Name.toStdString();
        // All options 0: read mode hides the Z options, stand-alone hides the registers.
        EXPECT_FALSE(visibleGroups(*o).contains(QStringLiteral("rgZReport")));
        EXPECT_FALSE(visibleGroups(*o).contains(QStringLiteral("gbRegisters")));
    }
    // A class name that was never registered gives no behaviour at all.
    EXPECT_EQ(CreateReportOptions(QStringLiteral("TfmEcrRptOptNone"), *std::make_unique<tEcrRpt>()), nullptr);
}

TEST_F(ReportOptionsTest, TecRegisterSetConsolidationAndTheRangeClearedOnAccept)
{
    tEcrRpt r;
    fill(r);
    // Option 3 is set to 0 instead of the filled 103, so the type group opens on its first item,
    // Standalone.
    r.Opts[3] = 0;
    std::unique_ptr<ReportOptions> o = open("TfmEcrRptOptTec", r);
    const Snapshot before = snap(r);

    // IRC with Master and 04 and "Register and Consolidate".
    o->ClickItem(o->rgType, 1);
    // Choosing IRC shows the registers and the consolidate group, but consolidation stays disabled
    // until at least two registers are ticked.
    EXPECT_TRUE(o->gbRegisters.Visible);
    EXPECT_TRUE(o->rgConsolidate.Visible);
    EXPECT_FALSE(o->rgConsolidate.Enabled);
    o->TickRegister(1, true);
    EXPECT_FALSE(o->rgConsolidate.Enabled) << "one register cannot be consolidated";
    o->TickRegister(4, true);
    EXPECT_TRUE(o->rgConsolidate.Enabled);
    o->ClickItem(o->rgConsolidate, 1);
    EXPECT_EQ(snap(r), before) << "nothing is written before Accept";
    // Accept writes the type index to option 3, the consolidate index to option 4 and the register
    // set to option 7.
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrOk);
    EXPECT_EQ(r.GetOpt(3), 1);
    EXPECT_EQ(r.GetOpt(4), 1);
    // Worked: ticked registers 1 and 4 add 2 and 16, and "Register and Consolidate" adds 1, giving
    // 19; this matches register k adding 1 shifted left by k, as 8 for register 03 does further
    // down.
    EXPECT_EQ(r.GetOpt(7), 2 + 16 + 1);
    // The Tec dialog has no range group, yet Accept zeroes option numbers 0 to 2.
    EXPECT_EQ(r.OptNums[0], 0);
    EXPECT_EQ(r.OptNums[1], 0);
    EXPECT_EQ(r.OptNums[2], 0);
    EXPECT_EQ(r.OptNums[3], 203) << "option numbers past the range stay";
    // Options that no group of this dialog covers keep their filled values.
    EXPECT_EQ(r.GetOpt(0), 100);
    EXPECT_EQ(r.GetOpt(6), 106);
    EXPECT_EQ(r.GetOpt(8), 108);

    // Unticking one of two sets consolidation back and disables it.
    o->TickRegister(4, false);
    // After Accept, the untick changes only the dialog's own state, not the report; the reopen
    // below still sees both ticks.
    EXPECT_EQ(o->rgConsolidate.ItemIndex, 0);
    EXPECT_FALSE(o->rgConsolidate.Enabled);

    // Reopened, the dialog shows what was written.
    std::unique_ptr<ReportOptions> again = open("TfmEcrRptOptTec", r);
    // The new dialog rebuilds the type, ticks, tick count and consolidation from the written
    // options alone.
    EXPECT_EQ(again->rgType.ItemIndex, 1);
    EXPECT_TRUE(again->gbRegisters.Ticked[1]);
    EXPECT_TRUE(again->gbRegisters.Ticked[4]);
    EXPECT_EQ(static_cast<ReportOptionsTec&>(*again).TickedCount, 2);
    EXPECT_EQ(again->rgConsolidate.ItemIndex, 1);
    EXPECT_TRUE(again->rgConsolidate.Enabled);
    // The range group is missing because the Tec dialog has none; the order follows visibleGroups.
    EXPECT_EQ(visibleGroups(*again),
              (QStringList{"rgMode", "rgArea", "rgType", "rgConsolidate", "gbRegisters"}));

    // Standalone stores 2 whatever is ticked, and the hidden consolidate group as it stood.
    again->ClickItem(again->rgType, 0);
    // Leaving IRC hides the register box; after Accept, option 3 returns to 0.
    EXPECT_FALSE(again->gbRegisters.Visible);
    again->btnAcceptClick();
    EXPECT_EQ(r.GetOpt(7), 2);
    EXPECT_EQ(r.GetOpt(4), 1);
    EXPECT_EQ(r.GetOpt(3), 0);
}

// Choosing IRC with no register ticked still writes a register set and a consolidation value, and
// these differ between dialogs.
TEST_F(ReportOptionsTest, RegisterRulesWithNothingTicked)
{
    struct Case {
        const char* cls;
        int32_t set;
        int32_t consolidate;
    };
    // Each case gives the class and the expected options 7 and 4; the PLU dialog stores 3 and
    // consolidation 2, while the others store 2 and 0.
    for (const Case c : {Case{"TfmEcrRptOptTec", 2, 0}, Case{"TfmEcrRptOptTecX", 2, 0},
                         Case{"TfmEcrRptOptTecPLU", 3, 2}, Case{"TfmEcrRptOptTecCash", 2, 0}}) {
        SCOPED_TRACE(c.cls);
        tEcrRpt r;
        std::unique_ptr<ReportOptions> o = open(c.cls, r);
        o->ClickItem(o->rgType, 1);
        o->btnAcceptClick();
        // Option 3 takes the type index 1 in every case.
        EXPECT_EQ(r.GetOpt(3), 1);
        EXPECT_EQ(r.GetOpt(7), c.set);
        EXPECT_EQ(r.GetOpt(4), c.consolidate);
    }
    // PLU with boxes ticked always asks for the consolidated report too.
    tEcrRpt r;
    std::unique_ptr<ReportOptions> o = open("TfmEcrRptOptTecPLU", r);
    o->ClickItem(o->rgType, 1);
    o->TickRegister(2, true);
    o->TickRegister(16, true);
    o->btnAcceptClick();
    // Ticks 2 and 16 give 4 and 65536, and the consolidated report adds 1: 65541.
    EXPECT_EQ(r.GetOpt(7), 4 + 65536 + 1);
}

TEST_F(ReportOptionsTest, RangeFieldsAreCheckedBeforeAnythingIsWritten)
{
    tEcrRpt r;
    fill(r);
    // Option number 0 set to 0 means no stored range, so the PLU dialog opens with the range
    // fields hidden, while edit 0 still shows option number 1, 201.
    r.OptNums[0] = 0;
    std::unique_ptr<ReportOptions> o = open("TfmEcrRptOptTecPLU", r);
    EXPECT_EQ(o->gbRange.Edits[0].Text, QStringLiteral("201"));
    EXPECT_FALSE(o->gbRange.Visible);
    const Snapshot before = snap(r);

    // Range item 1 shows the fields; mode item 1 is chosen so that option 2 can be checked once
    // Accept succeeds.
    o->ClickItem(o->rgRange, 1);
    EXPECT_TRUE(o->gbRange.Visible);
    o->ClickItem(o->rgMode, 1);
    o->SetEditText(0, QStringLiteral("12a3"));
    o->SetEditText(1, QStringLiteral("9x9y"));
    // Both fields are invalid, so the recorded messages hold the complaints, the report stays
    // unchanged and the result stays mrNone.
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrNone) << "the dialog stays open";
    EXPECT_EQ(ui.Messages, (QStringList{"12a3 is not a valid number.", "9x9y is not a valid number.",
                                        "9x9y is not a valid number."}));
    EXPECT_EQ(snap(r), before) << "an invalid field writes no option at all";

    // Leading zeros drop away, so "0012" stores 12 in option number 1, option number 0 becomes 1
    // to mark a stored range, and the 18-digit text keeps only its first 14 digits.
    o->SetEditText(0, QStringLiteral("0012"));
    o->SetEditText(1, QStringLiteral("123456789012345678")); // cut to the edit's 14 characters
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrOk);
    EXPECT_EQ(r.OptNums[0], 1);
    EXPECT_EQ(r.OptNums[1], 12);
    EXPECT_EQ(r.OptNums[2], 12345678901234);
    EXPECT_EQ(r.GetOpt(2), 1);

    // "All" clears the range; an empty field reads 0.
    r.Opts[4] = 104;
    // Option 4 is set to 104 so that the check below can show the customer dialog leaves it alone.
    std::unique_ptr<ReportOptions> cus = open("TfmEcrRptOptTecCustomer", r);
    EXPECT_TRUE(cus->gbRange.Visible) << "a stored range opens with its fields shown";
    // An emptied field passes the check and stores 0; the customer dialog has no registers and
    // writes 2 to option 7.
    cus->SetEditText(0, QString());
    cus->btnAcceptClick();
    EXPECT_EQ(r.OptNums[1], 0);
    EXPECT_EQ(r.GetOpt(7), 2);
    EXPECT_EQ(r.GetOpt(4), 104) << "the customer dialog keeps option 4";
    cus = open("TfmEcrRptOptTecCustomer", r);
    // Choosing "All" zeroes the range flag and the number in option number 2.
    cus->ClickItem(cus->rgRange, 0);
    cus->btnAcceptClick();
    EXPECT_EQ(r.OptNums[0], 0);
    EXPECT_EQ(r.OptNums[2], 0);
}

// For every dialog class: loading writes nothing, and neither do clicks on the last item of each
// existing group or a tick on register 5, once Cancel follows.
TEST_F(ReportOptionsTest, OpeningAndCancellingWriteNothing)
{
    for (const QString& cls : OptionDialogClassNames()) {
        SCOPED_TRACE(cls.toStdString());
        tEcrRpt r;
        fill(r);
        // These values open each dialog in a state where more groups show: reset mode, IRC,
        // registers from 2 + 8 and a stored range.
        r.Opts[1] = 1;
        r.Opts[2] = 1;
        r.Opts[3] = 1;
        r.Opts[7] = 2 + 8;
        r.OptNums[0] = 1;
        const Snapshot before = snap(r);
        std::unique_ptr<ReportOptions> o = CreateReportOptions(cls, r);
        o->LoadOptions();
        EXPECT_EQ(snap(r), before);
        for (OptRadioGroup* g : o->RadioGroups())
            if (g->Exists())
                o->ClickItem(*g, int(g->Items.size()) - 1);
        o->TickRegister(5, true);
        o->btnCancelClick();
        EXPECT_EQ(o->ModalResult(), mrCancel);
        EXPECT_EQ(snap(r), before);
    }
}

// Every case starts from the same report and lists only the options it expects; options 0 and 9
// must survive in all of them.
TEST_F(ReportOptionsTest, WhatAcceptWritesPerDialog)
{
    // Each dialog opened on a report, its groups set as listed, then Accept.
    struct Case {
        const char* cls;
        std::vector<std::pair<const char*, int>> clicks; // group name, item
        std::map<int, int32_t> opts;                      // expected options
        std::array<int64_t, 3> nums;
    };
    // Examples: DailyMaster in reset writes rgCancel's index to option 6, 1 when item 1 is clicked
    // and 0 over the filled 106 when it is not; Cash writes 2 to option 7 when Floating is chosen,
    // but keeps register 03 (8) otherwise.
    const Case cases[] = {
        {"TfmEcrRptOptTecDaily", {{"rgMode", 1}, {"rgZReport", 1}}, {{1, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 1}, {6, 106}, {7, 2}}, {0, 0, 0}},
        {"TfmEcrRptOptTecDailyX", {{"rgArea", 0}}, {{1, 0}, {2, 0}, {4, 0}, {5, 0}, {7, 2}}, {0, 0, 0}},
        {"TfmEcrRptOptTecX", {{"rgArea", 1}}, {{1, 1}, {2, 0}, {5, 0}, {7, 2}}, {0, 0, 0}},
        {"TfmEcrRptOptTecGTMaster", {{"rgMode", 1}, {"rgType", 1}}, {{1, 1}, {2, 1}, {3, 1}, {4, 104}, {7, 2}}, {0, 0, 0}},
        {"TfmEcrRptOptTecDailyMaster", {{"rgMode", 1}, {"rgCancel", 1}}, {{1, 0}, {2, 1}, {5, 0}, {6, 1}, {7, 2}}, {0, 0, 0}},
        {"TfmEcrRptOptTecDailyMaster", {{"rgMode", 1}}, {{6, 0}}, {0, 0, 0}},
        {"TfmEcrRptOptTecCash", {{"rgType", 1}, {"rgRange", 1}}, {{3, 1}, {4, 0}, {7, 2}}, {1, 42, 0}},
        {"TfmEcrRptOptTecCash", {{"rgType", 1}}, {{3, 1}, {7, 8}}, {0, 0, 0}},
        {"TfmEcrRptOptTec", {{"rgMode", 1}, {"rgArea", 1}, {"rgZReport", 1}}, {{1, 1}, {2, 1}, {3, 0}, {5, 1}, {7, 2}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRpt r;
        fill(r);
        // Options 1, 2, 3 and 5 are zeroed so that each dialog opens on read, daily and standalone
        // with the Z option on item 0.
        for (int i : {1, 2, 3, 5})
            r.Opts[size_t(i)] = 0;
        r.Opts[7] = 8; // register 03
        // Where a range group exists its first field gets 42; the Cash cases show it is stored
        // only when range item 1 is chosen.
        std::unique_ptr<ReportOptions> o = open(c.cls, r);
        if (o->gbRange.Exists())
            o->SetEditText(0, QStringLiteral("42"));
        // Each click looks for its group by name; a name that no group carries is skipped without
        // a click.
        for (auto [name, item] : c.clicks)
            for (OptRadioGroup* g : o->RadioGroups())
                if (g->Name == QLatin1String(name))
                    o->ClickItem(*g, item);
        // Register 3 is ticked where the box exists; option 7 = 8 already marks it, so the tick is
        // repeated.
        if (o->gbRegisters.Exists)
            o->TickRegister(3, true);
        o->btnAcceptClick();
        EXPECT_EQ(o->ModalResult(), mrOk);
        for (auto [opt, value] : c.opts)
            EXPECT_EQ(r.GetOpt(opt), value) << "option " << opt;
        EXPECT_EQ((std::array<int64_t, 3>{r.OptNums[0], r.OptNums[1], r.OptNums[2]}), c.nums);
        EXPECT_EQ(r.GetOpt(0), 100);
        EXPECT_EQ(r.GetOpt(9), 109);
    }
}

TEST_F(ReportOptionsTest, ClickRulesOfTheMasterAndCashierDialogs)
{
    tEcrRpt r;
    std::unique_ptr<ReportOptions> dm = open("TfmEcrRptOptTecDailyMaster", r);
    EXPECT_EQ(visibleGroups(*dm), (QStringList{"rgMode", "rgArea", "rgType"}));
    dm->ClickItem(dm->rgMode, 1);
    EXPECT_EQ(visibleGroups(*dm), (QStringList{"rgMode", "rgArea", "rgType", "rgZReport", "rgCancel"}));
    dm->ClickItem(dm->rgZReport, 1);
    EXPECT_FALSE(dm->rgCancel.Visible);
    r.Opts[2] = 1;
    r.Opts[5] = 0;
    r.Opts[6] = 2; // set while the daily employee report is read: shows the first item
    dm = open("TfmEcrRptOptTecDailyMaster", r);
    EXPECT_TRUE(dm->rgCancel.Visible);
    EXPECT_EQ(dm->rgCancel.ItemIndex, 0);

    tEcrRpt c;
    std::unique_ptr<ReportOptions> cash = open("TfmEcrRptOptTecCash", c);
    auto& co = static_cast<ReportOptionsTecCash&>(*cash);
    EXPECT_EQ(visibleGroups(co), (QStringList{"rgMode", "rgArea", "rgType", "rgRange"}));
    co.ClickItem(co.rgRange, 1); // Standalone, Floating
    EXPECT_EQ(co.rgType.Items, co.MasterOnlyTypes);
    EXPECT_TRUE(co.gbRange.Visible);
    co.ClickItem(co.rgType, 1); // IRC, Floating
    EXPECT_EQ(co.rgType.ItemIndex, 1);
    EXPECT_FALSE(co.gbRegisters.Visible);
    EXPECT_TRUE(co.gbRange.Visible);
    co.ClickItem(co.rgRange, 0); // IRC, Non-Floating
    EXPECT_EQ(co.rgType.Items, co.AllTypes);
    EXPECT_TRUE(co.gbRegisters.Visible);
    EXPECT_TRUE(co.rgConsolidate.Visible);
    EXPECT_FALSE(co.gbRange.Visible);

    // The stored floating cashier opens with its code and the master-only types.
    c.Opts[3] = 1;
    c.OptNums[0] = 1;
    c.OptNums[1] = 7;
    cash = open("TfmEcrRptOptTecCash", c);
    EXPECT_EQ(cash->rgType.Items, static_cast<ReportOptionsTecCash&>(*cash).MasterOnlyTypes);
    EXPECT_EQ(cash->gbRange.Edits[0].Text, QStringLiteral("7"));
    EXPECT_EQ(visibleGroups(*cash), (QStringList{"rgMode", "rgArea", "rgType", "rgRange", "gbCashRange"}));
}

// One dialog class serves several report classes, and the report created by CreateEcrRpt decides
// which mode and area items it offers.
TEST_F(ReportOptionsTest, The1450DialogFollowsTheReportClass)
{
    struct Case {
        const char* rpt;
        QStringList mode, area;
    };
    const QStringList xz{"Read Reports (X)", "Reset Reports (Z)"};
    const QStringList both{"Daily", "Periodic (GT)"};
    const Case cases[] = {
        {"tEcrRptTecMedia", {"Read Reports (X)"}, {"Daily"}},
        {"tEcrRptTecAllMedia", {"Read Reports (X)"}, {"Daily"}},
        {"tEcrRptTecHourly", xz, {"Daily"}},
        {"tEcrRptTecSalesPerson", xz, {"Daily"}},
        {"tEcrRptTecGroup", {"Read Reports (X)"}, both},
        {"tEcrRptTecFinancial", xz, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpt);
        std::unique_ptr<tEcrRpt> r = CreateEcrRpt(QLatin1String(c.rpt), nullptr);
        fill(*r);
        // Options are set to daily (1 = 0), reset (2 = 1) and Z item 1 (5 = 1) before opening, so
        // each dialog's own limits decide what Accept keeps.
        r->Opts[1] = 0;
        r->Opts[2] = 1;
        r->Opts[5] = 1;
        std::unique_ptr<ReportOptions> o = open("TfmEcrRptOptTec1450", *r);
        EXPECT_EQ(o->rgMode.Items, c.mode);
        EXPECT_EQ(o->rgArea.Items, c.area);
        EXPECT_FALSE(o->rgType.Exists());
        // The Z group shows only where a reset mode is offered, since option 2 asks for reset.
        EXPECT_EQ(o->rgZReport.Visible, c.mode.size() == 2);
        o->btnAcceptClick();
        // Accept writes 2 to option 7 and clears option number 0, but leaves the filled options 3
        // and 4; option 2 falls to 0 where only read is offered.
        EXPECT_EQ(r->GetOpt(7), 2);
        EXPECT_EQ(r->GetOpt(2), c.mode.size() == 2 ? 1 : 0);
        EXPECT_EQ(r->GetOpt(3), 103);
        EXPECT_EQ(r->GetOpt(4), 104);
        EXPECT_EQ(r->OptNums[0], 0);
    }
}

TEST_F(ReportOptionsTest, WindowsOfferAcceptAndCancel)
{
    // Screenshots of every window go to this folder under the test binary directory, which is
    // created first.
    const QString shots = QStringLiteral(RUV_TEST_BINARY_DIR "/optdialogs");
    QDir().mkpath(shots);
    for (const QString& cls : OptionDialogClassNames()) {
        SCOPED_TRACE(cls.toStdString());
        tEcrRpt r;
        r.Opts[2] = 1; // reset: the Z options show
        r.Opts[3] = 1; // IRC
        r.Opts[7] = 2 + 4 + 8;
        r.OptNums[0] = 1;
        r.OptNums[1] = 12;
        r.OptNums[2] = 34;
        const Snapshot before = snap(r);
        // The real window is built over the same report the expected values are computed from.
        std::unique_ptr<TfmEcrRptOpt> fm = CreateOptionDialog(cls, r);
        ASSERT_NE(fm, nullptr);
        fm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fm.get()));
        EXPECT_EQ(fm->windowTitle(), QStringLiteral("Report Options"));
        EXPECT_EQ(fm->btnAccept->text(), QStringLiteral("Accept"));
        EXPECT_EQ(fm->btnCancel->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(fm->btnHelp->text(), QStringLiteral("Help"));
        // The window shows what the behaviour says.
        ReportOptions& o = fm->Options();
        // Each radio group maps to a group box by name; a box exists exactly when the group does,
        // and its title, visibility, enabled state, item captions and checked item all match the
        // behaviour.
        for (OptRadioGroup* g : o.RadioGroups()) {
            QGroupBox* box = fm->Group(g->Name);
            ASSERT_EQ(box != nullptr, g->Exists()) << g->Name.toStdString();
            if (!box)
                continue;
            EXPECT_EQ(box->title(), g->Caption);
            EXPECT_EQ(box->isVisible(), g->Visible) << g->Name.toStdString();
            EXPECT_EQ(box->isEnabled(), g->Enabled) << g->Name.toStdString();
            for (int i = 0; i < g->Items.size(); ++i) {
                EXPECT_EQ(fm->Item(g->Name, i)->text(), g->Items[i]);
                EXPECT_EQ(fm->Item(g->Name, i)->isChecked(), i == g->ItemIndex);
            }
        }
        // Check box 2 carries the "Backup Master" caption, and box 3's state mirrors the
        // behaviour's tick for register 3.
        if (o.gbRegisters.Exists) {
            EXPECT_EQ(fm->Box(2)->text(), QStringLiteral("Backup Master"));
            EXPECT_EQ(fm->Box(3)->isChecked(), o.gbRegisters.Ticked[3]);
        }
        QString file = cls;
        fm->grab().save(shots + QLatin1Char('/') + file + QStringLiteral(".png"));

        // Cancel writes nothing.
        QTest::mouseClick(fm->btnCancel, Qt::LeftButton);
        // Cancel by mouse gives mrCancel and leaves the report as the snapshot shows.
        EXPECT_EQ(fm->result(), mrCancel);
        EXPECT_EQ(snap(r), before);

        // Accept writes what the behaviour writes.
        tEcrRpt expected;
        // A headless twin on a copy of the options accepts with no clicks; the window, rebuilt on
        // r and accepted by mouse, must leave r equal to the twin's report.
        expected.Opts = r.Opts;
        expected.OptNums = r.OptNums;
        std::unique_ptr<ReportOptions> twin = CreateReportOptions(cls, expected);
        twin->LoadOptions();
        twin->btnAcceptClick();
        fm = CreateOptionDialog(cls, r);
        fm->show();
        QTest::mouseClick(fm->btnAccept, Qt::LeftButton);
        EXPECT_EQ(fm->result(), mrOk);
        EXPECT_EQ(snap(r), snap(expected));
    }
}

TEST_F(ReportOptionsTest, WindowFollowsClicksAndEdits)
{
    tEcrRpt r;
    TfmEcrRptOptTec fm(r);
    fm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
    EXPECT_FALSE(fm.Group(QStringLiteral("gbRegisters"))->isVisible());
    fm.Item(QStringLiteral("rgType"), 1)->click();
    EXPECT_TRUE(fm.Group(QStringLiteral("gbRegisters"))->isVisible());
    EXPECT_FALSE(fm.Group(QStringLiteral("rgConsolidate"))->isEnabled());
    // Ticking boxes 1 and 5 enables consolidation; then "Consolidate Report Only" and reset mode
    // are chosen.
    fm.Box(1)->click();
    fm.Box(5)->click();
    EXPECT_TRUE(fm.Group(QStringLiteral("rgConsolidate"))->isEnabled());
    fm.Item(QStringLiteral("rgConsolidate"), 2)->click();
    fm.Item(QStringLiteral("rgMode"), 1)->click();
    EXPECT_TRUE(fm.Group(QStringLiteral("rgZReport"))->isVisible());
    fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/optdialogs/TfmEcrRptOptTec-irc.png"));
    QTest::mouseClick(fm.btnAccept, Qt::LeftButton);
    EXPECT_EQ(fm.result(), mrOk);
    // Registers 1 and 5 give 2 + 32, and consolidation adds 1; option 4 holds the index 2, and
    // option 2 holds the reset mode.
    EXPECT_EQ(r.GetOpt(7), 2 + 32 + 1);
    EXPECT_EQ(r.GetOpt(4), 2);
    EXPECT_EQ(r.GetOpt(2), 1);

    // A bad range keeps the PLU window open with nothing written; Escape cancels.
    RecordingUi quiet;
    // The separate recorder made just above is the one whose Messages are checked below.
    tEcrRpt p;
    TfmEcrRptOptTecPLU plu(p);
    plu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plu));
    plu.Item(QStringLiteral("rgRange"), 1)->click();
    ASSERT_TRUE(plu.Group(QStringLiteral("gbPluRange"))->isVisible());
    // The field is cleared first, so that the typed "1b" is all it holds.
    plu.Edit(0)->clear();
    QTest::keyClicks(plu.Edit(0), QStringLiteral("1b"));
    QTest::mouseClick(plu.btnAccept, Qt::LeftButton);
    // The window stays shown and option number 0 stays 0; Escape then closes it with mrCancel and
    // still writes nothing.
    EXPECT_TRUE(plu.isVisible());
    EXPECT_EQ(quiet.Messages, QStringList{"1b is not a valid number."});
    EXPECT_EQ(p.OptNums[0], 0);
    QTest::keyClick(&plu, Qt::Key_Escape);
    EXPECT_EQ(plu.result(), mrCancel);
    EXPECT_FALSE(plu.isVisible());
    EXPECT_EQ(p.OptNums[0], 0);
}
