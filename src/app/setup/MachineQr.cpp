#include "MachineQr.h"

#include "MachineUnit.h"

namespace {

struct Column {
    const char* Caption;
    const char* Field;
    double Left;
};

const Column kColumns[] = {
    {"Id", "Id", 0},            {"Store", "Store", 40},  {"Machine", "Machine", 52}, {"ROM ", "ROM", 66},
    {"Prog Id", "ProgId", 92},  {"Mfg.", "Mfg", 122},     {"Model", "Model", 138},    {"Port", "Port", 158},
    {"Baud", "Baud", 198},      {"Switch Type", "SwitchType", 212}, {"Switch", "Switch", 240},
};

} // namespace

TQrMachine::TQrMachine(const QStringList& machineIds) : TListingReport(QStringLiteral("Machine Listing"), true)
{
    // Eleven columns across the page: the lines in 8 point.
    SetFont(ReportFont{QStringLiteral("Arial"), 8});
    QStringList captions;
    std::vector<double> lefts;
    for (const Column& c : kColumns) {
        captions << QString::fromLatin1(c.Caption);
        lefts.push_back(c.Left);
        Rows().AddField(QString::fromLatin1(c.Field), ReportFieldKind::String);
    }
    AddColumnHeaders(captions, lefts);
    ReportBand* detail = AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 5);
    for (const Column& c : kColumns)
        detail->AddField(QStringLiteral("qr") + QString::fromLatin1(c.Field), QString::fromLatin1(c.Field), c.Left, 0);

    for (const QString& id : machineIds) {
        std::unique_ptr<tMachine> m = GetMachine(id);
        if (!m)
            continue;
        const tEcr* ecr = m->GetEcr();
        Rows().AppendRow({m->MachineId, QString::number(m->StoreNumber), QString::number(m->MachineNumber),
                          ecr ? ecr->RomName() : QString(), m->ProgramID, ecr ? ecr->MfgName() : QString(),
                          ecr ? ecr->ModelName() : QString(), m->CommPort, QString::number(m->BaudRate),
                          m->SwitchType, QString::number(m->SwitchNumber)});
    }
}
