/*
 * Lays out the generic TEC price-change and rate programs and the class that rebuilds the
 * price-change table. The price-change row reads a flat field table. The rate row reads a field
 * set built once by makeRateFields and a block table that splits its 281-byte record into an
 * 81-byte part and a 200-byte part. tEcrPrgTecPLUPrstPrc hands itself and kPriceChangeSpec to a
 * PluChangeBuilder, whose Programs callback names the model's PLU classes through PluClassOf and
 * PluChangeClassOf.
 */
#include "EcrPrgTecPrice.h"

#include "EcrPrgTecLayouts.h"
#include "PrgFieldSet.h"

namespace EcrPrgTecPrice {

using namespace PrgLayout;
using F = FieldType;

constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;

// Byte offsets within the 12-byte record: 7 + 3 + 1 BCD bytes plus the flag byte at 10 add up to
// kPLUPrstPrc's RecSize of 12.
const PrgField kPriceChangeFields[] = {
    Bcd("Code", 0, 7, F::Number),
    Bcd("Preset Price", 7, 3, F::Money, 100),
    Flag("Price Status", 10, 7),
    Bcd("Whole Pkg Qty", 11, 1),
};

// The rate record's fields then the amount record's, from offset 81.
PrgFieldSet makeRateFields()
{
    PrgFieldSet f;
    // Each Add returns the set, so the calls chain. Exchange n lands at 12 + 5(n-1), so Exchange1
    // is at 12 and Exchange5 covers 32..36, just before the tax tables.
    f.Add(Bcd("PosPrct", 0, 3, F::Number, 10000))
        .Add(Bcd("NegPrct", 3, 3, F::Number, 10000))
        .Add(Bcd("SI 1", 6, 3, F::Number, 10000))
        .Add(Bcd("SI 2", 9, 3, F::Number, 10000))
        .Series("Exchange", 1, 5,
                [](const char* name, int n) { return Bcd(name, 12 + 5 * (n - 1), 5, F::Number, 1000000); });
    // Four 11-byte tables from 37 fill bytes 37..80, ending where the 81-byte rate record ends.
    TecGeneric::AddTaxTables(f, 37);
    constexpr int amounts = 81;
    // Amount n sits at 81 + 2(n-1), so Amount1 is at 81 and Amount99 at 277..278. Reading a
    // constexpr int inside the capture-less lambda is no odr-use, so it needs no capture.
    f.Series("Amount", 1, 99,
             [](const char* name, int n) { return Bcd(name, amounts + 2 * (n - 1), 2, F::Money, 100); });
    // 81 + 198 = 279, and its 2 bytes end at 281, the row's RecSize. With the 99 amounts it fills
    // the 200-byte amount record.
    f.Add(Bcd("GST Rate", amounts + 198, 2, F::Number, 100));
    return f;
}

// Dynamic initialization runs in order of definition within this file, so this set is built before
// kPercentRate below.
const PrgFieldSet kRateFields = makeRateFields();
// The rate record in the first block, the amount record (100 amounts of 2 bytes) in the next.
const PrgBlockRecord kRateBlocks[] = {{.Bytes = 81, .RecvCap = 1}, {.Bytes = 200, .RecvCap = 100, .Announced = 2}};

QStringList pluPrograms(const QString& modelClass)
{
    using TecGeneric::tEcrPrgTecPLUPrstPrc;
    // Example: "tEcrTecMa1450" gives "tEcrPrgTecMa1450PLU" and "tEcrPrgTecMa1450PLUChange".
    return {tEcrPrgTecPLUPrstPrc::PluClassOf(modelClass), tEcrPrgTecPLUPrstPrc::PluChangeClassOf(modelClass)};
}

const PluChangeColumn kPriceChangeColumns[] = {
    {"PLU Code", "Code"},
    {"Price Status", "Price Status"},
    {"Whole Pkg Qty", "Whole Pkg Qty"},
};

const PluChangeSpec kPriceChangeSpec{.Programs = pluPrograms,
                                     .SaleClass = "tEcrPrgTecPLUSale",
                                     .Code = "PLU Code",
                                     .Price = "Preset Price",
                                     .ChangePrice = "Preset Price",
                                     .Columns = kPriceChangeColumns};

} // namespace EcrPrgTecPrice

namespace TecGeneric {

void AddTaxTables(PrgFieldSet& f, int first)
{
    using namespace PrgLayout;
    using F = FieldType;
    for (int n = 1; n <= 4; ++n) {
        // Table n starts 11(n-1) bytes after first. With first 37, table 4 covers 70..80 (1 + 1 +
        // 2 + 2 + 2 + 3 = 11 bytes).
        const int at = first + 11 * (n - 1);
        f.Add(Byte(f.Name("Acntr", n), at, F::Long))
            .Add(Byte(f.Name("Bcntr", n), at + 1, F::Long))
            .Add(Bcd(f.Name("DollAmt", n), at + 2, 2))
            .Add(Bcd(f.Name("CentAmt", n), at + 4, 2))
            .Add(Bcd(f.Name("Aamt", n), at + 6, 2))
            .Add(Bcd(f.Name("Prct", n), at + 8, 3, F::Number, 10000));
    }
}

// The row has no code, a record size of 0, zero send and receive caps, and EcrPrgMaint as its only
// capability.
const PrgTypeRow kPLUSale{.Class = "tEcrPrgTecPLUSale", .Name = "PLU Sale", .Code = "", .RecSize = 0, .SendCap = 0,
                          .RecvCap = 0, .Caps = EcrPrgMaint, .PrintForm = "TFrmEcrPrgTecPLUSaleQr",
                          .DetailForm = "TfrmEcrPrgTecPLUSale", .MaintForm = "TFrmEcrPrgMntGrd",
                          .Fields = kPluSaleFields};
const PrgTypeRow kPLUPrstPrc{.Class = "tEcrPrgTecPLUPrstPrc", .Name = "PLU Price Change", .Code = "Pg",
                             .RecSize = 12, .SendCap = 18, .RecvCap = 18, .Caps = EcrPrgSend | EcrPrgNotSendAll,
                             .Fields = EcrPrgTecPrice::kPriceChangeFields,
                             .Make = &PrgClass<tEcrPrgTecPLUPrstPrc>};
// RecSize 281 is the sum of the two block records' 81 and 200 bytes, and RecordCount 101 is the
// sum of their counts, 1 and 100.
const PrgTypeRow kPercentRate{.Class = "tEcrPrgTecPercentRate", .Name = "Percent/SI/Exchange Rate & Tax Table",
                              .Code = "QX", .RecSize = 281, .SendCap = 100, .RecvCap = 100, .Caps = EcrPrgTecPrice::kSRM,
                              .MaintForm = "TfrmEcrPrgTecPercentRate", .Fields = EcrPrgTecPrice::kRateFields,
                              .DefaultRows = 1, .BlockRecords = EcrPrgTecPrice::kRateBlocks, .RecordCount = 101};

// m_changes receives *this after the base part is built, since bases are initialized before
// members.
tEcrPrgTecPLUPrstPrc::tEcrPrgTecPLUPrstPrc(const PrgTypeRow& row)
    : tEcrPrgTecDescribed(row), m_changes(*this, EcrPrgTecPrice::kPriceChangeSpec)
{
}

QString tEcrPrgTecPLUPrstPrc::PluClassOf(const QString& modelClass)
{
    if (modelClass == QLatin1String("tEcrTecMa1650"))
        return QStringLiteral("tEcrPrgTecMa1650PLU");
    if (modelClass == QLatin1String("tEcrTecFs1650"))
        return QStringLiteral("tEcrPrgTecFs1650PLU");
    if (modelClass == QLatin1String("tEcrTecMa1450"))
        return QStringLiteral("tEcrPrgTecMa1450PLU");
    // Any other class, the empty one included, falls back to the FS 1450's PLU program.
    return QStringLiteral("tEcrPrgTecFs1450PLU");
}

QString tEcrPrgTecPLUPrstPrc::PluChangeClassOf(const QString& modelClass)
{
    return PluClassOf(modelClass) + QStringLiteral("Change");
}

} // namespace TecGeneric
