// The schedule calendar headless: the files read into a page and written
// back, the colour schemes and their checks, 300 schedules, a deleted
// schedule, the automatic sets (descriptions, editor checks, browser edits,
// firing days), the page layout and the window's behaviour over a page.

#include "ScheduleCalendar.h"

#include "AppMenus.h"
#include "CalendarFM.h"
#include "ModalDriver.h"
#include "CalendarScheduler.h"
#include "RecordingUi.h"
#include "ScheduleHome.h"
#include "ScheduleRunHost.h"
#include "SysFormat.h"

#include <QDir>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// Tuesday 10 March 2026.
const TDateTime Today = EncodeDate(2026, 3, 10);

// Gives the text of a date line for the day `days` after Today, in the form the calendar file's
// first line takes; dateText(0) is the date line a save writes while the clock reads Today.
QString dateText(int days)
{
    return CalendarDateToStr(Today + days);
}

// Runs ScheduleCalendar headless over plain string lists. Its clock reads the fixture's `today` at
// each call, so a test can move the day after opening. Its random source is scripted by
// `randomValue` and records each bound it is asked for.
class Calendar : public ::testing::Test {
protected:
    // The clock gives today + 0.4, a time of day past midnight, so each check of PageStart()
    // against Today also shows that the time of day is dropped. The four lists are read only in
    // Open, which throws EConvertError on a line that does not convert.
    std::unique_ptr<ScheduleCalendar> open(QStringList calendar, QStringList ids, QStringList colors = {},
                                           QStringList autoSets = {})
    {
        auto cal = std::make_unique<ScheduleCalendar>(
            calendar, ids, colors, autoSets, [this] { return today + 0.4; },
            [this](int bound) {
                // Each bound the calendar asks of the random source is kept, so a test can tell
                // whether it was asked and with what;
                // CombinationsTakeThePaletteInOrderThenARandomColour expects a single ask with
                // 16000000.
                bounds.push_back(bound);
                return randomValue;
            });
        cal->Open();
        return cal;
    }
    // Reopens the lists of a closed calendar, as the next run of the Setup menu would.
    std::unique_ptr<ScheduleCalendar> reopen(const ScheduleCalendar& closed)
    {
        // Feeds the lists a closed calendar wrote back into a new one, so a test sees only what
        // survived the save.
        return open(closed.CalendarLines, closed.ScheduleNames, closed.ColorLines, closed.AutoSetLines);
    }
    // Lists the page days, from 0 to CalendarWindowDays - 1, whose shown set has the schedule's
    // bit. `schedule` indexes the list the calendar was opened with, so with the fixture's ids 0
    // is Alpha, 1 Beta, 2 Gamma and 3 Delta.
    static std::vector<int> days(const ScheduleCalendar& cal, int schedule)
    {
        std::vector<int> v;
        for (int d = 0; d < CalendarWindowDays; ++d)
            if (cal.ShownDay(d).test(size_t(schedule)))
                v.push_back(d);
        return v;
    }

    // Messages the code under test shows land in ui.Messages. Questions are answered from
    // ui.Answers in order, as the Clear and Delete steps rely on.
    RecordingUi ui;
    TDateTime today = Today;
    // The value the random source returns, and so the colour a combination gets once the palette
    // is used up.
    int randomValue = 1234567;
    std::vector<int> bounds;
    // The order here fixes the schedule indices: a name read in another letter case, such as
    // "beta", is written back as "Beta".
    const QStringList ids{"Alpha", "Beta", "Gamma", "Delta"};
};

// A screen over a calendar, with a scripted colour dialog.
class Screen : public Calendar {
protected:
    // Every Screen test starts from an empty calendar over the four ids. The colour dialog records
    // the colour it was opened with and returns dialogAnswer; an empty answer acts as Cancel, so
    // nothing changes.
    void SetUp() override
    {
        cal = open({}, ids);
        screen = std::make_unique<CalendarScreen>(*cal, [this](int current) {
            dialogAsked.push_back(current);
            return dialogAnswer;
        });
        screen->Activate();
    }
    // The grid column and row of page day `day`, taken from the layout's Cell table. Column 0 is
    // Sunday, and rows 0 and 1 hold the headings and the first month caption.
    QPoint cellOf(int day) const { return screen->Layout().Cell[size_t(day)]; }
    int colorOf(int day) const { return screen->CellColor(cellOf(day).x(), cellOf(day).y()); }
    // The drop lands on the day's own cell. The source decides what it does: the schedule list
    // places a schedule, the day list moves one, and the grid only selects the day.
    void drop(CalendarScreen::DragSource source, const QString& name, int day)
    {
        screen->Drop(source, name, cellOf(day).x(), cellOf(day).y());
    }

    std::unique_ptr<ScheduleCalendar> cal;
    std::unique_ptr<CalendarScreen> screen;
    std::optional<int> dialogAnswer;
    // One entry per opening of the colour dialog. In GridMenuPagingAndClear each entry is 8421631,
    // the first palette colour, which day 6's scheme holds.
    std::vector<int> dialogAsked;
};

} // namespace

// ---- files --------------------------------------------------------------------------------

TEST_F(Calendar, DayLinesArePagedRebasedAndDroppedOnSave)
{
    // Base 3/1/2026, nine days before today.
    auto cal = open({"3/1/2026", "2=Alpha", "12=beta\tGone", "134=Gamma", "70=Delta"}, ids);
    // The base date 3/1 is before today, yet the page starts on Today. Offsets in the file count
    // from the base date, and the page always begins on today.
    EXPECT_EQ(cal->PageStart(), Today);
    // The offset 12 from 3/1 is 3/13, nine days past 3/1 plus three, so it falls on page day 3.
    EXPECT_EQ(days(*cal, 1), std::vector<int>{3}) << "3/13: page day 3, the name read without regard to case";
    // The offset 70 from 3/1 is 5/10, which is 61 days after 3/10. The page therefore ends at day
    // 60 (5/9).
    EXPECT_TRUE(days(*cal, 3).empty()) << "5/10 is the day after the page";
    // Gamma's offset 134 is 125 days after today, well past the page.
    EXPECT_TRUE(days(*cal, 2).empty());
    // Close writes the day lines. Lines before today go, lines beyond the page are kept with their
    // offsets re-based to today (134 - 9 = 125, 70 - 9 = 61), and the page's own days follow.
    cal->Close();
    // 2=Alpha (3/3) is gone; the days beyond the page stay, re-based, in
    // their order; the shown page is written afresh after them, unknown names lost.
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "125=Gamma", "61=Delta", "3=Beta"}));

    // A day later the same files: everything one day nearer.
    today = Today + 1;
    // With the clock a day on, every offset drops by one. Beta goes from page day 3 to 2, and
    // Delta, now 60 days away, comes onto the last day of the page.
    auto next = reopen(*cal);
    EXPECT_EQ(days(*next, 1), std::vector<int>{2});
    EXPECT_EQ(days(*next, 3), std::vector<int>{60});
    next->Close();
    // The 124-day Gamma line, still beyond the page, comes first; the page days follow in day
    // order: 2 for Beta, 60 for Delta.
    EXPECT_EQ(next->CalendarLines, QStringList({dateText(1), "124=Gamma", "2=Beta", "60=Delta"}));

    // The far day is kept until its page is shown and saved.
    auto far = reopen(*next);
    // Each page is 61 days long, so two NextPage calls move the start 122 days. Gamma's 124 then
    // becomes page day 2.
    far->NextPage();
    far->NextPage();
    EXPECT_EQ(far->PageStart(), Today + 1 + 122);
    EXPECT_EQ(days(*far, 2), std::vector<int>{2});
    EXPECT_EQ(far->CalendarLines.first(), dateText(1)) << "the date line is today's after every save";
}

TEST_F(Calendar, NoCalendarFileOpensOnTodayWithTheAutomaticDaysAndClosesEmpty)
{
    // The set runs every day from 3/12 to 3/14, which are page days 2 to 4. No placed schedule and
    // no colour lines are given.
    auto cal = open({}, ids, {}, {"Gamma=3/12/2026,3/14/2026,1,1"});
    CalendarScreen screen(*cal, [](int) { return std::nullopt; });
    screen.Activate();
    EXPECT_EQ(cal->PageStart(), Today);
    for (int d = 0; d < CalendarWindowDays; ++d) {
        const QPoint c = screen.Layout().Cell[size_t(d)];
        // The three automatic days take the first palette colour. Every other day shows 16777215,
        // the colour these tests expect for a day with no schedules.
        EXPECT_EQ(screen.CellColor(c.x(), c.y()), d >= 2 && d <= 4 ? ScheduleCalendar::Palette[0] : 16777215) << d;
    }
    // Opening alone gives the automatic combination a scheme with the first palette colour.
    EXPECT_EQ(cal->ColorLines, QStringList({"Gamma=8421631"}));
    cal->Close();
    EXPECT_TRUE(cal->CalendarLines.isEmpty()) << "closing without a placed schedule gives back nothing";
    EXPECT_EQ(cal->AutoSetLines, QStringList({"Gamma=3/12/2026,3/14/2026,1,1"}));

    // A placed schedule taken off again: the date line alone is not kept either.
    auto again = open({}, ids);
    // PlaceSchedule(day, schedule) rewrites CalendarLines at once, date line first, without
    // waiting for Close.
    again->PlaceSchedule(4, 0);
    EXPECT_EQ(again->CalendarLines, QStringList({dateText(0), "4=Alpha"}));
    // With the last placed schedule removed, Close writes back an empty list rather than a lone
    // date line.
    again->RemoveSchedule(4, 0);
    again->Close();
    EXPECT_TRUE(again->CalendarLines.isEmpty());
}

TEST_F(Calendar, APageLeftOpenPastMidnightWritesNoDayBeforeToday)
{
    auto cal = open({}, ids);
    // Alpha goes on 3/10 and Beta on 3/11 while the clock still reads Today.
    cal->PlaceSchedule(0, 0);
    cal->PlaceSchedule(1, 1);
    // The clock moves to 3/11, but the page still starts on 3/10, so the next place, day 2, is
    // 3/12.
    today = Today + 1;
    cal->PlaceSchedule(2, 2);
    // The lines are re-based to 3/11: Alpha's 3/10 falls before today and is dropped, Beta's 3/11
    // becomes offset 0, and Gamma's 3/12 becomes offset 1.
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(1), "0=Beta", "1=Gamma"})) << "no negative distance";
    // The page cannot go back past today: PrevPage from the 3/10 page lands on 3/11, the new
    // today.
    cal->PrevPage();
    EXPECT_EQ(cal->PageStart(), Today + 1) << "never before today";
}

TEST_F(Calendar, FilesThatDoNotReadStopTheCalendarBeforeItOpens)
{
    struct Case {
        QStringList calendar, colors, autoSets;
        const char* message;
    } cases[] = {
        {{"2026-03-01", "1=Alpha"}, {}, {}, "'2026-03-01' is not a valid date"},
        {{"3/1/2026", "x=Alpha"}, {}, {}, "'x' is not a valid integer value"},
        {{}, {"Alpha=red"}, {}, "'red' is not a valid integer value"},
        {{}, {}, {"Alpha=3/1/2026,3/40/2026,1,1"}, "'3/40/2026' is not a valid date"},
    };
    for (const Case& c : cases) {
        // The clock is midnight of Today and the random source always gives 0. Neither matters
        // here, since Open must throw first.
        ScheduleCalendar cal(c.calendar, ids, c.colors, c.autoSets, [] { return Today; }, [](int) { return 0; });
        try {
            cal.Open();
            // Reaching this step means Open read a file it should have refused.
            ADD_FAILURE() << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // An older file's two-digit year is read by the two-digit year rule and written in full.
    auto cal = open({"3/9/26", "2=Alpha"}, ids, {}, {"Beta=3/1/26,12/31/99,1,1"});
    EXPECT_EQ(days(*cal, 0), std::vector<int>{1});
    EXPECT_EQ(days(*cal, 1), std::vector<int>{}) << "12/31/1999 ended long ago";
    cal->Close();
    // The re-based line is written with today's full-year date and offset 1.
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "1=Alpha"}));
}

// ---- colours ------------------------------------------------------------------------------

TEST_F(Calendar, CombinationsTakeThePaletteInOrderThenARandomColour)
{
    // There are 26 names, one more than the 25 days the loop fills, so the 25 single-schedule days
    // make 25 different combinations.
    QStringList many;
    for (int i = 0; i < 26; ++i)
        many << QStringLiteral("S%1").arg(i);
    auto cal = open({}, many);
    for (int i = 0; i < 25; ++i)
        cal->PlaceSchedule(i, i);
    // Day 40 holds S0 alone again, the same combination as day 0.
    cal->PlaceSchedule(40, 0);
    std::vector<int> colors;
    for (int i = 0; i < 25; ++i)
        colors.push_back(cal->ColorForDay(i));
    // The first 24 combinations take the 24 palette colours in the order the days were coloured.
    EXPECT_EQ(std::vector<int>(colors.begin(), colors.begin() + 24),
              std::vector<int>(ScheduleCalendar::Palette.begin(), ScheduleCalendar::Palette.end()));
    EXPECT_EQ(colors[24], 1234567) << "the 25th: the random source";
    // The random source is asked once, for the 25th combination, with bound 16000000.
    EXPECT_EQ(bounds, std::vector<int>{16000000});
    EXPECT_EQ(cal->ColorForDay(40), ScheduleCalendar::Palette[0]) << "the same combination, the same colour";
    EXPECT_EQ(cal->ColorForDay(50), 16777215) << "a day without schedules";
    // There are 25 schemes, not 26: day 40 reused day 0's.
    EXPECT_EQ(cal->SchemeCount(), 25);

    // The next free palette colour, whatever order the schemes have.
    auto sparse = open({}, ids, {"Alpha=8421631", "Beta=8454016"});
    sparse->PlaceSchedule(0, 0);
    sparse->PlaceSchedule(1, 1);
    sparse->PlaceSchedule(2, 0);
    sparse->PlaceSchedule(2, 1);
    EXPECT_EQ(sparse->ColorForDay(2), 8454143);
    // A combination's scheme line names its schedules in name order, joined by tabs.
    EXPECT_EQ(sparse->ColorLines.last(), "Alpha\tBeta=8454143");
}

TEST_F(Calendar, ColourChecks)
{
    // Both days have schemes, Alpha's with 255 and Beta's with 128, so each colour counts as in
    // use.
    auto cal = open({dateText(0), "0=Alpha", "1=Beta"}, ids, {"Alpha=255", "Beta=128"});
    struct Case {
        int color;
        const char* message; // "" accepted
    } cases[] = {
        {16777215, "This color is reserved by the system!"},
        {14084567, "This color is reserved by the system!"},
        {16776960, "This color is reserved by the system!"},
        {255, "Color already in use"}, // the scheme's own
        {128, "Color already in use"},
        {4210816, ""},
    };
    for (const Case& c : cases) {
        ui.Messages.clear();
        // SetSchemeColor(scheme, colour) returns true only when the colour is accepted. An empty
        // expected message therefore means true and no message.
        EXPECT_EQ(cal->SetSchemeColor(0, c.color), !*c.message) << c.color;
        EXPECT_EQ(ui.Messages, *c.message ? QStringList{c.message} : QStringList()) << c.color;
    }
    EXPECT_EQ(cal->ColorLines, QStringList({"Alpha=4210816", "Beta=128"}));
    // A day's combination gets its colour; a combination without a scheme gets a line.
    cal->PlaceSchedule(1, 2);
    // Refused: 4210816 is now Alpha's scheme colour.
    EXPECT_FALSE(cal->SetDayColor(1, 4210816));
    EXPECT_TRUE(cal->SetDayColor(1, 65280));
    // Day 0 holds Alpha alone, so this recolours Alpha's existing scheme rather than adding a
    // line.
    EXPECT_TRUE(cal->SetDayColor(0, 16711680));
    EXPECT_EQ(cal->ColorLines, QStringList({"Alpha=16711680", "Beta\tGamma=65280"}))
        << "Beta alone is on no day any more: pruned with the change of day 1";
}

TEST_F(Calendar, DeletingASchemeDeletesExactlyItsCombination)
{
    // Scheme 1 is "Alpha\tBeta". Days 0 and 90 hold that exact pair, day 90 in another order and
    // letter case. Day 2 holds the pair plus Gamma.
    auto cal = open({dateText(0), "0=Alpha\tBeta", "1=Alpha", "2=Alpha\tBeta\tGamma", "90=beta\tALPHA", "3=Gamma"}, ids,
                    {"Gamma=128", "Alpha\tBeta=255", "Alpha=4210816"},
                    {"Beta\tAlpha=3/1/2026,12/31/2026,3,15", "Alpha=3/1/2026,12/31/2026,3,16"});
    cal->DeleteScheme(1);
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "1=Alpha", "2=Alpha\tBeta\tGamma", "3=Gamma"}));
    EXPECT_EQ(cal->AutoSetLines, QStringList({"Alpha=3/1/2026,12/31/2026,3,16"}));
    EXPECT_EQ(cal->ColorLines, QStringList({"Gamma=128", "Alpha=4210816"}));
    EXPECT_TRUE(cal->ShownDay(0).none()) << "the day sets were built again";
    // Alpha is placed on days 1 and 2. Its set fires on the 16th: 3/16 is page day 6, and 4/16 is
    // 21 + 16 = 37.
    EXPECT_EQ(days(*cal, 0), std::vector<int>({1, 2, 6, 37})) << "3/16 and 4/16 by the remaining set";
}

TEST_F(Calendar, PruningKeepsSchemesOfDaysSetsAndThePage)
{
    // Six colour lines are given. Only Delta, Gamma and Alpha are kept, and "Alpha\tBeta" goes
    // because no day or set holds that combination.
    auto cal = open({dateText(0), "100=Delta"}, ids,
                    {"Delta=128", "Gamma=255", "Alpha=4210816", "Beta=8421376", "Gone=16384", "Alpha\tBeta=8404992"},
                    {"Gamma=3/1/2026,12/31/2026,3,15"});
    // Placing a schedule prunes the colour lines and writes them again. The 100-day Delta line
    // sits beyond the page yet still keeps its scheme.
    cal->PlaceSchedule(0, 0);
    // Delta: a day line beyond the page; Gamma: an automatic set; Alpha: a
    // day of the page; Beta is used nowhere; a scheme of no stored schedule
    // colours nothing.
    EXPECT_EQ(cal->ColorLines, QStringList({"Delta=128", "Gamma=255", "Alpha=4210816"}));
}

// ---- many schedules and deleted ones ---------------------------------------------------------

TEST_F(Calendar, EveryScheduleOfALongListCanBePlaced)
{
    QStringList many;
    // Zero-padded names keep name order equal to index order, from S000 to S299.
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
    // The automatic set puts S000 and S299 on every day of the page.
    auto cal = open({}, many, {}, {"S299\tS000=3/1/2026,12/31/2026,1,1"});
    // Index 280 checks that a day's set holds bits this far into a long list.
    cal->PlaceSchedule(5, 280);
    cal->PlaceSchedule(5, 3);
    const int color = cal->ColorForDay(5);
    cal->Close();
    // The shown combination includes the automatic schedules, as the colour line's four names
    // show. The day line keeps only the two placed ones.
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "5=S003\tS280"})) << "the placed schedules only";
    EXPECT_EQ(cal->ColorLines, QStringList({"S000\tS003\tS280\tS299=8421631"}));

    auto again = reopen(*cal);
    // ManualDay holds only placed schedules, unlike ShownDay, which adds the automatic ones.
    EXPECT_TRUE(again->ManualDay(5).test(280));
    EXPECT_EQ(again->ColorForDay(5), color);
    // Day 6 has nothing placed, so it shows the set's two schedules only.
    EXPECT_EQ(again->Names(again->ShownDay(6)), QStringList({"S000", "S299"}));
}

namespace {

// Runs the Setup menu's calendar over stored schedules and the data folder's files. Each of the
// four schedules has one event at 9:00, which the scheduler check later expects as its fire time.
class StoredCalendar : public ScheduleHome {
protected:
    void SetUp() override
    {
        ScheduleHome::SetUp();
        for (const char* id : {"Alpha", "Beta", "Gamma", "Delta"})
            StoreSchedule(*NewSchedule(id, {{"A", "One", 9, 0}}));
        // The folder must exist before RunCalendarFiles saves into it.
        folder = GetAliasPath(GetDataAlias());
        QDir().mkpath(folder);
    }
    // The Setup menu's calendar run over the data folder with a scripted window.
    void run(const std::function<void(ScheduleCalendar&)>& edit)
    {
        QStringList ids;
        LoadScheduleList(ids);
        // The lambda stands in for the window. It opens a calendar on the lists read from the
        // folder, lets `edit` work on it, closes it, and hands the written lists back for
        // RunCalendarFiles to save.
        RunCalendarFiles(folder + "/", ids,
                         [&](QStringList& calendar, const QStringList& names, QStringList& colors, QStringList& sets, QWidget*) {
                             // The clock is fixed at Today's midnight and the random source at 0,
                             // so the results don't depend on when the test runs.
                             ScheduleCalendar cal(calendar, names, colors, sets, [] { return Today; },
                                                  [](int) { return 0; });
                             cal.Open();
                             CalendarScreen screen(cal, [](int) { return std::nullopt; });
                             screen.Activate();
                             edit(cal);
                             cal.Close();
                             calendar = cal.CalendarLines;
                             colors = cal.ColorLines;
                             sets = cal.AutoSetLines;
                         },
                         nullptr);
    }
    QStringList file(const QString& name) const { return LoadCalendarLines(QDir(folder).filePath(name)); }

    RecordingUi ui;
    QString folder;
};

} // namespace

TEST_F(StoredCalendar, ADeletedScheduleLeavesOnlyItsOwnPlaces)
{
    // Ids in list order: Alpha, Beta, Delta, Gamma.
    run([](ScheduleCalendar& cal) {
        // Indices come from ScheduleIndex because the stored list's order (Alpha, Beta, Delta,
        // Gamma) differs from the fixture's ids.
        const int alpha = cal.ScheduleIndex("Alpha"), beta = cal.ScheduleIndex("Beta"), delta = cal.ScheduleIndex("Delta"),
                  gamma = cal.ScheduleIndex("Gamma");
        cal.PlaceSchedule(1, alpha);
        cal.PlaceSchedule(1, beta);
        cal.PlaceSchedule(2, beta);
        cal.PlaceSchedule(3, gamma);
        cal.PlaceSchedule(3, delta);
        // A set appended directly to the list: a monthly set on the 20th for Beta and Delta.
        cal.AutoSetLines << "Beta\tDelta=3/1/2026,12/31/2026,3,20";
        // Asking a day's colour gives its combination a scheme, so days 1 and 3 get colour lines.
        cal.ColorForDay(1);
        cal.ColorForDay(3);
    });
    EXPECT_EQ(file(CalendarFileName), QStringList({dateText(0), "1=Alpha\tBeta", "2=Beta", "3=Delta\tGamma"}));

    // Beta is taken from the stored list. The next run makes no edits, so whatever changes comes
    // from opening and closing over the new list.
    DeleteSchedule("Beta");
    run([](ScheduleCalendar&) {});
    // Beta is taken off day 1, and day 2, which held only Beta, loses its line.
    EXPECT_EQ(file(CalendarFileName), QStringList({dateText(0), "1=Alpha", "3=Delta\tGamma"}));
    EXPECT_EQ(file(AutoSetsFileName), QStringList({"Beta\tDelta=3/1/2026,12/31/2026,3,20"})) << "Delta still runs by it";
    // The scheme of Alpha and Beta is Alpha's now; Delta alone (by the set) got one.
    EXPECT_EQ(file("colors.txt"), QStringList({"Alpha\tBeta=8421631", "Delta\tGamma=8454143", "Delta=8454016"}));
    QStringList stored;
    LoadScheduleList(stored);
    ScheduleCalendar reread(file(CalendarFileName), stored, file("colors.txt"), file(AutoSetsFileName),
                            [] { return Today; }, [](int) { return 0; });
    reread.Open();
    // The "Alpha\tBeta" scheme reads as Alpha alone, because Beta is no longer a stored schedule.
    EXPECT_EQ(reread.Names(reread.SchemeSchedules(0)), QStringList({"Alpha"}));
    EXPECT_EQ(reread.Names(reread.SchemeSchedules(1)), QStringList({"Delta", "Gamma"}));
    // CalendarEntrySchedules reads the first set line against the stored list, so Beta drops out
    // and Delta alone remains.
    EXPECT_EQ(reread.Names(CalendarEntrySchedules(reread.AutoSetLines, 0, stored)), QStringList({"Delta"}));

    // The scheduler's reading of the same files, day by day.
    QStringList ids;
    LoadScheduleList(ids);
    const QStringList calendar = file(CalendarFileName), sets = file(AutoSetsFileName);
    // Today + 1 has Alpha placed, + 2 had only Beta, and + 3 holds Delta and Gamma. Today + 10 is
    // 3/20, where the monthly set fires for Delta.
    EXPECT_EQ(CalendarSchedulesForDate(calendar, sets, ids, Today + 1), QStringList({"Alpha"}));
    EXPECT_EQ(CalendarSchedulesForDate(calendar, sets, ids, Today + 2), QStringList());
    EXPECT_EQ(CalendarSchedulesForDate(calendar, sets, ids, Today + 3), QStringList({"Delta", "Gamma"}));
    EXPECT_EQ(CalendarSchedulesForDate(calendar, sets, ids, Today + 10), QStringList({"Delta"}));

    // And the scheduler itself, loading 3/13 at 6:00.
    OpenSettings("CalendarFiles")->WriteBool("Active", true);
    OpenSettings("CalendarFiles")->WriteFloat("Start Time", EncodeTime(6, 0, 0, 0));
    // The clock starts at 5:00 on 3/13, before the start time.
    ManualWallClock clock(Today + 3 + EncodeTime(5, 0, 0, 0));
    ScheduleRunHost host(clock, false);
    CalendarScheduler scheduler(clock, host, folder);
    scheduler.Tick(); // the first tick looks at yesterday's scheduling day: nothing on 3/12
    EXPECT_TRUE(scheduler.RunList().empty());
    // At 6:00 the start time is reached, and the second tick loads 3/13's schedules.
    clock.AdvanceTo(Today + 3 + EncodeTime(6, 0, 0, 0));
    scheduler.Tick();
    QStringList listed;
    for (const auto& e : scheduler.RunList())
        listed << e.SchedId + " " + DateTimeToStr(e.FireTime);
    // Both schedules fire at 9:00, their one event's time, listed in name order.
    EXPECT_EQ(listed, QStringList({"Delta 3/13/2026 9:00:00 AM", "Gamma 3/13/2026 9:00:00 AM"}));
}

TEST_F(StoredCalendar, TheSetupMenusCalendarButtonRunsTheWindowOverTheDataFolder)
{
    OpenSettings("CalendarFiles")->WriteFloat("Start Time", EncodeTime(6, 15, 0, 0));
    // The colour file holds a scheme for a schedule that does not exist, so the close can be
    // checked for pruning it.
    SaveCalendarLines(QDir(folder).filePath("colors.txt"), {"Gone=255"});
    RegisterCalendarScreens();
    TfmSetup setup;
    // The callback runs once the calendar window is shown modally. It checks the start time, drops
    // Gamma on page day 1 and closes the window.
    WhenModal<TfrmCalendar>([](TfrmCalendar* w) {
        EXPECT_EQ(w->edtLoadTime->time(), QTime(6, 15));
        const QPoint cell = w->Screen().Layout().Cell[1];
        w->Screen().Drop(CalendarScreen::DragSource::ScheduleList, "Gamma", cell.x(), cell.y());
        w->close(); // the close box
    });
    setup.btnCalClick();
    RegisterCalendarWindow({});
    // The window runs on the real clock, so the written date line is the real today's and the "1="
    // offset is counted from it.
    const QString today = CalendarDateToStr(Now());
    EXPECT_EQ(file(CalendarFileName), QStringList({today, "1=Gamma"}));
    EXPECT_EQ(file("colors.txt"), QStringList({"Gamma=8421631"})) << "a scheme of no stored schedule is gone";
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(AutoSetsFileName)));
    // The start time is stored as a fraction of a day, so it is compared within 1e-9.
    EXPECT_NEAR(OpenSettings("CalendarFiles")->ReadFloat("Start Time", -1), EncodeTime(6, 15, 0, 0), 1e-9);
}

// ---- automatic sets ---------------------------------------------------------------------------

TEST(AutoSets, Descriptions)
{
    // Each line holds names=start,end, then the rule: the kind (1 daily, 2 weekly, 3 monthly), a
    // number, and for weekday rules a seven-letter mask starting with Sunday, such as "0100011"
    // for Monday, Friday and Saturday.
    const QString range = "Alpha=3/1/2026,12/31/2026,";
    struct Case {
        const char* rule;
        QStringList lines; // after the two date lines
    } cases[] = {
        {"1,1", {"Performed every day."}},
        {"1,3", {"Performed on every 3 days."}},
        {"1,0,0100011", {"Performed every week on the following days:", "Monday, Friday, Saturday."}},
        {"2,2,1000001", {"Performed every 2 weeks on the following days:", "Sunday, Saturday."}},
        {"3,1", {"Performed every 1-st day of the month."}},
        {"3,21", {"Performed every 21-st day of the month."}},
        {"3,31", {"Performed every 31-st day of the month."}},
        {"3,2", {"Performed every 2-nd day of the month."}},
        {"3,22", {"Performed every 22-nd day of the month."}},
        {"3,3", {"Performed every 3-rd day of the month."}},
        {"3,23", {"Performed every 23-rd day of the month."}},
        {"3,11", {"Performed every 11-th day of the month."}},
        {"3,12", {"Performed every 12-th day of the month."}},
        {"3,13", {"Performed every 13-th day of the month."}},
        {"7", {}}, // a kind that never fires: only its date range
    };
    // Every description starts with the two date-range lines; the rule's lines follow.
    for (const Case& c : cases)
        EXPECT_EQ(AutoSetDescription(range + c.rule),
                  QStringList({"Date range for this set: ", "3/1/2026 to 12/31/2026."}) + c.lines)
            << c.rule;
}

TEST(AutoSets, TheEditorBuildsEachKindAndChecksInOrder)
{
    RecordingUi ui;
    AutoSetEditor e;
    // The start date is the date part of Today + 0.7, and the daily choice begins as Weekday.
    e.PrepareNew({"Alpha", "beta", "Gamma", "BETA"}, {}, Today + 0.7, AutoSetEditor::Weekday);
    EXPECT_EQ(e.StartDate, Today);
    QStringList lines{"Old=3/1/2026,3/2/2026,1,1"};
    // The checks in order: each refusal leaves the list as it was.
    e.EndDate = Today - 1;
    // Empty set and end before start both hold here; only "Empty set!" is shown, because the set
    // is checked first.
    EXPECT_FALSE(e.Accept(lines));
    e.Add(2);
    EXPECT_FALSE(e.Accept(lines));
    e.EndDate = Today + 30;
    // The dates and the set pass now, but the Weekday choice has no day ticked.
    EXPECT_FALSE(e.Accept(lines));
    EXPECT_EQ(ui.Messages, QStringList({"Empty set!", "Illegal date range!", "No weekdays selected!"}));
    EXPECT_EQ(lines.size(), 1);

    // Adding: sorted place, letter case aside; no selection is refused, a drop quietly.
    e.Add(0);
    e.Add(1);
    e.Add(3);
    EXPECT_EQ(e.SetList, QStringList({"Alpha", "beta", "Gamma"}));
    ui.Messages.clear();
    // Add with no selection shows a message; the same call marked as a drop stays silent; Remove
    // shows a message.
    e.Add(-1);
    e.Add(-1, true);
    e.Remove(-1);
    EXPECT_EQ(ui.Messages, QStringList({"No item selected", "No item selected"}));
    e.Remove(1);
    EXPECT_EQ(e.SetList, QStringList({"Alpha", "Gamma"}));

    struct Case {
        std::function<void(AutoSetEditor&)> choose;
        const char* rule;
    } cases[] = {
        {[](AutoSetEditor& x) { x.ChooseDaily(AutoSetEditor::Everyday); }, "1,1"},
        {[](AutoSetEditor& x) { x.ChooseDaily(AutoSetEditor::Weekday); x.Weekdays = {true, false, false, false, false, false, true}; },
         "1,0,1000001"},
        {[](AutoSetEditor& x) { x.ChooseDaily(AutoSetEditor::EveryNDays); x.NumDays = 12; }, "1,12"},
        {[](AutoSetEditor& x) { x.ChooseKind(AutoSetEditor::Weekly); x.Weekdays[1] = true; x.NumWeeks = 3; }, "2,3,0100000"},
        {[](AutoSetEditor& x) { x.ChooseKind(AutoSetEditor::Monthly); x.DayOfMonth = 31; }, "3,31"},
    };
    for (const Case& c : cases) {
        // Each case starts from the daily kind, so its choice is made from the same state.
        e.ChooseKind(AutoSetEditor::Daily);
        c.choose(e);
        QStringList out;
        ASSERT_TRUE(e.Accept(out)) << c.rule;
        // The end date Today + 30 is 4/9 (21 days to 3/31, then 9).
        EXPECT_EQ(out, QStringList({QStringLiteral("Alpha\tGamma=3/10/2026,4/9/2026,") + c.rule}));
        // And the editor prepared from that line shows the same choices.
        AutoSetEditor back;
        // Round trip: an editor prepared from the written line accepts the very same line.
        back.PrepareFrom(e.AllSchedules, out[0]);
        QStringList again;
        ASSERT_TRUE(back.Accept(again));
        EXPECT_EQ(again, out);
    }
    // Kinds show and enable their controls.
    e.ChooseKind(AutoSetEditor::Weekly);
    EXPECT_TRUE(e.WeekdaysEnabled() && e.WeeksShown() && !e.DailyShown());
    e.ChooseKind(AutoSetEditor::Daily);
    // Back on the daily kind, the daily choice shown is Weekday.
    EXPECT_EQ(e.ChosenDaily(), AutoSetEditor::Weekday);
    EXPECT_TRUE(e.WeekdaysEnabled() && !e.NumDaysEnabled());
    e.ChooseDaily(AutoSetEditor::EveryNDays);
    EXPECT_TRUE(!e.WeekdaysEnabled() && e.NumDaysEnabled());
    e.ChooseKind(AutoSetEditor::Monthly);
    EXPECT_TRUE(!e.WeekdaysShown() && e.DayOfMonthShown());
}

TEST(AutoSets, BrowserEditCancelKeepsThePlaceEditOkMovesToTheEnd)
{
    RecordingUi ui;
    // "Gone" is no stored schedule, so the second set shows only Beta.
    QStringList lines{"Alpha=3/1/2026,12/31/2026,1,1", "Beta\tGone=3/1/2026,12/31/2026,3,22", "Gamma=3/1/2026,12/31/2026,1,2"};
    const QStringList original = lines;
    bool ok = false;
    std::vector<QStringList> seen;
    // Stands in for the editor dialog. It records the lines it was handed; while `ok` is set it
    // makes the set monthly on day 5 and accepts, and otherwise it returns false, as Cancel does.
    AutoSetBrowser b(lines, {"Alpha", "Beta", "Gamma"}, [] { return Today; },
                     [&](AutoSetEditor& e, QStringList& l) {
                         seen.push_back(l);
                         if (ok) {
                             e.ChooseKind(AutoSetEditor::Monthly);
                             e.DayOfMonth = 5;
                             return e.Accept(l);
                         }
                         return false;
                     });
    b.Open();
    EXPECT_EQ(b.SetCaption(), "Set 1 of 3");
    EXPECT_FALSE(b.PrevEnabled());
    b.Next();
    EXPECT_EQ(b.SetSchedules(), QStringList({"Beta"}));
    EXPECT_EQ(b.Description().last(), "Performed every 22-nd day of the month.");

    // The edited line is taken out while the editor runs. On Cancel it goes back in its old place
    // and the browser stays on set 2.
    b.Edit(); // Cancel
    EXPECT_EQ(seen.back(), QStringList({original[0], original[2]})) << "the line is out while it is edited";
    EXPECT_EQ(lines, original);
    EXPECT_EQ(b.Current(), 2);

    ok = true;
    // On OK the new line is appended and the browser moves to it. It keeps the old dates and Beta,
    // but not "Gone".
    b.Edit(); // OK
    EXPECT_EQ(lines, QStringList({original[0], original[2], "Beta=3/1/2026,12/31/2026,3,5"}));
    EXPECT_EQ(b.SetCaption(), "Set 3 of 3");
    EXPECT_FALSE(b.NextEnabled());

    // Delete asks; No keeps it, Yes deletes and stays within the sets.
    ui.Answers = {mrNo, mrYes};
    b.Delete();
    EXPECT_EQ(lines.size(), 3);
    b.Delete();
    EXPECT_EQ(lines, QStringList({original[0], original[2]}));
    EXPECT_EQ(b.SetCaption(), "Set 2 of 2");
    EXPECT_EQ(ui.Messages, QStringList(2, "Are you sure you want to delete this AutoSchedSets set?"));

    // New with Cancel: the last set is shown.
    ok = false;
    b.Prev();
    // New is cancelled, so nothing is added and the browser shows the last set.
    b.New();
    EXPECT_EQ(b.SetCaption(), "Set 2 of 2");

    // No sets: Edit refuses, Delete does nothing.
    QStringList none;
    AutoSetBrowser empty(none, {}, [] { return Today; }, [](AutoSetEditor&, QStringList&) { return true; });
    empty.Open();
    EXPECT_EQ(empty.SetCaption(), "Set 0 of 0");
    ui.Messages.clear();
    empty.Edit();
    empty.Delete();
    // Only Edit shows a message; Delete on no sets does nothing at all.
    EXPECT_EQ(ui.Messages, QStringList({"No sets available!"}));
    EXPECT_FALSE(empty.DeleteEnabled());
}

TEST_F(Calendar, AutomaticSetsFireOnTheirDays)
{
    // Alpha starts ten days back, on 2/28, and repeats every 3 days: 3/3, 3/6, 3/9, then 3/12,
    // page day 2.
    auto cal = open({}, ids, {},
                    {
                        "Alpha=" + dateText(-10) + ",12/31/2026,1,3",    // every 3 days from 10 days ago
                        "Beta=3/4/2026,12/31/2026,2,2,0100000",          // every 2 weeks on Monday from Wednesday 3/4
                        "Gamma=1/1/2026,12/31/2026,3,31",                // the 31st
                        "Delta=" + dateText(5) + "," + dateText(5) + ",1,1", // one day
                    });
    // The 3-day steps stop at 59, because 62 lies past the 61-day page.
    EXPECT_EQ(days(*cal, 0), std::vector<int>({2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44, 47, 50, 53, 56, 59}));
    // 3/16 is 12 days after 3/4; then every 14 days.
    EXPECT_EQ(days(*cal, 1), std::vector<int>({6, 20, 34, 48}));
    // The 31st of March is page day 21, and the page ends on 5/9, before May's 31st.
    EXPECT_EQ(days(*cal, 2), std::vector<int>{21}) << "3/31 only: April has no 31st";
    EXPECT_EQ(days(*cal, 3), std::vector<int>{5});

    // Taking an automatic schedule off a day lasts until the day sets are built again.
    cal->RemoveSchedule(5, 3);
    EXPECT_TRUE(days(*cal, 3).empty());
    cal->NextPage();
    cal->PrevPage();
    EXPECT_EQ(days(*cal, 3), std::vector<int>{5});
    EXPECT_EQ(cal->CalendarLines, QStringList()) << "automatic schedules are never written as days";
}

// ---- the page ---------------------------------------------------------------------------------

TEST(CalendarPage, RowsCaptionsAndHeight)
{
    struct Case {
        TDateTime start;
        int lastRow, height;
        std::vector<int> captionRows;
        QStringList captions;
    } cases[] = {
        {EncodeDate(2026, 1, 4), 12, 329, {1, 6, 11}, {"January 2026", "February 2026", "March 2026"}},
        {EncodeDate(2026, 12, 31), 17, 454, {1, 3, 10, 16}, {"December 2026", "January 2027", "February 2027", "March 2027"}},
        {EncodeDate(2026, 3, 10), 14, 379, {1, 6, 12}, {"March 2026", "April 2026", "May 2026"}},
    };
    for (const Case& c : cases) {
        // The page starting on each date, with month captions in their own rows.
        const CalendarPageLayout l = CalendarPageLayout::Of(c.start);
        EXPECT_EQ(l.LastRow, c.lastRow);
        // The grid height is (LastRow + 1) * 25 + 4, e.g. 12 gives 329, 14 gives 379 and 17 gives
        // 454.
        EXPECT_EQ(l.GridHeight, c.height);
        std::vector<int> rows;
        QStringList texts;
        for (const auto& cap : l.Captions) {
            rows.push_back(cap.Row);
            texts << cap.Text;
            // A caption at row r sits at 27 + (r - 1) * 25; row 6 is at 152.
            EXPECT_EQ(cap.Top, 27 + (cap.Row - 1) * 25);
        }
        EXPECT_EQ(rows, c.captionRows);
        EXPECT_EQ(texts, c.captions);
        // Every day once, in its weekday's column, counting from 1 in each month.
        const QDate start = DateTimeToQDate(c.start);
        for (int d = 0; d < CalendarWindowDays; ++d) {
            const QPoint cell = l.Cell[size_t(d)];
            EXPECT_EQ(l.Day[size_t(cell.y())][size_t(cell.x())], d);
            // Qt numbers Monday 1 to Sunday 7, so % 7 puts Sunday in column 0.
            EXPECT_EQ(cell.x(), start.addDays(d).dayOfWeek() % 7);
            EXPECT_EQ(l.DayOfMonth[size_t(cell.y())][size_t(cell.x())], start.addDays(d).day());
        }
    }
    const CalendarPageLayout jan = CalendarPageLayout::Of(EncodeDate(2026, 1, 4));
    // 1/4/2026 is a Sunday: column 0, row 2, under January's caption in row 1.
    EXPECT_EQ(jan.Cell[0], QPoint(0, 2));
    EXPECT_EQ(jan.Cell[28], QPoint(0, 7)) << "February 1st below its caption";
    // Columns are 31 pixels wide; for row 5 the list sits just below the day, at (5 + 1) * 25 + 2.
    EXPECT_EQ(CalendarPageLayout::DayListPos(3, 5), QPoint(3 * 31 + 2, 6 * 25 + 2));
    EXPECT_EQ(CalendarPageLayout::DayListPos(3, 14), QPoint(3 * 31 + 2, 10 * 25 + 5)) << "above the day near the foot";
}

// ---- the window's behaviour --------------------------------------------------------------------

TEST_F(Screen, DropsPlaceAndMoveSchedules)
{
    // A drop from the schedule list places the schedule, selects the day and shows its day list.
    drop(CalendarScreen::DragSource::ScheduleList, "Beta", 3);
    drop(CalendarScreen::DragSource::ScheduleList, "Gamma", 3);
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "3=Beta\tGamma"}));
    EXPECT_TRUE(screen->DayListShown());
    EXPECT_EQ(screen->DayList(), QStringList({"Beta", "Gamma"}));
    EXPECT_EQ(colorOf(3), ScheduleCalendar::SelectedDayColor);

    // From the day list to another day: the first day's colour follows what it has left.
    drop(CalendarScreen::DragSource::ScheduleList, "Beta", 10); // Beta alone: a scheme of its own
    // Selecting day 3 makes it the day list's source; a drag entering from that list hides the
    // list.
    screen->SelectDay(cellOf(3).x(), cellOf(3).y());
    screen->DragEntered(CalendarScreen::DragSource::DayList);
    EXPECT_FALSE(screen->DayListShown());
    // Gamma moves from day 3 to day 4, which is then the selected day.
    drop(CalendarScreen::DragSource::DayList, "Gamma", 4);
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "3=Beta", "4=Gamma", "10=Beta"}));
    EXPECT_EQ(colorOf(3), colorOf(10)) << "day 3 now shows what day 10 shows";
    EXPECT_EQ(colorOf(4), ScheduleCalendar::SelectedDayColor);
    EXPECT_EQ(screen->DayList(), QStringList({"Gamma"}));

    // The last schedule moved away: the empty-day colour.
    screen->SelectDay(cellOf(10).x(), cellOf(10).y());
    // Beta moves off day 10 to day 11, which takes the selection, so day 10 is left with the
    // empty-day colour.
    drop(CalendarScreen::DragSource::DayList, "Beta", 11);
    EXPECT_EQ(colorOf(10), 16777215);

    // A drop from the grid moves nothing and selects the target; a drop off the days does nothing.
    const QStringList before = cal->CalendarLines;
    drop(CalendarScreen::DragSource::Grid, {}, 20);
    // Row 0 holds headings and row 1 the first month caption, so neither is a day.
    screen->Drop(CalendarScreen::DragSource::ScheduleList, "Alpha", 3, 0);
    screen->Drop(CalendarScreen::DragSource::ScheduleList, "Alpha", 0, 1);
    EXPECT_EQ(cal->CalendarLines, before);
    EXPECT_EQ(screen->SelectedDay(), 20);
}

TEST_F(Screen, DayListMenu)
{
    drop(CalendarScreen::DragSource::ScheduleList, "Alpha", 2);
    drop(CalendarScreen::DragSource::ScheduleList, "Gamma", 2);
    // Pasting the copied Gamma onto a day that already holds it adds nothing.
    screen->DayCopy("Gamma");
    screen->DayPaste(); // the day shows Gamma already
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "2=Alpha\tGamma"}));
    EXPECT_EQ(screen->DayList(), QStringList({"Alpha", "Gamma"}));

    screen->DayCut("Alpha");
    EXPECT_EQ(screen->DayList(), QStringList({"Gamma"}));
    screen->SelectDay(cellOf(9).x(), cellOf(9).y());
    screen->DayPaste();
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "2=Gamma", "9=Alpha"}));
    EXPECT_EQ(colorOf(9), cal->ColorForDay(9));

    // The menu is used with nothing chosen in the day list, each call getting an empty name.
    for (auto op : {&CalendarScreen::DayCopy, &CalendarScreen::DayDelete, &CalendarScreen::DayCut})
        (screen.get()->*op)(QString());
    EXPECT_EQ(ui.Messages, QStringList(3, "No item selected!")) << "one message for Cut";
    EXPECT_TRUE(screen->DayClipboard().isEmpty());

    // "Auto schedule this set": the day's schedules every day from today.
    AutoSetEditor editor;
    // The accepted set holds the selected day's schedules and, with no changes made, runs from
    // today to today, daily.
    screen->AutoScheduleThisSet(editor, [](AutoSetEditor& e, QStringList& lines) { return e.Accept(lines); });
    EXPECT_EQ(cal->AutoSetLines, QStringList({"Alpha=3/10/2026,3/10/2026,1,1"}));
    EXPECT_TRUE(cal->ShownDay(0).test(0));

    drop(CalendarScreen::DragSource::ScheduleList, "Gamma", 30);
    drop(CalendarScreen::DragSource::ScheduleList, "Delta", 30);
    // The day list sorts by name, not by the order the schedules were dropped.
    EXPECT_EQ(screen->DayList(), QStringList({"Delta", "Gamma"})) << "by name, not in schedule-list order";
}

TEST_F(Screen, GridMenuPagingAndClear)
{
    // GridMenuAt opens the menu only over a day cell and returns false elsewhere.
    EXPECT_FALSE(screen->GridMenuAt(2, 0)) << "a heading";
    EXPECT_FALSE(screen->GridMenuAt(0, 1)) << "the month caption's row";
    const QPoint c5 = cellOf(5), c6 = cellOf(6);
    ASSERT_TRUE(screen->GridMenuAt(c5.x(), c5.y()));
    // Copy is off on a day with no schedules.
    EXPECT_FALSE(screen->GridMenuCopyEnabled());
    drop(CalendarScreen::DragSource::ScheduleList, "Delta", 5);
    ASSERT_TRUE(screen->GridMenuAt(c5.x(), c5.y()));
    EXPECT_FALSE(screen->DayListShown()) << "a right press hides the day list";
    EXPECT_TRUE(screen->GridMenuCopyEnabled());
    // Day 5 is copied to day 6, then cut, leaving only 6=Delta.
    screen->GridCopy();
    ASSERT_TRUE(screen->GridMenuAt(c6.x(), c6.y()));
    screen->GridPaste();
    ASSERT_TRUE(screen->GridMenuAt(c5.x(), c5.y()));
    screen->GridCut();
    EXPECT_EQ(colorOf(5), ScheduleCalendar::SelectedDayColor) << "the selected day: its list is shown again";
    EXPECT_TRUE(screen->DayListShown());
    EXPECT_TRUE(screen->DayList().isEmpty());
    screen->HideDayList();
    EXPECT_EQ(colorOf(5), 16777215);
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "6=Delta"}));

    // Set color scheme: the dialog's Cancel changes nothing, a reserved colour is refused.
    ASSERT_TRUE(screen->GridMenuAt(c6.x(), c6.y()));
    // The first opening gets no answer (Cancel). The next two answers are a reserved colour,
    // refused, and 65280, which is accepted.
    screen->GridSetColorScheme();
    dialogAnswer = 16776960;
    screen->GridSetColorScheme();
    dialogAnswer = 65280;
    screen->GridSetColorScheme();
    EXPECT_EQ(dialogAsked, std::vector<int>({8421631, 8421631, 8421631}));
    EXPECT_EQ(ui.Messages, QStringList({"This color is reserved by the system!"}));
    EXPECT_EQ(colorOf(6), 65280);
    EXPECT_EQ(screen->BrowserColor(), 65280);

    // Paging: "<< Prev" is off on today's page.
    EXPECT_FALSE(screen->PrevEnabled());
    screen->Next();
    EXPECT_TRUE(screen->PrevEnabled());
    screen->Next();
    screen->Prev();
    EXPECT_TRUE(screen->PrevEnabled());
    screen->Prev();
    EXPECT_FALSE(screen->PrevEnabled());
    EXPECT_EQ(cal->PageStart(), Today);
    EXPECT_EQ(colorOf(6), 65280);

    // Clear asks first.
    ui.Answers = {mrCancel, mrOk};
    screen->Clear();
    EXPECT_EQ(cal->CalendarLines.size(), 2);
    screen->Clear();
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0)}));
    EXPECT_EQ(colorOf(6), 16777215);
}

TEST_F(Screen, ColourBrowser)
{
    EXPECT_EQ(screen->BrowserCaption(), "No sets available");
    // With no schemes the browser shows this caption and the colour 12632256.
    EXPECT_EQ(screen->BrowserColor(), 12632256);
    EXPECT_FALSE(screen->BrowserEditEnabled() || screen->BrowserPrevEnabled() || screen->BrowserNextEnabled());
    drop(CalendarScreen::DragSource::ScheduleList, "Gamma", 1);
    drop(CalendarScreen::DragSource::ScheduleList, "Alpha", 1);
    drop(CalendarScreen::DragSource::ScheduleList, "Beta", 2);
    screen->HideDayList();
    // Painting the days gives day 1's Alpha and Gamma and day 2's Beta their schemes, and the
    // browser shows the first.
    screen->PaintDays();
    EXPECT_EQ(screen->BrowserCaption(), "Set 1 of 2") << "the first new scheme is shown";
    EXPECT_EQ(screen->BrowserSchedules(), QStringList({"Alpha", "Gamma"}));
    screen->BrowserNext();
    EXPECT_EQ(screen->BrowserCaption(), "Set 2 of 2");
    EXPECT_FALSE(screen->BrowserNextEnabled());

    dialogAnswer = 8421631; // scheme 1's colour
    screen->BrowserChangeColor();
    EXPECT_EQ(ui.Messages, QStringList({"Color already in use"}));
    dialogAnswer = 4194432;
    // Scheme 2 is Beta's, so day 2 takes the new colour.
    screen->BrowserChangeColor();
    EXPECT_EQ(colorOf(2), 4194432);

    // Cancel, then OK: the second BrowserDelete deletes Beta's scheme and its day line with it.
    ui.Answers = {mrCancel, mrOk};
    screen->BrowserDelete();
    EXPECT_EQ(cal->SchemeCount(), 2);
    screen->BrowserDelete();
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "1=Alpha\tGamma"})) << "Beta's day went with its scheme";
    EXPECT_EQ(screen->BrowserCaption(), "Set 1 of 1");
    EXPECT_EQ(colorOf(2), 16777215);
}
