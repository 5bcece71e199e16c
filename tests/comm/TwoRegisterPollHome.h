#pragma once
// A report poll that reads two registers of an in-line system in one session
// (option 7 = 6: the Master, then the Backup Master with the short request),
// against the simulated registers, killed (kill -9) at a stop point and then
// started as the program does (TwoRegisterPollKills::CheckKill). A register
// clearing its totals is a stop point too: "register cleared".

#include "KilledJobHome.h"
#include "MainMenuLogic.h"
#include "TecReportHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

inline constexpr int kMasterZ = 101;
inline constexpr int kBackupZ = 202;
// The rows of one department poll (TecReportHome's departmentPoll).
inline constexpr int kDeptRows = 12;

// The report a register sends, as the work file and a kept file hold it.
inline std::vector<QByteArray> twoPollStored(int zCounter)
{
    std::vector<QByteArray> blocks;
    for (const QByteArray& p : departmentPollPayloads(zCounter))
        blocks.push_back(TecFrame::Stored(p));
    return blocks;
}

// A kill: the read (0) or reset (1), the registers polled (option 7), the
// stop point and its passing, and what the next start leaves: the History's
// line, the Z counters of the polls stored, and the event's Message, in
// which "{kept}" stands for the path of the kept file left.
struct TwoPollKill {
    const char* name;
    int mode;
    int registers;
    const char* where;
    int nth;
    const char* recorded;
    const char* stored;
    const char* message;
};
inline void PrintTo(const TwoPollKill& k, std::ostream* os)
{
    *os << k.name;
}
inline std::string TwoPollKillName(const testing::TestParamInfo<TwoPollKill>& info)
{
    return info.param.name;
}

inline const char* const kBothMissing = "Ruvello ended while the event was running: the Master's report and the "
                                        "Backup Master's report were not stored";
inline const char* const kBackupMissing = "Ruvello ended while the event was running: the Backup Master's report was "
                                          "not stored";
inline const char* const kMasterKept = "Ruvello ended while the event was running: the Master's report and the "
                                       "Backup Master's report were not stored; the Master's report as received is "
                                       "kept in {kept}";
inline const char* const kBackupKept = "Ruvello ended while the event was running: the Backup Master's report was "
                                       "not stored; the Backup Master's report as received is kept in {kept}";
inline const char* const kOnlyKept = "Ruvello ended while the event was running; the report as received is kept in "
                                     "{kept}";


class TwoRegisterPoll : public TecKilledJobHome {
protected:
    void SetUp() override
    {
        TecKilledJobHome::SetUp();
        for (const char* letter : {"X", "Z"}) {
            const QByteArray request = QByteArray(letter) + "5";
            reg.SetRegisterReport(1, request, departmentPollPayloads(kMasterZ));
            reg.SetRegisterReport(2, request, departmentPollPayloads(kBackupZ));
        }
        // What the registers clear reaches the disk as it happens: the
        // register outlives the program that is killed.
        clearedFile = QDir(Home()).filePath(QStringLiteral("cleared.txt"));
        // A register's clearing is a stop point: "register cleared".
        QObject::connect(&reg, &TecRegisterSim::cleared, &reg, [path = clearedFile](int r) {
            QFile f(path);
            if (f.open(QIODevice::Append))
                f.write(QByteArray::number(r) + '\n');
            f.close();
            StopPoint("register cleared");
        });
    }

    // The daily department report of the registers, read (0) or reset (1).
    std::unique_ptr<tActn> DepartmentPoll(tMachine& m, int mode, int registers)
    {
        std::unique_ptr<tActn> a = DepartmentPollAction(m);
        auto& r = static_cast<tActnRpt&>(*a);
        r.Report->SetOpt(1, 0);
        r.Report->SetOpt(2, mode);
        r.Report->SetOpt(3, 1);
        r.Report->SetOpt(7, registers);
        return a;
    }
    // Ruvello's own start: the main window's first activation.
    void StartAsTheProgram()
    {
        FreeHistory();
        FreeAllPolls();
        TMainMenuLogic().InitializeVariables();
    }
    // The Z counters of the polls stored, in order.
    QString StoredPolls()
    {
        if (!Data().TableExists("AllPolls"))
            return {};
        return Column(Data(), "SELECT \"Z Counter\" FROM \"AllPolls\" ORDER BY \"Z Counter\"").join(' ');
    }
    // Polls that lack rows of their report.
    QStringList PartialPolls()
    {
        if (!Data().TableExists("AllPolls"))
            return {};
        return Column(Data(), QStringLiteral("SELECT p.\"Z Counter\" FROM \"AllPolls\" p WHERE (SELECT COUNT(*) FROM "
                                             "\"tEcrRptTecDept\" d WHERE d.\"Poll Id\" = p.\"Poll Id\") <> %1")
                                  .arg(kDeptRows));
    }
    // The registers that cleared their totals.
    QList<int> ClearedRegisters() const
    {
        QList<int> regs;
        QFile f(clearedFile);
        if (!f.open(QIODevice::ReadOnly))
            return regs;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                regs << line.toInt();
        return regs;
    }
    // The kept files left, by name: the folder "Received" of the data.
    QStringList KeptFiles()
    {
        QStringList paths;
        const QDir folder(QDir(Data().Folder()).filePath(QStringLiteral("Received")));
        for (const QString& name : folder.entryList({QStringLiteral("*.ECR")}, QDir::Files, QDir::Name))
            paths << folder.filePath(name);
        return paths;
    }

    QString clearedFile;
};

class TwoRegisterPollKills : public TwoRegisterPoll, public testing::WithParamInterface<TwoPollKill> {
protected:
    // Kills the poll where the case says, starts again and looks at what is
    // recorded, stored and kept.
    void CheckKill(const TwoPollKill& k)
    {
        std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
        std::unique_ptr<tActn> a = DepartmentPoll(*m, k.mode, k.registers);
        ASSERT_TRUE(KilledAt(k.where, *m, *a, k.nth)) << "not killed at " << k.where << " " << k.nth;
        ASSERT_EQ(Queue(), QStringList({"pending 1"})) << "killed with its event pending";

        StartAsTheProgram();
        EXPECT_EQ(Queue(), QStringList({k.recorded, "pending 0"}));
        EXPECT_EQ(StoredPolls(), k.stored);
        EXPECT_EQ(PartialPolls(), QStringList()) << "each poll whole or not at all";
        const QStringList kept = KeptFiles();
        QString message = k.message;
        if (message.contains("{kept}")) {
            ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
            message.replace("{kept}", kept[0]);
        } else {
            EXPECT_EQ(kept, QStringList()) << "a stored report keeps no file";
        }
        EXPECT_EQ(LastMessage(), message);

        // Successful means both registers' polls are stored.
        const bool successful = QString(k.recorded).startsWith("Successful");
        const QStringList expected = k.registers == 6 ? QStringList({"101", "202"}) : QStringList({"101"});
        EXPECT_EQ(successful, StoredPolls().split(' ', Qt::SkipEmptyParts) == expected);

        // Every report a register cleared is stored, or kept whole in the file
        // the Message names.
        for (int r : ClearedRegisters()) {
            SCOPED_TRACE(r);
            const int z = r == 1 ? kMasterZ : kBackupZ;
            if (StoredPolls().split(' ').contains(QString::number(z)))
                continue;
            ASSERT_EQ(kept.size(), 1) << "register " << r << " cleared a report that is nowhere";
            EXPECT_TRUE(LastMessage().contains(kept[0]));
            EXPECT_EQ(ReadBlockFile(kept[0]), twoPollStored(z));
        }
        if (k.mode == 0) {
            EXPECT_EQ(ClearedRegisters(), QList<int>()) << "a read clears nothing";
        }
    }
};
