// The calendar's windows offscreen, used with the mouse and the keyboard:
// the owner-draw list box painted, the "Schedule Calendar" window (drags onto
// and between days, the menus, paging, the close box), the automatic set
// browser and editor, and the Setup menu's Calendar button.

#include "AHListBox.h"
#include "AppMenus.h"
#include "CalendarFM.h"
#include "GlobalValues.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "RecordingUi.h"
#include "SetupScreens.h"
#include "StorageHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The calendar's fixed "today" (3/10/2026). The lambda in SetUp answers it, and dateText offsets
// count days from it, so day 0 is this date and day 3 is 3/13.
const TDateTime WindowToday = EncodeDate(2026, 3, 10);

// Sends one synthetic mouse event synchronously, so the widget's handlers have run before this
// returns. `button` is the button that changed and `buttons` is the state after the event, so a
// release passes Qt::NoButton. No modifiers are set.
void mouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses on `from` at `pos`, moves to the global point and lets go there
// (the release reaches the widget pressed, as it does on screen).
void drag(QWidget* from, const QPoint& pos, const QPoint& global)
{
    // Every event goes to `from`, even the moves and the release outside it, because its local
    // coordinates are mapped back from the global target and may lie outside the widget. The
    // midway move gives the handlers a move between the press and the target.
    mouse(from, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    const QPoint midway = from->mapFromGlobal((from->mapToGlobal(pos) + global) / 2);
    mouse(from, QEvent::MouseMove, midway, Qt::NoButton, Qt::LeftButton);
    mouse(from, QEvent::MouseMove, from->mapFromGlobal(global), Qt::NoButton, Qt::LeftButton);
    mouse(from, QEvent::MouseButtonRelease, from->mapFromGlobal(global), Qt::LeftButton, Qt::NoButton);
}

QPoint itemPos(QListWidget* list, const QString& text)
{
    // An unknown text yields (-1, -1), so the press lands outside any item instead of failing
    // here.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? QPoint(-1, -1) : list->visualItemRect(found.first()).center();
}

QColor pixel(QWidget* w, const QPoint& p)
{
    // Re-renders the whole widget on each call, so it shows the state after the last repaint and
    // not a cached image.
    return w->grab().toImage().pixelColor(p);
}

class CalendarWindow : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        // The list mixes ASCII names with one that has a non-ASCII first letter, so drops and the
        // stored lines carry that character through. "Today" is fixed by the first lambda.
        cal = std::make_unique<ScheduleCalendar>(
            QStringList(), QStringList({"Alpha", "Beta", "Gamma", "\u0160tefan"}), QStringList(), QStringList(),
            [] { return WindowToday; }, [](int) { return 0; });
        cal->Open();
        screen = std::make_unique<CalendarScreen>(*cal, [](int) { return std::nullopt; });
        fm = std::make_unique<TfrmCalendar>(*screen);
        fm->show();
        // Lets the show and layout events run before any test reads geometry or cell positions.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Torn down in reverse order of creation, because the form is built over the screen and
        // the screen over the calendar.
        fm.reset();
        screen.reset();
        cal.reset();
        StorageHome::TearDown();
    }
    // Mouse events for an item view go to its viewport, and cell centres are in viewport
    // coordinates.
    QWidget* grid() const { return fm->grdCalendarDays->viewport(); }
    QPoint centreOf(int day) const
    {
        // Layout().Cell is indexed by day offset and holds (column, row). CellCentre takes them in
        // the same order.
        const QPoint c = screen->Layout().Cell[size_t(day)];
        return fm->CellCentre(c.x(), c.y());
    }
    QColor cellColor(int day) const
    {
        const QPoint c = screen->Layout().Cell[size_t(day)];
        // QTableWidget::item takes (row, column), so the pair is swapped here.
        return fm->grdCalendarDays->item(c.y(), c.x())->background().color();
    }
    void dragSchedule(const QString& name, int day)
    {
        // Starts on the named schedule in the left list and ends on the day's centre, converted to
        // global coordinates for drag().
        drag(fm->lstSchedules->viewport(), itemPos(fm->lstSchedules, name), grid()->mapToGlobal(centreOf(day)));
    }
    void click(int day)
    {
        // A press and a release at the same point with no move in between, so this is a click and
        // not a drag.
        mouse(grid(), QEvent::MouseButtonPress, centreOf(day), Qt::LeftButton, Qt::LeftButton);
        mouse(grid(), QEvent::MouseButtonRelease, centreOf(day), Qt::LeftButton, Qt::NoButton);
    }
    QString dateText(int days) const { return CalendarDateToStr(WindowToday + days); }

    RecordingUi ui;
    std::unique_ptr<ScheduleCalendar> cal;
    std::unique_ptr<CalendarScreen> screen;
    std::unique_ptr<TfrmCalendar> fm;
};

} // namespace

TEST_F(CalendarWindow, SchedulesAreDraggedOntoAndBetweenDays)
{
    EXPECT_EQ(fm->windowTitle(), "Schedule Calendar");
    EXPECT_EQ(fm->grdCalendarDays->item(0, 0)->text(), "Sun");
    EXPECT_EQ(fm->grdCalendarDays->height(), 379) << "a page from 3/10/2026 ends in row 14";
    EXPECT_EQ(fm->pnlMonthName[0]->text(), "March 2026");
    EXPECT_EQ(fm->pnlMonthName[2]->text(), "May 2026");
    EXPECT_TRUE(fm->pnlMonthName[2]->isVisible());
    EXPECT_FALSE(fm->pnlMonthName[3]->isVisible());

    dragSchedule("Beta", 3);
    dragSchedule("\u0160tefan", 3);
    // Lines are the start date, then "<day>=<names>" with the names tab-separated. Beta and Štefan
    // were dropped in that order.
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "3=Beta\t\u0160tefan"}));
    EXPECT_TRUE(fm->lstSchedulesOnDay->isVisible());
    EXPECT_EQ(fm->lstSchedulesOnDay->count(), 2);
    // The day that received the drop becomes the selected day and takes the selected colour.
    EXPECT_EQ(cellColor(3), ColorOfValue(ScheduleCalendar::SelectedDayColor));

    // A click in the schedule list chooses an entry and drops nothing.
    const QPoint alpha = itemPos(fm->lstSchedules, "Alpha");
    mouse(fm->lstSchedules->viewport(), QEvent::MouseButtonPress, alpha, Qt::LeftButton, Qt::LeftButton);
    mouse(fm->lstSchedules->viewport(), QEvent::MouseButtonRelease, alpha, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(fm->lstSchedules->currentItem()->text(), "Alpha");
    EXPECT_FALSE(fm->lstSchedulesOnDay->isVisible()) << "a click on the schedule list hides the day list";
    // Still the date line and day 3, so the click added nothing.
    EXPECT_EQ(cal->CalendarLines.size(), 2);

    // From the day list of day 3 onto day 4: day 3 keeps the colour of what it has left.
    dragSchedule("Gamma", 10);
    dragSchedule("Beta", 10);
    click(3);
    ASSERT_TRUE(fm->lstSchedulesOnDay->isVisible());
    // A drag that stays on the day list drops on no day beneath it.
    const QPoint stefan = itemPos(fm->lstSchedulesOnDay, "\u0160tefan");
    drag(fm->lstSchedulesOnDay->viewport(), stefan, fm->lstSchedulesOnDay->viewport()->mapToGlobal(stefan + QPoint(30, 40)));
    // The list is unchanged after the drag that stayed on the day list.
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "3=Beta\t\u0160tefan", "10=Beta\tGamma"}));
    EXPECT_TRUE(fm->lstSchedulesOnDay->isVisible());
    drag(fm->lstSchedulesOnDay->viewport(), stefan, grid()->mapToGlobal(centreOf(4)));
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "3=Beta", "4=\u0160tefan", "10=Beta\tGamma"}));
    // Day 3 is no longer selected, so it shows the colour worked out from its remaining schedule.
    // Day 10 holds a different set of schedules and so gets a different colour.
    EXPECT_EQ(cellColor(3), ColorOfValue(cal->ColorForDay(3)));
    EXPECT_NE(cellColor(3), cellColor(10));

    // A drag from one day to another selects the day where it ends and moves nothing.
    // (Day 12, Sunday 3/22, lies clear of day 4's list.)
    drag(grid(), centreOf(4), grid()->mapToGlobal(centreOf(12)));
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "3=Beta", "4=\u0160tefan", "10=Beta\tGamma"}));
    EXPECT_EQ(screen->SelectedDay(), 12);
    // And the arrow keys go on from there.
    fm->grdCalendarDays->setFocus();
    // Right moves one day and Down one week row: 12 → 13 → 20.
    QTest::keyClick(fm->grdCalendarDays, Qt::Key_Right);
    EXPECT_EQ(screen->SelectedDay(), 13);
    QTest::keyClick(fm->grdCalendarDays, Qt::Key_Down);
    EXPECT_EQ(screen->SelectedDay(), 20);

    EXPECT_TRUE(fm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/CalendarWindow.png")));
}

TEST_F(CalendarWindow, MenusOfTheDayListAndTheGrid)
{
    // After the drop, day 5's list is shown, which is what the next lines press on.
    dragSchedule("Gamma", 5);
    // Copy a schedule the day shows and paste it there: nothing changes.
    const QPoint gamma = itemPos(fm->lstSchedulesOnDay, "Gamma");
    // Gamma is chosen with a left click first, so the right press opens the menu for a chosen
    // entry.
    mouse(fm->lstSchedulesOnDay->viewport(), QEvent::MouseButtonPress, gamma, Qt::LeftButton, Qt::LeftButton);
    mouse(fm->lstSchedulesOnDay->viewport(), QEvent::MouseButtonRelease, gamma, Qt::LeftButton, Qt::NoButton);
    mouse(fm->lstSchedulesOnDay->viewport(), QEvent::MouseButtonPress, gamma, Qt::RightButton, Qt::RightButton);
    ASSERT_TRUE(fm->mnuDaySchedPopup->isVisible());
    EXPECT_TRUE(fm->mnuDayCopy->isEnabled());
    // The menu is hidden and its actions triggered directly instead of clicked at menu positions.
    fm->mnuDaySchedPopup->hide();
    fm->mnuDayCopy->trigger();
    fm->mnuDayPaste->trigger();
    // Pasting Gamma onto a day that already has it leaves a single entry and shows no message.
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "5=Gamma"}));
    EXPECT_EQ(fm->lstSchedulesOnDay->count(), 1);
    EXPECT_TRUE(ui.Messages.isEmpty());

    // A right click on a heading or on a cell without a day opens no menu.
    const QPoint heading = fm->CellCentre(3, 0), captionRow = fm->CellCentre(3, 1);
    for (const QPoint& p : {heading, captionRow}) {
        mouse(grid(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        EXPECT_FALSE(fm->mnuGridPopup->isVisible());
    }
    EXPECT_FALSE(fm->lstSchedulesOnDay->isVisible()) << "a right press hides the day list";
    mouse(grid(), QEvent::MouseButtonPress, centreOf(6), Qt::RightButton, Qt::RightButton);
    ASSERT_TRUE(fm->mnuGridPopup->isVisible());
    // The clipboard still holds Gamma from mnuDayCopy, so Paste is enabled on the empty day 6
    // while Copy is not.
    EXPECT_FALSE(fm->mnuGridCopy->isEnabled()) << "an empty day";
    EXPECT_TRUE(fm->mnuGridPaste->isEnabled());
    fm->mnuGridPopup->hide();
    mouse(grid(), QEvent::MouseButtonPress, centreOf(5), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(fm->mnuGridCopy->isEnabled());
    fm->mnuGridPopup->hide();
    fm->mnuGridCopy->trigger();
    // The right press on day 6 makes it the target of the paste that follows.
    mouse(grid(), QEvent::MouseButtonPress, centreOf(6), Qt::RightButton, Qt::RightButton);
    fm->mnuGridPopup->hide();
    fm->mnuGridPaste->trigger();
    EXPECT_EQ(cal->CalendarLines, QStringList({dateText(0), "5=Gamma", "6=Gamma"}));
    // Days with the same schedules get the same colour.
    EXPECT_EQ(cellColor(6), cellColor(5));
}

TEST_F(CalendarWindow, PagingTheColourBrowserAndTheCloseBox)
{
    // The first page begins at today, so there is nothing before it. One Next moves the first
    // month panel from March to May.
    EXPECT_FALSE(fm->btnPrev->isEnabled());
    fm->btnNext->click();
    EXPECT_TRUE(fm->btnPrev->isEnabled());
    EXPECT_EQ(fm->pnlMonthName[0]->text(), "May 2026");
    fm->btnNext->click();
    fm->btnPrev->click();
    EXPECT_TRUE(fm->btnPrev->isEnabled());
    // Two Prev clicks after two Next clicks land back on the first page, which disables Prev
    // again.
    fm->btnPrev->click();
    EXPECT_FALSE(fm->btnPrev->isEnabled());

    dragSchedule("Alpha", 0);
    EXPECT_FALSE(fm->pnlColorBrowser->isVisible());
    fm->btnShowBrowser->click();
    EXPECT_TRUE(fm->pnlColorBrowser->isVisible());
    EXPECT_EQ(fm->btnShowBrowser->text(), "Hide browser");
    // Only Alpha is placed, so the browser shows one colour set with one schedule, and there is no
    // next set.
    EXPECT_EQ(fm->pnlColorScheme->text(), "Set 1 of 1");
    EXPECT_EQ(fm->lstColorsSchedules->count(), 1);
    EXPECT_FALSE(fm->btnNextSet->isEnabled());
    EXPECT_TRUE(fm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/CalendarWindowBrowser.png")));

    // The close box writes the load time, like "Exit".
    fm->edtLoadTime->setTime(QTime(7, 30));
    fm->close();
    // The load time is stored as a fraction of a day: 07:30 → 7.5 / 24 = 0.3125.
    EXPECT_NEAR(OpenSettings("CalendarFiles")->ReadFloat("Start Time", -1), 7.5 / 24, 1e-9);
}

TEST_F(CalendarWindow, AutomaticSetsFromTheWindow)
{
    // The browser opens on set 1 and the calendar builds its days when it closes.
    cal->AutoSetLines = {"Alpha=3/1/2026,12/31/2026,3,12", "Beta=3/1/2026,12/31/2026,1,1"};
    fm->RunBrowser = [](TAutoBrowser& b) {
        EXPECT_EQ(b.edtCurrentSet->text(), "Set 1 of 2");
        QTest::keyClick(&b, Qt::Key_Right);
        EXPECT_EQ(b.edtCurrentSet->text(), "Set 2 of 2");
        EXPECT_FALSE(b.btnNext->isEnabled());
        EXPECT_EQ(b.mmoDescription->toPlainText(),
                  "Date range for this set: \n3/1/2026 to 12/31/2026.\nPerformed every day.");
        EXPECT_TRUE(b.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/AutoBrowser.png")));
    };
    fm->btnAutoSets->click();
    // Day 2 (3/12) is covered by both sets, so both names appear.
    EXPECT_EQ(cal->Names(cal->ShownDay(2)), QStringList({"Alpha", "Beta"}));

    // "Auto schedule this set" from the day list (Beta by its set, Gamma by
    // hand), through the editor window.
    dragSchedule("Gamma", 7);
    // The handler must be registered before mnuDayAuto triggers, because the editor's modal loop
    // starts inside that call.
    WhenModal<TfrmAutoSchedule>([](TfrmAutoSchedule* e) {
        EXPECT_TRUE(e->rgpEveryday->isChecked());
        EXPECT_EQ(e->lstSchedulesInSet->count(), 2);
        e->cbxEndDate->setDate(QDate(2026, 3, 20));
        e->btnOK->click();
    });
    fm->mnuDayAuto->trigger();
    // The new set holds Beta (from its set) and Gamma (placed by hand). It runs from today, 3/10,
    // to the 3/20 end date picked in the editor.
    EXPECT_EQ(cal->AutoSetLines.last(), "Beta\tGamma=3/10/2026,3/20/2026,1,1");
    // Day 9 is 3/19, inside the new set's range, so both names show.
    EXPECT_EQ(cal->Names(cal->ShownDay(9)), QStringList({"Beta", "Gamma"}));
}

TEST_F(CalendarWindow, TheEditorWindow)
{
    AutoSetEditor edit;
    edit.PrepareNew({"Alpha", "Beta", "Gamma"}, {}, WindowToday, AutoSetEditor::Weekday);
    QStringList lines;
    TfrmAutoSchedule e(edit, lines);
    e.show();
    QApplication::processEvents();
    EXPECT_EQ(e.windowTitle(), "Auto Schedule options");
    EXPECT_FALSE(e.spnNumDays->isEnabled());
    EXPECT_FALSE(e.spnNumWeeks->isVisible());

    e.btnOK->click();
    // OK with an empty set only shows the message and leaves the form open.
    EXPECT_EQ(ui.Messages, QStringList({"Empty set!"}));
    EXPECT_TRUE(e.isVisible()) << "the editor stays open";

    // Drag Gamma into the set, add Alpha with the button.
    drag(e.lstAllSchedules->viewport(), itemPos(e.lstAllSchedules, "Gamma"),
         e.lstSchedulesInSet->viewport()->mapToGlobal(QPoint(10, 10)));
    e.lstAllSchedules->setCurrentRow(0);
    e.btnAdd->click();
    // Gamma went in first by drag, yet the list reads Alpha, Gamma, so the set list is kept
    // sorted.
    EXPECT_EQ(edit.SetList, QStringList({"Alpha", "Gamma"}));

    e.rgpWeekly->click();
    EXPECT_TRUE(e.spnNumWeeks->isVisible());
    EXPECT_TRUE(e.cbxDays[1]->isEnabled());
    e.btnOK->click();
    EXPECT_EQ(ui.Messages.last(), "No weekdays selected!");
    e.cbxDays[1]->setChecked(true);
    e.spnNumWeeks->setValue(4);
    EXPECT_TRUE(e.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/AutoSchedule.png")));
    e.btnOK->click();
    // Weekly with a 4-week spinner and only cbxDays[1] checked gives "2,4" and a day mask with a 1
    // only at position 1. Both dates are today, because the end date was never changed.
    EXPECT_EQ(lines, QStringList({"Alpha\tGamma=3/10/2026,3/10/2026,2,4,0100000"}));
    EXPECT_FALSE(e.isVisible());

    // Cancel changes nothing.
    TfrmAutoSchedule again(edit, lines);
    again.show();
    again.btnClear->click();
    again.btnCancel->click();
    EXPECT_EQ(lines.size(), 1);
}

TEST_F(CalendarWindow, TheSetupMenusCalendarButton)
{
    {
        RegisterSetupScreens();
        TfmSetup setup;
        // The button's enabled state follows whether the setup screens are registered, and it is
        // re-read only on RefreshOffered.
        setup.RefreshOffered();
        EXPECT_TRUE(setup.ButtonByCaption("&Calendar")->isEnabled()) << "the calendar window is there";
        RemoveSetupScreens();
        setup.RefreshOffered();
        EXPECT_FALSE(setup.ButtonByCaption("&Calendar")->isEnabled());
    }
    // The run: the window over the lists, closed by "Exit".
    QStringList calendar, colors, sets{"Alpha=1/1/2020,12/31/2099,1,1"};
    WhenModal<TfrmCalendar>([](TfrmCalendar* w) {
        EXPECT_EQ(w->lstSchedules->count(), 2);
        w->btnExit->click();
    });
    // Nothing is dropped before Exit, so the calendar list stays empty. Only Alpha, the schedule
    // named in an automatic set, gets a colour entry.
    ExecuteCalendar(calendar, {"Alpha", "Beta"}, colors, sets, nullptr);
    EXPECT_TRUE(calendar.isEmpty());
    EXPECT_EQ(colors, QStringList({"Alpha=8421631"}));
    // A file that does not read: no window.
    calendar = {"no date", "1=Alpha"};
    // A first line that is not a date makes the load throw EConvertError before any window is
    // shown, so no modal widget is left behind.
    EXPECT_THROW(ExecuteCalendar(calendar, {"Alpha"}, colors, sets, nullptr), EConvertError);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---- the owner-draw list box ----------------------------------------------------------------

TEST(AHListBox, PropertiesAtCreationAndItemHeight)
{
    TAHListBox box;
    // Defaults at creation. The control colour equals the bar colour, and odd/even alternation is
    // off.
    EXPECT_EQ(box.BarColor(), 14084567);
    EXPECT_EQ(box.Color(), 14084567);
    EXPECT_EQ(box.EvenColor(), 14803425);
    EXPECT_EQ(box.OddColor(), 13750737);
    EXPECT_EQ(box.Offset(), 3);
    EXPECT_EQ(box.BarFontColor(), 255);
    EXPECT_EQ(box.BarFont().pointSize(), 8);
    EXPECT_FALSE(box.OddEvenColors());
    const int h = box.ItemHeight();
    // Item height is the taller of the two fonts' bounding boxes for the same sample text, plus 5.
    EXPECT_EQ(h, std::max(QFontMetrics(box.font()).boundingRect(QString(QChar(0xCD)) + "y").height(),
                          QFontMetrics(box.BarFont()).boundingRect(QString(QChar(0xCD)) + "y").height()) + 5);

    // A larger bar font and taller images make every item taller.
    QFont big = box.font();
    big.setPointSize(30);
    box.SetBarFont(big, 255);
    const int bigger = box.ItemHeight();
    EXPECT_GT(bigger, h);
    box.addItems({"One", "Two"});
    EXPECT_EQ(box.visualItemRect(box.item(1)).height(), bigger);
    auto images = std::make_unique<TAHImageList>(QSize(16, 200));
    box.SetImages(images.get());
    // With 200-pixel images, height is 200 + 5.
    EXPECT_EQ(box.ItemHeight(), 205);
    // Destroying the image list clears the box's pointer and restores the height taken from the
    // fonts.
    images.reset();
    EXPECT_EQ(box.Images(), nullptr);
    EXPECT_EQ(box.ItemHeight(), bigger);

    // Setting the bar colour repaints only when an item is selected.
    const int before = box.RepaintCount();
    // No current item yet, so the colour change causes no repaint. After setCurrentRow it causes
    // exactly one.
    box.SetBarColor(255);
    EXPECT_EQ(box.RepaintCount(), before);
    box.setCurrentRow(0);
    box.SetBarColor(65280);
    EXPECT_EQ(box.RepaintCount(), before + 1);
    box.SetImagePos(TAHListBox::ipRight);
    EXPECT_EQ(box.RepaintCount(), before + 1) << "no images: nothing to move";
}

TEST(AHListBox, ItemsArePaintedInTheirColours)
{
    TAHListBox box;
    box.resize(120, 120);
    box.addItems({"Even", "Odd", "Even", "Odd"});
    box.SetOddEvenColors(true);
    box.SetBarStyle(TAHListBox::tbsColor);
    box.show();
    QApplication::processEvents();
    auto fillOf = [&](int row) {
        const QRect r = box.visualItemRect(box.item(row));
        // Samples near the right end of the item, 4 pixels in and 3 down, where no text is drawn,
        // so it reads the fill.
        return pixel(box.viewport(), QPoint(r.right() - 4, r.top() + 3));
    };
    // Rows alternate between the even and odd colours. The current row 2 takes the bar colour
    // instead.
    EXPECT_EQ(fillOf(0), ColorOfValue(14803425));
    EXPECT_EQ(fillOf(1), ColorOfValue(13750737));
    box.setCurrentRow(2);
    QApplication::processEvents();
    EXPECT_EQ(fillOf(2), ColorOfValue(14084567)) << "the bar";
    EXPECT_EQ(fillOf(3), ColorOfValue(13750737));
    box.SetOddEvenColors(false);
    box.SetColor(255);
    QApplication::processEvents();
    // With alternation off, every unselected item is filled with the control colour.
    EXPECT_EQ(fillOf(1), ColorOfValue(255)) << "the control colour";

    // Right-aligned text ends Offset + 1 pixels from the edge: nothing is drawn beyond.
    QImage img(120, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QStyleOptionViewItem opt;
    opt.initFrom(&box);
    opt.rect = QRect(0, 0, 120, 20);
    opt.state = QStyle::State_Enabled;
    box.SetAlignment(Qt::AlignRight);
    box.SetColor(16777215);
    // Paints the item through the delegate straight into an image, so the result does not depend
    // on the view's geometry.
    box.itemDelegate()->paint(&p, opt, box.model()->index(0, 0));
    p.end();
    int rightmostInk = -1;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 20; ++y)
            if (img.pixelColor(x, y) != QColor(Qt::white))
                rightmostInk = std::max(rightmostInk, x);
    EXPECT_GE(rightmostInk, 90);
    // 120 − 1 (last column) − 1 (margin) − 3 (Offset) − 1 = 114, the rightmost column ink may
    // reach.
    EXPECT_LE(rightmostInk, 120 - 1 - 1 - 3 - 1) << "inside the one-pixel margin, the offset and the right edge";
}

namespace {

// Paints item 0 of the box into a white 120 x 20 image in the given state.
QImage paintItem(TAHListBox& box, QStyle::State state)
{
    QImage img(120, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QStyleOptionViewItem opt;
    opt.initFrom(&box);
    opt.rect = QRect(0, 0, 120, 20);
    // The extra state is added to Enabled, so {} paints an enabled, unfocused, unselected item.
    opt.state = QStyle::State_Enabled | state;
    box.itemDelegate()->paint(&p, opt, box.model()->index(0, 0));
    return img;
}

// The leftmost column with ink that is not the fill (-1: none).
int leftmostInk(const QImage& img, const QColor& fill)
{
    // The top and bottom two rows are skipped, so only the text or image band is scanned.
    for (int x = 0; x < img.width(); ++x)
        for (int y = 2; y < img.height() - 2; ++y)
            if (img.pixelColor(x, y) != fill)
                return x;
    return -1;
}

} // namespace

TEST(AHListBox, FocusOffsetAndImageMargins)
{
    TAHListBox box;
    box.addItem("Wide text");
    box.SetColor(16777215);
    const QColor white(Qt::white);

    // Focused, not selected: the bar font's red, no bar colour.
    const QImage focused = paintItem(box, QStyle::State_HasFocus);
    bool red = false, bar = false;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 20; ++y) {
            const QColor c = focused.pixelColor(x, y);
            // "Red" is any pixel with red above 200 and green and blue below 120, which allows for
            // anti-aliased text.
            red = red || (c.red() > 200 && c.green() < 120 && c.blue() < 120);
            bar = bar || c == ColorOfValue(box.BarColor());
        }
    EXPECT_TRUE(red);
    EXPECT_FALSE(bar);

    // Left text: indented by Offset without images, by 3 with an image list
    // but no handler (and no image drawn).
    box.SetOffset(20);
    // 1 pixel of margin plus the 20-pixel offset.
    const int plain = leftmostInk(paintItem(box, {}), white);
    EXPECT_GE(plain, 1 + 20);
    TAHImageList images(QSize(16, 16));
    QPixmap black(16, 16);
    black.fill(Qt::black);
    images.Add(black);
    box.SetImages(&images);
    const int withList = leftmostInk(paintItem(box, {}), white);
    // With an image list but no index handler, the text is indented only by 3, not by Offset.
    EXPECT_GE(withList, 1 + 3);
    EXPECT_LT(withList, 1 + 20);
    // With the handler the image stands at Offset and the text after it.
    box.OnGetImageIndex = [](TAHListBox*, int, int& idx) { idx = 0; };
    const QImage withImage = paintItem(box, {});
    // Once the handler answers index 0, the black image is drawn at 1 + Offset, so column 21 at
    // mid-height is black.
    EXPECT_EQ(leftmostInk(withImage, white), 1 + 20);
    EXPECT_EQ(withImage.pixelColor(1 + 20, 10), QColor(Qt::black));
    // Detaches the list before `images`, declared after the box, is destroyed at the end of the
    // scope.
    box.SetImages(nullptr);
}
