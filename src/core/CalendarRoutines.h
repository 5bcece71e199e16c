#pragma once
// Calendar rules: which schedules run on which day.
//
// Two text files in the data folder decide it. "calendar.txt" names
// schedules for single days: line 1 is a base date, every further line a
// day offset from it, "=", and the schedule ids of that day separated by
// TAB. "autosets.txt" holds automatic schedule sets, one per line: the
// schedule ids (TAB-separated), "=", start date, ",", end date, ",", kind,
// then the kind's fields, each after a ",":
//   kind 1 daily:   "1" every day | "0" "," weekday mask | d (>= 2) every d days from the start
//   kind 2 weekly:  n "," weekday mask: the mask's days in every n-th week (Sunday to Saturday),
//                   counting from the week that holds the start date
//   kind 3 monthly: the day of the month
// A weekday mask is 7 characters, Sunday first; "0" is off, anything else on.
// Dates in all three calendar files ("colors.txt" too) are written "M/d/yyyy";
// an older file's two-digit year reads as 19yy when its first digit is 9
// and as 20yy otherwise.
//
// A rule is expanded over a window of 61 days (offsets 0 to 60) from a base
// date. Sets of schedules are sets of positions in the list of stored
// schedule ids, as many as there are schedules.
//
// Every routine is a plain function without state; none reads the clock:
// the caller passes the day it asks about.

#include "SysUtils.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <vector>

// A set of positions in the schedule id list (position k: the k-th id),
// without an upper bound. Two sets are equal when they hold the same positions.
class TScheduleSet {
public:
    TScheduleSet& set(size_t k);
    TScheduleSet& reset(size_t k);
    bool test(size_t k) const { return k < m_bits.size() && m_bits[k]; }
    bool none() const { return m_bits.empty(); }
    bool any() const { return !m_bits.empty(); }
    size_t count() const;
    // One past the highest position held (0 for the empty set).
    size_t size() const { return m_bits.size(); }
    TScheduleSet& operator|=(const TScheduleSet& other);
    bool operator==(const TScheduleSet& other) const { return m_bits == other.m_bits; }

private:
    std::vector<bool> m_bits; // never ends in false
};

// Bit i: the base date plus i days; only bits 0 to 60 are ever set.
using TDaySet = std::bitset<256>;

inline constexpr int CalendarWindowDays = 61;

inline const QString CalendarFileName = QStringLiteral("calendar.txt");
inline const QString AutoSetsFileName = QStringLiteral("autosets.txt");

// One automatic schedule set line, parsed.
struct TCalendarEntry {
    TDateTime Start = 0; // whole days
    TDateTime End = 0;
    int Kind = 0;        // 1 daily, 2 weekly, 3 monthly; any other kind never fires
    // Daily: 1 every day, 0 on the mask's weekdays, d >= 2 every d days.
    // Weekly: every n weeks (n >= 1). Monthly: the day of the month.
    // A daily or weekly value outside those ranges makes a rule that never fires.
    int N = 0;
    std::array<bool, 7> Weekdays{}; // Sunday first; daily 0 and weekly only

    bool operator==(const TCalendarEntry&) const = default;
};

// "M/d/yyyy", the one date format of the calendar files.
QString CalendarDateToStr(TDateTime date);
// Reads "M/d/yyyy" (month and day of one or two digits, a four-digit year,
// or a two-digit one: "9x" is 199x, any other 20xx); EConvertError
// "'%s' is not a valid date" otherwise. The result is a whole day.
TDateTime CalendarStrToDate(const QString& text);

// Parses an "autosets.txt" line. Errors (EConvertError): a date or number
// that does not read ("'%s' is not a valid date", "'%s' is not a valid
// integer value"), a line without "=", a weekday mask shorter than 7 characters.
TCalendarEntry ParseCalendarEntry(const QString& line);
// The inverse of ParseCalendarEntry: the line for a set of the given names.
QString CalendarEntryLine(const QStringList& names, const TCalendarEntry& entry);

// Whether the rule fires on the given day (its whole day counts): the day
// lies in [start, end] and the rule's kind selects it. The single statement
// of the firing rules; CalendarDaySet expands it over a window.
bool CalendarRuleFires(const TCalendarEntry& rule, TDateTime day);
// The offsets i in 0..60 for which base + i is a firing day of the rule.
TDaySet CalendarDaySet(const TCalendarEntry& rule, TDateTime base);

// The positions in `ids` of TAB-separated names, matched without regard to
// letter case; names not in the list are left out.
TScheduleSet CalendarNamesSchedules(const QString& names, const QStringList& ids);
// The schedules that line `index` of the automatic-set lines names before its "=".
TScheduleSet CalendarEntrySchedules(const QStringList& lines, int index, const QStringList& ids);
// The names of a set's positions in schedule-list order, TAB-separated.
QString CalendarScheduleNames(const TScheduleSet& set, const QStringList& ids);

// Adds to `names` (unless already there, letter case aside) every id of
// `ids` that an automatic set firing on base + offset names; `setName`
// becomes the text before "=" of the last such set, "" when none fires.
// Only sets whose start and end enclose the base date are looked at.
void CalendarSchedulesForDay(const QStringList& ruleLines, const QStringList& ids, QStringList& names,
                             QString& setName, int offset, TDateTime base);

// Adds to `names`, in order and with repeats, the names that the calendar
// lines give for `date`: the first day line whose base date plus offset is
// that day; `entryText` is that line's text after "=" ("" when none).
// Errors (EConvertError): a base date or offset that does not read, a day
// line without "=" met before the matching one.
void FindAutoSetForDate(const QStringList& calendarLines, QStringList& names, QString& entryText, TDateTime date);

// The schedule names that fall on `date`: the calendar's names for that day
// (in order, repeats kept), then the ids of every automatic set that fires
// on it (each once, not repeating a name already there).
QStringList CalendarSchedulesForDate(const QStringList& calendarLines, const QStringList& autoSetLines,
                                     const QStringList& ids, TDateTime date);

// A calendar file as lines (CR LF, LF or CR end a line); a missing file is
// an empty list. EInOutError when the file exists but cannot be read. The
// files are Latin-1; one written with names beyond Latin-1 is UTF-8 (read
// as such when its bytes beyond ASCII are valid UTF-8).
QStringList LoadCalendarLines(const QString& path);
// Writes the lines, each ended by CR LF, replacing the file only once the
// whole text is written. EInOutError on failure (the old file is kept).
void SaveCalendarLines(const QString& path, const QStringList& lines);
