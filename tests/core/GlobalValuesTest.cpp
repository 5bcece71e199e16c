/*
 * Checks the global storage helpers against a throwaway home directory. The shared object database
 * opens once and closes only when no object file still uses it. A failed open shows one message,
 * calls the terminate hook and can be tried again. Aliases resolve to folders, and an alias map
 * file can move them. The settings file name and its section lookup follow their own rule. Each
 * test installs a terminate hook that only counts calls, and TearDown resets the user count and
 * closes the database, so every test starts with nothing open.
 */
#include "GlobalValues.h"
#include "Locations.h"
#include "RecordingUi.h"
#include "StorageHome.h"

#include <QDir>
#include <QFile>

namespace {

// Fixture on top of StorageHome that adds a termination counter and a helper for placing raw files
// where the code under test will look.
class GlobalValuesTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        // The hook only counts, so a failed open can be checked without ending the process.
        // TearDown removes it again.
        SetApplicationTerminate([this] { ++terminations; });
    }
    void TearDown() override
    {
        // The user count is zeroed first so that CloseObjectDatabase really releases the database.
        // ObjectDatabaseLifetime shows it stays open while the count is non-zero.
        ObjectDatabaseUsers = 0;
        CloseObjectDatabase();
        SetApplicationTerminate(nullptr);
        StorageHome::TearDown();
    }
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        // Parent folders are created first, so a file can be placed under data/ or beside the
        // alias map before anything else has made those folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // ASSERT_TRUE returns only from this helper. The calling test goes on and fails on its
        // later expectations.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    int terminations = 0;
};

} // namespace

TEST_F(GlobalValuesTest, ObjectDatabaseLifetime)
{
    EXPECT_EQ(GetDataAlias(), "CV_TEC_DATA");
    EXPECT_EQ(GlobalObjectDatabase, nullptr);
    OpenObjectDatabase();
    ASSERT_NE(GlobalObjectDatabase, nullptr);
    // The pointer is kept to show that a second open, and a close while users remain, both leave
    // the same instance in place.
    TObjectDatabase* first = GlobalObjectDatabase;
    OpenObjectDatabase();
    EXPECT_EQ(GlobalObjectDatabase, first) << "later calls do nothing";
    EXPECT_TRUE(QFile::exists(Home() + "/data/tables.sqlite"));

    ObjectDatabaseUsers = 1;
    CloseObjectDatabase();
    EXPECT_EQ(GlobalObjectDatabase, first) << "an object file still uses it";
    ObjectDatabaseUsers = 0;
    CloseObjectDatabase();
    EXPECT_EQ(GlobalObjectDatabase, nullptr);
    // A close with nothing open must simply return.
    CloseObjectDatabase(); // nothing to close
}

TEST_F(GlobalValuesTest, AFailedOpenIsReportedAndTriedAgain)
{
    RecordingUi ui;
    const QString file = Home() + "/data/tables.sqlite";
    // 4096 bytes of 'x' make a file that exists but is not an SQLite database, so the open fails
    // instead of creating a fresh file.
    writeFile(file, QByteArray(4096, 'x'));
    OpenObjectDatabase();
    EXPECT_EQ(GlobalObjectDatabase, nullptr);
    // One termination and one message: the hook takes the place of ending the program.
    EXPECT_EQ(terminations, 1);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].startsWith("Got Error: Cannot open the database " + file + ": file is not a database"))
        << ui.Messages[0].toStdString();
    EXPECT_TRUE(ui.Messages[0].endsWith(".   Can not find DB.  Program will terminate."));

    // With the bad file gone, the open creates a new database, and no second message appears.
    QFile::remove(file);
    OpenObjectDatabase();
    EXPECT_NE(GlobalObjectDatabase, nullptr) << "a second call opens it";
    EXPECT_EQ(ui.Messages.size(), 1);
}

TEST_F(GlobalValuesTest, AliasesAndTheProgramDatabase)
{
    // Alias lookup ignores case: the lower-case name still resolves to the data folder.
    EXPECT_EQ(GetAliasPath("cv_tec_data"), Home() + "/data");
    // An unknown alias must throw EDBEngineError with DbeUnknownDatabase. ADD_FAILURE marks the
    // case where nothing is thrown.
    try {
        GetAliasPath("Nowhere");
        ADD_FAILURE();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), DbeUnknownDatabase);
        EXPECT_EQ(e.Message(), "Unknown database: Nowhere");
    }
    EXPECT_FALSE(ProgDatabaseOpen());
    OpenProgDatabase();
    EXPECT_TRUE(ProgDatabaseOpen());
    EXPECT_EQ(GetAliasPath(ProgDatabaseName), Home() + "/data/Program Data");
    EXPECT_TRUE(QFile::exists(Home() + "/data/Program Data/tables.sqlite"));

    // The installer's alias map moves the data alias elsewhere.
    CloseAllDatabases();
    writeFile(AliasMapFile(), "[Aliases]\nCV_TEC_DATA=" + (Home() + "/store").toUtf8() + "\n");
    EXPECT_EQ(GetAliasPath("CV_TEC_DATA"), Home() + "/store");
    OpenProgDatabase();
    EXPECT_EQ(GetAliasPath("ProgDatabase"), Home() + "/store/Program Data");
}

TEST_F(GlobalValuesTest, SettingsFileByTheEngineRule)
{
    // Without an alias map the settings file is ipte626.cgr in the home folder. Once a map exists,
    // it becomes ipte624.cgr.
    EXPECT_EQ(SettingsFileName(), Home() + "/ipte626.cgr");
    {
        std::unique_ptr<SettingsFile> s = OpenSettings("History");
        // Reading absent keys returns the given defaults and writes none of them, so only the
        // section header reaches the file.
        EXPECT_EQ(s->ReadInteger("InitRetry", 1), 1);
        EXPECT_EQ(s->ReadInteger("WaitTime", 30), 30);
        EXPECT_FALSE(s->ReadBool("AppendCommErr", false));
    }
    QFile f(Home() + "/ipte626.cgr");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[History]\n")) << "the section header is left behind";

    writeFile(AliasMapFile(), "[Aliases]\n");
    EXPECT_EQ(SettingsFileName(), Home() + "/ipte624.cgr");
    // Section and key lookups ignore case, and False is read correctly from CRLF lines. The
    // default of true would show a missed key.
    writeFile(Home() + "/ipte624.cgr", "[reports]\r\nZero Skip=False\r\n");
    EXPECT_FALSE(OpenSettings("Reports")->ReadBool("Zero Skip", true));
    EXPECT_FALSE(OpenSettings("REPORTS")->ReadBool("zero skip", true));
}

TEST_F(GlobalValuesTest, UserAbort)
{
    EXPECT_EQ(EUserAbort().Message(), "User Abort");
}
