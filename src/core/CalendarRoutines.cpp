/*
 * Parses, evaluates and stores the schedule calendar. Rule lines look like
 * "names=start,end,kind,…", where the names are schedule ids joined by TAB. A calendar file holds
 * a base date, then "offset=names" lines. ParseCalendarEntry and CalendarEntryLine turn a rule
 * line into a TCalendarEntry and back. CalendarRuleFires judges a single day, CalendarDaySet
 * applies it across the window, and CalendarSchedulesForDate appends the names of every rule that
 * fires to the names the calendar gives for that date. TScheduleSet is a bit set that grows as
 * needed, indexed by a schedule's position in the ids list.
 */
#include "CalendarRoutines.h"

#include "Classes.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace {

const QChar Tab(u'\t');

qint64 wholeDay(TDateTime dt)
{
    // Dropping the fraction removes the time of day, so every comparison works on whole days.
    return qint64(std::trunc(dt));
}

// Sunday = 0 ... Saturday = 6.
int dayOfWeek(qint64 day)
{
    // QDate numbers Monday 1 through Sunday 7; taking that modulo 7 turns Sunday into 0.
    return DateTimeToQDate(TDateTime(day)).dayOfWeek() % 7;
}

int dayOfMonth(qint64 day)
{
    return DateTimeToQDate(TDateTime(day)).day();
}

// The first position of a name in a list, letter case aside; -1 when absent.
qsizetype indexOfText(const QStringList& list, const QString& name)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

[[noreturn]] void badLine(const QString& what, const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, what));
}

// The comma-separated fields of a rule line after its "=".
class FieldReader {
public:
    explicit FieldReader(QString text) : m_text(std::move(text)) {}

    // The text up to the next "," or the end; the reader moves past the comma.
    QString Next()
    {
        const qsizetype from = m_pos;
        qsizetype comma = m_text.indexOf(QLatin1Char(','), from);
        m_afterComma = comma >= 0;
        if (comma < 0)
            comma = m_text.size();
        m_pos = comma + 1;
        // Once the text is used up, each further call returns an empty string.
        return m_text.mid(from, comma - from);
    }
    // Everything not read yet.
    QString Rest() const { return m_pos < m_text.size() ? m_text.mid(m_pos) : QString(); }
    // The 7 characters after the comma that ended the last field.
    std::array<bool, 7> Weekdays() const
    {
        // The mask is only taken when the last field ended at a comma; a field that ran to the end
        // of the text leaves nothing to read.
        const QString mask = m_afterComma ? m_text.mid(m_pos, 7) : QString();
        if (mask.size() < 7)
            badLine(QStringLiteral("weekday mask"), mask);
        std::array<bool, 7> days{};
        for (int j = 0; j < 7; ++j)
            days[size_t(j)] = mask[j] != QLatin1Char('0');
        return days;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
    bool m_afterComma = false;
};

QString maskText(const std::array<bool, 7>& days)
{
    QString s;
    for (bool on : days)
        s += on ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

TScheduleSet& TScheduleSet::set(size_t k)
{
    // The bit vector grows on demand, so setting k = 5 on an empty set gives 6 bits.
    if (k >= m_bits.size())
        m_bits.resize(k + 1, false);
    m_bits[k] = true;
    return *this;
}

TScheduleSet& TScheduleSet::reset(size_t k)
{
    if (k < m_bits.size()) {
        m_bits[k] = false;
        // Trailing false bits are dropped, so after a reset size() is one past the highest set
        // bit, or 0.
        while (!m_bits.empty() && !m_bits.back())
            m_bits.pop_back();
    }
    return *this;
}

size_t TScheduleSet::count() const
{
    return size_t(std::count(m_bits.begin(), m_bits.end(), true));
}

TScheduleSet& TScheduleSet::operator|=(const TScheduleSet& other)
{
    if (other.m_bits.size() > m_bits.size())
        m_bits.resize(other.m_bits.size(), false);
    for (size_t k = 0; k < other.m_bits.size(); ++k)
        if (other.m_bits[k])
            m_bits[k] = true;
    return *this;
}

QString CalendarDateToStr(TDateTime date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    // Written as month/day/year with the year padded to four digits.
    return QStringLiteral("%1/%2/%3").arg(m).arg(d).arg(y, 4, 10, QLatin1Char('0'));
}

TDateTime CalendarStrToDate(const QString& text)
{
    static const QRegularExpression format(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})$"));
    const auto m = format.match(text);
    TDateTime date = 0;
    const QString yearText = m.captured(3);
    int year = yearText.toInt();
    if (yearText.size() == 2)
        year += yearText.startsWith(QLatin1Char('9')) ? 1900 : 2000;
    // The year is worked out before the match is checked, but a failed match still raises here.
    if (!m.hasMatch() || !TryEncodeDate(year, m.captured(1).toInt(), m.captured(2).toInt(), date))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

TCalendarEntry ParseCalendarEntry(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        badLine(QStringLiteral("automatic schedule set"), line);
    FieldReader fields(line.mid(eq + 1));
    TCalendarEntry e;
    e.Start = CalendarStrToDate(fields.Next());
    e.End = CalendarStrToDate(fields.Next());
    e.Kind = StrToInt(fields.Next());
    switch (e.Kind) {
    // Kind 1 reads one number, d. A d of 0 is followed by a weekday mask, 1 means every day, 2 or
    // more means every d days, and any negative value is stored as -1.
    case 1: {
        const int d = StrToInt(fields.Next());
        if (d == 0)
            e.Weekdays = fields.Weekdays();
        e.N = d >= 0 ? d : -1; // a negative interval never fires
        break;
    }
    case 2:
        e.N = StrToInt(fields.Next());
        e.Weekdays = fields.Weekdays();
        break;
    // Kind 3 takes everything after the kind as the day of the month.
    case 3:
        e.N = StrToInt(fields.Rest());
        break;
    default:
        break;
    }
    return e;
}

QString CalendarEntryLine(const QStringList& names, const TCalendarEntry& e)
{
    QString line = names.join(Tab) + QLatin1Char('=') + CalendarDateToStr(e.Start) + QLatin1Char(',')
        + CalendarDateToStr(e.End) + QLatin1Char(',') + QString::number(e.Kind);
    switch (e.Kind) {
    case 1:
        line += QLatin1Char(',') + QString::number(e.N);
        // The mask is written only when N is 0, matching what ParseCalendarEntry reads back.
        if (e.N == 0)
            line += QLatin1Char(',') + maskText(e.Weekdays);
        break;
    case 2:
        line += QLatin1Char(',') + QString::number(e.N) + QLatin1Char(',') + maskText(e.Weekdays);
        break;
    case 3:
        line += QLatin1Char(',') + QString::number(e.N);
        break;
    default:
        break;
    }
    return line;
}

bool CalendarRuleFires(const TCalendarEntry& rule, TDateTime day)
{
    const qint64 d = wholeDay(day), start = wholeDay(rule.Start), end = wholeDay(rule.End);
    if (d < start || d > end)
        return false;
    switch (rule.Kind) {
    case 1:
        if (rule.N == 1)
            return true;
        if (rule.N == 0)
            return rule.Weekdays[size_t(dayOfWeek(d))];
        // Counted from the start date: with N = 3 the rule fires on the start day and every third
        // day after it.
        return rule.N >= 2 && (d - start) % rule.N == 0;
    case 2: {
        // Weeks run Sunday to Saturday; the week holding the start date is week 0.
        if (rule.N < 1)
            return false;
        const int dow = dayOfWeek(d);
        // Each day is moved back to its Sunday. Example: with a Wednesday start and N = 2, the
        // Monday of the next week is week 1, so it does not fire even when Monday is set in the
        // mask.
        const qint64 week = ((d - dow) - (start - dayOfWeek(start))) / 7;
        return rule.Weekdays[size_t(dow)] && week % rule.N == 0;
    }
    case 3:
        return dayOfMonth(d) == rule.N;
    default:
        return false;
    }
}

TDaySet CalendarDaySet(const TCalendarEntry& rule, TDateTime base)
{
    const qint64 b = wholeDay(base);
    TDaySet set;
    // Bit i stands for the day base + i, for i from 0 up to CalendarWindowDays - 1.
    for (int i = 0; i < CalendarWindowDays; ++i)
        if (CalendarRuleFires(rule, TDateTime(b + i)))
            set.set(size_t(i));
    return set;
}

TScheduleSet CalendarNamesSchedules(const QString& names, const QStringList& ids)
{
    TScheduleSet set;
    const QStringList pieces = names.split(Tab);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A trailing TAB leaves an empty last piece, which is skipped. Names not found in ids are
        // ignored, with letter case not counting.
        if (i == pieces.size() - 1 && pieces[i].isEmpty())
            break; // nothing after the last TAB
        const qsizetype k = indexOfText(ids, pieces[i]);
        if (k >= 0)
            set.set(size_t(k));
    }
    return set;
}

TScheduleSet CalendarEntrySchedules(const QStringList& lines, int index, const QStringList& ids)
{
    const QString& line = lines.at(index);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A line with no '=' is taken as nothing but names.
    return CalendarNamesSchedules(eq < 0 ? line : line.left(eq), ids);
}

QString CalendarScheduleNames(const TScheduleSet& set, const QStringList& ids)
{
    QStringList names;
    for (qsizetype k = 0; k < ids.size() && size_t(k) < set.size(); ++k)
        if (set.test(size_t(k)))
            names << ids[k];
    return names.join(Tab);
}

void CalendarSchedulesForDay(const QStringList& ruleLines, const QStringList& ids, QStringList& names,
                             QString& setName, int offset, TDateTime base)
{
    setName.clear();
    const qint64 b = wholeDay(base);
    for (qsizetype i = 0; i < ruleLines.size(); ++i) {
        const TCalendarEntry rule = ParseCalendarEntry(ruleLines[i]);
        const TScheduleSet schedules = CalendarEntrySchedules(ruleLines, int(i), ids);
        // A rule whose date range does not cover the base date is skipped before its window is
        // built.
        if (wholeDay(rule.Start) > b || b > wholeDay(rule.End))
            continue;
        if (offset < 0 || offset >= CalendarWindowDays || !CalendarDaySet(rule, TDateTime(b)).test(size_t(offset)))
            continue;
        for (qsizetype k = 0; k < ids.size() && size_t(k) < schedules.size(); ++k)
            if (schedules.test(size_t(k)) && !names.contains(ids[k], Qt::CaseInsensitive))
                names << ids[k];
        // setName ends up as the names part of the last rule that matched.
        setName = ruleLines[i].left(ruleLines[i].indexOf(QLatin1Char('=')));
    }
}

void FindAutoSetForDate(const QStringList& calendarLines, QStringList& names, QString& entryText, TDateTime date)
{
    entryText.clear();
    if (calendarLines.isEmpty())
        return;
    // The first line is the base date. Each later line gives a day offset from that date: "5=…"
    // belongs to the fifth day after the base.
    const qint64 base = wholeDay(CalendarStrToDate(calendarLines.first()));
    const qint64 day = wholeDay(date);
    for (qsizetype i = 1; i < calendarLines.size(); ++i) {
        const QString& line = calendarLines[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            badLine(QStringLiteral("calendar line"), line);
        if (base + StrToInt(line.left(eq)) != day)
            continue;
        entryText = line.mid(eq + 1);
        // Only the first line that matches is used.
        names += entryText.split(Tab); // every piece, empty ones included
        return;
    }
}

QStringList CalendarSchedulesForDate(const QStringList& calendarLines, const QStringList& autoSetLines,
                                     const QStringList& ids, TDateTime date)
{
    QStringList names;
    QString text;
    FindAutoSetForDate(calendarLines, names, text, date);
    // The calendar's own names for the date come first, then the names of every rule that fires at
    // offset 0, which is the date itself.
    CalendarSchedulesForDay(autoSetLines, ids, names, text, 0, date);
    return names;
}

QStringList LoadCalendarLines(const QString& path)
{
    QFile f(path);
    // A file that does not exist reads as no lines, not as an error.
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    // Latin-1, as the files always were, unless the file is UTF-8 with
    // characters beyond ASCII (names that Latin-1 cannot hold).
    QString text = StrFromBytes(bytes);
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; })) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(bytes);
        if (!utf8.hasError())
            text = decoded;
    }
    QStringList lines;
    qsizetype from = 0;
    const qsizetype n = text.size();
    while (from < n) {
        qsizetype i = from;
        // Lines end at CR, LF or CRLF. "a\r\n\nb" gives "a", "", "b", and a line break at the very
        // end adds no empty line.
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            ++i;
        lines << text.mid(from, i - from);
        if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
    return lines;
}

void SaveCalendarLines(const QString& path, const QStringList& lines)
{
    QSaveFile f(path);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    // A name beyond Latin-1 would be lost as "?": such a file is written in UTF-8.
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    const QByteArray bytes = latin1 ? BytesFromStr(text) : text.toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, f.errorString()));
}
