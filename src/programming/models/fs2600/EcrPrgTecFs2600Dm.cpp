#include "EcrPrgTecFs2600Dm.h"

#include "EcrPrgTecDm.h"
#include "EcrPrgTecFs2600KbdFm.h"
#include "EcrPrgTecFs2600PluSale.h"
#include "EcrPrgTecFs2600Rows.h"
#include "PrgTypes.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"

namespace EcrPrgTecFs2600Dm {

constinit const PrgFamilyRow kFs2600{.Class = Fs2600Prg::kBase, .Framing = &PrgFramings::Fs2600};

void readExpNum(const PrgFieldIO& io)
{
    io.SetNumber(TecPrgCodec::ExpNumFromBuf(io.Buf, io.At));
}
void writeExpNum(const PrgFieldIO& io)
{
    TecPrgCodec::ExpNumRoundedToBuf(io.Buf, io.At, io.Number());
}
void rangeExpNum(const PrgField& f, QVariant& hi, QVariant& lo)
{
    hi = PrgColumnValue(f, 900000000000000);
    lo = PrgColumnValue(f, 0);
}

// A time of day as BCD hour and minute whose first byte FF marks a time that
// is not set: it reads as 00:00. With a Ref column (a logical one) the field
// goes out as FF FF while that column is false, and a receive sets it.
constexpr uint8_t kUnset = 0xFF;
void readTime(const PrgFieldIO& io)
{
    const bool set = io.Buf[io.At] != kUnset;
    io.Column.SetAsDateTime(set ? io.Prg.TimeFromBuf(io.Buf, io.At, io.Field.Width) : 0.0);
    if (io.Field.Ref)
        io.Ref().SetAsBoolean(set);
}
void writeTime(const PrgFieldIO& io)
{
    if (io.Field.Ref && !io.Ref().AsBoolean()) {
        for (int i = 0; i < io.Field.Width; ++i)
            io.Buf[io.At + i] = kUnset;
        return;
    }
    io.Prg.TimeToBuf(io.Buf, io.At, io.Field.Width, io.Column.AsDateTime());
}
void rangeTime(const PrgField&, QVariant& hi, QVariant& lo)
{
    hi = EncodeTime(23, 59, 0, 0);
    lo = EncodeTime(0, 0, 0, 0);
}

} // namespace EcrPrgTecFs2600Dm

void RegisterFs2600Programs()
{
    using namespace EcrPrgTecFs2600Dm;
    RegisterPrgCodec({.Name = "fs2600.expnum", .Bytes = 1, .Read = readExpNum, .Write = writeExpNum,
                      .Range = rangeExpNum});
    RegisterPrgCodec({.Name = "fs2600.time", .Read = readTime, .Write = writeTime, .Range = rangeTime});
    RegisterPrgFamily(kFs2600);
    for (Fs2600Prg::Rows rows : {Fs2600Prg::DeptRows(), Fs2600Prg::PeopleRows(), Fs2600Prg::ListRows(),
                                 Fs2600Prg::RangeRows(), Fs2600Prg::RateRows(), Fs2600Prg::PluRows(),
                                 Fs2600Prg::KeyRows(), Fs2600Prg::OptionRows()})
        RegisterPrgTypes(rows);
    RegisterFs2600KeyScreens();
    RegisterFs2600PluScreens();
}
