// The SL 9000 driver against a line that answers with the input, speaking
// for a scale of ROM 2.8 with its own program and report types: logon (job
// 840, the clock), then a program received or sent (the PLUs, the changes
// only, the delete queue, the speed keys, the vendors, ...) or a report read
// or reset. What is fuzzed is the driver and the types behind it: frames,
// status replies, retries, time-outs, the records saved and packed.

#include "CommSl9000.h"
#include "DriverFuzz.h"
#include "TableCursor.h"
#include "models/sl9000/EcrPrgTecSL9000Dm.h"

namespace {

void sl9000Prepare(tEcr& model)
{
    // Every input starts from the same tables: two PLUs (their changes go
    // as never sent) and two PLUs queued for deletion.
    TableCursor& plu = tEcr::FindPrgByClass(&model, QStringLiteral("tEcrPrgTecSL9000PLUV28"))->OpenPrgTable();
    plu.EmptyTable();
    for (int n : {123, 456}) {
        plu.Append();
        plu.FieldByName(QStringLiteral("PLU_Number")).SetAsInteger(n);
        plu.FieldByName(QStringLiteral("Dept_Number")).SetAsInteger(1);
        plu.FieldByName(QStringLiteral("Name1")).SetAsString(QStringLiteral("PLU %1").arg(n));
        plu.FieldByName(QStringLiteral("Unit_Price")).SetAsFloat(n / 100.0);
        plu.Post();
    }
    plu.Close();
    TableCursor& queue = tEcr::FindPrgByClass(&model, QStringLiteral("tEcrPrgTecSL9000PLUDeleteIndiv"))->OpenPrgTable();
    queue.EmptyTable();
    queue.Close();
    tEcrPrgTecSL9000PLUDeleteIndiv::Queue(&model, 123, 1);
    tEcrPrgTecSL9000PLUDeleteIndiv::Queue(&model, 456, 2);
}

} // namespace

RUV_FUZZ_TARGET(sl9000_driver)
{
    Fuzz::Init();
    return Fuzz::RunDriver<TdmCommTecSL9000>(data, size, "tEcrTecSL9000V28", sl9000Prepare);
}
