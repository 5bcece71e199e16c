// The settings folder, and every folder below it, is checked as a data
// folder is: a file another user put there while it was open to them (a
// settings file naming their own port, an alias map) is refused with its
// name and owner, and nothing is read from it or written over it. The
// settings files and the alias map Ruvello and Ruvsetup write are the
// user's alone, whatever mode the earlier file had.

#include "DivideSafetyHome.h"
#include "FileModes.h"
#include "IniFile.h"
#include "Locations.h"
#include "QtPrinters.h"

#include <fcntl.h>

namespace {

class SettingsFolderCheck : public DivideSafetyHome {};

TEST_F(SettingsFolderCheck, AFileOfAnotherUserInTheSettingsFolderIsRefusedUnread)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QByteArray theirs = "[Ports]\r\nCOM1=/dev/planted-by-B\r\n";
    for (const char* name : {"ipte624.cgr", "aliases.ini", "ipte626.cgr", "older/notes.ini"}) {
        SCOPED_TRACE(name);
        const QString planted = Home() + '/' + name;
        // The settings folder as an earlier version left it: the shop's group may write into it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(planted).path()));
        for (const QString& f : {Home(), QFileInfo(planted).path()}) {
            ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 0, peer.Gid()), 0);
            ASSERT_TRUE(SetMode(f, 02777));
        }
        const QByteArray p = QFile::encodeName(planted);
        ASSERT_EQ(peer.Run([&] {
            const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::write(fd, theirs.constData(), size_t(theirs.size())) == theirs.size() &&
                           ::close(fd) == 0
                       ? 0
                       : 1;
        }),
                  0);
        const QString why = "the settings folder " + Home() + " cannot be used: " + planted +
                            " belongs to another user (ruvello-peer): remove it, or ask its owner to";

        EXPECT_EQ(PrepareUserFolders(), why);
        const RuvsetupRun r = RunRuvsetup({"configure"}, Home());
        EXPECT_EQ(r.Exit, 1) << r.Output.toStdString();
        EXPECT_TRUE(r.Output.contains("Ruvsetup cannot run: " + why + ".\n")) << r.Output.toStdString();
        EXPECT_FALSE(r.Output.contains("Alias")) << r.Output.toStdString();
        EXPECT_EQ(Read(planted), theirs);
        EXPECT_EQ(FileMode(planted), 0666u);
        EXPECT_EQ(QFileInfo(planted).ownerId(), peer.Uid());
        EXPECT_FALSE(QFileInfo::exists(Home() + "/data")) << "nothing was made below a folder that failed";
        ASSERT_TRUE(QFile::remove(planted));
    }
}

TEST_F(SettingsFolderCheck, TheSettingsAndTheAliasMapAreWrittenTheUsersAloneWhateverTheirModeWas)
{
    ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
    for (const QString& file : {Home() + "/aliases.ini", Home() + "/ipte624.cgr"}) {
        SCOPED_TRACE(file.toStdString());
        Write(file, "[Ports]\nCOM1=/dev/ttyUSB0\n");
        ASSERT_TRUE(SetMode(file, 0666));
        IniFile ini(file);
        ini.WriteString("Ports", "COM2", "/dev/ttyUSB1");
        ini.Save();
        EXPECT_EQ(FileMode(file), 0600u);
        EXPECT_EQ(Read(file), "[Ports]\nCOM1=/dev/ttyUSB0\nCOM2=/dev/ttyUSB1\n");
    }
    // An own file left open by an earlier version is taken over at the start.
    Write(Home() + "/ipte624.cgr", "[Ports]\nCOM1=/dev/ttyS0\n");
    ASSERT_TRUE(SetMode(Home() + "/ipte624.cgr", 0644));
    const RuvsetupRun r = RunRuvsetup({"configure"}, Home());
    EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
    EXPECT_EQ(FileMode(Home() + "/ipte624.cgr"), 0600u);
    EXPECT_EQ(Read(Home() + "/ipte624.cgr"), "[Ports]\nCOM1=/dev/ttyS0\n");
    EXPECT_EQ(OpenToOthers(Home()), QStringList());
}

} // namespace
