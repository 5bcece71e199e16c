// The inventory interface over real tables: the polls listed for handing
// over, a poll of a recognised report class written to the file and
// remembered, this system's TEC polls stopping with "Table Error", "Update
// All", a failure in the middle of a poll, the dates of a poll; then its
// windows on the offscreen platform, each rendered to a PNG in the build
// folder, and the dispatcher's exports command.

#include "../polls/PolledHome.h"
#include "Effector.h"
#include "InvtFile.h"
#include "InvtUpdtFm.h"
#include "ModalDriver.h"
#include "SchemaEngine.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class ScriptedInvtDialogs : public IInvtUpdtDialogs {
public:
    std::deque<QString> Files;          // answers of the save dialog; "" cancels
    std::function<void()> OnChangeFile; // what "Change File Name" does
    QStringList Asked;                  // "browse", "change", "select <file>"

    bool BrowseFile(QString& fileName) override
    {
        Asked << "browse";
        // An empty queue or an empty front answer returns false without popping, so a queued ""
        // cancels this browse and every later one.
        if (Files.empty() || Files.front().isEmpty())
            return false;
        fileName = Files.front();
        Files.pop_front();
        return true;
    }
    void ChangeFile() override
    {
        Asked << "change";
        if (OnChangeFile)
            OnChangeFile();
    }
    void SelectPoll(const QString& fileName) override { Asked << "select " + fileName; }
};

struct Sale {
    double Code, Count, Amount;
};

class InvtHome : public PolledHome {
protected:
    void SetUp() override
    {
        PolledHome::SetUp();
        RegisterInventoryScreens();
        dmAllPolls().Open();
        // Gives the `tEcrRptSamPLU` report class a table with exactly the four fields `SamPoll`
        // fills, next to the tables the base fixture sets up.
        SchemaEngine::CheckTable(Data(), TableDef("tEcrRptSamPLU.db")
                                             .AddField("Poll Id", FieldType::Long)
                                             .AddField("Number", FieldType::Number)
                                             .AddField("Count", FieldType::Number)
                                             .AddField("Amount", FieldType::Money));
        // The folder name is kept as it stands, so each test that reads `file` also checks that
        // names outside Latin-1 survive being stored and opened.
        file = Home() + "/Läden €/STORE1.DTA"; // a folder outside Latin-1, made when missing
        // Stores the name in the settings before any test body runs, so `OpenDm` and the windows
        // start with a file on record unless a test writes `NoFileOnRecord` or "" over it.
        setting.Write(file);
    }

    // A PLU Z poll of area 1 of a recognised report class of another family.
    int SamPoll(const QString& machineId, int store, int machine, int z, std::optional<TDateTime> pollDate,
                std::optional<TDateTime> ecrDate, const QList<Sale>& sales)
    {
        TableCursor polls(GetDataAlias(), "AllPolls");
        polls.Open();
        polls.Append();
        // Every header field below is set through this helper, and all of them are fixed except
        // the machine, store, machine number and Z counter.
        const auto set = [&polls](const char* f, const QVariant& v) { polls.FieldByName(f).SetValue(v); };
        set("EcrRptClass", "tEcrRptSamPLU");
        set("Report Name", "PLU");
        set("EcrClass", "tEcrSam");
        set("Poll Type", "Z");
        set("Polled Area", "AREA 1");
        set("Machine Id", machineId);
        set("Store Number", store);
        set("Machine Number", machine);
        set("Z Counter", z);
        // A `nullopt` leaves the date field empty. The no-date test relies on this for "Poll Date"
        // and the empty-ECR-date test for "Ecr Date".
        if (pollDate)
            polls.FieldByName("Poll Date").SetAsDateTime(*pollDate);
        if (ecrDate)
            polls.FieldByName("Ecr Date").SetAsDateTime(*ecrDate);
        polls.Post();
        // The id is read after `Post`, once the row is stored, and each sale row below is tied to
        // it through its own "Poll Id".
        const int id = polls.FieldByName("Poll Id").AsInteger();
        TableCursor rows(GetDataAlias(), "tEcrRptSamPLU");
        rows.Open();
        for (const Sale& s : sales) {
            rows.Append();
            rows.FieldByName("Poll Id").SetAsInteger(id);
            rows.FieldByName("Number").SetAsFloat(s.Code);
            rows.FieldByName("Count").SetAsFloat(s.Count);
            rows.FieldByName("Amount").SetAsFloat(s.Amount);
            rows.Post();
        }
        return id;
    }
    // The "Poll Id" of every listed poll, in the grid's order.
    QStringList Listed(TdmInvtUpdate& dm)
    {
        QStringList ids;
        // The `IsEmpty` test keeps the loop from reading "Poll Id" when the updatable table has no
        // row at all, so an empty list comes back as an empty `QStringList`.
        for (dm.tblUpdatable.First(); !dm.tblUpdatable.Eof() && !dm.tblUpdatable.IsEmpty(); dm.tblUpdatable.Next())
            ids << dm.tblUpdatable.FieldByName("Poll Id").AsString();
        return ids;
    }
    std::unique_ptr<TdmInvtUpdate> OpenDm()
    {
        // The data module takes the fixture's setting and scripted dialogs, so every file choice
        // it makes goes through `invtDialogs`.
        auto dm = std::make_unique<TdmInvtUpdate>(setting, invtDialogs);
        dm->OpenTables();
        return dm;
    }
    // Reads `width` bytes as a little-endian integer from 60-byte record `recNo`. The loop runs
    // from the highest byte down. For example, bytes 0x29 0x00 at offset 34 give 41.
    static int64_t Le(const QByteArray& bytes, int recNo, int offset, int width)
    {
        int64_t v = 0;
        for (int i = width - 1; i >= 0; --i)
            v = (v << 8) | uint8_t(bytes[recNo * 60 + offset + i]);
        return v;
    }

    SettingsInvtFileName setting;
    ScriptedInvtDialogs invtDialogs;
    QString file;
};

TEST_F(InvtHome, APollIsHandedOverOnceWithItsSoldPlus)
{
    const TDateTime polled = At(3, 6);
    const int a = SamPoll("SAM-1", 7, 2, 41, polled, EncodeDate(2024, 3, 5),
                          {{123, 2, 3.50}, {4001, 0, 9.99}, {77, 1.5, 2.675}, {9, -1, -1.25}});
    const int other = SamPoll("SAM-2", 7, 3, 12, At(3, 7), EncodeDate(2024, 3, 7), {{5, 1, 1}});
    auto dm = OpenDm();
    EXPECT_EQ(ui.WaitTexts.last(), "Opening Tables.\nPlease Wait...");
    EXPECT_EQ(Listed(*dm), QStringList({QString::number(a), QString::number(other)}));

    // Puts the current row on poll `a`, the first listed, because OK hands over the current row
    // only.
    dm->tblUpdatable.First();
    dm->btnOkClick();
    EXPECT_EQ(ui.Messages, QStringList());
    EXPECT_EQ(Listed(*dm), QStringList({QString::number(other)}));
    // "Updated" keeps the machine id, store and machine number of the handed-over poll. The later
    // re-listing check depends on these values rather than on "Poll Id".
    EXPECT_EQ(Rows("SELECT \"Machine Id\" || ' ' || \"Store Number\" || ' ' || \"Machine Number\" FROM Updated"),
              QStringList({"SAM-1 7 2"}));

    const QByteArray bytes = ReadFile(file);
    ASSERT_EQ(bytes.size(), 6 * 60) << "control, header, three sales (count 0 left out), control";
    // The header record holds the store number (7) at offset 10 and the machine number (2) at
    // offset 12, two bytes each.
    EXPECT_EQ(Le(bytes, 1, 10, 2), 7);
    EXPECT_EQ(Le(bytes, 1, 12, 2), 2);
    // The first byte counts the characters that follow, 5 for "SAM-1".
    EXPECT_EQ(bytes.mid(60 + 14, 6), QByteArray("\5SAM-1"));
    // Dates pack the day into the low byte, the month into the next byte and the year into the
    // upper 16 bits. Here that is 5 | 3 << 8 | 2024 << 16.
    EXPECT_EQ(Le(bytes, 1, 23, 4), 5 | 3 << 8 | 2024LL << 16) << "ECR date";
    EXPECT_EQ(Le(bytes, 1, 27, 4), 6 | 3 << 8 | 2024LL << 16) << "poll date";
    EXPECT_EQ(Le(bytes, 1, 31, 2), 18 | 30 << 8) << "poll time";
    EXPECT_EQ(Le(bytes, 1, 34, 2), 41) << "Z counter";
    const QList<std::tuple<QByteArray, int64_t, int64_t>> sales = {
        {"\3" "123", 2000, 3500}, {"\2" "77", 1500, 2680}, {"\1" "9", -1000, -1250}};
    for (int i = 0; i < sales.size(); ++i) {
        const auto& [code, qty, amount] = sales[i];
        EXPECT_EQ(bytes.mid((2 + i) * 60 + 10, code.size()), code);
        // Sale records are numbered from 1 at offset 26, in the order they were written.
        EXPECT_EQ(Le(bytes, 2 + i, 26, 2), i + 1);
        EXPECT_EQ(Le(bytes, 2 + i, 28, 8), qty);
        EXPECT_EQ(Le(bytes, 2 + i, 36, 8), amount) << "2.675 is 268 hundredths";
    }

    // The same five values under a new "Poll Id" are not listed again.
    dm.reset();
    const int again = SamPoll("SAM-1", 7, 2, 41, polled, EncodeDate(2024, 3, 5), {{123, 2, 3.50}});
    dm = OpenDm();
    // The new poll has its own id yet is not listed, so the match against "Updated" is by the
    // header values and not by "Poll Id".
    EXPECT_NE(again, a);
    EXPECT_EQ(Listed(*dm), QStringList({QString::number(other)}));
}

TEST_F(InvtHome, ATecPluZPollIsListedButStopsWithTableError)
{
    const int plu = Poll("REG-B", "tEcrRptTecPLU", PluPoll({{4001, 250, 300}}, 12), At(3, 5));
    // A department poll, which the list should leave out.
    Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 100000, 300}}, 11), At(3, 4));
    auto dm = OpenDm();
    ASSERT_EQ(Listed(*dm), QStringList({QString::number(plu)})) << "only the PLU Z poll of area 1";
    EXPECT_EQ(dm->tblUpdatable.FieldByName("Machine Id").AsString(), "REG-B");

    dm->btnOkClick();
    // The TEC PLU poll is offered but not handed over. The poll stays listed, no file is created
    // and nothing is remembered.
    EXPECT_EQ(ui.Messages, QStringList({"Table Error"}));
    EXPECT_EQ(Listed(*dm), QStringList({QString::number(plu)}));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(Count("Updated"), 0);
    EXPECT_EQ(dm->tblAllPolls.RecordCount(), 1) << "the wanted kind shown again";
}

TEST_F(InvtHome, UpdateAllTriesEachPollOnceAndEnds)
{
    const int tec = Poll("REG-B", "tEcrRptTecPLU", PluPoll({{4001, 250, 300}}, 12), At(3, 5));
    const int good = SamPoll("SAM-1", 7, 2, 41, At(3, 6), At(3, 6), {{1, 1, 1}});
    const int noDate = SamPoll("SAM-2", 7, 3, 9, std::nullopt, At(3, 6), {{1, 1, 1}});
    auto dm = OpenDm();
    ASSERT_EQ(Listed(*dm).size(), 3);
    // "Update All": each listed poll is tried once. Failures are reported in list order and do not
    // stop the later polls.
    dm->Button1Click();
    EXPECT_EQ(ui.Messages, QStringList({"Table Error", QStringLiteral("Poll %1 of SAM-2 has no Poll Date; it was not "
                                                                      "handed over.")
                                                           .arg(noDate)}));
    // Only the handed-over poll leaves the list. The two failures keep their order.
    EXPECT_EQ(Listed(*dm), QStringList({QString::number(tec), QString::number(noDate)}));
    // Four records: control, header, one sale, control.
    EXPECT_EQ(ReadFile(file).size(), 4 * 60) << "the good poll's block alone";
    EXPECT_EQ(Count("Updated"), 1);
    EXPECT_NE(good, 0);
}

TEST_F(InvtHome, AWriteFailureInTheMiddleOfAPollChangesNothing)
{
    SamPoll("SAM-1", 7, 2, 41, At(3, 6), At(3, 6), {{1, 1, 1}});
    const int second = SamPoll("SAM-1", 7, 2, 42, At(3, 7), At(3, 7), {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    auto dm = OpenDm();
    dm->btnOkClick();
    const QByteArray before = ReadFile(file);
    // After the first poll the file holds control, header, one sale and control.
    ASSERT_EQ(before.size(), 4 * 60);

    class FailingFile : public TInvtFile {
    public:
        using TInvtFile::TInvtFile;

    protected:
        // The fourth `WriteAt` call returns false, and because of the short-circuit `&&` that
        // record is never written. The expected message names the second sale as the failing step.
        bool WriteAt(int64_t recNo, const QByteArray& rec) override { return ++writes != 4 && TInvtFile::WriteAt(recNo, rec); }
        int writes = 0;
    };
    // `MakeFile` is the factory the data module uses to open the output file, so swapping it
    // injects the failing writer for the next OK.
    dm->MakeFile = [](const QString& name) { return std::make_unique<FailingFile>(name); };
    dm->btnOkClick();
    EXPECT_EQ(ui.Messages, QStringList({"PutPolUpdtFl 2005"})) << "the second sale";
    // The failure rolls back the whole poll: the file is byte-for-byte as before, the poll is
    // still listed and "Updated" is unchanged.
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(Listed(*dm), QStringList({QString::number(second)}));
    EXPECT_EQ(Count("Updated"), 1);

    // Without the failure the poll goes over.
    dm->MakeFile = [](const QString& name) { return std::make_unique<TInvtFile>(name); };
    dm->btnOkClick();
    // Eight records: the four from before plus the second poll's header and three sales. The
    // control records bracket the file rather than each poll. This matches the six records of a
    // single three-sale poll in the first test.
    EXPECT_EQ(ReadFile(file).size(), 8 * 60);
    EXPECT_EQ(Listed(*dm), QStringList());
    EXPECT_EQ(Count("Updated"), 2);
    dm->btnOkClick();
    EXPECT_EQ(ui.Messages.size(), 1) << "nothing listed: OK does nothing";
    // A poll already handed over is refused when asked for directly by id, with the message below.
    EXPECT_FALSE(dm->UpdatePoll(second));
    EXPECT_EQ(ui.Messages.last(), "No more non-updated polls.");
}

TEST_F(InvtHome, AnEmptyEcrDateIsWrittenAsThePollDateAndRemembered)
{
    SamPoll("SAM-1", 7, 2, 41, At(3, 6), std::nullopt, {{1, 1, 1}});
    auto dm = OpenDm();
    dm->btnOkClick();
    const QByteArray bytes = ReadFile(file);
    // With no ECR date, the header's ECR date field gets the same packed value as its poll date.
    EXPECT_EQ(Le(bytes, 1, 23, 4), Le(bytes, 1, 27, 4));
    dm = OpenDm();
    EXPECT_EQ(Listed(*dm), QStringList()) << "found in \"Updated\" with its empty date";
}

TEST_F(InvtHome, WithoutAFileNothingIsWritten)
{
    const int id = SamPoll("SAM-1", 7, 2, 41, At(3, 6), At(3, 6), {{1, 1, 1}});
    // With no file on record, OK first asks through "Change File Name", then reports that the file
    // was not opened.
    setting.Write(NoFileOnRecord);
    auto dm = OpenDm();
    dm->btnOkClick();
    EXPECT_EQ(invtDialogs.Asked, QStringList({"change"}));
    EXPECT_EQ(ui.Messages, QStringList({"File Was Not Opened Correctly"}));
    EXPECT_EQ(Listed(*dm), QStringList({QString::number(id)}));

    // A long path is used whole.
    const QString deep = Home() + "/" + QString("folder-of-the-shop/").repeated(6) + "STORE.DTA";
    // The path is over 79 characters, and the file at the full path must exist afterwards.
    ASSERT_GT(deep.size(), 79);
    setting.Write(deep);
    dm->btnOkClick();
    EXPECT_EQ(ReadFile(deep).size(), 4 * 60);
}

// ---- the windows ------------------------------------------------------------------

void render(QWidget& w, const char* name)
{
    // `RUV_TEST_BINARY_DIR` is a string literal joined at compile time, so every PNG lands in the
    // build folder under the given name.
    const QString path = QStringLiteral(RUV_TEST_BINARY_DIR "/") + QLatin1String(name);
    EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
}

TEST_F(InvtHome, TheWindowAsksForAFileAndClosesWithoutOne)
{
    setting.Write(NoFileOnRecord);
    {
        // With no file on record and a scripted "change" that does nothing, the window is not
        // created.
        TfrmInvtUpdt fm(nullptr, &setting, &invtDialogs);
        EXPECT_FALSE(fm.Created());
        EXPECT_EQ(invtDialogs.Asked, QStringList({"change"}));
    }
    // Through the command, with the real windows: Cancel in "Change File Name".
    ASSERT_TRUE(Effector().Offered(TEffectorCommand::DoExports));
    bool asked = false;
    // `WhenModal` runs the lambda on the real "Change File Name" dialog once it is shown modally.
    // The dialog must have no close button and is cancelled.
    WhenModal<TfrmChangeFile>([&asked](TfrmChangeFile* fm) {
        asked = fm->windowTitle() == "Change File Name" && !(fm->windowFlags() & Qt::WindowCloseButtonHint);
        fm->btnCancel->click();
    });
    Effector().Run(TEffectorCommand::DoExports);
    EXPECT_TRUE(asked);
    // After the cancel no inventory window is left, and the setting still says no file is on
    // record.
    EXPECT_EQ(TfrmInvtUpdt::Current(), nullptr);
    EXPECT_EQ(setting.Read(), NoFileOnRecord);

    // An empty name kept: the window opens and "Select Poll" asks for a file.
    setting.Write("");
    TfrmInvtUpdt fm(nullptr, &setting, &invtDialogs);
    EXPECT_TRUE(fm.Created());
    fm.btnOutput->click();
    EXPECT_EQ(ui.Messages, QStringList({"Specify a file to write to."}));
}

TEST_F(InvtHome, TheChangeFileDialogKeepsTheChosenFile)
{
    // The one answer the browse will give.
    invtDialogs.Files = {Home() + "/chosen/SHOP.DTA"};
    TfrmChangeFile fm(setting, invtDialogs);
    fm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
    // OK with an empty edit shows a message and keeps the dialog open without writing the setting.
    fm.btnOK->click();
    EXPECT_EQ(ui.Messages, QStringList({"Please enter a File Name"}));
    EXPECT_TRUE(fm.isVisible());
    EXPECT_EQ(setting.Read(), file) << "nothing written";

    fm.btnBrowse->click();
    EXPECT_EQ(fm.edtOutFile->text(), Home() + "/chosen/SHOP.DTA");
    render(fm, "inventory-change-file.png");
    fm.btnOK->click();
    EXPECT_EQ(fm.result(), QDialog::Accepted);
    // The choice is stored under "CVInvtUpdate" / "File Name", which is where `setting.Read` finds
    // it.
    EXPECT_EQ(OpenSettings("CVInvtUpdate")->ReadString("File Name", ""), Home() + "/chosen/SHOP.DTA");

    // Any name is kept (as its UTF-8 bytes); a Latin-1 name of an older program reads as it stands.
    for (const QString& name : {Home() + "/Läden €/Ω.DTA", QString("C:\\Läden\\X.DTA")}) {
        fm.edtOutFile->setText(name);
        fm.btnOK->click();
        EXPECT_EQ(setting.Read(), name);
    }
    // Writes the raw value directly, as an older program would, to check that it reads back
    // unchanged.
    OpenSettings("CVInvtUpdate")->WriteString("File Name", "C:\\Läden\\X.DTA");
    EXPECT_EQ(setting.Read(), "C:\\Läden\\X.DTA");
}

TEST_F(InvtHome, TheWindowsHandAPollOver)
{
    const int id = SamPoll("SAM-ÄÖ-€", 7, 2, 41, At(3, 6), At(3, 6), {{123, 2, 3.5}});
    TfrmInvtUpdt fm(nullptr, &setting, &invtDialogs);
    ASSERT_TRUE(fm.Created());
    fm.show();
    EXPECT_EQ(fm.windowTitle(), "Corvane Interface To Pellham Inventory");
    EXPECT_EQ(fm.edtOutFile->text(), file);
    EXPECT_TRUE(fm.edtOutFile->isReadOnly());
    render(fm, "inventory-window.png");
    fm.btnOutput->click();
    // "Select Poll" hands the shown file name to the dialogs' `SelectPoll`.
    EXPECT_EQ(invtDialogs.Asked, QStringList({"select " + file}));

    // "Change File": the name shown again.
    invtDialogs.OnChangeFile = [this] { setting.Write(Home() + "/OTHER.DTA"); };
    fm.Button1->click();
    EXPECT_EQ(fm.edtOutFile->text(), Home() + "/OTHER.DTA");
    // Restores the name so the select window and the file check use `file`.
    setting.Write(file);

    TfrmSelectPoll select(file, setting, invtDialogs);
    select.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&select));
    EXPECT_EQ(select.lblFile->text(), file);
    EXPECT_EQ(select.DBGrid1->model()->rowCount(), 1);
    render(select, "inventory-select-poll.png");
    // A cell of the only row. Column 1 is used for the click point.
    const QModelIndex row = select.DBGrid1->model()->index(0, 1);
    // A double click: the first click chooses the row, the second hands it over.
    const QPoint at = select.DBGrid1->visualRect(row).center();
    // The first click makes the row current. The press, double click and release that follow make
    // up the double click that hands the poll over.
    QTest::mouseClick(select.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(select.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(select.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(select.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(ui.Messages, QStringList());
    EXPECT_EQ(select.DBGrid1->model()->rowCount(), 0);
    const QByteArray bytes = ReadFile(file);
    ASSERT_EQ(bytes.size(), 4 * 60);
    // Only the first 8 characters are kept. "Ä" and "Ö" become their Latin-1 bytes and "€" becomes
    // '?'.
    EXPECT_EQ(bytes.mid(60 + 14, 9), QByteArray("\x08SAM-\xC4\xD6-?")) << "the id's first 8 characters, as Latin-1";
    EXPECT_NE(id, 0);
    select.btnCancel->click();
    EXPECT_EQ(select.result(), QDialog::Rejected);
}

TEST_F(InvtHome, TheExportsCommandShowsOneWindow)
{
    // `Execute` shows the window without a modal loop, and `Current` returns that window.
    TfrmInvtUpdt::Execute(nullptr);
    TfrmInvtUpdt* shown = TfrmInvtUpdt::Current();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    Effector().Run(TEffectorCommand::DoExports);
    EXPECT_EQ(TfrmInvtUpdt::Current(), shown) << "brought up again";
    shown->close();
    // Runs the pending deferred deletes, which is how the closed window is freed before `Current`
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfrmInvtUpdt::Current(), nullptr) << "freed when closed";
}

} // namespace
