// A file another user put in the user's data folder while it was open to
// them (a shop's group-writable folder, before Ruvello closed it): under
// each name Ruvello opens or writes there (the tables with their -wal, -shm
// and -journal, the lock, "Program Data" and its tables, the report
// backups, the text backups, an export), it is refused, naming it and its
// owner: by the start-up check, by what would open or write it, and by the
// program itself; and it is left byte for byte as it was, with nothing
// written beside it.

#include "../installer/DivideSafetyHome.h"
#include "AppStartup.h"
#include "GlobalValues.h"
#include "KDbBckp.h"
#include "Locations.h"
#include "QtPrinters.h"
#include "RuvelloRefusal.h"
#include "SchemaEngine.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>

namespace {

// The table the text backups and the export write rows of.
TableDef plantedItems()
{
    TableDef t("Items");
    t.AddField("Poll Id", FieldType::Long).AddField("Name", FieldType::Alpha, 20).AddIndex("", "Poll Id", IndexOption::Primary);
    return t;
}

class ForeignDataFile : public DivideSafetyHome {
protected:
    void SetUp() override
    {
        DivideSafetyHome::SetUp();
        ASSERT_TRUE(SetMode(Home(), 0700));
        MakeOwnData();
    }
    static QString Data() { return DataDir(); }
    // The data folder with its "Program Data" and text backup folder, and
    // its tables with one row, the user's.
    static void MakeOwnData()
    {
        for (const QString& f : {Data(), Data() + "/Program Data", Data() + "/TextBkup"}) {
            ASSERT_TRUE(QDir().mkpath(f));
            ASSERT_TRUE(SetMode(f, 0700));
        }
        Database& db = DatabaseForFolder(Data());
        SchemaEngine::CheckTable(db, plantedItems());
        db.Exec("INSERT OR REPLACE INTO Items VALUES (1, 'Crepe')");
        CloseAllDatabases();
    }
    // Takes away what was planted, and gives the user back their folders.
    static void Unplant(const QString& planted)
    {
        if (QFileInfo(planted).isDir())
            QDir(planted).removeRecursively();
        else
            QFile::remove(planted);
        MakeOwnData();
    }

    // The other user makes `name` below the data folder (a folder when it
    // ends in "/"), while the folders on its way are open to them; they are
    // closed again afterwards, as Ruvello closes them.
    bool Plant(const OtherUser& peer, const QString& name)
    {
        const bool folder = name.endsWith('/');
        const QString path = Data() + '/' + (folder ? name.chopped(1) : name);
        QStringList open = {Home(), Data()};
        for (QString up = QFileInfo(path).path(); up != Data(); up = QFileInfo(up).path())
            open.insert(2, up);
        for (const QString& f : open)
            if (!QDir().mkpath(f) || !SetMode(f, 0777))
                return false;
        // What the user had there, an empty folder or a file, gives way to theirs.
        if (folder)
            QDir().rmdir(path);
        else
            QFile::remove(path);
        const QByteArray p = QFile::encodeName(path);
        const int made = peer.Run([&] {
            if (folder)
                return ::mkdir(p.constData(), 0777) == 0 && ::chmod(p.constData(), 0777) == 0 ? 0 : 1;
            const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::write(fd, "theirs\n", 7) == 7 && ::close(fd) == 0 ? 0 : 2;
        });
        for (const QString& f : open)
            SetMode(f, 0700);
        return made == 0;
    }
};

// What would open or write a planted file: its refusal, empty when it went ahead.
using Use = std::function<QString()>;

QString OpenTables(const QString& folder)
{
    try {
        DatabaseForFolder(folder).Exec("CREATE TABLE Mine (x INTEGER)");
    } catch (const Exception& e) {
        CloseAllDatabases();
        return e.Message();
    }
    CloseAllDatabases();
    return {};
}

QString TextBackup()
{
    try {
        TKDBBackup b;
        b.SetDatabaseName(GetDataAlias());
        b.ExportTable("Items", "Items");
    } catch (const Exception& e) {
        CloseAllDatabases();
        return e.Message();
    }
    CloseAllDatabases();
    return {};
}

struct PlantedCase {
    const char* name; // below the data folder; a folder when it ends in "/"
    Use use;          // null: nothing of this program's own opens it by itself
};

TEST_F(ForeignDataFile, EveryFileOfAnotherUserInTheDataFolderIsRefusedAndLeftAsItWas)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString data = Data();
    const PlantedCase cases[] = {
        {"tables.sqlite", [&] { return OpenTables(data); }},
        {"tables.sqlite-wal", [&] { return OpenTables(data); }},
        {"tables.sqlite-shm", [&] { return OpenTables(data); }},
        {"tables.sqlite-journal", [&] { return OpenTables(data); }},
        {"ruvello.lock",
         [&] {
             QString said;
             const int code = RunAlone(data, [] { return 0; }, [&](const QString& text) { said = text; });
             return code == 1 ? said : QString();
         }},
        {"Program Data/", [&] { return OpenTables(data + "/Program Data"); }},
        {"Program Data/tables.sqlite", [&] { return OpenTables(data + "/Program Data"); }},
        {"Backup/Items.db", nullptr},
        {"TextBkup/Items.txt", TextBackup},
        {"TextBkup/Items.mem", TextBackup},
        {"Program Data/TextBkup/Default.tEcrPrgTecPLU.txt", nullptr},
        {"export.txt",
         [&] {
             try {
                 TKDBBackup b;
                 b.SetDatabaseName(GetDataAlias());
                 b.ExportPoll("Items", 1, data + "/export.txt");
             } catch (const Exception& e) {
                 CloseAllDatabases();
                 return e.Message();
             }
             CloseAllDatabases();
             return QString();
         }},
    };
    for (const PlantedCase& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Plant(peer, name));
        const QString planted = data + '/' + (name.endsWith('/') ? name.chopped(1) : name);
        const QString owned = planted + " belongs to another user (ruvello-peer): remove it, or ask its owner to";
        const auto before = Listing(data);

        EXPECT_EQ(DataFoldersRefused(), "the data folder " + data + " cannot be used: " + owned);
        if (c.use) {
            const QString refused = c.use();
            EXPECT_TRUE(refused.contains(planted) && refused.contains("belongs to another user (ruvello-peer)"))
                << refused.toStdString();
        }
        EXPECT_EQ(Listing(data), before) << "something was written";
        const QFileInfo left(planted);
        EXPECT_EQ(left.ownerId(), peer.Uid());
        Unplant(planted);
    }
}

// The program itself: it says which file and whose, and writes nothing.
TEST_F(ForeignDataFile, RuvelloSaysWhoseFileItIsAndDoesNotStart)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    for (const char* name : {"tables.sqlite", "tables.sqlite-wal", "ruvello.lock", "Program Data/tables.sqlite",
                             "Backup/Items.db", "TextBkup/Items.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Plant(peer, name));
        const QString planted = Data() + '/' + name;
        const auto before = Listing(Data());

        const QByteArray said = RuvelloRefusal(QStringLiteral(RUV_RUVELLO_PROGRAM), Home(), runtime.path());
        EXPECT_TRUE(said.contains((planted + " belongs to another user (ruvello-peer)").toLocal8Bit()))
            << said.toStdString();
        EXPECT_EQ(Listing(Data()), before) << "Ruvello wrote into the data folder";
        Unplant(planted);
    }
}

} // namespace
