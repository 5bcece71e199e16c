// The printed forms of the FS 2600 employee clock, customer and day-part
// reports.

#include "Fs2600FormHome.h"

namespace {

// Checks how the FS 2600 clock, customer and day-part forms print, first from rows stored directly
// and then from polled block files replayed through checkReplayed. Each test programs any lookup
// table the form reads, fetches a form by class name, stores rows with addRows, and compares the
// band lines of printed(r, id, zeroSkip) with expected text. The clock helper and the record
// builders fix the field layout of each row kind so rows can be listed compactly. Running the same
// rows with Zero Skip on and then off shows which rows that setting removes.
class Fs2600ClockForms : public Fs2600FormHome {
protected:
    // Employee code 5 is the only one programmed, so any other code in a clock row prints its name
    // as Undefined.
    void employees() { programTable("tEcrPrgTecFs2600Emply", {{"Employee Code", FieldType::Long}, {"Name", FieldType::Alpha}}, {{5, "JANE"}}); }
};

// A clock row of kind `type` with the values given.
RowFill clock(int number, int type, std::initializer_list<std::pair<const char*, QVariant>> values = {})
{
    // set(values) runs here, outside the lambda, so the returned RowFill captures the finished
    // filler rather than the initializer_list, whose elements do not outlive this call.
    const RowFill rest = set(values);
    return [=](TableCursor& t) {
        t.FieldByName("Number").SetAsInteger(number);
        t.FieldByName("Data Type").SetAsInteger(type);
        // The extra values are applied after Number and Data Type, so an entry for either field in
        // values overrides them.
        rest(t);
    };
}

} // namespace

TEST_F(Fs2600ClockForms, DailyRowsPrintOneLineEachByTheirKind)
{
    employees();
    tEcrRptTec& r = form("tEcrRptTecFs2600ClkDaily");
    const QVariant day = EncodeDate(2024, 3, 5);
    // Rows in order: employee 5, two clock-in slots, a clock-out, a totals row, a job line, a
    // kind-7 row, a kind-10 employee 6 with no hours, a second totals row with no break, and
    // employee 7 with no hours.
    const int id = addRows({
        clock(1, 0, {{"Code", 5}, {"WrkHrs", "8:00 hrs"}, {"Overwrk", "0:00 hrs"}}),
        clock(2, 1, {{"JobCode", 2}, {"Date", day}, {"Time", EncodeTime(9, 0, 0, 0)}, {"Status", "E"}}),
        clock(3, 2, {{"JobCode", 3}, {"Date", day}, {"Time", EncodeTime(13, 0, 0, 0)}}),
        clock(4, 4, {{"Time", EncodeTime(17, 0, 0, 0)}, {"Status", "X"}}),
        clock(5, 5, {{"BrkTimeTl", "0:30 hrs"}, {"WrkTl", "7:30 hrs"}}),
        clock(6, 6, {{"JobCode", 2}, {"WrkHrs", "7:30 hrs"}, {"Overwrk", "0:00 hrs"}}),
        clock(7, 7, {{"Code", 5}}),
        clock(8, 10, {{"Code", 6}, {"WrkHrs", "0:00 hrs"}, {"Overwrk", "0:00 hrs"}}),
        clock(9, 5, {{"BrkTimeTl", "0:00 hrs"}, {"WrkTl", "8:00 hrs"}}),
        clock(10, 0, {{"Code", 7}, {"WrkHrs", "0:00 hrs"}, {"Overwrk", "0:00 hrs"}}),
    });
    // With Zero Skip on, the kind-10 employee 6 and the totals row with a 0:00 break print
    // nothing, and the kind-7 row prints no band line. Employee 7 still prints although both its
    // hours are 0:00. Time slots are numbered by clock-in row, 1 then 2.
    const std::string zeroSkipOn =
        "DetailBand1 [frame T]: Employee Code | 5 | Employee Name | JANE | Regular Hours | 8:00 hrs | Overtime Hours | 0:00 hrs\n"
        "ChildBand1: Time Slot 1 | Job Code | 2 | Clock In | Date | 3/5/2024 | Time | 9:00:00 AM | Time Edited | E\n"
        "ChildBand1: Time Slot 2 | Job Code | 3 | Clock In | Date | 3/5/2024 | Time | 1:00:00 PM | Time Edited | \n"
        "ChildBand2: Clock Out | Date | Time | Time Edited | X\n"
        "ChildBand3: Total Break | 0:30 hrs | Total Hours | 7:30 hrs | Time Edited | \n"
        "ChildBand4: Time By Job Code | 2 | Regular Hours | 7:30 hrs | Overtime Hours | 0:00 hrs\n"
        "DetailBand1 [frame T]: Employee Code | 7 | Employee Name | Undefined | Regular Hours | 0:00 hrs | Overtime Hours | 0:00 hrs\n";
    // ChildBand picks up ChildBand1 to ChildBand4 in the expected text, so it selects every child
    // band, not a single one.
    const QStringList bands{"DetailBand1", "ChildBand"};
    EXPECT_EQ(BandLines(printed(r, id, true), bands), zeroSkipOn);
    // Without Zero Skip the kind-10 employee and the totals without a break print too.
    const std::string all = BandLines(printed(r, id, false), bands);
    // The seven lines printed with Zero Skip, plus the two rows it dropped, give nine; the kind-7
    // row prints nothing either way.
    EXPECT_EQ(QString::fromStdString(all).count('\n'), 9);
    EXPECT_NE(all.find("Employee Code | 6 | Employee Name | Undefined"), std::string::npos);
    EXPECT_NE(all.find("Total Break | 0:00 hrs | Total Hours | 8:00 hrs"), std::string::npos);
}

TEST_F(Fs2600ClockForms, PeriodEmployeesWithoutHoursKeepTheirJobLines)
{
    employees();
    // Both period forms use the same rows and expected lines and differ only in their title.
    for (const char* cls : {"tEcrRptTecFs2600ClkPrdc", "tEcrRptTecFs2600ClkWkly"}) {
        SCOPED_TRACE(cls);
        tEcrRptTec& r = form(cls);
        const int id = addRows({clock(1, 0, {{"Code", 5}, {"WrkHrs", "0:00 hrs"}, {"Overwrk", "0:00 hrs"}}),
                                clock(2, 1, {{"JobCode", 4}, {"WrkHrs", "0:00 hrs"}, {"Overwrk", "0:00 hrs"}}),
                                clock(3, 2, {{"Code", 5}})});
        // Zero Skip drops the employee line whose hours are both 0:00 but keeps its job-code child
        // line; the kind-2 row prints in neither band.
        const ReportDocument doc = printed(r, id, true);
        EXPECT_EQ(BandLines(doc, {"DetailBand1", "ChildBand"}),
                  "ChildBand1: Job Code | 4 | Regular Hours | 0:00 hrs | Overtime Hours | 0:00 hrs\n");
        EXPECT_EQ(BandLines(printed(r, id, false), {"DetailBand1"}),
                  "DetailBand1 [frame T]: Employee Code | 5 | Employee Name | JANE | Regular Hours | 0:00 hrs | "
                  "Overtime Hours | 0:00 hrs\n");
        // The first line of the title band names the period: Monthly for the Prdc class, Weekly
        // for the other.
        EXPECT_TRUE(PageLines(doc, {"TitleBand1"})[0][0].contains(QString::fromLatin1(cls).endsWith("Prdc")
                                                                     ? "Emp Clock In/Out Monthly"
                                                                     : "Emp Clock In/Out Weekly"));
    }
}

TEST_F(Fs2600ClockForms, CustomersGoByTheirCounterAndHoursByAmountOrCount)
{
    programTable("tEcrPrgTecFs2600Cstmr", {{"Code", FieldType::Number}, {"Name", FieldType::Alpha}}, {{1001, "ACME"}});
    tEcrRptTec& customers = form("tEcrRptTecFs2600Customer");
    // Each customer row is Data Type 1 and carries its sales amount and counter.
    const auto customer = [](int number, qint64 code, double amount, double counter) {
        return set({{"Number", number}, {"Code", code}, {"GS Amt", amount}, {"Counter", counter}, {"Data Type", 1}});
    };
    // Every customer poll begins with a row of zeros.
    const int id = addRows({customer(1, 0, 0, 0), customer(2, 1001, 25, 0), customer(3, 1002, 0, 2)});
    // Zero Skip keys on the counter alone. Customer 1001, with $25.00 but a counter of 0, is
    // dropped along with the leading zero row, while 1002, with $0.00 and a counter of 2, prints.
    // Codes missing from the customer table print Undefined.
    EXPECT_EQ(BandLines(printed(customers, id, true), {"DetailBand1"}), "DetailBand1: 1002 | Undefined | $0.00 | 2\n");
    EXPECT_EQ(BandLines(printed(customers, id, false), {"DetailBand1"}),
              "DetailBand1: 0 | Undefined | $0.00 | 0\n"
              "DetailBand1: 1001 | ACME | $25.00 | 0\n"
              "DetailBand1: 1002 | Undefined | $0.00 | 2\n");

    tEcrRptTec& dayPart = form("tEcrRptTecFs2600DayPart");
    const auto hour = [](int number, int h, const QVariant& amount, const QVariant& count) {
        return set({{"Number", number}, {"CodeNumber", h}, {"Hour", EncodeTime(h, 0, 0, 0)}, {"GS Amount", amount},
                    {"GS Count", count}});
    };
    // Hour 11 leaves amount and count null and, under Zero Skip, is dropped like hour 10 with both
    // at 0. An hour with only a count (9) or only an amount (12) prints.
    const int hid = addRows({hour(1, 9, 0, 4), hour(2, 10, 0, 0), hour(3, 11, QVariant(), QVariant()), hour(4, 12, 7.5, 0)});
    EXPECT_EQ(BandLines(printed(dayPart, hid, true), {"DetailBand1"}),
              "DetailBand1: 9:00:00 AM | 9 | $0.00 | 4\n"
              "DetailBand1: 12:00:00 PM | 12 | $7.50 | 0\n");
    // Without Zero Skip all four hours print, the null one included.
    EXPECT_EQ(QString::fromStdString(BandLines(printed(dayPart, hid, false), {"DetailBand1"})).count('\n'), 4);
}

namespace {

// Clock records as the register sends them.
QByteArray employeeRecord(int code, int hours, int minutes)
{
    // Each builder writes BCD fields at the listed offsets of a record of the given type; the
    // employee record is type '3', and code, hours and minutes go at offsets 3, 8 and 10.
    return typed('3', {{1, QByteArray(1, char(0xFE))},
                       {3, bcd(2, false, code)},
                       {8, bcd(2, false, hours)},
                       {10, bcd(1, false, minutes)},
                       {13, bcd(2, false, 1)},
                       {15, bcd(1, false, 30)}});
}
// Clock-in and clock-out share type '4'. Offset 3 holds 1 for in and 0 for out, and the date and
// time go in as decimal digits, e.g. 20240305 and 830 for 8:30.
QByteArray clockRecord(int job, bool in, int64_t yyyymmdd, int hhmm)
{
    return typed('4', {{3, bcd(1, false, in ? 1 : 0)},
                       {4, bcd(1, false, job)},
                       {7, bcd(4, false, yyyymmdd)},
                       {14, bcd(2, false, hhmm)}});
}
// Totals are also type '3' but hold 1 at offset 1. Break minutes go at offset 10, and worked hours
// and minutes at 14 and 15.
QByteArray totalsRecord(int breakMinutes, int hours, int minutes)
{
    return typed('3', {{1, QByteArray(1, char(1))},
                       {3, bcd(1, false, 1)},
                       {10, bcd(1, false, breakMinutes)},
                       {14, bcd(1, false, hours)},
                       {15, bcd(1, false, minutes)}});
}
// The byte at offset 1 is 0 when last is set and 1 otherwise; the job code goes at offset 4 and
// the hours at 8.
QByteArray jobRecord(int job, int hours, bool last)
{
    return typed('3', {{1, QByteArray(1, char(last ? 0 : 1))}, {4, bcd(1, false, job)}, {8, bcd(2, false, hours)}});
}

} // namespace

TEST_F(Fs2600ClockForms, PollsReplayedFromBlockFilesPrintWithTheHeaderOnEveryPage)
{
    employees();
    programTable("tEcrPrgTecFs2600Cstmr", {{"Code", FieldType::Number}, {"Name", FieldType::Alpha}}, {{7, "ACME"}});
    // Twelve employees' days: two pages.
    QList<QByteArray> days{headerBlock({})};
    // Each of the twelve employees, codes 5 to 16, gets one data block of five records: employee,
    // clock in at 8:30, clock out at 17:05, totals and one job line.
    for (int e = 0; e < 12; ++e)
        days << dataBlock({employeeRecord(5 + e, 8, 5), clockRecord(7, true, 20240305, 830),
                           clockRecord(0, false, 20240305, 1705), totalsRecord(45, 8, 5), jobRecord(7, 8, true)});
    // The period poll puts two job lines under one employee, and only the second has last set.
    const QList<QByteArray> period{headerBlock({}), dataBlock({employeeRecord(5, 38, 15), jobRecord(4, 30, false),
                                                               jobRecord(5, 8, true)})};
    const QByteArray hour = typed('4', {{3, bcd(2, false, 1130)}, {15, bcd(1, false, 3)}});
    // Each entry gives the form class, the blocks to replay, the expected title and the page
    // count; the daily form is the only one expected to run to two pages.
    checkReplayed({
        {"tEcrRptTecFs2600ClkDaily", days, "Emp Clock In/Out Daily", 2},
        {"tEcrRptTecFs2600ClkPrdc", period, "Emp Clock In/Out Monthly", 1},
        {"tEcrRptTecFs2600ClkWkly", period, "Emp Clock In/Out Weekly", 1},
        {"tEcrRptTecFs2600Customer",
         {headerBlock({}), dataBlock({customer(123456789012LL), charged(1234), customer(7), charged(-50)})},
         "Customer Report", 1},
        {"tEcrRptTecFs2600DayPart",
         {headerBlock({}), hourlyBlock({record('6', 0, 0, 1234, 9), record('1', 0, 0, 500, 250), hour,
                                        record('1', 0, 0, 700, 100)},
                                       "DX..D")},
         "Day Part Report", 1},
    });
}
