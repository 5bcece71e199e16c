/*
 * Reads each listed machine by its id into a line of eleven texts and sizes each column from its
 * heading and values. It narrows the free-text columns together when the line is wider than the
 * band. It then places the headings and detail items at the columns' left edges and stores each
 * line, cut to its columns, as a row.
 */
#include "MachineQr.h"

#include "MachineMaint.h"
#include "MachineUnit.h"
#include "ReportOutput.h"

#include <algorithm>

namespace {

// Caption is the heading; Field names the row field, and with "qr" before it, the detail item that
// shows it.
struct MachineQrColumn {
    const char* Caption;
    const char* Field;
    // The widest value the field can hold, for the columns whose values
    // are bounded; empty for free texts, which share the room that is left.
    QString Widest;
};

// Millimetres between two columns.
constexpr double kMachineQrGap = 2.5;

std::vector<MachineQrColumn> machineQrColumns()
{
    // The longer of the two decimal texts by character count, e.g. 0..255 gives "255" and
    // 0..2147483647 gives "2147483647".
    const auto widestNumber = [](int low, int high) {
        const QString a = QString::number(low), b = QString::number(high);
        return a.size() > b.size() ? a : b;
    };
    using E = MachineEditor;
    // The longest switch type name by character count; on a tie the first one is kept.
    QString widestSwitchType;
    for (const QString& t : E::SwitchTypes())
        if (t.size() > widestSwitchType.size())
            widestSwitchType = t;
    // The highest position any switch type accepts, so one column fits every type's numbers.
    int widestSwitch = 0;
    for (const QString& t : E::SwitchTypes())
        widestSwitch = std::max(widestSwitch, E::SwitchNumberRange(t).High);
    // This order must match the order of the values pushed for each machine in TQrMachine, as both
    // are read by column index.
    return {
        {"Id", "Id", {}},
        {"Store", "Store", widestNumber(E::StoreNumberRange.Low, E::StoreNumberRange.High)},
        {"Machine", "Machine", widestNumber(E::MachineNumberRange.Low, E::MachineNumberRange.High)},
        {"ROM ", "ROM", {}},
        {"Prog Id", "ProgId", {}},
        {"Mfg.", "Mfg", {}},
        {"Model", "Model", {}},
        {"Port", "Port", {}},
        {"Baud", "Baud", E::BaudRates().last()},
        {"Switch Type", "SwitchType", widestSwitchType},
        {"Switch", "Switch", QString::number(widestSwitch)},
    };
}

} // namespace

TQrMachine::TQrMachine(const QStringList& machineIds) : TListingReport(QStringLiteral("Machine Listing"), true)
{
    // Eleven columns across the page: the lines in 8 point.
    const ReportFont font{QStringLiteral("Arial"), 8};
    ReportFont bold = font;
    bold.Bold = true;
    SetFont(font);
    const std::vector<MachineQrColumn> columns = machineQrColumns();

    std::vector<QStringList> lines;
    for (const QString& id : machineIds) {
        std::unique_ptr<tMachine> m = GetMachine(id);
        // A machine that GetMachine cannot return is left out of the listing.
        if (!m)
            continue;
        // Without a register model the ROM, Mfg. and Model texts stay empty.
        const tEcr* ecr = m->GetEcr();
        lines.push_back({m->MachineId, QString::number(m->StoreNumber), QString::number(m->MachineNumber),
                         ecr ? ecr->RomName() : QString(), m->ProgramID, ecr ? ecr->MfgName() : QString(),
                         ecr ? ecr->ModelName() : QString(), m->CommPort, QString::number(m->BaudRate),
                         m->SwitchType, QString::number(m->SwitchNumber)});
    }

    // Each column as wide as its heading and its widest value (what the
    // field can hold, or for free texts what the lines hold).
    std::vector<double> widths(columns.size());
    // fixed sums the bounded columns and wanted sums the free-text ones; only the free texts are
    // narrowed below.
    double fixed = 0, wanted = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        double w = TextWidthMm(bold, QString::fromLatin1(columns[c].Caption));
        if (!columns[c].Widest.isEmpty())
            w = std::max(w, TextWidthMm(font, columns[c].Widest));
        else
            for (const QStringList& line : lines)
                w = std::max(w, TextWidthMm(font, line[qsizetype(c)]));
        widths[c] = w;
        (columns[c].Widest.isEmpty() ? wanted : fixed) += w;
    }
    // When the free texts do not fit, the widest of them give way first:
    // each is held to one common limit, chosen so that they fill the room.
    const double room = BandWidth() - kMachineQrGap * double(columns.size() - 1) - fixed;
    if (wanted > room) {
        std::vector<double> free;
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c].Widest.isEmpty())
                free.push_back(widths[c]);
        std::sort(free.begin(), free.end());
        double limit = 0, below = 0;
        for (size_t i = 0; i < free.size(); ++i) {
            // The room not taken by the narrower columns, shared equally by the rest. E.g. room 60
            // and sorted widths 10, 20, 50 give limits 20, 25 and then 30, which stops at 50, so
            // the widest is held to 30 and 10+20+30 fills 60. As the widths sum to more than the
            // room, the last step always ends the loop.
            limit = (room - below) / double(free.size() - i);
            if (limit <= free[i])
                break;
            below += free[i];
        }
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c].Widest.isEmpty())
                widths[c] = std::min(widths[c], std::max(limit, TextWidthMm(bold, QString::fromLatin1(columns[c].Caption))));
    }

    QStringList captions;
    std::vector<double> lefts;
    double left = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        captions << QString::fromLatin1(columns[c].Caption);
        lefts.push_back(left);
        left += widths[c] + kMachineQrGap;
        // Row fields are declared in column order, the order of each appended line's values.
        Rows().AddField(QString::fromLatin1(columns[c].Field), ReportFieldKind::String);
    }
    AddColumnHeaders(captions, lefts);
    ReportBand* detail = AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 5);
    for (size_t c = 0; c < columns.size(); ++c)
        detail->AddField(QStringLiteral("qr") + QString::fromLatin1(columns[c].Field),
                         QString::fromLatin1(columns[c].Field), lefts[c], 0)
            .SetWidth(widths[c]);

    for (QStringList& line : lines) {
        for (size_t c = 0; c < columns.size(); ++c)
            line[qsizetype(c)] = FitTextMm(font, line[qsizetype(c)], widths[c]);
        Rows().AppendRow(QVariantList(line.begin(), line.end()));
    }
}
