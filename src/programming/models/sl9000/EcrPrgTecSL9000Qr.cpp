// The print forms of the SL 9000 programs.

#include "EcrPrgTecSL9000Qr.h"

#include "EcrPrgTecQr.h"
#include "EcrPrgTecSL9000Screens.h"
#include "PrgPrintFormMakers.h"
#include "ReportData.h"
#include "SysFormat.h"

namespace EcrPrgTecSL9000Qr {

constexpr double kLine = 5.0;    // one line of Arial 10, in millimetres
constexpr double kTop = 0.5;

// The print base with the page header every form has.
std::unique_ptr<Report> base(const QString& title, ReportDataSource* data)
{
    std::unique_ptr<Report> r = CreatePrgPrintBase(data);
    r->SetTitle(title);
    // The header band is 12 mm high and holds the print time at the left, the title in 20 point
    // centred, and the page number.
    ReportBand* head = r->AddBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 12);
    head->AddSystem(QStringLiteral("QRSysData1"), SystemData::DateTime, 0, 2);
    head->AddLabel(QStringLiteral("QRLabel1"), title, 0, 0).SetFontSize(20).CenterOnBand();
    // The page number shares the time's row and is aligned to the band's right edge, opposite the
    // time.
    ReportItem& page = head->AddSystem(QStringLiteral("QRSysData2"), SystemData::PageNumber, 0, 2);
    page.SetCaption(QStringLiteral("Page: "));
    page.RightAt(r->BandWidth());
    return r;
}

void caption(ReportBand* band, const QString& name, const QString& text, double left, int line)
{
    band->AddLabel(name, text, left, kTop + line * kLine).SetBold();
}

// The item is named "fld" plus the field, and the BeforePrint handlers find items by that name
// (fldName1, fldDept_Number, fldIngredient); renaming a field changes the name they must look up.
ReportItem& value(ReportBand* band, const QString& field, double left, int line)
{
    return band->AddField(QStringLiteral("fld") + field, field, left, kTop + line * kLine);
}

// The text of a value in a table of texts, else the value itself.
QString tableText(const QVariant& v, const QStringList& texts, const std::function<int(int)>& position)
{
    // A null value prints blank rather than as a number.
    if (v.isNull())
        return QString();
    const double d = FieldAsFloat(v);
    // Only a whole number is looked up: Mode 2 gives position 2 and "Fix Price", while 1.5 gives
    // -1 and prints as "1.5".
    const int n = int(d);
    const int at = d == n ? position(n) : -1;
    // The range check also covers a position the lookup returns outside the list, so Mode 7
    // against three texts prints "7", and a Flag code FlagPosition lacks (-1) prints its number.
    return at >= 0 && at < texts.size() ? texts[at] : FieldDisplayText(v);
}

// The position lookup for tables whose values are their own list positions (Mode, Discount_Type).
int itself(int n)
{
    return n;
}

// Reads a field of the data source's current row; with no data source or an unknown field it
// answers a null QVariant, which tableText prints blank.
QVariant valueOf(Report& r, const char* field)
{
    ReportDataSource* d = r.DataSource();
    const int at = d ? d->FieldIndex(QLatin1String(field)) : -1;
    return at >= 0 ? d->Value(at) : QVariant();
}

} // namespace EcrPrgTecSL9000Qr

// EncodeDate and EncodeTime throw on values that are no date or time, such as month 0 or hour 25,
// and the catch turns that into an empty text.
QString Sl9000ClockText(int year, int month, int day, int hour, int minute, int second)
{
    try {
        // The stored year goes through FullYear first, so 24 becomes 2024 and 85 becomes 1985.
        const TDateTime at = EncodeDate(Sl9000Screens::FullYear(year), month, day) + EncodeTime(hour, minute, second, 0);
        return FormatDateTime(FormatSettings().ShortDateFormat, at) + QLatin1Char(' ') +
               FormatDateTime(FormatSettings().LongTimeFormat, at);
    } catch (const Exception&) {
        return QString(); // no date: printed blank, the print goes on
    }
}

std::unique_ptr<Report> CreateSl9000PluForm(Sl9000Layout layout, ReportDataSource* data)
{
    using namespace EcrPrgTecSL9000Qr;
    // The layouts build on each other: V23 and V28 both get the v23 items, and only V28 also gets
    // the v28 items.
    const bool v23 = layout != Sl9000Layout::V10, v28 = layout == Sl9000Layout::V28;
    std::unique_ptr<Report> r = base(QStringLiteral("PLU"), data);
    // Seven lines (0 to 6) plus 3 mm, so the bottom frame sits below the last line.
    ReportBand* d = r->AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 7 * kLine + 3);
    d->SetFrame(FrameBottom);
    // a and av are the caption and value columns of the left half, b and bv those of the right
    // half.
    const double a = 0, av = 27, b = 80, bv = 117;
    const char* const left[] = {"PLU Number", "UPC Number", "Dept Number"};
    const char* const leftFields[] = {"PLU_Number", "UPC_Number", "Dept_Number"};
    for (int line = 0; line < 4; ++line) {
        if (line < 3) {
            caption(d, QStringLiteral("lblLeft%1").arg(line + 1), QLatin1String(left[line]), a, line);
            value(d, QLatin1String(leftFields[line]), av, line);
        }
        caption(d, QStringLiteral("lblName%1").arg(line + 1), QStringLiteral("Commodity Name %1").arg(line + 1), b, line);
        value(d, QStringLiteral("Name%1").arg(line + 1), bv, line);
    }
    caption(d, QStringLiteral("lblModeCaption"), QStringLiteral("Mode"), a, 3);
    // Its caption is only a placeholder that the band's BeforePrint replaces with the row's mode
    // text; lblFlag and lblDiscountType work the same way.
    d->AddLabel(QStringLiteral("lblMode"), QStringLiteral("Mode"), av, kTop + 3 * kLine);
    caption(d, QStringLiteral("lblPrice"), QStringLiteral("Unit Price"), a, 4);
    value(d, QStringLiteral("Unit_Price"), av, 4);
    caption(d, QStringLiteral("lblPer"), QStringLiteral("per"), 45, 4);
    d->AddLabel(QStringLiteral("lblFlag"), QStringLiteral("Flag"), 52, kTop + 4 * kLine);
    caption(d, QStringLiteral("lblTare"), QStringLiteral("Tare Weight"), 105, 4);
    value(d, QStringLiteral("Tare_Weight"), 128, 4);
    if (v23) {
        caption(d, QStringLiteral("lblPercentTare"), QStringLiteral("Percent Tare"), 148, 4);
        value(d, QStringLiteral("Percent_Tare"), 172, 4);
        d->AddLabel(QStringLiteral("lblPercent"), QStringLiteral("%"), 184, kTop + 4 * kLine);
    }
    caption(d, QStringLiteral("lblShelf"), QStringLiteral("Shelf Life"), a, 5);
    value(d, QStringLiteral("Shelf"), av, 5);
    d->AddLabel(QStringLiteral("lblShelfDays"), QStringLiteral("days"), 37, kTop + 5 * kLine);
    caption(d, QStringLiteral("lblPieces"), QStringLiteral("Pieces"), 55, 5);
    value(d, QStringLiteral("Pieces"), 72, 5);
    caption(d, QStringLiteral("lblRelish"), QStringLiteral("Relish"), 105, 5);
    value(d, QStringLiteral("Relish"), 128, 5);
    d->AddLabel(QStringLiteral("lblRelishDays"), QStringLiteral("days"), 136, kTop + 5 * kLine);
    if (v28) {
        caption(d, QStringLiteral("lblLogo"), QStringLiteral("Logo"), 148, 5);
        value(d, QStringLiteral("Logo"), 172, 5);
        caption(d, QStringLiteral("lblDiscount"), QStringLiteral("Discount"), a, 6);
        value(d, QStringLiteral("Discount"), av, 6);
        caption(d, QStringLiteral("lblDiscountTypeCaption"), QStringLiteral("Discount Type"), 45, 6);
        d->AddLabel(QStringLiteral("lblDiscountType"), QStringLiteral("Discount Type"), 72, kTop + 6 * kLine);
    }
    if (v23) {
        caption(d, QStringLiteral("lblCompulsory"), QStringLiteral("Compulsory Tare"), 105, 6);
        value(d, QStringLiteral("Compulsory_Tare"), 137, 6);
        caption(d, QStringLiteral("lblSafe"), QStringLiteral("Safe Handling "), 150, 6);
        value(d, QStringLiteral("Safe_Handling"), 178, 6);
    }
    // The texts and styles of the PLU printed in this band, never the one before.
    Report* rp = r.get();
    // Runs before each detail row prints. It captures raw pointers to the report and band that r
    // owns, so it is valid only while the returned report lives.
    d->BeforePrint = [rp, d, v23, v28](ReportBand&, bool&) {
        d->FindItem(QStringLiteral("lblMode"))
            ->SetCaption(tableText(valueOf(*rp, "Mode"), Sl9000Screens::ModeTexts(), itself));
        d->FindItem(QStringLiteral("lblFlag"))
            ->SetCaption(tableText(valueOf(*rp, "Flag"), Sl9000Screens::FlagTexts(), Sl9000Screens::FlagPosition));
        if (v28)
            d->FindItem(QStringLiteral("lblDiscountType"))
                ->SetCaption(tableText(valueOf(*rp, "Discount_Type"), Sl9000Screens::DiscountTypeTexts(), itself));
        // Bold1 to Bold4 set the weight of Name1 to Name4; a missing field is a null value, and
        // toBool of a null value is false, so that name prints regular.
        if (v23)
            for (int n = 1; n <= 4; ++n) {
                const QVariant bold = valueOf(*rp, QStringLiteral("Bold%1").arg(n).toLatin1().constData());
                d->FindItem(QStringLiteral("fldName%1").arg(n))->SetBold(bold.toBool());
            }
    };
    return r;
}

std::unique_ptr<Report> CreateSl9000IngredientForm(ReportDataSource* data)
{
    using namespace EcrPrgTecSL9000Qr;
    std::unique_ptr<Report> r = base(QStringLiteral("Ingredient"), data);
    // The column header band holds the column titles above the ingredient rows.
    ReportBand* heads = r->AddBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), kLine + 2);
    heads->SetFrame(FrameBottom);
    // The x positions of the four columns, shared by the titles and the values below them.
    const double at[] = {0, 28, 56, 70};
    const char* const titles[] = {"Dept Number", "PLU Number", "Line", "Ingredient"};
    for (int i = 0; i < 4; ++i)
        caption(heads, QStringLiteral("lblHead%1").arg(i + 1), QLatin1String(titles[i]), at[i], 0);
    ReportBand* d = r->AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), kLine);
    value(d, QStringLiteral("Dept_Number"), at[0], 0);
    value(d, QStringLiteral("PLU_Number"), at[1], 0);
    value(d, QStringLiteral("Line_Number"), at[2], 0);
    value(d, QStringLiteral("Ingredient"), at[3], 0);
    // The pair printed last: a line of the same pair leaves its numbers out.
    auto pair = std::make_shared<std::pair<QVariant, QVariant>>();
    Report* rp = r.get();
    // Cleared at the start of each print run, so the first row of a reprint shows its numbers
    // again.
    r->BeforePrint = [pair](Report&) { *pair = {}; };
    d->BeforePrint = [rp, d, pair](ReportBand&, bool&) {
        const QVariant dept = valueOf(*rp, "Dept_Number"), plu = valueOf(*rp, "PLU_Number");
        // The values are compared as numbers, and the isValid test makes the first row after a
        // reset always differ. For rows (1,10), (1,10), (1,11), the second row hides both numbers
        // and the third shows them.
        const bool same = pair->first.isValid() && FieldAsFloat(pair->first) == FieldAsFloat(dept) &&
                          FieldAsFloat(pair->second) == FieldAsFloat(plu);
        // Disables the two number items whenever the pair repeats.
        d->FindItem(QStringLiteral("fldDept_Number"))->SetEnabled(!same);
        d->FindItem(QStringLiteral("fldPLU_Number"))->SetEnabled(!same);
        *pair = {dept, plu};
        // Only a Bold value of exactly 1 prints the ingredient in bold.
        d->FindItem(QStringLiteral("fldIngredient"))->SetBold(FieldAsFloat(valueOf(*rp, "Bold")) == 1);
    };
    return r;
}

std::unique_ptr<Report> CreateSl9000NutritionForm(ReportDataSource* data)
{
    using namespace EcrPrgTecSL9000Qr;
    std::unique_ptr<Report> r = base(QStringLiteral("Nutrition"), data);
    struct Item {
        const char* Caption;
        const char* Field;
        const char* Unit;
    };
    // Each inner list is one printed line; lines with two items split the band width in halves,
    // lines with four items split it in quarters.
    const std::vector<std::vector<Item>> lines = {
        {{"Dept Number", "Dept_Number", ""}, {"PLU Number", "PLU_Number", ""}},
        {{"Serving Size", "Serving_Size", ""}, {"Servings Per Container", "Servings_Per_Container", ""}},
        {{"Calories", "Calories", ""}, {"Calories from Fat", "Calories_From_Fat", ""}},
        {{"Total Fat", "Total_Fat", "g"}, {"Saturated Fat", "Saturated_Fat", "g"},
         {"Cholesterol", "Cholesterol", "mg"}, {"Sodium", "Sodium", "mg"}},
        {{"Total Carbohydrate", "Total_Carbohydrate", "g"}, {"Dietary Fiber", "Dietary_Fiber", "g"},
         {"Sugars", "Sugars", "g"}, {"Protein", "Protein", "g"}},
        {{"Vitamin A", "Vitamin_A", "%"}, {"Vitamin C", "Vitamin_C", "%"}, {"Calcium", "Calcium", "%"},
         {"Iron", "Iron", "%"}},
    };
    // Six lines plus 3 mm.
    ReportBand* d = r->AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), double(lines.size()) * kLine + 3);
    d->SetFrame(FrameBottom);
    for (int line = 0; line < int(lines.size()); ++line) {
        // For example, the line holding Dept Number and PLU Number gives each item half the band
        // width, and the Total Fat line gives each item a quarter.
        const double width = r->BandWidth() / (lines[size_t(line)].size() == 2 ? 2.0 : 4.0);
        for (int i = 0; i < int(lines[size_t(line)].size()); ++i) {
            const Item& it = lines[size_t(line)][size_t(i)];
            const double left = i * width;
            const bool wide = lines[size_t(line)].size() == 2;
            caption(d, QStringLiteral("lbl") + QLatin1String(it.Field), QLatin1String(it.Caption), left, line);
            // A value sits 45 mm into a half-width cell and 33 mm into a quarter-width cell; the
            // unit goes at 42 mm, after the narrow value. Only four-item lines carry units, so no
            // unit falls on a wide value.
            value(d, QLatin1String(it.Field), left + (wide ? 45 : 33), line);
            // Only items that have a unit get a unit label.
            if (*it.Unit)
                d->AddLabel(QStringLiteral("lblUnit") + QLatin1String(it.Field), QLatin1String(it.Unit),
                            left + 42, kTop + line * kLine);
        }
    }
    return r;
}

std::unique_ptr<Report> CreateSl9000VendorForm(ReportDataSource* data)
{
    using namespace EcrPrgTecSL9000Qr;
    std::unique_ptr<Report> r = base(QStringLiteral("Vendor"), data);
    ReportBand* heads = r->AddBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), kLine + 2);
    heads->SetFrame(FrameBottom);
    caption(heads, QStringLiteral("lblNumber"), QStringLiteral("Vendor Number"), 0, 0);
    caption(heads, QStringLiteral("lblName"), QStringLiteral("Vendor Name"), 40, 0);
    // One detail line per vendor row, under the two column titles.
    ReportBand* d = r->AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), kLine);
    value(d, QStringLiteral("Vendor_Number"), 0, 0);
    value(d, QStringLiteral("Vendor_Name"), 40, 0);
    return r;
}

std::unique_ptr<Report> CreateSl9000DateTimeForm(ReportDataSource* data)
{
    using namespace EcrPrgTecSL9000Qr;
    std::unique_ptr<Report> r = base(QStringLiteral("Date And Time"), data);
    // Three lines: computer time, register time, and what is sent.
    ReportBand* d = r->AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 3 * kLine + 2);
    caption(d, QStringLiteral("lblComputer"), QStringLiteral("Current Computer Time:"), 0, 0);
    d->AddComputed(
        QStringLiteral("lblComputerTime"),
        [](const ReportContext& c) {
            // The time of printing stands in for the computer's clock.
            return FormatDateTime(FormatSettings().ShortDateFormat, c.PrintTime) + QLatin1Char(' ') +
                   FormatDateTime(FormatSettings().LongTimeFormat, c.PrintTime);
        },
        60, kTop);
    caption(d, QStringLiteral("lblRegister"), QStringLiteral("Register/User Modified Time:"), 0, 1);
    d->AddComputed(
        QStringLiteral("lblRegisterTime"),
        [](const ReportContext& c) {
            // A missing data source or field reads as 0, and a 0 month or day makes
            // Sl9000ClockText return blank.
            const auto n = [&c](const char* f) {
                const int at = c.Data ? c.Data->FieldIndex(QLatin1String(f)) : -1;
                return at >= 0 ? int(FieldAsFloat(c.Data->Value(at))) : 0;
            };
            return Sl9000ClockText(n("Year"), n("Month"), n("Day"), n("Hour"), n("Minute"), n("Second"));
        },
        60, kTop + kLine);
    caption(d, QStringLiteral("lblSend"), QStringLiteral("Send To Register:"), 0, 2);
    d->AddComputed(
        QStringLiteral("lblSendText"),
        [](const ReportContext& c) {
            const int at = c.Data ? c.Data->FieldIndex(QStringLiteral("Computer")) : -1;
            // Only Computer equal to 1 reports the register or user time as the one sent; any
            // other value, or no such field, reports the computer time.
            const bool user = at >= 0 && FieldAsFloat(c.Data->Value(at)) == 1;
            return user ? QStringLiteral("Sending Register/User Modified Time")
                        : QStringLiteral("Sending Current Computer Time");
        },
        60, kTop + 2 * kLine);
    return r;
}

std::unique_ptr<Report> CreateSl9000NumOfPluForm(ReportDataSource* data)
{
    using namespace EcrPrgTecSL9000Qr;
    std::unique_ptr<Report> r = base(QStringLiteral("Number Of PLU"), data);
    // Two lines: the used count and the free count.
    ReportBand* d = r->AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 2 * kLine + 2);
    caption(d, QStringLiteral("lblExisting"), QStringLiteral("Number of PLUs in the Scale:"), 0, 0);
    value(d, QStringLiteral("NumOfPLUExisting"), 60, 0);
    caption(d, QStringLiteral("lblLeft"), QStringLiteral("Number of PLU spots Available:"), 0, 1);
    value(d, QStringLiteral("NumOfPLULeft"), 60, 1);
    return r;
}

// The clock and counter reports are not registered here; their screens attach them through
// printsReport.
void RegisterSl9000PrintForms()
{
    // The three PLU forms differ only in the layout they pass.
    RegisterPrgPrintFormMaker(QStringLiteral("TFrmEcrPrgTecSL9000PLUQr"),
                              [](ReportDataSource* d) { return CreateSl9000PluForm(Sl9000Layout::V10, d); });
    RegisterPrgPrintFormMaker(QStringLiteral("TFrmEcrPrgTecSL9000PLUV23Qr"),
                              [](ReportDataSource* d) { return CreateSl9000PluForm(Sl9000Layout::V23, d); });
    RegisterPrgPrintFormMaker(QStringLiteral("TFrmEcrPrgTecSL9000PLUV28Qr"),
                              [](ReportDataSource* d) { return CreateSl9000PluForm(Sl9000Layout::V28, d); });
    RegisterPrgPrintFormMaker(QStringLiteral("TFrmEcrPrgTecSL9000IngredientQr"), CreateSl9000IngredientForm);
    RegisterPrgPrintFormMaker(QStringLiteral("TFrmEcrPrgTecSL9000NutritionQr"), CreateSl9000NutritionForm);
    RegisterPrgPrintFormMaker(QStringLiteral("TFrmEcrPrgTecSL9000VendorQr"), CreateSl9000VendorForm);
}
