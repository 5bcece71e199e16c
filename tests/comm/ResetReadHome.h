#pragma once
// Reset reads that the register takes only after the report is saved, run
// as queued jobs against a simulated register that resets only on that
// confirmation: the MA 1650's Cashier Z read by cashier, whose reset a
// second request pass confirms (ConfirmedResetRead, Ma1650CashierZ); the
// 1350's reset read, confirmed by its second request (Tec1350ResetRead); the
// MA 1535's reset read, whose reset command follows the save
// (Ma1535ResetRead). The register's own moments are stop points: "confirming
// request" (the request with the status 02 has reached a TEC register),
// "register cleared" (a TEC register clears, on the confirming pass's last
// acknowledgement) and "register reset" (the MA 1535 has taken the reset
// command). Check kills the job at a stop point and starts again as the
// program does.

#include "KilledJobHome.h"
#include "Ma1535RegisterSim.h"
#include "Ma1535TestTypes.h"
#include "MainMenuLogic.h"
#include "PrgFraming.h"
#include "SavedJobs.h"

#include "../reports/models/tec1350/Tec1350Home.h"
#include "../reports/models/tec1450/Tec1450Blocks.h"

#include <QDir>
#include <QFile>


// A kill: where (a stop point and its passing), what the next start records
// (the History's line), how many polls are then stored, whether the
// register was reset, and the event's Message, in which "{kept}" stands for
// the path of the kept file left.
struct ResetKill {
    const char* name;
    const char* where;
    int nth;
    const char* recorded;
    int polls;
    bool reset;
    const char* message;
};
inline void PrintTo(const ResetKill& k, std::ostream* os)
{
    *os << k.name;
}
inline std::string ResetKillName(const testing::TestParamInfo<ResetKill>& info)
{
    return info.param.name;
}

// What the next start says of the event of a job killed.
inline const char* const kNotStored = "Ruvello ended while the event was running";
inline const char* const kNotStoredKept = "Ruvello ended while the event was running; the report as received is "
                                          "kept in {kept}";
inline const char* const kNotReset = "Ruvello ended while the event was running; the report was stored and the "
                                     "register was not reset: its next reset read repeats these totals";
inline const char* const kNotResetKept = "Ruvello ended while the event was running; the report was stored and the "
                                         "register was not reset: its next reset read repeats these totals; the "
                                         "report as received is kept in {kept}";
inline const char* const kResetKept = "the report as received is kept in {kept}";

// What the register does that outlives the program killed: a line in a file
// of the home.
template <class Sim>
class ResetReadHome : public KilledJobHome<Sim> {
protected:
    void SetUp() override
    {
        KilledJobHome<Sim>::SetUp();
        resetFile = QDir(this->Home()).filePath(QStringLiteral("reset.txt"));
    }
    void RecordReset()
    {
        QFile f(resetFile);
        if (f.open(QIODevice::Append))
            f.write("reset\n");
    }
    bool RegisterReset() const { return QFile::exists(resetFile); }
    // The register outlives the program: what the program has handed to the
    // line reaches it, though the program is killed.
    void AtTheKill() override
    {
        if (!this->window || !this->window->Line().IsOpen())
            return;
        const SerialLine& line = this->window->Line();
        this->wire.ReadUntil(this->in0 + line.BytesWritten() - line.BytesToWrite());
    }

    // Ruvello's own start: the main window's first activation.
    void StartAsTheProgram()
    {
        FreeHistory();
        FreeAllPolls();
        TMainMenuLogic().InitializeVariables();
    }
    // Kills the reset read where the case says, starts again and looks at
    // what is recorded.
    void Check(const ResetKill& k, const tMachine& m, tActn& a)
    {
        ASSERT_TRUE(this->KilledAt(k.where, m, a, k.nth)) << "not killed at " << k.where << " " << k.nth;
        ASSERT_EQ(this->Queue(), QStringList({"pending 1"})) << "killed with its event pending";

        StartAsTheProgram();
        EXPECT_EQ(this->Queue(), QStringList({k.recorded, "pending 0"}));
        EXPECT_EQ(this->RowCount("AllPolls"), k.polls) << "a stored poll stays";
        EXPECT_EQ(RegisterReset(), k.reset);
        const QDir received(QDir(this->Data().Folder()).filePath(QStringLiteral("Received")));
        const QStringList kept = received.entryList({QStringLiteral("*.ECR")}, QDir::Files);
        QString message = k.message;
        if (message.contains("{kept}")) {
            ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
            message.replace("{kept}", received.filePath(kept[0]));
        } else {
            EXPECT_EQ(kept, QStringList()) << "a stored report keeps no file";
        }
        EXPECT_EQ(this->LastMessage(), message);

        // Successful only when the register was reset, and "was not reset"
        // only when it was not; a stored poll of a register that was not
        // reset, or may not have been, says so.
        const bool successful = QString(k.recorded).startsWith("Successful");
        const bool notReset = this->LastMessage().contains("the register was not reset");
        if (successful || notReset) {
            EXPECT_EQ(successful, RegisterReset());
        }
        if (!successful && k.polls > 0) {
            EXPECT_TRUE(notReset || this->LastMessage().contains("the register may not have been reset"));
        }
    }

    // The disk refuses to take away a reset's due mark while the event is
    // pending: the driver's settle fails; the event's move into the History,
    // which takes the pending row away first, goes through.
    void RefuseTheSettle()
    {
        Database& db = this->Data();
        MarkJobSaved(db, QStringLiteral("made")); // the table of the marks
        ForgetSavedJob(db, QStringLiteral("made"));
        db.Exec(QStringLiteral("CREATE TRIGGER \"refuse settle\" BEFORE DELETE ON \"SavedJobs\" WHEN old.\"Job\" "
                               "LIKE '% reset due' AND EXISTS (SELECT 1 FROM \"Pending\") BEGIN SELECT "
                               "RAISE(ABORT, 'the disk refused the write'); END"));
    }

    // After a run whose settle the disk refused: the register was reset, so
    // the event is Successful and says nothing more, the refusal is told in
    // the communication log, and no mark is left.
    void ExpectRefusedSettleRecorded(const QString& status)
    {
        EXPECT_EQ(status, "Successful");
        EXPECT_TRUE(RegisterReset());
        EXPECT_EQ(this->LastMessage(), "");
        EXPECT_EQ(this->RowCount("SavedJobs"), 0);
        const QString log = Column(this->Data(), "SELECT \"LogEntry\" FROM \"CommLog\"").join('\n');
        EXPECT_TRUE(log.contains("the disk refused the write")) << log.toStdString();
    }

    QString resetFile;
};

// A TEC register whose resets a second request confirms: the request with
// the status 02 is a stop point of the kills.
class ConfirmedResetRead : public ResetReadHome<TecRegisterSim>, public testing::WithParamInterface<ResetKill> {
protected:
    void SetUp() override
    {
        ResetReadHome::SetUp();
        RegisterTecTestTypes();
        reg.AnswerCommands(true);
        reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
        reg.ConfirmResets(true);
        QObject::connect(&reg, &TecRegisterSim::cleared, &reg, [this] {
            RecordReset();
            StopPoint("register cleared");
        });
        reg.SetFrameHandler([](const QByteArray& payload) {
            TecRegisterSim::Command c;
            if (TecRegisterSim::ParseCommand(payload, &c) && c.kind == '3' && c.status == 0x02)
                StopPoint("confirming request");
        });
    }
    // The reset read of the machine's report of that class, daily.
    static std::unique_ptr<tActn> ResetRead(tMachine& m, const char* cls)
    {
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
        auto& r = static_cast<tActnRpt&>(*a);
        r.SetReport(*m.GetEcr()->FindRptByClass(QLatin1String(cls)));
        r.Report->SetOpt(1, 0);
        r.Report->SetOpt(2, 1);
        return a;
    }
    // Payloads of blocks as the register sends them.
    static QList<QByteArray> Sent(const QList<QByteArray>& blocks)
    {
        QList<QByteArray> payloads;
        for (const QByteArray& b : blocks)
            payloads << Payload(b);
        return payloads;
    }
};

class Ma1650CashierZ : public ConfirmedResetRead {
protected:
    void SetUp() override
    {
        ConfirmedResetRead::SetUp();
        using namespace Tec1450Test;
        reg.SetReport("ZD", Sent(QList<QByteArray>{headerBlock({'Z', 2024, 3, 5, 4, 0})} +
                                 cashierBlocks(Ma, {12, "JOE   ", "BLOGGS"}, true, 77)));
    }
    // Option 2 = 1 (reset), option 7 = 2 (the Master), Cashier option 0 = 1:
    // the read that a second request pass confirms.
    static std::unique_ptr<tActn> CashierZ(tMachine& m)
    {
        std::unique_ptr<tActn> a = ResetRead(m, "tEcrRptTecMa1650Cashier");
        tEcrRpt& cashier = *static_cast<tActnRpt&>(*a).Report;
        cashier.SetOpt(7, 2);
        cashier.OptNums[0] = 1;
        return a;
    }
};

class Tec1350ResetRead : public ConfirmedResetRead {
protected:
    void SetUp() override
    {
        ConfirmedResetRead::SetUp();
        reg.SetCheckIncoming(false); // the program sends check byte 00 to the 1350
        reg.SetProgram("#", TecProgramReply("#", {QByteArray(24, char(0xA9))}, 7, PrgFramings::Tec1350.Header));
        reg.SetReport(QByteArray("3\x03", 2),
                      Sent(poll1350({'3', 24, 3, 5, 7, 42}, {block1350({deptHeader1350(3, 12), data1350(123456, 1250)})})));
    }
};

class Ma1535ResetRead : public ResetReadHome<Ma1535RegisterSim>, public testing::WithParamInterface<ResetKill> {
protected:
    void SetUp() override
    {
        ResetReadHome::SetUp();
        RegisterMa1535TestTypes();
        reg.SetReport('y', {tEcrRptMa1535TestCashier::Line({1, 3, 1050, "Ann"}),
                            tEcrRptMa1535TestCashier::Line({2, 1, 200, "Bob"})});
        reg.SetReceiveHandler([this](const QString& entry) {
            if (entry.startsWith("< RESET")) {
                RecordReset();
                StopPoint("register reset");
            }
        });
    }
    // The reset read of the test model's Cashier report.
    static std::unique_ptr<tActn> ResetRead(tMachine& m)
    {
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
        static_cast<tActnRpt&>(*a).SetReport(*m.GetEcr()->FindRptByClass("tEcrRptMa1535TestCashier"));
        static_cast<tActnRpt&>(*a).Report->SetOpt(2, 1);
        return a;
    }
};
