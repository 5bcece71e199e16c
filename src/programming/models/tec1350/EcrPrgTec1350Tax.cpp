/*
 * Describes the 1350 tax table record field by field, with the three codecs that move those fields
 * between the record buffer and the table row. makeTaxFields lists the flags, the start and end
 * pointers, the BCD cycles, increases and rates, and then 64 pool entries. TaxLayout wraps these
 * into the program's type row, with a default of 255 for every pool entry, and TaxRow builds that
 * row once. The flag codec reads and writes the byte 0x24. The pointer codec writes only while its
 * tax's flag field is set. The break codec writes entries beyond TaxEntriesInUse as FF FF. Fields
 * find their codec by the names that RegisterTaxCodecs registers.
 */
#include "EcrPrgTec1350Tax.h"

#include "PrgCodec.h"
#include "PrgFieldSet.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"

#include <algorithm>
#include <vector>

namespace EcrPrgTec1350Tax {

using namespace PrgLayout;
using F = FieldType;

constexpr uint8_t kFlagByte = 0x24;
constexpr int kPoolOffset = 30; // entry i lies at 30 + 2i

constexpr PrgField TaxFlag(const char* name, int offset)
{
    return Field(name, F::Logical, "tec1350.taxflag", offset, 1);
}
constexpr PrgField TaxPointer(const char* name, int offset, int width, const char* flag)
{
    // The last argument names the flag field that writePointer reads through io.Ref() to decide
    // whether the pointer goes.
    return Field(name, F::Long, "tec1350.taxptr", offset, width, 0, 1, flag);
}

PrgFieldSet makeTaxFields()
{
    PrgFieldSet f;
    f.Add(TaxPointer("Tax 2A Start", 1, 1, "Tax 2A"))
        .Add(TaxFlag("Tax 2A", 0))
        .Add(TaxPointer("Tax 3A Start", 3, 1, "Tax 3A"))
        .Add(TaxFlag("Tax 3A", 2))
        .Add(TaxPointer("Tax 1A End", 5, 1, "Tax 1A"))
        .Add(TaxFlag("Tax 1A", 4))
        .Add(Bcd("Tax 1B Cycle", 6, 2, F::Money, 100))
        .Add(Bcd("Tax 1B Increase", 8, 2))
        .Add(Bcd("Tax 1 % Rate", 10, 3, F::Number, 10000))
        .Add(TaxPointer("Tax 2A End", 13, 2, "Tax 2A"))
        .Add(Bcd("Tax 2B Cycle", 15, 2, F::Money, 100))
        .Add(Bcd("Tax 2B Increase", 17, 2))
        .Add(Bcd("Tax 2 % Rate", 19, 3, F::Number, 10000))
        .Add(TaxPointer("Tax 3A End", 22, 2, "Tax 3A"))
        .Add(Bcd("Tax 3B Cycle", 24, 2, F::Money, 100))
        .Add(Bcd("Tax 3B Increase", 26, 2))
        .Add(Bcd("Tax 3 % Rate", 28, 3, F::Number, 10000))
        .Series("Data", 1, Tec1350::kTaxEntries, [](const char* name, int n) {
            // Entry n (1 to 64) lies at 30 + 2n: Data1 at 32 and Data64 at 158, whose two bytes
            // end the 160-byte record.
            return Field(name, F::Number, "tec1350.taxbreak", kPoolOffset + 2 * n, 2, 0, 100);
        });
    return f;
}

struct TaxLayout {
    PrgFieldSet Fields = makeTaxFields();
    std::vector<PrgDefault> Defaults;
    PrgTypeRow Row;

    TaxLayout()
    {
        // A new table: the pool at 255 each, every tax a rate only.
        for (const PrgField& f : Fields.Fields())
            if (f.Codec == PrgCodecName("tec1350.taxbreak"))
                Defaults.push_back({.Field = f.Name, .Value = 255});
        // One record of 160 bytes under the one-byte code 0x85, with one default row that carries
        // the 255 pool defaults.
        Row = {.Class = "tEcrPrgTec1350Tax", .Name = "Tax Table", .Code = "\x85", .RecSize = 160, .SendCap = 1,
               .RecvCap = 1, .Caps = EcrPrgSend | EcrPrgReceive | EcrPrgMaint,
               .PrintForm = "TFrmEcrPrgTec1350TaxQr", .MaintForm = "TfrmEcrPrgTec1350Tax",
               .Fields = Fields.Fields(), .DefaultRows = 1, .Defaults = Defaults, .Parent = "tEcrPrgTec1350"};
    }
};

void readFlag(const PrgFieldIO& io)
{
    // Any byte but 0x24, including other non-zero values, reads as false.
    io.Column.SetAsBoolean(io.Buf[io.At] == kFlagByte);
}
void writeFlag(const PrgFieldIO& io)
{
    io.Buf[io.At] = io.Column.AsBoolean() ? kFlagByte : 0;
}
void rangeFlag(const PrgField&, QVariant& hi, QVariant& lo)
{
    hi = true;
    lo = false;
}

// The pointer in the field's last byte; a two-byte field repeats the flag in its first.
void readPointer(const PrgFieldIO& io)
{
    // For the two-byte "Tax 2A End" at 13 the value comes from byte 14; byte 13 belongs to the
    // repeated flag.
    io.Column.SetAsInteger(io.Buf[io.At + io.Field.Width - 1]);
}
void writePointer(const PrgFieldIO& io)
{
    // The bounds are checked before the field writes at both ends.
    TEcrBlockBuf::Check(io.At, io.Field.Width);
    // io.Ref() is the pointer's flag field. When it is off, every byte goes as 0 whatever the
    // column holds: Tax 2A End with Tax 2A off writes 0 0 at 13 and 14.
    const bool on = io.Ref().AsBoolean();
    if (io.Field.Width > 1)
        io.Buf[io.At] = on ? kFlagByte : 0;
    // Only the low 8 bits go: a column value of 300 is written as 44.
    io.Buf[io.At + io.Field.Width - 1] = on ? uint8_t(io.Column.AsInteger() & 0xFF) : 0;
}
void rangePointer(const PrgField& f, QVariant& hi, QVariant& lo)
{
    hi = PrgColumnValue(f, 255);
    lo = PrgColumnValue(f, 0);
}

int entryOf(const PrgField& f)
{
    // Offset 32 gives entry 1, and offset 158 gives entry 64.
    return (f.Offset - kPoolOffset) / 2;
}
// Every nibble counts with its own value: FF FF is 166.65.
void readBreak(const PrgFieldIO& io)
{
    io.SetNumber(TecPrgCodec::BcdNumFromBuf(io.Buf, io.At, 2, false));
}
void writeBreak(const PrgFieldIO& io)
{
    TEcrBlockBuf::Check(io.At, 2);
    // Entries numbered up to the count in use go as BCD. With 5 in use, entry 6 onward goes as FF
    // FF whatever the row holds.
    if (entryOf(io.Field) <= Tec1350::TaxEntriesInUse(io.Row)) {
        TecPrgCodec::BcdNumToBuf(io.Buf, io.At, 2, false, io.Number());
    } else {
        io.Buf[io.At] = 0xFF;
        io.Buf[io.At + 1] = 0xFF;
    }
}
// The largest amount an entry in use holds, and what an entry out of use
// (every entry of a table whose taxes are rates only) carries back: FF FF.
void rangeBreak(const PrgField& f, QVariant& hi, QVariant& lo)
{
    hi = PrgColumnValue(f, 9999);
    lo = PrgColumnValue(f, 16665);
}

} // namespace EcrPrgTec1350Tax

namespace Tec1350 {

const PrgTypeRow& TaxRow()
{
    // This is a function-local static, so the layout is built once, on the first call, and the
    // returned row lives as long as the program.
    static const EcrPrgTec1350Tax::TaxLayout layout;
    return layout.Row;
}

int TaxEntriesInUse(TableCursor& row)
{
    static const char* const kFlags[] = {"Tax 1A", "Tax 2A", "Tax 3A"};
    static const char* const kEnds[] = {"Tax 1A End", "Tax 2A End", "Tax 3A End"};
    static const char* const kIncreases[] = {"Tax 1B Increase", "Tax 2B Increase", "Tax 3B Increase"};
    int n = 0;
    for (int t = 0; t < 3; ++t) {
        // A tax whose flag is off adds nothing, whatever its end and increase fields hold.
        if (!row.FieldByName(QLatin1String(kFlags[t])).AsBoolean())
            continue;
        const int end = row.FieldByName(QLatin1String(kEnds[t])).AsInteger();
        const int increase = row.FieldByName(QLatin1String(kIncreases[t])).AsInteger();
        // Tax 2A End 44 with increase 3 gives (44 - 30) / 2 + 3 = 10 entries; the largest value
        // among the flagged taxes wins.
        n = std::max(n, (end - EcrPrgTec1350Tax::kPoolOffset) / 2 + increase);
    }
    // n starts at 0, so the result lies between 0 (no flagged tax) and 64.
    return std::min(n, kTaxEntries);
}

void RegisterTaxCodecs()
{
    using namespace EcrPrgTec1350Tax;
    RegisterPrgCodec({.Name = "tec1350.taxflag", .Bytes = 1, .Read = readFlag, .Write = writeFlag,
                      .Range = rangeFlag});
    // No fixed Bytes here: pointer fields are one or two bytes wide, and the codec works from
    // io.Field.Width.
    RegisterPrgCodec({.Name = "tec1350.taxptr", .Read = readPointer, .Write = writePointer, .Range = rangePointer});
    RegisterPrgCodec({.Name = "tec1350.taxbreak", .Bytes = 2, .Read = readBreak, .Write = writeBreak,
                      .Range = rangeBreak});
}

} // namespace Tec1350
