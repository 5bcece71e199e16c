// The FS 2600's program edit screens (EcrPrgTecFs2600EditFm.h).

#include "EcrPrgTecFs2600EditFm.h"

#include "EcrPrgTecPercentRateFm.h"
#include "EcrPrgTecStrComMsgFM.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

namespace Fs2600EditFm {

// ---- the plain screens -------------------------------------------------------------------

constexpr const char* kCashierStatus = "Cashier Status";
// Every check box in these tables (the chk names) gets the trailing true. The three cashier flags
// give the same kCashierStatus title, while the code, secret code, commission and name edits have
// no group (nullptr).
constexpr PlainControl kCashierControls[] = {
    {"Cashier Code", "Code", 2, nullptr, "edtCode"},
    {"Secret Code", "Secret Code", 2, nullptr, "edtSecretCode"},
    {"Commission Rate", "Commission", 5, nullptr, "edtCommission"},
    {"Cashier Name", "Name", 12, nullptr, "edtName"},
    {"Training Cashier", "Training", 0, kCashierStatus, "chkTraining", true},
    {"All Cashier", "All", 0, kCashierStatus, "chkAll", true},
    {"Server", "Server", 0, kCashierStatus, "chkServer", true},
};

// The numbers are the edits' lengths, so a customer code takes up to 12 characters and the price
// level one.
constexpr PlainControl kCstmrControls[] = {
    {"Customer Code", "Code", 12, nullptr, "edtCode"},
    {"Name", "Name", 16, nullptr, "edtName"},
    {"Amount Limit", "Amount Limit", 8, nullptr, "edtAmountLimit"},
    {"Price Level", "Price Level", 1, nullptr, "edtPriceLevel"},
};

constexpr const char* kLinkGroup = "Link Group";
constexpr const char* kStatus1 = "Status 1 Selection";
constexpr const char* kRkp = "Output to RKP";
constexpr const char* kEatIn = "EAT-IN";
constexpr const char* kTakeOut = "TAKE-OUT";
constexpr const char* kAmountLimit = "Amount Limit";
// RUV_FLAG builds a check box of width 0 with the trailing true. It is used by the department,
// RKP, set menu, PLU stock and combo tables, and is undefined only after kComboControls.
#define RUV_FLAG(label, field, group, name) PlainControl{label, field, 0, group, name, true}
// The "Tax/Vat n" labels appear twice, once under EAT-IN and once under TAKE-OUT. Their field and
// object names differ ("EatIn 1" against "TakeOut 1"), so only the labels repeat.
constexpr PlainControl kDeptControls[] = {
    {"Dept. Code", "Dept Code", 2, nullptr, "edtDeptCode"},
    {"Dept. Name", "Name", 16, nullptr, "edtName"},
    {"Major Group Code", "Link MGP", 2, kLinkGroup, "edtLinkMGP"},
    {"Minor Group Code", "Link GP", 2, kLinkGroup, "edtLinkGP"},
    RUV_FLAG("Double Receipt", "Double", kStatus1, "chkDouble"),
    RUV_FLAG("Other Income", "Income", kStatus1, "chkIncome"),
    RUV_FLAG("Negative", "Negative", kStatus1, "chkNegative"),
    RUV_FLAG("RKP 1", "RKP 1", kRkp, "chkRKP1"),
    RUV_FLAG("RKP 2", "RKP 2", kRkp, "chkRKP2"),
    RUV_FLAG("RKP 3", "RKP 3", kRkp, "chkRKP3"),
    RUV_FLAG("RKP 4", "RKP 4", kRkp, "chkRKP4"),
    RUV_FLAG("Tax/Vat 1", "EatIn 1", kEatIn, "chkEatIn1"),
    RUV_FLAG("Tax/Vat 2", "EatIn 2", kEatIn, "chkEatIn2"),
    RUV_FLAG("Tax/Vat 3", "EatIn 3", kEatIn, "chkEatIn3"),
    RUV_FLAG("Tax/Vat 4", "EatIn 4", kEatIn, "chkEatIn4"),
    RUV_FLAG("Tax/Vat 1", "TakeOut 1", kTakeOut, "chkTakeOut1"),
    RUV_FLAG("Tax/Vat 2", "TakeOut 2", kTakeOut, "chkTakeOut2"),
    RUV_FLAG("Tax/Vat 3", "TakeOut 3", kTakeOut, "chkTakeOut3"),
    RUV_FLAG("Tax/Vat 4", "TakeOut 4", kTakeOut, "chkTakeOut4"),
    {"High Limit (HALO)", "HALO", 7, kAmountLimit, "edtHALO"},
    {"Low Limit (LALO)", "LALO", 7, kAmountLimit, "edtLALO"},
};

// The message takes what its record holds (16 characters).
constexpr PlainControl kDsplyUpRowControls[] = {
    {"Number", "Number", 3, nullptr, "edtNumber"},
    {"Message", "Message", 0, nullptr, "edtMessage"},
};

// RUV_JOB(3) gives the label "Job Code 3" but the field "Job Code3" with no space, and the object
// "edtJobCode3".
#define RUV_JOB(n) {"Job Code " #n, "Job Code" #n, 2, nullptr, "edtJobCode" #n}
constexpr PlainControl kEmplyControls[] = {
    {"Employee Code", "Employee Code", 4, nullptr, "edtEmployeeCode"},
    {"Name", "Name", 12, nullptr, "edtName"},
    {"Cashier Code", "Cashier Code", 1, nullptr, "edtCashierCode"},
    RUV_JOB(1), RUV_JOB(2), RUV_JOB(3), RUV_JOB(4), RUV_JOB(5),
    RUV_JOB(6), RUV_JOB(7), RUV_JOB(8), RUV_JOB(9), RUV_JOB(10),
};
#undef RUV_JOB

// The lists store the text chosen: exactly the texts the record's codes stand for.
constexpr const char* kJobStatusItems[] = {"Normal", "Chief Clerk", "Server", "ECR is unavailable"};
// The unit list for cbxUnit. As with the job statuses, the item stored is its text, so these
// strings must match the texts the record's codes stand for.
constexpr const char* kTimeUnitItems[] = {"No Correction", "5 minutes", "15 minutes", "30 minutes", "60 minutes"};
// This RUV_JOB makes two controls per job, both under the title "Job n". RUV_JOB(2) gives a
// 12-character edit on "Name2" and a status list on "Status2" that stores the chosen text.
#define RUV_JOB(n)                                                                                                    \
    PlainControl{"Name", "Name" #n, 12, "Job " #n, "edtName" #n},                                                   \
        PlainControl{"Status", "Status" #n, 0, "Job " #n, "cbxStatus" #n, false, kJobStatusItems, false, true}
// Ten jobs expand to twenty controls, followed by the daily and weekly times of two digits each
// and the unit list, 23 controls in all.
constexpr PlainControl kJobCdWrkTmControls[] = {
    RUV_JOB(1), RUV_JOB(2), RUV_JOB(3), RUV_JOB(4), RUV_JOB(5),
    RUV_JOB(6), RUV_JOB(7), RUV_JOB(8), RUV_JOB(9), RUV_JOB(10),
    {"Daily", "Daily Time", 2, "Time", "edtDaily"},
    {"Weekly", "Weekly", 2, "Time", "edtWeekly"},
    {"Unit", "Unit Time", 0, "Time", "cbxUnit", false, kTimeUnitItems, false, true},
};
#undef RUV_JOB

// The generic screen's media keys and department limits, then the customers' limit.
std::vector<PlainControl> limitFuncControls()
{
    // The generic TEC limit controls come first, in their own order, and the FS 2600's customer
    // limit of 9 digits is appended as the last control, in its own group.
    std::vector<PlainControl> c(TecLimitFuncControls().begin(), TecLimitFuncControls().end());
    c.push_back({"Charge Posting Limit Amount", "CustLimit", 9, "Common Limit for all Customers", "edtCustLimit"});
    return c;
}
// Built by dynamic initialization. It must stay defined above kScreens in this file, because
// initialization follows definition order within one file, and kScreens refers to this vector.
const std::vector<PlainControl> kLimitFuncControls = limitFuncControls();

constexpr const char* kPluCodes = "PLU Codes";
// This RUV_PLU labels each edit by its number alone: RUV_PLU(4) is labelled "4", on field "PLU
// Code4", width 6, under "PLU Codes".
#define RUV_PLU(n) {#n, "PLU Code" #n, 6, kPluCodes, "edtPLUCode" #n}
// Twenty six-digit PLU codes in one group, followed by the menu's "Prohibited " check box, which
// stands outside any group.
constexpr PlainControl kMenuControls[] = {
    RUV_PLU(1),  RUV_PLU(2),  RUV_PLU(3),  RUV_PLU(4),  RUV_PLU(5),  RUV_PLU(6),  RUV_PLU(7),
    RUV_PLU(8),  RUV_PLU(9),  RUV_PLU(10), RUV_PLU(11), RUV_PLU(12), RUV_PLU(13), RUV_PLU(14),
    RUV_PLU(15), RUV_PLU(16), RUV_PLU(17), RUV_PLU(18), RUV_PLU(19), RUV_PLU(20),
    {"Prohibited ", "Status", 0, nullptr, "chkStatus", true},
};
#undef RUV_PLU

constexpr const char* kRkpOutput = "RKP Output No.";
// Two 20-character lines. The red print flag has no group; the four output flags share the "RKP
// Output No." title.
constexpr PlainControl kRkpControls[] = {
    {"First Line", "Message 1", 20, nullptr, "edtMessage1"},
    {"Second Line", "Message 2", 20, nullptr, "edtMessage2"},
    RUV_FLAG("Print in Red", "Print Color", nullptr, "chkPrintColor"),
    RUV_FLAG("RKP 1", "RKP1", kRkpOutput, "chkRKP1"),
    RUV_FLAG("RKP 2", "RKP2", kRkpOutput, "chkRKP2"),
    RUV_FLAG("RKP 3", "RKP3", kRkpOutput, "chkRKP3"),
    RUV_FLAG("RKP 4", "RKP4", kRkpOutput, "chkRKP4"),
};

// Redefined for the set menu: full labels such as "PLU Code 1", with no group box.
#define RUV_PLU(n) {"PLU Code " #n, "PLU Code" #n, 6, nullptr, "edtPLUCode" #n}
// Seven PLU codes follow the table number, the one-digit sub PLU count and the preset flag.
constexpr PlainControl kSetMenuControls[] = {
    {"Table Number", "Table No", 2, nullptr, "edtTableNo"},
    {"Number of Sub PLUs", "Sub PLUs", 1, nullptr, "edtSubPLUs"},
    RUV_FLAG("Preset Menu", "Status", nullptr, "chkStatus"),
    RUV_PLU(1), RUV_PLU(2), RUV_PLU(3), RUV_PLU(4), RUV_PLU(5), RUV_PLU(6), RUV_PLU(7),
};
#undef RUV_PLU

// The PLU code takes 14 characters and the stock 8. The status check box sits between them, so it
// is laid out between them too.
constexpr PlainControl kPluStockControls[] = {
    {"PLU  Code", "Code", 14, nullptr, "edtCode"},
    RUV_FLAG("Addition/Subtraction", "Status", nullptr, "chkStatus"),
    {"Stock Data", "Stock", 8, nullptr, "edtStock"},
};

// The list stores the chosen text, so these six strings are what the record's process status codes
// must stand for, in this order.
constexpr const char* kProcessItems[] = {"Fixed Price",   "Free of Charge", "%- Whole Group", "Whole Group Dollar Discount",
                                         "%- Group Item", "Group Item Dollar Discount"};
constexpr const char* kClassItems[] = {"Dept", "PLU"};
constexpr const char* kDays = "Days";
constexpr const char* kGrouping = "Grouping Designation/Code";
// Each grouping is a Dept/PLU classification list plus a six-digit code, both under kGrouping.
// RUV_GROUP(5) gives "Classification5" and "Grouping Code5", so six groups add twelve controls.
#define RUV_GROUP(n)                                                                                                  \
    PlainControl{"Classification " #n, "Classification" #n, 0, kGrouping, "cbxClassification" #n, false, kClassItems, \
                 false, true},                                                                                       \
        PlainControl{"Code " #n, "Grouping Code" #n, 6, kGrouping, "edtGroupingCode" #n}
// The combo's start and end times take the tenth flag, which makes them time pickers, the same as
// the hourly range's time.
constexpr PlainControl kComboControls[] = {
    {"Combo Code", "Code", 2, nullptr, "edtCode"},
    {"Name", "Name", 16, nullptr, "edtName"},
    {"Priority", "Priority", 2, nullptr, "edtPriority"},
    {"Start Time", "Start Time", 0, nullptr, "edtStartTime", false, {}, false, false, true},
    {"End Time ", "End Time", 0, nullptr, "edtEndTime", false, {}, false, false, true},
    RUV_FLAG("Sunday", "Sunday", kDays, "chkSunday"),
    RUV_FLAG("Monday", "Monday", kDays, "chkMonday"),
    RUV_FLAG("Tuesday", "Tuesday", kDays, "chkTuesday"),
    RUV_FLAG("Wednesday", "Wednesday", kDays, "chkWednesday"),
    RUV_FLAG("Thursday", "Thursday", kDays, "chkThursday"),
    RUV_FLAG("Friday", "Friday", kDays, "chkFriday"),
    RUV_FLAG("Saturday", "Saturday", kDays, "chkSaturday"),
    {"Process Status", "Process Status", 0, nullptr, "cbxProcessStatus", false, kProcessItems, false, true},
    {"Process Value", "Process Value", 6, nullptr, "edtProcessValue"},
    {"Grouping Designation", "Grouping", 1, nullptr, "edtGrouping"},
    RUV_GROUP(1), RUV_GROUP(2), RUV_GROUP(3), RUV_GROUP(4), RUV_GROUP(5), RUV_GROUP(6),
};
#undef RUV_GROUP
#undef RUV_FLAG

constexpr const char* kPriceLevel = "Price Level";
constexpr const char* kMenuLevel = "Menu Level";
// RUV_DAY("Sunday", "Sun") gives "SunPrc" under Price Level and "SunMenu" under Menu Level, with
// objects "edtSunPrc" and "edtSunMenu". The prefixes, "Thr" included, must match the record's
// field names.
#define RUV_DAY(day, prefix)                                                                                          \
    PlainControl{day, prefix "Prc", 1, kPriceLevel, "edt" prefix "Prc"},                                             \
        PlainControl{day, prefix "Menu", 1, kMenuLevel, "edt" prefix "Menu"}
// One time picker, then fourteen one-digit edits: a price level and a menu level for each day from
// Sunday to Saturday.
constexpr PlainControl kHrRangeControls[] = {
    {"Time", "Time", 0, nullptr, "edtTime", false, {}, false, false, true},
    RUV_DAY("Sunday", "Sun"),   RUV_DAY("Monday", "Mon"), RUV_DAY("Tuesday", "Tue"), RUV_DAY("Wednesday", "Wed"),
    RUV_DAY("Thursday", "Thr"), RUV_DAY("Friday", "Fri"), RUV_DAY("Saturday", "Sat"),
};
#undef RUV_DAY

// Thirteen screens, each keyed by the class name it is registered under. The same array feeds both
// Fs2600PlainScreens and RegisterFs2600EditScreens, so a screen added here appears in both.
const PlainScreenDesc kScreens[] = {
    {"TfrmEcrPrgTecFs2600Cashier", true, kCashierControls, {}},
    {"TfrmEcrPrgTecFs2600Cstmr", true, kCstmrControls, {}},
    {"TfrmEcrPrgTecFs2600Dept", true, kDeptControls, {}},
    {"TFrmEcrPrgTecFs2600DsplyUpRowFm", true, kDsplyUpRowControls, {}},
    {"TfrmEcrPrgTecFs2600Emply", true, kEmplyControls, {}},
    {"TfrmEcrPrgTecFs2600JobCdWrkTm", false, kJobCdWrkTmControls, {}},
    {"TfrmEcrPrgTecFs2600LimitFunc", false, kLimitFuncControls, {}},
    {"TfrmEcrPrgTecFs2600Menu", true, kMenuControls, {}},
    {"TfrmEcrPrgTecFs2600RKP", true, kRkpControls, {}},
    {"TfrmEcrPrgTecFs2600SetMenu", true, kSetMenuControls, {}},
    {"TfrmEcrPrgTecFs2600PLUStock", false, kPluStockControls, {}},
    {"TfrmEcrPrgTecFs2600Combo", true, kComboControls, {}},
    {"TfrmEcrPrgTecFs2600HrRange", true, kHrRangeControls, {}},
};

// ---- the rate and tax table ----------------------------------------------------------------

std::vector<PercentRateScreen::RateEdit> makeRateEdits()
{
    using E = PercentRateScreen::RateEdit;
    // The edits are built in screen order: rates, SI, exchange, then tax tables.
    std::vector<E> e;
    // n = 3 gives the label "% Rate 3" on field "Prct 3", seven characters wide.
    for (int n = 1; n <= 8; ++n)
        e.push_back({"Percent Rate Table", "", QStringLiteral("% Rate %1").arg(n), QStringLiteral("Prct %1").arg(n), 7});
    e.push_back({"SI Rate Table", "", "SI 1 Rate", "SI 1", 7});
    e.push_back({"SI Rate Table", "", "SI 2 Rate", "SI 2", 7});
    // The exchange fields have no space ("Exchange3") and are eleven wide, against seven for the
    // other rates.
    for (int n = 1; n <= 5; ++n)
        e.push_back({"Exchange Rate Table", "", QStringLiteral("Exchange Rate %1").arg(n),
                     QStringLiteral("Exchange%1").arg(n), 11});
    // The shared tax-table and break-amount edits are appended last, after the FS 2600's own
    // rates.
    PercentRateScreen::AddTaxTableEdits(e);
    return e;
}

const std::vector<PercentRateScreen::RateEdit>& rateEdits()
{
    // A function-local static is built once, on the first call, and lives to the end of the
    // program. Each percent rate dialog therefore gets a reference to the same list.
    static const std::vector<PercentRateScreen::RateEdit> edits = makeRateEdits();
    return edits;
}

} // namespace Fs2600EditFm

std::span<const PlainScreenDesc> Fs2600PlainScreens()
{
    return Fs2600EditFm::kScreens;
}

// ---- the store, commercial and footer messages ----

TfrmEcrPrgTecFs2600StrComMsg::TfrmEcrPrgTecFs2600StrComMsg(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<MessageScreen>(table, prg, kLines), parent)
{
    // The base was given the MessageScreen made in the initializer list, so Screen() is that
    // object and the downcast holds.
    m_messages = static_cast<MessageScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecFs2600StrComMsg"));
    auto* v = new QVBoxLayout(Body());
    struct Group {
        const char* Title;
        // Last counts over the whole screen, not within one box.
        int Last; // the last line in the box
    };
    int n = 1;
    for (const Group g : {Group{"Store Message", 4}, Group{"Commercial Message", 7}, Group{"Footer Logo Message", 9}}) {
        auto* box = new QGroupBox(QLatin1String(g.Title), Body());
        auto* lines = new QVBoxLayout(box);
        for (; n <= g.Last; ++n) {
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QStringLiteral("Edit%1").arg(n));
            // With a fixed-pitch font and a minimum width of forty 'W' glyphs plus 12 pixels, a
            // full 40-character line shows without scrolling.
            edit->setMaxLength(40);
            edit->setFont(QFont(QStringLiteral("Courier New")));
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('W'))) + 12);
            lines->addWidget(edit);
            // Edits ends up in line order, Edit1 first, and that is the order BindLineEdits
            // receives.
            Edits << edit;
        }
        v->addWidget(box);
    }
    // The stretch keeps the three boxes packed at the top when the window grows.
    v->addStretch();
    BindLineEdits(*this, *m_messages, Edits);
}

void RegisterFs2600EditScreens()
{
    // Registers the plain screens by their class names first. The two custom dialogs follow, each
    // a factory that makes a new dialog per call.
    RegisterPlainScreens(Fs2600EditFm::kScreens);
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600PercentRate"),
                      [](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
                          // The rate dialog gets the shared FS 2600 edit list and its own object
                          // name.
                          return new TfrmEcrPrgTecPercentRate(t, p, Fs2600EditFm::rateEdits(),
                                                              QStringLiteral("frmEcrPrgTecFs2600PercentRate"), parent);
                      });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecFs2600StrComMsg"),
                      [](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
                          return new TfrmEcrPrgTecFs2600StrComMsg(t, p, parent);
                      });
}
