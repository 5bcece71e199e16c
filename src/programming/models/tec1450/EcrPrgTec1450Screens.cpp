// The family's screens and print forms (EcrPrgTec1450Screens.h).

#include "EcrPrgTec1450Screens.h"

#include "EcrPrgTec1450Frame.h"
#include "EcrPrgTec1450PluFm.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgTecItemScreens.h"
#include "EcrPrgTecQr.h"
#include "InputGuards.h"
#include "TecPrgCodec.h"
#include "UiServices.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace Tec1450ScreensUnit {

using namespace Tec1450;

constexpr uint8_t kMa = Ma1450 | Ma1650;

// ---- the department detail screens --------------------------------------------------

constexpr const char* kStatus1 = "Status 1 Selections";
// The group box titles; a control with one of these as its group goes into that box, and a null
// group keeps it in the top or price panel.
constexpr const char* kStatus2 = "Status 2 Selections";
constexpr const char* kTax = "Tax Status";
constexpr const char* kLimits = "Amount Limits";

// In the order the screen shows them: the top panel, the price panel (no
// group box), then the groups.
constexpr ForModels<PlainControl> kDeptControls[] = {
    {{"Deptartment Code", "Code", 2, nullptr, "edtCode"}, Fs1450},
    {{"Department Code", "Code", 2, nullptr, "edtCode"}, Ma1450 | Fs1650 | Ma1650},
    {{"Linked Major Group Code", "LinkMGP", 2, nullptr, "edtLinkMGP"}, kAll},
    {{"Linked Minor Group Code", "LinkGP", 2, nullptr, "edtLinkGP"}, kAll},
    {{"Dept. Name", "Name", 16, nullptr, "edtName"}, kAll},
    {{"Sub Link Dept. Code", "Sub Link", 2, nullptr, "edtSubLink"}, kMa},
    {{"Unit Price", "Unit Price", 7, nullptr, "edtUnitPrice"}, kAll},
    {{"Preset Price", "Price", 0, nullptr, "chkPrice", true}, kAll},
    {{"Single-Item", "Single", 0, kStatus1, "chkSingle", true}, kAll},
    {{"Other Income", "Income", 0, kStatus1, "chkIncome", true}, kAll},
    {{"Negative", "PosNeg", 0, kStatus1, "chkPosNeg", true}, kAll},
    {{"Validation Compulsory", "Validation", 0, kStatus1, "chkValidation", true}, kAll},
    {{"Food Stamp", "Food Stamp", 0, kStatus1, "chkFoodStamp", true}, kAll},
    {{"Scale Entry", "Scale Entry", 0, kStatus1, "chkScaleEntry", true}, Fs1650 | Ma1650},
    {{"For Gasoline Sales", "Gasoline", 0, kStatus1, "chkGasoline", true}, kMa},
    {{"Net to SI 1", "SI 1", 0, kStatus2, "chkSI1", true}, kAll},
    {{"Net to SI 2", "SI 2", 0, kStatus2, "chkSI2", true}, kAll},
    {{"RKP 1", "RKP 1", 0, kStatus2, "chkRKP1", true}, Fs1650},
    {{"RKP 2", "RKP 2", 0, kStatus2, "chkRKP2", true}, Fs1650},
    {{"RKP 3", "RKP 3", 0, kStatus2, "chkRKP3", true}, Fs1650},
    {{"RKP 4", "RKP 4", 0, kStatus2, "chkRKP4", true}, Fs1650},
    {{"Tare 3 Entry Compulsory", "Tare 3", 0, kStatus2, "chkTare3", true}, Ma1650},
    {{"Print Tax Symbol \"F\"", "Tax Symbol", 0, kStatus2, "chkTaxSymbol", true}, Ma1650},
    {{"Canada Non-Taxable Quantity", "Canada", 0, kStatus2, "chkCanada", true}, Ma1650},
    {{"Cigarette Age Limit Check Required", "Age 2", 0, kStatus2, "chkAge2", true}, Ma1650},
    {{"Alcohol Age Limit Check Required", "Age 1", 0, kStatus2, "chkAge1", true}, Ma1650},
    {{"Tax 1", "Tax1", 0, kTax, "chkTax1", true}, kAll},
    {{"Tax 2", "Tax2", 0, kTax, "chkTax2", true}, kAll},
    {{"Tax 3", "Tax3", 0, kTax, "chkTax3", true}, kAll},
    {{"Tax 4", "Tax4", 0, kTax, "chkTax4", true}, kAll},
    {{"High Amount Limit (HALO)", "HALO", 8, kLimits, "edtHALO"}, kAll},
    {{"Low Amount Limit (LALO)", "LALO", 8, kLimits, "edtLALO"}, kAll},
};

// Each model's list comes from the masks above, so the lists differ. Only the FS 1450 gets the
// "Deptartment Code" label. Sub Link and Gasoline appear on the two MA models, Scale Entry on both
// 1650s, RKP 1-4 only on the FS 1650, and Tare 3 to Age 1 only on the MA 1650.
constexpr auto kFs1450DeptControls = OfModel<kDeptControls, Fs1450>();
constexpr auto kMa1450DeptControls = OfModel<kDeptControls, Ma1450>();
constexpr auto kFs1650DeptControls = OfModel<kDeptControls, Fs1650>();
constexpr auto kMa1650DeptControls = OfModel<kDeptControls, Ma1650>();

// In hundredths, checked in this order. A limit goes out whole only up to
// 90000.00 (its one byte keeps the leading digit).
#define RUV_RANGE(field, low, high, message) FieldBounds{field, low, high, message, message}
// Bounds are in hundredths. Code's 0..9900 accepts 0 to 99, and LinkMGP's 1000 caps it at 10. Unit
// Price's 999999 is $9,999.99, and HALO's or LALO's 9000000 is 90000.00. Both bound messages of
// each entry are the same text.
constexpr ForModels<FieldBounds> kDeptChecks[] = {
    {RUV_RANGE("Code", 0, 9900, "Code must be between 0 and 99"), kAll},
    {RUV_RANGE("LinkMGP", 0, 1000, "Linked Major Group Code must be between 0 and 10"), kAll},
    {RUV_RANGE("LinkGP", 0, 3000, "Linked Minor Group Code must be between 0 and 30"), kAll},
    {RUV_RANGE("Sub Link", 0, 9900, "Sub Link Dept. Code must be between 0 and 99"), kMa},
    {RUV_RANGE("Unit Price", 0, 999999, "Preset Price must be between $0.00 and $9,999.99"), kAll},
    {RUV_RANGE("HALO", 0, 9000000, "HALO must be between 0 and 90000.00"), kAll},
    {RUV_RANGE("LALO", 0, 9000000, "LALO must be between 0 and 90000.00"), kAll},
};
// Every check is either kAll or kMa, so Fs1450 and Fs1650 pick the same entries. kFsDeptChecks
// therefore serves both FS screens, and kMaDeptChecks, built from Ma1450, serves both MA screens.
// The two lists differ only by the Sub Link check.
constexpr auto kFsDeptChecks = OfModel<kDeptChecks, Fs1450>();
constexpr auto kMaDeptChecks = OfModel<kDeptChecks, Ma1450>();

// ---- the additional programs' plain screens ---------------------------------------------

constexpr PlainControl kRkpControls[] = {
    {"RKP 1", "RKP 1", 0, nullptr, "chkRKP1", true},
    {"RKP 2", "RKP 2", 0, nullptr, "chkRKP2", true},
    {"RKP 3", "RKP 3", 0, nullptr, "chkRKP3", true},
    {"RKP 4", "RKP 4", 0, nullptr, "chkRKP4", true},
};
// Number holds up to 3 characters and Flag up to 2; no range checks are given for this screen.
constexpr PlainControl kBarcodFlagControls[] = {
    {"Flag", "Number", 3, nullptr, "edtNum"},
    {"Process Type", "Flag", 2, nullptr, "edtFlag"},
};
// The card number takes up to 20 characters; this screen has no range checks.
constexpr PlainControl kNegCardChkControls[] = {
    {"Card Number", "Card No", 20, nullptr, "edtCardNo"},
    {"Error Status", "Error Status", 2, nullptr, "edtErrorStatus"},
};
// The label's "\n" splits it over two lines.
constexpr PlainControl kNonTaxControls[] = {
    {"Providence of Quebec and Ontario/\nNon-Taxable Limit Amount", "Amount", 5, nullptr, "edtAmt"},
    {"Non-Taxable Quanity", "Qty", 2, nullptr, "edtQty"},
};
// In hundredths, like the department checks: Amount's 9999 is $99.99, and Qty's 9900 accepts 0 to
// 99.
constexpr FieldBounds kNonTaxChecks[] = {
    RUV_RANGE("Amount", 0, 9999, "Non-Taxable Limit Amount must be between $0.00 and $99.99"),
    RUV_RANGE("Qty", 0, 9900, "Non-Taxable Quanity must be between 0 and 99"),
};
#undef RUV_RANGE

// Each entry gives the screen class name, a flag, its controls and its checks; {} means no range
// checks. FindTec1450PlainScreen looks these up by class name, and RegisterTec1450Screens
// registers the whole table.
const PlainScreenDesc kPlainScreens[] = {
    {"TfrmEcrPrgTecFs1450Dept", true, kFs1450DeptControls, kFsDeptChecks},
    {"TfrmEcrPrgTecMa1450Dept", true, kMa1450DeptControls, kMaDeptChecks},
    {"TfrmEcrPrgTecFs1650Dept", true, kFs1650DeptControls, kFsDeptChecks},
    {"TfrmEcrPrgTecMa1650Dept", true, kMa1650DeptControls, kMaDeptChecks},
    {"TfrmEcrPrgTecFs1650RKP", true, kRkpControls, {}},
    {"TfrmEcrPrgTecMa1650BarcodFlag", true, kBarcodFlagControls, {}},
    {"TfrmEcrPrgTecMa1650NegCardChk", false, kNegCardChkControls, {}},
    {"TfrmEcrPrgTecMa1650NonTax", false, kNonTaxControls, kNonTaxChecks},
};

// ---- the upper-row message conditions ------------------------------------------------------

struct Condition {
    // Row is the "Number" of the table row whose "Message" holds the text; Text is the condition
    // shown in the list.
    int Row;
    const char* Text;
};
// The FS 1650 edits rows 1 to 8, one per condition, in order.
constexpr Condition kFs1650Conditions[] = {
    {1, "Scale Entry"},
    {2, "Signed-OFF or Signed-OUT Condition"},
    {3, "Balance due after a short tendered"},
    {4, "After [C] key depression for an Inquiry Error occurrence (M/S System)"},
    {5, "GCP Line No. Entry"},
    {6, "Price Shift 1 Entry"},
    {7, "Price Shift 2 Entry"},
    {8, "Price Shift 3 Entry"},
};
// The MA 1650 edits rows 1 to 5, then jumps to 14 through 25: 17 conditions, with rows 6 to 13
// left untouched by this screen.
constexpr Condition kMa1650Conditions[] = {
    {1, "Scale Entry"},
    {2, "Signed-OFF or Signed-OUT Condition"},
    {3, "Balance due after a short tendered"},
    {4, "After [C] key depression for an Inquiry Error occurrence (M/S System)"},
    {5, "PLU addition to PLU additional table file"},
    {14, "PLU Price Read"},
    {15, "[DISPLAY 1] Depression (Sale Finalization by the EBT Card; for Food Stamp)"},
    {16, "[DISPLAY 2] Depression (Sale Finalization by the Debit Card)"},
    {17, "[DISPLAY 3] Depression (Sale Finalization by the Check)"},
    {18, "[DISPLAY 4] Depression (Sale Finalization by the Credit Card)"},
    {19, "[DISPLAY 5] Depression (Sale Finalization by the Cash EBT Card)"},
    {20, "[DISPLAY 6] Depression (For issue of the 2nd Receipt; Store Copy)"},
    {21, "Age Confirmation for Cigarette or Alcoholic Beverage Entry"},
    {22, "[PACK] Depression"},
    {23, "[3rd PRICE] Depresion"},
    {24, "Card Expiration Date Entry"},
    {25, "EFT Key Entry"},
};
// An upper-row text keeps at most 16 characters. SetText cuts longer text, and the descriptor
// edit's max length matches.
constexpr int kMessageWidth = 16;

// "<label> cannot hold ...", as the plain screens say it.
QString registerCannotHold(const QString& label, const QString& chars)
{
    // The label is the condition's text. QuotedChars formats the characters that
    // TecPrgCodec::UnheldChars found.
    return QStringLiteral("%1 cannot hold %2: the register has no such character. Please change the text.")
        .arg(label, QuotedChars(chars));
}

// ---- the print forms ------------------------------------------------------------------

// Lists of a few columns on a portrait page; the department and PLU lists,
// a column per field, on a landscape page in a small font, the flags on a
// second line of each row.
using H = PrgPrintHeading;
// A list form takes a title band and no page label. The wide form uses a page header labelled
// "Page:" and ends with a 7. Within the column strings, entries split on ';', and names after '='
// are the table field names the controls above use, such as LinkMGP and Sub Link.
#define RUV_LIST(cls, title, columns) PrgPrintFormRow{cls, title, H::TitleBand, "", columns, false, false, false}
#define RUV_WIDE(cls, title, columns)                                                                                 \
    PrgPrintFormRow{cls, title, H::PageHeader, "Page:", columns, false, true, false, 7}
#define RUV_DEPT                                                                                                      \
    "Number;Code;Major|Group=LinkMGP;Minor|Group=LinkGP;Name*4;Unit|Price*2=Unit Price;Preset|Price=Price;HALO*2;"    \
    "LALO*2"
// RUV_DEPT ends on "LALO*2" with no ';', so whatever follows it opens with one. The flags start
// with ";;", and the MA forms insert ";Sub Link|Dept=Sub Link" first.
#define RUV_DEPT_FLAGS ";;Single;Other|Income=Income;Negative=PosNeg;Food|Stamp;"
#define RUV_DEPT_TAXES "Tax 1=Tax1;Tax 2=Tax2;Tax 3=Tax3;Tax 4=Tax4"
#define RUV_PLU "PLU Code*3;PLU Name*3.5;"
#define RUV_PLU_STAMPS "Modified*3.5=DtModified;Deleted*3.5=DtDeleted;Added*3.5=DtAdded;;"
#define RUV_PLU_TAXES "Price|Status;Tax 1;Tax 2;Tax 3;Tax 4"

// Each department form lists the model-only flags its screen shows: Gasoline on the MAs, Scale
// Entry on the 1650s, RKP 1-4 on the FS 1650, and Tare 3 through Age 1 on the MA 1650.
const PrgPrintFormRow kPrintForms[] = {
    RUV_LIST("TFrmEcrPrgTec1650DsplyMsgQr", "Display Message", "Number;Message"),
    RUV_LIST("TFrmEcrPrgTec1650DsplyUpRowQr", "Display Up Row Message", "Number;Message"),
    RUV_LIST("TFrmEcrPrgTec1650ErrorMsgQr", "Error Message", "Number;Message"),
    RUV_LIST("TFrmEcrPrgTecFs1650RKPQr", "Remote Kitchen Printer", "Number;RKP 1;RKP 2;RKP 3;RKP 4"),
    RUV_LIST("TFrmEcrPrgTecMa1650BarcdFlagQr", "Barcode Flag", "Number;Flag"),
    RUV_LIST("TFrmEcrPrgTecMa1650ComtMsgQr", "Comment Message", "Message;Number"),
    RUV_LIST("TFrmEcrPrgTecMa1650NegCrdChkQr", "Negative Card Check File", "Card Number=Card No;Error Status"),
    RUV_WIDE("TFrmEcrPrgTecFs1450DeptQr", "Department",
             RUV_DEPT RUV_DEPT_FLAGS "Validation;Net to|SI 1=SI 1;Net to|SI 2=SI 2;" RUV_DEPT_TAXES),
    RUV_WIDE("TFrmEcrPrgTecMa1450DeptQr", "Department",
             RUV_DEPT ";Sub Link|Dept=Sub Link" RUV_DEPT_FLAGS "Gasoline;Validation;Net to|SI 1=SI 1;Net to|SI 2=SI 2;"
                 RUV_DEPT_TAXES),
    RUV_WIDE("TFrmEcrPrgTecFs1650DeptQr", "Department",
             RUV_DEPT RUV_DEPT_FLAGS "Scale|Entry;Validation;Net to|SI 1=SI 1;Net to|SI 2=SI 2;RKP 1;RKP 2;RKP 3;RKP 4;"
                 RUV_DEPT_TAXES),
    RUV_WIDE("TFrmEcrPrgTecMa1650DeptQr", "Department",
             RUV_DEPT ";Sub Link|Dept=Sub Link" RUV_DEPT_FLAGS "Scale|Entry;Gasoline;Validation;Net to|SI 1=SI 1;"
                 "Net to|SI 2=SI 2;Tare 3;Tax|Symbol;Canada;Age 2;Age 1;" RUV_DEPT_TAXES),
    RUV_WIDE("TFrmEcrPrgTecFs1450PLUQr", "PLU",
             RUV_PLU "Link|Dept=Link-Dept;Preset|Price*2;Whole|Pkg Qty*1.4;PLU|Grp;" RUV_PLU_STAMPS
                     "SI 1;SI 2;Food|Stamp;Lock;Set|Menu;" RUV_PLU_TAXES),
    RUV_WIDE("TFrmEcrPrgTecMa1450PLUQr", "PLU",
             RUV_PLU "Link|Dept=Link-Dept;Preset|Price*2;Unit|Price*2;Whole|Pkg Qty*1.4;PLU|Grp;Link|PLU=Link-PLU;"
                     "M and M|Table*1.5=MandM;" RUV_PLU_STAMPS "SI 1;SI 2;Food|Stamp;Hi|Cone;Lock;" RUV_PLU_TAXES),
    RUV_WIDE("TFrmEcrPrgTecFs1650PLUQr", "PLU",
             RUV_PLU "Link|Dept=Link-Dept;Preset|Price*2;Whole|Pkg Qty*1.4;PLU|Grp;Tare|No;"
                     "Unit|Weight=Unit Weight Code;"
                     RUV_PLU_STAMPS "SI 1;SI 2;Food|Stamp;Scale|Entry;Lock;Set|Menu;Modifier|PLU;Comp Mod|Entry;"
                     RUV_PLU_TAXES),
    RUV_WIDE("TFrmEcrPrgTecMa1650PLUQr", "PLU",
             RUV_PLU "Number*1.4;Link|Dept=Link-Dept;Preset|Price*2;Unit|Price*2;Whole|Pkg Qty*1.4;PLU|Grp;"
                     "Link|PLU=Link-PLU;"
                     "M and M|Table*1.5=MandM;Tare|No;Unit|Weight=Unit Weight Code;" RUV_PLU_STAMPS
                     "Qty|Entry=Quantity Entry;SI 1;SI 2;Food|Stamp;Scale|Entry;Hi|Cone;Lock;Delete|PLU=Delete;"
                     "Price|Print;Tare 3|Entry;Tax|Symbol;Canada|Qty=Canada Quantity;Alcohol|Age=Age Limit 2;"
                     "Cig|Age=Age Limit 1;" RUV_PLU_TAXES),
};
#undef RUV_LIST
#undef RUV_WIDE
#undef RUV_DEPT
#undef RUV_DEPT_FLAGS
#undef RUV_DEPT_TAXES
#undef RUV_PLU
#undef RUV_PLU_STAMPS
#undef RUV_PLU_TAXES

} // namespace Tec1450ScreensUnit

// The array converts to a span over all eight entries.
std::span<const PlainScreenDesc> Tec1450PlainScreens()
{
    return Tec1450ScreensUnit::kPlainScreens;
}

// This is an exact, case-sensitive match on the class name. The first entry found wins, and a name
// not in the table gives null.
const PlainScreenDesc* FindTec1450PlainScreen(const QString& className)
{
    for (const PlainScreenDesc& d : Tec1450ScreensUnit::kPlainScreens)
        if (className == QLatin1String(d.Class))
            return &d;
    return nullptr;
}

// ---- AgeLimitScreen ----------------------------------------------------------------------

void AgeLimitScreen::Activate()
{
    // The first row read in table order is the cigarette limit and the second is alcohol. With one
    // row, Alcohol is empty, and an empty table empties both; for example, a single row with Limit
    // 21 gives "21" and "".
    TableCursor& t = Table();
    t.CheckBrowseMode();
    QString* limits[] = {&Cigarettes, &Alcohol};
    t.First();
    for (QString* limit : limits) {
        *limit = t.Eof() ? QString() : QString::number(t.FieldByName("Limit").AsInteger());
        // The cursor steps only while rows remain, so it never moves past the end before the
        // second read.
        if (!t.Eof())
            t.Next();
    }
}

void AgeLimitScreen::OkClick(int)
{
    // This is cleared on each click, so it is nonzero only after this click's refusal.
    FocusLimit = 0;
    const QString texts[] = {Cigarettes.trimmed(), Alcohol.trimmed()};
    const char* labels[] = {"Cigarettes", "Alcohol"};
    int values[2] = {};
    for (int i = 0; i < 2; ++i) {
        // ok starts true for an empty text, so empty means 0 without parsing. For example, " 7 "
        // trims to 7. "123" is refused by its length, "-1" passes the length test but is refused
        // as negative, and "ab" fails toInt.
        bool ok = texts[i].isEmpty();
        values[i] = ok ? 0 : texts[i].toInt(&ok);
        if (!ok || texts[i].size() > 2 || values[i] < 0) {
            Ui().ShowMessage(QStringLiteral("%1 must be a number from 0 to 99").arg(QLatin1String(labels[i])));
            // Focus goes to 1 for Cigarettes and 2 for Alcohol. The return comes before any write,
            // so a refused click changes no row.
            FocusLimit = i + 1;
            if (OnRefused)
                OnRefused(FocusLimit);
            return;
        }
    }
    TableCursor& t = Table();
    // Both rows are posted inside one Transaction, and Commit is reached only after both. When
    // Guarded reports false, the window stays open.
    const bool ok = Guarded([&] {
        Transaction tr(t.GetDatabase());
        t.CheckBrowseMode();
        t.First();
        // A row added for a missing limit is numbered one past the previous row's Number. In an
        // empty table the two rows get 1 and 2; after an existing row numbered 5, the added one
        // gets 6.
        int next = 1;
        for (int value : values) {
            if (t.Eof()) {
                t.Append();
                t.FieldByName("Number").SetAsInteger(next);
            } else {
                t.Edit();
            }
            t.FieldByName("Limit").SetAsInteger(value);
            t.Post();
            // This is read after Post, so an appended row yields the number just set.
            next = int(t.FieldByName("Number").AsInteger()) + 1;
            t.Next();
        }
        tr.Commit();
    });
    if (!ok)
        return;
    ModalResult = mrOk;
    RequestClose();
}

// ---- DsplyUpRowScreen --------------------------------------------------------------------

DsplyUpRowScreen::DsplyUpRowScreen(TableCursor& table, tEcrPrg* prg) : PrgCtrlScreen(table, prg)
{
    using namespace Tec1450ScreensUnit;
    // Only a model named "Ma1650" gets the MA list; any other name falls back to the FS 1650
    // conditions.
    const bool ma1650 = TecItemScreens::ModelNameOf(prg) == QLatin1String("Ma1650");
    const std::span<const Condition> list = ma1650 ? std::span<const Condition>(kMa1650Conditions)
                                                   : std::span<const Condition>(kFs1650Conditions);
    // m_conditions, m_rows and Texts run in parallel: index i of each belongs to the same
    // condition. Texts starts with one empty string per condition.
    for (const Condition& c : list) {
        m_conditions << QLatin1String(c.Text);
        m_rows.push_back(c.Row);
        Texts << QString();
    }
}

void DsplyUpRowScreen::Activate()
{
    TableCursor& t = Table();
    t.CheckBrowseMode();
    for (size_t i = 0; i < m_rows.size(); ++i)
        Texts[qsizetype(i)] = FindNumberedRow(t, m_rows[i]) ? t.FieldByName("Message").AsString() : QString();
    Select(0);
}

void DsplyUpRowScreen::Select(int index)
{
    // An index out of range is ignored: the selection stays and OnSelected is not called.
    if (index < 0 || index >= Texts.size())
        return;
    m_selected = index;
    if (OnSelected)
        OnSelected();
}

void DsplyUpRowScreen::SetText(const QString& text)
{
    // Text is cut to 16 characters; for example, a 20-character entry keeps only its first 16.
    if (m_selected >= 0 && m_selected < Texts.size())
        Texts[m_selected] = text.left(Tec1450ScreensUnit::kMessageWidth);
}

void DsplyUpRowScreen::OkClick(int)
{
    for (int i = 0; i < Texts.size(); ++i) {
        // Texts are checked in condition order, and the first refused one stops the save. Only
        // unheld characters get the message here; then that condition is selected so the window
        // shows it.
        const QString unheld = TecPrgCodec::UnheldChars(Texts[i]);
        if (!unheld.isEmpty() || !StorableText(QStringLiteral("Message"), Texts[i])) {
            if (!unheld.isEmpty())
                Ui().ShowMessage(Tec1450ScreensUnit::registerCannotHold(m_conditions[i], unheld));
            Select(i);
            return;
        }
    }
    TableCursor& t = Table();
    // All rows are written in one transaction, committed only after every row is posted;
    // EditNumberedRow is called per row, by number.
    const bool ok = Guarded([&] {
        Transaction tr(t.GetDatabase());
        t.CheckBrowseMode();
        for (size_t i = 0; i < m_rows.size(); ++i) {
            EditNumberedRow(t, m_rows[i]);
            t.FieldByName("Message").SetAsString(Texts[qsizetype(i)]);
            t.Post();
        }
        tr.Commit();
    });
    if (!ok)
        return;
    ModalResult = mrOk;
    RequestClose();
}

// ---- the windows -----------------------------------------------------------------------

TfrmEcrPrgTecMa1650AgeLimit::TfrmEcrPrgTecMa1650AgeLimit(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<AgeLimitScreen>(table, prg), parent)
{
    // Screen() is the DsplyUpRowScreen-free AgeLimitScreen made in the initializer, so the cast
    // matches its type.
    m_limits = static_cast<AgeLimitScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecMa1650AgeLimit"));
    auto* form = new QFormLayout(Body());
    auto makeEdit = [this, form](const char* name, const char* label) {
        auto* e = new QLineEdit(Body());
        e->setObjectName(QLatin1String(name));
        // The edit and its validator allow at most two digits. OkClick still checks the texts,
        // since they can be set without the edits.
        e->setMaxLength(2);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), e));
        form->addRow(QLatin1String(label), e);
        return e;
    };
    edtLim1 = makeEdit("edtLim1", "Cigarettes");
    edtLim2 = makeEdit("edtLim2", "Alcohol");
    // Plain pointers are copied so the lambdas below capture the screen and the edits, not this.
    AgeLimitScreen* s = m_limits;
    QLineEdit* lim1 = edtLim1;
    QLineEdit* lim2 = edtLim2;
    // LoadControls copies the screen's texts into the edits, and SaveControls copies them back.
    LoadControls = [s, lim1, lim2] {
        lim1->setText(s->Cigarettes);
        lim2->setText(s->Alcohol);
    };
    SaveControls = [s, lim1, lim2] {
        s->Cigarettes = lim1->text();
        s->Alcohol = lim2->text();
    };
    // A refusal of limit 1 focuses the cigarette edit; any other value focuses the alcohol edit.
    s->OnRefused = [lim1, lim2](int limit) { (limit == 1 ? lim1 : lim2)->setFocus(); };
}

TfrmEcrPrgTec1650DsplyUpRow::TfrmEcrPrgTec1650DsplyUpRow(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<DsplyUpRowScreen>(table, prg), parent)
{
    m_messages = static_cast<DsplyUpRowScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTec1650DsplyUpRow"));
    auto* v = new QVBoxLayout(Body());
    lbxSysDescriptor = new QListWidget(Body());
    lbxSysDescriptor->setObjectName(QStringLiteral("lbxSysDescriptor"));
    lbxSysDescriptor->addItems(m_messages->Conditions());
    // The list is sized to its widest condition plus 24 pixels.
    lbxSysDescriptor->setMinimumWidth(lbxSysDescriptor->sizeHintForColumn(0) + 24);
    v->addWidget(lbxSysDescriptor);
    auto* box = new QGroupBox(QStringLiteral("Edit Current Descriptor"), Body());
    auto* boxLayout = new QVBoxLayout(box);
    edtDescriptor = new QLineEdit(box);
    edtDescriptor->setObjectName(QStringLiteral("edtDescriptor"));
    // This matches SetText's cut, so the edit never holds text that would be dropped.
    edtDescriptor->setMaxLength(Tec1450ScreensUnit::kMessageWidth);
    edtDescriptor->setFont(QFont(QStringLiteral("Courier New")));
    boxLayout->addWidget(edtDescriptor);
    v->addWidget(box);

    DsplyUpRowScreen* s = m_messages;
    // The text being edited stays with its condition when another is chosen.
    connect(lbxSysDescriptor, &QListWidget::currentRowChanged, this, [this, s](int row) {
        if (row < 0 || row == s->Selected())
            return;
        s->SetText(edtDescriptor->text());
        s->Select(row);
    });
    // Finishing an edit stores the text for the condition still selected.
    connect(edtDescriptor, &QLineEdit::editingFinished, this, [this, s] { s->SetText(edtDescriptor->text()); });
    s->OnSelected = [this] { showSelected(); };
    LoadControls = [this] { showSelected(); };
    // Saving stores the text still in the edit, which may not have had editingFinished yet.
    SaveControls = [this, s] { s->SetText(edtDescriptor->text()); };
}

void TfrmEcrPrgTec1650DsplyUpRow::showSelected()
{
    const int row = m_messages->Selected();
    if (lbxSysDescriptor->currentRow() != row) {
        // Blocking the signal keeps setCurrentRow from reentering the currentRowChanged handler,
        // which would otherwise store the edit's old text.
        const QSignalBlocker quiet(lbxSysDescriptor);
        lbxSysDescriptor->setCurrentRow(row);
    }
    // Text() gives an empty string when the selection is out of range.
    edtDescriptor->setText(m_messages->Text());
}

void TfrmEcrPrgTec1650DsplyUpRow::showEvent(QShowEvent* e)
{
    // Spontaneous show events, such as restoring from minimized, go straight to QDialog::showEvent
    // and skip TFrmEcrPrgMntCtrl's loading.
    if (e->spontaneous()) {
        QDialog::showEvent(e);
        return;
    }
    TFrmEcrPrgMntCtrl::showEvent(e);
}

// ---- registration ----------------------------------------------------------------------

void RegisterTec1450Screens()
{
    // The plain screens, then the two hand-built windows by class name, and then the print forms
    // are registered.
    RegisterPlainScreens(Tec1450ScreensUnit::kPlainScreens);
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecMa1650AgeLimit"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTecMa1650AgeLimit(t, p, parent);
    });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTec1650DsplyUpRow"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTec1650DsplyUpRow(t, p, parent);
    });
    RegisterPrgPrintForms(Tec1450ScreensUnit::kPrintForms);
    // The keyboard, PLU grid, PLU detail and print line screens of the same four models are
    // registered here too.
    RegisterTec1450Keyboards();
    RegisterTec1450PluGrids();
    RegisterTec1450PluDetails();
    RegisterTec1450PrintLines();
}
