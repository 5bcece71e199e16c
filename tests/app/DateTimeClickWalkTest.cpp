// Every date and time picker of the program, used as a user uses it: a click
// into one section of its text (the day of 12/20/2026, the minutes of a
// time), then digits typed on the keyboard. The digits replace the section
// clicked, as they do after Tab, and the screen's OK stores what they made.
// The program's shell gives every picker this, whichever screen makes it:
// the walk runs on the windows the shell's program shows, every picker of
// every program screen of every model among them.

#include "AllPollsFrmU.h"
#include "AppStartup.h"
#include "CalendarFM.h"
#include "EcrPrgMntWidgets.h"
#include "EveryProgramScreen.h"
#include "GlobalValues.h"
#include "IniFile.h"
#include "PickerTyping.h"
#include "ScheduleCalendar.h"
#include "ScheduleMaint.h"
#include "ShellHome.h"
#include "SysUtils.h"
#include "WallClock.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>

namespace date_time_click_walk {

using Section = QDateTimeEdit::Section;

// One click and what is typed after it: the picker named, its section
// clicked, and the number typed into it (two digits, four for a year).
struct Typed {
    QString Picker; // object name
    Section Clicked;
    int Value;
};

// Types each in turn into the shown window: the picker's value after the
// digits is its value before with the section replaced. The values the
// pickers show at the end, by name.
std::map<QString, QDateTime> TypeAll(QWidget& window, const std::vector<Typed>& typed)
{
    std::map<QString, QDateTime> shown;
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.Picker.toStdString());
        auto* picker = window.findChild<QDateTimeEdit*>(t.Picker);
        EXPECT_NE(picker, nullptr);
        if (!picker)
            continue;
        const QDateTime was = picker->dateTime();
        const QDateTime wanted = SectionReplaced(*picker, was, t.Clicked, t.Value);
        EXPECT_NE(DateTimeText(was), DateTimeText(wanted)) << "the digits change the value";
        const int digits = t.Clicked == QDateTimeEdit::YearSection ? 4 : 2;
        const QString keys = QStringLiteral("%1").arg(t.Value, digits, 10, QLatin1Char('0'));
        ClickAndType(window, SectionPoint(*picker, t.Clicked), keys);
        EXPECT_TRUE(picker->hasFocus());
        EXPECT_EQ(DateTimeText(picker->dateTime()), DateTimeText(wanted)) << "shows " << picker->text().toStdString();
        shown[t.Picker] = picker->dateTime();
    }
    return shown;
}

class DateTimeClickWalk : public ShellHome {
protected:
    void SetUp() override
    {
        ShellHome::SetUp();
        shell = std::make_unique<TRuvelloShell>(false); // the program's windows, as it starts
        InstallProgramScreens();
        OpenProgDatabase();
    }
    void TearDown() override
    {
        shell.reset();
        ShellHome::TearDown();
    }

    RecordingUi ui;
    std::unique_ptr<TRuvelloShell> shell;
};

QStringList NamesTyped(const std::vector<Typed>& typed)
{
    QStringList names;
    for (const Typed& t : typed)
        if (!names.contains(t.Picker))
            names << t.Picker;
    names.sort();
    return names;
}

// A program screen and the pickers typed into, over rows the test fills.
struct ProgramScreenCase {
    QStringList Screens; // its class, in each family that has it
    std::function<void(TableCursor&)> Fill;
    std::vector<Typed> Typing;
};

std::vector<ProgramScreenCase> ProgramScreenCases()
{
    using S = QDateTimeEdit;
    // The register's clock: 12/20/2026 08:30.
    const auto clock = [](TableCursor& t) { FillClock(t, 2026, 12, 20, 8, 30); };
    // Every slot at 00:00, none active; typed, the slots rise by an hour.
    const auto hourly = [](TableCursor& t) { FillIdleSlots(t); };
    std::vector<Typed> rising;
    for (int n = 1; n <= 24; ++n) {
        const QString name = QStringLiteral("DateTimePicker%1").arg(n);
        if (n > 1)
            rising.push_back({name, S::HourSection, n - 1});
        rising.push_back({name, S::MinuteSection, 30});
    }
    // A sale list from 12/13/2026 08:00 AM to 12/20/2026 08:00 PM.
    const auto saleList = [](TableCursor& t) { FillSaleList(t, Moment(2026, 12, 13, 8, 0), Moment(2026, 12, 20, 20, 0)); };
    // Times of day at 00:00.
    const auto times = [](TableCursor& t) { FillTimes(t, 0.0); };
    return {
        {{"TfrmEcrPrgTecDateTime", "TfrmEcrPrgTec1350DateTime", "TfrmEcrPrgTecSL9000DateTime"},
         clock,
         {{"dtpRegDate", S::DaySection, 15},
          {"dtpRegDate", S::MonthSection, 11},
          {"dtpRegDate", S::YearSection, 2031},
          {"dtpRegTime", S::HourSection, 10},
          {"dtpRegTime", S::MinuteSection, 45}}},
        {{"TfrmEcrPrgTecHrRange", "TfrmEcrPrgTec1350HrRange"}, hourly, rising},
        {{"TfrmEcrPrgTecPLUSale", "TfrmEcrPrgTec1350PLUSale", "TfrmEcrPrgTec1535PLUSale", "TfrmEcrPrgTecFs2600PLUSale",
          "TfrmEcrPrgTecSL9000PLUSale"},
         saleList,
         {{"dtpEnd", S::DaySection, 15},
          {"dtpBegin", S::MonthSection, 11},
          {"dtpEnd", S::YearSection, 2027},
          {"dtpBeginTime", S::HourSection, 9},
          {"dtpEndTime", S::MinuteSection, 45}}},
        {{"TfrmEcrPrgTecFs2600Combo"},
         times,
         {{"edtStartTime", S::HourSection, 10},
          {"edtStartTime", S::MinuteSection, 15},
          {"edtEndTime", S::HourSection, 22},
          {"edtEndTime", S::MinuteSection, 45}}},
        {{"TfrmEcrPrgTecFs2600HrRange"}, times, {{"edtTime", S::HourSection, 10}, {"edtTime", S::MinuteSection, 15}}},
    };
}

} // namespace date_time_click_walk

using date_time_click_walk::DateTimeClickWalk;

TEST_F(DateTimeClickWalk, EveryPickerOfEveryProgramScreenTakesTheDigitsTypedIntoTheSectionClicked)
{
    using namespace date_time_click_walk;
    const std::vector<ProgramScreenCase> cases = ProgramScreenCases();
    const auto caseOf = [&cases](const QString& screen) -> const ProgramScreenCase* {
        for (const ProgramScreenCase& c : cases)
            if (c.Screens.contains(screen))
                return &c;
        return nullptr;
    };
    QStringList walked;
    ForEveryProgramForm([&](tEcrPrg& p, TClassRef form, const QString&) {
        const QString screen = form->ClassName();
        const ProgramScreenCase* c = caseOf(screen);
        TableCursor& t = p.OpenPrgTable();
        if (c)
            c->Fill(t);
        t.First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(screen, t, &p, nullptr));
        ASSERT_TRUE(w);
        const QStringList pickers = EnabledPickers(*w);
        if (!c) {
            EXPECT_EQ(pickers, QStringList()) << "a picker the walk does not type into";
            return;
        }
        // Every picker of the screen is typed into.
        EXPECT_EQ(pickers, NamesTyped(c->Typing));
        ShowActive(*w);
        ui.Messages.clear();
        const std::map<QString, QDateTime> shown = TypeAll(*w, c->Typing);
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
        ASSERT_NE(ok, nullptr);
        ClickOn(*ok);
        EXPECT_EQ(ui.Messages, QStringList());
        EXPECT_FALSE(w->isVisible()) << "OK closes the screen";
        w.reset();

        // Opened again, the screen shows what was stored.
        t.First();
        std::unique_ptr<QDialog> again(CreatePrgScreen(screen, t, &p, nullptr));
        ShowActive(*again);
        for (const auto& [name, value] : shown) {
            auto* picker = again->findChild<QDateTimeEdit*>(name);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(DateTimeText(picker->dateTime()), DateTimeText(value))
                << name.toStdString() << " shows " << picker->text().toStdString();
        }
        walked << screen;
    });
    for (const ProgramScreenCase& c : cases)
        for (const QString& screen : c.Screens)
            EXPECT_TRUE(walked.contains(screen)) << screen.toStdString() << " was not walked";
}

TEST_F(DateTimeClickWalk, EveryPickerOfTheProgramsOwnWindowsTakesTheDigitsTypedIntoTheSectionClicked)
{
    using namespace date_time_click_walk;
    using S = QDateTimeEdit;
    // A window of the program, what is typed into it, its OK, and the value
    // it stored for a picker.
    struct WindowCase {
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Open;
        std::vector<Typed> Typing;
        const char* Ok;
        std::function<QDateTime(const QString& picker)> Stored;
    };

    // "Scheduled Event": an event of machine B at 9:30 AM.
    tSchEvent event;
    event.SetMachineId("B");
    event.SetScriptId("Two");
    event.SetTimeOfDay(EncodeTime(9, 30, 0, 0));
    // "Schedule Calendar", loading the schedules at 6:15 AM.
    OpenSettings(QStringLiteral("CalendarFiles"))->WriteFloat(QStringLiteral("Start Time"), 6.25 / 24);
    ScheduleCalendar calendar({}, {"Alpha", "Beta"}, {}, {}, [] { return EncodeDate(2026, 3, 10); },
                              [](int) { return 0; });
    calendar.Open();
    CalendarScreen calendarScreen(calendar, [](int) { return std::nullopt; });
    // "Auto Schedule options": a new set of Alpha from 3/10/2026.
    AutoSetEditor autoSet;
    autoSet.PrepareNew({"Alpha", "Beta"}, {"Alpha"}, EncodeDate(2026, 3, 10), AutoSetEditor::Everyday);
    QStringList autoSetLines;
    // "Consolidation Ranges": its dates open on today, and are put on
    // 3/10/2026 for the digits typed to change them whatever day it is.
    TfrmConsolidate* ranges = nullptr;

    const std::vector<WindowCase> cases = {
        {"Scheduled Event",
         [&event] { return std::make_unique<TfmSchedEventMaint>(event); },
         {{"tpTime", S::MinuteSection, 45}, {"tpTime", S::HourSection, 11}},
         "btnAccept",
         [&event](const QString&) { return TimeOfDay(event.GetTimeOfDay()); }},
        {"Schedule Calendar",
         [&calendarScreen] { return std::make_unique<TfrmCalendar>(calendarScreen); },
         {{"edtLoadTime", S::HourSection, 10}, {"edtLoadTime", S::MinuteSection, 45}},
         "btnExit",
         [](const QString&) {
             const std::unique_ptr<SettingsFile> settings = OpenSettings(QStringLiteral("CalendarFiles"));
             return TimeOfDay(settings->ReadFloat(QStringLiteral("Start Time"), -1));
         }},
        {"Auto Schedule options",
         [&autoSet, &autoSetLines] { return std::make_unique<TfrmAutoSchedule>(autoSet, autoSetLines); },
         {{"cbxStartDate", S::DaySection, 12}, {"cbxEndDate", S::MonthSection, 11}, {"cbxEndDate", S::DaySection, 20}},
         "btnOK",
         [&autoSetLines](const QString& picker) {
             return AutoSetLineDate(autoSetLines, picker == QLatin1String("cbxStartDate"));
         }},
        {"Consolidation Ranges",
         [&ranges] {
             auto w = std::make_unique<TfrmConsolidate>();
             for (QDateEdit* d : {w->BeginDate, w->StopDate})
                 d->setDate(QDate(2026, 3, 10));
             w->edtFirstStore->setText(QStringLiteral("1"));
             w->edtLastStore->setText(QStringLiteral("2"));
             w->edtFirstMachine->setText(QStringLiteral("1"));
             w->edtLastMachine->setText(QStringLiteral("2"));
             ranges = w.get();
             return w;
         },
         {{"BeginDate", S::DaySection, 12}, {"StopDate", S::YearSection, 2027}},
         "btnOK",
         [&ranges](const QString& picker) {
             EXPECT_TRUE(ranges->Ranges());
             if (!ranges->Ranges())
                 return QDateTime();
             return DateTimeToQDate(picker == QLatin1String("BeginDate") ? ranges->Ranges()->StartDate
                                                                        : ranges->Ranges()->EndDate)
                 .startOfDay();
         }},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QDialog> w = c.Open();
        // Every picker of the window is typed into.
        EXPECT_EQ(EnabledPickers(*w), NamesTyped(c.Typing));
        ShowActive(*w);
        ui.Messages.clear();
        const std::map<QString, QDateTime> shown = TypeAll(*w, c.Typing);
        auto* ok = w->findChild<QPushButton*>(QLatin1String(c.Ok));
        ASSERT_NE(ok, nullptr);
        ClickOn(*ok);
        EXPECT_EQ(ui.Messages, QStringList());
        EXPECT_FALSE(w->isVisible()) << "the window closes";
        for (const auto& [name, value] : shown) {
            // The date a date picker stores, the time of day a time picker does.
            const QDateTime stored = c.Stored(name);
            auto* picker = w->findChild<QDateTimeEdit*>(name);
            const QString format = picker->displayedSections() & QDateTimeEdit::DateSections_Mask
                                       ? QStringLiteral("yyyy-MM-dd")
                                       : QStringLiteral("HH:mm:ss");
            EXPECT_EQ(stored.toString(format), value.toString(format)) << name.toStdString();
        }
    }
}
