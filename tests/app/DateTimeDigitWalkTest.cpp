// Every date and time picker of both programs, typed into in part: a click
// into one section of its text, then a single digit (the day "2" of
// "12/20/2026" shows "12/2/2026"), or a digit and the separator after it,
// then every way out of the window that saves it. What the text shows is
// stored (the picker itself would keep its last value for a section typed
// in part); a text that shows no date (a year of one digit) is refused once,
// naming the picker, keeps its text and the focus, stores nothing, and
// Cancel then leaves without a word. The windows are those the shell's
// program shows, with the guard its start-up installs.

#include "AllPollsFrmU.h"
#include "AppStartup.h"
#include "CalendarFM.h"
#include "EcrPrgMntWidgets.h"
#include "EveryProgramScreen.h"
#include "GlobalValues.h"
#include "IniFile.h"
#include "PickerTyping.h"
#include "PrgTableRows.h"
#include "SaveKeys.h"
#include "ScheduleCalendar.h"
#include "ScheduleMaint.h"
#include "ShellHome.h"
#include "WmMessageBoxes.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace date_time_digit_walk {

using Section = QDateTimeEdit::Section;

// The digit typed into a section: it changes each value the walk starts
// from and leaves a date, but for the year, where one digit is no year.
int DigitFor(Section s)
{
    switch (s) {
    case QDateTimeEdit::MonthSection: return 1;
    case QDateTimeEdit::DaySection: return 2;
    case QDateTimeEdit::YearSection: return 2;
    case QDateTimeEdit::HourSection: return 2;
    case QDateTimeEdit::MinuteSection: return 5;
    default: return 7; // seconds
    }
}

// What is typed after the click, and the value the text then shows
// (nothing: no date or time).
struct Typing {
    Section Clicked;
    QString Keys;
    std::optional<QDateTime> Shows;
};

// The separator after the section in the picker's text ("/" after the
// month, ":" after the hour); "/" after the last one, where a picker takes
// no key.
QString SeparatorAfter(QDateTimeEdit& picker, int sectionIndex)
{
    const QString shown = picker.text();
    int run = -1;
    for (int i = 0; i < shown.size(); ++i) {
        const bool in = shown.at(i).isLetterOrNumber();
        if (in && (i == 0 || !shown.at(i - 1).isLetterOrNumber()))
            ++run;
        if (run == sectionIndex && !in)
            return shown.at(i) == QLatin1Char(' ') ? QStringLiteral("/") : QString(shown.at(i));
    }
    return QStringLiteral("/");
}

// Every typing into the picker's sections: one digit, a digit and the
// separator after it; into an AM/PM marker its first letter ("P" for
// "PM" on a morning time).
std::vector<Typing> TypingsOf(QDateTimeEdit& picker)
{
    std::vector<Typing> typings;
    const QDateTime was = picker.dateTime();
    for (int i = 0; i < picker.sectionCount(); ++i) {
        const Section s = picker.sectionAt(i);
        if (s == QDateTimeEdit::AmPmSection) {
            const bool pm = was.time().hour() >= 12;
            typings.push_back({s, pm ? QStringLiteral("A") : QStringLiteral("P"),
                               QDateTime(was.date(), was.time().addSecs(pm ? -12 * 3600 : 12 * 3600))});
            continue;
        }
        const int digit = DigitFor(s);
        std::optional<QDateTime> shows;
        if (s != QDateTimeEdit::YearSection)
            shows = SectionReplaced(picker, was, s, digit);
        typings.push_back({s, QString::number(digit), shows});
        typings.push_back({s, QString::number(digit) + SeparatorAfter(picker, i), shows});
    }
    return typings;
}

// A value as the picker keeps it: its date, its time of day, or both.
std::string Kept(const QDateTimeEdit& picker, const QDateTime& value)
{
    const QDateTimeEdit::Sections shown = picker.displayedSections();
    QString format;
    if (shown.testAnyFlags(QDateTimeEdit::DateSections_Mask))
        format = QStringLiteral("yyyy-MM-dd");
    if (shown.testAnyFlags(QDateTimeEdit::TimeSections_Mask))
        format += QStringLiteral(" HH:mm:ss");
    return value.toString(format.trimmed()).toStdString();
}

// The refusal of a text that shows no date.
QString Refusal(const QDateTimeEdit& picker, const char* name, const QString& text)
{
    const QDateTimeEdit::Sections shown = picker.displayedSections();
    const bool date = shown.testAnyFlags(QDateTimeEdit::DateSections_Mask);
    const bool time = shown.testAnyFlags(QDateTimeEdit::TimeSections_Mask);
    return QStringLiteral("%1: '%2' is not a valid %3")
        .arg(QLatin1String(name), text, date && time ? QStringLiteral("date and time") : date ? QStringLiteral("date") : QStringLiteral("time"));
}

// Messages that refuse nothing (Export's report of its file).
QStringList Refusals(QStringList messages)
{
    messages.removeIf([](const QString& m) { return m.startsWith(QLatin1String("Data exported to ")); });
    return messages;
}

bool Within(const QWidget& control, const QWidget* w)
{
    return w && (w == &control || control.isAncestorOf(w));
}

// A typing into a picker of a shown window, then a key: the text the picker
// showed and the messages. A refusal's box is shown as under a window
// manager (it takes the focus); where none is expected the messages are
// recorded.
class TypedAndLeft {
public:
    TypedAndLeft(QDialog& w, QDateTimeEdit& picker, const Typing& typing, const std::function<void()>& key)
    {
        if (typing.Shows)
            m_ui.emplace();
        else
            m_boxes.emplace();
        ClickAndType(w, SectionPoint(picker, typing.Clicked), typing.Keys);
        Typed = picker.text();
        key();
        Messages = settled();
    }
    QString Typed;
    QStringList Messages;

    // A text refused: its window stays, active, the focus and the text in
    // the picker; then Cancel (where the window has one) leaves without a word.
    void ExpectKept(QDialog& w, QDateTimeEdit& picker, QPushButton* cancel)
    {
        EXPECT_TRUE(w.isVisible()) << "a refused date keeps its window";
        EXPECT_EQ(QApplication::activeWindow(), &w);
        EXPECT_TRUE(Within(picker, QApplication::focusWidget())) << "the focus is back in the picker";
        EXPECT_EQ(picker.text(), Typed) << "the text stays as typed";
        if (!cancel)
            return;
        m_boxes->Texts.clear();
        ClickOn(*cancel);
        EXPECT_EQ(settled(), QStringList()) << "Cancel checks nothing";
        EXPECT_FALSE(w.isVisible()) << "Cancel leaves";
    }

private:
    QStringList settled()
    {
        if (!m_boxes)
            return m_ui->Messages;
        m_boxes->Settle();
        return m_boxes->Texts;
    }
    std::optional<RecordingUi> m_ui;
    std::optional<WmMessageBoxes> m_boxes;
};

// A picker of a screen, by name, and the name its refusal gives it.
struct Picker {
    QString Name;
    const char* Called;
};

// A program screen in the families that have it, the rows it starts from
// and its pickers.
struct ProgramScreen {
    QStringList Screens;
    std::function<void(TableCursor&)> Fill;
    std::vector<Picker> Pickers;
};

std::vector<ProgramScreen> ProgramScreens()
{
    // The register's clock: 12/20/2026 08:30:00.
    const auto clock = [](TableCursor& t) { FillClock(t, 2026, 12, 20, 8, 30); };
    // Every slot at 00:00, none active.
    const auto hourly = [](TableCursor& t) { FillIdleSlots(t); };
    std::vector<Picker> timeSlots;
    for (int n = 1; n <= 24; ++n)
        timeSlots.push_back({QStringLiteral("DateTimePicker%1").arg(n), nullptr});
    // A sale list from 11/13/2026 08:00 AM to 12/20/2027 08:00 PM: each
    // digit typed leaves it ending after it begins.
    const auto saleList = [](TableCursor& t) { FillSaleList(t, Moment(2026, 11, 13, 8, 0), Moment(2027, 12, 20, 20, 0)); };
    // Times of day at 08:30.
    const auto times = [](TableCursor& t) { FillTimes(t, EncodeTime(8, 30, 0, 0)); };
    return {
        {{"TfrmEcrPrgTecDateTime", "TfrmEcrPrgTec1350DateTime", "TfrmEcrPrgTecSL9000DateTime"},
         clock,
         {{"dtpRegDate", "Month/Day/Year"}, {"dtpRegTime", "Time"}}},
        {{"TfrmEcrPrgTecHrRange", "TfrmEcrPrgTec1350HrRange"}, hourly, timeSlots},
        {{"TfrmEcrPrgTecPLUSale", "TfrmEcrPrgTec1350PLUSale", "TfrmEcrPrgTec1535PLUSale", "TfrmEcrPrgTecFs2600PLUSale",
          "TfrmEcrPrgTecSL9000PLUSale"},
         saleList,
         {{"dtpBegin", "Begin Date"}, {"dtpBeginTime", "Begin Time"}, {"dtpEnd", "End Date"}, {"dtpEndTime", "End Time"}}},
        {{"TfrmEcrPrgTecFs2600Combo"}, times, {{"edtStartTime", "Start Time"}, {"edtEndTime", "End Time"}}},
        {{"TfrmEcrPrgTecFs2600HrRange"}, times, {{"edtTime", "Time"}}},
    };
}

// Each screen of the table, walked as a test of its own.
const char* const kWalkedScreens[] = {
    "TfrmEcrPrgTecDateTime",      "TfrmEcrPrgTec1350DateTime", "TfrmEcrPrgTecSL9000DateTime", "TfrmEcrPrgTecHrRange",
    "TfrmEcrPrgTec1350HrRange",   "TfrmEcrPrgTecPLUSale",      "TfrmEcrPrgTec1350PLUSale",    "TfrmEcrPrgTec1535PLUSale",
    "TfrmEcrPrgTecFs2600PLUSale", "TfrmEcrPrgTecSL9000PLUSale", "TfrmEcrPrgTecFs2600Combo",   "TfrmEcrPrgTecFs2600HrRange",
};

const ProgramScreen* ProgramScreenOf(const std::vector<ProgramScreen>& screens, const QString& cls)
{
    for (const ProgramScreen& s : screens)
        if (s.Screens.contains(cls))
            return &s;
    return nullptr;
}

// The name a slot's refusal gives it.
QString CalledOf(const Picker& p)
{
    return p.Called ? QLatin1String(p.Called) : QStringLiteral("Time Slot") + p.Name.mid(int(strlen("DateTimePicker")));
}

class DateTimeDigitHome : public ShellHome {
protected:
    void SetUp() override
    {
        ShellHome::SetUp();
        shell = std::make_unique<TRuvelloShell>(false); // the program's windows and guards, as it starts
        InstallProgramScreens();
        OpenProgDatabase();
    }
    void TearDown() override
    {
        shell.reset();
        ShellHome::TearDown();
    }
    std::unique_ptr<TRuvelloShell> shell;
};

} // namespace date_time_digit_walk

using namespace date_time_digit_walk;

// ---- the program screens -------------------------------------------------------------

class ProgramScreenDigitWalk : public DateTimeDigitHome, public testing::WithParamInterface<const char*> {
protected:
    // The first program whose maintenance or detail screen is the class.
    tEcrPrg* ProgramOf(const QString& cls)
    {
        for (const char* m : kEveryModelClass) {
            std::unique_ptr<tEcr> candidate = ModelOf(m);
            for (int i = 1; i <= candidate->PrgCount(); ++i) {
                tEcrPrg* p = candidate->Prg(i);
                for (TClassRef form : {p->MaintFormClass(), p->DetailFormClass()})
                    if (form && cls == form->ClassName()) {
                        model = std::move(candidate);
                        return p;
                    }
            }
        }
        return nullptr;
    }
    std::unique_ptr<QDialog> Open(const QString& cls, tEcrPrg& p)
    {
        TableCursor& t = p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
        t.First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(cls, t, &p, nullptr));
        if (w)
            ShowActive(*w);
        return w;
    }
    std::unique_ptr<tEcr> model;
};

TEST_P(ProgramScreenDigitWalk, ASectionTypedInPartIsStoredOrRefusedByEveryKeyThatSaves)
{
    const QString cls = QLatin1String(GetParam());
    const std::vector<ProgramScreen> screens = ProgramScreens();
    const ProgramScreen* screen = ProgramScreenOf(screens, cls);
    ASSERT_TRUE(screen);
    tEcrPrg* p = ProgramOf(cls);
    ASSERT_TRUE(p) << "no program has the screen";
    int walked = 0;
    for (const Picker& named : screen->Pickers) {
        // The typings of the picker, read off the screen over the rows it starts from.
        screen->Fill(p->OpenPrgTable());
        std::vector<Typing> typings;
        std::vector<SaveKey> keys;
        {
            std::unique_ptr<QDialog> w = Open(cls, *p);
            ASSERT_TRUE(w);
            auto* picker = w->findChild<QDateTimeEdit*>(named.Name);
            ASSERT_TRUE(picker) << named.Name.toStdString();
            typings = TypingsOf(*picker);
            for (SaveKey k : SaveKeysOf(*w))
                if (k != SaveKey::CtrlI) // Import replaces the rows with the file's
                    keys.push_back(k);
        }
        for (const Typing& typing : typings)
            for (SaveKey key : keys) {
                SCOPED_TRACE(named.Name.toStdString() + " '" + typing.Keys.toStdString() + "' into section " +
                             std::to_string(int(typing.Clicked)) + ", " + SaveKeyName(key));
                TableCursor& t = p->OpenPrgTable();
                screen->Fill(t);
                const QStringList before = StoredPrgRows(*p);
                std::unique_ptr<QDialog> w = Open(cls, *p);
                auto* picker = w->findChild<QDateTimeEdit*>(named.Name);
                auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
                auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
                ASSERT_TRUE(picker && cancel && ok);
                TypedAndLeft run(*w, *picker, typing, [&] { PressSaveKey(*w, key); });
                const QString& typed = run.Typed;
                if (typing.Shows) {
                    EXPECT_EQ(Refusals(run.Messages), QStringList()) << "shown: " << typed.toStdString();
                    if (w->isVisible()) {
                        ClickOn(*ok);
                        EXPECT_FALSE(w->isVisible()) << "OK closes the screen";
                    }
                    w.reset();
                    // Opened again, the screen shows what was stored.
                    std::unique_ptr<QDialog> again = Open(cls, *p);
                    auto* shown = again->findChild<QDateTimeEdit*>(named.Name);
                    EXPECT_EQ(Kept(*shown, shown->dateTime()), Kept(*shown, *typing.Shows))
                        << "typed '" << typed.toStdString() << "', reopened it shows " << shown->text().toStdString();
                } else {
                    EXPECT_EQ(run.Messages, QStringList{Refusal(*picker, qPrintable(CalledOf(named)), typed)});
                    EXPECT_EQ(StoredPrgRows(*p), before) << "nothing stored";
                    run.ExpectKept(*w, *picker, cancel);
                    w.reset();
                    EXPECT_EQ(StoredPrgRows(*p), before) << "nothing stored";
                }
                ++walked;
            }
    }
    EXPECT_GT(walked, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ProgramScreenDigitWalk, testing::ValuesIn(kWalkedScreens),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The walk covers every picker of every program screen of every model.
TEST_F(DateTimeDigitHome, TheWalkTypesIntoEveryPickerOfEveryProgramScreen)
{
    const std::vector<ProgramScreen> screens = ProgramScreens();
    QStringList inTable;
    for (const ProgramScreen& s : screens)
        inTable << s.Screens;
    inTable.sort();
    QStringList walked(std::begin(kWalkedScreens), std::end(kWalkedScreens));
    walked.sort();
    EXPECT_EQ(walked, inTable) << "each screen of the table is walked";
    ForEveryProgramForm([&](tEcrPrg& p, TClassRef form, const QString&) {
        TableCursor& t = p.OpenPrgTable();
        t.First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(form->ClassName(), t, &p, nullptr));
        ASSERT_TRUE(w);
        const QStringList pickers = EnabledPickers(*w);
        const ProgramScreen* screen = ProgramScreenOf(screens, form->ClassName());
        QStringList typed;
        if (screen)
            for (const Picker& named : screen->Pickers)
                typed << named.Name;
        typed.sort();
        EXPECT_EQ(pickers, typed) << "a picker the walk does not type into";
    });
}

// ---- the program's own windows ---------------------------------------------------------

namespace date_time_digit_walk {

// A key of a window that stores what its pickers show.
struct WindowKey {
    const char* Name;
    std::function<void(QDialog&)> Press;
};

WindowKey Clicked(const char* button)
{
    return {button, [button](QDialog& w) { ClickOn(*w.findChild<QPushButton*>(QLatin1String(button))); }};
}

// A key on the keyboard: it reaches the window's shortcuts, then the
// control with the focus.
WindowKey Typed(const char* name, Qt::Key key)
{
    return {name, [key](QDialog& w) { QTest::keyClick(w.windowHandle(), key); }};
}

// A window of the program with pickers, opened afresh over what it stores.
struct OwnWindow {
    const char* Name;
    std::function<std::unique_ptr<QDialog>()> Open;
    std::vector<Picker> Pickers;
    std::vector<WindowKey> Keys;
    const char* Cancel; // nullptr: every way out stores
    // What the window stored for a picker; all it stores, as text.
    std::function<QDateTime(const QString& picker)> Stored;
    std::function<QString()> Everything;
};

} // namespace date_time_digit_walk

TEST_F(DateTimeDigitHome, ASectionTypedInPartIsStoredOrRefusedByEveryWayOutOfTheProgramsOwnWindows)
{
    // "Scheduled Event": an event of machine B at 9:30:00 AM.
    tSchEvent event;
    event.SetMachineId("B");
    event.SetScriptId("Two");
    // "Schedule Calendar", loading the schedules at 6:15 AM.
    ScheduleCalendar calendar({}, {"Alpha", "Beta"}, {}, {}, [] { return EncodeDate(2026, 3, 10); },
                              [](int) { return 0; });
    calendar.Open();
    CalendarScreen calendarScreen(calendar, [](int) { return std::nullopt; });
    const auto startTime = [] {
        return OpenSettings(QStringLiteral("CalendarFiles"))->ReadFloat(QStringLiteral("Start Time"), -1);
    };
    // "Auto Schedule options": a new set of Alpha from 3/10/2026 to 12/20/2027.
    AutoSetEditor autoSet;
    QStringList autoSetLines;
    // "Consolidation Ranges" from 3/10/2026 to 12/20/2027.
    TfrmConsolidate* ranges = nullptr;
    const auto dated = [](QDialog& w, const char* begin, const char* end) {
        w.findChild<QDateEdit*>(QLatin1String(begin))->setDate(QDate(2026, 3, 10));
        w.findChild<QDateEdit*>(QLatin1String(end))->setDate(QDate(2027, 12, 20));
    };

    const std::vector<OwnWindow> windows = {
        {"Scheduled Event",
         [&event] {
             event.SetTimeOfDay(EncodeTime(9, 30, 0, 0));
             return std::make_unique<TfmSchedEventMaint>(event);
         },
         {{"tpTime", "Time to Poll"}},
         {Clicked("btnAccept")},
         "btnCancel",
         [&event](const QString&) { return TimeOfDay(event.GetTimeOfDay()); },
         [&event] { return QString::number(event.GetTimeOfDay()); }},
        {"Schedule Calendar",
         [&calendarScreen] {
             OpenSettings(QStringLiteral("CalendarFiles"))->WriteFloat(QStringLiteral("Start Time"), 6.25 / 24);
             return std::make_unique<TfrmCalendar>(calendarScreen);
         },
         {{"edtLoadTime", "Time For Calendar To Load Schedules"}},
         {Clicked("btnExit"), Typed("Escape", Qt::Key_Escape), {"the close box", [](QDialog& w) { w.close(); }}},
         nullptr,
         [startTime](const QString&) { return TimeOfDay(startTime()); },
         [startTime] { return QString::number(startTime()); }},
        {"Auto Schedule options",
         [&autoSet, &autoSetLines, dated] {
             autoSetLines.clear();
             autoSet.PrepareNew({"Alpha", "Beta"}, {"Alpha"}, EncodeDate(2026, 3, 10), AutoSetEditor::Everyday);
             auto w = std::make_unique<TfrmAutoSchedule>(autoSet, autoSetLines);
             dated(*w, "cbxStartDate", "cbxEndDate");
             return w;
         },
         {{"cbxStartDate", "Starting date"}, {"cbxEndDate", "Ending date"}},
         {Clicked("btnOK"), Typed("Enter", Qt::Key_Return)},
         "btnCancel",
         [&autoSetLines](const QString& picker) {
             return AutoSetLineDate(autoSetLines, picker == QLatin1String("cbxStartDate"));
         },
         [&autoSetLines] { return autoSetLines.join(QLatin1Char('\n')); }},
        {"Consolidation Ranges",
         [&ranges, dated] {
             auto w = std::make_unique<TfrmConsolidate>();
             dated(*w, "BeginDate", "StopDate");
             w->edtFirstStore->setText(QStringLiteral("1"));
             w->edtLastStore->setText(QStringLiteral("2"));
             w->edtFirstMachine->setText(QStringLiteral("1"));
             w->edtLastMachine->setText(QStringLiteral("2"));
             ranges = w.get();
             return w;
         },
         {{"BeginDate", "Start Date"}, {"StopDate", "End Date"}},
         {Clicked("btnOK"), Typed("Enter", Qt::Key_Return)},
         "btnCancel",
         [&ranges](const QString& picker) {
             if (!ranges->Ranges())
                 return QDateTime();
             return DateTimeToQDate(picker == QLatin1String("BeginDate") ? ranges->Ranges()->StartDate
                                                                        : ranges->Ranges()->EndDate)
                 .startOfDay();
         },
         [&ranges] { return QString::number(ranges->Ranges().has_value()); }},
    };
    int walked = 0;
    for (const OwnWindow& c : windows)
        for (const Picker& named : c.Pickers) {
            std::vector<Typing> typings;
            {
                std::unique_ptr<QDialog> w = c.Open();
                EXPECT_EQ(EnabledPickers(*w).size(), c.Pickers.size()) << c.Name << ": every picker is walked";
                typings = TypingsOf(*w->findChild<QDateTimeEdit*>(named.Name));
            }
            for (const Typing& typing : typings)
                for (const WindowKey& key : c.Keys) {
                    SCOPED_TRACE(std::string(c.Name) + ", " + named.Name.toStdString() + " '" + typing.Keys.toStdString() +
                                 "' into section " + std::to_string(int(typing.Clicked)) + ", " + key.Name);
                    std::unique_ptr<QDialog> w = c.Open();
                    const QString before = c.Everything();
                    ShowActive(*w);
                    auto* picker = w->findChild<QDateTimeEdit*>(named.Name);
                    ASSERT_TRUE(picker);
                    TypedAndLeft run(*w, *picker, typing, [&] { key.Press(*w); });
                    const QString& typed = run.Typed;
                    if (typing.Shows) {
                        EXPECT_EQ(run.Messages, QStringList()) << "shown: " << typed.toStdString();
                        EXPECT_FALSE(w->isVisible()) << "the window closes";
                        EXPECT_EQ(Kept(*picker, c.Stored(named.Name)), Kept(*picker, *typing.Shows))
                            << "typed '" << typed.toStdString() << "'";
                    } else {
                        EXPECT_EQ(run.Messages, QStringList{Refusal(*picker, named.Called, typed)});
                        EXPECT_EQ(c.Everything(), before) << "nothing stored";
                        run.ExpectKept(*w, *picker,
                                       c.Cancel ? w->findChild<QPushButton*>(QLatin1String(c.Cancel)) : nullptr);
                        EXPECT_EQ(c.Everything(), before) << "nothing stored";
                    }
                    ++walked;
                }
        }
    EXPECT_GT(walked, 0);
}

// Leaving a picker for another control of its window (Tab, a click) takes
// what it shows; a text that shows no date is refused there once, keeps its
// text and the focus, and the click that left it does nothing else.
TEST_F(ProgramScreenDigitWalk, LeavingAPickerTakesWhatItShowsOrRefusesItOnce)
{
    const QString cls = QStringLiteral("TfrmEcrPrgTecDateTime");
    tEcrPrg* p = ProgramOf(cls);
    ASSERT_TRUE(p);
    const std::vector<ProgramScreen> screens = ProgramScreens();
    const ProgramScreen* screen = ProgramScreenOf(screens, cls);
    ASSERT_TRUE(screen);
    enum Leave { Tab, ClickOnRadio };
    for (const Leave leave : {Tab, ClickOnRadio})
        for (const bool shows : {true, false}) {
            SCOPED_TRACE(std::string(leave == Tab ? "Tab" : "a click on a radio button") +
                         (shows ? ", the day typed" : ", the year typed"));
            screen->Fill(p->OpenPrgTable());
            std::unique_ptr<QDialog> w = Open(cls, *p);
            auto* date = w->findChild<QDateTimeEdit*>(QStringLiteral("dtpRegDate"));
            // The send choice not taken.
            QRadioButton* radio = nullptr;
            for (QRadioButton* r : w->findChildren<QRadioButton*>())
                if (!r->isChecked())
                    radio = r;
            ASSERT_TRUE(date && radio);
            WmMessageBoxes boxes;
            const Section section = shows ? QDateTimeEdit::DaySection : QDateTimeEdit::YearSection;
            ClickAndType(*w, SectionPoint(*date, section), QStringLiteral("2"));
            const QString typed = date->text();
            if (leave == Tab) {
                // Tab goes on to the next section first: from the day past the year.
                for (int tabs = shows ? 2 : 1; tabs > 0; --tabs)
                    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
            } else
                ClickOn(*radio);
            boxes.Settle();
            if (shows) {
                EXPECT_EQ(boxes.Texts, QStringList());
                EXPECT_EQ(date->date(), QDate(2026, 12, 2)) << "shown: " << typed.toStdString();
                EXPECT_FALSE(Within(*date, QApplication::focusWidget())) << "the picker is left";
                EXPECT_EQ(radio->isChecked(), leave == ClickOnRadio);
            } else {
                EXPECT_EQ(boxes.Texts, QStringList{QStringLiteral("Month/Day/Year: '12/20/2' is not a valid date")});
                EXPECT_TRUE(Within(*date, QApplication::focusWidget())) << "the focus is back in the picker";
                EXPECT_EQ(date->text(), typed) << "the text stays as typed";
                EXPECT_EQ(date->date(), QDate(2026, 12, 20));
                EXPECT_FALSE(radio->isChecked()) << "the click that left the picker did nothing else";
            }
            boxes.Texts.clear();
            ClickOn(*w->findChild<QPushButton*>(QStringLiteral("btnCancel")));
            boxes.Settle();
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(boxes.Texts, QStringList()) << "Cancel checks nothing";
        }
}
