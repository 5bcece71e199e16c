/*
 * Builds the printed financial and cashier forms from one table of total lines, each marked for
 * one form or for both. linesOf filters that table into a separate static list for each form, and
 * each form turns its list into bands through AddLines and SetUpLine. SetUpLine gives every band a
 * BeforePrint handler that runs at print time. The handler decides the band under Zero Skip, takes
 * a caption from the model's report-items program table when that table has one, and works out the
 * taxable amount. The shared base opens that table once at construction and keeps it in
 * m_captions; tblDesc points at it, or is null when no table was opened.
 */
#include "EcrRptTecMa1535FinQR.h"

#include "EcrRptTecMa1535Qr.h"

#include <vector>

namespace {

// Where a line belongs.
enum Forms : uint8_t { Fin = 1, Cashier = 2, Both = 3 };

// One entry of the table. In is tested bit by bit against the form asked for, so Both (3) lands in
// both lists and Fin (1) or Cashier (2) in one only.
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

// Copies every entry whose In shares a bit with form, keeping table order. For Fin, a shared line
// gives 3 & 1 = 1 and is kept, while a cashier-only line gives 2 & 1 = 0 and is dropped. So each
// list is that form's print order.
std::vector<Ma1535TotalLine> linesOf(Forms form)
{
    std::vector<Ma1535TotalLine> out;
    for (const Line& l : kLines)
        if (l.In & form)
            out.push_back(l.L);
    return out;
}

// Wraps a Latin-1 name as a QString. Every use below passes a name the table sets for that line: a
// caption, or a field checked before use.
QString latin(const char* s)
{
    return QLatin1String(s);
}

} // namespace

// Built on the first call and kept for the rest of the run, so the span returned stays valid. It
// holds the shared lines and the Fin-only ones, in table order.
std::span<const Ma1535TotalLine> Ma1535FinancialLines()
{
    static const std::vector<Ma1535TotalLine> lines = linesOf(Fin);
    return lines;
}

// Same as the financial list, but with the shared lines and the two cashier-only entries.
std::span<const Ma1535TotalLine> Ma1535CashierLines()
{
    static const std::vector<Ma1535TotalLine> lines = linesOf(Cashier);
    return lines;
}

// The report-items program is opened in the initializer, so tblDesc can point at it here. When
// OpenMa1535Program gives no table, tblDesc is null and every line keeps its fixed caption.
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
    // The cashier form passes a fixed title. The financial form passes nullptr and shows the
    // poll's "Report Name" instead.
    if (title)
        SetTitle(QLatin1String(title));
    else
        TitleFromReportName(*this, 50.8, 137.8);
}

// Puts the caption label at 4.2 and, when the line has a count, the count field at 72. The amount
// column gets either a computed taxable label or the amount field, never both. A Taxable line's
// Amount names the tax to subtract, not a value to show.
void TQrEcrRptTecMa1535Totals::SetUpLine(ReportBand& band, const Ma1535TotalLine& line, double amountLeft)
{
    ReportItem& caption = band.AddLabel(band.Name() + QStringLiteral("Caption"), latin(line.Caption), 4.2, 0.3);
    if (line.Count)
        band.AddField(band.Name() + QStringLiteral("Count"), latin(line.Count), 72.0, 0.3);
    ReportItem* taxable = nullptr;
    if (line.Taxable)
        taxable = &band.AddLabel(QStringLiteral("lblTaxable%1").arg(line.Item - 56), QString(), amountLeft, 0.3);
    else if (line.Amount)
        band.AddField(band.Name() + QStringLiteral("Amount"), latin(line.Amount), amountLeft, 0.3);

    // Zero Skip tests Test alone when it is set, so "Tax 1" is kept or dropped by Txbl1woTax
    // Amount rather than by the tax it shows. Otherwise it tests the amount first, then the count.
    QStringList tested;
    if (line.Test)
        tested << latin(line.Test);
    else {
        if (line.Amount)
            tested << latin(line.Amount);
        if (line.Count)
            tested << latin(line.Count);
    }
    // line and tested are copied into the handler, so they outlive this call. caption and taxable
    // point at items the band owns.
    band.BeforePrint = [this, line, tested, &caption, taxable](ReportBand&, bool& print) {
        // A line without a value has nothing Zero Skip could keep.
        print = tested.isEmpty() ? !ZeroSkip : !ZeroSkipped(tested);
        if (!print)
            return;
        // Only a line with an item number looks up a caption. The cursor must exist and be active,
        // FindKey must find that item, and the row's Caption must not be empty. Otherwise the
        // fixed caption from the table stays. The lookup moves the one cursor that all bands
        // share.
        if (line.Item && tblDesc && tblDesc->Active() && tblDesc->FindKey({line.Item}))
            if (const QString text = tblDesc->FieldByName("Caption").AsString(); !text.isEmpty())
                caption.SetCaption(text);
        if (taxable) {
            const ReportDataSource* d = DataSource();
            const QVariant with = d->FieldValue(latin(line.Test));
            const QVariant tax = d->FieldValue(latin(line.Amount));
            // A null field counts as 0. With a taxable-with-tax total of 216.50 and a tax of
            // 16.50, the label reads "$200".
            taxable->SetCaption(Ma1535Dollars((with.isNull() ? 0.0 : with.toDouble()) -
                                              (tax.isNull() ? 0.0 : tax.toDouble())));
        }
    };
}

// Every band is a child of parent itself, named ChildBand1, ChildBand2, ... from 1 in list order;
// the constructors find lines by these names. The last band is 5.6 high and the others 5.3.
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
    // "GT" sits on the detail band itself, with its amount at 120.9. The children therefore start
    // at "NET GT", which becomes ChildBand1.
    SetUpLine(*DetailBand1, lines.front(), 120.9);
    AddLines(*DetailBand1, lines.subspan(1));
    // Moving it to 120.9 lines it up with "GT" above; every other amount stays at 120.6.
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
    // The framed cashier heading prints unless its net total, negative total and net-sales count
    // are all skipped under Zero Skip.
    DetailBand1->BeforePrint = [this](ReportBand&, bool& print) {
        print = !ZeroSkipped({"Net GT Amount", "Neg GT Amount", "NSwTax Count"});
    };
    // A blank spacer, then the cashier's lines.
    DetailBand1->AddChild(QStringLiteral("ChildBand0"), 2.4);
    // The spacer was added first as ChildBand0, so here ChildBand1 is "GT" and ChildBand2 is "NET
    // GT". Their amounts move to 120.9, as on the financial form.
    AddLines(*DetailBand1, Ma1535CashierLines());
    for (const char* b : {"ChildBand1", "ChildBand2"})
        FindBand(QLatin1String(b))->FindItem(QLatin1String(b) + QStringLiteral("Amount"))->SetLeft(120.9);
}
