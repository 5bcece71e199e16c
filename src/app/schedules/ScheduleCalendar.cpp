/*
 * Keeps the schedule calendar's model of one page of days and writes it back into the calendar,
 * colour and automatic-set lines. Calendar lines after the first are "distance=names", with the
 * distance counted in days from the date on the first line. BuildDaySets fills two per-day arrays
 * from those lines: the manual sets, and the shown sets, which also take every automatic set
 * firing that day. Page edits change both arrays, then changedDay saves them back into the lines
 * and prunes the colour schemes. ColorForDay adds a scheme on first need.
 */
#include "ScheduleCalendar.h"
#include "ScheduleCalendarShared.h"

#include "UiServices.h"

#include <algorithm>
#include <cmath>

namespace schedule_calendar {

const QChar Tab(u'\t');

qint64 wholeDay(TDateTime dt)
{
    // Drops the time of day, so two moments of one day give the same day number.
    return qint64(std::trunc(dt));
}

void error(const QString& text)
{
    Ui().MessageDlg(text, TMsgDlgType::mtError, mbOK, mrOk);
}

// The distance of a day line (the number before "=") and its names.
qint64 lineDistance(const QString& line)
{
    // Only the text before the first "=" is the distance, so "5" alone is read as distance 5 with
    // no names. Text that is not a number raises the conversion error that Open relies on.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return StrToInt(eq < 0 ? line : line.left(eq));
}

QString lineNames(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

// A colour line: the names before its last "=", the colour after it.
QString colorNames(const QString& line)
{
    // The colour follows the last "=", so "a=b=255" gives the names "a=b" and the colour 255. A
    // line with no "=" is all names, and its colour is read from empty text.
    const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

int colorValue(const QString& line)
{
    const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
    return StrToInt(eq < 0 ? QString() : line.mid(eq + 1));
}

QStringList sortedNames(QStringList names)
{
    // Stable, so names that differ only in letter case keep their input order.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

} // namespace schedule_calendar

// ---- ScheduleCalendar ---------------------------------------------------------------------

const std::array<int, 24> ScheduleCalendar::Palette = {
    8421631, 8454143, 8454016, 16744448, 12615935, 255,     12615808, 16711935,
    4210816, 4227327, 8421376, 8404992,  4194432,  8388863, 128,      8388736,
    16384,   8388608, 4210688, 8421504,  15317656, 11121112, 9096951, 10661227,
};

bool ScheduleCalendar::ReservedColor(int color)
{
    // CheckColor refuses these: the selected-day and empty-day colours and one more.
    return color == SelectedDayColor || color == 16776960 || color == EmptyDayColor;
}

ScheduleCalendar::ScheduleCalendar(QStringList calendar, QStringList scheduleNames, QStringList colors,
                                   QStringList autoSets, TCalendarToday today, TCalendarRandom random)
    : CalendarLines(std::move(calendar)), ScheduleNames(std::move(scheduleNames)), ColorLines(std::move(colors)),
      AutoSetLines(std::move(autoSets)), m_today(std::move(today)), m_random(std::move(random))
{
}

TDateTime ScheduleCalendar::Today() const
{
    return TDateTime(schedule_calendar::wholeDay(m_today()));
}

void ScheduleCalendar::Open()
{
    // Read everything once, so that a file that does not read stops the
    // calendar before anything changes.
    if (!CalendarLines.isEmpty())
        CalendarStrToDate(CalendarLines.first());
    for (qsizetype i = 1; i < CalendarLines.size(); ++i)
        schedule_calendar::lineDistance(CalendarLines[i]);
    for (const QString& line : std::as_const(ColorLines))
        schedule_calendar::colorValue(line);
    for (const QString& line : std::as_const(AutoSetLines))
        ParseCalendarEntry(line);
    m_pageStart = Today();
    BuildDaySets();
    m_clipboard = {};
}

void ScheduleCalendar::Close()
{
    SaveCalendar();
    fixDateLine();
}

void ScheduleCalendar::fixDateLine()
{
    // SaveCalendar always leaves a date line. A calendar with no day lines is therefore emptied,
    // not written as a bare date.
    if (CalendarLines.size() == 1)
        CalendarLines.clear();
    else if (!CalendarLines.isEmpty())
        CalendarLines[0] = CalendarDateToStr(Today());
}

QStringList ScheduleCalendar::Names(const TScheduleSet& set) const
{
    QStringList names;
    // Bit k of a set stands for ScheduleNames[k]. The loop stops at the shorter of the two.
    for (qsizetype k = 0; k < ScheduleNames.size() && size_t(k) < set.size(); ++k)
        if (set.test(size_t(k)))
            names << ScheduleNames[k];
    return names;
}

int ScheduleCalendar::ScheduleIndex(const QString& name) const
{
    for (qsizetype k = 0; k < ScheduleNames.size(); ++k)
        if (ScheduleNames[k].compare(name, Qt::CaseInsensitive) == 0)
            return int(k);
    return -1;
}

void ScheduleCalendar::BuildDaySets()
{
    using namespace schedule_calendar;
    const qint64 page = wholeDay(m_pageStart);
    // Rebases distances onto the page. With the base date 10 days before the page start, a line at
    // distance 12 lands on page day 2.
    const qint64 shift = CalendarLines.isEmpty() ? 0 : page - wholeDay(CalendarStrToDate(CalendarLines.first()));
    m_manual.fill({});
    m_shown.fill({});
    for (qsizetype i = 1; i < CalendarLines.size(); ++i) {
        const qint64 d = lineDistance(CalendarLines[i]) - shift;
        // Lines before or past the page window do not reach the arrays.
        if (d < 0 || d >= CalendarWindowDays)
            continue;
        const TScheduleSet set = CalendarNamesSchedules(lineNames(CalendarLines[i]), ScheduleNames);
        // Calendar lines feed both arrays. Automatic sets, below, feed only the shown one.
        m_manual[size_t(d)] |= set;
        m_shown[size_t(d)] |= set;
    }
    for (qsizetype i = 0; i < AutoSetLines.size(); ++i) {
        const TCalendarEntry rule = ParseCalendarEntry(AutoSetLines[i]);
        const TScheduleSet set = CalendarEntrySchedules(AutoSetLines, int(i), ScheduleNames);
        // Skips rules whose start-to-end span misses the page window entirely.
        if (wholeDay(rule.End) < page || wholeDay(rule.Start) > page + CalendarWindowDays - 1)
            continue;
        // Bit d is set for each page day d on which the rule fires.
        const TDaySet days = CalendarDaySet(rule, m_pageStart);
        for (int d = 0; d < CalendarWindowDays; ++d)
            if (days.test(size_t(d)))
                m_shown[size_t(d)] |= set;
    }
}

void ScheduleCalendar::SaveCalendar()
{
    using namespace schedule_calendar;
    const qint64 today = wholeDay(Today()), page = wholeDay(m_pageStart);
    if (CalendarLines.isEmpty())
        CalendarLines << CalendarDateToStr(Today());
    // Old distances are measured from the stored date. An empty calendar first gets today's date,
    // so the base is today.
    const qint64 base = wholeDay(CalendarStrToDate(CalendarLines.first()));
    QStringList lines{CalendarDateToStr(Today())};
    for (qsizetype i = 1; i < CalendarLines.size(); ++i) {
        const qint64 date = base + lineDistance(CalendarLines[i]);
        // Days before today are dropped. Days inside the page are dropped too, because the manual
        // sets below replace them.
        if (date < today || (date >= page && date < page + CalendarWindowDays))
            continue;
        // Rebased onto today: with the base 3 days before today, distance 5 is written as
        // "2=names".
        lines << QString::number(date - today) + QLatin1Char('=') + lineNames(CalendarLines[i]);
    }
    for (int d = 0; d < CalendarWindowDays; ++d) {
        // A page left open past midnight: its days before today are gone.
        if (m_manual[size_t(d)].none() || page + d < today)
            continue;
        // Page day 4 of a page that starts 10 days after today is written as "14=names".
        lines << QString::number(page - today + d) + QLatin1Char('=') + CalendarScheduleNames(m_manual[size_t(d)], ScheduleNames);
    }
    CalendarLines = lines;
}

TScheduleSet ScheduleCalendar::lineSchedules(const QString& line) const
{
    return CalendarNamesSchedules(schedule_calendar::colorNames(line), ScheduleNames);
}

int ScheduleCalendar::schemeOf(const TScheduleSet& set) const
{
    // Exact set equality is needed; the first matching line wins.
    for (qsizetype i = 0; i < ColorLines.size(); ++i)
        if (lineSchedules(ColorLines[i]) == set)
            return int(i);
    return -1;
}

TScheduleSet ScheduleCalendar::SchemeSchedules(int index) const
{
    return lineSchedules(ColorLines.at(index));
}

int ScheduleCalendar::SchemeColor(int index) const
{
    return schedule_calendar::colorValue(ColorLines.at(index));
}

int ScheduleCalendar::ColorForDay(int day)
{
    const TScheduleSet& set = m_shown.at(size_t(day));
    if (set.none())
        return EmptyDayColor;
    if (const int scheme = schemeOf(set); scheme >= 0)
        return SchemeColor(scheme);
    int color = -1;
    // The first palette colour no scheme holds. The random source is used only when all 24 are
    // taken.
    for (int c : Palette) {
        bool used = false;
        for (int i = 0; i < SchemeCount() && !used; ++i)
            used = SchemeColor(i) == c;
        if (!used) {
            color = c;
            break;
        }
    }
    if (color < 0)
        color = m_random(RandomColorBound);
    ColorLines << CalendarScheduleNames(set, ScheduleNames) + QLatin1Char('=') + QString::number(color);
    if (SchemesChanged)
        SchemesChanged();
    return color;
}

void ScheduleCalendar::PruneColorSchemes()
{
    // Collects every combination still in use: all calendar lines, including those off the page,
    // all automatic sets, and every shown page day.
    std::vector<TScheduleSet> used;
    for (qsizetype i = 1; i < CalendarLines.size(); ++i)
        used.push_back(CalendarNamesSchedules(schedule_calendar::lineNames(CalendarLines[i]), ScheduleNames));
    for (qsizetype i = 0; i < AutoSetLines.size(); ++i)
        used.push_back(CalendarEntrySchedules(AutoSetLines, int(i), ScheduleNames));
    used.insert(used.end(), m_shown.begin(), m_shown.end());
    // Walks backward so that removeAt does not shift lines not yet visited.
    for (qsizetype i = ColorLines.size() - 1; i >= 0; --i) {
        // A scheme of no stored schedule colours no day: it goes too.
        const TScheduleSet set = lineSchedules(ColorLines[i]);
        if (set.none() || std::find(used.begin(), used.end(), set) == used.end())
            ColorLines.removeAt(i);
    }
    if (SchemesChanged)
        SchemesChanged();
}

void ScheduleCalendar::changedDay()
{
    // Saving first turns an emptied day into a missing line, so pruning sees its old combination
    // as gone.
    SaveCalendar();
    PruneColorSchemes();
}

void ScheduleCalendar::PlaceSchedule(int day, int schedule)
{
    m_manual.at(size_t(day)).set(size_t(schedule));
    m_shown.at(size_t(day)).set(size_t(schedule));
    changedDay();
}

void ScheduleCalendar::RemoveSchedule(int day, int schedule)
{
    m_manual.at(size_t(day)).reset(size_t(schedule));
    m_shown.at(size_t(day)).reset(size_t(schedule));
    changedDay();
}

void ScheduleCalendar::MoveSchedule(int fromDay, int toDay, int schedule)
{
    m_manual.at(size_t(fromDay)).reset(size_t(schedule));
    m_shown.at(size_t(fromDay)).reset(size_t(schedule));
    m_manual.at(size_t(toDay)).set(size_t(schedule));
    m_shown.at(size_t(toDay)).set(size_t(schedule));
    changedDay();
}

void ScheduleCalendar::CopyDay(int day)
{
    // Copies the shown set. Automatic schedules included in it become manual on the day they are
    // pasted to.
    m_clipboard = m_shown.at(size_t(day));
}

void ScheduleCalendar::CutDay(int day)
{
    CopyDay(day);
    // The shown set is emptied as well. A day's automatic schedules reappear only at the next
    // BuildDaySets.
    m_manual.at(size_t(day)) = {};
    m_shown.at(size_t(day)) = {};
    changedDay();
}

void ScheduleCalendar::PasteDay(int day)
{
    m_manual.at(size_t(day)) |= m_clipboard;
    m_shown.at(size_t(day)) |= m_clipboard;
    changedDay();
}

void ScheduleCalendar::ClearCalendar()
{
    CalendarLines.clear();
    m_manual.fill({});
    m_shown.fill({});
    // With no lines and empty manual sets, this leaves only today's date line.
    SaveCalendar();
    BuildDaySets();
}

void ScheduleCalendar::NextPage()
{
    // Saved before the page moves; otherwise BuildDaySets would refill the arrays from lines that
    // lack the old page's edits.
    SaveCalendar();
    m_pageStart = m_pageStart + CalendarWindowDays;
    BuildDaySets();
    fixDateLine();
}

void ScheduleCalendar::PrevPage()
{
    SaveCalendar();
    // Never before today. From a page that starts 30 days ahead, one step back gives today.
    m_pageStart = std::max(Today(), TDateTime(m_pageStart - CalendarWindowDays));
    BuildDaySets();
    fixDateLine();
}

bool ScheduleCalendar::CheckColor(int color) const
{
    // Reserved colours are checked first. A colour any scheme holds, the edited one included, is
    // refused next.
    if (ReservedColor(color)) {
        schedule_calendar::error(QStringLiteral("This color is reserved by the system!"));
        return false;
    }
    for (int i = 0; i < SchemeCount(); ++i)
        if (SchemeColor(i) == color) {
            schedule_calendar::error(QStringLiteral("Color already in use"));
            return false;
        }
    return true;
}

bool ScheduleCalendar::SetDayColor(int day, int color)
{
    const TScheduleSet& set = m_shown.at(size_t(day));
    if (set.none() || !CheckColor(color))
        return false;
    const QString line = CalendarScheduleNames(set, ScheduleNames) + QLatin1Char('=') + QString::number(color);
    // Replaces the existing scheme of this combination, else appends a new one.
    if (const int scheme = schemeOf(set); scheme >= 0)
        ColorLines[scheme] = line;
    else
        ColorLines << line;
    return true;
}

bool ScheduleCalendar::SetSchemeColor(int index, int color)
{
    if (!CheckColor(color))
        return false;
    // The names are rewritten from the parsed set, so the line keeps schedule-list order.
    ColorLines[index] = CalendarScheduleNames(SchemeSchedules(index), ScheduleNames) + QLatin1Char('=') + QString::number(color);
    return true;
}

void ScheduleCalendar::DeleteScheme(int index)
{
    // Saved first, so the page's edits are in the lines searched below.
    SaveCalendar();
    const TScheduleSet set = SchemeSchedules(index);
    bool deleted = false;
    for (qsizetype i = CalendarLines.size() - 1; i >= 1; --i)
        if (CalendarNamesSchedules(schedule_calendar::lineNames(CalendarLines[i]), ScheduleNames) == set) {
            CalendarLines.removeAt(i);
            deleted = true;
        }
    for (qsizetype i = AutoSetLines.size() - 1; i >= 0; --i)
        if (CalendarEntrySchedules(AutoSetLines, int(i), ScheduleNames) == set) {
            AutoSetLines.removeAt(i);
            deleted = true;
        }
    // BuildDaySets leaves ColorLines alone, so index still points at the scheme removed next.
    if (deleted)
        BuildDaySets();
    ColorLines.removeAt(index);
}
