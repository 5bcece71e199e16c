#include "EcrPrgTecMA1535Dm.h"

#include "Ma1535Codec.h"
#include "PrgTypes.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"

namespace EcrPrgTecMA1535Dm {

constinit const PrgFamilyRow kMa1535{.Class = "tEcrPrgTecMA1535", .Framing = &PrgFramings::Ma1535};

int64_t pow10(int n)
{
    int64_t v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

void readStock(const PrgFieldIO& io)
{
    io.SetNumber(Ma1535Codec::StockFromBuf(io.Buf, io.At, io.Field.Width, true));
}
void writeStock(const PrgFieldIO& io)
{
    Ma1535Codec::StockToBuf(io.Buf, io.At, io.Field.Width, io.Number());
}
void rangeStock(const PrgField& f, QVariant& hi, QVariant& lo)
{
    hi = PrgColumnValue(f, pow10(2 * f.Width) - 1);
    lo = PrgColumnValue(f, -(pow10(2 * f.Width - 1) - 1));
}

void readBitSet(const PrgFieldIO& io)
{
    io.Column.SetAsBoolean((TecPrgCodec::BcdNumFromBuf(io.Buf, io.At, 1, false) >> io.Field.Arg) & 1);
}
void writeBitSet(const PrgFieldIO& io)
{
    if (!io.Column.AsBoolean())
        return;
    const int64_t sum = TecPrgCodec::BcdNumFromBuf(io.Buf, io.At, 1, false) + (int64_t(1) << io.Field.Arg);
    TecPrgCodec::BcdNumToBuf(io.Buf, io.At, 1, false, sum); // refuses a sum past 99
}
uint32_t claimBit(const PrgField& f)
{
    return 1u << (f.Arg & 31);
}
void rangeFlag(const PrgField&, QVariant& hi, QVariant& lo)
{
    hi = true;
    lo = false;
}

void readDigit(const PrgFieldIO& io)
{
    io.SetNumber((io.Buf[io.At] >> (io.Field.Arg ? 4 : 0)) & 0x0F);
}
void writeDigit(const PrgFieldIO& io)
{
    const int64_t v = io.Number();
    if (v < 0 || v > 9)
        throw ERangeError();
    io.Buf[io.At] = uint8_t(io.Buf[io.At] | v << (io.Field.Arg ? 4 : 0));
}
uint32_t claimDigit(const PrgField& f)
{
    return f.Arg ? 0xF0u : 0x0Fu;
}
void rangeDigit(const PrgField& f, QVariant& hi, QVariant& lo)
{
    hi = PrgColumnValue(f, 9);
    lo = PrgColumnValue(f, 0);
}

void readFlagOff(const PrgFieldIO& io)
{
    io.Column.SetAsBoolean(!TecPrgCodec::BoolFromBuf(io.Buf, io.At, io.Field.Arg));
}
void writeFlagOff(const PrgFieldIO& io)
{
    TecPrgCodec::BoolToBuf(io.Buf, io.At, io.Field.Arg, !io.Column.AsBoolean());
}

} // namespace EcrPrgTecMA1535Dm

void RegisterMa1535Programs()
{
    using namespace EcrPrgTecMA1535Dm;
    RegisterPrgCodec({.Name = "ma1535.stock", .Read = readStock, .Write = writeStock, .Range = rangeStock});
    RegisterPrgCodec({.Name = "ma1535.bitset",
                      .Bytes = 1,
                      .Read = readBitSet,
                      .Write = writeBitSet,
                      .Share = "decimal bits of a byte",
                      .Claim = claimBit,
                      .Range = rangeFlag});
    RegisterPrgCodec({.Name = "ma1535.digit",
                      .Bytes = 1,
                      .Read = readDigit,
                      .Write = writeDigit,
                      .Share = "bits of a byte",
                      .Claim = claimDigit,
                      .Range = rangeDigit});
    RegisterPrgCodec({.Name = "ma1535.flagoff",
                      .Bytes = 1,
                      .Read = readFlagOff,
                      .Write = writeFlagOff,
                      .Share = "bits of a byte",
                      .Claim = claimBit,
                      .Range = rangeFlag});
    RegisterPrgFamily(kMa1535);
}
