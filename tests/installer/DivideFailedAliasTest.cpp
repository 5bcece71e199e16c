// A divide that fails changes no alias: one that ends with exit code 1
// because the shared poll table cannot be read ("ALLPOLL.DB is corrupt")
// leaves the alias map as it was, byte for byte; a divide that succeeds
// points the shared alias at the divided folder.

#include "DivideSafetyHome.h"
#include "Locations.h"
#include "QtPrinters.h"

namespace {

class DivideFailedAlias : public DivideSafetyHome {};

TEST_F(DivideFailedAlias, ADivideThatFailsKeepsTheAliasMapAsItWas)
{
    ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
    const QByteArray map = Read(AliasMapFile());
    Write(Shared() + "/TecPlu.txt", "plu");
    Write(Shared() + "/AllPolls.DB", "this is no Paradox table");
    ASSERT_TRUE(SetMode(Shared(), 0755));

    const RuvsetupRun failed = RunRuvsetup({"divide", Shared(), DataDir()}, Home());
    EXPECT_EQ(failed.Exit, 1) << failed.Output.toStdString();
    EXPECT_TRUE(failed.Output.contains("Ruvsetup: error: ALLPOLL.DB is corrupt.")) << failed.Output.toStdString();
    EXPECT_FALSE(failed.Output.contains("Alias Corvane Data set to")) << failed.Output.toStdString();
    EXPECT_EQ(Read(AliasMapFile()), map);

    // Once the poll table is gone, the divide succeeds and records the alias.
    ASSERT_TRUE(QFile::remove(Shared() + "/AllPolls.DB"));
    Write(Shared() + "/TecPlu2.txt", "plu 2");
    const RuvsetupRun divided = RunRuvsetup({"divide", Shared(), DataDir()}, Home());
    EXPECT_EQ(divided.Exit, 0) << divided.Output.toStdString();
    EXPECT_TRUE(divided.Output.contains("Alias Corvane Data set to " + Shared())) << divided.Output.toStdString();
}

} // namespace
