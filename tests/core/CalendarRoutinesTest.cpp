#include "CalendarRoutines.h"
#include "QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

TDateTime day(int m, int d, int y)
{
    return EncodeDate(y, m, d);
}

std::vector<int> offsets(const TDaySet& set)
{
    std::vector<int> v;
    for (int i = 0; i < 256; ++i)
        if (set.test(size_t(i)))
            v.push_back(i);
    return v;
}

std::vector<int> range(int from, int to, int step = 1)
{
    std::vector<int> v;
    for (int i = from; i <= to; i += step)
        v.push_back(i);
    return v;
}

std::vector<int> daySet(const QString& line, TDateTime base)
{
    return offsets(CalendarDaySet(ParseCalendarEntry(line), base));
}

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

// A rule line, the base date and the offsets on which it fires.
struct DaySetCase {
    const char* rule;
    TDateTime base;
    std::vector<int> expected;
};

// 2/15/2004 is a Sunday; its window runs over the end of February, the
// leap day 2/29/2004 and the end of March up to 4/15/2004.
const TDateTime LeapBase = day(2, 15, 2004);

} // namespace

TEST(CalendarRoutines, DatesAreMonthDayFourDigitYear)
{
    EXPECT_EQ(CalendarDateToStr(day(3, 5, 2003)), "3/5/2003");
    EXPECT_EQ(CalendarDateToStr(day(12, 31, 1999)), "12/31/1999");
    EXPECT_EQ(CalendarStrToDate("2/29/2004"), day(2, 29, 2004));
    EXPECT_EQ(CalendarStrToDate("03/01/2003"), day(3, 1, 2003));
    // an older file's two-digit years: 9x is the 1990s, anything else 20xx
    EXPECT_EQ(CalendarStrToDate("1/1/03"), day(1, 1, 2003));
    EXPECT_EQ(CalendarStrToDate("12/31/99"), day(12, 31, 1999));
    EXPECT_EQ(CalendarStrToDate("6/15/90"), day(6, 15, 1990));
    EXPECT_EQ(CalendarStrToDate("6/15/89"), day(6, 15, 2089));
    EXPECT_EQ(CalendarStrToDate("2/29/00"), day(2, 29, 2000));
    for (const char* bad : {"2/29/2003", "13/1/2003", "1/1/3", "1/1/203", "2/29/01", "1-1-2003", " 1/1/2003",
                            "1/1/2003 10:00", ""})
        EXPECT_EQ(errorOf([&] { CalendarStrToDate(bad); }), QStringLiteral("'%1' is not a valid date").arg(bad));
}

// The rule kinds over one window that crosses two month ends and a leap day.
TEST(CalendarRoutines, DaySetsOverMonthEndsAndLeapDay)
{
    const std::vector<DaySetCase> cases = {
        // every day; a range that ends inside the window
        {"A=1/1/2004,12/31/2004,1,1", LeapBase, range(0, 60)},
        {"A=2/27/2004,3/2/2004,1,1", LeapBase, {12, 13, 14, 15, 16}}, // 2/27, 2/28, 2/29, 3/1, 3/2
        // every 7 days from a Sunday: the leap day is one of them
        {"A=2/22/2004,12/31/2004,1,7", LeapBase, {7, 14, 21, 28, 35, 42, 49, 56}},
        // chosen weekdays: Monday and Friday
        {"A=1/1/2004,12/31/2004,1,0,0100010", LeapBase,
         {1, 5, 8, 12, 15, 19, 22, 26, 29, 33, 36, 40, 43, 47, 50, 54, 57}},
        // every 3 weeks on Saturday and Sunday, from Saturday 2/28/2004: the
        // Sunday before the start is in week 0 but does not count
        {"A=2/28/2004,12/31/2004,2,3,1000001", LeapBase, {13, 28, 34, 49, 55}},
        // the 29th of the month: in February only in a leap year
        {"A=1/1/2004,12/31/2004,3,29", day(1, 15, 2004), {14, 45}},
        {"A=1/1/2003,12/31/2003,3,29", day(1, 15, 2003), {14}},
        {"A=1/1/2004,12/31/2004,3,30", day(2, 1, 2004), {58}}, // 3/30 only: February 2004 has no 30th
    };
    for (const DaySetCase& c : cases)
        EXPECT_EQ(daySet(c.rule, c.base), c.expected) << c.rule;
}

// The examples the calendar and the automatic-set screens rely on.
TEST(CalendarRoutines, DaySetExamples)
{
    const std::vector<DaySetCase> cases = {
        {"A=1/1/2003,12/31/2003,1,1", day(3, 1, 2003), range(0, 60)},
        {"A=1/1/2003,12/31/2003,1,1", day(12, 1, 2003), range(0, 30)},
        // every 3 days from 1/1/2003: 1/4/2003 is the first day of the window
        {"A=1/1/2003,12/31/2003,1,3", day(1, 2, 2003), range(2, 59, 3)},
        // from 10 days before the base: base + 2, + 5 ... (days 12, 15 after the start)
        {"A=1/1/2003,12/31/2003,1,3", day(1, 11, 2003), range(2, 59, 3)},
        // every 2 weeks on Monday from Wednesday 1/1/2003: 1/13/2003 first, the week of 1/5 skipped
        {"A=1/1/2003,12/31/2003,2,2,0100000", day(1, 1, 2003), {12, 26, 40, 54}},
        // day 31 with the range ending on the 30th: nothing in that month
        {"A=1/1/2003,3/30/2003,3,31", day(3, 1, 2003), {}},
        {"A=1/1/2003,3/30/2003,3,31", day(1, 1, 2003), {30}},
        // the range ends before the base
        {"A=1/1/2003,2/28/2003,1,1", day(3, 1, 2003), {}},
        // one-day range
        {"A=3/5/2003,3/5/2003,1,1", day(3, 1, 2003), {4}},
        {"A=3/5/2003,3/5/2003,3,6", day(3, 1, 2003), {}},
        // kinds other than 1, 2, 3 never fire
        {"A=1/1/2003,12/31/2003,4", day(3, 1, 2003), {}},
    };
    for (const DaySetCase& c : cases)
        EXPECT_EQ(daySet(c.rule, c.base), c.expected) << c.rule;
}

// Rule values that would make no sense fire on no day; values beyond a byte
// keep their meaning.
TEST(CalendarRoutines, OutOfRangeRuleValues)
{
    const TDateTime base = day(1, 1, 2003);
    EXPECT_EQ(daySet("A=1/1/2003,12/31/2003,2,0,1111111", base), std::vector<int>{}); // every 0 weeks
    EXPECT_EQ(daySet("A=1/1/2003,12/31/2003,2,-1,1111111", base), std::vector<int>{});
    EXPECT_EQ(daySet("A=1/1/2003,12/31/2003,1,-2", base), std::vector<int>{});
    EXPECT_EQ(daySet("A=1/1/2003,12/31/2003,3,0", base), std::vector<int>{});
    // every 257 days is not every day (257 does not fit in a byte)
    EXPECT_EQ(daySet("A=11/1/2002,12/31/2003,1,257", base), std::vector<int>{});
    EXPECT_EQ(daySet("A=4/20/2002,12/31/2003,1,257", base), std::vector<int>{1}); // 4/20/2002 + 257 = 1/2/2003
}

TEST(CalendarRoutines, ParsesEachKind)
{
    const std::array<bool, 7> none{}, monFri{false, true, false, false, false, true, false},
        monOnly{false, true, false, false, false, false, false};
    struct Case {
        const char* line;
        TCalendarEntry expected;
    };
    const std::vector<Case> cases = {
        {"Daily\tWeekly=1/1/2003,12/31/2003,1,1", {day(1, 1, 2003), day(12, 31, 2003), 1, 1, none}},
        {"A=1/1/2003,12/31/2003,1,0,0100010", {day(1, 1, 2003), day(12, 31, 2003), 1, 0, monFri}},
        {"A=1/1/2003,12/31/2003,1,0,0x00010", {day(1, 1, 2003), day(12, 31, 2003), 1, 0, monFri}}, // any non-"0" is on
        {"A=1/1/2003,12/31/2003,1,12", {day(1, 1, 2003), day(12, 31, 2003), 1, 12, none}},
        {"A=1/1/2003,12/31/2003,2,2,0100000", {day(1, 1, 2003), day(12, 31, 2003), 2, 2, monOnly}},
        {"A=1/1/2003,12/31/2003,3,15", {day(1, 1, 2003), day(12, 31, 2003), 3, 15, none}},
        {"A=1/1/2003,12/31/2003,7,whatever", {day(1, 1, 2003), day(12, 31, 2003), 7, 0, none}},
        {"=1/1/2003,1/2/2003,1,1", {day(1, 1, 2003), day(1, 2, 2003), 1, 1, none}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCalendarEntry(c.line), c.expected) << c.line;
}

TEST(CalendarRoutines, RefusesBadLines)
{
    struct Case {
        const char* line;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"A=13/1/2003,12/31/2003,1,1", "'13/1/2003' is not a valid date"},
        {"A=1/1/2003,12/31/3,1,1", "'12/31/3' is not a valid date"},
        {"A=1/1/2003", "'' is not a valid date"},
        {"A=1/1/2003,12/31/2003,x,1", "'x' is not a valid integer value"},
        {"A=1/1/2003,12/31/2003,1", "'' is not a valid integer value"},
        {"A=1/1/2003,12/31/2003,3,15,x", "'15,x' is not a valid integer value"},
        // a weekday mask cut short is refused, not read past the end of the line
        {"A=1/1/2003,12/31/2003,1,0,010", "'010' is not a valid weekday mask"},
        {"A=1/1/2003,12/31/2003,1,0", "'' is not a valid weekday mask"},
        {"A=1/1/2003,12/31/2003,2,2", "'' is not a valid weekday mask"},
        {"No separator", "'No separator' is not a valid automatic schedule set"},
        {"", "'' is not a valid automatic schedule set"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { ParseCalendarEntry(c.line); }), c.message) << c.line;
}

TEST(CalendarRoutines, LineWriterIsTheParsersInverse)
{
    for (const char* line : {"Open\tClose=1/1/2003,12/31/2003,1,1", "Open=2/1/2004,3/31/2004,1,0,0111110",
                             "Open=2/1/2004,3/31/2004,1,99", "Open\tX\tY=2/29/2004,2/28/2005,2,52,1000001",
                             "Open=1/1/2003,12/31/2003,3,31", "Open=1/1/2003,12/31/2003,5"}) {
        const QString s = QString::fromLatin1(line);
        EXPECT_EQ(CalendarEntryLine(s.left(s.indexOf('=')).split('\t'), ParseCalendarEntry(s)), s);
    }
}

TEST(CalendarRoutines, NamedSchedules)
{
    QStringList ids{"Open", "Close", "Midday", "Weekly"};
    const QStringList lines{"close\tOPEN\tNoSuch=1/1/2003,12/31/2003,1,1", "Midday\t=1/1/2003,12/31/2003,1,1",
                            "Weekly"};
    TScheduleSet expect;
    expect.set(0).set(1);
    EXPECT_EQ(CalendarEntrySchedules(lines, 0, ids), expect);
    EXPECT_EQ(CalendarEntrySchedules(lines, 1, ids), TScheduleSet().set(2)); // nothing after the last TAB
    EXPECT_EQ(CalendarEntrySchedules(lines, 2, ids), TScheduleSet().set(3)); // no "=": the whole line
    EXPECT_EQ(CalendarScheduleNames(expect, ids), "Open\tClose"); // schedule-list order

    // every schedule can be held, however long the list
    for (int i = ids.size(); i < 300; ++i)
        ids << QStringLiteral("S%1").arg(i);
    const TScheduleSet late = CalendarNamesSchedules("S299\tS255\tS256", ids);
    EXPECT_EQ(late, TScheduleSet().set(255).set(256).set(299));
    EXPECT_EQ(CalendarScheduleNames(late, ids), "S255\tS256\tS299");
    EXPECT_EQ(TScheduleSet(late).reset(299).reset(256), TScheduleSet().set(255)) << "equal sets, whatever they held before";
}

TEST(CalendarRoutines, SchedulesOfTheSetsThatFireOnADay)
{
    const QStringList ids{"Open", "Close", "Midday", "Weekend"};
    const QStringList rules{
        "Open\tClose=1/1/2003,12/31/2003,1,1",        // every day
        "Weekend\tGone=1/1/2003,12/31/2003,1,0,1000001", // Saturday and Sunday
        "Close\tMidday=3/2/2003,12/31/2003,1,1",      // starts after the base: never looked at
        "midday=1/1/2003,2/28/2003,1,1",              // ends before the base
    };
    QStringList names{"close"};
    QString setName = "old";
    // 3/1/2003 is a Saturday
    CalendarSchedulesForDay(rules, ids, names, setName, 0, day(3, 1, 2003));
    EXPECT_EQ(names, QStringList({"close", "Open", "Weekend"})); // "Close" is there already
    EXPECT_EQ(setName, "Weekend\tGone");

    names.clear();
    CalendarSchedulesForDay(rules, ids, names, setName, 2, day(3, 1, 2003)); // Monday 3/3
    EXPECT_EQ(names, QStringList({"Open", "Close"}));
    EXPECT_EQ(setName, "Open\tClose");

    names.clear();
    CalendarSchedulesForDay(rules, ids, names, setName, 61, day(3, 1, 2003)); // beyond the window
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(setName, "");

    // a line that does not read stops the walk with its error
    EXPECT_EQ(errorOf([&] {
                  CalendarSchedulesForDay({rules[0], "Open=1/1/2003,x,1,1"}, ids, names, setName, 0, day(3, 1, 2003));
              }),
              "'x' is not a valid date");
}

TEST(CalendarRoutines, CalendarNamesForADate)
{
    const QStringList lines{"3/1/2003", "2=Close", "5=Open\tClose\t", "5=Midday", "-1=Before"};
    QStringList names;
    QString entry = "old";
    FindAutoSetForDate(lines, names, entry, day(3, 6, 2003));
    EXPECT_EQ(names, QStringList({"Open", "Close", ""})); // the first line for the day, the empty piece too
    EXPECT_EQ(entry, "Open\tClose\t");

    names.clear();
    FindAutoSetForDate(lines, names, entry, day(2, 28, 2003) + 0.75); // the time of day does not count
    EXPECT_EQ(names, QStringList({"Before"}));

    names.clear();
    FindAutoSetForDate(lines, names, entry, day(3, 4, 2003));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(entry, "");
    FindAutoSetForDate({}, names, entry, day(3, 4, 2003));
    FindAutoSetForDate({"3/1/2003"}, names, entry, day(3, 1, 2003));
    EXPECT_TRUE(names.isEmpty());

    EXPECT_EQ(errorOf([&] { FindAutoSetForDate({"2003-03-01", "0=A"}, names, entry, day(3, 1, 2003)); }),
              "'2003-03-01' is not a valid date");
    EXPECT_EQ(errorOf([&] { FindAutoSetForDate({"3/1/2003", "x=A"}, names, entry, day(3, 1, 2003)); }),
              "'x' is not a valid integer value");
    EXPECT_EQ(errorOf([&] { FindAutoSetForDate({"3/1/2003", "12"}, names, entry, day(3, 1, 2003)); }),
              "'12' is not a valid calendar line");
}

TEST(CalendarRoutines, AllSchedulesOfADate)
{
    const QStringList ids{"Open", "Close", "Midday"};
    const QStringList calendar{"2/27/2004", "2=Close\tClose\tGone"}; // 2/29/2004
    const QStringList sets{"open\tCLOSE=2/1/2004,2/29/2004,3,29", "Midday=1/1/2004,12/31/2004,2,1,0000010"};
    // calendar names in order with repeats, then the sets' schedules not yet named
    EXPECT_EQ(CalendarSchedulesForDate(calendar, sets, ids, day(2, 29, 2004)),
              QStringList({"Close", "Close", "Gone", "Open"}));
    EXPECT_EQ(CalendarSchedulesForDate(calendar, sets, ids, day(2, 27, 2004)), QStringList({"Midday"})); // a Friday
    EXPECT_EQ(CalendarSchedulesForDate({}, {}, ids, day(2, 27, 2004)), QStringList());
}

TEST(CalendarRoutines, FileLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(CalendarFileName);
    EXPECT_EQ(LoadCalendarLines(path), QStringList()); // a missing file is empty

    const QStringList lines{"3/1/2003", QString::fromLatin1("0=Open\tCl\xF6se"), "", "5=Midday"};
    SaveCalendarLines(path, lines);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("3/1/2003\r\n0=Open\tCl\xF6se\r\n\r\n5=Midday\r\n"));
    f.close();
    EXPECT_EQ(LoadCalendarLines(path), lines);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\nb\rc\r\n\nd");
    f.close();
    EXPECT_EQ(LoadCalendarLines(path), QStringList({"a", "b", "c", "", "d"}));

    EXPECT_THROW(SaveCalendarLines(dir.filePath("no/such/folder/calendar.txt"), lines), EInOutError);

    // A name beyond Latin-1 is kept: the file is written in UTF-8 and read back so.
    const QStringList wide{"3/1/2003", QString::fromUtf8("0=\u0160tefan\tM\u00fcller")};
    SaveCalendarLines(path, wide);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("3/1/2003\r\n0=\xC5\xA0tefan\tM\xC3\xBCller\r\n"));
    f.close();
    EXPECT_EQ(LoadCalendarLines(path), wide);
}
