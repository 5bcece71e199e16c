/*
 * Builds the printed layouts of the daily, monthly and weekly employee clock reports, the customer
 * report and the day-part report, and registers each under its class name. The clock forms chain
 * one line band per row kind after DetailBand1. Each band's BeforePrint reads the current row's
 * "Data Type" through dataType and prints only for its own kinds, so a row fills at most one band.
 * Handlers capture the form and the items they re-caption later, so those items are found right
 * after they are added. Zero Skip is checked inside the handlers, after the kind test.
 */
#include "models/fs2600/EcrRptTecFs2600ClockQr.h"

#include "EcrReportForms.h"
#include "EcrRptTec.h"
#include "ReportData.h"
#include "SysFormat.h"
#include "SysUtils.h"

#include <cmath>
#include <vector>

namespace Fs2600ClockForms {
namespace {

// The top offset that addTexts gives each clock text unless a caller passes another one.
constexpr double kClockTop = 0.8;
constexpr double kLineHeight = 5.3;
// The text the clock tables hold for a zero duration. Zero Skip compares the hour fields with it
// as strings, so any other text counts as hours.
const QString kNoHours = QStringLiteral("0:00 hrs");

// A caption (label) or a value (field) of a line, left-aligned.
struct Text {
    const char* Caption;
    const char* Field;
    double Left;
    bool Bold = false;
    const char* Name = nullptr; // the item's name when others look for it
};

// Adds each text to `band` at `top`, in list order. A text becomes a field bound to Field when
// Field is set, and otherwise a label showing Caption. Only unnamed texts advance the counter: the
// second unnamed text gets the band's name followed by "Text2". Named texts keep Name so that
// FindItem can reach them.
void addTexts(ReportBand& band, std::initializer_list<Text> texts, double top = kClockTop)
{
    int n = 0;
    for (const Text& t : texts) {
        const QString name = t.Name ? QLatin1String(t.Name) : band.Name() + QStringLiteral("Text%1").arg(++n);
        ReportItem& item = t.Field ? band.AddField(name, QLatin1String(t.Field), t.Left, top)
                                   : band.AddLabel(name, QLatin1String(t.Caption), t.Left, top);
        item.SetBold(t.Bold);
    }
}

// Returns the row's "Data Type" rounded to the nearest whole number, so 2.6 gives 3. A null type
// gives -1, a kind that no band of these forms prints.
int dataType(const ReportDataSource* row)
{
    const QVariant v = row->FieldValue(QStringLiteral("Data Type"));
    return v.isNull() ? -1 : int(std::lround(FieldAsFloat(v)));
}

QString text(const ReportDataSource* row, const char* field)
{
    return row->FieldValue(QLatin1String(field)).toString();
}

// True only when both hour fields read exactly "0:00 hrs". A field with any other text counts as
// holding hours.
bool noHours(const ReportDataSource* row)
{
    return text(row, "WrkHrs") == kNoHours && text(row, "Overwrk") == kNoHours;
}

// Turns a numeric code into a whole 64-bit key for name lookups, so 12.0 becomes 12. A null code
// is passed on unchanged.
QVariant wholeKey(const QVariant& code)
{
    return code.isNull() ? code : QVariant(qint64(std::llround(FieldAsFloat(code))));
}

// The employee line on DetailBand1, under a rule: code, name, regular and
// overtime hours. `shows` tells the kinds it prints and whether Zero Skip
// may leave a kind out when it holds no hours.
void addEmployeeLine(TQrEcrRpt& form, std::function<bool(int kind)> shows, std::function<bool(int kind)> skippable)
{
    ReportBand* d = form.DetailBand1;
    d->SetHeight(kLineHeight);
    d->SetFrame(FrameTop);
    addTexts(*d, {{"Employee Code", nullptr, 4.2, true},
                  {nullptr, "Code", 33.9},
                  {"Employee Name", nullptr, 44.5, true},
                  {"", nullptr, 74.1, false, "lblName"},
                  {"Regular Hours", nullptr, 103.7},
                  {nullptr, "WrkHrs", 127.0},
                  {"Overtime Hours", nullptr, 152.4},
                  {nullptr, "Overwrk", 177.8}});
    // Found once here and captured by the handler, so every row re-captions the same empty named
    // label that was added just above.
    ReportItem* name = d->FindItem(QStringLiteral("lblName"));
    // Rows of kinds that `shows` rejects do not print. For the rest, the name is filled from
    // tblDesc first, and then Zero Skip may still drop the line. Zero Skip applies only to kinds
    // that `skippable` accepts, and only when both hour fields are "0:00 hrs".
    d->BeforePrint = [&form, shows, skippable, name](ReportBand&, bool& print) {
        const ReportDataSource* row = form.DataSource();
        const int kind = dataType(row);
        print = shows(kind);
        if (!print)
            return;
        name->SetCaption(NameFromTable(form.tblDesc, wholeKey(row->FieldValue(QStringLiteral("Code")))));
        if (form.ZeroSkip && skippable(kind) && noHours(row))
            print = false;
    };
}

// A line band after `parent` that prints the rows of kind `kind` only.
ReportBand* addKindLine(TQrEcrRpt& form, ReportBand& parent, const char* name, std::function<bool(int kind)> shows)
{
    // Places the child after `parent` with the clock line height. A caller may replace its
    // BeforePrint afterwards, as the daily form does for the clock-in, clock-out and totals lines.
    ReportBand* band = parent.AddChild(QLatin1String(name), kLineHeight);
    band->BeforePrint = [&form, shows](ReportBand&, bool& print) { print = shows(dataType(form.DataSource())); };
    return band;
}

} // namespace
} // namespace Fs2600ClockForms

// ---- daily clock -------------------------------------------------------------------

TQrEcrRptTecFs2600ClkDaily::TQrEcrRptTecFs2600ClkDaily(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Emp Clock In/Out Daily", "Reg. No:")
{
    using namespace Fs2600ClockForms;
    OpenNames();
    ColumnHeaderBand1->SetHeight(0.3);
    // The daily employee line prints kinds 0 and 10, but Zero Skip may drop only rows of kind 10.
    addEmployeeLine(
        *this, [](int kind) { return kind == 0 || kind == 10; }, [](int kind) { return kind == 10; });

    // The always-true filter is replaced by the handler set below, which decides which rows this
    // band prints.
    ReportBand* in = addKindLine(*this, *DetailBand1, "ChildBand1", [](int) { return true; });
    addTexts(*in, {{"", nullptr, 8.5, false, "QRLabel15"},
                   {"Job Code", nullptr, 27.5},
                   {nullptr, "JobCode", 44.5},
                   {"Clock In", nullptr, 57.1},
                   {"Date", nullptr, 80.4},
                   {nullptr, "Date", 91.0},
                   {"Time", nullptr, 110.1},
                   {nullptr, "Time", 120.7},
                   {"Time Edited", nullptr, 156.6},
                   {nullptr, "Status", 177.8}});
    ReportItem* slot = in->FindItem(QStringLiteral("QRLabel15"));
    // Kinds 1, 2 and 3 all print on this one band, with the caption naming the slot: a row of kind
    // 2 reads "Time Slot 2".
    in->BeforePrint = [this, slot](ReportBand&, bool& print) {
        const int kind = dataType(DataSource());
        print = kind >= 1 && kind <= 3;
        if (print)
            slot->SetCaption(QStringLiteral("Time Slot %1").arg(kind));
    };

    // This band prints kind 4 rows; its always-true filter is replaced by the handler below.
    ReportBand* out = addKindLine(*this, *in, "ChildBand2", [](int) { return true; });
    addTexts(*out, {{"Clock Out", nullptr, 57.1},
                    {"Date", nullptr, 80.4},
                    {nullptr, "Date", 91.0, false, "QRDBText14"},
                    {"Time", nullptr, 110.1},
                    {nullptr, "Time", 120.7, false, "QRDBText15"},
                    {"Time Edited", nullptr, 156.6},
                    {nullptr, "Status", 177.8}});
    ReportItem* date = out->FindItem(QStringLiteral("QRDBText14"));
    ReportItem* time = out->FindItem(QStringLiteral("QRDBText15"));
    out->BeforePrint = [this, date, time](ReportBand&, bool& print) {
        print = dataType(DataSource()) == 4;
        if (!print)
            return;
        // A clock-out without a date shows neither date nor time.
        const QVariant d = DataSource()->FieldValue(QStringLiteral("Date"));
        // A date of 0 counts as missing, the same as a null date. The date and time items are
        // switched together, and they are switched back on for the next dated row.
        const bool dated = !d.isNull() && FieldAsFloat(d) != 0;
        date->SetEnabled(dated);
        time->SetEnabled(dated);
    };

    ReportBand* totals = addKindLine(*this, *out, "ChildBand3", [](int) { return true; });
    addTexts(*totals, {{"Total Break", nullptr, 57.1},
                       {nullptr, "BrkTimeTl", 80.4},
                       {"Total Hours", nullptr, 110.1},
                       {nullptr, "WrkTl", 135.5},
                       {"Time Edited", nullptr, 156.6},
                       {nullptr, "Status", 177.8}});
    // Prints kind 5 only. Under Zero Skip the line is dropped when the break total reads "0:00
    // hrs", whatever the total hours are.
    totals->BeforePrint = [this](ReportBand&, bool& print) {
        print = dataType(DataSource()) == 5 && !(ZeroSkip && text(DataSource(), "BrkTimeTl") == kNoHours);
    };

    // Kind 6 rows give the hours per job code; this band has no Zero Skip test.
    ReportBand* jobs = addKindLine(*this, *totals, "ChildBand4", [](int kind) { return kind == 6; });
    addTexts(*jobs, {{"Time By Job Code", nullptr, 8.5},
                     {nullptr, "JobCode", 38.1},
                     {"Regular Hours", nullptr, 57.1},
                     {nullptr, "WrkHrs", 80.4},
                     {"Overtime Hours", nullptr, 110.1},
                     {nullptr, "Overwrk", 135.5}});
}

// ---- monthly and weekly clock -------------------------------------------------------------

TQrEcrRptTecFs2600ClkPeriod::TQrEcrRptTecFs2600ClkPeriod(tEcrRpt& owner, const char* title)
    : TQrEcrRptTecFs2600(owner, title, "Reg. No:")
{
    using namespace Fs2600ClockForms;
    OpenNames();
    ColumnHeaderBand1->SetHeight(0.3);
    ColumnHeaderBand1->SetFrame(FrameAll);
    // The monthly and weekly employee line prints only kind 0, and Zero Skip may drop any such row
    // whose two hour fields are both zero.
    addEmployeeLine(
        *this, [](int kind) { return kind == 0; }, [](int) { return true; });
    // Kind 1 rows print as job code lines under the employee, with no Zero Skip test.
    ReportBand* jobs = addKindLine(*this, *DetailBand1, "ChildBand1", [](int kind) { return kind == 1; });
    addTexts(*jobs, {{"Job Code", nullptr, 57.1},
                     {nullptr, "JobCode", 74.1},
                     {"Regular Hours", nullptr, 103.7},
                     {nullptr, "WrkHrs", 127.0},
                     {"Overtime Hours", nullptr, 152.4},
                     {nullptr, "Overwrk", 177.8}});
}

TQrEcrRptTecFs2600ClkPrdc::TQrEcrRptTecFs2600ClkPrdc(tEcrRpt& owner)
    : TQrEcrRptTecFs2600ClkPeriod(owner, "Emp Clock In/Out Monthly")
{
}

TQrEcrRptTecFs2600ClkWkly::TQrEcrRptTecFs2600ClkWkly(tEcrRpt& owner)
    : TQrEcrRptTecFs2600ClkPeriod(owner, "Emp Clock In/Out Weekly")
{
}

// ---- customer and day part -----------------------------------------------------------------

TQrEcrRptTecFs2600Customer::TQrEcrRptTecFs2600Customer(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Customer Report", nullptr)
{
    using namespace Fs2600ClockForms;
    OpenNames();
    AddColumnHeads({{"Customer", 4.2}, {"GS Amount", 80.4}, {"Count", 131.2}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(7.1);
    // Here the texts sit 1.0 down in the taller 7.1 band instead of at the clock top.
    addTexts(*DetailBand1,
             {{nullptr, "Code", 4.2}, {"", nullptr, 36.0, false, "lblName"}, {nullptr, "GS Amt", 84.7},
              {nullptr, "Counter", 131.2}},
             1.0);
    ReportItem* name = DetailBand1->FindItem(QStringLiteral("lblName"));
    // The name is captioned from the rounded code even for a row that Zero Skip then drops. The
    // row prints unless ZeroSkipped rejects it on "Counter".
    DetailBand1->BeforePrint = [this, name](ReportBand&, bool& print) {
        name->SetCaption(NameOf(wholeKey(DataSource()->FieldValue(QStringLiteral("Code")))));
        print = !ZeroSkipped({"Counter"});
    };
}

TQrEcrRptTecFs2600DayPart::TQrEcrRptTecFs2600DayPart(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Day Part Report", "Reg No:")
{
    AddColumnHeads({{"MGP Code", 29.1}, {"GS Amount", 73.6}, {"GS Item", 120.9}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(7.1);
    // The hour is the only left-aligned text on the line. The fields after it pass a left of 0 and
    // set their right edge with RightAt, so numbers of any width line up.
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Hour"), 5.8, 1.0).SetBold();
    // The hour line's code number stands under "MGP Code".
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("CodeNumber"), 0, 1.0).RightAt(41.5);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("GS Amount"), 0, 1.0).RightAt(91.8);
    DetailBand1->AddField(QStringLiteral("QRDBText15"), QStringLiteral("GS Count"), 0, 1.0).RightAt(133.3);
    // The day-part form's only row filter: a row prints unless ZeroSkipped rejects it on both "GS
    // Amount" and "GS Count".
    DetailBand1->BeforePrint = [this](ReportBand&, bool& print) { print = !ZeroSkipped({"GS Amount", "GS Count"}); };
}

void RegisterTecFs2600ClockForms()
{
    // Maps each class name to the factory that builds that form.
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ClkDaily"), &MakeFs2600Form<TQrEcrRptTecFs2600ClkDaily>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ClkPrdc"), &MakeFs2600Form<TQrEcrRptTecFs2600ClkPrdc>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ClkWkly"), &MakeFs2600Form<TQrEcrRptTecFs2600ClkWkly>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600Customer"), &MakeFs2600Form<TQrEcrRptTecFs2600Customer>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600DayPart"), &MakeFs2600Form<TQrEcrRptTecFs2600DayPart>);
}
