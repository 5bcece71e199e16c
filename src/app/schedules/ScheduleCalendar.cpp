#include "ScheduleCalendar.h"

#include "UiServices.h"

#include <algorithm>
#include <cmath>

namespace schedule_calendar {

const QChar Tab(u'\t');

qint64 wholeDay(TDateTime dt)
{
    return qint64(std::trunc(dt));
}

void error(const QString& text)
{
    Ui().MessageDlg(text, TMsgDlgType::mtError, mbOK, mrOk);
}

// The distance of a day line (the number before "=") and its names.
qint64 lineDistance(const QString& line)
{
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
    if (CalendarLines.size() == 1)
        CalendarLines.clear();
    else if (!CalendarLines.isEmpty())
        CalendarLines[0] = CalendarDateToStr(Today());
}

QStringList ScheduleCalendar::Names(const TScheduleSet& set) const
{
    QStringList names;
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
    const qint64 shift = CalendarLines.isEmpty() ? 0 : page - wholeDay(CalendarStrToDate(CalendarLines.first()));
    m_manual.fill({});
    m_shown.fill({});
    for (qsizetype i = 1; i < CalendarLines.size(); ++i) {
        const qint64 d = lineDistance(CalendarLines[i]) - shift;
        if (d < 0 || d >= CalendarWindowDays)
            continue;
        const TScheduleSet set = CalendarNamesSchedules(lineNames(CalendarLines[i]), ScheduleNames);
        m_manual[size_t(d)] |= set;
        m_shown[size_t(d)] |= set;
    }
    for (qsizetype i = 0; i < AutoSetLines.size(); ++i) {
        const TCalendarEntry rule = ParseCalendarEntry(AutoSetLines[i]);
        const TScheduleSet set = CalendarEntrySchedules(AutoSetLines, int(i), ScheduleNames);
        if (wholeDay(rule.End) < page || wholeDay(rule.Start) > page + CalendarWindowDays - 1)
            continue;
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
    const qint64 base = wholeDay(CalendarStrToDate(CalendarLines.first()));
    QStringList lines{CalendarDateToStr(Today())};
    for (qsizetype i = 1; i < CalendarLines.size(); ++i) {
        const qint64 date = base + lineDistance(CalendarLines[i]);
        if (date < today || (date >= page && date < page + CalendarWindowDays))
            continue;
        lines << QString::number(date - today) + QLatin1Char('=') + lineNames(CalendarLines[i]);
    }
    for (int d = 0; d < CalendarWindowDays; ++d) {
        // A page left open past midnight: its days before today are gone.
        if (m_manual[size_t(d)].none() || page + d < today)
            continue;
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
    std::vector<TScheduleSet> used;
    for (qsizetype i = 1; i < CalendarLines.size(); ++i)
        used.push_back(CalendarNamesSchedules(schedule_calendar::lineNames(CalendarLines[i]), ScheduleNames));
    for (qsizetype i = 0; i < AutoSetLines.size(); ++i)
        used.push_back(CalendarEntrySchedules(AutoSetLines, int(i), ScheduleNames));
    used.insert(used.end(), m_shown.begin(), m_shown.end());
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
    m_clipboard = m_shown.at(size_t(day));
}

void ScheduleCalendar::CutDay(int day)
{
    CopyDay(day);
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
    SaveCalendar();
    BuildDaySets();
}

void ScheduleCalendar::NextPage()
{
    SaveCalendar();
    m_pageStart = m_pageStart + CalendarWindowDays;
    BuildDaySets();
    fixDateLine();
}

void ScheduleCalendar::PrevPage()
{
    SaveCalendar();
    m_pageStart = std::max(Today(), TDateTime(m_pageStart - CalendarWindowDays));
    BuildDaySets();
    fixDateLine();
}

bool ScheduleCalendar::CheckColor(int color) const
{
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
    ColorLines[index] = CalendarScheduleNames(SchemeSchedules(index), ScheduleNames) + QLatin1Char('=') + QString::number(color);
    return true;
}

void ScheduleCalendar::DeleteScheme(int index)
{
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
    if (deleted)
        BuildDaySets();
    ColorLines.removeAt(index);
}

// ---- the automatic sets ---------------------------------------------------------------------

QString AutoSetWeekdayList(const std::array<bool, 7>& days)
{
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    QStringList on;
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i])
            on << QString::fromLatin1(names[i]);
    return on.join(QStringLiteral(", "));
}

QStringList AutoSetDescription(const QString& line)
{
    const TCalendarEntry e = ParseCalendarEntry(line);
    QStringList text{QStringLiteral("Date range for this set: "),
                     CalendarDateToStr(e.Start) + QStringLiteral(" to ") + CalendarDateToStr(e.End) + QLatin1Char('.')};
    const QString n = QString::number(e.N);
    switch (e.Kind) {
    case 1:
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

void AutoSetEditor::Add(int selected, bool dropped)
{
    if (selected < 0 || selected >= AllSchedules.size()) {
        if (!dropped)
            schedule_calendar::error(QStringLiteral("No item selected"));
        return;
    }
    const QString name = AllSchedules[selected];
    if (SetList.contains(name, Qt::CaseInsensitive))
        return;
    const QString key = name.toUpper();
    qsizetype at = 0;
    while (at < SetList.size() && SetList[at].toUpper().compare(key) < 0)
        ++at;
    SetList.insert(at, name);
}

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
    StartDate = EndDate = TDateTime(schedule_calendar::wholeDay(today));
    ChooseKind(Daily);
    ChooseDaily(rule);
}

void AutoSetEditor::PrepareFrom(const QStringList& all, const QString& line)
{
    const TCalendarEntry e = ParseCalendarEntry(line);
    AllSchedules = all;
    SetList.clear();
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
    const bool needsWeekdays = m_kind == Weekly || (m_kind == Daily && m_daily == Weekday);
    const char* refusal = nullptr;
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
    e.Weekdays = Weekdays;
    return CalendarEntryLine(SetList, e);
}

bool AutoSetEditor::Accept(QStringList& autoSetLines) const
{
    const std::optional<QString> line = BuildLine();
    if (!line)
        return false;
    autoSetLines << *line;
    return true;
}

AutoSetBrowser::AutoSetBrowser(QStringList& lines, QStringList allSchedules, TCalendarToday today,
                               TAutoSetEditorRun editor)
    : m_lines(lines), m_all(std::move(allSchedules)), m_today(std::move(today)), m_editor(std::move(editor))
{
}

void AutoSetBrowser::Open()
{
    m_count = int(m_lines.size());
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
    m_edit.PrepareNew(m_all, {}, m_today(), AutoSetEditor::Weekday);
    m_editor(m_edit, m_lines);
    m_count = int(m_lines.size());
    m_current = m_count;
}

void AutoSetBrowser::Edit()
{
    if (m_current < 1) {
        schedule_calendar::error(QStringLiteral("No sets available!"));
        return;
    }
    m_edit.PrepareFrom(m_all, m_lines.at(m_current - 1));
    const QString old = m_lines.takeAt(m_current - 1);
    if (m_editor(m_edit, m_lines)) {
        m_count = int(m_lines.size());
        m_current = m_count;
    } else {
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
    if (m_count == 0 || m_count < m_current)
        m_current = m_count;
}

// ---- the page layout ------------------------------------------------------------------

QString CalendarPageLayout::MonthName(int month)
{
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    return QString::fromLatin1(names[month - 1]);
}

CalendarPageLayout CalendarPageLayout::Of(TDateTime pageStart)
{
    CalendarPageLayout l;
    for (auto& row : l.Day)
        row.fill(-1);
    const QDate start = DateTimeToQDate(pageStart);
    auto caption = [](int row, const QDate& d) {
        return Caption{row, 27 + (row - 1) * RowHeight, MonthName(d.month()) + QLatin1Char(' ') + QString::number(d.year())};
    };
    l.Captions.push_back(caption(1, start));
    int column = start.dayOfWeek() % 7, row = 2;
    for (int d = 0; d < CalendarWindowDays; ++d) {
        const QDate date = start.addDays(d);
        if (d > 0 && date.month() != start.addDays(d - 1).month()) {
            if (column != 0)
                ++row;
            l.Captions.push_back(caption(row, date));
            ++row;
        }
        l.Day[size_t(row)][size_t(column)] = d;
        l.DayOfMonth[size_t(row)][size_t(column)] = date.day();
        l.Cell[size_t(d)] = QPoint(column, row);
        if (++column == Columns) {
            column = 0;
            ++row;
        }
    }
    l.LastRow = column == 0 ? row - 1 : row;
    l.GridHeight = 304 + RowHeight * (l.LastRow - 11);
    return l;
}

QPoint CalendarPageLayout::DayListPos(int column, int row)
{
    return {column * CellWidth + 2, row > 13 ? (row - 4) * RowHeight + 5 : (row + 1) * RowHeight + 2};
}

// ---- the window's behaviour -----------------------------------------------------------------

CalendarScreen::CalendarScreen(ScheduleCalendar& calendar, TColorDialog colorDialog)
    : m_cal(calendar), m_colorDialog(std::move(colorDialog))
{
    m_cal.SchemesChanged = [this] {
        if (m_browserIndex < 0 && m_cal.SchemeCount() > 0)
            m_browserIndex = 0;
        RefreshBrowser();
    };
}

void CalendarScreen::Activate()
{
    m_prevEnabled = false;
    m_selected = {0, 0};
    RenderPage();
    m_dayClipboard.clear();
    m_browserShown = false;
    m_browserIndex = 0;
    RefreshBrowser();
}

int CalendarScreen::DayAt(int column, int row) const
{
    if (column < 0 || column >= CalendarPageLayout::Columns || row < 1 || row >= CalendarPageLayout::Rows)
        return -1;
    return m_layout.Day[size_t(row)][size_t(column)];
}

int CalendarScreen::SelectedDay() const
{
    return DayAt(m_selected.x(), m_selected.y());
}

void CalendarScreen::RenderPage()
{
    m_layout = CalendarPageLayout::Of(m_cal.PageStart());
    m_dayListShown = false;
    PaintDays();
}

int CalendarScreen::ownColor(int day)
{
    return m_cal.ShownDay(day).none() ? ScheduleCalendar::EmptyDayColor : m_cal.ColorForDay(day);
}

void CalendarScreen::paintCell(QPoint cell, int color)
{
    if (cell.y() > 0)
        m_colors[size_t(cell.y())][size_t(cell.x())] = color;
}

void CalendarScreen::PaintDays()
{
    for (int row = 0; row < CalendarPageLayout::Rows; ++row)
        for (int column = 0; column < CalendarPageLayout::Columns; ++column) {
            const int day = DayAt(column, row);
            m_colors[size_t(row)][size_t(column)] = day < 0 ? ScheduleCalendar::EmptyDayColor : ownColor(day);
        }
    if (m_dayListShown && SelectedDay() >= 0)
        paintCell(m_selected, ScheduleCalendar::SelectedDayColor);
    m_cal.PruneColorSchemes();
}

void CalendarScreen::SelectDay(int column, int row)
{
    const int day = DayAt(column, row);
    if (day < 0)
        return;
    if (const int previous = SelectedDay(); previous >= 0)
        paintCell(m_selected, ownColor(previous));
    m_dayList = schedule_calendar::sortedNames(m_cal.Names(m_cal.ShownDay(day)));
    m_selected = {column, row};
    m_dayListShown = true;
    paintCell(m_selected, ScheduleCalendar::SelectedDayColor);
}

void CalendarScreen::HideDayList()
{
    if (!m_dayListShown)
        return;
    m_dayListShown = false;
    if (const int day = SelectedDay(); day >= 0)
        paintCell(m_selected, ownColor(day));
}

void CalendarScreen::DragEntered(DragSource source)
{
    if (source == DragSource::DayList)
        HideDayList();
}

void CalendarScreen::Drop(DragSource source, const QString& name, int column, int row)
{
    const int target = DayAt(column, row);
    if (target < 0)
        return;
    if (source == DragSource::ScheduleList) {
        if (const int k = m_cal.ScheduleIndex(name); k >= 0 && !name.isEmpty()) {
            m_cal.PlaceSchedule(target, k);
            paintCell({column, row}, ownColor(target));
        }
    } else if (source == DragSource::DayList) {
        const int from = SelectedDay();
        const int k = int(m_cal.ScheduleNames.indexOf(name));
        if (from >= 0 && k >= 0 && !name.isEmpty()) {
            m_cal.MoveSchedule(from, target, k);
            if (m_cal.ShownDay(from).none())
                paintCell(m_selected, ScheduleCalendar::EmptyDayColor);
            paintCell({column, row}, ownColor(target));
        }
    }
    SelectDay(column, row);
}

void CalendarScreen::DayCopy(const QString& selected)
{
    m_dayClipboard = selected;
    if (selected.isEmpty())
        Ui().MessageDlg(QStringLiteral("No item selected!"), TMsgDlgType::mtInformation, mbOK, mrOk);
}

void CalendarScreen::DayDelete(const QString& selected)
{
    if (selected.isEmpty()) {
        Ui().MessageDlg(QStringLiteral("No item selected!"), TMsgDlgType::mtInformation, mbOK, mrOk);
        return;
    }
    const int day = SelectedDay();
    const int k = int(m_cal.ScheduleNames.indexOf(selected));
    if (day < 0 || k < 0)
        return;
    m_cal.RemoveSchedule(day, k);
    m_dayList.removeOne(selected);
}

void CalendarScreen::DayCut(const QString& selected)
{
    DayCopy(selected);
    if (!selected.isEmpty()) // one message is enough
        DayDelete(selected);
}

void CalendarScreen::DayPaste()
{
    const int day = SelectedDay();
    const int k = int(m_cal.ScheduleNames.indexOf(m_dayClipboard));
    if (day < 0 || k < 0 || m_dayClipboard.isEmpty() || m_cal.ShownDay(day).test(size_t(k)))
        return;
    m_cal.PlaceSchedule(day, k);
    m_dayList = schedule_calendar::sortedNames(m_dayList << m_dayClipboard);
    paintCell(m_selected, ownColor(day));
}

void CalendarScreen::AutoScheduleThisSet(AutoSetEditor& editor, const TAutoSetEditorRun& run)
{
    editor.PrepareNew(m_cal.ScheduleNames, m_dayList, m_cal.Today(), AutoSetEditor::Everyday);
    run(editor, m_cal.AutoSetLines);
    AutoSetsChanged();
}

bool CalendarScreen::GridMenuAt(int column, int row)
{
    HideDayList();
    if (DayAt(column, row) < 0)
        return false;
    m_rightClicked = {column, row};
    return true;
}

bool CalendarScreen::GridMenuCopyEnabled() const
{
    const int day = DayAt(m_rightClicked.x(), m_rightClicked.y());
    return day >= 0 && m_cal.ShownDay(day).any();
}

void CalendarScreen::GridCopy()
{
    if (const int day = DayAt(m_rightClicked.x(), m_rightClicked.y()); day >= 0)
        m_cal.CopyDay(day);
}

void CalendarScreen::GridCut()
{
    const int day = DayAt(m_rightClicked.x(), m_rightClicked.y());
    if (day < 0)
        return;
    m_cal.CutDay(day);
    paintCell(m_rightClicked, ScheduleCalendar::EmptyDayColor);
    if (m_rightClicked == m_selected)
        SelectDay(m_selected.x(), m_selected.y());
}

void CalendarScreen::GridPaste()
{
    const int day = DayAt(m_rightClicked.x(), m_rightClicked.y());
    if (day < 0)
        return;
    m_cal.PasteDay(day);
    paintCell(m_rightClicked, ownColor(day));
    if (m_rightClicked == m_selected)
        SelectDay(m_selected.x(), m_selected.y());
}

void CalendarScreen::GridSetColorScheme()
{
    const int day = DayAt(m_rightClicked.x(), m_rightClicked.y());
    if (day < 0 || m_cal.ShownDay(day).none())
        return;
    const std::optional<int> color = m_colorDialog(m_cal.ColorForDay(day));
    if (!color)
        return;
    m_cal.SetDayColor(day, *color);
    PaintDays();
    RefreshBrowser();
}

void CalendarScreen::Clear()
{
    if (Ui().MessageDlg(QStringLiteral("Are you sure you want To clear the contents of the calendar?"),
                        TMsgDlgType::mtConfirmation, mbOK | mbCancel, mrCancel) != mrOk)
        return;
    HideDayList();
    m_cal.ClearCalendar();
    PaintDays();
}

void CalendarScreen::Next()
{
    m_selected = {0, 0};
    m_cal.NextPage();
    RenderPage();
    m_prevEnabled = true;
}

void CalendarScreen::Prev()
{
    m_selected = {0, 0};
    m_cal.PrevPage();
    RenderPage();
    m_prevEnabled = m_cal.PageStart() > m_cal.Today();
}

void CalendarScreen::AutoSetsChanged()
{
    m_cal.BuildDaySets();
    PaintDays();
    if (m_dayListShown && SelectedDay() >= 0)
        m_dayList = schedule_calendar::sortedNames(m_cal.Names(m_cal.ShownDay(SelectedDay())));
}

void CalendarScreen::RefreshBrowser()
{
    if (m_browserIndex > m_cal.SchemeCount() - 1)
        m_browserIndex = m_cal.SchemeCount() - 1;
}

QString CalendarScreen::BrowserCaption() const
{
    const int n = m_cal.SchemeCount();
    return n == 0 ? QStringLiteral("No sets available") : QStringLiteral("Set %1 of %2").arg(m_browserIndex + 1).arg(n);
}

QStringList CalendarScreen::BrowserSchedules() const
{
    if (m_browserIndex < 0 || m_browserIndex >= m_cal.SchemeCount())
        return {};
    return schedule_calendar::sortedNames(m_cal.Names(m_cal.SchemeSchedules(m_browserIndex)));
}

int CalendarScreen::BrowserColor() const
{
    if (m_browserIndex < 0 || m_browserIndex >= m_cal.SchemeCount())
        return ScheduleCalendar::NoSchemeColor;
    return m_cal.SchemeColor(m_browserIndex);
}

bool CalendarScreen::BrowserNextEnabled() const
{
    return m_cal.SchemeCount() > 0 && m_browserIndex < m_cal.SchemeCount() - 1;
}

void CalendarScreen::BrowserPrev()
{
    if (m_browserIndex > 0)
        --m_browserIndex;
    RefreshBrowser();
}

void CalendarScreen::BrowserNext()
{
    if (BrowserNextEnabled())
        ++m_browserIndex;
    RefreshBrowser();
}

void CalendarScreen::BrowserDelete()
{
    if (m_browserIndex < 0 || m_browserIndex >= m_cal.SchemeCount())
        return;
    if (Ui().MessageDlg(QStringLiteral("Are you sure you want To delete this set?"), TMsgDlgType::mtConfirmation,
                        mbOK | mbCancel, mrCancel) != mrOk)
        return;
    m_cal.DeleteScheme(m_browserIndex);
    if (m_browserIndex == m_cal.SchemeCount())
        --m_browserIndex;
    RefreshBrowser();
    PaintDays();
    if (m_dayListShown && SelectedDay() >= 0)
        m_dayList = schedule_calendar::sortedNames(m_cal.Names(m_cal.ShownDay(SelectedDay())));
}

void CalendarScreen::BrowserChangeColor()
{
    if (m_browserIndex < 0 || m_browserIndex >= m_cal.SchemeCount())
        return;
    const std::optional<int> color = m_colorDialog(m_cal.SchemeColor(m_browserIndex));
    if (!color)
        return;
    m_cal.SetSchemeColor(m_browserIndex, *color);
    PaintDays();
    RefreshBrowser();
}
