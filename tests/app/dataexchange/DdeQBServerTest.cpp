// The data exchange interface over its local socket, from a client as an
// outside program would be one: stored machines, polls and program rows in
// real tables, the answer line and the output file.

#include "AppStartup.h"
#include "DdeQBServer.h"
#include "ExchangeHome.h"
#include "Locations.h"
#include "MainMenu.h"
#include "RecordingUi.h"
#include "SetupScreens.h"
#include "SysFormat.h"
#include "WaitFor.h"
#include "WallClock.h"

#include <QApplication>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DdeQBServerTest : public ExchangeHome {
protected:
    void SetUp() override
    {
        ExchangeHome::SetUp();
        ASSERT_TRUE(out.isValid());
        ASSERT_TRUE(server.Start(ServerName()));
    }

    static QString ServerName() { return QStringLiteral("RuvelloTest-%1").arg(QCoreApplication::applicationPid()); }
    QString File() const { return out.filePath(QStringLiteral("answer.txt")); }

    // Sends the macro as a client does and answers the reply line, line end included.
    static QString Ask(const QByteArray& macro) { return Ask(QList<QByteArray>{macro}); }
    // The same, the macro written in pieces that the server reads one by one.
    static QString Ask(const QList<QByteArray>& pieces)
    {
        QLocalSocket client;
        client.connectToServer(LocalSocketPath(ServerName()));
        EXPECT_TRUE(WaitFor([&] { return client.state() == QLocalSocket::ConnectedState; }));
        QByteArray reply;
        for (const QByteArray& piece : pieces) {
            client.write(piece);
            client.flush();
            EXPECT_TRUE(WaitFor([&] { return client.bytesToWrite() == 0; }));
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            reply += client.readAll();
            if (reply.endsWith("\r\n"))
                return QString::fromUtf8(reply); // answered before the rest was sent
        }
        EXPECT_TRUE(WaitFor([&] {
            reply += client.readAll();
            return reply.endsWith("\r\n") || client.state() == QLocalSocket::UnconnectedState;
        }));
        return QString::fromUtf8(reply);
    }
    // Runs "command TAB machine TAB file TAB parameter", checks that the
    // answer is OK and answers the file's text.
    QString Run(const QString& command, const QString& machine, const QString& parameter = QString())
    {
        const QString macro = command + '\t' + machine + '\t' + File() + '\t' + parameter;
        EXPECT_EQ(Ask(macro.toUtf8() + "\r\n"), "OK\t" + File() + "\r\n") << macro.toStdString();
        return Written();
    }
    QString Written() const
    {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no file)");
    }
    void Stale() const
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stale\r\n");
    }
    tEcr& StoreMachine(const char* id, const char* model)
    {
        std::unique_ptr<tMachine> m = NewMachine(QLatin1String(id), QStringLiteral("COM1"), model);
        Store(*m);
        tEcr& ecr = *m->GetEcr();
        kept.push_back(std::move(m));
        return ecr;
    }

    QTemporaryDir out;
    TDdeQBServer server;
    RecordingUi ui;
    std::vector<std::unique_ptr<tMachine>> kept;
};

TEST_F(DdeQBServerTest, MachineListHasALinePerMachine)
{
    Stale();
    EXPECT_EQ(Run("MachineList", ""), "");
    StoreMachine("Front", "tEcrTecFs1650");
    StoreMachine("Scale", "tEcrTecSL9000V23");
    EXPECT_EQ(Run("MachineList", "ignored"), "Front\tTec\tFs1650\tROM UNDEFINED\r\nScale\tTec\tSL9000\t2.3\r\n");
    // A machine that cannot be read is left out without a message box: the
    // program asking must not wait for someone to close one.
    SetStoredBlob("Machine", "MachineId", "Front",
                  Patched(StoredBlob("Machine", "MachineId", "Front"), "tMachine", "tMachinX"));
    CloseMachineFile();
    EXPECT_EQ(Run("MachineList", ""), "Scale\tTec\tSL9000\t2.3\r\n");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).toStdString();
}

TEST_F(DdeQBServerTest, PollListGivesFourLinesAPollOfTheKindsClass)
{
    StoreMachine("Front", "tEcrTecMa1650");
    EXPECT_EQ(Run("PollList", "Front", "0"), "0\r\n");

    const int first = AddPoll("Front", "tEcrRptTecMA1650PLU", "X", "Daily");
    AddPoll("Front", "tEcrRptTecDept");
    AddPoll("Back", "tEcrRptTecMA1650PLU");
    const int second = AddPoll("Front", "tEcrRptTecMA1650PLU", "Z", "Periodic");
    const QString date = DateTimeToStr(EncodeDate(2024, 3, 5) + EncodeTime(18, 30, 0, 0));
    EXPECT_EQ(Run("PollList", "Front", "0"),
              QStringLiteral("2\r\n%1\r\n%2\r\nX\r\nDaily\r\n%3\r\n%2\r\nZ\r\nPeriodic\r\n").arg(first).arg(date).arg(second));
    EXPECT_EQ(Run("PollList", "Front", "2"), QStringLiteral("1\r\n%1\r\n%2\r\nX\r\nDaily\r\n")
                                                 .arg(first + 1)
                                                 .arg(date));
    // A machine id with a quote is only a value.
    EXPECT_EQ(Ask(("PollList\tFront\" or \"1\"=\"1\t" + File() + "\t0\n").toUtf8()), "ERROR\tMachine not found\r\n");
}

TEST_F(DdeQBServerTest, AnUnknownMachineLeavesTheFileEmptyAndOnlyPollListSaysSo)
{
    StoreMachine("Front", "tEcrTecFs1650");
    Stale();
    EXPECT_EQ(Ask(("PollList\tNobody\t" + File() + "\t0\r\n").toUtf8()), "ERROR\tMachine not found\r\n");
    EXPECT_EQ(Written(), "");
    EXPECT_TRUE(ui.Messages.isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    for (const char* command : {"PLUList", "FnclList", "Available", "Poll", "PLUPrg"}) {
        Stale();
        EXPECT_EQ(Run(command, "Nobody", "1"), "") << command;
    }
}

TEST_F(DdeQBServerTest, AvailableNamesTheReportClassOfEachKind)
{
    StoreMachine("Clock", "tEcrTecFs2600");
    const std::pair<const char*, const char*> cases[] = {
        {"0", "tEcrRptTecFs2600PLU\r\n"},       {"1", "tEcrRptTecFs2600Financial\r\n"},
        {"2", "tEcrRptTecFs2600Dept\r\n"},      {"3", "tEcrRptTecFs2600ClkDaily\r\n"},
        {"4", "\r\n"},                          {"-1", "\r\n"},
    };
    for (const auto& [kind, expected] : cases)
        EXPECT_EQ(Run("Available", "Clock", kind), expected) << kind;

    // A kind that is no number fails; the file is emptied all the same.
    Stale();
    const QString reply = Ask(("Available\tClock\t" + File() + "\tPLU\n").toUtf8());
    EXPECT_TRUE(reply.startsWith("ERROR\t")) << reply.toStdString();
    EXPECT_EQ(Written(), "");
}

TEST_F(DdeQBServerTest, PollTakesThePollIdThenTheKind)
{
    tEcr& ecr = StoreMachine("Front", "tEcrTecFs1450");
    const int poll = AddPoll("Front", "tEcrRptTecDept");
    ASSERT_EQ(poll, 1);
    ReportRows(ecr, "tEcrRptTecDept", {"Poll Id", "Number", "Code", "GS Amount", "Data Type"},
               {{poll, 1, 4, 12.5, 0}, {poll, 2, 4, 3.0, 1}});
    EXPECT_EQ(Run("Poll", "Front", "1\t2"), "1\r\n4\r\n12.5\r\n");
    // Without a TAB the whole parameter is the kind and the poll id is empty.
    EXPECT_EQ(Run("Poll", "Front", "2"), "0\r\n");
    EXPECT_EQ(Run("Poll", "Front", "1 or 1=1\t2"), "0\r\n");
    EXPECT_EQ(Run("Poll", "Front", "1\t9"), "");
}

TEST_F(DdeQBServerTest, ListsOfTheModelGoToTheFile)
{
    tEcr& ecr = StoreMachine("Front", "tEcrTecFs1450");
    ProgramRows(ecr, "tEcrPrgTecFs1450PLU", {"PLU Code", "PLU Name", "Preset Price"},
                {{1001, QStringLiteral("CAFÉ AU LAIT"), 2.5}});
    EXPECT_EQ(Run("PLUList", "Front"), QStringLiteral("1\r\n1001\tCAFÉ AU LAIT\t2.50\r\n"));
    EXPECT_EQ(Run("UPCList", "Front"), "0\r\n");
    EXPECT_TRUE(Run("FnclList", "Front").startsWith("89\r\n0\r\nAll Vd Amount\r\n"));
    EXPECT_EQ(Run("PLUPrg", "Front").split("\r\n").mid(0, 4),
              (QStringList{"CV_TEC_DATA", "Default.tEcrPrgTecFs1450PLU.db", "PLU Code", "PLU Name"}));
}

TEST_F(DdeQBServerTest, UnknownCommandsAndOnlyTheFirstLineCount)
{
    StoreMachine("Front", "tEcrTecFs1650");
    for (const char* command : {"Nonsense", "machinelist", ""}) {
        Stale();
        EXPECT_EQ(Run(command, "Front"), "") << command;
    }
    // The first line ends at LF; what follows is not read.
    EXPECT_EQ(Ask(("Nonsense\tFront\t" + File() + "\t\nMachineList\tFront\t" + File() + "\t\n").toUtf8()),
              "OK\t" + File() + "\r\n");
    EXPECT_EQ(Written(), "");
    // Every field ends at its TAB: without the third the file name is part of the parameter.
    EXPECT_TRUE(Ask(("MachineList\t\t" + File() + "\n").toUtf8()).startsWith("ERROR\t"));
    EXPECT_TRUE(Ask("MachineList\n").startsWith("ERROR\t"));
}

TEST_F(DdeQBServerTest, ARequestWithoutALineEndIsRefusedOnceTooLong)
{
    EXPECT_EQ(Ask(QByteArray(TLocalRequestServer::MaxRequestBytes + 1, 'x')), "ERROR\tRequest too long\r\n");
    // A line of the longest length is taken, however its CR LF arrives.
    StoreMachine("Front", "tEcrTecFs1650");
    const QByteArray macro = ("MachineList\tFront\t" + File() + "\t").toUtf8();
    const QByteArray longest = macro + QByteArray(TLocalRequestServer::MaxRequestBytes - macro.size(), 'p');
    EXPECT_EQ(Ask(QList<QByteArray>{longest, "\r", "\n"}), "OK\t" + File() + "\r\n");
    EXPECT_EQ(Ask(QList<QByteArray>{longest + "p", "\r", "\n"}), "ERROR\tRequest too long\r\n");
}

TEST_F(DdeQBServerTest, AConversationMinimisesTheMainWindow)
{
    RegisterAppLibrary();
    RemoveSetupScreens();
    ManualWallClock clock(EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0, 0));
    TfrmMainMenu window(clock);
    window.Logic().Announce = [](const QString&) {};
    ASSERT_TRUE(window.ddeQBServer.Start(ServerName() + "-main"));
    EXPECT_FALSE(window.isMinimized());
    // The conversation opens with its request.
    QLocalSocket client;
    client.connectToServer(LocalSocketPath(ServerName() + "-main"));
    ASSERT_TRUE(WaitFor([&] { return client.state() == QLocalSocket::ConnectedState; }));
    client.write(("MachineList\t\t" + File() + "\t\r\n").toUtf8());
    client.flush();
    EXPECT_TRUE(WaitFor([&] { return window.isMinimized(); }));
}

} // namespace
