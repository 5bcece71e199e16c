#include "DmAllPolls.h"

#include "EcrModelUnit.h"
#include "GlobalValues.h"
#include "ObjPerst.h"
#include "SchemaEngine.h"
#include "UiServices.h"

#include <memory>

namespace {

std::unique_ptr<TdmAllPolls>& module()
{
    static std::unique_ptr<TdmAllPolls> m;
    return m;
}

} // namespace

TdmAllPolls::TdmAllPolls() : tblAllPolls(GetDataAlias(), QStringLiteral("AllPolls"))
{
    tblAllPolls.BeforeDelete = [](TableCursor& polls) { DeleteReportRows(polls); };
}

void TdmAllPolls::Open()
{
    if (tblAllPolls.Active())
        return;
    std::unique_ptr<IWaitMessage> wait = Ui().OpenWaitMessage(QStringLiteral("Opening New Table... Please Wait"));
    tEcrRpt::CheckAllPolls({false, GetAliasPath(GetDataAlias())});
    tblAllPolls.Open();
}

bool TdmAllPolls::DeletePoll(int32_t pollId, const QString& rptClass)
{
    Open();
    const int classSize = tblAllPolls.FieldByName("EcrRptClass").Size();
    Transaction tr(tblAllPolls.GetDatabase());
    if (!tblAllPolls.Locate(QStringLiteral("Poll Id;EcrRptClass"), {pollId, rptClass.left(classSize)}))
        return false;
    tblAllPolls.Delete();
    tr.Commit();
    return true;
}

void TdmAllPolls::DeleteReportRows(TableCursor& pollRow)
{
    const int32_t pollId = pollRow.FieldByName("Poll Id").AsInteger();
    const QString rptClass = pollRow.FieldByName("EcrRptClass").AsString();
    const QString ecrClass = pollRow.FieldByName("EcrClass").AsString();
    try {
        std::unique_ptr<tEcr> model;
        tEcrRpt* rpt = nullptr;
        if (IsStreamableRegistered(ecrClass) && FindStreamableClass(ecrClass)->InheritsFrom(tEcr::StaticClass())) {
            model = CreateEcr(ecrClass, nullptr);
            for (int i = 1; i <= model->RptCount() && !rpt; ++i)
                if (model->Rpt(i)->ClassName() == rptClass)
                    rpt = model->Rpt(i);
        }
        std::unique_ptr<tEcrRpt> own;
        if (!rpt) {
            own = CreateEcrRpt(rptClass, model.get());
            rpt = own.get();
        }
        Database& db = OpenDatabase(rpt->DataBaseName());
        const QString table = rpt->DataTableName();
        if (!db.TableExists(table))
            throw EDBEngineError(DbeNoSuchTable, QStringLiteral("Table does not exist: %1").arg(table));
        db.Exec(QStringLiteral("DELETE FROM %1 WHERE \"Poll Id\" = ?").arg(SchemaEngine::QuoteName(table)), {pollId});
    } catch (const Exception&) {
        Ui().ShowMessage(QStringLiteral("Error. Table could not be opened."));
    }
}

TdmAllPolls& dmAllPolls()
{
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        AddDatabaseCloseHook(FreeAllPolls);
    }
    std::unique_ptr<TdmAllPolls>& m = module();
    if (!m)
        m = std::make_unique<TdmAllPolls>();
    return *m;
}

void FreeAllPolls()
{
    module().reset();
}
