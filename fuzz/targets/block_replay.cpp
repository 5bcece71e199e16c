// A received block work file replayed into a register model's report or
// program type: the parsers that read the register's own bytes. The input
// picks the model and the type, then gives the blocks (a length word each,
// capped at the longest block a line delivers).

#include "BlockFile.h"
#include "Classes.h"
#include "EcrModelUnit.h"
#include "EcrPrgUnit.h"
#include "EcrRptUnit.h"
#include "FuzzTarget.h"
#include "TecFraming.h"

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

tEcr* model(int i)
{
    static FuzzMachine machine;
    static std::map<int, std::unique_ptr<tEcr>> models;
    auto& m = models[i];
    if (!m)
        m = CreateEcr(QString::fromLatin1(kModels[i]), &machine);
    return m.get();
}

} // namespace

RUV_FUZZ_TARGET(block_replay)
{
    Fuzz::Init();
    Fuzz::Input in(data, size);
    tEcr* ecr = model(in.Byte() % std::size(kModels));
    const bool program = in.Byte() & 1;
    const int pick = in.Byte();
    std::vector<QByteArray> blocks;
    while (!in.AtEnd())
        blocks.push_back(in.Take(in.Word() % (kTecMaxFrameBytes + 1)).toByteArray());
    const QString path = Fuzz::ScratchPath(QStringLiteral("replay.blk"));
    WriteBlockFile(path, blocks);
    try {
        if (program) {
            if (ecr->PrgCount() == 0)
                return 0;
            ecr->Prg(1 + pick % ecr->PrgCount())->SaveFromWorkFile(path);
        } else {
            if (ecr->RptCount() == 0)
                return 0;
            ecr->Rpt(1 + pick % ecr->RptCount())->SaveFromWorkFile(path);
        }
    } catch (const Exception&) {
    }
    return 0;
}
