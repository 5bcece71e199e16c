/*
 * Builds the schedule listing report. It sets four headed columns at fixed offsets, then adds one
 * row for each id that loads, with its flags as True or False and its event lines fitted into a
 * memo. Ids that fail to load are skipped and get no row.
 */
#include "ScheduleQr.h"

#include "ScheduleUnit.h"
#include "ScriptQr.h"

TQrSchedule::TQrSchedule(const QStringList& scheduleIds) : TListingReport(QStringLiteral("Schedule Listing"), false)
{
    AddColumnHeaders({QStringLiteral("Schedule Id"), QStringLiteral("Auto Export"), QStringLiteral("Auto Report"),
                      QStringLiteral("Events")},
                     {0, 52, 74, 96});
    AddListingDetail(*this, {{QStringLiteral("Id"), 0}, {QStringLiteral("AutoExport"), 52}, {QStringLiteral("AutoReport"), 74}},
                     96);
    const double height = ListingReportHeight(*this);
    auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    for (const QString& id : scheduleIds) {
        std::unique_ptr<tSchedule> s = LoadScheduleById(id);
        if (!s)
            continue;
        QStringList lines;
        // Events are numbered from 1 and listed in their stored order.
        for (int i = 1; i <= s->EventCount(); ++i)
            lines << s->Event(i)->GetListText();
        // The lines are fitted using 31 and the band height measured once before the loop. The row
        // takes the fitted text, band and memo.
        const TListingMemo memo = FitListingMemo(lines, 31, height);
        Rows().AppendRow({s->ScheduleId, flag(s->AutoExport), flag(s->AutoReport), memo.Text, memo.Band, memo.Memo});
    }
}
