/*
 * Builds the printed salesperson report in code: a detail band with the salesperson's code and
 * name, and one child band per kLines entry for the GS, NS, NS with Tax and RTN lines. Each band
 * decides in its BeforePrint, from the current row's Data Type, whether it prints, so a row shows
 * only the band that matches its type.
 */
#include "EcrRptTecSalesPersonQr.h"

namespace {

// The total lines: child band, data type, caption label and caption, the
// amount and item fields (which are the Zero Skip test) with their items.
struct SalesLine {
    const char* Band;
    int DataType;
    const char* Label;
    const char* Caption;
    const char* AmountItem;
    const char* Amount;
    const char* ItemItem;
    const char* Item;
};

// DataType 0 to 3 matches the data types of the header and total rows; reset rows (4) have no band
// and never print.
const SalesLine kLines[] = {
    {"ChildBand1", 0, "lblgs", "GS", "edtgsamt", "GS Amt", "edtgsitem", "GS Item"},
    {"ChildBand2", 1, "lblns", "NS", "edtnsamt", "NS Amt", "edtnsitem", "NS Item"},
    {"ChildBand3", 2, "lblnstax", "NS with Tax", "edtnstaxamt", "NS tax Amt", "edtnstaxitem", "NS tax Item"},
    {"ChildBand4", 3, "lblrtn", "RTN", "edtrtnamt", "RTN Amt", "edtrtnitem", "RTN Item"},
};

} // namespace

TQrEcrRptTecSalesperson::TQrEcrRptTecSalesperson(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    OpenNames();
    SetTitle(QStringLiteral("Salesperson Report"));
    AddPolledRegisterRow({.RegCaption = "Reg No.:"});

    AddColumnHeads({{"Amount", 104.8}, {"Item", 150.3}});

    DetailBand1->SetHeight(6.6);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 4.2, 1.0).SetBold().SetUnderline();
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 16.9, 1.0).SetBold().SetUnderline();

    for (const SalesLine& line : kLines) {
        ReportBand* band = DetailBand1->AddChild(QLatin1String(line.Band), 6.6);
        band->AddLabel(QLatin1String(line.Label), QLatin1String(line.Caption), 4.2, 1.0);
        band->AddField(QLatin1String(line.AmountItem), QLatin1String(line.Amount), 105.8, 1.0);
        band->AddField(QLatin1String(line.ItemItem), QLatin1String(line.Item), 150.3, 1.0);
        // The lambda keeps a reference to the kLines entry, which lives for the whole program.
        band->BeforePrint = [this, &line](ReportBand&, bool& print) {
            const QVariant type = DataSource()->FieldValue(QStringLiteral("Data Type"));
            // A row with a null Data Type prints no line; Zero Skip is tested on this line's own
            // amount and item fields.
            print = !type.isNull() && type.toInt() == line.DataType && !ZeroSkipped({line.Amount, line.Item});
        };
    }
}

void TQrEcrRptTecSalesperson::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const QVariant type = DataSource()->FieldValue(QStringLiteral("Data Type"));
    // The name is looked up only for a printed header, from its Code.
    printBand = !type.isNull() && type.toInt() == 0;
    if (printBand)
        band.FindItem(QStringLiteral("lblName"))->SetCaption(NameOf(DataSource()->FieldValue(QStringLiteral("Code"))));
}
