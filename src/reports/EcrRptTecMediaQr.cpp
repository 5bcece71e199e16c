#include "EcrRptTecMediaQr.h"

namespace {

// One printed line: its band, caption, amount and count fields (no count:
// nullptr). Its fields are its Zero Skip test.
struct MediaLine {
    const char* Band;
    const char* Caption;
    const char* Amount;
    const char* Count;
};

// In printing order; there is no ChildBand22, and ChildBand28 stands
// between ChildBand20 and ChildBand21.
const MediaLine kMediaLines[] = {
    {"DetailBand1", "MEDIA TL", "Media Amount", "Media Count"},
    {"ChildBand1", "CASH TL", "Cash Amount", "Cash Count"},
    {"ChildBand2", "CHECK TL", "Check Amount", "Check Count"},
    {"ChildBand3", "CHG TL", "Chg Amount", "Chg Count"},
    {"ChildBand4", "MISC TL", "Misc Amount", "Misc Count"},
    {"ChildBand5", "CPN TL", "CPN Amount", "CPN Count"},
    {"ChildBand6", "CREDIT 1 TL", "Credit01 Amount", "Credit01 Count"},
    {"ChildBand7", "CREDIT 2 TL", "Credit02 Amount", "Credit02 Count"},
    {"ChildBand8", "CREDIT 3 TL", "Credit03 Amount", "Credit03 Count"},
    {"ChildBand9", "CREDIT 4 TL", "Credit04 Amount", "Credit04 Count"},
    {"ChildBand10", "Food Stamp", "FdStmp Amount", "FdStmp Count"},
    {"ChildBand11", "CASH ID", "Cash Id Amount", nullptr},
    {"ChildBand12", "CHECK ID", "Check Id Amount", "Check Id Count"},
    {"ChildBand13", "CHG ID", "Chg Id Amount", "Chg Id Count"},
    {"ChildBand14", "MISC ID", "Misc Id Amount", "Misc Id Count"},
    {"ChildBand15", "CPN ID", "CPN Id Amount", "CPN Id Count"},
    {"ChildBand16", "CREDIT 1 ID", "Crdt Id01 Amount", "Crdt Id01 Count"},
    {"ChildBand17", "CREDIT 2 ID", "Crdt Id02 Amount", "Crdt Id02 Count"},
    {"ChildBand18", "CREDIT 3 ID", "Crdt Id03 Amount", "Crdt Id03 Count"},
    {"ChildBand19", "CREDIT 4 ID", "Crdt Id04 Amount", "Crdt Id04 Count"},
    {"ChildBand20", "Food Stamp ID", "FdStmp Id Amount", "FdStmp Id Count"},
    {"ChildBand28", "Food Stamp Change", "FdStmp Chg Amount", nullptr},
    {"ChildBand21", "PB TL", "PB tl Amount", "PB tl Count"},
    {"ChildBand23", "CUR 1", "Cur01 Amount", "Cur01 Count"},
    {"ChildBand24", "CUR 2", "Cur02 Amount", "Cur02 Count"},
    {"ChildBand25", "CUR 3", "Cur03 Amount", "Cur03 Count"},
    {"ChildBand26", "CUR 4", "Cur04 Amount", "Cur04 Count"},
    {"ChildBand27", "CUR 5", "Cur05 Amount", "Cur05 Count"},
};

// The Zero Skip rule of one line band over its amount and count.
ReportBand::BeforePrintFn zeroSkipLine(TQrEcrRpt& form, const char* amount, const char* count)
{
    return [&form, amount, count](ReportBand&, bool& print) {
        print = count ? !form.ZeroSkipped({count, amount}) : !form.ZeroSkipped({amount});
    };
}

} // namespace

TQrEcrRptTecMedia::TQrEcrRptTecMedia(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Media Sales Report"));
    AddPolledRegisterRow({.RegCaption = "Reg No:"});

    AddColumnHeads({{"Counter", 69.8}, {"Amount", 120.7}});

    DetailBand1->SetHeight(7.1);
    for (const MediaLine& line : kMediaLines) {
        const QString name = QLatin1String(line.Band);
        ReportBand* band = name == QLatin1String("DetailBand1") ? DetailBand1 : DetailBand1->AddChild(name, 7.1);
        band->BeforePrint = zeroSkipLine(*this, line.Amount, line.Count);
        band->AddLabel(QStringLiteral("lbl") + name, QLatin1String(line.Caption), 6.3, 1.0);
        if (line.Count)
            band->AddField(QStringLiteral("cnt") + name, QLatin1String(line.Count), 72, 1.0);
        band->AddField(QStringLiteral("amt") + name, QLatin1String(line.Amount), 122.8, 1.0);
    }
}

TQrEcrRptTecAllMedia::TQrEcrRptTecAllMedia(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("All Media Sales Report"));
    AddPolledRegisterRow({});

    AddColumnHeads({{"Amount", 50}, {"Counter", 90.2}});

    DetailBand1->SetHeight(7.7);
    DetailBand1->BeforePrint = zeroSkipLine(*this, "Media Amount", "Media Count");
    DetailBand1->AddLabel(QStringLiteral("QRLabel15"), QStringLiteral("Media Amount"), 4.2, 1.0);
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Media Amount"), 50.8, 1.0);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Media Count"), 94.5, 1.0);

    ReportBand* cash = DetailBand1->AddChild(QStringLiteral("ChildBand1"), 7.7);
    cash->BeforePrint = zeroSkipLine(*this, "CashId Amount", nullptr);
    cash->AddLabel(QStringLiteral("QRLabel16"), QStringLiteral("Cash Id Amount"), 4.2, 1.0);
    cash->AddField(QStringLiteral("QRDBText14"), QStringLiteral("CashId Amount"), 50.8, 1.0);
}
