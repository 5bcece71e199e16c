// The program type base: the program's table in the program database,
// receiving a block file into it (all or nothing), writing it back as a send
// file, and the maintenance screen.

#include "BaseTestTypes.h"
#include "BlockFile.h"
#include "ScriptedEcrForms.h"
#include "Failure.h"
#include "GlobalValues.h"
#include "RecordingUi.h"
#include "StorageHome.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

// Each test gets its own storage home, registered test types and freshly reset static counters on
// the test item program.
class EcrPrgBase : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterBaseTestTypes();
        // The program keeps its hooks and counters in static members, so they are reset before and
        // after each test to keep tests from seeing one another's settings.
        tEcrPrgTestItem::Reset();
    }
    void TearDown() override
    {
        tEcrPrgTestItem::Reset();
        StorageHome::TearDown();
    }

    // Builds a path inside the test's home folder.
    QString File(const QString& name) const { return QDir(Home()).filePath(name); }
    Database& Prog()
    {
        // Makes sure the program database is open before handing it back, so Rows can query it at
        // any point.
        OpenProgDatabase();
        return OpenDatabase(ProgDatabaseName);
    }
    // The rows of a program table as "Number Code Price Name Active".
    QStringList Rows(const QString& table)
    {
        QStringList out;
        // Rows are read in Number order, so the expected lists below are in Number order.
        QSqlQuery q = Prog().Exec(QStringLiteral("SELECT \"Number\", \"Code\", \"Price\", \"Name\", \"Active\" FROM \"%1\" "
                                                 "ORDER BY \"Number\"")
                                      .arg(table));
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toString())
                       .arg(q.value(4).toInt());
        return out;
    }

    // Records the messages and progress steps the code under test sends to the user interface.
    RecordingUi ui;
};

// Covers a negative price, a large price, a name with "~", an empty name and inactive rows.
const std::vector<TestItem> kFirst = {{1, 150, "Apple", true}, {2, -75, "Pear", false}, {3, 99999, "Plum~", true},
                                      {4, 0, "", false}};
const std::vector<TestItem> kSecond = {{10, 1234, "Bread", true}, {11, 5, "Milk", true}};

// Writes a 32-bit little-endian integer, the form in which block files store their block count and
// each block's byte length.
QByteArray le32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

QByteArray raw(const QString& path)
{
    QFile f(path);
    // EXPECT is used because ASSERT cannot return from a function that returns a value; a failed
    // open yields empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT here leaves only writeRaw, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// A receive replaces the table of the program's current set with the rows of every block, stamps
// LastSvd and closes the table again.
TEST_F(EcrPrgBase, ReceivesIntoTheTableOfItsProgramSet)
{
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    const QString work = File("RuvelloWORKFILE1.ECR");
    WriteBlockFile(work, {ItemBlock(kFirst), ItemBlock(kSecond)});

    const TDateTime before = Now();
    items.SaveFromWorkFile(work);
    EXPECT_GE(items.LastSvd, before);
    // Worked example: item {1, 150, "Apple", true} becomes "1 1 1.5 Apple 1", with Number 1, Code
    // 1, Price 150 / 100 and Active 1; the empty name gives two spaces in "4 4 0  0".
    const QStringList received = {"1 1 1.5 Apple 1", "2 2 -0.75 Pear 0", "3 3 999.99 Plum~ 1", "4 4 0  0",
                                  "5 10 12.34 Bread 1", "6 11 0.05 Milk 1"};
    EXPECT_EQ(Rows("Default.tEcrPrgTestItem"), received);
    EXPECT_FALSE(items.Table->Active()) << "the table is closed after the receive";
    // Two blocks give a meter stepped at 50% and 100%.
    EXPECT_EQ(ui.ProgressLog, QStringList({"open Save Progress", "50%", "100%", "close"}));

    // Another program set keeps its rows in its own table, in the same folder.
    items.SetPrgId(QStringLiteral("Store2"));
    WriteBlockFile(work, {ItemBlock(kSecond)});
    items.SaveFromWorkFile(work);
    // The new set's rows are numbered from 1 again, and the Default table keeps its rows.
    EXPECT_EQ(Rows("Store2.tEcrPrgTestItem"), QStringList({"1 10 12.34 Bread 1", "2 11 0.05 Milk 1"}));
    EXPECT_EQ(Rows("Default.tEcrPrgTestItem"), received);
    // All set tables share one database file in the "Program Data" folder.
    EXPECT_TRUE(QFileInfo::exists(GetAliasPath(ProgDatabaseName) + "/tables.sqlite"));
    EXPECT_TRUE(GetAliasPath(ProgDatabaseName).endsWith("/Program Data"));
}

// Each case has a good first block followed by a bad one; the previous rows, LastSvd and a closed
// table afterwards show that nothing of a failed receive is kept.
TEST_F(EcrPrgBase, AFailingBlockLeavesThePreviousRowsAndLastSvd)
{
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    const QString work = File("w.ECR");
    WriteBlockFile(work, {ItemBlock(kFirst)});
    items.SaveFromWorkFile(work);
    const QStringList before = Rows("Default.tEcrPrgTestItem");
    const TDateTime saved = items.LastSvd;

    struct Case {
        const char* what;
        std::vector<QByteArray> blocks;
        QString failure;
    };
    const QByteArray cut = ItemBlock(kSecond).left(20); // not a whole number of records
    const Case cases[] = {
        {"second block cut short", {ItemBlock(kSecond), cut}, "Block Size Mismatch, got: 20  expecting: 48"},
        {"too many records", {ItemBlock(kSecond), ItemBlock({kFirst[0], kFirst[1], kFirst[2], kFirst[3], kFirst[0]})},
         "Block Size Mismatch, got: 60  expecting: 48"},
        {"block longer than the buffer", {ItemBlock(kSecond), QByteArray(6002, '\0')},
         "Block of 6002 bytes is longer than the 6001-byte block buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBlockFile(work, c.blocks);
        // FailureOf runs the call and returns the message of the failure it raised.
        EXPECT_EQ(FailureOf([&] { items.SaveFromWorkFile(work); }), c.failure);
        EXPECT_EQ(Rows("Default.tEcrPrgTestItem"), before);
        EXPECT_EQ(items.LastSvd, saved);
        EXPECT_FALSE(items.Table->Active());
    }
    // A damaged file is refused before the table is touched.
    writeRaw(work, le32(2) + le32(24) + ItemBlock(kSecond) + le32(90) + QByteArray(3, 'x'));
    // The second block claims 90 bytes, but only 3 remain in the file.
    EXPECT_TRUE(FailureOf([&] { items.SaveFromWorkFile(work); }).contains("runs past the end of the file"));
    EXPECT_EQ(Rows("Default.tEcrPrgTestItem"), before);

    // The table works on after the failures.
    WriteBlockFile(work, {ItemBlock(kSecond)});
    items.SaveFromWorkFile(work);
    // Two rows show that the table can still be written after the failed receives.
    EXPECT_EQ(Rows("Default.tEcrPrgTestItem").size(), 2);
}

TEST_F(EcrPrgBase, TheEndOfTheFileNotItsCountEndsTheReceive)
{
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    const QString work = File("w.ECR");

    // Count 3, five blocks (one of them empty: counted, not handed on).
    QByteArray bytes = le32(3);
    // The empty block is the third of the five; the Number column of the expected rows is not
    // consecutive.
    for (const QByteArray& b : {ItemBlock({kFirst[0]}), ItemBlock({kFirst[1]}), QByteArray(), ItemBlock({kFirst[2]}),
                                ItemBlock({kFirst[3]})})
        bytes += le32(int32_t(b.size())) + b;
    writeRaw(work, bytes);
    items.SaveFromWorkFile(work);
    EXPECT_EQ(Rows("Default.tEcrPrgTestItem"),
              QStringList({"1 1 1.5 Apple 1", "5 2 -0.75 Pear 0", "13 3 999.99 Plum~ 1", "17 4 0  0"}));
    // BlockNo counts all five blocks, the empty one included, even though the count says 3.
    EXPECT_EQ(items.BlockNo, 5);
    // The meter is sized by the count of 3, so it shows thirds.
    EXPECT_EQ(ui.ProgressLog, QStringList({"open Save Progress", "33%", "66%", "100%", "close"}));

    // Count 0 and no blocks: the table is emptied and the save stamped.
    ui.ProgressLog.clear();
    // LastSvd is cleared so that the next check can see it being stamped again.
    items.LastSvd = 0;
    writeRaw(work, le32(0));
    items.SaveFromWorkFile(work);
    EXPECT_TRUE(Rows("Default.tEcrPrgTestItem").isEmpty());
    // An empty receive still stamps the save time.
    EXPECT_GT(items.LastSvd, 0);
    EXPECT_TRUE(ui.ProgressLog.isEmpty()) << "no meter for fewer than two blocks";
}

// A new send file holds exactly the blocks that were received, byte for byte, and stamps LastSnt.
TEST_F(EcrPrgBase, SendFileBlocksMatchTheReceivedOnes)
{
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    const QString work = File("w.ECR"), send = File("send.ECR");
    const std::vector<QByteArray> blocks = {ItemBlock(kFirst), ItemBlock(kSecond)};
    WriteBlockFile(work, blocks);
    items.SaveFromWorkFile(work);

    const TDateTime before = Now();
    items.WriteSendFile(send, true);
    EXPECT_EQ(ReadBlockFile(send), blocks);
    EXPECT_EQ(raw(send), raw(work));
    EXPECT_GE(items.LastSnt, before);
    EXPECT_FALSE(items.Table->Active());

    // An empty program gives a file of count 0.
    WriteBlockFile(work, {});
    items.SaveFromWorkFile(work);
    items.WriteSendFile(send, true);
    // With no rows, the whole file is just a count of 0.
    EXPECT_EQ(raw(send), le32(0));
}

// When continuing, records go into the last block until it holds as many as a full block, which is
// 48 bytes here, and the file is cut after the last block written.
TEST_F(EcrPrgBase, ContinuedSendFileGoesOnFillingItsLastBlockAndEndsAtTheLastBlockWritten)
{
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    const QString work = File("w.ECR"), send = File("send.ECR");
    WriteBlockFile(work, {ItemBlock({kSecond[0], kSecond[1], kFirst[0]})});
    items.SaveFromWorkFile(work); // three rows

    // An earlier program of two blocks, the last holding one record, and
    // bytes of a third block its count does not cover.
    const QByteArray earlier1 = ItemBlock(kFirst), earlier2 = ItemBlock({kFirst[1]});
    const QByteArray stray = le32(5) + QByteArray("stray");
    writeRaw(send, le32(2) + le32(48) + earlier1 + le32(12) + earlier2 + stray);
    // Worked example: earlier2 holds one 12-byte record; the three rows fill it to four records,
    // or 48 bytes; the count stays 2 and the stray bytes are dropped.
    items.WriteSendFile(send, false);
    EXPECT_EQ(ReadBlockFile(send),
              std::vector<QByteArray>({earlier1, ItemBlock({kFirst[1], kSecond[0], kSecond[1], kFirst[0]})}));
    EXPECT_EQ(BlockFileReader(send).Count(), 2);

    // A program that produces no block leaves the count and the last block as they were.
    writeRaw(send, le32(2) + le32(48) + earlier1 + le32(12) + earlier2 + stray);
    WriteBlockFile(work, {});
    items.SaveFromWorkFile(work);
    items.WriteSendFile(send, false);
    // The stray bytes are still cut, even though nothing was added.
    EXPECT_EQ(raw(send), le32(2) + le32(48) + earlier1 + le32(12) + earlier2);

    // Continuing a file whose count is 0 writes right after the count.
    WriteBlockFile(work, {ItemBlock(kSecond)});
    items.SaveFromWorkFile(work);
    writeRaw(send, le32(0));
    // From a count of 0, the rows start a first block straight after the count, and the count
    // becomes 1.
    items.WriteSendFile(send, false);
    EXPECT_EQ(ReadBlockFile(send), std::vector<QByteArray>({ItemBlock(kSecond)}));
    EXPECT_EQ(BlockFileReader(send).Count(), 1);
}

// For a new file and for a continued one alike, a failed send leaves the earlier file unchanged,
// LastSnt unset and the table closed.
TEST_F(EcrPrgBase, AFailingSendLeavesTheFileAsItWas)
{
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    const QString work = File("w.ECR"), send = File("send.ECR");
    WriteBlockFile(work, {ItemBlock(kFirst), ItemBlock(kSecond)});
    items.SaveFromWorkFile(work);
    const QByteArray earlier = le32(1) + le32(12) + ItemBlock({kFirst[3]});
    writeRaw(send, earlier);

    // A price the 3-byte field cannot hold makes the second block fail.
    TableCursor& t = items.OpenPrgTable();
    // The last row is edited so that the first block encodes and only the second block fails.
    t.Last();
    t.Edit();
    t.FieldByName("Price").SetAsFloat(123456.78);
    t.Post();
    t.Close();
    for (bool isNew : {true, false}) {
        EXPECT_EQ(FailureOf([&] { items.WriteSendFile(send, isNew); }), "Range check error");
        EXPECT_EQ(raw(send), earlier);
        EXPECT_EQ(items.LastSnt, 0);
        EXPECT_FALSE(items.Table->Active());
    }
}

// The first open creates the table and fills its defaults; later opens only check the table
// definition; changing the set moves to that set's own table.
TEST_F(EcrPrgBase, TheTableIsCreatedWithItsDefaultsOnceAndCheckedOnEveryOpen)
{
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    // Three default rows are put in when the table is first created.
    tEcrPrgTestItem::DefaultRows = 3;

    TableCursor& t = items.OpenPrgTable();
    // The recreate hook runs once, when the table is first created.
    EXPECT_EQ(tEcrPrgTestItem::BeforeRecreateCalls, 1);
    EXPECT_EQ(tEcrPrgTestItem::FillDefaultsCalls, 1);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.TableName(), "Default.tEcrPrgTestItem");
    EXPECT_EQ(t.DatabaseName(), ProgDatabaseName);

    // While open, the same table comes back on its first row with its save hooks cleared.
    t.AfterPost = [](TableCursor&) {};
    t.AfterDelete = [](TableCursor&) {};
    t.Last();
    // Opening while open returns the same cursor, moves it to the first row and clears both
    // after-hooks.
    TableCursor& again = items.OpenPrgTable();
    EXPECT_EQ(&again, &t);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_FALSE(t.AfterPost);
    EXPECT_FALSE(t.AfterDelete);

    // Opened again, the existing table gets no defaults but its definition is checked.
    t.Close();
    // Adding a field to the definition shows that an existing table is brought up to the
    // definition on open while keeping its rows.
    tEcrPrgTestItem::ExtraField = true;
    TableCursor& reopened = items.OpenPrgTable();
    EXPECT_EQ(&reopened, &t);
    EXPECT_EQ(tEcrPrgTestItem::FillDefaultsCalls, 1);
    EXPECT_NE(t.FindField("Extra"), nullptr);
    EXPECT_EQ(t.RecordCount(), 3);

    // A new program set identifier moves the open table to the set's own table.
    items.SetPrgId(QStringLiteral("Store2"));
    TableCursor& store2 = items.OpenPrgTable();
    EXPECT_EQ(store2.TableName(), "Store2.tEcrPrgTestItem");
    // The new set's table is created and filled with defaults, which is the second fill in this
    // test.
    EXPECT_EQ(tEcrPrgTestItem::FillDefaultsCalls, 2);
    store2.Close();
}

// If filling the defaults fails, the new table is dropped and the cursor closed, so a later open
// creates it again.
TEST_F(EcrPrgBase, ATableWhoseDefaultsFailIsNotLeftBehind)
{
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    tEcrPrgTestItem::DefaultRows = 3;
    tEcrPrgTestItem::FailInDefaults = true;
    EXPECT_EQ(FailureOf([&] { items.OpenPrgTable(); }), "No default rows");
    // The created table does not survive the failure.
    EXPECT_FALSE(Prog().TableExists("Default.tEcrPrgTestItem"));
    EXPECT_FALSE(items.Table->Active());

    tEcrPrgTestItem::FailInDefaults = false;
    // With the failure switched off, the next open creates the table and fills it normally.
    EXPECT_EQ(items.OpenPrgTable().RecordCount(), 3);
    items.Table->Close();
}

// CheckTables takes exactly one bool; an empty list, a string and an integer are each rejected
// with the same message.
TEST_F(EcrPrgBase, CheckTablesParametersAndDefinitionErrors)
{
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    for (const QVariantList& bad : {QVariantList{}, QVariantList{QStringLiteral("False")}, QVariantList{0}})
        EXPECT_EQ(FailureOf([&] { items.CheckTables(bad); }), "CheckTables invalid parameter");

    // Without a folder the program database is used.
    items.CheckTables({false});
    // Passing false uses the program database and creates the table there.
    EXPECT_TRUE(Prog().TableExists("Default.tEcrPrgTestItem"));

    // The plain base defines no table: the engine's error is raised.
    tEcrPrg plain;
    plain.Create(nullptr);
    // The base program defines no fields, so opening its table fails with the database engine's
    // own message.
    EXPECT_EQ(FailureOf([&] { plain.OpenPrgTable(); }), "Table Default.tEcrPrg: no fields");
}

namespace {

// An empty registered class that serves only as a screen class name for the scripted forms.
class TfrmTestItemMnt : public TObject {
    RUV_CLASS(TfrmTestItemMnt, TObject)
};

// A test program that names the same screen for both maintenance and options.
class tEcrPrgTestScreens : public tEcrPrgTestItem {
    RUV_CLASS(tEcrPrgTestScreens, tEcrPrgTestItem)
    TClassRef MaintFormClass() const override { return TfrmTestItemMnt::StaticClass(); }
    TClassRef PrgOptFrmClass() const override { return TfrmTestItemMnt::StaticClass(); }
};

} // namespace

// With no maintenance screen, Maintain shows "Not Implemented" and MntPrgOpts returns true; with
// one, the scripted screen is shown over the open table, and the table is closed afterwards.
TEST_F(EcrPrgBase, MaintainShowsTheScreenOverTheOpenTable)
{
    TestRegister reg;
    tEcrPrgTestItem::DefaultRows = 2;
    ScriptedEcrForms forms;

    // No maintenance screen: "Not Implemented", and the table is closed again.
    reg.Items().Maintain();
    EXPECT_EQ(ui.Messages, QStringList({"Not Implemented"}));
    EXPECT_TRUE(forms.Log.isEmpty());
    EXPECT_FALSE(reg.Items().Table->Active());
    EXPECT_TRUE(reg.Items().MntPrgOpts());

    tEcrPrgTestScreens screens;
    screens.Create(reg.Model.get());
    screens.Maintain();
    // The log records the screen class, the program's display name, the table and its two default
    // rows.
    EXPECT_EQ(forms.Log, QStringList({"maint TfrmTestItemMnt \"Test Item\" Default.tEcrPrgTestScreens rows 2"}));
    ASSERT_NE(screens.Maint, nullptr);
    EXPECT_EQ(screens.Maint->Prg, &screens);
    // The maintenance form points back to its program and is owned by it.
    EXPECT_EQ(screens.Maint->Owner(), &screens);
    EXPECT_FALSE(screens.Table->Active());

    forms.OptAnswer = false;
    // MntPrgOpts returns the answer of the options screen, here false.
    EXPECT_FALSE(screens.MntPrgOpts());
    EXPECT_EQ(forms.Log.last(), "options TfrmTestItemMnt \"Test Item\"");
}
