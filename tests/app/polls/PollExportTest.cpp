// The poll export: a fixture poll in each of the seven formats against the
// expected files, format 5's model tags, the stamp date, the file asked for
// (cancel writes nothing), unknown formats refused, files always extended,
// and the automatic export after a replay, after which a manual export
// still asks for its file.

#include "GlobalValues.h"
#include "Locations.h"
#include "PollExport.h"
#include "PolledHome.h"

namespace {

// A missing fixture is reported, and the empty data it returns makes the comparison fail as well.
QByteArray expected(const QString& name)
{
    QFile f(QStringLiteral(RUV_TEST_SOURCE_DIR "/fixtures/polled/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

class Export : public PolledHome {
protected:
    void SetUp() override
    {
        PolledHome::SetUp();
        // The fixture poll: a PLU poll of REG-A; then a department poll of REG-B.
        plu = Poll("REG-A", "tEcrRptTecPLU", PluPoll({{4001, 250, 300}, {12345678901234, -1999, -100}, {77, 0, 0}}, 42),
                   At(3, 5));
        dept = Poll("REG-B", "tEcrRptTecDept", DeptPoll({{5, 123456, 300}}, 7, 2024, 3, 4), At(3, 5));
    }
    // Every export, manual or automatic, reads the format from this setting.
    void SetFormat(int format) { OpenSettings("ExportFormat")->WriteInteger("Format", format); }
    QString File(const QString& name) const { return Home() + "/exports/" + name; }
    // The viewer standing on a poll, exporting it to a file.
    void ExportPolls(const QList<int>& polls, const QString& file)
    {
        AllPollsViewer v(dialogs);
        for (int id : polls)
            v.CellClick(rowOf(v, id), polls.size() > 1 ? Qt::ControlModifier : Qt::NoModifier);
        dialogs.Files.push_back(file);
        v.Export();
    }

    int plu = 0, dept = 0;

private:
    // RecNo counts from 1, while CellClick takes a row counted from 0.
    static int rowOf(AllPollsViewer& v, int pollId)
    {
        EXPECT_TRUE(v.tblLocalAllPolls.Locate("Poll Id", {pollId}));
        return v.tblLocalAllPolls.RecNo() - 1;
    }
};

TEST_F(Export, EachFormatWritesItsExpectedFile)
{
    // Formats 0 to 6 are the known ones; each result is compared byte for byte with its fixture.
    for (int format = 0; format <= 6; ++format) {
        SCOPED_TRACE(format);
        SetFormat(format);
        ui.Messages.clear();
        const QString file = File(QStringLiteral("format%1.txt").arg(format));
        ExportPolls({plu}, file);
        EXPECT_EQ(ReadFile(file), expected(QStringLiteral("format%1.txt").arg(format)));
        EXPECT_EQ(ui.Messages, QStringList({"Data exported to " + file}));
    }
    EXPECT_EQ(dialogs.Asked.size(), 7) << "every user export asks for its file";
    EXPECT_FALSE(QDir(Home() + "/data/TextBkup").exists() && !QDir(Home() + "/data/TextBkup").isEmpty())
        << "no blobs, no blob file";
}

TEST_F(Export, FormatFiveWritesPluLinesOnlyForPluPollsOfKnownModels)
{
    SetFormat(5);
    ExportPolls({plu, dept}, File("mixed.txt"));
    const QList<QByteArray> lines = ReadFile(File("mixed.txt")).split('\n');
    // Splitting on '\n' also yields the empty piece after the final line break.
    ASSERT_EQ(lines.size(), 6) << "three PLU lines, two department lines, the end";
    EXPECT_EQ(lines[0], "4001,3\r") << "code and count";
    for (int i : {3, 4}) {
        EXPECT_TRUE(lines[i].startsWith(QByteArray::number(dept) + ",")) << "format 0: every field, \"Poll Id\" first";
        // 32 commas means 33 fields, the whole department row.
        EXPECT_EQ(lines[i].count(','), 32);
    }

    struct Case {
        const char* rptClass;
        const char* name;
        const char* tag;
    };
    // A tag is given only for a known class combined with a report name of "PLU" or "PLU
    // (Accumulative)". "PLU By Dept." and an unlisted class give none, and the lower-case class
    // shows that class names must match exactly.
    for (const Case& c : {Case{"tEcrRptTecPLU", "PLU", "1450"}, Case{"tEcrRptTecMA1650PLU", "PLU", "1650"},
                          Case{"tEcrRptTecFs2600PLU", "PLU", "2600"}, Case{"tEcrRptTec1350PLU", "PLU", "1350"},
                          Case{"tEcrRptTecMa1535PLUAcc", "PLU (Accumulative)", "1535"},
                          Case{"tEcrRptTecPLU", "PLU By Dept.", ""}, Case{"tEcrRptTecPLUByDept", "PLU", ""},
                          Case{"tecrrpttecplu", "PLU", ""}})
        EXPECT_EQ(PollExporter::ModelTag(c.rptClass, c.name), c.tag) << c.rptClass << " " << c.name;
}

TEST_F(Export, TheStampDateIsThePollDateWhenTheRegistersDateIsEmpty)
{
    SetFormat(1);
    // The register's own date is removed, so the stamp has to come from the poll date.
    Data().Exec("UPDATE AllPolls SET \"Ecr Date\" = NULL WHERE \"Poll Id\" = ?", {dept});
    ExportPolls({dept}, File("stamp.txt"));
    // The line reads store 12, machine 2, the poll date 3/5/2024, then the number 7 given to
    // DeptPoll.
    EXPECT_TRUE(ReadFile(File("stamp.txt")).startsWith("12,2,3/5/2024,7,")) << ReadFile(File("stamp.txt")).toStdString();
}

TEST_F(Export, FilesAreExtendedAndRelativeNamesGoToTheProgramsFolder)
{
    SetFormat(4);
    // A bare name is placed in the settings folder; the second export appends to the file instead
    // of replacing it.
    ExportPolls({plu}, "day.txt");
    ExportPolls({plu}, "day.txt");
    const QString file = SettingsDir() + "/day.txt";
    EXPECT_EQ(ReadFile(file), expected("format4.txt") + expected("format4.txt"));
    EXPECT_EQ(ui.Messages.last(), "Data exported to " + file);
}

TEST_F(Export, CancelWritesNothingAndAnUnknownFormatIsRefused)
{
    // An empty answer from the file dialog is a cancel.
    dialogs.Files.push_back(""); // cancelled
    {
        AllPollsViewer v(dialogs);
        v.Export();
    }
    EXPECT_EQ(dialogs.Asked, QStringList({"file"}));
    EXPECT_TRUE(ui.Messages.isEmpty());

    // 7 is one past the known formats 0 to 6.
    SetFormat(7);
    AllPollsViewer v(dialogs);
    dialogs.Files.push_back(File("never.txt"));
    EXPECT_THROW(v.Export(), Exception);
    EXPECT_EQ(dialogs.Asked.size(), 1) << "refused before a file is asked for";
    EXPECT_FALSE(QFile::exists(File("never.txt")));
    EXPECT_TRUE(ui.Messages.isEmpty()) << "no \"Data exported to\"";
}

TEST_F(Export, AutomaticExportAfterAReplayThenAManualExportStillAsks)
{
    SetFormat(1);
    std::unique_ptr<tMachine> m = GetMachine("REG-A");
    tEcrRpt* rpt = m->GetEcr()->FindRptByClass("tEcrRptTecPLU");
    // With ExportAfterSave set, saving a poll exports it to ExportFileName without asking.
    rpt->ExportAfterSave = true;
    rpt->ExportFileName = File("auto/polls.txt");
    rpt->SaveFromWorkFile(WorkFile(PluPoll({{4001, 500, 200}}, 43)));
    ASSERT_NE(rpt->PollId, 0);
    EXPECT_TRUE(rpt->SaveLog.isEmpty()) << rpt->SaveLog.join('\n').toStdString();
    // The number 43 given to PluPoll follows the date. Code 4001 has count 200 and amount 500,
    // written as 2 and 5.
    EXPECT_EQ(ReadFile(File("auto/polls.txt")), "12,1,3/5/2024,43,15,4001,1,5,2\r\n");
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    EXPECT_TRUE(ui.Messages.isEmpty()) << "no message after an automatic export";

    // An unknown format is the automatic export's failure, not a silent success.
    SetFormat(8);
    rpt->SaveFromWorkFile(WorkFile(PluPoll({{4002, 100, 100}}, 44)));
    ASSERT_EQ(rpt->SaveLog.size(), 1);
    EXPECT_TRUE(rpt->SaveLog[0].contains("Unknown export format 8")) << rpt->SaveLog[0].toStdString();

    // The next export from the viewer asks for its file and says where it went.
    SetFormat(1);
    ExportPolls({plu}, File("manual.txt"));
    EXPECT_EQ(dialogs.Asked, QStringList({"file"}));
    EXPECT_EQ(ui.Messages, QStringList({"Data exported to " + File("manual.txt")}));
    // The failed automatic export left the earlier file as it was.
    EXPECT_EQ(ReadFile(File("auto/polls.txt")), "12,1,3/5/2024,43,15,4001,1,5,2\r\n") << "untouched";
}

} // namespace
