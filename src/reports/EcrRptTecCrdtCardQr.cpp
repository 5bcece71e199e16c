/*
 * Lays out the printed credit card report: a detail line with code, company name, gross amount and
 * counter, and a summary band that totals the amount and the counter. Before each detail line
 * prints, its handler fills in the company name from the row's code and decides whether the line
 * is shown.
 */
#include "EcrRptTecCrdtCardQr.h"

TQrEcrRptTecCrdtCard::TQrEcrRptTecCrdtCard(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    // The names must be open before DetailBand1BeforePrint calls NameOf.
    OpenNames();
    SetTitle(QStringLiteral("Credit Card Co. Report"));
    AddPolledRegisterRow({.RegCaption = "Reg No:"});

    AddColumnHeads({{"Code", 4.2}, {"GS Amount", 63.5}, {"GS Counter", 111.4}}, false);

    DetailBand1->SetHeight(6.6);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 4.2, 1.0);
    // The caption is left empty here and is set for each row before it prints.
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 16.9, 1.0);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("GS Amt"), 0, 1.0).RightIn(67.7, 80.4);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("GS Ctr"), 0, 1.0).RightIn(115.6, 126.4);

    SummaryBand1 = AddBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 7.1);
    SummaryBand1->AddLabel(QStringLiteral("QRLabel16"), QStringLiteral("Total"), 4.2, 1.0).SetBold();
    // Only the amount total gets a currency mask. The counter total keeps its default format.
    SummaryBand1->AddSum(QStringLiteral("QRExpr1"), QStringLiteral("GS Amt"), 0, 1.0)
        .SetMask(QStringLiteral("$###,###,###.00"))
        .RightAt(81.5);
    SummaryBand1->AddSum(QStringLiteral("QRExpr2"), QStringLiteral("GS Ctr"), 0, 1.0).RightAt(126.5);
}

void TQrEcrRptTecCrdtCard::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const QVariant code = DataSource()->FieldValue(QStringLiteral("Code"));
    band.FindItem(QStringLiteral("lblName"))->SetCaption(NameOf(code));
    // A row whose "Code" is null or 0 is never printed, whatever its totals. Zero Skip looks only
    // at "GS Ctr", not at "GS Amt".
    printBand = !ZeroSkipped({"GS Ctr"}) && !FieldIsNullOrZero(code);
}
