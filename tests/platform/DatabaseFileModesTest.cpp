// The files of a database are the user's alone: "tables.sqlite" and the
// "-wal" and "-shm" SQLite makes beside it are 0600 whatever the file mode
// creation mask and whatever mode an earlier file had; and a link under one
// of their names (symbolic, or a second name of a file) is refused, and
// what it leads to is left as it was.

#include "Database.h"
#include "FileModes.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test starts and ends with no cached connection, so a database opened by an earlier test
// cannot be reused for a folder of this one. The file mode creation mask is set to 000 for the
// whole test and given back in TearDown.
class DatabaseFileModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        CloseAllDatabases();
        // With the mask at 000 nothing narrows the modes the database code asks for, so a result
        // of 0600 can only come from that code itself; umask answers the mask it replaces, which
        // TearDown restores.
        m_umask = ::umask(0);
    }
    void TearDown() override
    {
        CloseAllDatabases();
        ::umask(m_umask);
    }
    // Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value.
    QString Folder(const QString& name) const
    {
        const QString f = m_tmp.filePath(name);
        EXPECT_TRUE(QDir().mkpath(f));
        return f;
    }
    // The chmod after creating the file gives it exactly the mode asked for, whatever mode QFile
    // created it with.
    static void Make(const QString& path, mode_t mode)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    // Writes a row and answers the modes of the three files while the database is open.
    static QStringList ModesWhileOpen(const QString& folder)
    {
        // The connection stays open after this returns, so "-wal" and "-shm" still exist when
        // their modes are read. Writing a row is what makes the database create them.
        Database& db = DatabaseForFolder(folder);
        db.Exec("CREATE TABLE IF NOT EXISTS Sales (Amount REAL)");
        db.Exec("INSERT INTO Sales VALUES (12.5)");
        QStringList modes;
        for (const char* suffix : {"", "-wal", "-shm"})
            modes << QStringLiteral("tables.sqlite%1 %2").arg(QLatin1String(suffix)).arg(
                         FileMode(folder + "/tables.sqlite" + suffix), 4, 8, QLatin1Char('0'));
        return modes;
    }

private:
    QTemporaryDir m_tmp;
    mode_t m_umask = 022;
};

TEST_F(DatabaseFileModes, TheTablesAreTheUsersAloneWhateverTheMaskAndTheEarlierModes)
{
    const QStringList alone = {"tables.sqlite 0600", "tables.sqlite-wal 0600", "tables.sqlite-shm 0600"};
    EXPECT_EQ(ModesWhileOpen(Folder("new")), alone) << "made under the mask 000";

    const QString earlier = Folder("earlier");
    for (const char* suffix : {"", "-wal", "-shm"})
        Make(earlier + "/tables.sqlite" + suffix, 0666);
    EXPECT_EQ(ModesWhileOpen(earlier), alone) << "files of mode 0666 left from before";
}

TEST_F(DatabaseFileModes, ALinkUnderTheNameOfATableFileIsRefused)
{
    const QString elsewhere = Folder("elsewhere");
    struct LinkCase {
        const char* name;
        bool symbolic;
        const char* why;
    };
    const LinkCase cases[] = {
        {"tables.sqlite", true, "is a symbolic link: put the file itself in its place"},
        {"tables.sqlite", false, "has another name (a hard link), through which others could reach it: remove the "
                                 "other name, or put a copy of the file in its place"},
        {"tables.sqlite-wal", true, "is a symbolic link: put the file itself in its place"},
        {"tables.sqlite-journal", false, "has another name (a hard link), through which others could reach it: "
                                         "remove the other name, or put a copy of the file in its place"},
    };
    // The number gives each case its own folder (data1 to data4) and its own target, so one case's
    // link cannot affect the next.
    int n = 0;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.symbolic ? " as a symbolic link" : " as a hard link"));
        const QString folder = Folder(QStringLiteral("data%1").arg(++n));
        const QString target = elsewhere + QStringLiteral("/target%1").arg(n);
        Make(target, 0644);
        const QString link = folder + '/' + c.name;
        const QByteArray t = QFile::encodeName(target), l = QFile::encodeName(link);
        // A hard link is a second name of the target file; a symbolic link is a path that leads to
        // it.
        ASSERT_EQ(c.symbolic ? ::symlink(t.constData(), l.constData()) : ::link(t.constData(), l.constData()), 0);

        // If Exec does not throw, refused stays empty, and the check below fails and shows the
        // message that was expected.
        QString refused;
        try {
            DatabaseForFolder(folder).Exec("CREATE TABLE Sales (Amount REAL)");
        } catch (const EDBEngineError& e) {
            refused = e.Message();
        }
        EXPECT_EQ(refused, "Cannot open the database " + folder + "/tables.sqlite: " + link + ' ' + c.why);
        // The refusal must come before anything is written: the target stays empty with its mode
        // unchanged, and the folder holds only the link, with no tables.sqlite, "-wal" or "-shm"
        // made beside it.
        EXPECT_EQ(FileBytes(target), "");
        EXPECT_EQ(FileMode(target), 0644u);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{c.name});
    }
}

} // namespace
