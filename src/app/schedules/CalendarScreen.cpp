// The calendar window's behaviour: the page layout, the days painted in
// their colours, the day lists, drag and drop, the grid menu and the
// browser of the automatic sets.
#include "ScheduleCalendar.h"
#include "ScheduleCalendarShared.h"

#include "UiServices.h"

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
