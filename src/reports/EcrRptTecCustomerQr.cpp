/*
 * Lays out the printed customer report. Before each detail line it decides whether the line prints
 * and fills in the customer's name from the names table opened here.
 */
#include "EcrRptTecCustomerQr.h"

TQrEcrRptTecCustomer::TQrEcrRptTecCustomer(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    OpenNames();
    SetTitle(QStringLiteral("Customer Report"));
    AddPolledRegisterRow({.RegCaption = "Reg. No:"});

    AddColumnHeads({{"Customer", 4.2}, {"GS Amount", 101.6}});

    DetailBand1->SetHeight(5.3);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 4.2, 0.5);
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 36, 0.5);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("GS Amt"), 0, 0.5).RightIn(108, 120.7);
}

void TQrEcrRptTecCustomer::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const QVariant type = DataSource()->FieldValue(QStringLiteral("Data Type"));
    // Only Data Type 1 rows print, that is, rows whose odd record was an amount record.
    printBand = !type.isNull() && type.toInt() == 1;
    if (!printBand)
        return;
    const QVariant code = DataSource()->FieldValue(QStringLiteral("Code"));
    band.FindItem(QStringLiteral("lblName"))
        ->SetCaption(NameOf(code.isNull() ? QVariant() : QVariant(qint64(code.toDouble()))));
    printBand = !ZeroSkipped({"GS Amt"});
}
