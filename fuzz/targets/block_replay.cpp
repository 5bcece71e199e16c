// A received block work file replayed into a register model's report or
// program type: the parsers that read the register's own bytes. The input
// picks the model and the type, then gives the blocks (a length word each,
// capped at the longest block a line delivers).

#include "BlockFile.h"
#include "Classes.h"
#include "Database.h"
#include "DmAllPolls.h"
#include "EcrModelUnit.h"
#include "EcrPrgUnit.h"
#include "EcrRptUnit.h"
#include "FuzzTarget.h"
#include "TecFraming.h"

#include <QSqlQuery>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

class FuzzMachine : public TComponent, public IPollMachine {
public:
    QString GetMachineId() const override { return QStringLiteral("FUZZ"); }
    int32_t GetStoreNumber() const override { return 1; }
    int32_t GetMachineNumber() const override { return 1; }
};

const char* const kModels[] = {
    "tEcrTec1350",  "tEcrTecFs1450",    "tEcrTecMa1450",    "tEcrTecMA1535",    "tEcrTecFs1650",
    "tEcrTecMa1650", "tEcrTecFs2600",   "tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28",
};

// Program types no model creates, replayed for the model of their family: the
// model's index and the class.
const std::pair<int, const char*> kReplayLoosePrograms[] = {{3, "tEcrPrgTecMa1535TaxTable"}};

tEcr* model(int i);

// The program a pick names: the model's programs, then the loose types of its family.
tEcrPrg* replayProgram(int m, int pick)
{
    static std::map<const char*, std::unique_ptr<tEcrPrg>> loose;
    tEcr* ecr = model(m);
    std::vector<const char*> extra;
    for (const auto& [index, cls] : kReplayLoosePrograms)
        if (index == m)
            extra.push_back(cls);
    const int n = ecr->PrgCount() + int(extra.size());
    if (n == 0)
        return nullptr;
    const int k = pick % n;
    if (k < ecr->PrgCount())
        return ecr->Prg(1 + k);
    std::unique_ptr<tEcrPrg>& p = loose[extra[size_t(k - ecr->PrgCount())]];
    if (!p)
        p = CreateEcrPrg(QString::fromLatin1(extra[size_t(k - ecr->PrgCount())]), ecr);
    return p.get();
}

tEcr* model(int i)
{
    static FuzzMachine machine;
    static std::map<int, std::unique_ptr<tEcr>> models;
    auto& m = models[i];
    if (!m)
        m = CreateEcr(QString::fromLatin1(kModels[i]), &machine);
    return m.get();
}

// The polls in "AllPolls" after `after`, newest last.
QList<std::pair<int32_t, QString>> pollsAfter(int32_t after)
{
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    QSqlQuery q = polls.GetDatabase().Exec(
        QStringLiteral("SELECT \"Poll Id\", \"EcrRptClass\" FROM \"AllPolls\" WHERE \"Poll Id\" > ? ORDER BY 1"),
        {after});
    QList<std::pair<int32_t, QString>> out;
    while (q.next())
        out << std::pair{q.value(0).toInt(), q.value(1).toString()};
    return out;
}

int32_t lastPoll()
{
    const auto all = pollsAfter(std::numeric_limits<int32_t>::min());
    return all.isEmpty() ? 0 : all.last().first;
}

} // namespace

RUV_FUZZ_TARGET(block_replay)
{
    Fuzz::Init();
    Fuzz::Input in(data, size);
    const int m = in.Byte() % std::size(kModels);
    tEcr* ecr = model(m);
    const bool program = in.Byte() & 1;
    const int pick = in.Byte();
    std::vector<QByteArray> blocks;
    while (!in.AtEnd())
        blocks.push_back(in.Take(in.Word() % (kTecMaxFrameBytes + 1)).toByteArray());
    const QString path = Fuzz::ScratchPath(QStringLiteral("replay.blk"));
    WriteBlockFile(path, blocks);
    // Every report replay adds a poll. The polls an input made are deleted
    // afterwards, as a user deletes them, or "AllPolls" would grow for the
    // whole campaign and every later lookup in it with it.
    static int32_t kept = -1;
    if (kept < 0)
        kept = lastPoll();
    try {
        if (program) {
            if (tEcrPrg* p = replayProgram(m, pick))
                p->SaveFromWorkFile(path);
        } else {
            if (ecr->RptCount() == 0)
                return 0;
            ecr->Rpt(1 + pick % ecr->RptCount())->SaveFromWorkFile(path);
        }
    } catch (const Exception&) {
    }
    for (const auto& [id, cls] : pollsAfter(kept))
        dmAllPolls().DeletePoll(id, cls);
    return 0;
}
