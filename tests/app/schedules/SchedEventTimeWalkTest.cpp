// The time of a scheduled event typed as a user types it: the hour and
// minutes, Tab to the AM/PM marker, its first letter, then a click on
// Accept. "P" is PM as "PM" typed in full is; a text the picker cannot read
// is refused with a message, and nothing is stored. The focus comes into
// the picker by Tab or by a click into its text, and either way the digits
// typed replace the section the focus is in.

#include "../setup/SetupHome.h"
#include "InputGuards.h"
#include "ScreenClicks.h"
#include "WallClock.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

class SchedEventTimeWalk : public SetupHome {
protected:
    void SetUp() override
    {
        SetupHome::SetUp();
        GuardDateTimePickers(); // as the program does at start-up
    }
    // Scheduled Event over an event of machine B at 9:30 AM, shown and
    // made the active window as a window manager does.
    std::unique_ptr<TfmSchedEventMaint> Shown(tSchEvent& event)
    {
        event.SetMachineId("B");
        event.SetScriptId("Two");
        event.SetTimeOfDay(EncodeTime(9, 30, 0, 0));
        auto ev = std::make_unique<TfmSchedEventMaint>(event);
        ev->show();
        QApplication::setActiveWindow(ev.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(ev.get()));
        return ev;
    }
    // The same, the focus come into the time picker by Tab.
    std::unique_ptr<TfmSchedEventMaint> Editor(tSchEvent& event)
    {
        std::unique_ptr<TfmSchedEventMaint> ev = Shown(event);
        ev->tpTime->setFocus(Qt::TabFocusReason);
        return ev;
    }
};

// The middle of the character `at` of the picker's text, on the screen.
QPoint TextPoint(QTimeEdit& picker, int at)
{
    auto* text = picker.findChild<QLineEdit*>();
    const QFontMetrics fm = text->fontMetrics();
    const QString shown = text->text();
    // The line's own margin of 2 pixels lies before the text.
    const int x = text->contentsRect().left() + text->textMargins().left() + 2 +
                  fm.horizontalAdvance(shown.left(at)) + fm.horizontalAdvance(shown.at(at)) / 2;
    return text->mapToGlobal(QPoint(x, text->height() / 2));
}

// Keys typed on the keyboard: they reach the control that has the focus in
// the active window; '\t' is Tab.
void Type(QWidget& window, const QString& keys)
{
    for (QChar c : keys)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

} // namespace

TEST_F(SchedEventTimeWalk, TheMarkersFirstLetterIsTheMarker)
{
    struct Case {
        const char* Marker;
        int Hour;
    };
    for (const Case& c : {Case{"P", 23}, Case{"p", 23}, Case{"PM", 23}, Case{"A", 11}, Case{"AM", 11}}) {
        SCOPED_TRACE(c.Marker);
        tSchEvent event;
        const std::unique_ptr<TfmSchedEventMaint> ev = Editor(event);
        QTest::keyClicks(ev->tpTime, "1130");
        QTest::keyClick(ev->tpTime, Qt::Key_Tab);
        QTest::keyClicks(ev->tpTime, c.Marker);
        EXPECT_EQ(ev->tpTime->time(), QTime(c.Hour, 30)) << ev->tpTime->text().toStdString();
        QTest::mouseClick(ev->btnAccept, Qt::LeftButton);
        EXPECT_EQ(ev->result(), int(mrOk));
        EXPECT_EQ(ui.Messages, QStringList());
        EXPECT_EQ(TimeOfDayMs(event.GetTimeOfDay()), (c.Hour * 60 + 30) * 60000);
        EXPECT_TRUE(event.GetListText().endsWith(c.Hour == 23 ? "11:30:00 PM" : "11:30:00 AM"))
            << event.GetListText().toStdString();
    }
}

TEST_F(SchedEventTimeWalk, ATimeThePickerCannotReadIsRefusedAndNotStored)
{
    tSchEvent event;
    const std::unique_ptr<TfmSchedEventMaint> ev = Editor(event);
    // The hour typed away: the picker holds no time it can read.
    QTest::keyClick(ev->tpTime, Qt::Key_Backspace);
    ASSERT_FALSE(ev->tpTime->hasAcceptableInput()) << ev->tpTime->text().toStdString();
    const QString shown = ev->tpTime->text();
    QTest::mouseClick(ev->btnAccept, Qt::LeftButton);
    EXPECT_TRUE(ev->isVisible());
    EXPECT_EQ(ui.Messages, QStringList{"Time to Poll: '" + shown + "' is not a valid time"});
    EXPECT_TRUE(ev->tpTime->hasFocus());
    EXPECT_EQ(TimeOfDayMs(event.GetTimeOfDay()), (9 * 60 + 30) * 60000);
    QTest::mouseClick(ev->btnCancel, Qt::LeftButton);
    EXPECT_EQ(ev->result(), int(mrCancel));
    EXPECT_EQ(TimeOfDayMs(event.GetTimeOfDay()), (9 * 60 + 30) * 60000);
}

TEST_F(SchedEventTimeWalk, DigitsTypedAfterAClickIntoTheTimeReplaceTheSectionClicked)
{
    struct Case {
        const char* Into; // how the focus comes into the picker
        int At;           // the character clicked; -1: Tab
        const char* Keys;
        QTime Time;
    };
    for (const Case& c : {Case{"Tab", -1, "1130\tP", QTime(23, 30)},
                          Case{"a click on the hour", 0, "1130\tP", QTime(23, 30)},
                          Case{"a click on the minutes", 3, "45", QTime(9, 45)}}) {
        SCOPED_TRACE(c.Into);
        tSchEvent event;
        const std::unique_ptr<TfmSchedEventMaint> ev = Shown(event);
        ASSERT_FALSE(ev->tpTime->hasFocus()) << "the focus starts in the first control";
        if (c.At < 0)
            Type(*ev, QStringLiteral("\t\t"));
        else {
            // A click of its own, no part of a double click.
            int ms = int(QTest::lastMouseTimestamp) + 1000;
            ClickAt(TextPoint(*ev->tpTime, c.At), ms);
            QTest::lastMouseTimestamp = ms + 1000;
        }
        ASSERT_TRUE(ev->tpTime->hasFocus());
        Type(*ev, QString::fromLatin1(c.Keys));
        EXPECT_EQ(ev->tpTime->time().toString(), c.Time.toString()) << ev->tpTime->text().toStdString();
        QTest::mouseClick(ev->btnAccept, Qt::LeftButton);
        EXPECT_EQ(ev->result(), int(mrOk));
        EXPECT_EQ(ui.Messages, QStringList());
        EXPECT_EQ(QTime::fromMSecsSinceStartOfDay(int(TimeOfDayMs(event.GetTimeOfDay()))).toString(), c.Time.toString());
    }
}
