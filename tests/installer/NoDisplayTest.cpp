// The programs started where there is no display (over a remote shell, from
// a script): Ruvsetup's commands that need no window do their work; the
// wizard, the help window and Ruvello say that a display is needed and end
// with exit code 1, instead of an abort (exit 134) and a core dump. What
// configure makes is its user's alone.

#include "FileModes.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct NoDisplayCase {
    const char* program;
    QStringList args;
    const char* display; // DISPLAY, or nullptr for none
    int exitCode;
    const char* outputStart;
};

TEST(NoDisplay, CommandsWithoutWindowsRunTheOthersSaySoAndEnd)
{
    const QString ruvsetup = QStringLiteral(RUV_RUVSETUP_PROGRAM);
    const QString ruvello = QStringLiteral(RUV_RUVELLO_PROGRAM);
    const char* wizard = "Ruvsetup: the install wizard needs a display";
    const char* help = "Ruvsetup: the help window needs a display";
    const char* desktop = "Ruvello is a desktop program and needs a display";
    const NoDisplayCase cases[] = {
        {"Ruvsetup", {"--help"}, nullptr, 0, "Usage: Ruvsetup [configure"},
        {"Ruvsetup", {"configure"}, nullptr, 0, "Alias CV_TEC_DATA added: "},
        {"Ruvsetup", {"divide"}, nullptr, 2, "Usage: Ruvsetup"},
        {"Ruvsetup", {}, nullptr, 1, wizard},
        {"Ruvsetup", {"help", "Contents"}, nullptr, 1, help},
        {"Ruvello", {}, nullptr, 1, desktop},
        // A display is named but nothing answers there.
        {"Ruvsetup", {}, ":97", 1, wizard},
        {"Ruvsetup", {"help"}, ":97", 1, help},
        {"Ruvello", {}, ":97", 1, desktop},
    };
    for (const NoDisplayCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 DISPLAY=%3").arg(c.program, c.args.join(' '), c.display).toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "RUVELLO_SHARE_DIR"})
            env.remove(var);
        if (c.display)
            env.insert("DISPLAY", c.display);
        env.insert("RUVELLO_HOME", home.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setChildProcessModifier([] { ::umask(022); });
        p.start(QLatin1String(c.program) == "Ruvello" ? ruvello : ruvsetup, c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(p.exitCode(), c.exitCode) << output.toStdString();
        // (after Qt's warnings on a display that cannot be reached)
        EXPECT_TRUE(output.startsWith(QLatin1String(c.outputStart)) ||
                    (c.display && output.contains('\n' + QLatin1String(c.outputStart))))
            << output.toStdString();
        if (c.args.value(0) == "configure") {
            EXPECT_TRUE(QFile::exists(home.path() + "/data/CV_QB_DATA/CV_QB_readme.txt")) << output.toStdString();
            EXPECT_EQ(OpenToOthers(home.path()), QStringList()) << "the data folders and the alias map";
        }
    }
}

} // namespace
