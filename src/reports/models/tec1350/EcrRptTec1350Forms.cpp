/*
 * Builds the seven printed forms and three option dialogs of the 1350 reports and registers each
 * under its name. The financial, media and clerk forms are laid out from tables of Line records by
 * addLines and setUpLine, which give each line its own band and its own BeforePrint test under
 * Zero Skip. The department, PLU and hourly forms place their fields on DetailBand1 directly, and
 * their handlers fill the name beside each code through tec1350Name. The PLU-by-department form
 * adds each printed line into integer subtotals as details print and empties them when the
 * department's footer prints, so that footer must follow its department's details. The dialogs
 * choose which mode and area items are offered and save the chosen indexes into the owner's
 * options.
 */
#include "models/tec1350/EcrRptTec1350Forms.h"

#include "EcrReportForms.h"
#include "EcrRptTec.h"
#include "ReportData.h"
#include "SysFormat.h"

#include <cmath>

namespace Tec1350Forms {
namespace {

// A printed total line: its band, caption, the fields in its three columns
// (nullptr: the column is empty) and the fields Zero Skip tests
// (";"-separated; nullptr: the fields it shows).
struct Line {
    // Also the stem of the names of the items placed on the band: the caption becomes "lbl" + Band
    // and the fields "txt" + Band + "Count", "Amount" or "Items", e.g. "txtChildBand3Amount".
    const char* Band;
    const char* Caption;
    const char* Count;
    const char* Amount;
    // Optional third column; some financial and clerk lines use it to show a count beside their
    // amount.
    const char* Items = nullptr;
    // e.g. the "Net Sales (without tax)" line shows "NS Amount" and "NS Count" but names only "NS
    // Amount" here, so Zero Skip looks at the amount alone.
    const char* Tests = nullptr;
    // 0 takes the form's Columns::Height; a positive value overrides it for this line only, as the
    // financial "Misc. Media-in-drawer" line does with 8.6.
    double Height = 0;
};

// Where a form's lines put their texts: the caption's left edge and the
// right edges of the three columns, in mm; the lines' height.
struct Columns {
    double CaptionLeft;
    double CountRight;
    double AmountRight;
    // Only read for lines that fill Items, so a form without such lines can leave it 0.
    double ItemsRight;
    // Default band height, and also the height each child band is created with before setUpLine
    // applies a line's own Height.
    double Height;
};

// Top offset of every caption and field within its band, shared by all table-driven lines.
constexpr double kTextTop = 1.0;

// Fits one Line onto `band`: sizes it, adds the caption label and a right-aligned field for each
// non-null column, collects the shown field names and installs the print test.
void setUpLine(TQrEcrRpt& form, ReportBand& band, const Line& line, const Columns& at)
{
    const QString name = QLatin1String(line.Band);
    band.SetHeight(line.Height > 0 ? line.Height : at.Height);
    band.AddLabel(QStringLiteral("lbl") + name, QLatin1String(line.Caption), at.CaptionLeft, kTextTop);
    QStringList shown;
    // A null column adds nothing, so it is neither printed nor tested unless Tests names it; each
    // added field's name goes into `shown`.
    const auto add = [&](const char* field, const char* suffix, double right) {
        if (!field)
            return;
        // Placed at x 0 and then aligned by its right edge, so values of any width end under the
        // column's right edge.
        band.AddField(QStringLiteral("txt") + name + QLatin1String(suffix), QLatin1String(field), 0, kTextTop)
            .RightAt(right);
        shown << QLatin1String(field);
    };
    add(line.Count, "Count", at.CountRight);
    add(line.Amount, "Amount", at.AmountRight);
    add(line.Items, "Items", at.ItemsRight);
    // Without Tests the line tests exactly what it shows; with Tests only the ';'-separated names
    // count, e.g. "NS Amount" gives the one-name list {"NS Amount"}.
    const QStringList tested = line.Tests ? QString::fromLatin1(line.Tests).split(QLatin1Char(';')) : shown;
    // `tested` is copied into the handler because it outlives this call; `form` is captured by
    // reference and asked each time the band is about to print, so Zero Skip decides at print
    // time, line by line, not once at layout.
    band.BeforePrint = [&form, tested](ReportBand&, bool& print) { print = !form.ZeroSkipped(tested); };
}

// The first line on `first`, the others on child bands chained after it.
void addLines(TQrEcrRpt& form, ReportBand& first, std::span<const Line> lines, const Columns& at)
{
    // `lines` must not be empty: its front entry goes onto `first` itself, which already exists,
    // so that entry's Band only names its items and does not rename the band.
    setUpLine(form, first, lines.front(), at);
    // Each further entry gets a new child of `first`, in table order, created at the form's
    // default height and resized by setUpLine if the entry has its own Height.
    for (const Line& line : lines.subspan(1))
        setUpLine(form, *first.AddChild(QLatin1String(line.Band), at.Height), line, at);
}

// Print order of the financial lines; a null Count leaves that column blank, and entries with a
// fifth field show that count under "Number of Items".
const Line kFinancialLines[] = {
    {"DetailBand1", "Grand Total", nullptr, "GT Amount"},
    {"ChildBand1", "Net Grand Total", nullptr, "Net GT Amount"},
    {"ChildBand2", "Gross Sale", nullptr, "GS Amount", "GS Count"},
    {"ChildBand3", "Percent Charge1 (%+)", "Prct1 Count", "Prct1 Amount"},
    {"ChildBand4", "Percent Charge2 (%+)", "Prct2 Count", "Prct2 Amount"},
    {"ChildBand5", "Net Sales (without tax)", nullptr, "NS Amount", "NS Count", "NS Amount"},
    {"ChildBand6", "GST(exclude)", nullptr, "GST Amount"},
    {"ChildBand7", "TAX 1", nullptr, "Tax01 Amount"},
    {"ChildBand8", "TAX 2", nullptr, "Tax02 Amount"},
    {"ChildBand9", "TAX 3", nullptr, "Tax03 Amount"},
    {"ChildBand10", "TAX 4", nullptr, "Tax04 Amount"},
    {"ChildBand11", "Net Sales (with tax)", nullptr, "NS tax Amount", "NS tax Count", "NS tax Amount"},
    {"ChildBand12", "Total of Other Income Depts.", nullptr, "Hash Amount", "Hash Count", "Hash Amount"},
    {"ChildBand13", "% Discount on Subtotal1 (%-) ", "ST01 Count", "ST01 Amount"},
    {"ChildBand14", "% Discount on Subtotal2 (%-) ", "ST02 Count", "ST02 Amount"},
    {"ChildBand15", "Vendor Coupon ", "Vcpn Count", "Vcpn Amount"},
    {"ChildBand16", "Dollar Discount", "DolDisc Count", "DolDisc Amount"},
    {"ChildBand17", "All Media Total", "Media Count", "Media Amount"},
    {"ChildBand18", "Cash Sales", "Cash Count", "Cash Amount"},
    {"ChildBand19", "Check Sales", "Check Count", "Check Amount"},
    {"ChildBand20", "Charge Sales", "Chg Count", "Chg Amount"},
    {"ChildBand21", "Miscellaneous Sales", "Misc Count", "Misc Amount"},
    {"ChildBand22", "Media-coupon Sales", "CPN Count", "CPN Amount"},
    {"ChildBand23", "Food Stamp Sales", "FdStmp Count", "FdStmp Amount"},
    {"ChildBand24", "Received-on-Account", "RA Count", "RA Amount"},
    {"ChildBand25", "Paid Out", "PO Count", "PO Amount"},
    {"ChildBand26", "Cash-in-drawer", nullptr, "Cash Id Amount"},
    {"ChildBand27", "Check-in-drawer", "Check Id Count", "Check Id Amount"},
    {"ChildBand28", "Charge-in-drawer", "Chg Id Count", "Chg Id Amount"},
    {"ChildBand29", "Misc. Media-in-drawer", "Misc Id Count", "Misc Id Amount", nullptr, nullptr, 8.6},
    {"ChildBand30", "Media-coupon-in-drawer", "CPN Id Count", "CPN Id Amount"},
    {"ChildBand31", "Food Stamp-in-drawer", "FS Id Count", "FS Id Amount"},
    {"ChildBand32", "Food Stamp Change Amount", nullptr, "FS Cg Amount"},
    {"ChildBand33", "Item Correct", "Corr Count", "Corr Amount"},
    {"ChildBand34", "Void", "Void Count", "Void Amount"},
    {"ChildBand35", "Misc. Void", "Misc Vd Count", "Misc Vd Amount"},
    {"ChildBand36", "Cancel/All Viod", "Cancel Count", "Cancel Amount"},
    {"ChildBand37", "% Discount on Line Item1 (%-)", "Prct Itm01 Count", "Prct Itm01 Amount"},
    {"ChildBand38", "% Discount on Line Item2 (%-)", "Prct Itm02 Count", "Prct Itm02 Amount"},
    {"ChildBand39", "Store Coupon", nullptr, "Scpn Amount", "Scpn Count", "Scpn Amount"},
    {"ChildBand40", "Total of Negative Depts.", nullptr, "Neg DP Amount", "Neg DP Count", "Neg DP Amount"},
    {"ChildBand41", "Returned Merchandise", "Rtn Count", "Rtn Amount"},
    {"ChildBand42", "Netative Tax Amount", nullptr, "Neg Tax Amount"},
    {"ChildBand43", "Negative Mode", "Reg Minus Count", "Reg Minus Amount"},
    {"ChildBand44", "Transfer Total", nullptr, "Trf Tl Amount"},
    {"ChildBand45", "Transfer (+) GT", nullptr, "Trf Gt Amount"},
    {"ChildBand46", "Transfer (-) GT", nullptr, "Trf Neg Gt Amount"},
    {"ChildBand47", "Transfer (+) Daily", nullptr, "Trf Amount"},
    {"ChildBand48", "Transfer (-) Daily", nullptr, "Trf Neg Amount"},
    {"ChildBand49", "Previous Balance Sales", "PB Count", "PB Amount"},
    {"ChildBand50", "Previous Balance R/A", "PB RA Count", "PB RA Amount"},
    {"ChildBand51", "Previous Balance PO", "PB PO Count", "PB PO Amount"},
    {"ChildBand52", "GST Non-taxable", nullptr, "GST NonTxbl Amount"},
    {"ChildBand53", "Sale Total subject to GST", nullptr, "GST Txbl Amount"},
    {"ChildBand54", "GST (inclusive)", nullptr, "GST incld Amount"},
    {"ChildBand55", "Sale Total subject to Tax 1", nullptr, "TXBL01 Amount"},
    {"ChildBand56", "Sale Total subject to Tax 2", nullptr, "TXBL02 Amount"},
    {"ChildBand57", "Sale Total subject to Tax 3", nullptr, "TXBL03 Amount"},
    {"ChildBand58", "Tax Exempted Customer", "EX CUS Count", nullptr},
    {"ChildBand59", "GST Exempt ", nullptr, "GST Ex Amount"},
    {"ChildBand60", "Tax 1 Exempt ", nullptr, "EX01 Amount"},
    {"ChildBand61", "Tax 2 Exempt ", nullptr, "EX02 Amount"},
    {"ChildBand62", "Tax 3 Exempt ", nullptr, "EX03 Amount"},
    {"ChildBand63", "Food Stamp Tax 1 Exempt", nullptr, "Fs EX01 Amount"},
    {"ChildBand64", "Food Stamp Tax 2 Exempt", nullptr, "Fs EX02 Amount"},
    {"ChildBand65", "Food Stamp Tax 3 Exempt", nullptr, "Fs EX03 Amount"},
    {"ChildBand66", "New Net Sales", nullptr, "Nns Amount"},
    {"ChildBand67", "Foreign Currency 1-in-drawer", "Cur01 Count", "Cur01 Amount"},
    {"ChildBand68", "Foreign Currency 2-in-drawer", "Cur02 Count", "Cur02 Amount"},
    {"ChildBand69", "Foreign Currency 3-in-drawer", "Cur03 Count", "Cur03 Amount"},
    {"ChildBand70", "Foreign Currency 4-in-drawer", "Cur04 Count", "Cur04 Amount"},
    {"ChildBand71", "No Sale ", "NS Ctr Count", nullptr},
    {"ChildBand72", "Validation Print", "Vali Count", nullptr},
};
constexpr Columns kFinancialColumns{4.3, 92.6, 130.7, 185.2, 7.3};

// The foreign-currency fields here are named "Cur1".."Cur4", where the financial table names them
// "Cur01".."Cur04".
const Line kMediaLines[] = {
    {"DetailBand1", "Total Media", "Media Count", "Media Amount"},
    {"QRChildBand1", "Cash-in-drawer", nullptr, "Cash Id Amount"},
    {"QRChildBand2", "Check-in-drawer", "Check Id Count", "Check Id Amount"},
    {"QRChildBand3", "Charge-in-drawer", "Chg Id Count", "Chg Id Amount"},
    {"QRChildBand4", "Misc. Media-in-drawer", "Misc Id Count", "Misc Id Amount"},
    {"QRChildBand5", "Media-coupon-in-drawer", "CPN Id Count", "CPN Id Amount"},
    {"QRChildBand6", "Food Stamp-in-drawer", "FS Id Count", "FS Id Amount"},
    {"QRChildBand7", "Foreign Currency 1-in-drawer", "Cur1 Count", "Cur1 Amount"},
    {"QRChildBand8", "Foreign Currency 2-in-drawer", "Cur2 Count", "Cur2 Amount"},
    {"QRChildBand9", "Foreign Currency 3-in-drawer", "Cur3 Count", "Cur3 Amount"},
    {"QRChildBand10", "Foreign Currency 4-in-drawer", "Cur4 Count", "Cur4 Amount"},
};
// ItemsRight is 0 because no media line fills Items, so that edge is never read.
constexpr Columns kMediaColumns{4.3, 96.0, 146.0, 0, 5.3};

// The clerk's lines follow its heading band (code and name).
const Line kClerkLines[] = {
    {"GrossSaleBand", "Gross Sale", nullptr, "GS Amount", "GS Count", "GS Amount"},
    {"ChildBand1", "Net Sale (without tax)", nullptr, "NS Amount", "NS Count", "NS Amount"},
    {"ChildBand2", "Net Sale (with tax)", nullptr, "NS Tax Amount", "NS Tax Count", "NS Tax Amount"},
    {"ChildBand3", "Total of Other Income Depts.", nullptr, "Hash Amount", "Hash Count", "Hash Amount"},
    {"ChildBand4", "Media Total", "Media Count", "Media Amount"},
    {"ChildBand5", "New Net Sales", nullptr, "Nns Amount"},
    {"ChildBand6", "Cash-in-drawer", nullptr, "Cash Id Amount"},
    {"ChildBand7", "Check-in-drawer", "Check Id Count", "Check Id Amount"},
    {"ChildBand8", "Charge-in-drawer", "Chg Id Count", "Chg Id Amount"},
    {"ChildBand9", "Misc. Media-in-drawer", "Misc Id Count", "Misc Id Amount"},
    {"ChildBand10", "Media-coupon-in-drawer", "CPN Id Count", "CPN Id Amount"},
    {"ChildBand11", "Food Stamp-in-drawer", "FS Id Count", "FS Id Amount"},
    {"ChildBand12", "NEG 1 Data", nullptr, "Neg1 Amount"},
    {"ChildBand13", "NEG 2 Data", nullptr, "Neg2 Amount"},
    {"ChildBand14", "Paid Out", nullptr, "PO Amount"},
    {"ChildBand15", "Tax", nullptr, "Tax Amount"},
};
// Its Height also sizes GrossSaleBand when the clerk constructor creates it.
constexpr Columns kClerkColumns{4.2, 79.4, 133.6, 175.2, 7.1};

// value * 10000 to the nearest integer, a half to the even neighbour.
int64_t tec1350TenThousandths(const QVariant& value)
{
    // std::nearbyint follows the current floating-point rounding mode, so halves go to even only
    // under the default mode; e.g. 2.5 gives 25000. Integer sums of these values add up without
    // drift however many lines there are.
    return int64_t(std::nearbyint(FieldAsFloat(value) * 10000.0));
}

// A subtotal kept in ten-thousandths as text with two decimals, however
// many digits it has (whole cents, rounded half to even, so nothing of it
// goes through a float's last digits).
QString tec1350Subtotal(int64_t tenThousandths, TFloatFormat format)
{
    // e.g. 123450 (12.345) is 1234.5 cents and rounds to 1234, printed as 12.34, while 123550
    // rounds to 1236, printed as 12.36.
    const int64_t cents = int64_t(std::nearbyint(double(tenThousandths) / 100.0));
    // Only the already rounded cents pass through the double, with two digits after the point;
    // `format` picks the fixed or currency style the caller asks for.
    return FloatToStrF(double(cents) / 100.0, format, 15, 2);
}

// The "Name" of the row of `names` whose primary key is the code (empty
// when that row has none); "Undefined" when no row has it.
QString tec1350Name(TableCursor* names, const QVariant& code)
{
    // A null or inactive table or a null code gives "Undefined"; the code is read as a number and
    // truncated to a whole qint64 for the one-value key, e.g. 12.0 looks up key 12.
    if (names && names->Active() && !code.isNull() && names->FindKey({QVariant(qint64(FieldAsFloat(code)))})) {
        // A found row whose table has no "Name" field yields an empty caption, not "Undefined".
        const TableField* f = names->FindField(QStringLiteral("Name"));
        return f ? f->AsString() : QString();
    }
    return QStringLiteral("Undefined");
}

} // namespace
} // namespace Tec1350Forms

// ---- financial, media, clerk ------------------------------------------------------

TQrEcrRptTec1350Financial::TQrEcrRptTec1350Financial(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Financial Report"));
    AddPolledRegisterRow({.RegCaption = "Reg. No:", .Framed = true});
    TitleBand1->SetHeight(31.8);
    AddColumnHeads({{"Count", 82.0}, {"Amount", 115.0}, {"Number of Items", 158.0}});
    ColumnHeaderBand1->SetHeight(7.3);
    ColumnHeaderBand1->SetFrame(FrameAll);
    // The first financial line sits on DetailBand1 itself and the other 72 on its children, each
    // deciding alone whether to print.
    Tec1350Forms::addLines(*this, *DetailBand1, Tec1350Forms::kFinancialLines, Tec1350Forms::kFinancialColumns);
}

TQrEcrRptTec1350Media::TQrEcrRptTec1350Media(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Media-in-Drawer Report"));
    AddPolledRegisterRow({.RegCaption = "Reg. No:", .Framed = true});
    TitleBand1->SetHeight(31.8);
    AddColumnHeads({{"Count", 86.0}, {"Amount", 132.3}});
    ColumnHeaderBand1->SetHeight(7.3);
    ColumnHeaderBand1->SetFrame(FrameAll);
    // DetailBand1 carries the "Total Media" line and the in-drawer lines follow on its children.
    Tec1350Forms::addLines(*this, *DetailBand1, Tec1350Forms::kMediaLines, Tec1350Forms::kMediaColumns);
}

TQrEcrRptTec1350Clerk::TQrEcrRptTec1350Clerk(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    OpenNames();
    SetTitle(QStringLiteral("Clerk Report"));
    AddPolledRegisterRow({.RegCaption = "Reg No:", .Framed = true});
    AddColumnHeads({{"Count", 68.0}, {"Amount", 120.7}, {"Item", 167.5}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    // The heading prints for every clerk; its lines decide for themselves.
    DetailBand1->SetHeight(6.9);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    // The clerk code in bold at the left; lblName beside it starts empty and gets its caption per
    // clerk in DetailBand1BeforePrint.
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 4.2, 1.0).SetBold();
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 19.1, 1.0).SetBold();
    // The clerk's lines hang off this child, so they follow the heading for each clerk, while the
    // heading band itself is never skipped.
    ReportBand* first = DetailBand1->AddChild(QStringLiteral("GrossSaleBand"), Tec1350Forms::kClerkColumns.Height);
    Tec1350Forms::addLines(*this, *first, Tec1350Forms::kClerkLines, Tec1350Forms::kClerkColumns);
}

void TQrEcrRptTec1350Clerk::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const QVariant code = DataSource()->FieldValue(QStringLiteral("Code"));
    // tec1350Name returns "Undefined" when tblDesc is null or inactive; "lblName" must stay on the
    // band under that name, because FindItem's result is used directly.
    band.FindItem(QStringLiteral("lblName"))->SetCaption(Tec1350Forms::tec1350Name(tblDesc, code));
    // Always true: Zero Skip applies only to the clerk's lines, each on its own band.
    printBand = true;
}

// ---- department -----------------------------------------------------------------

TQrEcrRptTec1350Dept::TQrEcrRptTec1350Dept(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    OpenNames();
    // Only an owner that is a tEcrRptTec can open the group program; otherwise tblDesc2 stays null
    // and every group row reads "Undefined".
    if (const auto* rpt = As<tEcrRptTec>(&owner)) {
        m_groups = rpt->OpenProgramTable(QStringLiteral("tEcrPrgTec1350GP"));
        // m_groups owns the table for the form's lifetime; tblDesc2 is a view of it, used for
        // groups as tblDesc is for departments.
        tblDesc2 = m_groups.get();
    }
    SetPage(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(8, 10, 8, 10));
    SetTitle(QStringLiteral("Department Report"));
    AddPolledRegisterRow({.RegCaption = "Reg. No:", .Framed = true});
    AddColumnHeads({{"Code", 41.0}, {"Name", 58.2}, {"Amount", 107.0}, {"Number of Items", 130.0},
                    {"Customer Count", 167.0}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(5.3);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    // The heading label; DetailBand1BeforePrint hides it on every row but code 1 and there sets
    // "Department" or "Group".
    DetailBand1->AddLabel(QStringLiteral("lblType"), QStringLiteral("Department"), 3.2, 0.5).SetBold();
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 0, 0.5).RightAt(50.0);
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 58.5, 0.5);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("DP Amount"), 0, 0.5).RightAt(122.0);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("DP Count"), 0, 0.5).RightAt(157.7);
    // Shown on department rows only; DetailBand1BeforePrint disables it for groups.
    DetailBand1->AddField(QStringLiteral("lblGSCount"), QStringLiteral("GS Count"), 0, 0.5).RightAt(192.8);
}

void TQrEcrRptTec1350Dept::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    ReportItem* type = band.FindItem(QStringLiteral("lblType"));
    const QString dataType = DataSource()->FieldValue(QStringLiteral("Data Type")).toString();
    const QVariant code = DataSource()->FieldValue(QStringLiteral("Code"));
    // The code is compared as a float, so a code stored as 1.0 also counts as the first.
    const bool first = FieldAsFloat(code) == 1;
    printBand = false;
    // Reset on every row because the same items serve all rows; a heading enabled for a code-1 row
    // would otherwise stay on the rows after it.
    type->SetEnabled(false);
    if (dataType != QLatin1String("1") && dataType != QLatin1String("2"))
        return; // headers, counts and the third kind never print
    const bool department = dataType == QLatin1String("1");
    // Department and group rows are both tested on "DP Amount" and "DP Count" alone.
    printBand = !ZeroSkipped({"DP Amount", "DP Count"});
    // The name and GS count visibility are updated only for a row that will print, including a
    // forced code-1 row; a skipped row leaves them untouched.
    if (printBand || first) {
        band.FindItem(QStringLiteral("lblGSCount"))->SetEnabled(department);
        band.FindItem(QStringLiteral("lblName"))
            ->SetCaption(Tec1350Forms::tec1350Name(department ? tblDesc : tblDesc2, code));
    }
    // e.g. a group row with code 1 and both DP fields zero: Zero Skip clears printBand, the name
    // comes from tblDesc2, lblGSCount is hidden, and this step prints it headed "Group".
    if (first) { // the first department and group always print, headed
        type->SetEnabled(true);
        type->SetCaption(department ? QStringLiteral("Department") : QStringLiteral("Group"));
        printBand = true;
    }
}

// ---- PLU, PLU by department, hourly -------------------------------------------------

TQrEcrRptTec1350PLU::TQrEcrRptTec1350PLU(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    OpenNames();
    SetTitle(QStringLiteral("PLU Report"));
    AddPolledRegisterRow({.RegCaption = "Reg No: ", .Framed = true});
    AddColumnHeads({{"Code", 6.3}, {"Name", 36.0}, {"Amount", 97.4}, {"Item", 163.0}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(5.3);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 0, 0.5).RightAt(14.5);
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 36.0, 0.5);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Amt"), 0, 0.5).RightAt(110.3);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("Item"), 0, 0.5).RightAt(169.9);

    // Kept in a member so TQrEcrRptTec1350PLUByDept can change its amount mask after this
    // constructor has built it.
    SummaryBand1 = AddBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 5.3);
    SummaryBand1->SetFrame(FrameTop);
    SummaryBand1->AddLabel(QStringLiteral("QRLabel18"), QStringLiteral("Total"), 5.8, 0.5).SetBold();
    // The totals print with two decimals, however many digits they have.
    SummaryBand1->AddSum(QStringLiteral("QRExpr1"), QStringLiteral("Amt"), 0, 0.5)
        .RightAt(111.1)
        .SetMask(QStringLiteral("0.00"));
    SummaryBand1->AddSum(QStringLiteral("QRExpr2"), QStringLiteral("Item"), 0, 0.5)
        .RightAt(170.9)
        .SetMask(QStringLiteral("0.00"));
}

// Virtual because the lambda bound in the constructor calls it through `this`, so
// TQrEcrRptTec1350PLUByDept's override runs without installing a handler of its own.
void TQrEcrRptTec1350PLU::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    band.FindItem(QStringLiteral("lblName"))
        ->SetCaption(Tec1350Forms::tec1350Name(tblDesc, DataSource()->FieldValue(QStringLiteral("Code"))));
    // The name is set even for a line Zero Skip then leaves out; only "Amt" and "Item" are tested.
    printBand = !ZeroSkipped({"Amt", "Item"});
}

TQrEcrRptTec1350PLUByDept::TQrEcrRptTec1350PLUByDept(tEcrRpt& owner) : TQrEcrRptTec1350PLU(owner)
{
    // The base constructor has already built the detail and summary bands; this one only retitles
    // the form and gives the total amount a currency mask.
    SetTitle(QStringLiteral("PLU by Dept. Report"));
    SummaryBand1->FindItem(QStringLiteral("QRExpr1"))->SetMask(QStringLiteral("$###,###,##0.00"));

    // Rows are grouped on "Link Dept"; the header shows that value after a "Dept:" caption.
    ReportGroup& g = AddGroup(QStringLiteral("QRGroup1"), 6.3, QStringLiteral("Link Dept"));
    QRGroup1 = g.Header;
    QRGroup1->SetFrame(FrameBottom);
    QRGroup1->AddLabel(QStringLiteral("QRLabel19"), QStringLiteral("Dept:"), 3.7, 1.0).SetBold();
    QRGroup1->AddField(QStringLiteral("QRDBText16"), QStringLiteral("Link Dept"), 19.1, 1.0);

    qrDeptFooter = AddGroupFooter(g, QStringLiteral("qrDeptFooter"), 6.1);
    qrDeptFooter->SetFrame(FrameTop);
    // The footer's handler only fills and resets the subtotals; it leaves the print flag as it is.
    qrDeptFooter->BeforePrint = [this](ReportBand& band, bool&) { qrDeptFooterBeforePrint(band); };
    // Right edges close to the detail columns at 110.3 and 169.9, so the subtotals sit under their
    // lines.
    qrDeptFooter->AddLabel(QStringLiteral("qlblSubAmt"), QString(), 0, 1.0).RightAt(110.6);
    qrDeptFooter->AddLabel(QStringLiteral("qlblSubQty"), QString(), 0, 1.0).RightAt(170.4);
}

void TQrEcrRptTec1350PLUByDept::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    // Runs the PLU name lookup and Zero Skip first, because the subtotals depend on its verdict.
    TQrEcrRptTec1350PLU::DetailBand1BeforePrint(band, printBand);
    if (!printBand)
        return; // a line left out adds nothing to its department
    // e.g. an Item of 2.5 adds 25000 to m_subQty and an Amt of 1.25 adds 12500 to m_subAmount.
    m_subQty += Tec1350Forms::tec1350TenThousandths(DataSource()->FieldValue(QStringLiteral("Item")));
    m_subAmount += Tec1350Forms::tec1350TenThousandths(DataSource()->FieldValue(QStringLiteral("Amt")));
}

void TQrEcrRptTec1350PLUByDept::qrDeptFooterBeforePrint(ReportBand& band)
{
    // e.g. amounts 1.25 and 2.5 sum to 37500 and print as 3.75 in currency style; the quantity
    // uses fixed style.
    band.FindItem(QStringLiteral("qlblSubQty"))
        ->SetCaption(Tec1350Forms::tec1350Subtotal(m_subQty, TFloatFormat::ffFixed));
    band.FindItem(QStringLiteral("qlblSubAmt"))
        ->SetCaption(Tec1350Forms::tec1350Subtotal(m_subAmount, TFloatFormat::ffCurrency));
    // Reset after printing so the next department starts from zero; this relies on the footer's
    // handler running once after each department's details.
    m_subQty = 0;
    m_subAmount = 0;
}

TQrEcrRptTec1350Hourly::TQrEcrRptTec1350Hourly(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Hourly Report"));
    AddPolledRegisterRow({.RegCaption = "Reg No:", .Framed = true});
    AddColumnHeads({{"Hourly Code", 6.3}, {"Amount", 74.1}, {"Customer Count", 114.3}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(7.1);
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 0, 1.0).RightAt(27.3);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Amt"), 0, 1.0).RightAt(87.0);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("Cust Cnt"), 0, 1.0).RightAt(140.8);
    // No name lookup here; an hour's line is left out by Zero Skip on "Amt" and "Cust Cnt" alone.
    DetailBand1->BeforePrint = [this](ReportBand&, bool& print) { print = !ZeroSkipped({"Amt", "Cust Cnt"}); };
}

// ---- option dialogs ----------------------------------------------------------------

namespace Tec1350Forms {
namespace {

// A choice is stored by its index, so the order items are added in fixes their meaning: Read is 0
// and Reset 1, Daily is 0 and Periodic 1.
const QString kReadX = QStringLiteral("Read Reports (X)");
const QString kResetZ = QStringLiteral("Reset Reports (Z)");
const QString kDaily = QStringLiteral("Daily");
const QString kPeriodic = QStringLiteral("Periodic (GT)");

// The stored choice, or the last item offered when the list is shorter.
void selectOrLast(OptRadioGroup& group, int32_t stored)
{
    // e.g. a stored area of 1 in a dialog offering only "Daily" selects 0, and a negative value
    // also selects 0; every dialog here offers at least one item, so the upper bound is never
    // below 0.
    group.ItemIndex = std::clamp(int(stored), 0, int(group.Items.size()) - 1);
}

} // namespace
} // namespace Tec1350Forms

ReportOptionsTec1350::ReportOptionsTec1350(tEcrRpt& owner) : ReportOptions(owner)
{
    // The items offered depend on the owner's class name: department and financial get both modes
    // and both areas, hourly both modes with Daily only, any other owner Read with Daily only.
    const QString cls = owner.ClassName();
    const bool bothAreas =
        cls == QLatin1String("tEcrRptTec1350Dept") || cls == QLatin1String("tEcrRptTec1350Financial");
    const bool bothModes = bothAreas || cls == QLatin1String("tEcrRptTec1350Hourly");
    rgMode.Items = {Tec1350Forms::kReadX};
    if (bothModes)
        rgMode.Items << Tec1350Forms::kResetZ;
    rgArea.Items = {Tec1350Forms::kDaily};
    if (bothAreas)
        rgArea.Items << Tec1350Forms::kPeriodic;
}

void ReportOptionsTec1350::LoadOptions()
{
    // Option 1 holds the area and option 2 the mode, the same slots SaveOptions writes.
    Tec1350Forms::selectOrLast(rgArea, Opt(1));
    Tec1350Forms::selectOrLast(rgMode, Opt(2));
}

void ReportOptionsTec1350::SaveOptions()
{
    SetOpt(1, rgArea.ItemIndex);
    SetOpt(2, rgMode.ItemIndex);
    // The range is cleared on every save, as this dialog offers no range to choose.
    ClearRange();
}

ReportOptionsTec1350Clerk::ReportOptionsTec1350Clerk(tEcrRpt& owner) : ReportOptions(owner)
{
    // Both modes and both areas are always offered; the single edit takes the clerk code.
    rgMode.Items = {Tec1350Forms::kReadX, Tec1350Forms::kResetZ};
    rgArea.Items = {Tec1350Forms::kDaily, Tec1350Forms::kPeriodic};
    gbRange.Name = QStringLiteral("gbRange");
    gbRange.Caption = QStringLiteral("Clerk");
    gbRange.Edits = {{QStringLiteral("OvcCashCode"), QStringLiteral("lblCashCode"),
                      QStringLiteral("Individual Clerk Code"), {}, 1}};
}

void ReportOptionsTec1350Clerk::LoadOptions()
{
    LoadCommon();
    // The clerk shown comes from OptNums[1], where SaveOptions stores it.
    SetEditText(0, QString::number(Owner().OptNums[1]));
}

bool ReportOptionsTec1350Clerk::ValidateFields()
{
    int64_t clerk = 0;
    // Text that ScanNumber cannot read is refused at once.
    if (!ScanNumber(gbRange.Edits[0].Text, clerk))
        return false;
    // A code above 8 is refused with a message.
    if (clerk > 8) {
        Ui().ShowMessage(QStringLiteral("The clerk code must be between 0 and 8."));
        return false;
    }
    return true;
}

void ReportOptionsTec1350Clerk::SaveOptions()
{
    SaveCommon();
    int64_t clerk = 0;
    // The edit's text is scanned again to get the number to store.
    ScanNumber(gbRange.Edits[0].Text, clerk);
    // Option numbers 0, 1 and 2 receive 1, the clerk code and 0.
    Owner().SetOptNum(0, 1);
    Owner().SetOptNum(1, clerk);
    Owner().SetOptNum(2, 0);
}

ReportOptionsTec1350PLU::ReportOptionsTec1350PLU(tEcrRpt& owner) : ReportOptions(owner)
{
    rgMode.Items = {Tec1350Forms::kReadX, Tec1350Forms::kResetZ};
    rgArea.Items = {Tec1350Forms::kDaily};
    rgRange.Caption = QStringLiteral("Area to Poll");
    // Index 0 is "All" and 1 the range; GroupClicked shows the From and To box only for 1.
    rgRange.Items = {QStringLiteral("All"), QStringLiteral("PLU Range")};
    gbRange.Name = QStringLiteral("gbRange");
    gbRange.Caption = QStringLiteral("PLU Range");
    gbRange.Edits = {{QStringLiteral("OvcFrom"), QStringLiteral("lblFrom"), QStringLiteral("From"), {}, 4},
                     {QStringLiteral("OvcTo"), QStringLiteral("lblTo"), QStringLiteral("To"), {}, 4}};
}

void ReportOptionsTec1350PLU::LoadOptions()
{
    LoadCommon();
    LoadRange();
    // Called after LoadRange so the range box's visibility matches the loaded choice.
    GroupClicked(rgRange);
}

bool ReportOptionsTec1350PLU::ValidateFields()
{
    return ValidateRange();
}

void ReportOptionsTec1350PLU::SaveOptions()
{
    SaveCommon();
    SaveRange();
}

void ReportOptionsTec1350PLU::GroupClicked(OptRadioGroup& group)
{
    // A click on any other group changes nothing here.
    if (&group == &rgRange)
        gbRange.Visible = rgRange.ItemIndex != 0;
}

// ---- registration ------------------------------------------------------------------

namespace Tec1350Forms {
namespace {

template <class Form> std::unique_ptr<TQrEcrRpt> makeTec1350Form(tEcrRpt& owner)
{
    // Each call builds a fresh form of the given type for `owner`.
    return std::make_unique<Form>(owner);
}
template <class Options> OptionsMaker tec1350Options()
{
    // A captureless lambda that builds a fresh options object of the given type on each call.
    return [](tEcrRpt& owner) { return std::make_unique<Options>(owner); };
}

} // namespace
} // namespace Tec1350Forms

void RegisterTec1350Forms()
{
    using namespace Tec1350Forms;
    // Each form is registered under its own class name.
    RegisterQrForm(QStringLiteral("TQrEcrRptTec1350Clerk"), &makeTec1350Form<TQrEcrRptTec1350Clerk>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTec1350Dept"), &makeTec1350Form<TQrEcrRptTec1350Dept>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTec1350Financial"), &makeTec1350Form<TQrEcrRptTec1350Financial>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTec1350Hourly"), &makeTec1350Form<TQrEcrRptTec1350Hourly>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTec1350Media"), &makeTec1350Form<TQrEcrRptTec1350Media>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTec1350PLU"), &makeTec1350Form<TQrEcrRptTec1350PLU>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTec1350PLUByDept"), &makeTec1350Form<TQrEcrRptTec1350PLUByDept>);
    // The dialog names registered here are the ones each options class returns from ClassName().
    RegisterOptionDialog(QStringLiteral("TfmEcrRptOptTec1350"), tec1350Options<ReportOptionsTec1350>());
    RegisterOptionDialog(QStringLiteral("TfmEcrRptOptTec1350Clerk"), tec1350Options<ReportOptionsTec1350Clerk>());
    RegisterOptionDialog(QStringLiteral("TfmEcrRptOptTec1350PLU"), tec1350Options<ReportOptionsTec1350PLU>());
}
