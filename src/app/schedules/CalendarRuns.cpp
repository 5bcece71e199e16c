/*
 * Keeps, per scheduling day, a TAB-joined list of schedule ids under a key built from the prefix
 * and the day's date. Recording appends an id only when it is absent, compared without regard to
 * case. It then prunes old keys. Reading splits the same value, so an absent key gives an empty
 * list.
 */
#include "CalendarRuns.h"

#include "CalendarRoutines.h"
#include "GlobalValues.h"

#include <cmath>

namespace {

const QString kRunsSection = QStringLiteral("CalendarFiles");
const QString kPrefix = QStringLiteral("Completed ");
constexpr int kKeepDays = 7;

QString keyOf(TDateTime day)
{
    // std::trunc drops the time of day, so every moment of one day maps to the same key.
    return kPrefix + CalendarDateToStr(std::trunc(day));
}

QStringList idsOf(SettingsFile& settings, TDateTime day)
{
    return settings.ReadString(keyOf(day), QString()).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
}

} // namespace

void RecordCalendarRun(const QString& schedId, TDateTime day)
{
    std::unique_ptr<SettingsFile> settings = OpenSettings(kRunsSection);
    QStringList ids = idsOf(*settings, day);
    if (!ids.contains(schedId, Qt::CaseInsensitive)) {
        ids << schedId;
        settings->WriteString(keyOf(day), ids.join(QLatin1Char('\t')));
    }
    for (const QString& key : settings->Ini().ReadSection(kRunsSection)) {
        if (!key.startsWith(kPrefix, Qt::CaseInsensitive))
            continue;
        TDateTime recorded = 0;
        try {
            recorded = CalendarStrToDate(key.mid(kPrefix.size()));
        } catch (const EConvertError&) {
            continue; // not one of ours
        }
        // The cut-off is measured from the day being recorded: recording the 10th removes a key
        // for the 2nd and keeps the 3rd.
        if (recorded < std::trunc(day) - kKeepDays)
            settings->DeleteKey(key);
    }
}

bool CalendarRunRecorded(const QString& schedId, TDateTime day)
{
    std::unique_ptr<SettingsFile> settings = OpenSettings(kRunsSection);
    return idsOf(*settings, day).contains(schedId, Qt::CaseInsensitive);
}
