// The FS 2600's percent, SI, exchange rate and tax table: one row, sent and
// received as two blocks of the generic TEC framing, each one record:
//
//   block 1, 99 bytes: "Prct 1" to "Prct 8" and "SI 1", "SI 2" (BCD 3, ten-
//            thousandths), "Exchange1" to 5 from 30 (BCD 5, millionths), then
//            four tax tables of 11 bytes from 55: the A and B break counters
//            (one binary byte each way, so 16 comes back as 16), the cyclic
//            dollar and cent amounts and the A break amount (BCD 2), the rate
//            (BCD 3, ten-thousandths)
//   block 2, 198 bytes: "Amount1" to "Amount99" (BCD 2, hundredths)
//
// The driver announces the records of each block by its own record size (99,
// then 2): 1 and 99, out of 100. A receive posts the row with its rates after
// block 1 and completes it with block 2.

#include "EcrPrgTecFs2600Rows.h"

#include "EcrPrgTecPrice.h"

namespace Fs2600Rates {

using namespace PrgLayout;
using namespace Fs2600Prg;
using F = FieldType;

constexpr int kAmounts = 99; // where the amounts start in the row's record

PrgFieldSet makeRateFields()
{
    PrgFieldSet f;
    f.Series("Prct ", 1, 8, [](const char* name, int k) { return Bcd(name, 3 * (k - 1), 3, F::Number, 10000); })
        .Add(Bcd("SI 1", 24, 3, F::Number, 10000))
        .Add(Bcd("SI 2", 27, 3, F::Number, 10000))
        .Series("Exchange", 1, 5,
                [](const char* name, int k) { return Bcd(name, 30 + 5 * (k - 1), 5, F::Number, 1000000); });
    TecGeneric::AddTaxTables(f, 55);
    f.Series("Amount", 1, 99,
             [](const char* name, int k) { return Bcd(name, kAmounts + 2 * (k - 1), 2, F::Money, 100); });
    return f;
}

const PrgFieldSet kRateFields = makeRateFields();
const PrgBlockRecord kRateBlocks[] = {{.Bytes = 99, .RecvCap = 1}, {.Bytes = 198, .RecvCap = 100, .Announced = 2}};

const PrgTypeRow kPercentRate{.Class = "tEcrPrgTecFs2600PercentRate", .Name = "Percent/SI/Exchange Rate & Tax Table",
                              .Code = "QX", .RecSize = 99 + 198, .SendCap = 100, .RecvCap = 100, .Caps = kSRM,
                              .PrintForm = "TFrmEcrPrgTecFs2600PercentRateQr",
                              .MaintForm = "TfrmEcrPrgTecFs2600PercentRate", .Fields = kRateFields,
                              .DefaultRows = 1, .BlockRecords = kRateBlocks, .RecordCount = 100};

const PrgTypeRow* const kRows[] = {&kPercentRate};

} // namespace Fs2600Rates

Fs2600Prg::Rows Fs2600Prg::RateRows()
{
    return Fs2600Rates::kRows;
}
