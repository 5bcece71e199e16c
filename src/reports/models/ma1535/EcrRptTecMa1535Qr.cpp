/*
 * Lays out the printed forms of the MA 1535 report types on the base TQrEcrRpt and registers them
 * along with the X/Z option dialog. Each constructor places the shared page header through
 * PlaceMa1535Header, adds its column heads and bands, and attaches BeforePrint handlers. Those
 * handlers read the current row from DataSource, fill computed captions and decide under Zero Skip
 * whether each band prints. The PLU forms report every printed band through LinePrinted, and the
 * by-group form adds those values into group and report totals. Its group footer resets the group
 * totals and its report BeforePrint resets all of them. Names shown from program tables come from
 * cursors opened through OpenMa1535Program and owned by the form.
 */
#include "EcrRptTecMa1535Qr.h"

#include "EcrReportForms.h"
#include "EcrRptOptTec1535.h"
#include "EcrRptTec.h"
#include "EcrRptTecMa1535FinQR.h"
#include "SysFormat.h"

#include <cmath>
#include <vector>

namespace {

// The display mask of the money fields. The hourly form formats with Ma1535Dollars, and the
// by-group and department totals format their own text instead.
const QString kMoney = QStringLiteral("$###,###,###.00");

// The value pairs of the base page header: label and value.
const std::pair<const char*, const char*> kHeaderPairs[] = {
    {"QRLabel1", "QRDBText3"}, {"QRLabel2", "QRDBText1"}, {"QRLabel5", "QRDBText2"},
    {"QRLabel3", "QRDBText6"}, {"QRLabel4", "QRDBText4"}, {"QRLabel6", "QRDBText5"},
    {"QRLabel7", "QRDBText9"}, {"QRLabel8", "QRDBText7"}, {"QRLabel9", "QRDBText8"},
};

// A field of the row, 0 when it is null or the table has no such field.
double fieldFloat(const ReportDataSource* data, const char* field)
{
    const QString name = QLatin1String(field);
    // The field is looked up before it is read, so a form may ask for a field its table lacks.
    // With no data source at all the result is also 0.
    const QVariant v = data && data->FieldIndex(name) >= 0 ? data->FieldValue(name) : QVariant();
    return v.isNull() ? 0.0 : v.toDouble();
}

// A column header ruled at its bottom, its captions bold.
void columnHeads(TQrEcrRpt& form, double height, std::initializer_list<TQrEcrRpt::ColumnHead> heads)
{
    // Every form here passes false, and rules the header at its bottom after setting its height.
    form.AddColumnHeads(heads, false);
    form.ColumnHeaderBand1->SetHeight(height);
    form.ColumnHeaderBand1->SetFrame(FrameBottom);
}

} // namespace

// ---- shared -------------------------------------------------------------------

void PlaceMa1535Header(TQrEcrRpt& form, double height, std::initializer_list<Ma1535HeaderValue> shown,
                       double pageLeft, double pageValueLeft, double dateTop)
{
    // The base title band already holds nine label/value pairs. Each pair is shown and placed only
    // when its label is in shown, and hidden otherwise. A form therefore lists just the header
    // values it prints, and in the position it wants.
    ReportBand& h = *form.TitleBand1;
    h.SetHeight(height);
    h.SetFrame(FrameAll);
    for (auto [label, text] : kHeaderPairs) {
        const QString l = QLatin1String(label);
        // Matches by label name only; the first entry with that label wins.
        const auto at = std::find_if(shown.begin(), shown.end(), [&](const Ma1535HeaderValue& v) {
            return l == QLatin1String(v.Label);
        });
        ReportItem* lbl = h.FindItem(l);
        ReportItem* val = h.FindItem(QLatin1String(text));
        // Label and value are enabled or disabled together, so a pair is never half shown.
        lbl->SetEnabled(at != shown.end());
        val->SetEnabled(at != shown.end());
        if (at != shown.end()) {
            lbl->SetLeft(at->LabelLeft).SetTop(at->Top);
            val->SetLeft(at->TextLeft).SetTop(at->Top);
        }
    }
    // The page caption and number take the given lefts, and the date takes the given top.
    h.FindItem(QStringLiteral("QRLabel12"))->SetLeft(pageLeft);
    h.FindItem(QStringLiteral("QRSysData4"))->SetLeft(pageValueLeft);
    h.FindItem(QStringLiteral("QRSysData2"))->SetTop(dateTop);
    // The totals forms pass 6.1 and the department form 5.8, so both move the date to 4.2. At 1.6
    // or less, the date keeps the left the band already gives it.
    if (dateTop > 1.6) // the date and time under its caption
        h.FindItem(QStringLiteral("QRSysData2"))->SetLeft(4.2);
}

void TitleFromReportName(TQrEcrRpt& form, double left, double right)
{
    // The base system title is hidden. In its place goes the poll row's "Report Name", centred
    // between left and right in 18-point type and read from PollRow rather than the detail data.
    form.TitleBand1->FindItem(QStringLiteral("QRSysData1"))->SetEnabled(false);
    form.TitleBand1->AddField(QStringLiteral("QRDBText11"), QStringLiteral("Report Name"), left, 1.1)
        .CenterIn(left, right)
        .SetFontSize(18)
        .SetDataSource(&form.PollRow());
}

std::unique_ptr<TableCursor> OpenMa1535Program(const TQrEcrRpt& form, const char* program)
{
    // Gives null when the owner is not a tEcrRptTec. The forms that keep the result hold it in a
    // member and reach it through a raw pointer.
    const auto* rpt = As<tEcrRptTec>(&form.Owner());
    return rpt ? rpt->OpenProgramTable(QLatin1String(program)) : nullptr;
}

QString Ma1535Dollars(double value)
{
    // Rounds to four decimals before formatting, so 12.34567 becomes 12.3457. The empty format
    // leaves the number of digits to FormatFloat, which is how a whole value prints as "$100".
    return QStringLiteral("$") + FormatFloat(QString(), double(std::llround(value * 10000)) / 10000);
}

QString Ma1535Total(double value)
{
    // Fixed notation with two decimals, so 1234.5 gives "1234.50".
    return FloatToStrF(value, TFloatFormat::ffFixed, 18, 2);
}

// ---- department -------------------------------------------------------------

TQrEcrRptTecMa1535Dept::TQrEcrRptTecMa1535Dept(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    // Shows five of the nine header pairs, in two rows at 10.1 and 15.3.
    PlaceMa1535Header(*this, 22.0,
                      {{"QRLabel1", 4.2, 25.4, 10.1},
                       {"QRLabel2", 66.4, 93.1, 10.1},
                       {"QRLabel5", 135.5, 165.1, 10.1},
                       {"QRLabel3", 4.2, 25.4, 15.3},
                       {"QRLabel8", 80.4, 93.1, 15.3}},
                      168.5, 179.4, 5.8);
    TitleFromReportName(*this, 42.3, 142.0);
    columnHeads(*this, 6.3,
                {{"Department Name", 4.2}, {"Total", 53.7}, {"Quantity", 86.8}, {"Sales Entries", 118.5},
                 {"Group Name", 156.6}});

    DetailBand1->SetHeight(5.6);
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Dept Name"), 4.2, 0.5);
    // Total is right-aligned at 62.7, the same edge as the grand total below, so the two line up.
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Total"), 0, 0.5).SetMask(kMoney).RightAt(62.7);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("Qty"), 0, 0.5).CenterIn(91.0, 96.8);
    DetailBand1->AddField(QStringLiteral("QRDBText15"), QStringLiteral("Count"), 0, 0.5).CenterIn(124.9, 134.2);
    DetailBand1->AddField(QStringLiteral("QRDBText16"), QStringLiteral("Group Name"), 156.6, 0.5);
    // A department of a group other than 0 always prints.
    DetailBand1->BeforePrint = [this](ReportBand&, bool& print) {
        // Group is among the fields tested, so a row with a nonzero group survives Zero Skip even
        // when its sales are zero.
        print = !ZeroSkipped({"Total", "Count", "Qty", "Group"});
    };

    QRBand1 = AddBand(BandKind::Summary, QStringLiteral("QRBand1"), 7.1);
    QRBand1->SetFrame(FrameTop);
    QRBand1->AddLabel(QStringLiteral("QRLabel20"), QStringLiteral("Grand Total"), 14.8, 1.0).SetBold();
    // Shows GrandTotal as currency. The value comes from the report's BeforePrint, not from the
    // printed rows.
    QRBand1->AddComputed(
                QStringLiteral("lblTotal"),
                [this](const ReportContext&) { return FloatToStrF(GrandTotal, TFloatFormat::ffCurrency, 18, 2); }, 0,
                1.0)
        .RightAt(62.7);

    // GrandTotal is reset and summed over every row of the table before each print, including rows
    // that Zero Skip later drops. The loop walks and moves the table's cursor.
    BeforePrint = [this](Report&) {
        GrandTotal = 0;
        if (TableCursor* t = TheTable())
            for (t->First(); !t->Eof(); t->Next())
                GrandTotal += t->FieldByName("Total").AsFloat();
    };
}

// ---- hourly -------------------------------------------------------------------

TQrEcrRptTecMa1535Hourly::TQrEcrRptTecMa1535Hourly(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Hourly Report"));
    PlaceMa1535Header(*this, 21.4,
                      {{"QRLabel1", 4.2, 33.9, 10.3},
                       {"QRLabel5", 63.5, 93.1, 10.3},
                       {"QRLabel8", 141.8, 158.8, 10.3},
                       {"QRLabel2", 4.2, 33.9, 15.3},
                       {"QRLabel9", 141.8, 158.8, 15.3}});
    columnHeads(*this, 5.3, {{"Time Period", 19.1}, {"Sales Count", 76.2}, {"Sales Amount", 146.1}});

    DetailBand1->SetHeight(5.3);
    // The time caption starts as "00:00 - 00:59" and is overwritten for every row.
    ReportItem& time = DetailBand1->AddLabel(QStringLiteral("lblTime"), QStringLiteral("00:00 - 00:59"), 19.1, 0.5);
    ReportItem& count = DetailBand1->AddLabel(QStringLiteral("lblCount"), QString(), 0, 0.5).RightAt(95.2);
    ReportItem& amount = DetailBand1->AddLabel(QStringLiteral("lblAmount"), QString(), 0, 0.5).RightAt(168.0);
    // Sets all three captions from the row before deciding whether to print.
    DetailBand1->BeforePrint = [this, &time, &count, &amount](ReportBand&, bool& print) {
        const ReportDataSource* d = DataSource();
        const QVariant id = d->FieldValue(QStringLiteral("Hourly Id"));
        const int hour = id.isNull() ? 0 : id.toInt();
        // Hourly Id 1 to 24 names the hour before it, padded to two digits: Id 14 gives "13:00 -
        // 13:59". A null, 0 or out-of-range Id leaves the caption empty.
        time.SetCaption(hour >= 1 && hour <= 24
                            ? QStringLiteral("%1:00 - %1:59").arg(hour - 1, 2, 10, QLatin1Char('0'))
                            : QString());
        count.SetCaption(d->FieldValue(QStringLiteral("Count")).toString());
        const QVariant total = d->FieldValue(QStringLiteral("Total"));
        // A null Total prints blank rather than "$0".
        amount.SetCaption(total.isNull() ? QString() : Ma1535Dollars(total.toDouble()));
        print = !ZeroSkipped({"Count", "Total"});
    };
}

// ---- in-drawer ----------------------------------------------------------------

TQrEcrRptTecMa1535InDrawer::TQrEcrRptTecMa1535InDrawer(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("In-Drawer Report"));
    PlaceMa1535Header(*this, 19.8,
                      {{"QRLabel1", 8.5, 33.9, 10.1},
                       {"QRLabel5", 63.5, 93.1, 10.1},
                       {"QRLabel8", 141.8, 158.8, 10.1},
                       {"QRLabel2", 4.2, 33.9, 14.3},
                       {"QRLabel3", 72.0, 93.7, 14.3},
                       {"QRLabel9", 141.8, 158.8, 14.3}});
    columnHeads(*this, 6.3, {{"Media Type", 23.3}, {"Amount", 88.9}});

    // Captions for InDrawer Id 1 to 9, in order.
    static const char* const kMedia[] = {"CASH ID",     "CHECK ID",    "CHARGE ID",   "COUPON ID",  "CREDIT-1 ID",
                                         "CREDIT-2 ID", "CREDIT-3 ID", "CREDIT-4 ID", "CREDIT-5 ID"};
    DetailBand1->SetHeight(5.3);
    ReportItem& media = DetailBand1->AddLabel(QStringLiteral("lblInDrawer"), QString(), 0, 0.5).RightAt(42.3);
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Total"), 0, 0.5).SetMask(kMoney).RightAt(100.8);
    DetailBand1->BeforePrint = [this, &media](ReportBand&, bool& print) {
        const QVariant id = DataSource()->FieldValue(QStringLiteral("InDrawer Id"));
        const int n = id.isNull() ? 0 : id.toInt();
        // Id 3 gives "CHARGE ID"; 0, null or anything above 9 gives an empty caption.
        media.SetCaption(n >= 1 && n <= 9 ? QLatin1String(kMedia[n - 1]) : QString());
        print = !ZeroSkipped({"Total"});
    };

    QRBand1 = AddBand(BandKind::Summary, QStringLiteral("QRBand1"), 6.6);
    QRBand1->SetFrame(FrameTop);
    QRBand1->AddLabel(QStringLiteral("QRLabel20"), QStringLiteral("Total In Drawer"), 16.9, 1.0).SetBold();
    // The summary sums "Total" with the same money mask and nearly the same right edge as the
    // detail column.
    QRBand1->AddSum(QStringLiteral("QRExpr1"), QStringLiteral("Total"), 0, 1.0).SetMask(kMoney).RightAt(101.1);
}

// ---- PLU ----------------------------------------------------------------------

namespace {

// The landscape page header of the PLU forms.
void pluHeader(TQrEcrRpt& form)
{
    // Letter paper, landscape, 10 on every margin. The page caption and number are placed far
    // right to fit the wider page.
    form.SetPage(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    PlaceMa1535Header(form, 19.8,
                      {{"QRLabel3", 5.3, 25.4, 6.9},
                       {"QRLabel1", 5.8, 25.4, 12.2},
                       {"QRLabel2", 75.7, 99.5, 12.2},
                       {"QRLabel5", 156.6, 185.5, 12.2},
                       {"QRLabel8", 230.7, 242.9, 12.2}},
                      229.9, 242.9);
}

} // namespace

void TQrEcrRptTecMa1535PLU::AddLines(const Columns& c)
{
    // The main band carries the PLU code and name, the optional group name, the stock count and
    // the first price's count and total.
    DetailBand1->SetHeight(5.6);
    ReportBand& main = *DetailBand1;
    main.AddField(QStringLiteral("QRDBText1"), QStringLiteral("PLU Code"), 4.2, 0.5);
    main.AddField(QStringLiteral("QRDBText2"), QStringLiteral("PLU Name"), 43.4, 0.5);
    if (c.GroupName)
        main.AddField(QStringLiteral("QRDBText3"), QStringLiteral("Group Name"), 86.8, 0.5);
    main.AddField(QStringLiteral("QRDBText4"), QStringLiteral("Stock Count"), 0, 0.5).CenterIn(c.Stock, c.StockEnd);
    main.AddField(QStringLiteral("QRDBText5"), QStringLiteral("Price1 Count"), 0, 0.5).CenterIn(c.Count, c.CountEnd);
    main.AddField(QStringLiteral("QRDBText6"), QStringLiteral("Price1 Total"), 0, 0.5).SetMask(kMoney).RightAt(255.3);
    // The main line prints unless all three prices' counts and totals are skipped. So a PLU with
    // only a second-price sale still shows its code and name.
    main.BeforePrint = [this](ReportBand&, bool& print) {
        print = !ZeroSkipped(
            {"Price1 Total", "Price1 Count", "Price2 Total", "Price2 Count", "Price3 Total", "Price3 Count"});
        if (print) {
            const ReportDataSource* d = DataSource();
            // Only the main line reports stock, so stock is counted once per PLU. Price 1 goes
            // with it.
            LinePrinted(fieldFloat(d, "Stock Count"), fieldFloat(d, "Price1 Count"), fieldFloat(d, "Price1 Total"));
        }
    };

    // The second and third prices, each deciding for itself.
    const auto priceLine = [&](const char* band, int n, double height) {
        // Builds one child band for price n, labelled "Price n Count" and "Price n Total", with
        // its own Zero Skip decision on those two fields.
        ReportBand* b = main.AddChild(QLatin1String(band), height);
        const QString count = QStringLiteral("Price%1 Count").arg(n);
        const QString total = QStringLiteral("Price%1 Total").arg(n);
        b->AddLabel(QStringLiteral("lblCount%1").arg(n), QStringLiteral("Price %1 Count").arg(n), c.PriceLabel, 0.3)
            .SetBold();
        b->AddField(QStringLiteral("txtCount%1").arg(n), count, 0, 0.3).CenterIn(c.PriceCount, c.PriceCountEnd);
        b->AddLabel(QStringLiteral("lblTotal%1").arg(n), QStringLiteral("Price %1 Total").arg(n), 213.0, 0.3).SetBold();
        b->AddField(QStringLiteral("txtTotal%1").arg(n), total, 0, 0.3).SetMask(kMoney).RightAt(255.6);
        // count and total are copied into the handler, which converts them back to Latin-1 for
        // fieldFloat.
        b->BeforePrint = [this, count, total](ReportBand&, bool& print) {
            print = !ZeroSkipped(QStringList{total, count});
            if (print) {
                const ReportDataSource* d = DataSource();
                // Price lines report 0 stock, so the totals gain only their count and amount.
                LinePrinted(0, fieldFloat(d, count.toLatin1().constData()),
                            fieldFloat(d, total.toLatin1().constData()));
            }
        };
        return b;
    };
    // Price 2 is added first and named ChildBand2; price 3 is ChildBand1. PLUByGroup reaches both
    // bands through these members.
    ChildBand2 = priceLine("ChildBand2", 2, 5.0);
    ChildBand1 = priceLine("ChildBand1", 3, 5.3);
}

TQrEcrRptTecMa1535PLU::TQrEcrRptTecMa1535PLU(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("PLU Report"));
    pluHeader(*this);
    columnHeads(*this, 5.6,
                {{"PLU #", 4.2}, {"Description", 43.1}, {"Group Name", 86.8}, {"Stock Count", 134.4},
                 {"Total Count", 192.6}, {"Total Amount", 232.8}});
    // QRLabel16 is the "Stock Count" heading, kept so BeforePrint can show or hide it.
    ReportItem* stock = ColumnHeaderBand1->FindItem(QStringLiteral("QRLabel16"));
    // The column positions of this form's layout, with the group name column included.
    AddLines({134.7, 154.0, 192.4, 212.5, 167.0, 192.1, 212.2, true});

    // A consolidated poll shows the first and last values of the consolidation.
    // A consolidated poll shows the first and last values of the
    // consolidation: the base captions, in two rows of their own.
    TitleBand1->BeforePrint = [this](ReportBand& band, bool& print) {
        // Only a poll whose PollMiscInfo3 is -1 takes this path. It runs the base handler, then
        // shows and moves the nine items. Any other poll returns at once, without calling the base
        // handler.
        if (PollMiscInfo3() != -1)
            return;
        TitleBand1BeforePrint(band, print);
        const std::tuple<const char*, double, double> moves[] = {
            {"QRDBText6", 25.4, 6.9},  {"QRLabel4", 45.0, 6.9},   {"QRDBText4", 61.4, 6.9},
            {"QRLabel2", 45.0, 12.2},  {"QRDBText1", 62.2, 12.2}, {"QRLabel5", 92.6, 12.2},
            {"QRDBText2", 114.3, 12.2}, {"QRLabel6", 158.8, 12.2}, {"QRDBText5", 191.8, 12.2},
        };
        for (auto [item, left, top] : moves)
            band.FindItem(QLatin1String(item))->SetLeft(left).SetTop(top).SetEnabled(true);
    };
    // The stock column heading only on the report "PLU".
    BeforePrint = [this, stock](Report&) {
        // Worked out before each print. Only a report named exactly "PLU" shows the stock heading;
        // the stock values in the detail are not touched.
        stock->SetEnabled(PollRow().FieldValue(QStringLiteral("Report Name")).toString() == QLatin1String("PLU"));
    };
}

TQrEcrRptTecMa1535PLUByGroup::TQrEcrRptTecMa1535PLUByGroup(tEcrRpt& owner) : TQrEcrRptTecMa1535PLU(owner)
{
    // The PLU form's layout, rearranged: the title from the poll row, no
    // group name column, the group's header and footer, the report totals.
    TitleFromReportName(*this, 84.7, 176.0);
    // Runs the base handler alone, so the consolidation moves of the PLU form are not made here.
    TitleBand1->BeforePrint = [this](ReportBand& band, bool& print) { TitleBand1BeforePrint(band, print); };
    // Replaces the PLU form's handler, so the stock-heading rule no longer runs. Every print
    // starts all six totals from zero.
    BeforePrint = [this](Report&) {
        m_groupStock = m_groupQty = m_stock = m_qty = 0;
        m_groupAmount = m_amount = 0;
    };
    const std::pair<const char*, double> heads[] = {{"QRLabel13", 4.2},  {"QRLabel14", 43.1},  {"QRLabel16", 118.3},
                                                    {"QRLabel17", 182.0}, {"QRLabel18", 232.8}};
    for (auto [item, left] : heads)
        ColumnHeaderBand1->FindItem(QLatin1String(item))->SetLeft(left);
    // With the group name column gone, the other headings move left to close the gap.
    ColumnHeaderBand1->FindItem(QStringLiteral("QRLabel15"))->SetEnabled(false); // "Group Name"
    DetailBand1->FindItem(QStringLiteral("QRDBText3"))->SetEnabled(false);
    DetailBand1->FindItem(QStringLiteral("QRDBText4"))->CenterIn(118.5, 137.8);
    DetailBand1->FindItem(QStringLiteral("QRDBText5"))->CenterIn(181.8, 201.9);
    // Items 0 and 1 are the price label and count that priceLine adds first; the price total keeps
    // its place.
    for (ReportBand* b : {ChildBand2, ChildBand1}) {
        b->Items()[0]->SetLeft(156.9);
        b->Items()[1]->CenterIn(182.0, 202.1);
    }

    // A new group starts when "Group" changes. Its header shows the group number in bold and the
    // group's name.
    ReportGroup& g = AddGroup(QStringLiteral("QRGroup1"), 6.3, QStringLiteral("Group"));
    QRGroup1 = g.Header;
    QRGroup1->SetFrame(FrameBottom);
    QRGroup1->AddField(QStringLiteral("QRDBText7"), QStringLiteral("Group"), 3.7, 0.5).SetBold();
    QRGroup1->AddField(QStringLiteral("QRDBText8"), QStringLiteral("Group Name"), 16.9, 0.5);

    qrGroupFooter = AddGroupFooter(g, QStringLiteral("qrGroupFooter"), 6.1);
    qrGroupFooter->SetFrame(FrameTop);
    ReportItem& gStock = qrGroupFooter->AddLabel(QStringLiteral("qrGroupStockTotal"), QString(), 0, 0.5).RightAt(137.0);
    ReportItem& gQty = qrGroupFooter->AddLabel(QStringLiteral("qrGroupQtyTotal"), QString(), 0, 0.5).RightAt(201.8);
    ReportItem& gAmt = qrGroupFooter->AddLabel(QStringLiteral("qrGrpAmtTotal"), QString(), 0, 0.5).RightAt(256.1);
    // Each footer prints the totals of the lines printed since the last footer, then clears them.
    // The next group therefore starts from zero, while the report totals keep growing.
    qrGroupFooter->BeforePrint = [this, &gStock, &gQty, &gAmt](ReportBand&, bool&) {
        gStock.SetCaption(Ma1535Total(m_groupStock));
        gQty.SetCaption(Ma1535Total(m_groupQty));
        // Amounts are held as whole ten-thousandths and divided only for display.
        gAmt.SetCaption(Ma1535Total(double(m_groupAmount) / 10000));
        m_groupStock = m_groupQty = 0; // the next group starts from zero
        m_groupAmount = 0;
    };

    qrSummaryBand = AddBand(BandKind::Summary, QStringLiteral("qrSummaryBand"), 7.4);
    qrSummaryBand->SetFrame(FrameTop | FrameBottom);
    qrSummaryBand->AddLabel(QStringLiteral("QRLabel19"), QStringLiteral("Totals:"), 51.1, 1.0).SetBold();
    ReportItem& stock = qrSummaryBand->AddLabel(QStringLiteral("qrStockTotal"), QString(), 0, 1.0).RightAt(137.6);
    ReportItem& qty = qrSummaryBand->AddLabel(QStringLiteral("qrQtyTotal"), QString(), 0, 1.0).RightAt(201.9);
    ReportItem& amt = qrSummaryBand->AddLabel(QStringLiteral("qrAmtTotal"), QString(), 0, 1.0).RightAt(256.1);
    // The report totals over every printed line, formatted like the group footers.
    qrSummaryBand->BeforePrint = [this, &stock, &qty, &amt](ReportBand&, bool&) {
        stock.SetCaption(Ma1535Total(m_stock));
        qty.SetCaption(Ma1535Total(m_qty));
        amt.SetCaption(Ma1535Total(double(m_amount) / 10000));
    };
}

void TQrEcrRptTecMa1535PLUByGroup::LinePrinted(double stock, double qty, double amount)
{
    // The amount is rounded to ten-thousandths and summed as an integer, so 0.1 + 0.2 adds 1000 +
    // 2000 = 3000 and prints "0.30". Stock and quantity are summed as doubles.
    const int64_t exact = std::llround(amount * 10000);
    m_groupStock += stock;
    m_stock += stock;
    m_groupQty += qty;
    m_qty += qty;
    m_groupAmount += exact;
    m_amount += exact;
}

// ---- clerk sales --------------------------------------------------------------

TQrEcrRptTecMa1535PLUClerkSales::TQrEcrRptTecMa1535PLUClerkSales(tEcrRpt& owner)
    : TQrEcrRpt(owner), m_cashiers(OpenMa1535Program(*this, "tEcrPrgTecMA1535Cashier")),
      m_plus(OpenMa1535Program(*this, "tEcrPrgTecMa1535PLU"))
{
    // tblCashier and tblPLU point at the owned cursors, or are null when a program table could not
    // be opened.
    tblCashier = m_cashiers.get();
    tblPLU = m_plus.get();
    SetTitle(QStringLiteral("PLU Clerk Sales Report"));
    PlaceMa1535Header(*this, 21.2,
                      {{"QRLabel1", 4.2, 33.9, 10.1},
                       {"QRLabel5", 63.5, 93.1, 10.1},
                       {"QRLabel8", 141.8, 158.8, 10.1},
                       {"QRLabel2", 4.2, 33.9, 15.3},
                       {"QRLabel4", 74.1, 95.8, 15.3},
                       {"QRLabel9", 141.8, 158.8, 15.3}});
    columnHeads(*this, 6.3,
                {{"Clerk Name", 19.1}, {"PLU Number", 59.3}, {"PLU Descr.", 86.8}, {"PLU Total", 129.1},
                 {"PLU Qty", 175.7}});

    // The clerk's heading, at the start of each clerk's PLUs.
    DetailBand1->SetHeight(5.3);
    DetailBand1->AddField(QStringLiteral("QRDBText1"), QStringLiteral("Clerk Id"), 2.1, 0.5).SetBold();
    ReportItem& clerk = DetailBand1->AddLabel(QStringLiteral("lblCashier"), QString(), 19.1, 0.5).SetBold();
    // The clerk heading prints for the first row of each print and afterwards only when Clerk Id
    // changes from the previous row. A clerk whose rows are not consecutive gets a heading for
    // each run. The heading ignores Zero Skip, so a clerk whose lines are all skipped still gets
    // one.
    DetailBand1->BeforePrint = [this, &clerk](ReportBand&, bool& print) {
        const QVariant id = DataSource()->FieldValue(QStringLiteral("Clerk Id"));
        print = m_first || id != m_lastClerk;
        m_first = false;
        m_lastClerk = id;
        const QString name = NameFromTable(tblCashier, id, QStringLiteral("Cashier Name"));
        // A name lookup that gives "Undefined" leaves the caption blank.
        clerk.SetCaption(name == QLatin1String("Undefined") ? QString() : name);
    };

    ChildBand1 = DetailBand1->AddChild(QStringLiteral("ChildBand1"), 5.3);
    ChildBand1->AddField(QStringLiteral("QRDBText2"), QStringLiteral("PLU Code"), 0, 0.5).RightAt(79.4);
    ReportItem& plu = ChildBand1->AddLabel(QStringLiteral("lblPLU"), QString(), 86.8, 0.5);
    ChildBand1->AddField(QStringLiteral("QRDBText3"), QStringLiteral("PLU Total"), 0, 0.5).SetMask(kMoney).RightAt(146.5);
    ChildBand1->AddField(QStringLiteral("QRDBText4"), QStringLiteral("PLU Count"), 0, 0.5).RightAt(190.5);
    ChildBand1->BeforePrint = [this, &plu](ReportBand&, bool& print) {
        // Each PLU line decides for itself on its total and count; its name is looked up in the
        // PLU program by "PLU Code".
        print = !ZeroSkipped({"PLU Total", "PLU Count"});
        const QString name =
            NameFromTable(tblPLU, DataSource()->FieldValue(QStringLiteral("PLU Code")), QStringLiteral("PLU Name"));
        plu.SetCaption(name == QLatin1String("Undefined") ? QString() : name);
    };
    // Reset before every print, so a reprint heads its first clerk again.
    BeforePrint = [this](Report&) { m_first = true; };
}

// ---- registration -------------------------------------------------------------

namespace {
// One factory per form type, so the registry can create a form for any owner report.
template <class Form> std::unique_ptr<TQrEcrRpt> makeMa1535Form(tEcrRpt& owner)
{
    return std::make_unique<Form>(owner);
}
} // namespace

// Each form is registered under its class name as a string, keeping each class's own spelling:
// "TEC" in two names, "Tec" in the rest. The X/Z option dialog is registered the same way.
void RegisterMa1535Forms()
{
    RegisterQrForm(QStringLiteral("TQrEcrRptTECMa1535Cashier"), &makeMa1535Form<TQrEcrRptTECMa1535Cashier>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTECMa1535Fin"), &makeMa1535Form<TQrEcrRptTECMa1535Fin>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecMa1535Dept"), &makeMa1535Form<TQrEcrRptTecMa1535Dept>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecMa1535Hourly"), &makeMa1535Form<TQrEcrRptTecMa1535Hourly>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecMa1535InDrawer"), &makeMa1535Form<TQrEcrRptTecMa1535InDrawer>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecMa1535PLU"), &makeMa1535Form<TQrEcrRptTecMa1535PLU>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecMa1535PLUByGroup"), &makeMa1535Form<TQrEcrRptTecMa1535PLUByGroup>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecMa1535PLUClerkSales"), &makeMa1535Form<TQrEcrRptTecMa1535PLUClerkSales>);
    RegisterOptionDialog(QStringLiteral("TfmEcrRptOptTec1535"),
                    [](tEcrRpt& owner) { return std::make_unique<ReportOptionsTec1535>(owner); });
}

namespace {

// Where a line belongs.
enum Forms : uint8_t { Fin = 1, Cashier = 2, Both = 3 };

// An entry tagged with the forms it belongs to; In is tested as a bit mask.
struct Line {
    Forms In;
    Ma1535TotalLine L;
};

// Both forms' lines in print order; the cashier form has no tax lines.
const Line kLines[] = {
    {Both, {"GT", nullptr, "GT Amount", 1}},
    {Both, {"NET GT", nullptr, "Net GT Amount", 2}},
    {Both, {"NEG GT", nullptr, "Neg GT Amount", 93}},
    {Both, {"GS", "GS Count", "GS Amount", 3}},
    {Both, {"ST + %", "StPrct Count", "StPrct Amount", 4}},
    {Both, {"ST", "St Count", "St Amount", 5}},
    {Both, {"NS w/o Tax", nullptr, "NSwoTax Amount", 6}},
    {Fin, {"Tax 1", nullptr, "Tax1 Amount", 7, "Txbl1woTax Amount"}},
    {Fin, {"Tax 2", nullptr, "Tax2 Amount", 8, "Txbl2woTax Amount"}},
    {Fin, {"Tax 3", nullptr, "Tax3 Amount", 9, "Txbl3woTax Amount"}},
    {Fin, {"Tax 4", nullptr, "Tax4 Amount", 10, "Txbl4woTax Amount"}},
    {Both, {"NS w/ Tax", "NSwTax Count", "NSwTax Amount", 11}},
    {Both, {"HASH DPT", "Hash Count", "Hash Amount", 12}},
    {Both, {"- HASH DPT", "Neg Hash Count", "Neg Hash Amount", 13}},
    {Both, {"MISC VOID", "MVoid Count", "MVoid Amount", 95}},
    {Both, {"% -", "NegStPrct Count", "NegStPrct Amount", 14}},
    {Both, {"V.CPN", "Vcpn Count", "Vcpn Amount", 16}},
    {Both, {"DISC", "Neg St Count", "Neg St Amount", 15}},
    {Both, {"BTR", "BR Count", "BR Amount", 17}},
    {Both, {"MEDIA TL", "Media Count", "Media Amount", 20}},
    {Both, {"CASH", "Media1 Count", "Media1 Amount"}},
    {Both, {"CHECK", "Media2 Count", "Media2 Amount"}},
    {Both, {"CHARGE", "Media3 Count", "Media3 Amount"}},
    {Both, {"COUPON", "Media4 Count", "Media4 Amount"}},
    {Both, {"CREDIT-1", "Media5 Count", "Media5 Amount"}},
    {Both, {"CREDIT-2", "Media6 Count", "Media6 Amount"}},
    {Both, {"CREDIT-3", "Media7 Count", "Media7 Amount"}},
    {Both, {"CREDIT-4", "Media8 Count", "Media8 Amount"}},
    {Both, {"CREDIT-5", "Media9 Count", "Media9 Amount"}},
    {Both, {"FS TL", "FdStmp Count", "FdStmp Amount", 22}},
    {Both, {"R/A", "RA Count", "RA Amount", 23}},
    {Both, {"PO", "PO Count", "PO Amount", 24}},
    {Both, {"LOAN", "Loan Count", "Loan Amount", 25}},
    {Both, {"PICK UP", "Pickup Count", "Pickup Amount", 26}},
    {Both, {"CASH ID", nullptr, "CID Amount", 27}},
    {Both, {"CHECK ID", nullptr, "CHKID Amount", 28}},
    {Both, {"CHARGE ID", nullptr, "CHGID Amount", 29}},
    {Both, {"COUPON ID", nullptr, "CPNID Amount", 30}},
    {Both, {"CREDIT-1 ID", nullptr, "Credit1ID Amount", 31}},
    {Both, {"CREDIT-2 ID", nullptr, "Credit2ID Amount", 32}},
    {Both, {"CREDIT-3 ID", nullptr, "Credit3ID Amount", 33}},
    {Both, {"CREDIT-4 ID", nullptr, "Credit4ID Amount", 34}},
    {Both, {"CREDIT-5 ID", nullptr, "Credit5ID Amount", 35}},
    {Both, {"FS ID", nullptr, "FdStmp Id Amount", 36}},
    {Both, {"FS CG", nullptr, "FdStmp Chg Amount", 37}},
    {Both, {"CASH DIF", nullptr, "CID Dif", 38}},
    {Both, {"CHECK DIF", nullptr, "CHKID Dif", 39}},
    {Both, {"CHARGE DIF", nullptr, "CHGID Dif", 40}},
    {Both, {"COUPON DIF", nullptr, "CPNID Dif", 41}},
    {Both, {"CREDIT-1 DIF", nullptr, "Credit1ID Dif", 42}},
    {Both, {"CREDIT-2 DIF", nullptr, "Credit2ID Dif", 43}},
    {Both, {"CREDIT-3 DIF", nullptr, "Credit3ID Dif", 44}},
    {Both, {"CREDIT-4 DIF", nullptr, "Credit4ID Dif", 45}},
    {Both, {"CREDIT-5 DIF", nullptr, "Credit5ID Dif", 46}},
    {Both, {"ITEM %+", "ItemPrct Count", "ItemPrct Amount", 51}},
    {Fin, {"ITEM ADD ON", "Item Count", "Item Amount"}},
    {Cashier, {"ITEM ADD ON", "Item Count", "Item Amount", 52}},
    {Both, {"VOID/CORR", "Void Count", "Void Amount", 47}},
    {Both, {"ALL VOID", "All Vd Count", "All Vd Amount", 48}},
    {Both, {"S.CPN", "Scpn Count", "Scpn Amount", 49}},
    {Both, {"- DEPT", "NegDept Count", "NegDept Total", 18}},
    {Both, {"RTN", "Rtn Count", "Rtn Amount", 50}},
    {Both, {"ITEM % -", "NegItemPrc Count", "NegItemPrc Amount", 53}},
    {Both, {"ITEM DISC", "NegItem Count", "NegItem Amount", 54}},
    {Both, {"- TAX", nullptr, "Neg Tax Amount", 55}},
    {Both, {"REG -", "Reg Minus Count", "Reg Minus Amount", 56}},
    {Fin, {"TXBL TL 1", nullptr, "Tax1 Amount", 57, "Txbl1wTax Amount", true}},
    {Fin, {"TAX 1", nullptr, "Tax1 Amount"}},
    {Fin, {"TXBL TL 2", nullptr, "Tax2 Amount", 58, "Txbl2wTax Amount", true}},
    {Fin, {"TAX 2", nullptr, "Tax2 Amount"}},
    {Fin, {"TXBL TL 3", nullptr, "Tax3 Amount", 59, "Txbl3wTax Amount", true}},
    {Fin, {"TAX 3", nullptr, "Tax3 Amount"}},
    {Fin, {"TXBL TL 4", nullptr, "Tax4 Amount", 60, "Txbl4wTax Amount", true}},
    {Fin, {"TAX 4", nullptr, "Tax4 Amount"}},
    {Fin, {"NS w/o TAX", nullptr, "NSwoTax Amount", 6}},
    {Fin, {"EX CUS", "EX CUS Count", nullptr}},
    {Cashier, {"EX CUS"}}, // no value
    {Fin, {"TAX EX 1", nullptr, "Tax1 Exempt", 62}},
    {Fin, {"TAX EX 2", nullptr, "Tax2 Exempt", 63}},
    {Fin, {"TAX EX 3", nullptr, "Tax3 Exempt", 64}},
    {Fin, {"TAX EX 4", nullptr, "Tax4 Exempt", 65}},
    {Both, {"FC01", "FC1 Count", "FC1 Amount"}},
    {Both, {"FC02", "FC2 Count", "FC2 Amount"}},
    {Both, {"FC03", "FC3 Count", "FC3 Amount"}},
    {Both, {"FC04", "FC4 Count", "FC4 Amount"}},
    {Both, {"CLEAR CTR", "Clear Count", nullptr, 67}},
    {Both, {"NO-SALE", "Non Sale Count", nullptr, 68}},
    {Both, {"POWER OFF/ON", "Pwr Off On Count", nullptr, 70}},
    {Both, {"VALID CTR", "Valid Count", nullptr, 69}},
};

// Keeps, in table order, the entries whose In has the form's bit. A Both entry (3) passes for Fin
// (1) and for Cashier (2).
std::vector<Ma1535TotalLine> linesOf(Forms form)
{
    std::vector<Ma1535TotalLine> out;
    for (const Line& l : kLines)
        if (l.In & form)
            out.push_back(l.L);
    return out;
}

// Turns a Latin-1 name into a QString.
QString latin(const char* s)
{
    return QLatin1String(s);
}

} // namespace

// Filled once, on the first call, and kept alive so the span returned stays valid.
std::span<const Ma1535TotalLine> Ma1535FinancialLines()
{
    static const std::vector<Ma1535TotalLine> lines = linesOf(Fin);
    return lines;
}

// The cashier list: the shared lines plus the two cashier-only entries.
std::span<const Ma1535TotalLine> Ma1535CashierLines()
{
    static const std::vector<Ma1535TotalLine> lines = linesOf(Cashier);
    return lines;
}

// The report-items program is opened before the body runs. tblDesc is null when no table came
// back, and then captions stay fixed.
TQrEcrRptTecMa1535Totals::TQrEcrRptTecMa1535Totals(tEcrRpt& owner, const char* title)
    : TQrEcrRpt(owner), m_captions(OpenMa1535Program(*this, "tEcrPrgTecMa1535FinRptItems"))
{
    tblDesc = m_captions.get();
    PlaceMa1535Header(*this, 22.0,
                      {{"QRLabel1", 4.2, 33.9, 11.1},
                       {"QRLabel3", 74.1, 95.8, 11.1},
                       {"QRLabel8", 141.8, 158.8, 11.1},
                       {"QRLabel2", 4.2, 33.9, 16.4},
                       {"QRLabel5", 65.6, 95.2, 16.4},
                       {"QRLabel9", 141.8, 158.8, 16.4}},
                      168.5, 179.4, 6.1);
    // A null title means the poll's report name is used as the title.
    if (title)
        SetTitle(QLatin1String(title));
    else
        TitleFromReportName(*this, 50.8, 137.8);
}

// Builds the caption, the optional count and one amount column entry: either a computed taxable
// label or the amount field.
void TQrEcrRptTecMa1535Totals::SetUpLine(ReportBand& band, const Ma1535TotalLine& line, double amountLeft)
{
    ReportItem& caption = band.AddLabel(band.Name() + QStringLiteral("Caption"), latin(line.Caption), 4.2, 0.3);
    if (line.Count)
        band.AddField(band.Name() + QStringLiteral("Count"), latin(line.Count), 72.0, 0.3);
    ReportItem* taxable = nullptr;
    // Items 57 to 60 become lblTaxable1 to lblTaxable4.
    if (line.Taxable)
        taxable = &band.AddLabel(QStringLiteral("lblTaxable%1").arg(line.Item - 56), QString(), amountLeft, 0.3);
    else if (line.Amount)
        band.AddField(band.Name() + QStringLiteral("Amount"), latin(line.Amount), amountLeft, 0.3);

    // Test, when set, replaces the shown fields as the only one Zero Skip examines.
    QStringList tested;
    if (line.Test)
        tested << latin(line.Test);
    else {
        if (line.Amount)
            tested << latin(line.Amount);
        if (line.Count)
            tested << latin(line.Count);
    }
    // A line with nothing to test prints only while Zero Skip is off, which is why the cashier's
    // "EX CUS" never prints under it.
    band.BeforePrint = [this, line, tested, &caption, taxable](ReportBand&, bool& print) {
        // A line without a value has nothing Zero Skip could keep.
        print = tested.isEmpty() ? !ZeroSkip : !ZeroSkipped(tested);
        if (!print)
            return;
        // A caption is replaced only when the active cursor finds the item's row and that row's
        // Caption is not empty.
        if (line.Item && tblDesc && tblDesc->Active() && tblDesc->FindKey({line.Item}))
            if (const QString text = tblDesc->FieldByName("Caption").AsString(); !text.isEmpty())
                caption.SetCaption(text);
        if (taxable) {
            const ReportDataSource* d = DataSource();
            const QVariant with = d->FieldValue(latin(line.Test));
            const QVariant tax = d->FieldValue(latin(line.Amount));
            // With-tax total less tax, nulls as 0: 54.00 less 4.00 shows "$50".
            taxable->SetCaption(Ma1535Dollars((with.isNull() ? 0.0 : with.toDouble()) -
                                              (tax.isNull() ? 0.0 : tax.toDouble())));
        }
    };
}

// Children are all attached to parent and named by position from 1. The last one is 5.6 high and
// the rest 5.3.
void TQrEcrRptTecMa1535Totals::AddLines(ReportBand& parent, std::span<const Ma1535TotalLine> lines)
{
    ReportBand* b = &parent;
    int n = 0;
    for (const Ma1535TotalLine& line : lines) {
        ++n;
        b = parent.AddChild(QStringLiteral("ChildBand%1").arg(n), n == int(lines.size()) ? 5.6 : 5.3);
        SetUpLine(*b, line);
    }
}

TQrEcrRptTECMa1535Fin::TQrEcrRptTECMa1535Fin(tEcrRpt& owner) : TQrEcrRptTecMa1535Totals(owner, nullptr)
{
    AddColumnHeads({{"Count", 72.0}, {"Amount", 120.6}}, false);
    ColumnHeaderBand1->SetHeight(5.6);
    ColumnHeaderBand1->SetFrame(FrameBottom);

    // The detail band carries the first line, "GT".
    const std::span<const Ma1535TotalLine> lines = Ma1535FinancialLines();
    DetailBand1->SetHeight(5.3);
    // The first line goes on the detail band, so the second line becomes ChildBand1.
    SetUpLine(*DetailBand1, lines.front(), 120.9);
    AddLines(*DetailBand1, lines.subspan(1));
    // Only the first two amounts sit at 120.9; the others use the default 120.6.
    FindBand(QStringLiteral("ChildBand1"))->FindItem(QStringLiteral("ChildBand1Amount"))->SetLeft(120.9); // "NET GT"
}

TQrEcrRptTECMa1535Cashier::TQrEcrRptTECMa1535Cashier(tEcrRpt& owner)
    : TQrEcrRptTecMa1535Totals(owner, "Cashier Report")
{
    AddColumnHeads({{"Cashier", 10.6}, {"Count", 72.0}, {"Amount", 120.6}}, false);
    ColumnHeaderBand1->SetHeight(5.8);
    ColumnHeaderBand1->SetFrame(FrameAll);

    DetailBand1->SetHeight(6.3);
    DetailBand1->SetFrame(FrameAll);
    DetailBand1->AddField(QStringLiteral("QRDBText1"), QStringLiteral("Cashier Number"), 4.2, 0.8);
    DetailBand1->AddField(QStringLiteral("QRDBText2"), QStringLiteral("Cashier Name"), 31.8, 0.8);
    // The heading is dropped only when net total, negative total and net-sales count are all
    // skipped.
    DetailBand1->BeforePrint = [this](ReportBand&, bool& print) {
        print = !ZeroSkipped({"Net GT Amount", "Neg GT Amount", "NSwTax Count"});
    };
    // A blank spacer, then the cashier's lines.
    DetailBand1->AddChild(QStringLiteral("ChildBand0"), 2.4);
    // ChildBand0 is the spacer, so the first two lines are ChildBand1 and ChildBand2.
    AddLines(*DetailBand1, Ma1535CashierLines());
    for (const char* b : {"ChildBand1", "ChildBand2"})
        FindBand(QLatin1String(b))->FindItem(QLatin1String(b) + QStringLiteral("Amount"))->SetLeft(120.9);
}

ReportOptionsTec1535::ReportOptionsTec1535(tEcrRpt& owner) : ReportOptions(owner)
{
    // Item 0 is Read (X) and item 1 is Reset (Z).
    rgMode.Items = {QStringLiteral("Read Reports (X)"), QStringLiteral("Reset Reports (Z)")};
}

void ReportOptionsTec1535::LoadOptions()
{
    // Option 2 is used as the item index, so a stored 1 selects the Z reset.
    rgMode.Select(Opt(2));
}

void ReportOptionsTec1535::SaveOptions()
{
    // The base options are saved first, then option 2 from the selected index. The report reads 1
    // as a Z poll and anything else as X.
    ReportOptions::SaveOptions();
    SetOpt(2, rgMode.ItemIndex);
}
