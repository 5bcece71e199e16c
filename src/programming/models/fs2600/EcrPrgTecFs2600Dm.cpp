#include "EcrPrgTecFs2600Dm.h"

#include "PrgTypes.h"
#include "TecPrgCodec.h"

namespace EcrPrgTecFs2600Dm {

constinit const PrgFamilyRow kFs2600{.Class = "tEcrPrgTecFs2600", .Framing = &PrgFramings::Fs2600};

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
    hi = PrgColumnValue(f, 900000000);
    lo = PrgColumnValue(f, 0);
}

} // namespace EcrPrgTecFs2600Dm

void RegisterFs2600Programs()
{
    using namespace EcrPrgTecFs2600Dm;
    RegisterPrgCodec({.Name = "fs2600.expnum",
                      .Bytes = 1,
                      .Read = readExpNum,
                      .Write = writeExpNum,
                      .Range = rangeExpNum});
    RegisterPrgFamily(kFs2600);
}
