// The communication log: its table and durations, the "View Comm Log"
// window offscreen (the list, the lines of a session, printing them to PDF,
// the printed table, the export), and the communication window's own
// screen.

#include "CommLog.h"

#include "CommApp.h"
#include "CommunicateLogic.h"
#include "LogViewFm.h"
#include "MachineUnit.h"
#include "Poppler.h"
#include "RecordingUi.h"
#include "ReportEngine.h"
#include "ReportOutput.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "ViewComLogLogic.h"
#include "WaitFor.h"
#include "WallClock.h"

#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// TDateTime counts days, so the time of day is a fraction added to the fixed date; 22:00 adds
// 22/24 of a day.
TDateTime at(int h, int m, int s, int ms = 0)
{
    return EncodeDate(2024, 3, 5) + EncodeTime(h, m, s, ms);
}

class CommLogHome : public StorageHome {
protected:
    // A finished session of the machine with these lines.
    int32_t AddSession(const QString& machineId, TDateTime start, TDateTime end, const QString& result,
                       const QStringList& lines)
    {
        // Every session gets store 12 and machine 3, so only the id tells sessions apart. Start
        // and Finish write one complete log row, and its id is returned.
        tMachine m;
        m.MachineId = machineId;
        m.StoreNumber = 12;
        m.MachineNumber = 3;
        TCommLogRow row;
        row.Start(start, m, kSessionCommType);
        row.Finish(end, result, lines);
        return row.Id();
    }
    static QStringList Numbered(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("10:00:%1 PM Line %2").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i);
        return lines;
    }
    QByteArray FileBytes(const QString& path)
    {
        QFile f(path);
        // An unreadable file yields an empty array, so a missing export fails the byte checks
        // instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    RecordingUi ui;
};

} // namespace

TEST(CommLogDuration, RoundedToTheSecond)
{
    struct Case {
        qint64 ms;
        const char* text;
    };
    // Durations round to the nearest second (499 ms to 0, 500 ms to 1, 59600 ms to one minute).
    // Hours run past 24, so 90000000 ms is 25 hours, and an end before the start shows zero.
    const Case cases[] = {
        {0, "0:00:00"},           {499, "0:00:00"},     {500, "0:00:01"},        {59600, "0:01:00"},
        {247000, "0:04:07"},      {3599499, "0:59:59"}, {3600000, "1:00:00"},    {90000000, "25:00:00"},
        {-2000, "0:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommLogDuration(at(10, 0, 0), at(10, 0, 0) + double(c.ms) / MsPerDay), c.text) << c.ms;
}

TEST(CommLogLines, JoinedAsTheMemoHoldsThem)
{
    // Every line, the last too, ends in CRLF. Splitting accepts CRLF or a bare LF, keeps an empty
    // line between others, and gives no lines for empty text.
    EXPECT_EQ(JoinLogLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(SplitLogLines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitLogLines("a\nb"), QStringList({"a", "b"}));
    EXPECT_EQ(SplitLogLines(""), QStringList());
}

TEST_F(CommLogHome, TheTableAsDefined)
{
    CheckCommLog();
    const TableDef def = SchemaEngine::ReadTable(Data(), "CommLog");
    QStringList fields;
    // Each field is rendered as "Name Type Size", for example "Duration Alpha 20"; fields that are
    // not Alpha report size 0.
    for (const FieldDef& f : def.Fields)
        fields << QStringLiteral("%1 %2 %3").arg(f.Name, FieldTypeName(f.Type)).arg(f.Size);
    EXPECT_EQ(fields, QStringList({"ID AutoInc 0", "StartTime Timestamp 0", "EndTime Timestamp 0",
                                   "Duration Alpha 20", "CommType Alpha 30", "Result Alpha 20", "StoreNumber Long 0",
                                   "MachineNumber Long 0", "MachineID Alpha 30", "LogEntry Memo 0"}));
    // The ASSERT stops the test before a null primary index would be dereferenced.
    ASSERT_NE(def.PrimaryIndex(), nullptr);
    EXPECT_EQ(def.PrimaryIndex()->Fields, QStringList({"ID"}));
}

TEST_F(CommLogHome, WithoutALogTheViewerOpensEmptyAndSilent)
{
    TfrmViewComLog fm;
    // With no sessions the log is still open: the grid, the memo and the entry lines are empty,
    // and no message is raised.
    EXPECT_TRUE(fm.Logic().IsOpen());
    EXPECT_EQ(fm.grdTblLogs->model()->rowCount(), 0);
    EXPECT_TRUE(fm.mmoLog->toPlainText().isEmpty());
    EXPECT_TRUE(fm.Logic().EntryLines().isEmpty());
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(CommLogHome, TheViewerListsTheSessionsAndShowsTheLinesOfTheChosenOne)
{
    // Three sessions with different results and line counts; the viewer opens on the first.
    AddSession("REG-01", at(22, 0, 0), at(22, 1, 5), "Successful", {"10:00:00 PM Initiating Communications", "x"});
    AddSession("REG-02", at(22, 5, 0), at(22, 5, 40), "Failed", Numbered(200));
    AddSession("REG-03", at(22, 9, 0), at(22, 9, 1), "User Cancel", {"only"});
    TfrmViewComLog fm;
    fm.resize(900, 520);
    fm.show();
    QTableView& grid = *fm.grdTblLogs;
    ASSERT_EQ(grid.model()->rowCount(), 3);
    QStringList heads;
    QHeaderView& header = *grid.horizontalHeader();
    // Walks the visual positions and maps each to its logical column, so the headings come in
    // display order, which differs from the table's field order.
    for (int v = 0; v < header.count(); ++v) {
        const int logical = header.logicalIndex(v);
        if (!grid.isColumnHidden(logical))
            heads << grid.model()->headerData(logical, Qt::Horizontal).toString();
    }
    EXPECT_EQ(heads, QStringList({"ID", "Result", "MachineID", "StoreNumber", "MachineNumber", "CommType",
                                  "StartTime", "EndTime", "Duration"}));
    // Visual position 2 holds the MachineID column.
    EXPECT_EQ(grid.columnWidth(header.logicalIndex(2)), 82);
    // The memo shows the current session's lines joined by newlines.
    EXPECT_EQ(fm.mmoLog->toPlainText(), "10:00:00 PM Initiating Communications\nx");

    // Moving the grid's current row moves the logic's record, and the memo refills with that
    // session's 200 lines.
    grid.setCurrentIndex(grid.model()->index(1, 0));
    EXPECT_EQ(fm.Logic().Log().FieldByName("MachineID").AsString(), "REG-02");
    EXPECT_EQ(fm.mmoLog->toPlainText().split('\n').size(), 200);
    // The navigator's last button moves the record and the grid's current row together.
    fm.nbLast->click();
    EXPECT_EQ(fm.mmoLog->toPlainText(), "only");
    EXPECT_EQ(grid.currentIndex().row(), 2);
    fm.nbPrior->click();
    // Worked: REG-02 ran from 22:05:00 to 22:05:40, so its stored duration is "0:00:40".
    EXPECT_EQ(fm.Logic().Log().FieldByName("Duration").AsString(), "0:00:40");

    const QString png = QStringLiteral(RUV_TEST_BINARY_DIR "/ViewComLog.png");
    EXPECT_TRUE(fm.grab().save(png));
}

TEST_F(CommLogHome, PrintsAndExportsTheLinesOfASession)
{
    AddSession("REG-02", at(22, 5, 0), at(22, 5, 40), "Failed", Numbered(200));
    TViewComLogLogic view;
    // The logic opens on the only session, so its entry lines are that session's 200.
    ASSERT_EQ(view.EntryLines().size(), 200);

    QTemporaryDir out;
    const QString pdf = out.filePath("log.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    view.PrintLog(printer, QFont("Liberation Mono", 10));
    // pdftotext -layout extracts the PDF's text. Log lines are picked out by " Line " and trimmed
    // of their layout padding.
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    QStringList printed;
    for (const QString& l : text.split('\n'))
        if (l.contains(" Line "))
            printed << l.trimmed();
    EXPECT_EQ(printed.size(), 200) << "one printer line per line";
    EXPECT_EQ(printed.first(), "10:00:01 PM Line 1");
    EXPECT_EQ(printed.last(), "10:00:20 PM Line 200");
    // pdftotext ends each page with a form feed, so more than one form feed means the 200 lines
    // ran onto a further page.
    EXPECT_GT(text.count('\f'), 1) << "on more than one page";

    const QString exported = out.filePath("LogExp.TXT");
    ASSERT_TRUE(view.ExportLog(exported));
    const QByteArray bytes = FileBytes(exported);
    // The export writes CRLF after every line, the last too, so 200 lines give 200 pairs.
    EXPECT_EQ(bytes.count("\r\n"), 200);
    EXPECT_TRUE(bytes.startsWith("10:00:01 PM Line 1\r\n10:00:02 PM Line 2\r\n"));

    // A file that cannot be written: the error box, nothing else.
    QFile blocker(out.filePath("blocker"));
    // An ordinary file named "blocker" cannot serve as a directory, so writing
    // "blocker/LogExp.TXT" must fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(view.ExportLog(out.filePath("blocker/LogExp.TXT")));
    // The failure raises exactly one message, "File I/O error.".
    EXPECT_EQ(ui.Messages, QStringList({"File I/O error."}));
}

TEST_F(CommLogHome, TheLogTablePrintsEveryRow)
{
    AddSession("REG-01", at(22, 0, 0), at(22, 1, 5), "Successful", {"a"});
    AddSession("REG-02", at(22, 5, 0), at(22, 5, 40), "Failed", {"b"});
    TViewComLogLogic view;
    std::unique_ptr<Report> table = view.LogTable();
    ReportDocument doc = table->Layout();
    // Two rows fit on one page.
    ASSERT_EQ(doc.Pages.size(), 1u);
    QTemporaryDir out;
    const QString pdf = out.filePath("table.pdf");
    WritePdf(doc, pdf);
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    EXPECT_TRUE(text.contains("Log Table"));
    // The printed headings are labels, not field names: "Number" stands for ID and "Store #" for
    // StoreNumber.
    for (const char* head : {"Number", "Result", "Machine ID", "Store #", "Machine #", "Comm Type", "Start Time",
                             "End Time", "Duration"})
        EXPECT_TRUE(text.contains(head)) << head;
    EXPECT_TRUE(text.contains("REG-01")) << text.toStdString();
    // REG-01's duration, from 22:00:00 to 22:01:05.
    EXPECT_TRUE(text.contains("0:01:05"));
    EXPECT_TRUE(text.contains("REG-02"));
    EXPECT_TRUE(text.contains("Failed"));
    RenderPage(doc, 0, 100).save(QStringLiteral(RUV_TEST_BINARY_DIR "/LogTable.png"));

    // An empty log still prints its page.
    Data().Exec("DELETE FROM \"CommLog\"");
    // With every row deleted, a new view must still lay out one page for the empty log.
    TViewComLogLogic empty;
    EXPECT_EQ(empty.LogTable()->Layout().Pages.size(), 1u);
}

TEST_F(CommLogHome, TheCommunicationWindowShowsItsSession)
{
    ManualWallClock clock(at(22, 0, 0));
    SessionMessages owner;
    tMachine m;
    m.MachineId = "REG-01";
    TCommWindowParams p;
    p.Machine = &m;
    p.Slot = 1;
    p.OwnerWindow = &owner;
    p.Clock = &clock;
    // ProgramCommWindows() returns a factory. The window it builds is a TCommunicateLogic whose
    // view is the TfrmCommunicate form.
    std::unique_ptr<ICommWindow> w = ProgramCommWindows()(p);
    auto* logic = dynamic_cast<TCommunicateLogic*>(w.get());
    ASSERT_NE(logic, nullptr);
    auto* fm = qobject_cast<TfrmCommunicate*>(logic->View());
    ASSERT_NE(fm, nullptr);
    w->Show();
    EXPECT_TRUE(fm->isVisible());
    // The title names the machine by its MachineId.
    EXPECT_EQ(fm->windowTitle(), "Communicating with: REG-01");
    w->AddStatusLine("Initiating Communications", false);
    w->AddStatusLine("Using Direct to COM1", true);
    w->ShowStatusMsg("CTS: n/a  DSR: n/a  DCD: n/a");
    // Each status line gets the clock's "10:00:00 PM". The modem text follows a line added with
    // true, so it stands on its own line.
    EXPECT_EQ(fm->mmoProgress->toPlainText(), "10:00:00 PM Initiating Communications\n10:00:00 PM Using Direct to "
                                              "COM1\nCTS: n/a  DSR: n/a  DCD: n/a");
    // One call enables or disables both cancel buttons.
    w->SetCancelEnabled(false);
    EXPECT_FALSE(fm->btnCancel->isEnabled());
    EXPECT_FALSE(fm->btnCancelAll->isEnabled());
    w->SetCancelEnabled(true);
    fm->btnCancel->click();
    // Settle lets queued events run, so the cancel reaches the owner before the check.
    Settle();
    EXPECT_EQ(owner.Messages, QList<tMpMessage>({MpmUserCancel}));
    fm->close();
    // Closing by hand leaves the window shown; it goes only with its session.
    EXPECT_TRUE(fm->isVisible()) << "the window goes with its session, not by hand";
    EXPECT_TRUE(fm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/Communicate.png")));
    // Side by side by the port's place; kept on a narrow screen.
    EXPECT_EQ(TfrmCommunicate::Placement(0, {1280, 1024}, {324, 400}), QPoint(244, 212));
    // Worked: on a 1280-pixel screen a 324-wide window is centred at (1280 - 324) / 2 = 478, where
    // slot 5 sits. Slots 0 and 1 sit 234 pixels to either side, at 244 and 712.
    EXPECT_EQ(TfrmCommunicate::Placement(1, {1280, 1024}, {324, 400}), QPoint(712, 212));
    EXPECT_EQ(TfrmCommunicate::Placement(5, {1280, 1024}, {324, 400}), QPoint(478, 212));
    // On a 640 x 480 screen the window goes to the top-left corner.
    EXPECT_EQ(TfrmCommunicate::Placement(0, {640, 480}, {324, 400}), QPoint(0, 0));
}
