// The polled-data viewer's behaviour: browsing the poll header rows with the
// shared poll cursor following the grid, selection, ordering by column
// titles, Zero Skip, preview and print of polls (errors reported, the next
// poll printed), and deleting polls with exactly their rows.

#include "EcrRptQr.h"
#include "GlobalValues.h"
#include "PolledHome.h"
#include "Poppler.h"
#include "ReportOutput.h"

namespace {

class Viewer : public PolledHome {
protected:
    // Department polls of REG-A (z 11, 12), a PLU poll of REG-A (z 13) and a
    // department poll of REG-B (z 14).
    void SetUp() override
    {
        PolledHome::SetUp();
        dept1 = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 100000, 300}, {7, 2000, 100}}, 11), At(3, 4));
        dept2 = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 5000, 200}}, 12), At(3, 5));
        plu = Poll("REG-A", "tEcrRptTecPLU", PluPoll({{4001, 250, 300}}, 13), At(3, 5));
        dept3 = Poll("REG-B", "tEcrRptTecDept", DeptPoll({{9, 1000, 100}}, 14), At(3, 5));
    }
    // "Poll Id" under the shared `AllPolls` cursor, which the viewer is expected to keep on its
    // own current row.
    int SharedPollId() { return tEcrRpt::AllPolls().FieldByName("Poll Id").AsInteger(); }
    // The grid row (0-based) of a poll in the grid's order.
    int RowOf(AllPollsViewer& v, int pollId)
    {
        // Searches the viewer's local table row by row. It returns -1 when the poll is not shown.
        const int field = v.tblLocalAllPolls.FieldByName("Poll Id").Index();
        for (int r = 0; r < v.tblLocalAllPolls.RecordCount(); ++r)
            if (v.tblLocalAllPolls.ValueAt(r, field).toInt() == pollId)
                return r;
        return -1;
    }

    int dept1 = 0, dept2 = 0, plu = 0, dept3 = 0;
};

// Prints each form to its own PDF, numbered in print order.
class PdfOutput : public EcrReportForms::IOutput {
public:
    // Installs its own report forms and keeps the previous ones, which the destructor puts back,
    // so other tests are not affected.
    explicit PdfOutput(QString folder) : m_folder(std::move(folder))
    {
        m_forms.SetOutput(this);
        m_before = SetEcrForms(&m_forms);
    }
    ~PdfOutput() override { SetEcrForms(m_before); }
    QStringList Files;
    void Print(TQrEcrRpt& form) override
    {
        // A fixed print time for every form.
        form.SetPrintTime(EncodeDate(2024, 3, 6));
        // Files are named by print order: print1.pdf, print2.pdf and so on.
        Files << m_folder + QStringLiteral("/print%1.pdf").arg(Files.size() + 1);
        WritePdf(form.Layout(), Files.back());
    }
    // Any preview during printing fails the test.
    void Preview(TQrEcrRpt&) override { ADD_FAILURE() << "previewed"; }

private:
    QString m_folder;
    EcrReportForms m_forms;
    IEcrForms* m_before = nullptr;
};

TEST_F(Viewer, OpensOnTheLastRowWithTheSharedCursorOnIt)
{
    // A poll saved last moves the shared cursor; the viewer puts it on the grid's row.
    ASSERT_TRUE(tEcrRpt::OpenAllPolls().Locate("Poll Id", {dept1}));
    AllPollsViewer v(dialogs);
    EXPECT_EQ(v.CurrentPollId(), dept3);
    EXPECT_EQ(SharedPollId(), dept3);
    EXPECT_TRUE(v.SelectedPolls().isEmpty());

    v.CellClick(RowOf(v, dept1), Qt::NoModifier);
    EXPECT_EQ(SharedPollId(), dept1);
    v.Next();
    EXPECT_EQ(SharedPollId(), dept2);
    v.First();
    EXPECT_EQ(SharedPollId(), dept1);
    v.Last();
    EXPECT_EQ(SharedPollId(), dept3);
    // Navigating moves the current row but leaves the selection made by the click.
    EXPECT_EQ(v.SelectedPolls(), QList<int32_t>({dept1}));
}

TEST_F(Viewer, ClicksSelectRowsAndShiftSelectsTheRangeBetweenPollIds)
{
    AllPollsViewer v(dialogs);
    struct Step {
        int poll;
        Qt::KeyboardModifiers keys;
        QList<int32_t> selected;
    };
    // Shift selects every poll whose "Poll Id" lies between the last plain click and the clicked
    // row, and Control toggles one poll. For example, the last step, shift from `dept3` to
    // `dept2`, gives `dept2`, `plu`, `dept3`.
    const std::vector<Step> steps = {
        {dept1, Qt::NoModifier, {dept1}},
        {plu, Qt::ShiftModifier, {dept1, dept2, plu}},
        {dept3, Qt::ControlModifier, {dept1, dept2, plu, dept3}},
        {dept2, Qt::ControlModifier, {dept1, plu, dept3}},
        {dept3, Qt::NoModifier, {dept3}},
        {dept2, Qt::ShiftModifier, {dept2, plu, dept3}},
    };
    for (const Step& s : steps) {
        v.CellClick(RowOf(v, s.poll), s.keys);
        EXPECT_EQ(v.SelectedPolls(), s.selected) << "click on " << s.poll;
    }

    // Ordered by report name, the grid's order changes; so does the order of the selection.
    v.TitleClick("Report Name");
    EXPECT_EQ(v.tblLocalAllPolls.IndexName(), "Report Name");
    EXPECT_EQ(tEcrRpt::AllPolls().IndexName(), "Report Name");
    EXPECT_EQ(v.SelectedPolls(), QList<int32_t>({dept2, dept3, plu})) << "\"Department\" before \"PLU\"";
    v.TitleClick("Z Counter");
    EXPECT_EQ(v.tblLocalAllPolls.IndexName(), "Report Name") << "no index of its own: nothing changes";
    v.TitleClick("Machine Id");
    EXPECT_EQ(v.tblLocalAllPolls.IndexName(), "") << "ordered by \"Poll Id\"";
    EXPECT_EQ(v.SelectedPolls(), QList<int32_t>({dept2, plu, dept3}));
}

TEST_F(Viewer, ZeroSkipIsASettingCopiedIntoEveryPreview)
{
    PresentedPolls shown({"Code"});
    {
        AllPollsViewer v(dialogs);
        EXPECT_TRUE(v.ZeroSkip()) << "default on";
        // Opening the viewer writes its value back to the "Reports" settings, and the setter
        // writes each change there too.
        EXPECT_TRUE(OpenSettings("Reports")->ReadBool("Zero Skip", false)) << "written back when opened";
        v.SetZeroSkip(false);
        EXPECT_FALSE(OpenSettings("Reports")->ReadBool("Zero Skip", true));
    }
    AllPollsViewer v(dialogs);
    EXPECT_FALSE(v.ZeroSkip()) << "the next viewer opens unticked";
    // The global flag is set to true, but the preview still carries the viewer's false, showing
    // the value is copied from the viewer.
    ZeroSkipFlag = true;
    v.Preview();
    EXPECT_EQ(shown.Log, QStringList({QStringLiteral("preview %1 zero skip 0").arg(dept3)}));
}

TEST_F(Viewer, PreviewShowsTheGridsPollAsLaidOut)
{
    // Keeps each laid-out report document, and whether it was printed, instead of showing it.
    KeptForms kept;
    AllPollsViewer v(dialogs);
    v.CellClick(RowOf(v, dept1), Qt::NoModifier);
    v.Preview();
    ASSERT_EQ(kept.Docs.size(), 1u);
    EXPECT_FALSE(kept.Printed[0]);
    const ReportDocument& doc = kept.Docs[0];
    EXPECT_EQ(BandLines(doc, {"TitleBand1"}).find("Machine ID: | REG-A") != std::string::npos, true)
        << doc.Dump().toStdString();
    EXPECT_EQ(BandLines(doc, {"DetailBand1"}),
              "DetailBand1: 5 | Undefined | GS | $1,000.00 | 3\n"
              "DetailBand1 [frame T]: RTN | ($100.00) | 1\n"
              "DetailBand1 [frame T]: 7 | Undefined | GS | $20.00 | 1\n"
              "DetailBand1 [frame T]: RTN | ($2.00) | 1\n")
        << doc.Dump().toStdString();

    // A poll whose machine is gone still previews: its model comes from "EcrClass".
    Data().Exec("UPDATE AllPolls SET \"Machine Id\" = 'GONE' WHERE \"Poll Id\" = ?", {dept2});
    v.CellClick(RowOf(v, dept2), Qt::NoModifier);
    v.Preview();
    ASSERT_EQ(kept.Docs.size(), 2u);
    EXPECT_NE(kept.Docs[1].Dump().indexOf("GONE"), -1);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
}

TEST_F(Viewer, PrintsTheSelectedPollsInGridOrderAndReportsThoseThatFail)
{
    QTemporaryDir out;
    PdfOutput pdf(out.path());
    AllPollsViewer v(dialogs);
    // With no selection `Print` writes nothing.
    v.Print();
    EXPECT_TRUE(pdf.Files.isEmpty()) << "nothing selected: nothing printed";

    // Selected out of order; printed in the grid's order.
    v.CellClick(RowOf(v, dept3), Qt::NoModifier);
    v.CellClick(RowOf(v, dept1), Qt::ControlModifier);
    v.CellClick(RowOf(v, plu), Qt::ControlModifier);
    v.Print();
    ASSERT_EQ(pdf.Files.size(), 3);
    const QStringList z = {"11", "13", "14"};
    const QStringList titles = {"Department Report", "PLU Report", "Department Report"};
    for (int i = 0; i < 3; ++i) {
        RUN_POPPLER(text, "pdftotext", "-layout", pdf.Files[i], "-");
        EXPECT_TRUE(text.contains(titles[i])) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression("Z Counter:\\s+" + z[i] + "\\b"))) << text.toStdString();
    }
    // The last click left `plu` as the grid's poll, and printing must put the shared cursor back
    // on it.
    EXPECT_EQ(SharedPollId(), plu) << "back on the grid's poll";

    // A poll whose report type is unknown is reported; the others still print.
    Data().Exec("UPDATE AllPolls SET \"EcrRptClass\" = 'tEcrRptNoSuchType' WHERE \"Poll Id\" = ?", {dept1});
    v.Print();
    // Two more files: the three selected polls minus `dept1`, which fails with one message.
    EXPECT_EQ(pdf.Files.size(), 5);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].startsWith(QStringLiteral("Poll %1 could not be printed: ").arg(dept1)))
        << ui.Messages[0].toStdString();
}

TEST_F(Viewer, DeletingAPollDeletesExactlyItsRows)
{
    // The department rows of the other polls, kept to show that deleting `dept2` leaves them
    // untouched.
    const QStringList others = Rows(QStringLiteral("SELECT \"Poll Id\" || ' ' || \"Number\" || ' ' || \"Code\" FROM "
                                                   "tEcrRptTecDept WHERE \"Poll Id\" <> %1 ORDER BY 1")
                                        .arg(dept2));
    ASSERT_GT(Count("tEcrRptTecDept", dept2), 0);
    AllPollsViewer v(dialogs);
    v.CellClick(RowOf(v, dept2), Qt::NoModifier);

    // Cancel in "Confirm Delete" leaves all four polls.
    ui.Answers = {mrCancel};
    EXPECT_FALSE(v.Delete());
    EXPECT_EQ(PollIds().size(), 4);

    ui.Answers = {mrOk};
    EXPECT_TRUE(v.Delete());
    // One confirmation for each `Delete` call, the cancelled one and the accepted one.
    EXPECT_EQ(ui.Messages, QStringList({"Confirm Delete", "Confirm Delete"}));
    EXPECT_EQ(PollIds(), QStringList({QString::number(dept1), QString::number(plu), QString::number(dept3)}));
    EXPECT_EQ(Count("tEcrRptTecDept", dept2), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"Poll Id\" || ' ' || \"Number\" || ' ' || \"Code\" FROM tEcrRptTecDept "
                                  "ORDER BY 1")),
              others);
    EXPECT_EQ(Count("tEcrRptTecPLU"), 1);
    EXPECT_EQ(SharedPollId(), v.CurrentPollId());

    // Two selected: both go, each with its rows.
    v.CellClick(RowOf(v, dept1), Qt::NoModifier);
    v.CellClick(RowOf(v, plu), Qt::ControlModifier);
    ui.Answers = {mrOk};
    EXPECT_TRUE(v.Delete());
    EXPECT_EQ(PollIds(), QStringList({QString::number(dept3)}));
    EXPECT_EQ(Count("tEcrRptTecPLU"), 0);
    EXPECT_EQ(Count("tEcrRptTecDept"), Count("tEcrRptTecDept", dept3));
    EXPECT_TRUE(v.SelectedPolls().isEmpty());
}

TEST_F(Viewer, AHeaderWhoseRowsCannotBeDeletedStays)
{
    AllPollsViewer v(dialogs);
    // The trigger makes every delete of department rows fail, so deleting a department poll raises
    // the engine error.
    Data().Exec("CREATE TRIGGER keep BEFORE DELETE ON \"tEcrRptTecDept\" BEGIN SELECT RAISE(ABORT, 'rows locked'); END");
    ui.Answers = {mrOk};
    EXPECT_THROW(v.Delete(), EDBEngineError);
    EXPECT_EQ(PollIds().size(), 4) << "header and rows together, or neither";
    EXPECT_GT(Count("tEcrRptTecDept", dept3), 0);

    // A report table that does not exist has no rows to keep: the header goes with the message.
    Data().Exec("DROP TRIGGER keep");
    // The poll now names a report class with no table.
    Data().Exec("UPDATE AllPolls SET \"EcrRptClass\" = 'tEcrRptTecMedia' WHERE \"Poll Id\" = ?", {dept3});
    ASSERT_FALSE(Data().TableExists("tEcrRptTecMedia"));
    ui.Messages.clear();
    ui.Answers = {mrOk};
    // Makes `dept3` the grid's poll for the delete.
    v.Last();
    EXPECT_TRUE(v.Delete());
    // The header is deleted even though its report table could not be opened, and the message says
    // so.
    EXPECT_EQ(ui.Messages, QStringList({"Confirm Delete", "Error. Table could not be opened."}));
    EXPECT_EQ(PollIds().size(), 3);
}

} // namespace
