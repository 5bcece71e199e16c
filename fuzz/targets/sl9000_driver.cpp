// The SL 9000 driver against a line that answers with the input: logon (job
// 840), then a PLU receive or send, a PLU delete queue sent, or a PLU report
// read or reset. The scale's own program types are not built yet, so the
// driver talks for the small test model the driver's tests use; what is
// fuzzed is the driver: its frames, status replies, retries and time-outs.

#include "DriverFuzz.h"
#include "Sl9000TestTypes.h"

namespace {

void Sl9000Rows(tEcr& model)
{
    static Sl9000TestLogon logon;
    (void)logon;
    // Rows as the scale sends them back: a send of either program has
    // blocks to go, and every input starts from the same tables.
    static_cast<tEcrPrgSl9000TestPlu*>(model.Prg(1))->SetRows({"0001000123SUGAR", "0001000124SALT"});
    static_cast<tEcrPrgSl9000TestDeleteQueue*>(model.Prg(2))->SetQueue({{1, 123}, {2, 456}});
}

} // namespace

RUV_FUZZ_TARGET(sl9000_driver)
{
    Fuzz::Init();
    RegisterSl9000TestTypes();
    return Fuzz::RunDriver<TdmCommTecSL9000>(data, size, "tEcrTecSl9000TestModel", Sl9000Rows);
}
