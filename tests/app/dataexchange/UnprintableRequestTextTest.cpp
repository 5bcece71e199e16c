// Characters of a data-exchange request that reorder a line or break it
// (U+202E, U+2028, U+2029) reach neither the reply nor the log as they
// came: they are shown escaped, as control characters are ("\u{202E}").
// The name itself is taken: the answer is written under it.

#include "DdeQBServer.h"
#include "ExchangeHome.h"
#include "LocalClient.h"
#include "LogCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UnprintableRequestText : public ExchangeHome {
protected:
    void SetUp() override
    {
        ExchangeHome::SetUp();
        ASSERT_TRUE(run.isValid() && out.isValid());
        ASSERT_TRUE(server.Start(run.filePath("Ruvello"))) << server.ErrorString().toStdString();
        std::unique_ptr<tMachine> m = NewMachine(QStringLiteral("Front"), QStringLiteral("COM1"), "tEcrTecFs1650");
        Store(*m);
    }
    QString Ask(const QString& request) const { return AskLocal(run.filePath("Ruvello"), request.toUtf8() + "\r\n"); }
    // Whether a text holds one of the characters as it came.
    static bool Raw(const QString& text)
    {
        return text.contains(QChar(0x202E)) || text.contains(QChar(0x2028)) || text.contains(QChar(0x2029));
    }

    QTemporaryDir run, out;
    TDdeQBServer server;
};

TEST_F(UnprintableRequestText, MarksThatReorderOrBreakALineAreShownEscaped)
{
    LogCapture log;
    const QString named = out.filePath(QStringLiteral("report\u202Etxt.exe"));
    const QString reply = Ask("MachineList\t\t" + named + "\t");
    EXPECT_EQ(reply, "OK\t" + out.path() + "/report\\u{202E}txt.exe\r\n");
    EXPECT_TRUE(QFile::exists(named)) << "the answer is written under the name given";

    const QString missing = out.path() + QStringLiteral("/gone\u2028folder/answer\u2029.txt");
    const QString failed = Ask("MachineList\t\t" + missing + "\t");
    EXPECT_TRUE(failed.startsWith("ERROR\tCannot create file \"" + out.path() + "/gone\\u{2028}folder/answer\\u{2029}.txt\""))
        << failed.toStdString();
    EXPECT_EQ(Ask(QStringLiteral("PollList\tNo\u202Ebody\t") + out.filePath("answer.txt") + "\t0"),
              "ERROR\tMachine not found\r\n");

    EXPECT_TRUE(log.Contains("Data exchange: PollList (No\\u{202E}body): Machine not found")) << log.Joined().toStdString();
    EXPECT_TRUE(log.Contains("/gone\\u{2028}folder/answer\\u{2029}.txt")) << log.Joined().toStdString();
    for (const QString& text : QStringList{reply, failed} + log.Taken())
        EXPECT_FALSE(Raw(text)) << text.toStdString();
}

} // namespace
