#include "EcrPrgUnit.h"
#include "ObjPerst.h"

void tEcrPrg::SetLastMod(TDateTime value)
{
    if (LastMod != value)
        LastMod = value;
}

void tEcrPrg::SetPrgId(const QString& value)
{
    if (PrgId != value)
        PrgId = value;
}

QString tEcrPrg::GetPrgId() const
{
    return PrgId.isEmpty() ? QStringLiteral("Default") : PrgId;
}

QString tEcrPrg::PrgName() const
{
    return QStringLiteral("Undefined");
}

// The base produces no block, so a send of a type without blocks ends at once.
void tEcrPrg::FillSendBlock(TEcrBlockBuf&, int32_t&, TableCursor&, int32_t& len)
{
    len = 0;
}

void tEcrPrg::TakeRecvBlock(TableCursor&, TEcrBlockBuf&) {}

void WriteEcrPrg(const TObject* obj, TObjectWriter& w)
{
    auto* p = static_cast<const tEcrPrg*>(obj);
    w.WriteString(p->GetPrgId());
    w.WriteFloat(p->LastMod);
    w.WriteFloat(p->LastSvd);
    w.WriteFloat(p->LastSnt);
    WriteFnctOptions(*p, w);
}

void ReadEcrPrg(TObject* obj, TObjectReader& r)
{
    auto* p = static_cast<tEcrPrg*>(obj);
    CreateInReadingContext(*p, r);
    p->SetPrgId(r.ReadString());
    p->LastMod = r.ReadFloat();
    p->LastSvd = r.ReadFloat();
    p->LastSnt = r.ReadFloat();
    ReadFnctOptions(*p, r);
}
