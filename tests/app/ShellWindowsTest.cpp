// The program's small windows and services: the about box, the progress
// window, the message boxes behind Ui(), the global error handler, the
// calendar files of the Setup Menu.

#include "AboutBox.h"
#include "AppMenus.h"
#include "KGSAttachmentWriter.h"
#include "ModalDriver.h"
#include "RecordingUi.h"
#include "RuvelloApplication.h"
#include "SaveProgress.h"
#include "UiWindows.h"
#include "WaitMessage.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns "(missing)" when the file can't be opened, so a test can tell a missing file from an
// empty one, as the colors.txt check below does.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Truncates any earlier contents, so each case starts from exactly these bytes; a failed open ends
// only this helper, with the failure recorded for the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(AboutBox, OperatingSystemAndMemoryLines)
{
    // Each case pairs the platform fields with the one line the about box should show for them.
    struct Case {
        TOsVersion os;
        QString line;
    };
    const Case cases[] = {
        {{TOsVersion::Win95, "", 4, 10, 0x040A08AE, ""}, "Windows 95 4.10 (Build 2222)"},
        {{TOsVersion::WinNT, "", 5, 1, 2600, "Service Pack 3"}, "Windows NT 5.1 (Build 2600: Service Pack 3)"},
        {{TOsVersion::WinNT, "", 4, 0, 1381, ""}, "Windows NT 4.0 (Build 1381)"},
        {{TOsVersion::Other, "Linux", 6, 1, 99, "x"}, "Linux 6.1"},
        {{TOsVersion::Other, "", 3, 1, 0, ""}, "Windows 3.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutOsLine(c.os), c.line);
    // 16,709,976,064 bytes divided by 1024 is exactly 16,318,336, shown with thousands separators.
    EXPECT_EQ(AboutMemoryLine(16709976064ULL), "16,318,336 KB");
    // 1,023,976 bytes is 999.98 KB; the expected "999 KB" shows the count is cut down, not
    // rounded.
    EXPECT_EQ(AboutMemoryLine(1024 * 999 + 1000), "999 KB");
    // This reads the real machine's memory, so only a positive value can be checked.
    EXPECT_GT(TotalPhysicalMemory(), 0u);
}

TEST(AboutBox, ThePreReleaseMarkComesFromTheProgramFile)
{
    using namespace KGSWriter;
    QTemporaryDir dir;
    const QString exe = dir.filePath("Ruvello");
    struct Case {
        const char* what;
        QByteArray file;
        bool preRelease;
    };
    // Each file starts with 500 filler bytes standing for the program, with the sessions appended
    // after them; damaged starts empty and is filled from marked below.
    QByteArray marked(500, 'P'), other(500, 'P'), later(500, 'P'), damaged;
    // Only the first line of PreRel.txt decides: a first line of PRERELEASE still marks the file
    // when more lines follow it.
    appendSession(marked, "PreReleaseData", {{"PreRel.txt", "", "PRERELEASE\r\nbuilt for testing\r\n"}});
    appendSession(other, "PreReleaseData", {{"PreRel.txt", "", "RELEASE\r\n"}});
    // Here the marker lies in the first of two appended sessions, so it must be found even when
    // its session is not the last one.
    appendSession(later, "PreReleaseData", {{"PreRel.txt", "", "PRERELEASE"}});
    appendSession(later, "Files", {{"a.txt", "", "x"}});
    // Because damaged is a copy of marked, a false result can come only from the one changed
    // trailer byte.
    damaged = marked;
    damaged[damaged.size() - 3] = 'x'; // the trailer's end mark
    const Case cases[] = {
        {"nothing appended", QByteArray(500, 'P'), false},
        {"marked", marked, true},
        {"another first line", other, false},
        {"marked, another session after it", later, true},
        {"damaged trailer", damaged, false},
    };
    // The same path is overwritten for each case, so no result can come from an earlier case's
    // file.
    for (const Case& c : cases) {
        writeAll(exe, c.file);
        EXPECT_EQ(IsPreRelease(exe), c.preRelease) << c.what;
    }
    // A path that doesn't exist answers false instead of failing.
    EXPECT_FALSE(IsPreRelease(dir.filePath("missing")));

    // The about box reads the marker from the path it is given, so the marked file is written back
    // before the box is built.
    writeAll(exe, marked);
    TAboutBox box(nullptr, exe);
    EXPECT_EQ(box.windowTitle(), "About Polling");
    EXPECT_FALSE(box.lblPreRelease->isHidden());
    EXPECT_EQ(box.lblProductLine->text(), "Vantrel Systems");
    EXPECT_EQ(box.ProductName->text(), "Ruvello");
    EXPECT_FALSE(box.Version->text().isEmpty());
    EXPECT_TRUE(box.PhysMem->text().endsWith(" KB"));
    box.show();
    EXPECT_TRUE(box.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/AboutBox.png")));
    box.reject();
    EXPECT_EQ(box.result(), mrOk) << "Escape closes with OK";

    // A missing program file leaves the pre-release label hidden.
    TAboutBox plain(nullptr, dir.filePath("missing"));
    EXPECT_TRUE(plain.lblPreRelease->isHidden());
}

TEST(SaveProgress, ShowsItsCaptionAndPercent)
{
    // A window built directly keeps its designed sizes before any caption or percent is set.
    TfmSaveProgress fresh;
    EXPECT_EQ(fresh.windowTitle(), "Save Progress");
    EXPECT_EQ(fresh.size(), QSize(223, 76));
    EXPECT_EQ(fresh.OvcMSaveProgress->size(), QSize(200, 24));

    TUiWindows ui;
    // OpenProgress shows the window at once and hands it back through the IProgress interface; the
    // cast checks the concrete window type.
    std::unique_ptr<IProgress> p = ui.OpenProgress("Deleting Entries");
    auto* w = dynamic_cast<TfmSaveProgress*>(p.get());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Deleting Entries");
    // Values outside 0..100 are clamped: -5 shows 0 and 140 shows 100, while 40 and 100 pass
    // unchanged.
    for (auto [set, shown] : {std::pair{40, 40}, {-5, 0}, {140, 100}, {100, 100}}) {
        p->SetPercent(set);
        EXPECT_EQ(w->Percent(), shown) << set;
    }
    p->SetPercent(40);
    p->SetCaption("Getting History List");
    EXPECT_EQ(w->windowTitle(), "Getting History List");
    // Changing the caption keeps the percent set before it, shown as "40%".
    EXPECT_EQ(w->OvcMSaveProgress->text(), "40%");
    EXPECT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/SaveProgress.png")));

    // The wait message comes from the same TUiWindows, its text shown in the OpenMessage label.
    std::unique_ptr<IWaitMessage> wait = ui.OpenWaitMessage("Loading Scripts...");
    auto* waitWindow = dynamic_cast<TfrmWaitMessage*>(wait.get());
    ASSERT_NE(waitWindow, nullptr);
    EXPECT_EQ(waitWindow->OpenMessage->text(), "Loading Scripts...");
}

TEST(UiWindows, MessageBoxesShowTheTextAndAnswerTheButtonClicked)
{
    TUiWindows ui;
    QString shown;
    // The handler is registered before ShowMessage, the call that opens the box.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        // A plain message offers only the OK button.
        EXPECT_EQ(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    });
    ui.ShowMessage("Not Implemented");
    EXPECT_EQ(shown, "Not Implemented");

    // Each case gives the buttons asked for, the button clicked, and the result MessageDlg must
    // return.
    struct Case {
        int buttons;
        QMessageBox::StandardButton click; // NoButton: closed without a button
        int result;
    };
    // Closing without a button gives mrCancel when Cancel is offered and mrOk when OK is the only
    // button, as the third, fourth and sixth cases show.
    const Case cases[] = {
        {mbYes | mbNo, QMessageBox::No, mrNo},
        {mbYes | mbNo | mbCancel, QMessageBox::Yes, mrYes},
        {mbYes | mbNo | mbCancel, QMessageBox::NoButton, mrCancel},
        {mbOK | mbCancel, QMessageBox::NoButton, mrCancel},
        {mbAbort | mbRetry | mbIgnore, QMessageBox::Retry, mrRetry},
        {mbOK, QMessageBox::NoButton, mrOk},
    };
    for (const Case& c : cases) {
        QString caption;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            if (c.click == QMessageBox::NoButton)
                box->reject();
            else
                box->button(c.click)->click();
        });
        EXPECT_EQ(ui.MessageDlg("Delete this machine?", TMsgDlgType::mtConfirmation, c.buttons, mrNone), c.result)
            << c.buttons;
        // A confirmation box is captioned "Confirm" whatever buttons it has.
        EXPECT_EQ(caption, "Confirm");
    }
    EXPECT_EQ(MessageDlgCaption(TMsgDlgType::mtWarning), "Warning");
    EXPECT_EQ(MessageDlgCaption(TMsgDlgType::mtError), "Error");
    EXPECT_EQ(MessageDlgCaption(TMsgDlgType::mtInformation), "Information");
}

TEST(GlobalErrorHandler, ShowsTheMessageAndTheProgramGoesOn)
{
    RecordingUi ui;
    // RunGuarded answers false when the call throws and the call's own result otherwise; the
    // messages of Exception and std::exception follow the fixed prefix.
    EXPECT_FALSE(RunGuarded([]() -> bool { throw Exception("Key violation."); }));
    EXPECT_FALSE(RunGuarded([]() -> bool { throw std::runtime_error("bad things"); }));
    // A thrown value that is no exception class is reported as "Unknown exception".
    EXPECT_FALSE(RunGuarded([]() -> bool { throw 42; }));
    EXPECT_TRUE(RunGuarded([] { return true; }));
    // The three failures show one message each, in order, and the call that succeeds shows none.
    EXPECT_EQ(ui.Messages, QStringList({"This program has generated an error - Key violation.",
                                        "This program has generated an error - bad things",
                                        "This program has generated an error - Unknown exception"}));
}

TEST(CalendarFiles, AreRewrittenWithAutomaticSetsOfExistingSchedulesOnly)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    writeAll(folder + "calendar.txt", "1/1/2024\r\n3=Morning\tEvening\r\n");
    // Gone names no current schedule and is dropped; Late Evening stays because it contains
    // Evening, and its bare LF ending comes back as CRLF.
    writeAll(folder + "autosets.txt", "Morning=1/1/2024,12/31/2024,1,1\r\n"
                                      "Gone=1/1/2024,12/31/2024,1,1\r\n"
                                      "Late Evening=1/1/2024,12/31/2024,3,15\n");
    // "colors.txt" is missing.
    QStringList seenCalendar, seenAutosets, seenIds;
    // The callback receives the files' lines and the current schedule ids; the lists it leaves are
    // written back to the files.
    RunCalendarFiles(folder, {"Morning", "Evening"},
                     [&](QStringList& calendar, const QStringList& ids, QStringList& colors, QStringList& autosets,
                         QWidget*) {
                         seenCalendar = calendar;
                         seenAutosets = autosets;
                         seenIds = ids;
                         // The missing colors file reaches the window as an empty list.
                         EXPECT_TRUE(colors.isEmpty());
                     },
                     nullptr);
    EXPECT_EQ(seenCalendar, QStringList({"1/1/2024", "3=Morning\tEvening"}));
    EXPECT_EQ(seenAutosets, QStringList({"Morning=1/1/2024,12/31/2024,1,1", "Late Evening=1/1/2024,12/31/2024,3,15"}))
        << "a schedule id inside another name keeps the line";
    // Every line is written back with a CRLF ending, and the dropped line is gone.
    EXPECT_EQ(readAll(folder + "autosets.txt"),
              "Morning=1/1/2024,12/31/2024,1,1\r\nLate Evening=1/1/2024,12/31/2024,3,15\r\n");
    EXPECT_EQ(readAll(folder + "calendar.txt"), "1/1/2024\r\n3=Morning\tEvening\r\n");
    // "" rather than "(missing)" proves the file now exists.
    EXPECT_EQ(readAll(folder + "colors.txt"), "") << "a missing file is created";

    // What the window changes is written.
    RunCalendarFiles(folder, {"Morning"},
                     [](QStringList& calendar, const QStringList&, QStringList& colors, QStringList&, QWidget*) {
                         // Lines the window appends are written after the existing ones.
                         calendar << "4=Morning";
                         colors << "0=255";
                     },
                     nullptr);
    EXPECT_EQ(readAll(folder + "calendar.txt"), "1/1/2024\r\n3=Morning\tEvening\r\n4=Morning\r\n");
    EXPECT_EQ(readAll(folder + "colors.txt"), "0=255\r\n");
}
