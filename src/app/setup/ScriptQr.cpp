/*
 * AddListingDetail declares the rows' fields and a detail band whose height, and its memo's,
 * follow each row's Band and Memo values as it prints. TQrScript fills one row per readable script
 * with its id and its action titles fitted by FitListingMemo.
 */
#include "ScriptQr.h"

#include "ScrptUnit.h"

void AddListingDetail(TListingReport& report, const std::vector<std::pair<QString, double>>& fields, double memoLeft)
{
    MemoryDataSource& rows = report.Rows();
    for (const auto& [name, left] : fields)
        rows.AddField(name, ReportFieldKind::String);
    rows.AddField(QStringLiteral("Lines"), ReportFieldKind::String);
    rows.AddField(QStringLiteral("Band"), ReportFieldKind::Number);
    rows.AddField(QStringLiteral("Memo"), ReportFieldKind::Number);
    ReportBand* detail = report.AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 32 * ListingUnitMm);
    for (const auto& [name, left] : fields)
        detail->AddField(QStringLiteral("qr") + name, name, left, 1);
    ReportItem& memo = detail->AddField(QStringLiteral("qrLines"), QStringLiteral("Lines"), memoLeft, 1);
    // Runs before each band prints and reads the current row, so every script's band takes its own
    // height.
    detail->BeforePrint = [&rows, &memo](ReportBand& band, bool&) {
        band.SetHeight(FieldAsFloat(rows.FieldValue(QStringLiteral("Band"))) * ListingUnitMm);
        memo.SetHeight(FieldAsFloat(rows.FieldValue(QStringLiteral("Memo"))) * ListingUnitMm);
    };
}

TQrScript::TQrScript(const QStringList& scriptIds, const tMachine* machine)
    : TListingReport(QStringLiteral("Script Listing"), false)
{
    AddColumnHeaders({QStringLiteral("Script Id"), QStringLiteral("Actions")}, {0, 70});
    AddListingDetail(*this, {{QStringLiteral("Id"), 0}}, 70);
    const double height = ListingReportHeight(*this);
    for (const QString& id : scriptIds) {
        std::unique_ptr<tScrpt> script = LoadScript(id, machine);
        // A script that LoadScript cannot return is left out.
        if (!script)
            continue;
        QStringList titles;
        for (int i = 1; i <= script->ActionCount(); ++i)
            titles << script->Action(i)->DispTitle();
        const TListingMemo memo = FitListingMemo(titles, 32, height);
        // The values follow the field order set by AddListingDetail: Id, Lines, Band, Memo.
        Rows().AppendRow({script->ScrptID, memo.Text, memo.Band, memo.Memo});
    }
}
