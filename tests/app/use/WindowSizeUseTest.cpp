// Windows open at a size that shows their title and contents within the
// screen: the model chooser, the help window (Ruvsetup help), and the
// communication window with its longest status lines.

#include "CommApp.h"
#include "CommunicateLogic.h"
#include "EcrGetFm.h"
#include "HelpWindow.h"
#include "PollingHome.h"
#include "RecordingUi.h"
#include "ScreenFit.h"
#include "WallClock.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

// Saves a snapshot of the widget as the name plus ".png" in the test binary directory. A failed
// save is a non-fatal failure, so the remaining checks still run.
void saveImage(QWidget& w, const QString& name)
{
    EXPECT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/") + name + ".png"));
}

// Adds a recording UI and a manual wall clock held at 22:00 to the PollingHome fixture, so the
// communication window stamps every status line with the same "10:00:00 PM".
class CommWindowSize : public PollingHome {
protected:
    RecordingUi ui;
    ManualWallClock clock{EncodeDate(2024, 3, 5) + EncodeTime(22, 0, 0, 0)};
};

} // namespace

TEST(WindowSizes, TheChooserShowsItsTitleAndEveryLine)
{
    for (const QString& caption : {QStringLiteral("Select Manufacturer"), QStringLiteral("Select ROM Version")}) {
        SCOPED_TRACE(caption.toStdString());
        TfmEcrGet w(caption);
        w.AddItems({"1.0", "2.3", "2.8", "Model Undefined"});
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The window must be at least 100 pixels wider than its caption, the room the failure
        // message gives for the title and its buttons.
        EXPECT_GE(w.width(), w.fontMetrics().horizontalAdvance(caption) + 100) << "room for the title and its buttons";
        // sizeHintForColumn(0) is the width the widest item needs, and it must fit inside the
        // list's viewport or an item is cut off.
        EXPECT_LE(w.lbMfgGet->sizeHintForColumn(0), w.lbMfgGet->viewport()->width());
        // Copies the caption before remove(), which changes the string it is called on, so "Select
        // ROM Version" gives "Chooser-SelectROMVersion".
        saveImage(w, "Chooser-" + QString(caption).remove(' '));
    }
}

TEST(WindowSizes, AWindowTooTallForASmallScreenIsFittedWithItsFrame)
{
    // The help window (720 x 560) on a netbook's 1024 x 600 less a 24-pixel panel.
    const QRect available(0, 24, 1024, 576);
    // Four pixels of frame at the left, right and bottom, and 30 at the top for the title bar.
    const QMargins frame(4, 30, 4, 4);
    const QRect fitted = FittedGeometry(QRect(152, 20, 720, 560), frame, available);
    // Worked: 576 available pixels less 30 and 4 of frame leave 542, so the height shrinks from
    // 560. The width of 720 plus 8 of frame still fits in 1024 and is kept.
    EXPECT_EQ(fitted.size(), QSize(720, 542));
    EXPECT_TRUE(available.contains(fitted.marginsAdded(frame))) << "title bar and all";
    // A window that fits is left where it is.
    EXPECT_EQ(FittedGeometry(QRect(100, 100, 300, 200), frame, available), QRect(100, 100, 300, 200));
}

TEST(WindowSizes, TheHelpWindowOpensWithinTheScreen)
{
    THelpWindow* help = ShowHelpWindow("Contents");
    ASSERT_TRUE(help);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry includes the title bar and border, so the whole framed window must lie inside
    // the available area. On failure both heights are printed.
    EXPECT_TRUE(screen.contains(help->frameGeometry())) << help->frameGeometry().height() << " " << screen.height();
    help->close();
}

TEST_F(CommWindowSize, TheCommunicationWindowShowsItsLongestLinesWhole)
{
    std::unique_ptr<tMachine> m = NewMachine("FS1650", "Direct to COM1");
    TCommWindowParams p;
    p.Machine = m.get();
    p.Slot = 1;
    p.Clock = &clock;
    TCommunicateLogic logic(p);
    auto view = std::make_unique<TfrmCommunicate>(logic);
    // The raw pointer is taken before SetView takes ownership of the view, so the test can still
    // reach its widgets afterwards.
    TfrmCommunicate* w = view.get();
    logic.SetView(std::move(view));
    // Feeds the longest system and status lines. A true flag makes the next ShowStatusMsg text
    // start a line of its own rather than join this one.
    logic.AddStatusLine("Initiating Communications");
    logic.AddStatusLine("Using Direct to COM1", true);
    logic.ShowStatusMsg("CTS: n/a  DSR: n/a  DCD: n/a");
    logic.AddStatusLine("Saving Program Opening Communications", true);
    logic.ShowStatusMsg("aAPE");
    logic.AddStatusLine("Saving Program to Database Completed.");
    logic.AddStatusLine("Got Exception Converting Data, Aborting");
    logic.AddStatusLine("Function Key, row 2: Key3 (70000) is out of the register's range.", true);
    logic.ShowStatusMsg("F");
    logic.AddStatusLine("Failed");
    logic.AddStatusLine("Terminating Communications");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_GE(w->width(), 324);
    // A horizontal scroll bar whose maximum is 0 has nothing to scroll to, so no line is wider
    // than the view.
    EXPECT_EQ(w->mmoProgress->horizontalScrollBar()->maximum(), 0) << "no line runs off the right edge";
    const QFontMetrics fm(w->mmoProgress->font());
    // The clock at 22:00 puts "10:00:00 PM " before each status line, so the widest system line is
    // measured with that prefix.
    EXPECT_GE(w->mmoProgress->viewport()->width(), fm.horizontalAdvance("10:00:00 PM Got Exception Converting Data, Aborting"))
        << "the system's own lines show whole";
    saveImage(*w, "CommWindow");
}
