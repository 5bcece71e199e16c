/*
 * Lays out the printed PLU group report: a detail band with code, name, amount and item count, and
 * a summary band that sums the amounts and the item counts. DetailBand1BeforePrint prints only the
 * rows that have data type 2 and that Zero Skip keeps.
 */
#include "EcrRptTecPLUGrpQr.h"

TQrEcrRptTecPLUGrp::TQrEcrRptTecPLUGrp(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("PLU Group Report"));
    AddPolledRegisterRow({.RegCaption = "Reg No."});

    AddColumnHeads({{"GS Sales Amount", 63.5}, {"GS Item", 127.5}});

    DetailBand1->SetHeight(6.6);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 0, 1.0).RightIn(6.3, 14.5);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Name"), 25.4, 1.0);
    DetailBand1->AddField(QStringLiteral("lblAmt"), QStringLiteral("Amount"), 0, 1.0).RightIn(67.7, 79.9);
    DetailBand1->AddField(QStringLiteral("lblItem"), QStringLiteral("Item"), 0, 1.0).RightIn(129.6, 136.5);

    QRBand1 = AddBand(BandKind::Summary, QStringLiteral("QRBand1"), 7.1);
    QRBand1->AddLabel(QStringLiteral("QRLabel15"), QStringLiteral("TOTALS"), 0, 1.0).RightIn(20.1, 34.1).SetBold();
    // Only the amount sum gets a currency mask; the item sum keeps the default format.
    QRBand1->AddSum(QStringLiteral("QRExpr1"), QStringLiteral("Amount"), 0, 1.0)
        .SetMask(QStringLiteral("$###,###,###.00"))
        .RightAt(80.1);
    QRBand1->AddSum(QStringLiteral("QRExpr2"), QStringLiteral("Item"), 0, 1.0).RightAt(137.3);
}

void TQrEcrRptTecPLUGrp::DetailBand1BeforePrint(ReportBand&, bool& printBand)
{
    const QVariant type = DataSource()->FieldValue(QStringLiteral("Data Type"));
    // A null "Data Type", or any value other than 2, keeps the line from printing whatever its
    // values are.
    printBand = !type.isNull() && type.toInt() == 2 && !ZeroSkipped({"Item", "Amount"});
}
