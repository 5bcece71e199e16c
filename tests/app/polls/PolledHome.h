#pragma once
// A home for the polled-data screens: three stored machines with FS 1650
// models ("REG-A" store 12 machine 1, "REG-B" store 12 machine 2, "REG-C"
// store 14 machine 1), polls replayed into them from TEC blocks with the
// poll dates a test chooses, the viewer's dialogs scripted, and what the
// report forms are handed recorded.

#include "AllPollsViewer.h"
#include "DmAllPolls.h"
#include "FieldValue.h"
#include "MachineUnit.h"
#include "PolledDataScreens.h"
#include "PollingHome.h"
#include "TecReportHome.h"

#include <deque>

// ---- blocks -------------------------------------------------------------------

struct DeptLine {
    int Code;
    int64_t Amount; // cents
    int64_t Count;  // hundredths
};

// A department poll of a Z reset (daily area): each department's gross sales
// line followed by its returns line (a tenth of the sales, one item), then
// the end block with the Z counter.
inline QList<QByteArray> DeptPoll(const QList<DeptLine>& lines, int zCounter, int year = 2024, int month = 3, int day = 5)
{
    QList<QByteArray> records;
    for (const DeptLine& l : lines) {
        records << record('3', 3, l.Code, l.Amount, l.Count, true);
        records << record('1', 0, 'c', -l.Amount / 10, 100);
    }
    QList<QByteArray> blocks = {headerBlock({'Z', year, month, day, 4, 0})};
    for (qsizetype i = 0; i < records.size(); i += 14)
        blocks << dataBlock(records.mid(i, 14));
    blocks << dataBlock({}, 'E', zCounter);
    return blocks;
}

// A PLU poll: (code, amount cents, items hundredths) of linked department 1.
inline QList<QByteArray> PluPoll(const QList<std::tuple<int64_t, int64_t, int64_t>>& lines, int zCounter)
{
    QList<QByteArray> records;
    for (const auto& [code, amount, items] : lines)
        records << plu(1, code, amount, items);
    return {headerBlock({'Z', 2024, 3, 5, 4, 0}), dataBlock(records), dataBlock({}, 'E', zCounter)};
}

// ---- the viewer's dialogs, scripted -------------------------------------------

class ScriptedPolledDialogs : public IPolledDataDialogs {
public:
    std::deque<QString> Files;                // answers of the save dialog; "" cancels
    std::optional<ConsolidationRanges> Ranges; // answer of the ranges dialog
    QStringList Asked;                        // "file", "ranges", in order
    QStringList Status;                       // status texts, "progress shown"
    int Steps = 0;                            // progress steps
    std::function<void(const QString&)> OnStatus;

    bool AskExportFile(QString& fileName) override
    {
        Asked << "file";
        if (Files.empty())
            return false;
        fileName = Files.front();
        Files.pop_front();
        return !fileName.isEmpty();
    }
    std::optional<ConsolidationRanges> AskRanges() override
    {
        Asked << "ranges";
        return Ranges;
    }
    std::unique_ptr<IConsolidationStatus> OpenStatus() override { return std::make_unique<Window>(*this); }

private:
    struct Window : IConsolidationStatus {
        explicit Window(ScriptedPolledDialogs& d) : d(d) {}
        void SetStatus(const QString& text) override
        {
            d.Status << text;
            if (d.OnStatus)
                d.OnStatus(text);
        }
        void ShowProgress() override { d.Status << "progress shown"; }
        void StepProgress() override { ++d.Steps; }
        ScriptedPolledDialogs& d;
    };
};

// ---- what the report forms are handed -------------------------------------------

// Records, for every poll presented, "print|preview <Poll Id>" with the
// header values the forms read, and the rows as the named fields' texts.
class PresentedPolls : public IEcrForms {
public:
    explicit PresentedPolls(QStringList rowFields) : Fields(std::move(rowFields)), m_before(SetEcrForms(this)) {}
    ~PresentedPolls() override { SetEcrForms(m_before); }

    QStringList Fields;
    QStringList Log;                 // "preview 7 zero skip 1"
    QStringList Headers;             // "<Machine Id> <Store> <Machine> <Z> <Poll Type> <Area> <Misc Info 3> <Poll Date> <Ecr Date>"
    std::vector<QStringList> Rows;   // per presented poll: its rows, fields joined by " "
    QString Failure;                 // raised by PresentForm when set
    std::function<void()> During;    // run while the poll is shown

    void ShowMaintForm(TClassRef, tEcrPrgMaint&, const QString&) override {}
    bool ShowOptForm(TClassRef, tEcrFnct&, const QString&) override { return false; }
    void PresentForm(TClassRef, tEcrRpt&, TableCursor& pollRow, TableCursor& rows, bool print) override
    {
        if (!Failure.isEmpty())
            throw Exception(Failure);
        const auto f = [&pollRow](const char* name) { return pollRow.FieldByName(name).AsString(); };
        Log << QStringLiteral("%1 %2 zero skip %3")
                   .arg(print ? "print" : "preview", f("Poll Id"))
                   .arg(int(ZeroSkipFlag));
        Headers << QStringList({f("Machine Id"), f("Store Number"), f("Machine Number"), f("Z Counter"), f("Poll Type"),
                                f("Polled Area"), f("Misc Info 3"), f("Poll Date"), f("Ecr Date")})
                       .join(' ');
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (const QString& name : Fields)
                values << rows.FieldByName(name).AsString();
            out << values.join(' ');
        }
        Rows.push_back(out);
        if (During)
            During();
    }

private:
    IEcrForms* m_before;
};

// ---- the home -----------------------------------------------------------------

class PolledHome : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        RegisterPolledDataScreens();
        for (auto [id, store, number] : {std::tuple{"REG-A", 12, 1}, {"REG-B", 12, 2}, {"REG-C", 14, 1}}) {
            std::unique_ptr<tMachine> m = NewMachine(id);
            m->StoreNumber = store;
            m->MachineNumber = number;
            Store(*m);
        }
    }
    void TearDown() override
    {
        ZeroSkipFlag = false;
        FreeAllPolls();
        PollingHome::TearDown();
    }

    // Replays the blocks into the machine's report of that class and gives
    // the poll the poll date; answers its "Poll Id".
    int Poll(const QString& machineId, const QString& rptClass, const QList<QByteArray>& blocks, TDateTime pollDate)
    {
        std::unique_ptr<tMachine> m = GetMachine(machineId);
        EXPECT_NE(m, nullptr) << machineId.toStdString();
        if (!m)
            return 0;
        tEcrRpt* rpt = m->GetEcr()->FindRptByClass(rptClass);
        EXPECT_NE(rpt, nullptr) << rptClass.toStdString();
        rpt->SaveFromWorkFile(WorkFile(blocks));
        const int id = rpt->PollId;
        EXPECT_NE(id, 0);
        Data().Exec("UPDATE AllPolls SET \"Poll Date\" = ? WHERE \"Poll Id\" = ?",
                    {FieldValue::IsoText(pollDate, FieldType::Timestamp), id});
        return id;
    }
    QString WorkFile(const QList<QByteArray>& blocks)
    {
        const QString path = Home() + QStringLiteral("/RuvelloWORKFILE%1.ECR").arg(++m_files);
        WriteBlockFile(path, std::vector<QByteArray>(blocks.begin(), blocks.end()));
        return path;
    }
    QStringList Rows(const QString& sql) { return Column(Data(), sql); }
    // "<Poll Id>" of every header row, in id order.
    QStringList PollIds() { return Rows("SELECT \"Poll Id\" FROM AllPolls ORDER BY 1"); }
    int Count(const QString& table, int pollId = -1)
    {
        const QString where = pollId < 0 ? QString() : QStringLiteral(" WHERE \"Poll Id\" = %1").arg(pollId);
        return Rows(QStringLiteral("SELECT count(*) FROM \"%1\"%2").arg(table, where)).value(0).toInt();
    }
    QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static TDateTime At(int month, int day, int hour = 18) { return EncodeDate(2024, month, day) + EncodeTime(hour, 30, 0, 0); }

    RecordingUi ui;
    ScriptedPolledDialogs dialogs;

private:
    int m_files = 0;
};
