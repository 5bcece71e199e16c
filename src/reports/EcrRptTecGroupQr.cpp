/*
 * Lays out the printed group report and decides for each row whether it prints. Group and major
 * group rows show their GS amount and count under the matching code caption, and a summary band
 * totals both columns.
 */
#include "EcrRptTecGroupQr.h"

TQrEcrRptTecGroup::TQrEcrRptTecGroup(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Group"));
    AddPolledRegisterRow({.RegCaption = "Reg No:"});

    AddColumnHeads({{"Amount", 93.7}, {"Counter", 140.5}});

    DetailBand1->SetHeight(6.6);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    DetailBand1->AddLabel(QStringLiteral("qrtCode"), QString(), 4.2, 1.0).SetBold();
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("GP Code"), 29.6, 1.0);
    DetailBand1->AddLabel(QStringLiteral("QRLabel15"), QStringLiteral("GS"), 55, 1.0).SetBold();
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("GP GS Amount"), 0, 1.0).RightIn(82.5, 106.8);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("GP GS Count"), 0, 1.0).RightIn(132.6, 154);

    QRBand1 = AddBand(BandKind::Summary, QStringLiteral("QRBand1"), 7.1);
    QRBand1->AddLabel(QStringLiteral("QRLabel16"), QStringLiteral("Total"), 0, 1.0).RightIn(51.3, 60).SetBold();
    // Only the amount total gets a currency mask; the count total has no mask set here.
    QRBand1->AddSum(QStringLiteral("QRExpr1"), QStringLiteral("GP GS Amount"), 0, 1.0)
        .SetMask(QStringLiteral("$###,###,###.00"))
        .RightIn(82.5, 106.8);
    QRBand1->AddSum(QStringLiteral("QRExpr2"), QStringLiteral("GP GS Count"), 0, 1.0).RightIn(132.6, 154);
}

void TQrEcrRptTecGroup::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    printBand = true;
    const QVariant type = DataSource()->FieldValue(QStringLiteral("Data Type"));
    // Data Types 2 and 3 (group totals and register lines) and a null type never print; types 0
    // and 1 go on.
    if (type.isNull() || type.toInt() > 1) { // group totals and register lines
        printBand = false;
        return;
    }
    band.FindItem(QStringLiteral("qrtCode"))
        ->SetCaption(type.toInt() == 0 ? QStringLiteral("GP Code") : QStringLiteral("MGP Code"));
    // Zero Skip can only turn the line off. A line it keeps prints, because printBand was set to
    // true at the start.
    if (ZeroSkipped({"GP GS Amount", "GP GS Count"}))
        printBand = false;
}
