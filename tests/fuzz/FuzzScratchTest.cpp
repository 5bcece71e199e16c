// A run of the fuzz targets leaves nothing behind in the temporary folder:
// the scratch folder that holds what the readers write (settings, tables,
// sockets) is removed when the run ends, although the process ends without
// tearing down the readers' statics.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FuzzScratch, ARunRemovesItsScratchFolder)
{
    for (const char* target : {"settings_file", "reg_export", "local_request", "data_exchange"}) {
        SCOPED_TRACE(target);
        QTemporaryDir tmp, runtime;
        ASSERT_TRUE(tmp.isValid() && runtime.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path()); // else Qt makes one in the temporary folder
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QStringLiteral(RUV_FUZZ_REGRESS),
                  {target, QStringLiteral(RUV_TEST_SOURCE_DIR "/../fuzz/corpus/") + target});
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}
