/*
 * Builds the printed forms and option dialogs of the SL 9000 reports and registers them under the
 * names the report descriptors use. The base form sets up the title, column header, detail and
 * summary bands, and offers helpers that place headings, row values and sums. Each form's
 * constructor lays out its columns and installs a DetailBand1BeforePrint. That handler fills the
 * time or name label and decides through Zero Skip whether the line prints. The vendor form adds a
 * zero-height child band so its sums leave out vendor 99. The dialogs map a mode and a Z choice
 * onto options 2 and 5, and the PLU dialog adds a range checked before saving.
 */
#include "models/sl9000/EcrRptTecSL9000Forms.h"

#include "EcrReportForms.h"
#include "EcrRptTec.h"
#include "ReportData.h"
#include "UiServices.h"

namespace Sl9000Forms {

constexpr double kTextTop = 0.5;
constexpr double kLineHeight = 4.5;
constexpr double kHeadHeight = 5.6;
// Weights print with three decimals, counts as whole numbers, and amounts with a dollar sign and
// two decimals.
const char* const kWeightMask = "###,###,###,##0.000";
const char* const kCountMask = "###,###,###,##0";
const char* const kDollarMask = "$###,###,###,##0.00";

// The vendor whose line never prints and counts in no sum.
constexpr int kHiddenVendor = 99;

} // namespace Sl9000Forms

// ---- what the forms share ------------------------------------------------------------

TQrEcrRptTecSL9000::TQrEcrRptTecSL9000(tEcrRpt& owner, const QString& title) : TQrEcrRpt(owner)
{
    using namespace Sl9000Forms;
    SetTitle(title);
    // The scale's header row keeps its register number (none) in "Misc Info 3".
    TitleBand1->FindItem(QStringLiteral("QRLabel7"))->SetCaption(QStringLiteral("Reg No: "));
    TitleBand1->FindItem(QStringLiteral("QRDBText9"))->SetFieldName(QStringLiteral("Misc Info 3"));
    ColumnHeaderBand1->SetHeight(kHeadHeight);
    ColumnHeaderBand1->SetFrame(FrameBottom);
    DetailBand1->SetHeight(kLineHeight);
    // The inherited handler is cleared; the hourly, PLU and vendor constructors install their own
    // after adding their items.
    DetailBand1->BeforePrint = nullptr;
    // The summary band must exist before AddTotal or any "Totals" label is added by the
    // subclasses.
    SummaryBand1 = AddBand(BandKind::Summary, QStringLiteral("SummaryBand1"), kHeadHeight);
    SummaryBand1->SetFrame(FrameTop);
}

void TQrEcrRptTecSL9000::AddHeading(const char* caption, double at, bool right)
{
    // Label names continue from the band's current item count plus 13, so each heading gets a new
    // name; in an empty band the first one is QRLabel13.
    const int n = int(ColumnHeaderBand1->Items().size()) + 13;
    ReportItem& item = ColumnHeaderBand1->AddLabel(QStringLiteral("QRLabel%1").arg(n), QLatin1String(caption),
                                                   right ? 0 : at, Sl9000Forms::kTextTop);
    item.SetBold();
    if (right)
        item.RightAt(at);
}

void TQrEcrRptTecSL9000::AddValue(const char* name, const char* field, double right, const char* mask)
{
    ReportItem& item = DetailBand1->AddField(QLatin1String(name), QLatin1String(field), 0, Sl9000Forms::kTextTop);
    item.RightAt(right);
    if (mask)
        item.SetMask(QLatin1String(mask));
}

ReportItem& TQrEcrRptTecSL9000::AddTotal(const char* name, const char* field, double right, const char* mask)
{
    ReportItem& item = SummaryBand1->AddSum(QLatin1String(name), QLatin1String(field), 0, Sl9000Forms::kTextTop);
    // The item is returned so that a caller can narrow what it sums, as the vendor form does.
    item.RightAt(right).SetMask(QLatin1String(mask));
    return item;
}

// ---- hourly -----------------------------------------------------------------------------

TQrEcrRptTecSL9000Hourly::TQrEcrRptTecSL9000Hourly(tEcrRpt& owner)
    : TQrEcrRptTecSL9000(owner, QStringLiteral("Hourly Report"))
{
    using namespace Sl9000Forms;
    AddHeading("Period", 15.1);
    AddHeading("Time", 27.5, false);
    AddHeading("Weight", 104.8);
    AddHeading("Count", 147.7);
    AddHeading("Dollars", 189.7);
    AddValue("QRDBText12", "Period", 15.1);
    // "Time" is a label, not a database field; DetailBand1BeforePrint replaces its caption on each
    // line with the hour of "Period".
    DetailBand1->AddLabel(QStringLiteral("lblTime"), QStringLiteral("Time"), 27.5, kTextTop);
    AddValue("QRDBText13", "Weight", 104.8, kWeightMask);
    AddValue("QRDBText14", "Package", 147.7, kCountMask);
    AddValue("QRDBText15", "Amount", 189.7, kDollarMask);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    SummaryBand1->AddLabel(QStringLiteral("QRLabel20"), QStringLiteral("Totals"), 58.5, kTextTop).SetBold();
    AddTotal("QRExpr1", "Weight", 104.7, kWeightMask);
    AddTotal("QRExpr2", "Package", 147.7, kCountMask);
    AddTotal("QRExpr3", "Amount", 189.7, kDollarMask);
}

QString TQrEcrRptTecSL9000Hourly::HourCaption(int period)
{
    if (period < 0 || period > 23)
        return {};
    // Examples: period 0 gives "12:00 am - 12:59 am", 12 gives "12:00 pm - 12:59 pm" and 13 gives
    // "01:00 pm - 01:59 pm".
    const int hour = period % 12 == 0 ? 12 : period % 12;
    const QString half = period < 12 ? QStringLiteral("am") : QStringLiteral("pm");
    const QString h = QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    // Both %1 markers take the hour and both %2 markers take am or pm.
    return QStringLiteral("%1:00 %2 - %1:59 %2").arg(h, half);
}

void TQrEcrRptTecSL9000Hourly::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    // A period that is no hour of the day keeps the caption of the line before.
    const QVariant period = DataSource()->FieldValue(QStringLiteral("Period"));
    // The period is held as a number column and is truncated to an int before it is mapped to an
    // hour.
    const QString caption = period.isNull() ? QString() : HourCaption(int(FieldAsFloat(period)));
    if (!caption.isEmpty())
        band.FindItem(QStringLiteral("lblTime"))->SetCaption(caption);
    // Only the three value columns are tested, so a line whose period alone is non-zero is still
    // left out under Zero Skip.
    printBand = !ZeroSkipped({"Weight", "Package", "Amount"});
}

// ---- PLU, mark-down, rewrap ----------------------------------------------------------------

TQrEcrRptTecSL9000PLU::TQrEcrRptTecSL9000PLU(tEcrRpt& owner, const QString& title)
    : TQrEcrRptTecSL9000(owner, title)
{
    using namespace Sl9000Forms;
    OpenNames();
    AddHeading("PLU Number", 25.6);
    AddHeading("Name", 31.8, false);
    AddHeading("Dept Number", 111.1);
    AddHeading("Weight", 139.2);
    AddHeading("Count", 164.6);
    AddHeading("Dollars", 189.7);
    AddValue("QRDBText12", "PLU_Number", 25.6);
    DetailBand1->AddLabel(QStringLiteral("lblName"), QStringLiteral("Name"), 31.8, kTextTop);
    AddValue("QRDBText13", "Dept_Number", 111.2);
    AddValue("QRDBText14", "Weight", 139.2, kWeightMask);
    AddValue("QRDBText15", "Package", 164.6, kCountMask);
    AddValue("QRDBText16", "Amount", 189.7, kDollarMask);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    SummaryBand1->AddLabel(QStringLiteral("QRLabel20"), QStringLiteral("Totals"), 100.8, kTextTop).SetBold();
    AddTotal("QRExpr1", "Weight", 139.1, kWeightMask);
    AddTotal("QRExpr2", "Package", 164.6, kCountMask);
    AddTotal("QRExpr3", "Amount", 189.7, kDollarMask);
}

void TQrEcrRptTecSL9000PLU::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const QVariant plu = DataSource()->FieldValue(QStringLiteral("PLU_Number"));
    // A null PLU number is passed through unchanged; any other is truncated to an integer key
    // before its "Name1" is looked up.
    band.FindItem(QStringLiteral("lblName"))
        ->SetCaption(NameOf(plu.isNull() ? plu : QVariant(qint64(FieldAsFloat(plu))), QStringLiteral("Name1")));
    printBand = !ZeroSkipped({"Weight", "Package", "Amount"});
}

// ---- vendor -------------------------------------------------------------------------------

TQrEcrRptTecSL9000Vendor::TQrEcrRptTecSL9000Vendor(tEcrRpt& owner)
    : TQrEcrRptTecSL9000(owner, QStringLiteral("Vendor Report"))
{
    using namespace Sl9000Forms;
    OpenNames();
    AddHeading("Vendor Number", 29.9);
    AddHeading("Name", 38.1, false);
    AddHeading("Customer", 104.7);
    AddHeading("Count", 149.8);
    AddHeading("Dollars", 189.7);
    AddValue("QRDBText12", "Vendor_Number", 29.9);
    DetailBand1->AddLabel(QStringLiteral("lblName"), QStringLiteral("Name"), 38.1, kTextTop);
    AddValue("QRDBText13", "Customer", 104.8);
    AddValue("QRDBText14", "Package", 149.8, kCountMask);
    AddValue("QRDBText15", "Amount", 189.7, kDollarMask);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    // A band of no height that prints for every row the sums count: all but
    // vendor 99's, whether Zero Skip leaves the line out or not.
    SumBand = DetailBand1->AddChild(QStringLiteral("SumBand"), 0);
    SumBand->BeforePrint = [this](ReportBand&, bool& print) {
        const QVariant v = DataSource()->FieldValue(QStringLiteral("Vendor_Number"));
        // A row with no vendor number still counts in the sums; only vendor 99 is kept out.
        print = v.isNull() || int(FieldAsFloat(v)) != kHiddenVendor;
    };
    SummaryBand1->AddLabel(QStringLiteral("QRLabel20"), QStringLiteral("Totals"), 94.5, kTextTop).SetBold();
    // Counting printed records of SumBand rather than of the detail band keeps lines left out by
    // Zero Skip in the totals.
    AddTotal("QRExpr2", "Package", 149.8, kCountMask).SetSumScope(SumScope::PrintedRecords, SumBand);
    AddTotal("QRExpr3", "Amount", 189.7, kDollarMask).SetSumScope(SumScope::PrintedRecords, SumBand);
}

void TQrEcrRptTecSL9000Vendor::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const QVariant vendor = DataSource()->FieldValue(QStringLiteral("Vendor_Number"));
    const QVariant key = vendor.isNull() ? vendor : QVariant(qint64(FieldAsFloat(vendor)));
    band.FindItem(QStringLiteral("lblName"))->SetCaption(NameOf(key, QStringLiteral("Vendor_Name")));
    // Vendor 99 is tested before Zero Skip, so it never prints even with non-zero values. Its name
    // label is still set first.
    if (!vendor.isNull() && key.toInt() == Sl9000Forms::kHiddenVendor) {
        printBand = false;
        return;
    }
    printBand = !ZeroSkipped({"Package", "Amount"});
}

// ---- option dialogs ---------------------------------------------------------------------

namespace Sl9000Forms {

const QString kReadX = QStringLiteral("Read Reports (X)");
const QString kResetZ = QStringLiteral("Reset Reports (Z)");

} // namespace Sl9000Forms

ReportOptionsSl9000::ReportOptionsSl9000(tEcrRpt& owner) : ReportOptions(owner)
{
    // Item 0 stores 0 in option 2, which GetTecRptCode maps to the read job; item 1 maps to the
    // reset job.
    rgMode.Items = {Sl9000Forms::kReadX, Sl9000Forms::kResetZ};
    rgMode.Columns = 2;
    rgZReport.Items = {QStringLiteral("Clear Data and Create Report"), QStringLiteral("Clear Data Only")};
    rgZReport.Columns = 2;
}

void ReportOptionsSl9000::LoadOptions()
{
    // GroupClicked runs after both selections are loaded so that the Z options show only when
    // reset mode was saved.
    rgMode.Select(Opt(2));
    rgZReport.Select(Opt(5));
    GroupClicked(rgMode);
}

void ReportOptionsSl9000::SaveOptions()
{
    // The Z option is kept in read mode too, where it is hidden.
    SetOpt(2, rgMode.ItemIndex);
    SetOpt(5, rgZReport.ItemIndex);
}

void ReportOptionsSl9000::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode)
        rgZReport.Visible = rgMode.ItemIndex != 0;
}

ReportOptionsSl9000PLU::ReportOptionsSl9000PLU(tEcrRpt& owner) : ReportOptionsSl9000(owner)
{
    // The PLU dialog stacks the mode buttons in one column, unlike the two of the base dialog.
    rgMode.Columns = 1;
    rgRange.Caption = QStringLiteral("PLU Range");
    rgRange.Items = {QStringLiteral("All"), QStringLiteral("PLU Range")};
    gbRange.Name = QStringLiteral("gbPluRange");
    gbRange.Caption = QStringLiteral("PLU Range");
    // Six digits: PLU numbers 0 to 999999.
    gbRange.Edits = {{QStringLiteral("edtFrom"), QStringLiteral("lblFrom"), QStringLiteral("From"), {}, 6},
                     {QStringLiteral("edtTo"), QStringLiteral("lblTo"), QStringLiteral("To"), {}, 6}};
}

void ReportOptionsSl9000PLU::LoadOptions()
{
    ReportOptionsSl9000::LoadOptions();
    LoadRange();
    // The range edits are shown or hidden to match the loaded range choice, as the mode does in
    // the base dialog.
    GroupClicked(rgRange);
}

bool ReportOptionsSl9000PLU::ValidateFields()
{
    if (!ValidateRange())
        return false;
    // With "All" chosen the edits are ignored, so only a chosen range is compared.
    if (rgRange.ItemIndex != 1)
        return true;
    int64_t from = 0, to = 0;
    // Both numbers start at 0, so an edit ScanNumber does not fill compares as 0.
    ScanNumber(gbRange.Edits[0].Text, from);
    ScanNumber(gbRange.Edits[1].Text, to);
    if (from > to) {
        Ui().ShowMessage(QStringLiteral("Range To must be greater than Range From"));
        // Focus goes to the second edit, "To", the one the message asks the user to change.
        FocusEdit = 1;
        return false;
    }
    return true;
}

void ReportOptionsSl9000PLU::SaveOptions()
{
    ReportOptionsSl9000::SaveOptions();
    SaveRange();
}

void ReportOptionsSl9000PLU::GroupClicked(OptRadioGroup& group)
{
    ReportOptionsSl9000::GroupClicked(group);
    if (&group == &rgRange)
        gbRange.Visible = rgRange.ItemIndex != 0;
}

// ---- registration ------------------------------------------------------------------------

namespace Sl9000Forms {

template <class Form> std::unique_ptr<TQrEcrRpt> makeForm(tEcrRpt& owner)
{
    return std::make_unique<Form>(owner);
}
// The mark-down and rewrap forms reuse the PLU layout and differ only in title.
std::unique_ptr<TQrEcrRpt> makeMarkDownForm(tEcrRpt& owner)
{
    return std::make_unique<TQrEcrRptTecSL9000PLU>(owner, QStringLiteral("PLU Mark Down Report"));
}
std::unique_ptr<TQrEcrRpt> makeRewrapForm(tEcrRpt& owner)
{
    return std::make_unique<TQrEcrRptTecSL9000PLU>(owner, QStringLiteral("PLU Rewrap Report"));
}
template <class Options> OptionsMaker options()
{
    return [](tEcrRpt& owner) { return std::make_unique<Options>(owner); };
}

} // namespace Sl9000Forms

void RegisterSl9000Forms()
{
    using namespace Sl9000Forms;
    // These names must equal the QrForm strings in the report descriptors, or the report has no
    // printed form.
    RegisterQrForm(QStringLiteral("TQrEcrRptTecSL9000Hourly"), &makeForm<TQrEcrRptTecSL9000Hourly>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecSL9000PLU"), &makeForm<TQrEcrRptTecSL9000PLU>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecSL9000MarkDown"), &makeMarkDownForm);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecSL9000Rewrap"), &makeRewrapForm);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecSL9000Vendor"), &makeForm<TQrEcrRptTecSL9000Vendor>);
    // Hourly and vendor share the plain dialog; PLU, mark-down and rewrap share the one with the
    // range.
    RegisterOptionDialog(QStringLiteral("TfmEcrRptOptTecSL9000"), options<ReportOptionsSl9000>());
    RegisterOptionDialog(QStringLiteral("TfmEcrRptOptTecSL9000PLU"), options<ReportOptionsSl9000PLU>());
}
