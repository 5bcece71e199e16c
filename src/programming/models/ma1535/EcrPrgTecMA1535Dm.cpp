#include "EcrPrgTecMA1535Dm.h"

#include "EcrPrgTec1535Screens.h"
#include "EcrPrgTecMA1535Plu.h"
#include "EcrPrgTecMA1535PluGrd.h"
#include "EcrPrgTecMA1535Types.h"
#include "EcrPrgTecMA1535Kbd.h"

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
// Every value that reads back as it was written: up to 2n digits, or 2n - 1
// of a negative one, and none of 0 or more whose first digit is 1.
void writeStock(const PrgFieldIO& io)
{
    const int64_t value = io.Number();
    Ma1535Codec::StockToBuf(io.Buf, io.At, io.Field.Width, value);
    const int64_t back = Ma1535Codec::StockFromBuf(io.Buf, io.At, io.Field.Width, true);
    if (back != value)
        throw EPrgValueRefused(
            QStringLiteral("would read back as %1: the register takes a first digit 1 for the minus sign.")
                .arg(PrgColumnValue(io.Field, back).toString()));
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

// The digit a flag of bit `bit` (0 to 2 the units, 4 to 6 the tens) lies in;
// a digit of 8 or 9 holds no flags the register sets.
int flagDigit(const PrgFieldIO& io)
{
    return (io.Field.Arg >= 4 ? io.Buf[io.At] >> 4 : io.Buf[io.At]) & 0x0F;
}
bool flagPresent(const PrgFieldIO& io, int bit)
{
    return (io.Buf[io.At] >> bit) & 1;
}

void readFlagDigit(const PrgFieldIO& io)
{
    if (flagDigit(io) <= 7)
        io.Column.SetAsBoolean(flagPresent(io, io.Field.Arg));
}
void writeFlagDigit(const PrgFieldIO& io)
{
    TecPrgCodec::BoolToBuf(io.Buf, io.At, io.Field.Arg, io.Column.AsBoolean());
}

void readFlagOff(const PrgFieldIO& io)
{
    if (flagDigit(io) <= 7)
        io.Column.SetAsBoolean(!flagPresent(io, io.Field.Arg));
}
void writeFlagOff(const PrgFieldIO& io)
{
    TecPrgCodec::BoolToBuf(io.Buf, io.At, io.Field.Arg, !io.Column.AsBoolean());
}

// The "printed for all time" flag of the foreign currency's rate (value 4 of
// its digit): the register sets it only together with the subtotal's (value
// 1), so it reads as set when both values are absent; it is sent as an
// inverted flag.
void readRateAll(const PrgFieldIO& io)
{
    if (flagDigit(io) <= 7)
        io.Column.SetAsBoolean(!flagPresent(io, io.Field.Arg) && !flagPresent(io, io.Field.Arg - 2));
}

// The bar code's flag code: 0, or 3000 + the code (0 to 999) in BCD 2; read modulo 1000.
void readFlagCode(const PrgFieldIO& io)
{
    io.SetNumber(TecPrgCodec::BcdNumFromBuf(io.Buf, io.At, 2, false) % 1000);
}
void writeFlagCode(const PrgFieldIO& io)
{
    const int64_t v = io.Number();
    if (v < 0 || v > 999)
        throw ERangeError();
    TecPrgCodec::BcdNumToBuf(io.Buf, io.At, 2, false, v == 0 ? 0 : v + 3000);
}
void rangeFlagCode(const PrgField& f, QVariant& hi, QVariant& lo)
{
    hi = PrgColumnValue(f, 999);
    lo = PrgColumnValue(f, 0);
}

// An exchange rate without its point: BCD of Width bytes holding the rate
// times 10^places, places the column Ref names (0 to 9).
int64_t ratePlaces(const PrgFieldIO& io)
{
    const int64_t places = io.Ref().AsInteger();
    if (places < 0 || places > 9)
        throw ERangeError();
    return places;
}
void readRate(const PrgFieldIO& io)
{
    const int64_t digits = TecPrgCodec::BcdNumFromBuf(io.Buf, io.At, io.Field.Width, false);
    io.Column.SetAsFloat(double(digits) / double(pow10(int(ratePlaces(io)))));
}
void writeRate(const PrgFieldIO& io)
{
    // The column's decimal value, rounded as amounts are, at the rate's places.
    PrgField scaled = io.Field;
    scaled.Scale = int32_t(pow10(int(ratePlaces(io))));
    const PrgFieldIO at{io.Buf, io.At, scaled, io.Column, io.Row, io.Prg};
    TecPrgCodec::BcdNumToBuf(io.Buf, io.At, io.Field.Width, false, at.Number());
}
void rangeRate(const PrgField& f, QVariant& hi, QVariant& lo)
{
    // At the most places (9) the field's digits make the smallest fraction.
    hi = double(pow10(2 * f.Width) - 1) / 1e9;
    lo = 0.0;
}

// TEC text whose bytes from 0x80 on are dropped when it is read (the
// register's report captions).
void readPlainText(const PrgFieldIO& io)
{
    TEcrBlockBuf kept;
    int n = 0;
    for (int i = 0; i < io.Field.Width; ++i)
        if (io.Buf[io.At + i] < 0x80)
            kept[n++] = io.Buf[io.At + i];
    QString s;
    TecPrgCodec::StrFromBuf(kept, 0, uint8_t(n), s);
    io.Column.SetAsString(s);
}
void writeText(const PrgFieldIO& io)
{
    TecPrgCodec::StrToBuf(io.Buf, io.At, io.Field.Width, io.Column.AsString());
}
QString unheldText(const PrgFieldIO& io)
{
    return TecPrgCodec::UnheldChars(io.Column.AsString());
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
    RegisterPrgCodec({.Name = "ma1535.flag",
                      .Bytes = 1,
                      .Read = readFlagDigit,
                      .Write = writeFlagDigit,
                      .Share = "bits of a byte",
                      .Claim = claimBit,
                      .Range = rangeFlag});
    RegisterPrgCodec({.Name = "ma1535.flagoff",
                      .Bytes = 1,
                      .Read = readFlagOff,
                      .Write = writeFlagOff,
                      .Share = "bits of a byte",
                      .Claim = claimBit,
                      .Range = rangeFlag});
    RegisterPrgCodec({.Name = "ma1535.rateall",
                      .Bytes = 1,
                      .Read = readRateAll,
                      .Write = writeFlagOff,
                      .Share = "bits of a byte",
                      .Claim = claimBit,
                      .Range = rangeFlag});
    RegisterPrgCodec({.Name = "ma1535.flagcode", .Bytes = 2, .Read = readFlagCode, .Write = writeFlagCode,
                      .Range = rangeFlagCode});
    RegisterPrgCodec({.Name = "ma1535.rate", .Read = readRate, .Write = writeRate, .Range = rangeRate});
    RegisterPrgCodec({.Name = "ma1535.text7", .Read = readPlainText, .Write = writeText, .Unheld = unheldText,
                      .Range = PrgTextRange});
    RegisterPrgFamily(kMa1535);
    RegisterPrgTypes(Ma1535::TypeRows());
    RegisterPrgTypes(Ma1535::PluRows());
    RegisterPrgTypes(Ma1535::KeyboardRows());
    RegisterMa1535Screens();
    RegisterMa1535PluScreens();
}
