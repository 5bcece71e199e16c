// The seeds of the registry-export target reach what the target exists for:
// the migration finds the vendor's settings in them and writes the settings
// files (a seed under another key stops at the first check and leaves the
// writing code untried for the whole campaign).

#include "CorvaneInstall.h"
#include "IniFile.h"
#include "RegFile.h"
#include "StorageHome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

class FuzzSeeds : public StorageHome {};

TEST_F(FuzzSeeds, TheRegistrySeedsWriteTheSettingsFiles)
{
    const QString corpus = RUV_TEST_SOURCE_DIR "/../fuzz/corpus/reg_export/";
    // The seed, and a value each writes into the TEC settings file.
    const std::tuple<const char*, const char*, const char*, int> cases[] = {
        {"vendor-nested", "ExportFormat", "Format", 3},
        {"vendor-flat", "ExportFormat", "Format", 0}, // "x" is no number: the default
        {"vendor-wow", "ExportFormat", "Format", 0},
    };
    for (const auto& [seed, section, key, value] : cases) {
        SCOPED_TRACE(seed);
        QDir(Home()).removeRecursively();
        QDir().mkpath(Home());
        QStringList said;
        TCorvaneInstall install(TInstallPlaces{}, [&](const TInstallMessage& m) { said << m.Text; });
        ASSERT_TRUE(install.MoveInfo(RegFile::Parse(FileBytes(corpus + seed)))) << "the vendor's settings are found";
        const QString written = std::string_view(seed) == "vendor-wow" ? install.SetIniKey("CV_CRS_DATA")
                                                                       : install.SetIniKey("CV_TEC_DATA");
        ASSERT_TRUE(QFileInfo::exists(written)) << said.join('\n').toStdString();
        EXPECT_EQ(IniFile(written).ReadInteger(section, key, -1), value);
    }
}

} // namespace
