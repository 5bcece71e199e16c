// The time of a scheduled event typed as a user types it: the hour and
// minutes, Tab to the AM/PM marker, its first letter, then a click on
// Accept. "P" is PM as "PM" typed in full is; a text the picker cannot read
// is refused with a message, and nothing is stored.

#include "../setup/SetupHome.h"
#include "InputGuards.h"
#include "WallClock.h"

#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

class SchedEventTimeWalk : public SetupHome {
protected:
    // Scheduled Event over an event of machine B at 9:30 AM, shown and
    // active, the focus come into the time picker by Tab.
    std::unique_ptr<TfmSchedEventMaint> Editor(tSchEvent& event)
    {
        event.SetMachineId("B");
        event.SetScriptId("Two");
        event.SetTimeOfDay(EncodeTime(9, 30, 0, 0));
        auto ev = std::make_unique<TfmSchedEventMaint>(event);
        ev->show();
        QApplication::setActiveWindow(ev.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(ev.get()));
        ev->tpTime->setFocus(Qt::TabFocusReason);
        return ev;
    }
};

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
