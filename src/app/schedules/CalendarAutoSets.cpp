// The automatic sets of the calendar: their descriptions, the editor of a
// set and the browser that steps through them.
#include "ScheduleCalendar.h"
#include "ScheduleCalendarShared.h"

#include "UiServices.h"

// Index 0 is Sunday. The names of the days that are set are joined with ", ", so {false, true,
// false, true, false, false, false} gives "Monday, Wednesday", and no set day gives an empty
// string.
QString AutoSetWeekdayList(const std::array<bool, 7>& days)
{
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    QStringList on;
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i])
            on << QString::fromLatin1(names[i]);
    return on.join(QStringLiteral(", "));
}

// The first two strings are the caption and the date range; the rest depends on Kind, and a Kind
// other than 1, 2 or 3 adds nothing more.
QStringList AutoSetDescription(const QString& line)
{
    const TCalendarEntry e = ParseCalendarEntry(line);
    QStringList text{QStringLiteral("Date range for this set: "),
                     CalendarDateToStr(e.Start) + QStringLiteral(" to ") + CalendarDateToStr(e.End) + QLatin1Char('.')};
    const QString n = QString::number(e.N);
    switch (e.Kind) {
    case 1:
        // Within Kind 1, N picks the rule, matching BuildLine's encoding: 0 means the chosen
        // weekdays, 1 means every day, and any other value is the length of the day interval.
        if (e.N == 0)
            text << QStringLiteral("Performed every week on the following days:") << AutoSetWeekdayList(e.Weekdays) + QLatin1Char('.');
        else if (e.N == 1)
            text << QStringLiteral("Performed every day.");
        else
            text << QStringLiteral("Performed on every ") + n + QStringLiteral(" days.");
        break;
    case 2:
        text << QStringLiteral("Performed every ") + n + QStringLiteral(" weeks on the following days:")
             << AutoSetWeekdayList(e.Weekdays) + QLatin1Char('.');
        break;
    case 3: {
        const char* suffix = "-th";
        // Only these exact values get another suffix, so N = 22 reads "22-nd" while 11, 12 and 13
        // keep "-th".
        if (e.N == 1 || e.N == 21 || e.N == 31)
            suffix = "-st";
        else if (e.N == 2 || e.N == 22)
            suffix = "-nd";
        else if (e.N == 3 || e.N == 23)
            suffix = "-rd";
        text << QStringLiteral("Performed every ") + n + QString::fromLatin1(suffix) + QStringLiteral(" day of the month.");
        break;
    }
    default:
        break;
    }
    return text;
}

// Every call clears Weekdays, so a caller that restores weekdays must do it after ChooseKind, as
// PrepareFrom does. Choosing Daily also resets the daily rule to Weekday.
void AutoSetEditor::ChooseKind(Kind kind)
{
    m_kind = kind;
    Weekdays = {};
    if (kind == Daily)
        m_daily = Weekday;
}

void AutoSetEditor::ChooseDaily(DailyRule rule)
{
    m_daily = rule;
}

// selected indexes AllSchedules. An out-of-range index is reported only for a button press; for a
// drop it is ignored silently.
void AutoSetEditor::Add(int selected, bool dropped)
{
    if (selected < 0 || selected >= AllSchedules.size()) {
        if (!dropped)
            schedule_calendar::error(QStringLiteral("No item selected"));
        return;
    }
    const QString name = AllSchedules[selected];
    // A name already in the set, in any letter case, is not added twice.
    if (SetList.contains(name, Qt::CaseInsensitive))
        return;
    // The name goes in before the first entry that does not compare lower in upper case, so a list
    // sorted that way stays sorted: adding "beta" to {"Alpha", "Gamma"} stops at index 1, because
    // "ALPHA" < "BETA" but "GAMMA" does not.
    const QString key = name.toUpper();
    qsizetype at = 0;
    while (at < SetList.size() && SetList[at].toUpper().compare(key) < 0)
        ++at;
    SetList.insert(at, name);
}

// Unlike Add, selected here indexes SetList.
void AutoSetEditor::Remove(int selected)
{
    if (selected < 0 || selected >= SetList.size()) {
        schedule_calendar::error(QStringLiteral("No item selected"));
        return;
    }
    SetList.removeAt(selected);
}

void AutoSetEditor::PrepareNew(const QStringList& all, const QStringList& set, TDateTime today, DailyRule rule)
{
    AllSchedules = all;
    SetList = set;
    // Both dates start on today's whole day, so the range is a single day.
    StartDate = EndDate = TDateTime(schedule_calendar::wholeDay(today));
    ChooseKind(Daily);
    // Runs after ChooseKind so the requested rule replaces the Weekday default that ChooseKind
    // sets.
    ChooseDaily(rule);
}

void AutoSetEditor::PrepareFrom(const QStringList& all, const QString& line)
{
    const TCalendarEntry e = ParseCalendarEntry(line);
    AllSchedules = all;
    SetList.clear();
    // The set's members are found by testing each position of all, so names missing from all are
    // dropped and SetList follows the order of all.
    const TScheduleSet set = CalendarEntrySchedules({line}, 0, all);
    for (qsizetype k = 0; k < all.size(); ++k)
        if (set.test(size_t(k)))
            SetList << all[k];
    StartDate = e.Start;
    EndDate = e.End;
    switch (e.Kind) {
    case 2:
        ChooseKind(Weekly);
        Weekdays = e.Weekdays;
        NumWeeks = e.N;
        break;
    case 3:
        ChooseKind(Monthly);
        DayOfMonth = e.N;
        break;
    // Kind 1 and any unknown kind land here; an unknown kind stays Daily with the Weekday rule and
    // no weekdays set.
    default:
        ChooseKind(Daily);
        if (e.Kind != 1)
            break;
        if (e.N == 1) {
            ChooseDaily(Everyday);
        } else if (e.N == 0) {
            ChooseDaily(Weekday);
            Weekdays = e.Weekdays;
        } else {
            ChooseDaily(EveryNDays);
            NumDays = e.N;
        }
        break;
    }
}

std::optional<QString> AutoSetEditor::BuildLine() const
{
    // Weekdays are checked only for Weekly and for Daily with the Weekday rule; Monthly and the
    // other daily rules ignore them.
    const bool needsWeekdays = m_kind == Weekly || (m_kind == Daily && m_daily == Weekday);
    const char* refusal = nullptr;
    // The checks run in this order and only the first failure is reported; no line is built.
    if (SetList.isEmpty())
        refusal = "Empty set!";
    else if (schedule_calendar::wholeDay(EndDate) < schedule_calendar::wholeDay(StartDate))
        refusal = "Illegal date range!";
    else if (needsWeekdays && std::none_of(Weekdays.begin(), Weekdays.end(), [](bool on) { return on; }))
        refusal = "No weekdays selected!";
    if (refusal) {
        schedule_calendar::error(QString::fromLatin1(refusal));
        return std::nullopt;
    }
    TCalendarEntry e;
    e.Start = TDateTime(schedule_calendar::wholeDay(StartDate));
    e.End = TDateTime(schedule_calendar::wholeDay(EndDate));
    switch (m_kind) {
    case Daily:
        e.Kind = 1;
        // Everyday is stored as 1 and Weekday as 0, the values AutoSetDescription and PrepareFrom
        // read back.
        e.N = m_daily == Everyday ? 1 : m_daily == Weekday ? 0 : NumDays;
        break;
    case Weekly:
        e.Kind = 2;
        e.N = NumWeeks;
        break;
    case Monthly:
        e.Kind = 3;
        e.N = DayOfMonth;
        break;
    }
    // Weekdays are stored for every kind, even those that do not use them.
    e.Weekdays = Weekdays;
    return CalendarEntryLine(SetList, e);
}

// On a refused line the list is left unchanged and false is returned.
bool AutoSetEditor::Accept(QStringList& autoSetLines) const
{
    const std::optional<QString> line = BuildLine();
    if (!line)
        return false;
    autoSetLines << *line;
    return true;
}

// m_lines is a reference: the browser adds, removes and reorders the caller's lines in place.
AutoSetBrowser::AutoSetBrowser(QStringList& lines, QStringList allSchedules, TCalendarToday today,
                               TAutoSetEditorRun editor)
    : m_lines(lines), m_all(std::move(allSchedules)), m_today(std::move(today)), m_editor(std::move(editor))
{
}

void AutoSetBrowser::Open()
{
    m_count = int(m_lines.size());
    // m_current is 1-based; 0 means there is no set to show, and SetSchedules, Description and
    // Edit test for that.
    m_current = m_count > 0 ? 1 : 0;
}

QString AutoSetBrowser::SetCaption() const
{
    return QStringLiteral("Set %1 of %2").arg(m_current).arg(m_count);
}

QStringList AutoSetBrowser::SetSchedules() const
{
    QStringList names;
    if (m_current < 1)
        return names;
    const TScheduleSet set = CalendarEntrySchedules(m_lines, m_current - 1, m_all);
    for (qsizetype k = 0; k < m_all.size(); ++k)
        if (set.test(size_t(k)))
            names << m_all[k];
    return names;
}

QStringList AutoSetBrowser::Description() const
{
    return m_current < 1 ? QStringList() : AutoSetDescription(m_lines.at(m_current - 1));
}

void AutoSetBrowser::Next()
{
    if (m_current < m_count)
        ++m_current;
}

void AutoSetBrowser::Prev()
{
    if (m_current >= 2)
        --m_current;
}

void AutoSetBrowser::New()
{
    // The editor gets m_lines itself, and an accepted editor appends its new line there.
    m_edit.PrepareNew(m_all, {}, m_today(), AutoSetEditor::Weekday);
    m_editor(m_edit, m_lines);
    // Whether or not the editor accepted, the browser moves to the last set, which is the new one
    // when a line was added.
    m_count = int(m_lines.size());
    m_current = m_count;
}

void AutoSetBrowser::Edit()
{
    if (m_current < 1) {
        schedule_calendar::error(QStringLiteral("No sets available!"));
        return;
    }
    // The edited line is removed before the editor runs, so its replacement is appended at the end
    // and the old text never appears twice.
    m_edit.PrepareFrom(m_all, m_lines.at(m_current - 1));
    const QString old = m_lines.takeAt(m_current - 1);
    if (m_editor(m_edit, m_lines)) {
        m_count = int(m_lines.size());
        m_current = m_count;
    } else {
        // A cancelled edit puts the old line back at its former index.
        m_lines.insert(m_current - 1, old);
    }
}

void AutoSetBrowser::Delete()
{
    if (m_current < 1)
        return;
    if (Ui().MessageDlg(QStringLiteral("Are you sure you want to delete this AutoSchedSets set?"),
                        TMsgDlgType::mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    m_lines.removeAt(m_current - 1);
    m_count = int(m_lines.size());
    // The position keeps its number and so shows the set that followed the deleted one; past the
    // end it moves to the last set, and with no sets left it becomes 0.
    if (m_count == 0 || m_count < m_current)
        m_current = m_count;
}
