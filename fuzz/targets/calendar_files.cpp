// The calendar ("calendar.txt") and automatic-set ("autosets.txt") files:
// loaded, every set line parsed, and the schedules of a few days worked out.

#include "CalendarRoutines.h"
#include "Classes.h"
#include "FuzzTarget.h"

RUV_FUZZ_TARGET(calendar_files)
{
    Fuzz::Init();
    Fuzz::Input in(data, size);
    // The input is split in two: one piece for the calendar file, the rest for the automatic-set
    // file.
    const QString calendar = Fuzz::WriteScratch(CalendarFileName, in.Piece());
    const QString autoSets = Fuzz::WriteScratch(AutoSetsFileName, in.Rest());
    // A read failure of either file ends the input early.
    try {
        const QStringList days = LoadCalendarLines(calendar);
        const QStringList sets = LoadCalendarLines(autoSets);
        for (const QString& line : sets) {
            try {
                // Each set line is parsed on its own, so a line that fails to convert does not
                // stop the lines after it.
                const TCalendarEntry e = ParseCalendarEntry(line);
                (void)CalendarDaySet(e, CalendarStrToDate(QStringLiteral("12/1/2026")));
            } catch (const EConvertError&) {
            }
        }
        const QStringList ids{QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Month End")};
        // Dates are month/day/year; they include a leap day and a year end.
        for (const char* day : {"1/1/2026", "2/29/2028", "12/31/1999"}) {
            try {
                (void)CalendarSchedulesForDate(days, sets, ids, CalendarStrToDate(QString::fromLatin1(day)));
            } catch (const EConvertError&) {
            }
        }
    } catch (const EInOutError&) {
    }
    return 0;
}
