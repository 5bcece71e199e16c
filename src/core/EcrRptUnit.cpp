#include "EcrRptUnit.h"
#include "ObjPerst.h"

void tEcrRpt::Create(TComponent* owner)
{
    tEcrFnct::Create(owner);
    PrintAfterSave = false;
    ExportAfterSave = false;
    AppendExport = false;
    ExportFileName.clear();
    SetSQLGroupList();
    SetSQLSumFieldsList();
    SetSQLFieldsList();
}

QString tEcrRpt::RptName() const
{
    return QStringLiteral("Undefined");
}

void tEcrRpt::ProcessBlock(TableCursor&, TEcrBlockBuf&) {}

void WriteEcrRpt(const TObject* obj, TObjectWriter& w)
{
    auto* p = static_cast<const tEcrRpt*>(obj);
    w.WriteFloat(p->LastRead);
    WriteFnctOptions(*p, w);
}

void ReadEcrRpt(TObject* obj, TObjectReader& r)
{
    auto* p = static_cast<tEcrRpt*>(obj);
    CreateInReadingContext(*p, r);
    p->LastRead = r.ReadFloat();
    ReadFnctOptions(*p, r);
}
