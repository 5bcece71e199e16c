#include "models/fs2600/EcrRptTecFs2600Qr.h"
#include "models/fs2600/EcrRptTecFs2600PluQr.h"
#include "models/fs2600/EcrRptTecFs2600ClockQr.h"
#include "models/fs2600/EcrRptTecFs2600ComboQr.h"

#include "EcrReportForms.h"
#include "EcrRptTec.h"
#include "ReportData.h"
#include "SysFormat.h"
#include "SysUtils.h"

#include <vector>
#include <cmath>

namespace Fs2600Forms {
namespace {

// Where a line belongs: the financial form, the cashier form or both.
enum Forms : uint8_t { Fin = 1, Cashier = 2, Both = 3 };

struct Line {
    Forms In;
    TotalLine L; // band, height and tests as on the financial form
};

constexpr CountColumn I = CountColumn::Item;
constexpr CountColumn C = CountColumn::Counter;

// The financial form's lines after "GT" and "NET GT", and the cashier's
// lines before "CLK CHG", in print order.
const Line kLines[] = {
    {Both, {"ChildBand2", "GS", "GS", AmtCnt, I}},
    {Both, {"ChildBand3", "%I (%+)", "Prct1", AmtCnt}},
    {Both, {"ChildBand4", "%II (%+)", "Prct2", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand5", "NS (without tax)", "NS", AmtCnt, I}},
    {Both, {"ChildBand6", "TAX 1", "Tax01", Amt}},
    {Both, {"ChildBand7", "TAX 2", "Tax02", Amt, C, 0, 0, 8.5}},
    {Both, {"ChildBand8", "TAX 3", "Tax03", Amt}},
    {Both, {"ChildBand9", "TAX 4", "Tax04", Amt}},
    {Both, {"ChildBand10", "TAX 5 (manual)", "Tax05", Amt}},
    {Both, {"ChildBand11", "NS (with tax)", "NS tax", AmtCnt, I}},
    {Both, {"ChildBand12", "CHG TIP", "Chg Tip", AmtCnt}},
    {Both, {"ChildBand13", "HASH DP TL", "Hash", AmtCnt, I}},
    {Both, {"ChildBand14", "-HASH DP", "Neg Hash", AmtCnt, I}},
    {Both, {"ChildBand15", "%I ST(%-)", "ST01", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand16", "%II ST(%-)", "ST02", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand17", "%3 ST(%-)", "ST03", AmtCnt, C, 0, 0, 9.0}},
    {Both, {"ChildBand18", "%4 ST(%-)", "ST04", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand19", "%5 ST(%-)", "ST05", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand20", "%6 ST(%-)", "ST06", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand21", "%7 ST(%-)", "ST07", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand22", "%8 ST(%-)", "ST08", AmtCnt}},
    {Both, {"ChildBand23", "DOLL DISC", "DolDisc", AmtCnt}},
    {Both, {"ChildBand24", "COMBO DISC", "Combo Disc", Amt}},
    {Both, {"ChildBand25", "GRATUITY", "Grat", AmtCnt}},
    {Both, {"ChildBand26", "MEDIA TL", "Media", AmtCnt}},
    {Both, {"ChildBand28", "OPEN TABLE", "Open Tbl", AmtCnt}},
    {Both, {"ChildBand29", "CASH TL", "Cash", AmtCnt}},
    {Both, {"ChildBand30", "CHECK TL", "Check", AmtCnt}},
    {Both, {"ChildBand31", "Chg TL", "Chg", AmtCnt}},
    {Both, {"ChildBand32", "MISC TL", "Misc", AmtCnt}},
    {Both, {"ChildBand33", "CPN TL", "CPN", AmtCnt}},
    {Both, {"ChildBand34", "CREDIT1 TL", "Credit01", AmtCnt}},
    {Both, {"ChildBand35", "CREDIT2 TL", "Credit02", AmtCnt}},
    {Both, {"ChildBand36", "CREDIT3 TL", "Credit03", AmtCnt}},
    {Both, {"ChildBand37", "CREDIT4 TL", "Credit04", AmtCnt}},
    {Both, {"ChildBand38", "CREDIT5 TL", "Credit05", AmtCnt}},
    {Both, {"ChildBand39", "R/A", "RA", AmtCnt}},
    {Both, {"ChildBand40", "PO", "PO", AmtCnt}},
    {Both, {"ChildBand41", "LOAN", "Loan", Amt}},
    {Both, {"ChildBand42", "PICK UP", "Pickup", AmtCnt}},
    {Both, {"ChildBand43", "CASH ID", "Cash Id", Amt}},
    {Both, {"ChildBand44", "CHECK ID", "Check Id", AmtCnt}},
    {Both, {"ChildBand45", "Chg ID", "Chg Id", AmtCnt}},
    {Both, {"ChildBand46", "MISC ID", "Misc Id", AmtCnt}},
    {Both, {"ChildBand47", "CPN ID", "CPN Id", AmtCnt}},
    {Both, {"ChildBand48", "CREDIT1 ID", "Crdt Id01", AmtCnt}},
    {Both, {"ChildBand49", "CREDIT2 ID", "Crdt Id02", AmtCnt}},
    {Both, {"ChildBand50", "CREDIT3 ID", "Crdt Id03", AmtCnt}},
    {Both, {"ChildBand51", "CREDIT4 ID", "Crdt Id04", AmtCnt}},
    {Both, {"ChildBand52", "CREDIT5 ID", "Crdt Id05", AmtCnt}},
    {Both, {"ChildBand53", "CORR", "Corr", AmtCnt}},
    {Both, {"ChildBand54", "VOID", "Void", AmtCnt}},
    {Both, {"ChildBand55", "MISC VOID", "Misc Vd", AmtCnt}},
    {Both, {"ChildBand56", "ALL VOID", "All Vd", AmtCnt}},
    {Both, {"ChildBand57", "%1 ITM (%-)", "Prct Itm01", AmtCnt}},
    {Both, {"ChildBand58", "%2 ITM (%-)", "Prct Itm02", AmtCnt}},
    {Both, {"ChildBand59", "%3 ITM (%-)", "Prct Itm03", AmtCnt}},
    {Both, {"ChildBand60", "%4 ITM (%-)", "Prct Itm04", AmtCnt}},
    {Both, {"ChildBand61", "%5 ITM (%-)", "Prct Itm05", AmtCnt}},
    {Both, {"ChildBand62", "%6 ITM (%-)", "Prct Itm06", AmtCnt}},
    {Both, {"ChildBand63", "%7 ITM (%-)", "Prct Itm07", AmtCnt}},
    {Both, {"ChildBand64", "%8 ITM (%-)", "Prct Itm08", AmtCnt}},
    {Both, {"ChildBand65", "DOLL DISC ITM", "DolDisc Itm", AmtCnt}},
    {Both, {"ChildBand66", "-DP TL", "Neg DP", AmtCnt, I}},
    {Both, {"ChildBand67", "-TAX", "Neg Tax", Amt}},
    {Both, {"ChildBand68", "-Sales", "Neg Sales", AmtCnt}},
    {Both, {"ChildBand69", "REGI. MINUS", "Reg Minus", AmtCnt}},
    {Both, {"ChildBand70", "TXBL TL1", "TXBL01", Amt}},
    {Both, {"ChildBand71", "TXBL TL2", "TXBL02", Amt}},
    {Both, {"ChildBand72", "TXBL TL3", "TXBL03", Amt}},
    {Both, {"ChildBand73", "TXBL TL4", "TXBL04", Amt}},
    {Both, {"ChildBand74", "SI1 TL", "SI1", AmtCnt}},
    {Both, {"ChildBand75", "SI2 TL", "SI2", AmtCnt}},
    {Both, {"ChildBand76", "EX CUS", "EX CUS", Cnt}},
    {Both, {"ChildBand77", "EX1", "EX01", Amt}},
    {Both, {"ChildBand78", "EX2", "EX02", Amt}},
    {Both, {"ChildBand79", "EX3", "EX03", Amt}},
    {Both, {"ChildBand80", "EX4", "EX04", Amt}},
    {Both, {"ChildBand81", "GUEST", "Guest", Cnt}},
    // The financial form's foreign currency lines go by their amount alone.
    {Both, {"ChildBand82", "CUR1", "Cur01", AmtCnt, C, Amt}},
    {Both, {"ChildBand83", "CUR2", "Cur02", AmtCnt, C, Amt}},
    {Both, {"ChildBand84", "CUR3", "Cur03", AmtCnt, C, Amt}},
    {Both, {"ChildBand85", "CUR4", "Cur04", AmtCnt, C, Amt}},
    {Both, {"ChildBand86", "CUR5", "Cur05", AmtCnt, C, Amt}},
    {Both, {"ChildBand87", "SP ROUND for Foreign Cur.", "SP Round", Amt}},
    {Both, {"ChildBand88", "COMBO", "Combo", AmtCnt}},
    {Both, {"ChildBand89", "NS ITEM/CUS", "NS Item/Cus", Cnt, I, 0, 158.8}},
    {Both, {"ChildBand90", "NS WO TAX/CUS", "NSwoTx/Cus", Amt}},
    {Both, {"ChildBand91", "NS CTR", "NS TL", Cnt}},
    {Both, {"ChildBand92", "TRAY CTR", "Tray", Cnt}},
    {Fin, {"ChildBand93", "RESET CTR", "Reset", Cnt}},
    {Cashier, {"ChildBand93", "TIP PERCENTAGE", "Srvc Adjt", Amt}},
    {Both, {"ChildBand96", "TIP PAID", "Tip Pd", AmtCnt}},
    {Both, {"ChildBand97", "EAT IN", "EatIn", AmtCnt, I}},
    {Both, {"ChildBand98", "TAKE OUT", "TakeOut", AmtCnt, I}},
};

// The cashier form's first eight line bands keep the names of its design.
const char* const kCashierBands[] = {"QRChildBand2", "QRChildBand3", "QRChildBand4", "QRChildBand5",
                                     "QRChildBand6", "QRChildBand7", "QRChildBand8", "QRChildBand9"};

std::vector<TotalLine> financialLines()
{
    std::vector<TotalLine> out{{"DetailBand1", "GT", "GT", Amt},
                               {"ChildBand1", "NET GT", "Net GT", Amt, C, 0, 0, 6.4}};
    for (const Line& l : kLines)
        if (l.In & Fin)
            out.push_back(l.L);
    return out;
}

std::vector<TotalLine> cashierLines()
{
    std::vector<TotalLine> out;
    for (const Line& l : kLines) {
        if (!(l.In & Cashier))
            continue;
        TotalLine line = l.L;
        line.Height = 0; // every cashier line has the layout's height
        line.Tests = 0;  // and tests what it shows
        const size_t n = out.size();
        if (n < std::size(kCashierBands))
            line.Band = kCashierBands[n];
        if (n == 1 || n == 2) // "%I (%+)" and "%II (%+)"
            line.CountLeft = 63.5;
        out.push_back(line);
    }
    out.push_back({"ChildBand27", "CLK CHG", "Clk Chg", AmtCnt});
    return out;
}

const TotalLine kMediaLines[] = {
    {"DetailBand1", "MEDIA TL", "Media", AmtCnt},   {"ChildBand1", "CASH TL", "Cash", AmtCnt},
    {"ChildBand2", "CHECK TL", "Check", AmtCnt},    {"ChildBand3", "CHG TL", "Chg", AmtCnt},
    {"ChildBand4", "MISC TL", "Misc", AmtCnt},      {"ChildBand5", "CPN TL", "CPN", AmtCnt},
    {"ChildBand6", "CREDIT1 TL", "Credit01", AmtCnt}, {"ChildBand7", "CREDIT2 TL", "Credit02", AmtCnt},
    {"ChildBand8", "CREDIT3 TL", "Credit03", AmtCnt}, {"ChildBand9", "CREDIT4 TL", "Credit04", AmtCnt},
    {"ChildBand10", "CREDIT5 TL", "Credit05", AmtCnt}, {"ChildBand11", "CASH ID", "Cash Id", Amt},
    {"ChildBand12", "CHECK ID", "Check Id", AmtCnt}, {"ChildBand13", "CHG ID", "Chg Id", AmtCnt},
    {"ChildBand14", "MISC ID", "Misc Id", AmtCnt},  {"ChildBand15", "CPN ID", "CPN Id", AmtCnt},
    {"ChildBand16", "CREDIT1 ID", "Crdt Id01", AmtCnt}, {"ChildBand17", "CREDIT2 ID", "Crdt Id02", AmtCnt},
    {"ChildBand18", "CREDIT3 ID", "Crdt Id03", AmtCnt}, {"ChildBand19", "CREDIT4 ID", "Crdt Id04", AmtCnt},
    {"ChildBand20", "CREDIT5 ID", "Crdt Id05", AmtCnt}, {"ChildBand23", "CUR1", "Cur01", AmtCnt},
    {"ChildBand24", "CUR2", "Cur02", AmtCnt},       {"ChildBand25", "CUR3", "Cur03", AmtCnt},
    {"ChildBand26", "CUR4", "Cur04", AmtCnt},       {"ChildBand27", "CUR5", "Cur05", AmtCnt},
};

constexpr TotalLayout kCashierLayout{.AmountRight = 128.3, .LineHeight = 5.3};
constexpr TotalLayout kMediaLayout{.CaptionLeft = 6.3, .CounterLeft = 69.8, .AmountRight = 128.3};

// The first line on DetailBand1, the others chained after it.
void addLines(TQrEcrRpt& form, std::span<const TotalLine> lines, const TotalLayout& layout)
{
    SetUpTotalLine(form, *form.DetailBand1, lines.front(), layout);
    AddTotalLines(form, *form.DetailBand1, lines.subspan(1), layout);
}

} // namespace
} // namespace Fs2600Forms

std::span<const TotalLine> Fs2600CashierLines()
{
    static const std::vector<TotalLine> lines = Fs2600Forms::cashierLines();
    return lines;
}

std::span<const TotalLine> Fs2600FinancialLines()
{
    static const std::vector<TotalLine> lines = Fs2600Forms::financialLines();
    return lines;
}

std::span<const TotalLine> Fs2600MediaLines()
{
    return Fs2600Forms::kMediaLines;
}

TQrEcrRptTecFs2600::TQrEcrRptTecFs2600(tEcrRpt& owner, const char* title, const char* regCaption) : TQrEcrRpt(owner)
{
    SetTitle(QLatin1String(title));
    AddPolledRegisterRow({.RegCaption = regCaption, .Framed = true});
}

TQrEcrRptTecFs2600Cashier::TQrEcrRptTecFs2600Cashier(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Cashier Report", "Reg No:")
{
    AddColumnHeads({{"Counter", 61.4}, {"Amount", 115.4}, {"Item", 160.9}});
    ColumnHeaderBand1->SetHeight(11.4);
    ColumnHeaderBand1->SetFrame(FrameAll);
    AddCashierHeading(*this);
    AddTotalLines(*this, *DetailBand1, Fs2600CashierLines(), Fs2600Forms::kCashierLayout);
}

TQrEcrRptTecFs2600Financial::TQrEcrRptTecFs2600Financial(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Financial Report", "Reg. No.")
{
    AddTotalColumnHeader(*this, 11.4);
    Fs2600Forms::addLines(*this, Fs2600FinancialLines(), {});
}

TQrEcrRptTecFs2600Media::TQrEcrRptTecFs2600Media(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Media Sales Report", "Reg. No:")
{
    AddColumnHeads({{"Counter", 69.8}, {"Amount", 114.3}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    Fs2600Forms::addLines(*this, Fs2600MediaLines(), Fs2600Forms::kMediaLayout);
}

void RegisterTecFs2600Forms()
{
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600Cashier"), &MakeFs2600Form<TQrEcrRptTecFs2600Cashier>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600Financial"), &MakeFs2600Form<TQrEcrRptTecFs2600Financial>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600Media"), &MakeFs2600Form<TQrEcrRptTecFs2600Media>);
}

namespace Fs2600PluForms {
namespace {

constexpr int kLevels = 5;
constexpr double kTextTop = 1.0;

// A value in ten-thousandths (rounded half to even); null is 0.
int64_t tenThousandths(const QVariant& value)
{
    return value.isNull() ? 0 : int64_t(std::nearbyint(FieldAsFloat(value) * 10000.0));
}

double fromTenThousandths(int64_t v)
{
    return double(v) / 10000.0;
}

QString levelField(const char* base, int level)
{
    return QLatin1String(base) + QString::number(level);
}

// A price-level line, left to right: "Price Level n", "Amount" and the
// amount, "Number of Items" and the item count. A level line shows the
// row's fields, a total line (total) two texts its handler sets.
struct LevelTexts {
    ReportItem* Amount;
    ReportItem* Items;
};
LevelTexts addLevelLine(ReportBand& band, int level, bool total)
{
    const QString n = QString::number(level);
    band.AddLabel(QStringLiteral("lblLevel") + n, QStringLiteral("Price Level ") + n, 14.3, kTextTop);
    band.AddLabel(QStringLiteral("lblAmount") + n, QStringLiteral("Amount"), 58.7, kTextTop);
    ReportItem& amount = total ? band.AddLabel(QStringLiteral("txtTotalAmt") + n, QString(), 0, kTextTop).RightAt(111.1)
                               : band.AddField(QStringLiteral("txtAmt") + n, levelField("GS Amt", level), 0, kTextTop)
                                     .RightAt(111.7);
    band.AddLabel(QStringLiteral("lblItems") + n, QStringLiteral("Number of Items"), 125.1, kTextTop);
    ReportItem& items = total
                            ? band.AddLabel(QStringLiteral("txtTotalItem") + n, QString(), 0, kTextTop).RightAt(177.3)
                            : band.AddField(QStringLiteral("txtItem") + n, levelField("GS Item", level), 0, kTextTop)
                                  .RightAt(175.4);
    return {&amount, &items};
}

// A subtotal with two decimals and no thousands separator, however many
// digits it has.
QString subtotal(int64_t tenThousandths)
{
    return FloatToStrF(std::nearbyint(double(tenThousandths) / 100.0) / 100.0, TFloatFormat::ffFixed, 15, 2);
}

} // namespace
} // namespace Fs2600PluForms


// ---- PLU --------------------------------------------------------------------------

TQrEcrRptTecFs2600PLU::TQrEcrRptTecFs2600PLU(tEcrRpt& owner) : TQrEcrRptTecFs2600(owner, "PLU Report", "Reg. No:")
{
    OpenNames();
    ColumnHeaderBand1->SetHeight(0);
    BeforePrint = [this](Report&) {
        m_amounts.fill(0);
        m_items.fill(0);
    };

    DetailBand1->SetHeight(7.1);
    DetailBand1->AddLabel(QStringLiteral("qrtName"), QString(), 4.2, Fs2600PluForms::kTextTop);
    DetailBand1->AddLabel(QStringLiteral("lblCode"), QStringLiteral("PLU Code"), 50.3, Fs2600PluForms::kTextTop);
    // Right-aligned under the amounts' edge, clear of "Link Dept": a code of
    // all fourteen digits the register sends ran into the caption from 94.7 on.
    DetailBand1->AddField(QStringLiteral("txtCode"), QStringLiteral("Code"), 0, Fs2600PluForms::kTextTop).RightAt(111.7);
    DetailBand1->AddLabel(QStringLiteral("lblLinkDp"), QStringLiteral("Link Dept"), 116.7, Fs2600PluForms::kTextTop);
    DetailBand1->AddField(QStringLiteral("txtLinkDp"), QStringLiteral("LinkDp"), 0, Fs2600PluForms::kTextTop).RightAt(167.0);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };

    ReportBand* line = DetailBand1;
    for (int n = 1; n <= Fs2600PluForms::kLevels; ++n) {
        line = line->AddChild(QStringLiteral("QRChildBand%1").arg(n), 4.8);
        Fs2600PluForms::addLevelLine(*line, n, false);
        line->BeforePrint = [this, n](ReportBand&, bool& print) {
            const QVariant items = DataSource()->FieldValue(Fs2600PluForms::levelField("GS Item", n));
            print = !ZeroSkip || (!items.isNull() && std::nearbyint(FieldAsFloat(items)) != 0);
            if (print)
                LevelPrinted(n);
        };
    }

    SummaryBand1 = AddBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 6.9);
    SummaryBand1->SetFrame(FrameTop);
    SummaryBand1->AddLabel(QStringLiteral("lblTotal"), QStringLiteral("Total"), 4.2, Fs2600PluForms::kTextTop);
    line = SummaryBand1;
    for (int n = 1; n <= Fs2600PluForms::kLevels; ++n) {
        line = line->AddChild(QStringLiteral("QRChildBand%1").arg(n + Fs2600PluForms::kLevels), 4.8);
        const Fs2600PluForms::LevelTexts texts = Fs2600PluForms::addLevelLine(*line, n, true);
        line->BeforePrint = [this, n, texts](ReportBand&, bool& print) {
            const int64_t a = m_amounts[n - 1], i = m_items[n - 1];
            print = !ZeroSkip || a != 0 || i != 0;
            texts.Amount->SetCaption(FormatFloat(QStringLiteral("$###,###,###.00"), Fs2600PluForms::fromTenThousandths(a)));
            texts.Items->SetCaption(FloatToStr(Fs2600PluForms::fromTenThousandths(i)));
        };
    }
}

void TQrEcrRptTecFs2600PLU::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const ReportDataSource* row = DataSource();
    for (int n = 1; n <= Fs2600PluForms::kLevels; ++n) {
        m_amounts[n - 1] += Fs2600PluForms::tenThousandths(row->FieldValue(Fs2600PluForms::levelField("GS Amt", n)));
        m_items[n - 1] += Fs2600PluForms::tenThousandths(row->FieldValue(Fs2600PluForms::levelField("GS Item", n)));
    }
    const QVariant code = row->FieldValue(QStringLiteral("Code"));
    printBand = !code.isNull() && FieldAsFloat(code) != 0;
    if (printBand)
        band.FindItem(QStringLiteral("qrtName"))
            ->SetCaption(NameOf(QVariant(qint64(std::llround(FieldAsFloat(code)))), QStringLiteral("PLU Name")));
}

void TQrEcrRptTecFs2600PLU::LevelPrinted(int) {}

// ---- PLU by department ---------------------------------------------------------------

TQrEcrRptTecFs2600PLUByDept::TQrEcrRptTecFs2600PLUByDept(tEcrRpt& owner) : TQrEcrRptTecFs2600PLU(owner)
{
    BeforePrint = [this, totals = BeforePrint](Report& report) {
        totals(report);
        m_subAmount = 0;
        m_subQty = 0;
    };
    ReportGroup& g = AddGroup(QStringLiteral("QRGroup1"), 6.3, QStringLiteral("Department"));
    QRGroup1 = g.Header;
    QRGroup1->SetFrame(FrameBottom);
    QRGroup1->AddLabel(QStringLiteral("lblDept"), QStringLiteral("Dept:"), 3.7, Fs2600PluForms::kTextTop).SetBold();
    QRGroup1->AddField(QStringLiteral("txtDept"), QStringLiteral("Department"), 19.1, Fs2600PluForms::kTextTop);

    qrGroupFooter = AddGroupFooter(g, QStringLiteral("qrGroupFooter"), 6.1);
    qrGroupFooter->SetFrame(FrameTop);
    ReportItem& amount = qrGroupFooter->AddLabel(QStringLiteral("qlblSubAmt"), QString(), 0, Fs2600PluForms::kTextTop).RightAt(70.9);
    ReportItem& qty = qrGroupFooter->AddLabel(QStringLiteral("qlblSubQty"), QString(), 0, Fs2600PluForms::kTextTop).RightAt(150.5);
    qrGroupFooter->BeforePrint = [this, &amount, &qty](ReportBand&, bool&) {
        amount.SetCaption(Fs2600PluForms::subtotal(m_subAmount));
        qty.SetCaption(Fs2600PluForms::subtotal(m_subQty));
        m_subAmount = 0;
        m_subQty = 0;
    };
}

void TQrEcrRptTecFs2600PLUByDept::LevelPrinted(int level)
{
    m_subAmount += Fs2600PluForms::tenThousandths(DataSource()->FieldValue(Fs2600PluForms::levelField("GS Amt", level)));
    m_subQty += Fs2600PluForms::tenThousandths(DataSource()->FieldValue(Fs2600PluForms::levelField("GS Item", level)));
}

// ---- PLU groups -------------------------------------------------------------------

TQrEcrRptTecFs2600PLUGrp::TQrEcrRptTecFs2600PLUGrp(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "PLU Group Report", "Reg No:")
{
    OpenNames();
    AddColumnHeads({{"Amount", 75.7}, {"Number of Items", 131.5}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(6.3);
    DetailBand1->AddField(QStringLiteral("lblCode"), QStringLiteral("Code"), 5.8, Fs2600PluForms::kTextTop).SetBold();
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 19.1, Fs2600PluForms::kTextTop);
    DetailBand1->AddField(QStringLiteral("lblGSAmt"), QStringLiteral("GS Amount"), 0, Fs2600PluForms::kTextTop).RightAt(88.9);
    DetailBand1->AddField(QStringLiteral("lblGrpTLAmt"), QStringLiteral("Grp Tl Amount"), 0, Fs2600PluForms::kTextTop).RightAt(88.9);
    DetailBand1->AddField(QStringLiteral("lblGSCount"), QStringLiteral("GS Count"), 0, Fs2600PluForms::kTextTop).RightAt(150.3);
    DetailBand1->AddField(QStringLiteral("lblGrpTLCount"), QStringLiteral("Grp Tl Count"), 0, Fs2600PluForms::kTextTop)
        .RightAt(150.3);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
}

void TQrEcrRptTecFs2600PLUGrp::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const QVariant type = DataSource()->FieldValue(QStringLiteral("Data Type"));
    const bool group = !type.isNull() && FieldAsFloat(type) == 0;
    const bool totals = !type.isNull() && FieldAsFloat(type) == 1;
    if (!group && !totals) {
        printBand = false;
        return;
    }
    printBand = group ? !ZeroSkipped({"GS Amount", "GS Count"}) : !ZeroSkipped({"Grp Tl Amount", "Grp Tl Count"});
    for (const char* item : {"lblCode", "lblGSAmt", "lblGSCount"})
        band.FindItem(QLatin1String(item))->SetEnabled(group);
    for (const char* item : {"lblGrpTLAmt", "lblGrpTLCount"})
        band.FindItem(QLatin1String(item))->SetEnabled(totals);
    band.SetFrame(totals ? FrameTop : FrameNone);
    const QVariant code = DataSource()->FieldValue(QStringLiteral("Code"));
    band.FindItem(QStringLiteral("lblName"))
        ->SetCaption(totals ? QStringLiteral("Totals")
                            : NameOf(code.isNull() ? code : QVariant(qint64(std::llround(FieldAsFloat(code))))));
}

// ---- PLU stock ---------------------------------------------------------------------

TQrEcrRptTecFs2600PLUStock::TQrEcrRptTecFs2600PLUStock(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "PLU Stock Report", nullptr)
{
    TitleBand1->SetFrame(FrameLeft | FrameRight | FrameBottom);
    AddColumnHeads({{"Code", 10.6}, {"Stock Qty", 59.3}, {"Register No", 110.1}});
    ColumnHeaderBand1->SetHeight(11.4);
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(13.2);
    DetailBand1->AddField(QStringLiteral("txtCode"), QStringLiteral("Code"), 10.6, 4.5);
    DetailBand1->AddField(QStringLiteral("txtStockQty"), QStringLiteral("Stock Qty"), 59.3, 4.5);
    DetailBand1->AddField(QStringLiteral("txtRegNo"), QStringLiteral("Reg No"), 110.1, 4.5);
}

void RegisterTecFs2600PluForms()
{
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600PLU"), &MakeFs2600Form<TQrEcrRptTecFs2600PLU>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600PLUByDept"), &MakeFs2600Form<TQrEcrRptTecFs2600PLUByDept>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600PLUGrp"), &MakeFs2600Form<TQrEcrRptTecFs2600PLUGrp>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600PLUStock"), &MakeFs2600Form<TQrEcrRptTecFs2600PLUStock>);
}

namespace Fs2600ClockForms {
namespace {

constexpr double kClockTop = 0.8;
constexpr double kLineHeight = 5.3;
const QString kNoHours = QStringLiteral("0:00 hrs");

// A caption (label) or a value (field) of a line, left-aligned.
struct Text {
    const char* Caption;
    const char* Field;
    double Left;
    bool Bold = false;
    const char* Name = nullptr; // the item's name when others look for it
};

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

int dataType(const ReportDataSource* row)
{
    const QVariant v = row->FieldValue(QStringLiteral("Data Type"));
    return v.isNull() ? -1 : int(std::lround(FieldAsFloat(v)));
}

QString text(const ReportDataSource* row, const char* field)
{
    return row->FieldValue(QLatin1String(field)).toString();
}

bool noHours(const ReportDataSource* row)
{
    return text(row, "WrkHrs") == kNoHours && text(row, "Overwrk") == kNoHours;
}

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
    ReportItem* name = d->FindItem(QStringLiteral("lblName"));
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
    addEmployeeLine(
        *this, [](int kind) { return kind == 0 || kind == 10; }, [](int kind) { return kind == 10; });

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
    in->BeforePrint = [this, slot](ReportBand&, bool& print) {
        const int kind = dataType(DataSource());
        print = kind >= 1 && kind <= 3;
        if (print)
            slot->SetCaption(QStringLiteral("Time Slot %1").arg(kind));
    };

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
    totals->BeforePrint = [this](ReportBand&, bool& print) {
        print = dataType(DataSource()) == 5 && !(ZeroSkip && text(DataSource(), "BrkTimeTl") == kNoHours);
    };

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
    addEmployeeLine(
        *this, [](int kind) { return kind == 0; }, [](int) { return true; });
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
    addTexts(*DetailBand1,
             {{nullptr, "Code", 4.2}, {"", nullptr, 36.0, false, "lblName"}, {nullptr, "GS Amt", 84.7},
              {nullptr, "Counter", 131.2}},
             1.0);
    ReportItem* name = DetailBand1->FindItem(QStringLiteral("lblName"));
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
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Hour"), 5.8, 1.0).SetBold();
    // The hour line's code number stands under "MGP Code".
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("CodeNumber"), 0, 1.0).RightAt(41.5);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("GS Amount"), 0, 1.0).RightAt(91.8);
    DetailBand1->AddField(QStringLiteral("QRDBText15"), QStringLiteral("GS Count"), 0, 1.0).RightAt(133.3);
    DetailBand1->BeforePrint = [this](ReportBand&, bool& print) { print = !ZeroSkipped({"GS Amount", "GS Count"}); };
}

void RegisterTecFs2600ClockForms()
{
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ClkDaily"), &MakeFs2600Form<TQrEcrRptTecFs2600ClkDaily>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ClkPrdc"), &MakeFs2600Form<TQrEcrRptTecFs2600ClkPrdc>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ClkWkly"), &MakeFs2600Form<TQrEcrRptTecFs2600ClkWkly>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600Customer"), &MakeFs2600Form<TQrEcrRptTecFs2600Customer>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600DayPart"), &MakeFs2600Form<TQrEcrRptTecFs2600DayPart>);
}

namespace Fs2600ComboForms {
namespace {

constexpr double kTextTop = 1.0;

int64_t tenThousandths(const QVariant& value)
{
    return value.isNull() ? 0 : int64_t(std::nearbyint(FieldAsFloat(value) * 10000.0));
}

int wholeNumber(const QVariant& value)
{
    return value.isNull() ? 0 : int(std::lround(FieldAsFloat(value)));
}

} // namespace
} // namespace Fs2600ComboForms

// ---- combo totals and hours -------------------------------------------------------------

TQrEcrRptTecFs2600ComboTL::TQrEcrRptTecFs2600ComboTL(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Combo Total Report", "Reg No.:")
{
    using Fs2600ComboForms::kTextTop;
    TitleBand1->SetFrame(FrameLeft | FrameRight | FrameBottom);
    AddColumnHeads({{"Register No", 4.2}, {"Amount", 59.3}, {"Counter", 97.9}, {"Discount Amt", 134.4}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(7.1);
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Reg No"), 4.2, kTextTop);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Amount"), 0, kTextTop).RightAt(77.8);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("Counter"), 0, kTextTop).RightAt(113.0);
    DetailBand1->AddField(QStringLiteral("QRDBText15"), QStringLiteral("Combo Disc"), 0, kTextTop).RightAt(154.5);
}

TQrEcrRptTecFs2600ComboHr::TQrEcrRptTecFs2600ComboHr(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Combo Hourly Range", nullptr)
{
    TitleBand1->SetFrame(FrameLeft | FrameRight | FrameBottom);
    AddColumnHeads({{"Amount", 25.4}, {"Counter", 59.8}, {"Discount Amt", 94.2}, {"Reset Count", 128.6},
                    {"Register No", 163.0}});
    ColumnHeaderBand1->SetHeight(11.4);
    ColumnHeaderBand1->SetFrame(FrameAll);
    // The table keeps no discount, reset count or register number: those
    // columns stay blank.
    DetailBand1->SetHeight(13.2);
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Amount"), 25.4, 4.5);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Counter"), 60.3, 4.5);
}

// ---- combo detail ----------------------------------------------------------------------

TQrEcrRptTecFs2600ComboDtl::TQrEcrRptTecFs2600ComboDtl(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Combo Detail Report", "Reg No:")
{
    using Fs2600ComboForms::kTextTop;
    BeforePrint = [this](Report&) {
        m_discounts.clear();
        m_row = 0;
        m_discTotal = 0;
        m_amountTotal = 0;
        m_countTotal = 0;
        if (TableCursor* t = TheTable())
            for (t->First(); !t->Eof(); t->Next()) {
                m_discounts.push_back(t->FieldByName("Detail Disc Amount").Value());
                m_amountTotal += Fs2600ComboForms::tenThousandths(t->FieldByName("Detail Amount").Value());
                m_countTotal += Fs2600ComboForms::tenThousandths(t->FieldByName("Detail Count").Value());
            }
    };
    AddColumnHeads({{"Code", 8.5}, {"Amount", 50.8}, {"Counter", 94.7}, {"Discount Amt", 140.5}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(5.3);
    DetailBand1->AddField(QStringLiteral("dbcode"), QStringLiteral("Code"), 0, kTextTop).RightAt(17.5);
    DetailBand1->AddField(QStringLiteral("dbdtlamt"), QStringLiteral("Detail Amount"), 0, kTextTop).RightAt(64.0);
    DetailBand1->AddField(QStringLiteral("dbdtlcnt"), QStringLiteral("Detail Count"), 0, kTextTop).RightAt(108.2);
    DetailBand1->AddLabel(QStringLiteral("DiscAmt"), QString(), 0, kTextTop).RightAt(163.2);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };

    SummaryBand1 = AddBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 5.3);
    SummaryBand1->SetFrame(FrameTop);
    SummaryBand1->AddLabel(QStringLiteral("QRLabel18"), QStringLiteral("Total"), 8.7, kTextTop).SetBold();
    ReportItem& amount = SummaryBand1->AddLabel(QStringLiteral("QRExpr1"), QString(), 0, kTextTop).RightAt(64.0);
    ReportItem& count = SummaryBand1->AddLabel(QStringLiteral("QRExpr2"), QString(), 0, kTextTop).RightAt(108.2);
    ReportItem& disc = SummaryBand1->AddLabel(QStringLiteral("DiscTotal"), QString(), 0, kTextTop).RightAt(163.2);
    SummaryBand1->BeforePrint = [this, &amount, &count, &disc](ReportBand&, bool&) {
        const auto general = [](int64_t tenThousandths) { return FloatToStr(double(tenThousandths) / 10000.0); };
        amount.SetCaption(QStringLiteral("$") + general(m_amountTotal));
        count.SetCaption(general(m_countTotal));
        disc.SetCaption(QStringLiteral("$") + general(m_discTotal));
    };
}

void TQrEcrRptTecFs2600ComboDtl::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    using namespace Fs2600ComboForms;
    const size_t row = m_row++;
    printBand = !ZeroSkipped({"Detail Amount", "Detail Count", "Detail Disc Amount"});
    // A combo row (odd "Number", -1 among them) carries the discount of the
    // row after it; discount rows and a combo row without one never print.
    const bool combo = wholeNumber(DataSource()->FieldValue(QStringLiteral("Number"))) % 2 != 0;
    if (!combo || row + 1 >= m_discounts.size()) {
        printBand = false;
        return;
    }
    const QVariant disc = m_discounts[row + 1];
    band.FindItem(QStringLiteral("DiscAmt"))->SetCaption(disc.isNull() ? QString() : FloatToStr(FieldAsFloat(disc)));
    m_discTotal += tenThousandths(disc);
}

// ---- check track ----------------------------------------------------------------------

TQrEcrRptTecFs2600CheckTrack::TQrEcrRptTecFs2600CheckTrack(tEcrRpt& owner, const char* title)
    : TQrEcrRptTecFs2600(owner, title, nullptr)
{
    using Fs2600ComboForms::kTextTop;
    AddColumnHeads({{"GS Amount", 84.1}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(7.1);
    ReportItem& code = DetailBand1->AddField(QStringLiteral("dbCode"), QStringLiteral("Code"), 3.7, kTextTop);
    ReportItem& upper =
        DetailBand1->AddField(QStringLiteral("dbUpper"), QStringLiteral("Upper Name"), 0, kTextTop).RightAt(44.7);
    ReportItem& lower = DetailBand1->AddField(QStringLiteral("dbLower"), QStringLiteral("Lower Name"), 44.5, kTextTop);
    ReportItem& gs = DetailBand1->AddField(QStringLiteral("dbGS"), QStringLiteral("GS"), 0, kTextTop).RightAt(103.2);
    DetailBand1->BeforePrint = [this, &code, &upper, &lower, &gs](ReportBand&, bool& print) {
        const int kind = Fs2600ComboForms::wholeNumber(DataSource()->FieldValue(QStringLiteral("Data Type")));
        const bool names = kind == 0;
        const bool amount = kind == 1;
        code.SetEnabled(names);
        upper.SetEnabled(names);
        lower.SetEnabled(names);
        gs.SetEnabled(amount);
        print = names || (amount && !ZeroSkipped({"GS"}));
    };
}

TQrEcrRptTecFs2600ChkwithSales::TQrEcrRptTecFs2600ChkwithSales(tEcrRpt& owner)
    : TQrEcrRptTecFs2600CheckTrack(owner, "Check Track with Sales")
{
}

TQrEcrRptTecFs2600ChkwoSales::TQrEcrRptTecFs2600ChkwoSales(tEcrRpt& owner)
    : TQrEcrRptTecFs2600CheckTrack(owner, "Check Track without Sales")
{
}

void RegisterTecFs2600ComboForms()
{
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ComboTL"), &MakeFs2600Form<TQrEcrRptTecFs2600ComboTL>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ComboHr"), &MakeFs2600Form<TQrEcrRptTecFs2600ComboHr>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ComboDtl"), &MakeFs2600Form<TQrEcrRptTecFs2600ComboDtl>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ChkwithSales"), &MakeFs2600Form<TQrEcrRptTecFs2600ChkwithSales>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ChkwoSales"), &MakeFs2600Form<TQrEcrRptTecFs2600ChkwoSales>);
}
