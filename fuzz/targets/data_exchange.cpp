// A request on the local data-exchange socket: the macro line parsed and
// run against a data folder with a machine of every model and a few polls.
// The output file the request names is replaced by a scratch file (the
// target must not write where random input points).

#include "Classes.h"
#include "DdeQBServer.h"
#include "EcrModelUnit.h"
#include "EcrRptUnit.h"
#include "FuzzTarget.h"
#include "MachineUnit.h"
#include "SysUtils.h"
#include "TableCursor.h"

#include <QFile>
#include <cstdlib>

namespace {

void storeMachines()
{
    const char* const models[][2] = {
        {"Front", "tEcrTecFs1650"}, {"Back", "tEcrTecFs1450"},    {"Old", "tEcrTec1350"},
        {"Small", "tEcrTecMA1535"}, {"Clock", "tEcrTecFs2600"},   {"Scale", "tEcrTecSL9000V23"},
        {"Mid", "tEcrTecMa1650"},   {"Low", "tEcrTecMa1450"},
    };
    tMachineFile& file = OpenMachineFile();
    for (const auto& [id, model] : models) {
        tMachine m;
        m.MachineId = QString::fromLatin1(id);
        m.CommPort = QStringLiteral("COM1");
        m.SetEcr(CreateEcr(QString::fromLatin1(model), nullptr));
        file.SetObject(&m);
        file.Insert();
        file.SetObject(nullptr);
    }
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    for (const auto& [id, cls] : {std::pair{"Front", "tEcrRptTecDept"}, std::pair{"Clock", "tEcrRptTecFs2600ClkDaily"},
                                  std::pair{"Small", "tEcrRptTecMa1535Dept"}}) {
        polls.Append();
        polls.FieldByName("EcrRptClass").SetAsString(QString::fromLatin1(cls));
        polls.FieldByName("Machine Id").SetAsString(QString::fromLatin1(id));
        polls.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2024, 3, 5) + EncodeTime(18, 30, 0, 0));
        polls.FieldByName("Poll Type").SetAsString(QStringLiteral("X"));
        polls.FieldByName("Polled Area").SetAsString(QStringLiteral("AREA 1"));
        polls.Post();
    }
}

} // namespace

RUV_FUZZ_TARGET(data_exchange)
{
    Fuzz::Init();
    static bool stored = false;
    if (!stored) {
        storeMachines();
        stored = true;
    }
    const QString request = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const TDdeMacro m = TDdeMacro::Parse(request);
    const QString out = Fuzz::ScratchPath(QStringLiteral("answer.txt"));
    TDdeMacroInterface macros;
    const TDdeMacroResult result =
        macros.ExecuteMacro(m.Command + QLatin1Char('\t') + m.MachineId + QLatin1Char('\t') + out + QLatin1Char('\t') + m.Parameter);
    // A failed request leaves an empty answer.
    if (!result.Ok && QFile(out).size() != 0)
        std::abort();
    return 0;
}
