#pragma once
// The schedule calendar without its windows.
//
// ScheduleCalendar holds the four lists the Setup menu hands over (the
// lines of "calendar.txt", the ids of the stored schedules, the lines of
// "colors.txt" and of "autosets.txt"), the shown page of 61 days from the
// page start (never before today), the schedules placed on each page day by
// hand (manual day sets) and those it shows (manual plus every automatic set
// that fires on it), the grid clipboard and the colour schemes: every
// combination of schedules a day shows has a line "names=colour" in
// "colors.txt" (colour: blue * 65536 + green * 256 + red).
//
//   ScheduleCalendar cal(calendar, ids, colors, autosets, today, random);
//   cal.Open();                // conversion errors of the files stop here
//   cal.PlaceSchedule(3, 0);   // page day 3 gets schedule 0; saved and pruned
//   cal.Close();               // the lists to write back: cal.CalendarLines ...
//
// Every change of a day is followed by SaveCalendar and PruneColorSchemes,
// so the lists are always what the files should hold. Messages go through
// Ui(); today and the random source (for colours beyond the 24 of the
// palette) are injected.
//
// AutoSetEditor and AutoSetBrowser are the behaviours of the automatic set
// editor ("Auto Schedule options") and browser ("Auto scheduled sets
// browser"); CalendarScreen is the behaviour of the "Schedule Calendar"
// window: the page layout, the cell colours, the selected day and its list,
// the two menus and the colour scheme browser.

#include "CalendarRoutines.h"

#include <QPoint>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

using TCalendarToday = std::function<TDateTime()>;
// A value from 0 up to, not including, the bound.
using TCalendarRandom = std::function<int(int bound)>;

class ScheduleCalendar {
public:
    static constexpr int EmptyDayColor = 16777215;   // FF FF FF
    static constexpr int SelectedDayColor = 14084567; // D7 E9 D6
    static constexpr int NoSchemeColor = 12632256;   // C0 C0 C0, the swatch without a scheme
    static constexpr int RandomColorBound = 16000000;
    static const std::array<int, 24> Palette;
    static bool ReservedColor(int color);

    ScheduleCalendar(QStringList calendar, QStringList scheduleNames, QStringList colors, QStringList autoSets,
                     TCalendarToday today, TCalendarRandom random);

    // The lists, as the files will hold them.
    QStringList CalendarLines, ScheduleNames, ColorLines, AutoSetLines;

    // Opening: every line is read once (a date, distance, colour or
    // automatic set that does not read raises its conversion error), the
    // page starts today, the day sets are built, the clipboard is emptied.
    void Open();
    // Closing: the page is saved; a calendar of nothing but the date line
    // becomes empty, any other gets today's date line.
    void Close();

    TDateTime Today() const;
    TDateTime PageStart() const { return m_pageStart; }
    const TScheduleSet& ManualDay(int day) const { return m_manual.at(size_t(day)); }
    const TScheduleSet& ShownDay(int day) const { return m_shown.at(size_t(day)); }
    const TScheduleSet& GridClipboard() const { return m_clipboard; }
    // The names of a set's schedules in schedule-list order.
    QStringList Names(const TScheduleSet& set) const;
    // The position of a name in the schedule list, letter case aside; -1 when absent.
    int ScheduleIndex(const QString& name) const;

    void BuildDaySets();
    void SaveCalendar();
    // The colour of a day that shows schedules (a new scheme when its
    // combination has none); EmptyDayColor for a day that shows none.
    int ColorForDay(int day);
    void PruneColorSchemes();

    // The changes of a day (each saves and prunes).
    void PlaceSchedule(int day, int schedule);
    void RemoveSchedule(int day, int schedule);
    void MoveSchedule(int fromDay, int toDay, int schedule);
    void CopyDay(int day);
    void CutDay(int day);
    void PasteDay(int day);
    // Deletes every calendar line, builds the day sets again (the
    // automatic sets come back); colours and automatic sets stay.
    void ClearCalendar();
    // Pages 61 days forward or back (never before today).
    void NextPage();
    void PrevPage();

    // The colour checks: a reserved colour, then one a scheme already has
    // (its own included); each refusal is an error message and false.
    bool CheckColor(int color) const;
    // The colour of the combination a day shows, after the checks.
    bool SetDayColor(int day, int color);
    // The schemes: the colour lines.
    int SchemeCount() const { return int(ColorLines.size()); }
    TScheduleSet SchemeSchedules(int index) const;
    int SchemeColor(int index) const;
    bool SetSchemeColor(int index, int color);
    // Deletes the scheme with the day lines and automatic sets of exactly
    // its combination.
    void DeleteScheme(int index);

    // Called when a new scheme was added or schemes were pruned.
    std::function<void()> SchemesChanged;

private:
    void changedDay();
    int schemeOf(const TScheduleSet& set) const;
    TScheduleSet lineSchedules(const QString& line) const;
    void fixDateLine();

    TCalendarToday m_today;
    TCalendarRandom m_random;
    TDateTime m_pageStart = 0;
    std::array<TScheduleSet, CalendarWindowDays> m_manual, m_shown;
    TScheduleSet m_clipboard;
};

// ---- the automatic sets -------------------------------------------------------------

// The description lines of an automatic set line (the browser's memo).
QStringList AutoSetDescription(const QString& line);
// "Sunday, Monday, ..." of the on days of a mask.
QString AutoSetWeekdayList(const std::array<bool, 7>& days);

class AutoSetEditor {
public:
    enum Kind { Daily, Weekly, Monthly };
    enum DailyRule { Everyday, Weekday, EveryNDays };

    QStringList AllSchedules;
    QStringList SetList;
    TDateTime StartDate = 0, EndDate = 0;
    std::array<bool, 7> Weekdays{};
    int NumDays = 3, NumWeeks = 2, DayOfMonth = 1;

    Kind ChosenKind() const { return m_kind; }
    DailyRule ChosenDaily() const { return m_daily; }
    // The radio buttons: a kind shows its controls (and clears the weekday
    // boxes; Daily chooses Weekday); a daily rule enables its controls.
    void ChooseKind(Kind kind);
    void ChooseDaily(DailyRule rule);
    // What the controls show: the daily rule group with its spin edit, the
    // weekday boxes, the weekly and monthly spin edits.
    bool DailyShown() const { return m_kind == Daily; }
    bool WeekdaysShown() const { return m_kind != Monthly; }
    bool WeeksShown() const { return m_kind == Weekly; }
    bool DayOfMonthShown() const { return m_kind == Monthly; }
    bool WeekdaysEnabled() const { return m_kind == Weekly || m_daily == Weekday; }
    bool NumDaysEnabled() const { return m_daily == EveryNDays; }

    // Add the entry `selected` of the available schedules (-1: "No item
    // selected", unless it came by a drop); a name the set holds already,
    // letter case aside, is not added again; it goes before the first entry
    // not less than it (upper-cased).
    void Add(int selected, bool dropped = false);
    void Remove(int selected);
    void Clear() { SetList.clear(); }

    // Prepares a new set: the given schedules, today as start and end, Daily
    // with the given rule, the weekday boxes cleared.
    void PrepareNew(const QStringList& all, const QStringList& set, TDateTime today, DailyRule rule);
    // Prepares the editor from a line (the set in all-schedules order).
    void PrepareFrom(const QStringList& all, const QString& line);

    // The checks of OK in order; the line, or nothing after a message.
    std::optional<QString> BuildLine() const;
    // OK: the line is appended to the list; false (editor stays) after a message.
    bool Accept(QStringList& autoSetLines) const;

private:
    Kind m_kind = Daily;
    DailyRule m_daily = Weekday;
};

// Opens the editor modally over the automatic set lines (its OK appends
// the new line to them); true when it closed with OK.
using TAutoSetEditorRun = std::function<bool(AutoSetEditor&, QStringList& lines)>;

class AutoSetBrowser {
public:
    AutoSetBrowser(QStringList& lines, QStringList allSchedules, TCalendarToday today, TAutoSetEditorRun editor);

    // Opening: the first set, or none.
    void Open();
    int Current() const { return m_current; }
    int Count() const { return m_count; }
    QString SetCaption() const;       // "Set n of m"
    QStringList SetSchedules() const; // the current set's names in all-schedules order
    QStringList Description() const;
    bool NextEnabled() const { return m_current != m_count; }
    bool PrevEnabled() const { return m_current > 1; }
    bool DeleteEnabled() const { return m_count != 0; }

    void Next();
    void Prev();
    void New();
    void Edit();
    void Delete();

private:
    QStringList& m_lines;
    QStringList m_all;
    TCalendarToday m_today;
    TAutoSetEditorRun m_editor;
    AutoSetEditor m_edit;
    int m_current = 0, m_count = 0;
};

// ---- the page and the window --------------------------------------------------------

// Where a page's days stand in the 7 x 18 grid (row 0: the weekday headings).
struct CalendarPageLayout {
    static constexpr int Columns = 7, Rows = 18;
    static constexpr int CellWidth = 31, RowHeight = 25; // with the grid line
    std::array<std::array<int, Columns>, Rows> Day;      // [row][column]: the page day, or -1
    std::array<std::array<int, Columns>, Rows> DayOfMonth{};
    std::array<QPoint, CalendarWindowDays> Cell;         // (column, row) of each page day
    struct Caption {
        int Row = 0;
        int Top = 0; // from the grid's top
        QString Text;
    };
    std::vector<Caption> Captions; // 1 to 4 month captions
    int LastRow = 0;
    int GridHeight = 0;

    static CalendarPageLayout Of(TDateTime pageStart);
    // Where the day list stands for a cell, from the grid's top left corner.
    static QPoint DayListPos(int column, int row);
    static QString MonthName(int month);
};

class CalendarScreen {
public:
    using TColorDialog = std::function<std::optional<int>(int current)>;
    CalendarScreen(ScheduleCalendar& calendar, TColorDialog colorDialog);

    ScheduleCalendar& Calendar() { return m_cal; }
    const CalendarPageLayout& Layout() const { return m_layout; }

    // Opening the window: today's page, the day clipboard emptied, the
    // colour browser hidden at set 1.
    void Activate();
    void RenderPage();
    void PaintDays();
    // The background of a cell.
    int CellColor(int column, int row) const { return m_colors[size_t(row)][size_t(column)]; }
    // The page day a cell shows, or -1.
    int DayAt(int column, int row) const;
    bool PrevEnabled() const { return m_prevEnabled; }

    // The day list: shown for the selected day, its names sorted.
    bool DayListShown() const { return m_dayListShown; }
    QPoint SelectedCell() const { return m_selected; }
    int SelectedDay() const;
    const QStringList& DayList() const { return m_dayList; }
    const QString& DayClipboard() const { return m_dayClipboard; }

    // A drop on a cell: from the schedule list (the name chosen there), from
    // the day list (the name chosen there, moved from the selected day), or
    // from the grid (nothing moves). Every drop on a day cell selects it.
    enum class DragSource { ScheduleList, DayList, Grid };
    bool AcceptsDrop(int column, int row) const { return DayAt(column, row) >= 0; }
    void DragEntered(DragSource source); // a drag from the day list hides it
    void Drop(DragSource source, const QString& name, int column, int row);
    void SelectDay(int column, int row);
    // A click on the window's background or the schedule list.
    void HideDayList();

    // The day list's menu (enabled items for the list's state) and items.
    bool DayMenuItemsEnabled() const { return !m_dayList.isEmpty(); }
    void DayCopy(const QString& selected);
    void DayDelete(const QString& selected);
    void DayCut(const QString& selected);
    void DayPaste();
    // "Auto schedule this set": the editor over the day's schedules.
    void AutoScheduleThisSet(AutoSetEditor& editor, const TAutoSetEditorRun& run);

    // A right press on a cell: true when the grid menu opens there.
    bool GridMenuAt(int column, int row);
    bool GridMenuCopyEnabled() const;
    void GridCopy();
    void GridCut();
    void GridPaste();
    void GridSetColorScheme();

    // Buttons.
    void Clear();
    void Next();
    void Prev();
    // "Auto scheduled sets" and "Auto schedule this set" closed: build and paint.
    void AutoSetsChanged();

    // The colour scheme browser.
    bool BrowserShown() const { return m_browserShown; }
    void ToggleBrowser() { m_browserShown = !m_browserShown; }
    int BrowserIndex() const { return m_browserIndex; }
    void RefreshBrowser();
    QString BrowserCaption() const;
    QStringList BrowserSchedules() const; // sorted
    int BrowserColor() const;
    bool BrowserPrevEnabled() const { return m_browserIndex > 0; }
    bool BrowserNextEnabled() const;
    bool BrowserEditEnabled() const { return m_cal.SchemeCount() > 0; }
    void BrowserPrev();
    void BrowserNext();
    void BrowserDelete();
    void BrowserChangeColor();

private:
    int ownColor(int day);
    void paintCell(QPoint cell, int color);

    ScheduleCalendar& m_cal;
    TColorDialog m_colorDialog;
    CalendarPageLayout m_layout;
    std::array<std::array<int, CalendarPageLayout::Columns>, CalendarPageLayout::Rows> m_colors{};
    QPoint m_selected{0, 0}; // row 0: none
    QPoint m_rightClicked{0, 0};
    bool m_dayListShown = false;
    QStringList m_dayList;
    QString m_dayClipboard;
    bool m_prevEnabled = false;
    bool m_browserShown = false;
    int m_browserIndex = 0;
};
