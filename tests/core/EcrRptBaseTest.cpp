// The report type base: the replay of a received block file into the poll
// header table "AllPolls" and the report's own table (all or nothing), the
// automatic export and print after it, removing a poll with its rows, the
// backup of the report table and printing one poll.

#include "BaseTestTypes.h"
#include "BlockFile.h"
#include "DmAllPolls.h"
#include "ScriptedEcrForms.h"
#include "Failure.h"
#include "GlobalValues.h"
#include "MachineUnit.h"
#include "RecordingUi.h"
#include "SchemaEngine.h"
#include "StorageHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlRecord>

namespace {

// Tests the report base by replaying block files through SaveFromWorkFile and reading back the
// shared "AllPolls" table, the report tables and the recorded UI. The EcrRptBase fixture writes
// each block file into the storage home, and it reads tables back as strings through SQL so that
// whole results compare in one expectation. ScriptedExport replaces the poll export for its
// lifetime and either logs each call or throws. tEcrRptTestPrinted adds a print form and an option
// dialog to the sales report. The static hooks AfterHeader and AtEndSave are shared by every
// tEcrRptTestSales, so the fixture clears them around each test.
class ScriptedExport : public IPollExport {
public:
    // SetPollExport hands back the export that was in place, and the destructor reinstalls it, so
    // instances made and destroyed per loop pass restore the earlier state in reverse order.
    ScriptedExport() { m_previous = SetPollExport(this); }
    ~ScriptedExport() override { SetPollExport(m_previous); }
    // One line per export call: report class, poll id, the id the shared AllPolls cursor stands
    // on, and the target file.
    QStringList Log;
    // When not empty, ExportPoll throws with this text instead of logging.
    QString Failure;
    void ExportPoll(tEcrRpt& report, int32_t pollId, const QString& fileName) override
    {
        // The check comes first, so a failing export adds no line to Log.
        if (!Failure.isEmpty())
            throw Exception(Failure);
        // The poll just saved stands in the shared poll table.
        Log << QStringLiteral("%1 poll %2 current %3 to %4")
                   .arg(report.ClassName())
                   .arg(pollId)
                   .arg(tEcrRpt::AllPolls().FieldByName("Poll Id").AsInteger())
                   .arg(fileName);
    }

private:
    // The export that was registered before this one; restored on destruction.
    IPollExport* m_previous;
};

// An empty class whose only use is as the class reference both form getters return;
// ScriptedEcrForms names it in its log lines.
class TQrTestSales : public TObject {
    RUV_CLASS(TQrTestSales, TObject)
};

// The sales report with a printed form and an option dialog.
class tEcrRptTestPrinted : public tEcrRptTestSales {
    RUV_CLASS(tEcrRptTestPrinted, tEcrRptTestSales)
    TClassRef GetQrClass() const override { return TQrTestSales::StaticClass(); }
    // The option dialog reuses the same class, which is why the options log line reads "options
    // TQrTestSales".
    TClassRef GetOptFrmClass() const override { return TQrTestSales::StaticClass(); }
};

// Each test gets a fresh storage home from StorageHome, and ui captures the progress, wait texts
// and messages of the code under test.
class EcrRptBase : public StorageHome {
protected:
    void SetUp() override
    {
        // The base goes first so Home() and Data() exist before the test types register.
        StorageHome::SetUp();
        RegisterBaseTestTypes();
        // The hooks are static, so one left from an earlier test would otherwise run during this
        // one's replays.
        tEcrRptTestSales::AfterHeader = nullptr;
        tEcrRptTestSales::AtEndSave = nullptr;
        // Reset because the export-and-print test sets it to true.
        ZeroSkipFlag = false;
    }
    void TearDown() override
    {
        // Cleared before the base tears storage down, so no hook outlives the test.
        tEcrRptTestSales::AfterHeader = nullptr;
        tEcrRptTestSales::AtEndSave = nullptr;
        StorageHome::TearDown();
    }

    QString File(const QString& name) const { return QDir(Home()).filePath(name); }
    QString Work(const std::vector<QByteArray>& blocks)
    {
        // Every call writes the same file name and overwrites the last work file, so each replay
        // reads only the blocks just given.
        const QString path = File("RuvelloWORKFILE1.ECR");
        WriteBlockFile(path, blocks);
        return path;
    }
    // "AllPolls" rows as "Poll Id EcrRptClass", in id order.
    QStringList Polls() { return Column(Data(), "SELECT \"Poll Id\" || ' ' || \"EcrRptClass\" FROM AllPolls ORDER BY 1"); }
    // The rows of a report table as "Poll Id/Line/Code/Count/Amount".
    QStringList Rows(const QString& table)
    {
        // Amounts come out as stored, for example 4.5 or -1.0, so expected strings must match that
        // text form.
        return Column(Data(), QStringLiteral("SELECT \"Poll Id\" || '/' || \"Line\" || '/' || \"Code\" || '/' || \"Count\" "
                                             "|| '/' || \"Amount\" FROM \"%1\" ORDER BY \"Poll Id\", \"Line\"")
                                  .arg(table));
    }

    RecordingUi ui;
};

// The header values come back on the poll row: 4711 as Z Counter, 2024-03-15 as Ecr Date and 3 as
// ROM.
const SalesHeader kHeader{4711, 2024, 3, 15, 3};
// Each line is code, count, and amount in hundredths; {1, 3, 450} becomes the row code 1, count 3,
// amount 4.5.
const std::vector<SalesLine> kLines1 = {{1, 3, 450}, {2, 1, -100}};
const std::vector<SalesLine> kLines2 = {{7, 12, 99999}};

} // namespace

TEST_F(EcrRptBase, AReplayWritesThePollHeaderAndRowsCarryingItsId)
{
    TestRegister reg(QStringLiteral("Store 7 Reg 2"), 7, 2);
    tEcrRptTestSales& sales = reg.Sales();
    const TDateTime before = Now();
    // Only the first block carries the header; the second adds lines to the same poll.
    sales.SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader), SalesBlock(kLines2)}));

    ASSERT_GT(sales.PollId, 0);
    TableCursor polls(Data(), "AllPolls");
    polls.Open();
    ASSERT_EQ(polls.RecordCount(), 1);
    EXPECT_EQ(polls.FieldByName("Poll Id").AsInteger(), sales.PollId);
    EXPECT_EQ(polls.FieldByName("EcrRptClass").AsString(), "tEcrRptTestSales");
    EXPECT_EQ(polls.FieldByName("Report Name").AsString(), "Test Sales");
    EXPECT_EQ(polls.FieldByName("EcrClass").AsString(), "tEcrTestModel");
    // 1.0 / 86400 is one second in day units, a margin for the stored poll date against the time
    // taken before the save.
    EXPECT_GE(polls.FieldByName("Poll Date").AsDateTime(), before - 1.0 / 86400);
    EXPECT_LE(polls.FieldByName("Poll Date").AsDateTime(), Now());
    EXPECT_EQ(polls.FieldByName("Machine Id").AsString(), "Store 7 Reg 2");
    EXPECT_EQ(polls.FieldByName("Store Number").AsInteger(), 7);
    EXPECT_EQ(polls.FieldByName("Machine Number").AsInteger(), 2);
    // What the type's header parser filled in on the same row.
    EXPECT_EQ(polls.FieldByName("Z Counter").AsInteger(), 4711);
    EXPECT_EQ(polls.FieldByName("Ecr Date").AsDateTime(), EncodeDate(2024, 3, 15));
    EXPECT_EQ(polls.FieldByName("ROM").AsInteger(), 3);
    polls.Close();

    const QString id = QString::number(sales.PollId);
    EXPECT_EQ(Rows("tEcrRptTestSales"), QStringList({id + "/1/1/3/4.5", id + "/2/2/1/-1.0", id + "/3/7/12/999.99"}));
    // Two blocks give two progress steps, 50% and 100%, between the open and close of the progress
    // window.
    EXPECT_EQ(ui.ProgressLog, QStringList({"open Save Progress", "50%", "100%", "close"}));
    EXPECT_TRUE(ui.WaitTexts.contains("Opening New Table... Please Wait"));
    EXPECT_TRUE(sales.SaveLog.isEmpty());

    // A second poll of another report gets the next id; the first stays.
    reg.Media().SaveFromWorkFile(Work({SalesBlock(kLines2, &kHeader)}));
    // Ids come from the one AllPolls table that all report types share, so another type's poll
    // gets a higher id.
    EXPECT_GT(reg.Media().PollId, sales.PollId);
    EXPECT_EQ(Polls(), QStringList({id + " tEcrRptTestSales", QString::number(reg.Media().PollId) + " tEcrRptTestMedia"}));
    EXPECT_EQ(Rows("TestMedia"), QStringList({QString::number(reg.Media().PollId) + "/1/7/12/999.99"}));
    EXPECT_EQ(Rows("tEcrRptTestSales").size(), 3);
}

TEST_F(EcrRptBase, EndSavePostsAPendingRowInThePollOrFailsTheWholeReplay)
{
    TestRegister reg;
    tEcrRptTestSales& sales = reg.Sales();
    // A row the type still holds when the blocks end is posted with the poll.
    tEcrRptTestSales::AtEndSave = [](tEcrRptTestSales& rpt, TableCursor& t) {
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(rpt.PollId);
        t.FieldByName("Line").SetAsInteger(99);
        t.FieldByName("Code").SetAsInteger(5);
        t.FieldByName("Count").SetAsInteger(1);
        t.FieldByName("Amount").SetAsFloat(2.5);
        t.Post();
    };
    sales.SaveFromWorkFile(Work({SalesBlock(kLines2, &kHeader)}));
    const QString first = QString::number(sales.PollId);
    EXPECT_EQ(Rows("tEcrRptTestSales"), QStringList({first + "/1/7/12/999.99", first + "/99/5/1/2.5"}));

    // BeginSave reset the type's line counter: the second poll starts at line 1.
    // An EndSave that raises fails the replay as a bad block does.
    tEcrRptTestSales::AtEndSave = [](tEcrRptTestSales&, TableCursor&) { throw ERecMismatch(QStringLiteral("incomplete")); };
    // A throwing EndSave undoes the whole poll: PollId goes back to 0 and AllPolls is unchanged.
    EXPECT_THROW(sales.SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)})), ERecMismatch);
    EXPECT_EQ(sales.PollId, 0);
    EXPECT_EQ(Polls(), QStringList({first + " tEcrRptTestSales"}));
    tEcrRptTestSales::AtEndSave = nullptr;
    sales.SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
    const QString second = QString::number(sales.PollId);
    EXPECT_EQ(Rows("tEcrRptTestSales").mid(2), QStringList({second + "/1/1/3/4.5", second + "/2/2/1/-1.0"}));
}

TEST_F(EcrRptBase, AFailingBlockLeavesNoHeaderNoRowsAndOtherPollsAlone)
{
    TestRegister reg;
    reg.Media().SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
    const int32_t older = reg.Media().PollId;
    const QStringList polls = Polls();
    const QStringList mediaRows = Rows("TestMedia");

    // Each case gives the blocks to replay and the exact failure text it must produce.
    struct Case {
        const char* what;
        std::vector<QByteArray> blocks;
        QString failure;
    };
    // The case texts cover three kinds of failure: a block shorter than its declared size, a first
    // block too short for a header, and a block larger than the 6001-byte buffer.
    const Case cases[] = {
        {"record area of block 2 cut short",
         {SalesBlock(kLines1, &kHeader), SalesBlock(kLines2).left(7)},
         "Block Size Mismatch, got: 7  expecting: 5000"},
        {"block 1 fails before the header is written", {QByteArray(5, '\x01')}, "Short report header"},
        {"block 3 longer than the buffer",
         {SalesBlock(kLines1, &kHeader), SalesBlock(kLines2), QByteArray(7000, '\0')},
         "Block of 7000 bytes is longer than the 6001-byte block buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tEcrRptTestSales& sales = reg.Sales();
        // FailureOf returns the failure's message, which must match the case's text exactly.
        EXPECT_EQ(FailureOf([&] { sales.SaveFromWorkFile(Work(c.blocks)); }), c.failure);
        EXPECT_EQ(sales.PollId, 0);
        EXPECT_EQ(Polls(), polls);
        EXPECT_TRUE(Rows("tEcrRptTestSales").isEmpty());
        EXPECT_EQ(Rows("TestMedia"), mediaRows);
        // The driver's clean-up after a failed replay touches no other poll.
        sales.DeleteLastPoll();
        EXPECT_EQ(Polls(), polls);
        EXPECT_EQ(Rows("TestMedia"), mediaRows);
    }

    // The shared poll table works on: the next poll is saved.
    reg.Sales().SaveFromWorkFile(Work({SalesBlock(kLines2, &kHeader)}));
    EXPECT_GT(reg.Sales().PollId, older);
    EXPECT_EQ(Polls().size(), 2);
}

TEST_F(EcrRptBase, ExportAndPrintFollowOnlyACompleteReplayThatSavedAPoll)
{
    TestRegister reg;
    ScriptedEcrForms forms;
    ScriptedExport exporter;
    // The setting says false while ZeroSkipFlag is later set to true; the printed "zero skip 0"
    // shows that the print takes the value from the settings.
    OpenSettings("Reports")->WriteBool("Zero Skip", false);
    tEcrRptTestPrinted printed;
    printed.Create(reg.Model.get());
    printed.ExportAfterSave = true;
    printed.PrintAfterSave = true;
    printed.ExportFileName = File("export.txt");

    // A file without blocks: no poll, nothing exported or printed.
    printed.SaveFromWorkFile(Work({}));
    EXPECT_EQ(printed.PollId, 0);
    EXPECT_TRUE(Polls().isEmpty());
    EXPECT_TRUE(exporter.Log.isEmpty());
    EXPECT_TRUE(forms.Log.isEmpty());

    // A failing replay: nothing either.
    EXPECT_NE(FailureOf([&] { printed.SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader), "x"})); }),
              "(no failure)");
    EXPECT_TRUE(exporter.Log.isEmpty());
    EXPECT_TRUE(forms.Log.isEmpty());

    // A complete one: exported, then printed with Zero Skip from the settings.
    ZeroSkipFlag = true;
    printed.SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader), SalesBlock(kLines2)}));
    const QString id = QString::number(printed.PollId);
    // "current" equals the poll id, so the export runs while the AllPolls cursor stands on the new
    // poll.
    EXPECT_EQ(exporter.Log, QStringList({"tEcrRptTestPrinted poll " + id + " current " + id + " to " + File("export.txt")}));
    EXPECT_EQ(forms.Log,
              QStringList({"print TQrTestSales tEcrRptTestPrinted poll " + id + " zero skip 0 codes 1,2,7"}));
    EXPECT_TRUE(printed.SaveLog.isEmpty());
}

TEST_F(EcrRptBase, FailuresOfTheExportOrPrintAreLoggedAndKeepThePoll)
{
    TestRegister reg;
    ScriptedEcrForms forms;
    tEcrRptTestPrinted printed;
    printed.Create(reg.Model.get());
    printed.ExportAfterSave = true;
    printed.ExportFileName = File("out.txt");

    struct Case {
        const char* what;
        QString fileName;
        bool exporterInstalled;
        QString exportFailure;
        QString printFailure;
        // Each expected line is filled in with "poll <id> (Test Sales)" once the id is known.
        QStringList log; // "%1" stands for the poll
    };
    const Case cases[] = {
        {"no export file name", "  ", true, {}, {}, {"Automatic export of %1 not done: no export file name."}},
        {"no export installed", "out.txt", false, {}, {}, {"Automatic export of %1 not done: no export is available."}},
        {"export fails", "out.txt", true, "Disk full", {},
         {"Automatic export of %1 to out.txt failed: Disk full"}},
        {"print fails", "out.txt", true, {}, "No printer", {"Automatic print of %1 failed: No printer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Left empty in the "no export installed" case, so the save finds no export; otherwise
        // each pass installs one and removes it at the end of the pass.
        std::optional<ScriptedExport> exporter;
        if (c.exporterInstalled) {
            exporter.emplace();
            exporter->Failure = c.exportFailure;
        }
        forms.Failure = c.printFailure;
        // A print is attempted only in the case where it is meant to fail.
        printed.PrintAfterSave = !c.printFailure.isEmpty();
        printed.ExportFileName = c.fileName;
        ui.Messages.clear();
        printed.SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
        ASSERT_GT(printed.PollId, 0);
        QStringList want;
        for (const QString& l : c.log)
            want << l.arg(QStringLiteral("poll %1 (Test Sales)").arg(printed.PollId));
        EXPECT_EQ(printed.SaveLog, want);
        // Failures after the save go to SaveLog and show no message.
        EXPECT_TRUE(ui.Messages.isEmpty()) << "an unattended save opens no window";
        EXPECT_TRUE(Polls().contains(QString::number(printed.PollId) + " tEcrRptTestPrinted"));
        // kLines1 gives exactly two rows for the kept poll.
        EXPECT_EQ(Rows("tEcrRptTestPrinted").filter(QRegularExpression("^" + QString::number(printed.PollId) + "/")).size(), 2);
    }
}

TEST_F(EcrRptBase, AReportWithoutModelOrMachineSavesNothing)
{
    tEcrRptTestSales orphan;
    // With a null owner the report has no model, so the save must refuse before writing.
    orphan.Create(nullptr);
    EXPECT_EQ(FailureOf([&] { orphan.SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)})); }),
              "The report \"Test Sales\" (tEcrRptTestSales) belongs to no register model: its poll cannot be saved.");

    // The model is created without a machine, the second case that must refuse.
    std::unique_ptr<tEcr> model = CreateEcr("tEcrTestModel", nullptr);
    EXPECT_EQ(FailureOf([&] { model->Rpt(1)->SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)})); }),
              "The register model tEcrTestModel of the report \"Test Sales\" belongs to no machine: its poll cannot be "
              "saved.");
    // Neither refusal may leave a poll: either AllPolls was never created, or it is empty.
    EXPECT_FALSE(Data().TableExists("AllPolls") && !Polls().isEmpty());
}

TEST_F(EcrRptBase, DeleteLastPollRemovesExactlyThisReportsPollWithItsRows)
{
    TestRegister reg;
    reg.Sales().SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
    const int32_t salesId = reg.Sales().PollId;
    reg.Media().SaveFromWorkFile(Work({SalesBlock(kLines2, &kHeader)}));
    const int32_t mediaId = reg.Media().PollId;
    ASSERT_GT(mediaId, salesId);

    // The report with the older poll removes its own, not the newest one.
    reg.Sales().DeleteLastPoll();
    EXPECT_EQ(reg.Sales().PollId, 0);
    EXPECT_EQ(Polls(), QStringList({QString::number(mediaId) + " tEcrRptTestMedia"}));
    EXPECT_TRUE(Rows("tEcrRptTestSales").isEmpty());
    EXPECT_EQ(Rows("TestMedia").size(), 1);
    // PollId is now 0, so this second call removes nothing.
    reg.Sales().DeleteLastPoll(); // nothing left to remove
    EXPECT_EQ(Polls().size(), 1);
}

TEST_F(EcrRptBase, DeletingAHeaderThroughThePollTableDeletesItsReportRows)
{
    TestRegister reg;
    reg.Sales().SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
    const int32_t first = reg.Sales().PollId;
    reg.Sales().SaveFromWorkFile(Work({SalesBlock(kLines2, &kHeader)}));
    const int32_t second = reg.Sales().PollId;
    reg.Media().SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
    const int32_t media = reg.Media().PollId;

    // OpenAllPolls gives the shared cursor; deleting a header through it must also delete that
    // poll's rows in its report table.
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {first}));
    {
        // The delete runs inside a transaction committed at once; only the first sales poll's rows
        // vanish.
        Transaction tr(polls.GetDatabase());
        polls.Delete();
        tr.Commit();
    }
    EXPECT_EQ(Rows("tEcrRptTestSales"), QStringList({QString::number(second) + "/1/7/12/999.99"}));
    EXPECT_EQ(Rows("TestMedia").size(), 2);
    EXPECT_TRUE(ui.Messages.isEmpty());

    // A poll whose report table cannot be reached: the message, and the header goes all the same.
    Data().DeleteTable("TestMedia");
    // DeletePoll still removes the header and returns true, and it reports "Table could not be
    // opened." through the UI.
    EXPECT_TRUE(dmAllPolls().DeletePoll(media, "tEcrRptTestMedia"));
    EXPECT_EQ(ui.Messages, QStringList({"Error. Table could not be opened."}));
    EXPECT_EQ(Polls(), QStringList({QString::number(second) + " tEcrRptTestSales"}));
    // The header is already gone, so the same call now returns false.
    EXPECT_FALSE(dmAllPolls().DeletePoll(media, "tEcrRptTestMedia"));
    // Poll id `second` exists but under tEcrRptTestSales, so the pair (id, class) matches no
    // header.
    EXPECT_FALSE(dmAllPolls().DeletePoll(second, "tEcrRptTestMedia")) << "the key is id and class";
}

TEST_F(EcrRptBase, MiscDataTextsAreCutTo32Characters)
{
    TestRegister reg;
    // AfterHeader runs once the header row is written; it edits that row through the shared cursor
    // to test the text limits.
    tEcrRptTestSales::AfterHeader = [](tEcrRptTestSales&) {
        TableCursor& poll = tEcrRpt::AllPolls();
        poll.Edit();
        poll.FieldByName("Misc Data 1").SetAsString(QString(40, 'M'));
        poll.FieldByName("Misc Data 3").SetAsString("short");
        poll.FieldByName("Poll Type").SetAsString("A poll type longer than sixteen");
        poll.Post();
    };
    reg.Sales().SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
    EXPECT_EQ(Column(Data(), "SELECT \"Misc Data 1\" FROM AllPolls"), QStringList({QString(32, 'M')}));
    EXPECT_EQ(Column(Data(), "SELECT \"Misc Data 3\" FROM AllPolls"), QStringList({"short"}));
    // Poll Type is cut to 16 characters: "A poll type long" is the first 16.
    EXPECT_EQ(Column(Data(), "SELECT \"Poll Type\" FROM AllPolls"), QStringList({"A poll type long"}));
}

TEST_F(EcrRptBase, ABackupThatCannotBeMadeDoesNotStopThePoll)
{
    TestRegister reg;
    const QString backup = GetAliasPath(GetDataAlias()) + "/Backup/tEcrRptTestSales.db";
    // A directory stands where the backup file would be written, so the copy cannot be made.
    ASSERT_TRUE(QDir().mkpath(backup)); // a folder where the copy should go
    reg.Sales().SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
    reg.Sales().SaveFromWorkFile(Work({SalesBlock(kLines2, &kHeader)}));
    EXPECT_EQ(Polls().size(), 2);
    EXPECT_TRUE(ui.Messages.isEmpty());
    // No temporary copy is left behind, and the polls were still saved.
    EXPECT_FALSE(QFileInfo::exists(backup + ".tmp"));
}

TEST_F(EcrRptBase, ATableDefinitionThatCannotBeAppliedIsRaisedBeforeAnythingIsWritten)
{
    TestRegister reg;
    // Rows that the defined primary index would refuse as duplicates.
    SchemaEngine::CheckTable(Data(), TableDef("tEcrRptTestSales")
                                         .AddField("Poll Id", FieldType::Long)
                                         .AddField("Line", FieldType::Long)
                                         .AddField("Code", FieldType::Long)
                                         .AddField("Count", FieldType::Long)
                                         .AddField("Amount", FieldType::Money));
    Data().Exec("INSERT INTO tEcrRptTestSales VALUES (1, 1, 1, 1, 1), (1, 1, 2, 2, 2)");
    // Applying the report's definition fails on the duplicates before any header is written.
    const QString failure = FailureOf([&] { reg.Sales().SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)})); });
    EXPECT_NE(failure, "(no failure)");
    EXPECT_TRUE(!Data().TableExists("AllPolls") || Polls().isEmpty());
    // The existing rows survive the failed save.
    EXPECT_EQ(Column(Data(), "SELECT COUNT(*) FROM tEcrRptTestSales"), QStringList({"2"}));

    // Both an empty list and a single value are refused as CheckTables parameters.
    for (const QVariantList& bad : {QVariantList{}, QVariantList{1}})
        EXPECT_EQ(FailureOf([&] { reg.Sales().CheckTables(bad); }), "CheckTables invalid parameter");
    EXPECT_EQ(FailureOf([&] { tEcrRpt::CheckAllPolls({"x"}); }), "CheckTables invalid parameter");
}

TEST_F(EcrRptBase, PresentPrintsOrPreviewsOnePoll)
{
    TestRegister reg;
    ScriptedEcrForms forms;
    reg.Sales().SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
    const int32_t salesPoll = reg.Sales().PollId;

    // The base has no printed form.
    reg.Sales().Present(false, salesPoll);
    EXPECT_EQ(ui.Messages, QStringList({"ReportFormClass is NIL."}));

    tEcrRptTestPrinted printed;
    printed.Create(reg.Model.get());
    // Two polls are saved so that Present can be given the older one by id.
    printed.SaveFromWorkFile(Work({SalesBlock(kLines2, &kHeader)}));
    const int32_t printedPoll = printed.PollId;
    printed.SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));
    ui.Messages.clear();

    printed.Present(false, printedPoll);
    printed.Present(true, printed.PollId);
    EXPECT_EQ(forms.Log, QStringList({QStringLiteral("preview TQrTestSales tEcrRptTestPrinted poll %1 zero skip 0 codes 7")
                                          .arg(printedPoll),
                                      QStringLiteral("print TQrTestSales tEcrRptTestPrinted poll %1 zero skip 0 codes 1,2")
                                          .arg(printed.PollId)}));
    // No such poll: nothing. A poll without rows of this table: "No Data Available".
    forms.Log.clear();
    // An id found nowhere shows nothing.
    printed.Present(false, 9999);
    EXPECT_TRUE(ui.Messages.isEmpty());
    // salesPoll exists in AllPolls but has no rows in this report's table.
    printed.Present(false, salesPoll);
    EXPECT_EQ(ui.Messages, QStringList({"No Data Available"}));
    EXPECT_TRUE(forms.Log.isEmpty());

    // Without an option form, MntRptOpts returns true; with one, it returns the dialog's answer.
    EXPECT_TRUE(reg.Sales().MntRptOpts());
    forms.OptAnswer = false;
    EXPECT_FALSE(printed.MntRptOpts());
    EXPECT_EQ(forms.Log, QStringList({"options TQrTestSales \"Test Sales\""}));
}

TEST_F(EcrRptBase, APollOfAStoredMachinesModelCarriesThatMachinesValues)
{
    tMachine machine;
    machine.MachineId = QStringLiteral("Front Counter");
    machine.StoreNumber = 12;
    machine.MachineNumber = 3;
    // The model is owned by a machine, so its polls take that machine's id, store and number
    // instead of the register's.
    machine.SetEcr(std::unique_ptr<tEcr>(CreateEcr(QStringLiteral("tEcrTestModel"), &machine)));
    auto& sales = *static_cast<tEcrRptTestSales*>(machine.GetEcr()->Rpt(1));
    sales.SaveFromWorkFile(Work({SalesBlock(kLines1, &kHeader)}));

    TableCursor polls(Data(), "AllPolls");
    polls.Open();
    ASSERT_EQ(polls.RecordCount(), 1);
    EXPECT_EQ(polls.FieldByName("Machine Id").AsString(), "Front Counter");
    EXPECT_EQ(polls.FieldByName("Store Number").AsInteger(), 12);
    EXPECT_EQ(polls.FieldByName("Machine Number").AsInteger(), 3);
}
