// Another user of the shop's group puts a "tables.sqlite" of theirs, open
// to all, into an old TEC folder of the user's in the shop's folder (root's,
// sticky, mode 3775, as the README allows), with a hard link to it in a
// folder of their own. The user configures, divides the shop's folder into
// their data folder and configures again, as the README says: configure
// passes over the TEC folder that holds the other user's file, naming it
// and its owner, Ruvello starts on the user's own folder, and the other
// user's file and link get nothing.

#include "AppStartup.h"
#include "DivideSafetyHome.h"
#include "IniFile.h"
#include "Locations.h"
#include "QtPrinters.h"

#include <fcntl.h>

namespace {

class ForeignTablesConfigure : public DivideSafetyHome {
protected:
    QString Theirs() const { return Base() + "/theirs"; }
    QString OldTec() const { return Shared() + "/CV_TEC_DATA"; }
    static QString AliasNow(const char* alias) { return IniFile(AliasMapFile()).ReadString("Aliases", alias, "(none)"); }
};

TEST_F(ForeignTablesConfigure, ConfigurePassesOverATecFolderHoldingAnotherUsersTables)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    // The shop's folder and the old TEC folder a divide in place left there.
    ASSERT_TRUE(QDir().mkpath(OldTec()));
    for (const auto& [folder, mode] : {std::pair{Shared(), 03775}, std::pair{OldTec(), 02775}}) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, peer.Gid()), 0);
        ASSERT_TRUE(SetMode(folder, mode));
    }
    ASSERT_TRUE(QDir().mkpath(Theirs()) && GiveTo(Theirs(), peer) && SetMode(Theirs(), 0755));
    const QByteArray tables = QFile::encodeName(OldTec() + "/tables.sqlite");
    const QByteArray link = QFile::encodeName(Theirs() + "/copy");
    ASSERT_EQ(peer.Run([&] {
        const int fd = ::open(tables.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::close(fd) == 0 && ::link(tables.constData(), link.constData()) == 0
                   ? 0
                   : 1;
    }),
              0);
    Write(Shared() + "/TecPlu.txt", "plu");

    ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
    const RuvsetupRun divided = RunRuvsetup({"divide", Shared(), DataDir()}, Home());
    ASSERT_EQ(divided.Exit, 0) << divided.Output.toStdString();
    ASSERT_TRUE(divided.Output.contains("Alias Corvane Data set to " + Shared())) << divided.Output.toStdString();
    const RuvsetupRun r = RunRuvsetup({"configure"}, Home());

    EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
    EXPECT_FALSE(r.Output.contains("Alias CV_TEC_DATA set to")) << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains("Ruvsetup: warning: " + OldTec() + " was passed over for the alias CV_TEC_DATA: " +
                                  OldTec() + "/tables.sqlite belongs to another user (ruvello-peer): remove it, or ask its owner to."))
        << r.Output.toStdString();
    EXPECT_EQ(AliasNow("CV_TEC_DATA"), DataDir() + "/CV_TEC_DATA");
    EXPECT_EQ(DataFoldersRefused(), "") << "Ruvello starts on the user's own folder";
    EXPECT_EQ(Listing(OldTec()), (std::map<QString, QByteArray>{{"tables.sqlite", ""}}));
    EXPECT_EQ(Listing(Theirs()), (std::map<QString, QByteArray>{{"copy", ""}}));
}

} // namespace
