/*
 * Builds the printed hourly report: a title, the register row, three column heads and a detail
 * band of four fields. DetailBand1BeforePrint decides for each row whether it prints.
 */
#include "EcrRptTecHourlyQr.h"

TQrEcrRptTecHourly::TQrEcrRptTecHourly(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Hourly Report"));
    AddPolledRegisterRow({.RegCaption = "Reg. No:"});

    AddColumnHeads({{"GS Amount", 38.1}, {"GS Item", 70.9}, {"GS Counter", 103.7}});

    DetailBand1->SetHeight(6.6);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    const std::pair<const char*, double> fields[] = {{"Code", 4.2}, {"GS Amt", 40.2}, {"GS Item", 71.4}, {"GS Ctr", 109}};
    // The fields are named QRDBText12 to QRDBText15, in the order of the list.
    int n = 12;
    for (auto [field, left] : fields)
        DetailBand1->AddField(QStringLiteral("QRDBText%1").arg(n++), QLatin1String(field), left, 1.0);
}

void TQrEcrRptTecHourly::DetailBand1BeforePrint(ReportBand&, bool& printBand)
{
    printBand = !ZeroSkipped({"GS Item"});
}
