// Another user of the shop's group takes over the user's live data through
// the shop's shared folder (root's, of the shop's group, mode 2775): a
// folder "CV_TEC_DATA" of theirs put in the shared folder, or the user's
// own renamed aside and theirs put in its place. Configure never points
// the alias at such a folder, and keeps a TEC folder that holds Ruvello's
// tables; Ruvello does not start on a data folder that another user could
// have replaced; the divide refuses to make its folders where another user
// could rename them, even while they swap the folder for a link.

#include "AppStartup.h"
#include "DivideSafetyHome.h"
#include "FileModes.h"
#include "IniFile.h"
#include "Locations.h"
#include "RuvelloRefusal.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

namespace {

class DataFolderTakeover : public DivideSafetyHome {
protected:
    // The shop's shared folder, and the other user's folder with their
    // empty tables readable and writable by all.
    bool MakeShop(const OtherUser& peer)
    {
        if (::chown(QFile::encodeName(Shared()).constData(), 0, peer.Gid()) != 0 || !SetMode(Shared(), 02775))
            return false;
        if (!QDir().mkpath(Theirs()) || !GiveTo(Theirs(), peer) || !SetMode(Theirs(), 0777))
            return false;
        const QByteArray tables = QFile::encodeName(Theirs() + "/tables.sqlite");
        return peer.Run([&] {
                   const int fd = ::open(tables.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                   return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::close(fd) == 0 ? 0 : 2;
               }) == 0;
    }
    QString Theirs() const { return Base() + "/theirs"; }
    // A TEC folder of the user's own in the shop's folder, as a divide in
    // place left it.
    QString UsersFolderInTheShop() const
    {
        const QString folder = Shared() + "/CV_TEC_DATA";
        EXPECT_TRUE(QDir().mkpath(folder) && SetMode(folder, 0700));
        return folder;
    }
    // What the other user's folder holds: their empty tables, nothing else.
    std::map<QString, QByteArray> TheirsUntouched() const { return {{"tables.sqlite", ""}}; }
    static QString AliasNow(const char* alias) { return IniFile(AliasMapFile()).ReadString("Aliases", alias, "(none)"); }
};

// The user configures, Ruvello runs once (its tables in the TEC folder), the
// user divides the shop's folder into their data folder; the other user
// then makes "CV_TEC_DATA" in the shop's folder, and the user runs
// configure again, as the README says to do after a divide.
TEST_F(DataFolderTakeover, ConfigureKeepsTheTablesAndPassesOverTheOtherUsersFolder)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    ASSERT_TRUE(MakeShop(peer));
    const QByteArray planted = QFile::encodeName(Shared() + "/CV_TEC_DATA");
    const QByteArray plantedTables = planted + "/tables.sqlite";
    for (const bool ruvelloRan : {true, false}) {
        SCOPED_TRACE(ruvelloRan ? "after Ruvello ran" : "before Ruvello ran");
        QDir(Home()).removeRecursively();
        ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
        const QString tec = DataDir() + "/CV_TEC_DATA";
        if (ruvelloRan) {
            DatabaseForFolder(tec).Exec("CREATE TABLE Sales (Day TEXT, Amount REAL)");
            CloseAllDatabases();
        }
        Write(Shared() + "/TecPlu.txt", "plu");
        const RuvsetupRun divided = RunRuvsetup({"divide", Shared(), DataDir()}, Home());
        ASSERT_EQ(divided.Exit, 0) << divided.Output.toStdString();
        ASSERT_TRUE(divided.Output.contains("Alias Corvane Data set to " + Shared())) << divided.Output.toStdString();
        ASSERT_EQ(peer.Run([&] {
            if (::mkdir(planted.constData(), 0777) != 0 || ::chmod(planted.constData(), 0777) != 0)
                return 1;
            const int fd = ::open(plantedTables.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::close(fd) == 0 ? 0 : 2;
        }),
                  0);

        const RuvsetupRun r = RunRuvsetup({"configure"}, Home());
        EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
        EXPECT_FALSE(r.Output.contains("Alias CV_TEC_DATA set to")) << r.Output.toStdString();
        EXPECT_FALSE(r.Output.contains("cannot be removed")) << r.Output.toStdString();
        if (!ruvelloRan) {
            EXPECT_TRUE(r.Output.contains("Ruvsetup: warning: " + Shared() + "/CV_TEC_DATA was passed over for the alias "
                                          "CV_TEC_DATA: " + Shared() + " can be changed by other users (mode 2775"))
                << r.Output.toStdString();
        }
        EXPECT_EQ(AliasNow("CV_TEC_DATA"), tec);
        EXPECT_EQ(DataFoldersRefused(), "") << "Ruvello starts on the user's own folder";
        EXPECT_EQ(Listing(Shared() + "/CV_TEC_DATA"), TheirsUntouched());
        if (ruvelloRan) {
            EXPECT_TRUE(DatabaseForFolder(tec).TableExists("Sales"));
        }
        CloseAllDatabases();
        ASSERT_EQ(peer.Run([&] { return ::unlink(plantedTables.constData()) == 0 && ::rmdir(planted.constData()) == 0 ? 0 : 1; }),
                  0);
    }
}

// The data alias names a folder below the shop's folder (left by a divide
// in place): configure moves the alias to the user's own folder, unless the
// folder holds Ruvello's tables, which it names with the reason instead.
TEST_F(DataFolderTakeover, ConfigureMovesTheAliasOffAFolderAnotherUserCouldReplace)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    ASSERT_TRUE(MakeShop(peer));
    const QString inShop = UsersFolderInTheShop();
    Write(inShop + "/notes.txt", "the user's notes");
    const QString aliases = "[Aliases]\nCV_TEC_DATA=" + inShop + "\nCorvane Data=" + Shared() + "\n";
    const QString why = Shared() + " can be changed by other users (mode 2775";

    Write(Home() + "/aliases.ini", aliases.toLocal8Bit());
    const RuvsetupRun moved = RunRuvsetup({"configure"}, Home());
    EXPECT_EQ(moved.Exit, 0) << moved.Output.toStdString();
    EXPECT_TRUE(moved.Output.contains(inShop + " was passed over for the alias CV_TEC_DATA: " + why))
        << moved.Output.toStdString();
    EXPECT_EQ(AliasNow("CV_TEC_DATA"), DataDir() + "/CV_TEC_DATA");

    Write(Home() + "/aliases.ini", aliases.toLocal8Bit());
    Write(inShop + "/tables.sqlite", "");
    const RuvsetupRun named = RunRuvsetup({"configure"}, Home());
    EXPECT_EQ(named.Exit, 1) << named.Output.toStdString();
    EXPECT_TRUE(named.Output.contains("The alias CV_TEC_DATA names " + inShop + ", which holds Ruvello's tables, but "
                                      "Ruvello cannot use it: " + why))
        << named.Output.toStdString();
    EXPECT_EQ(AliasNow("CV_TEC_DATA"), inShop);
}

// The data alias names a folder that another user could have replaced (a
// folder below the shop's folder, left by a divide in place) or that is
// theirs: Ruvello says which folder and why, and does not start on it.
TEST_F(DataFolderTakeover, RuvelloDoesNotStartOnAFolderAnotherUserCouldHaveReplaced)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    ASSERT_TRUE(MakeShop(peer));
    const QString inShop = UsersFolderInTheShop();
    const std::pair<QString, QString> cases[] = {
        {inShop, inShop + " cannot be used: " + Shared() + " can be changed by other users (mode 2775, without the "
                                                             "sticky bit that /tmp has)"},
        {Theirs(), Theirs() + " cannot be used: " + Theirs() + " belongs to another user"},
    };
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    for (const auto& [folder, why] : cases) {
        SCOPED_TRACE(folder.toStdString());
        Write(Home() + "/aliases.ini", ("[Aliases]\nCV_TEC_DATA=" + folder + "\n").toLocal8Bit());
        const auto before = Listing(folder);
        EXPECT_TRUE(DataFoldersRefused().startsWith("the data folder " + why)) << DataFoldersRefused().toStdString();

        // The program itself: it says so and stays off the folder.
        const QByteArray said = RuvelloRefusal(QStringLiteral(RUV_RUVELLO_PROGRAM), Home(), runtime.path());
        EXPECT_TRUE(said.contains("cannot be used") && said.contains(why.toLocal8Bit())) << said.toStdString();
        EXPECT_EQ(Listing(folder), before) << "Ruvello used the folder";
    }
    EXPECT_EQ(Listing(Theirs()), TheirsUntouched());
}

// The user divides the shop's folder in place while the other user swaps
// the TEC folder the divide makes there for a link to their own folder,
// again and again: the divide refuses the shop's folder as the root of the
// divided folders before it makes anything, and the other user's tables
// get nothing.
TEST_F(DataFolderTakeover, ADivideInPlaceOfTheShopsFolderIsRefused)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    ASSERT_TRUE(MakeShop(peer));
    WritePolls(Shared() + "/AllPolls.DB", {"tEcrTecFs2600", "tEcrCrsEr5200"});
    {
        TParadoxWriter w(Shared() + "/TecPlu.DB", {{"PLU Number", 4, 4}, {"Name", 1, 20}}, 1);
        w.Append({101, QStringLiteral("Cr\u00eape")});
    }
    Write(Shared() + "/CRSNOTES.TXT", "crs notes");
    const QByteArray name = QFile::encodeName(Shared() + "/CV_TEC_DATA");
    const QByteArray aside = QFile::encodeName(Shared() + "/.aside");
    const QByteArray theirs = QFile::encodeName(Theirs());
    OtherUserTask swapper;
    ASSERT_TRUE(swapper.Start(peer, [&](int ready, int stop) {
        [[maybe_unused]] const ssize_t told = ::write(ready, "r", 1);
        pollfd done{stop, POLLIN, 0};
        while (::poll(&done, 1, 0) == 0) {
            struct stat st {};
            if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
                ::rename(name.constData(), aside.constData()) == 0 && ::symlink(theirs.constData(), name.constData()) == 0) {
                ::usleep(500);
                ::unlink(name.constData());
                ::rename(aside.constData(), name.constData());
            }
        }
        return 0;
    }));
    const auto before = Listing(Shared());

    const RuvsetupRun r = RunRuvsetup({"divide", Shared()}, Home());
    EXPECT_EQ(swapper.Stop(), 0);
    EXPECT_EQ(r.Exit, 1) << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains("Ruvsetup: error: " + Shared() + " cannot hold the divided folders: " + Shared() +
                                  " can be changed by other users (mode 2775"))
        << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains("such as " + DataDir() + ".  Nothing was changed.")) << r.Output.toStdString();
    EXPECT_EQ(Listing(Shared()), before);
    EXPECT_EQ(Listing(Theirs()), TheirsUntouched());
}

} // namespace
