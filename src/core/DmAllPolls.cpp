/*
 * Keeps the one TdmAllPolls behind a function-local pointer; dmAllPolls creates it, and
 * FreeAllPolls, hooked to database closing on first use, frees it. The table's BeforeDelete hook
 * calls DeleteReportRows, so each header deleted through tblAllPolls, DeletePoll's included, first
 * loses its rows in the report table. TPollReport resolves the report object a poll row names,
 * from the machine's model, a new model of the row's class, or a new report of its own.
 */
#include "DmAllPolls.h"

#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "GlobalValues.h"
#include "ObjPerst.h"
#include "SchemaEngine.h"
#include "UiServices.h"

#include <memory>

namespace {

std::unique_ptr<TdmAllPolls>& module()
{
    // This static outlives each module, so FreeAllPolls can reset it and the next dmAllPolls call
    // fills it again.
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
    // An open table returns at once, with no wait message and no definition check.
    if (tblAllPolls.Active())
        return;
    // The handle lives to the end of the function, so the message stays up through both the check
    // and the open.
    std::unique_ptr<IWaitMessage> wait = Ui().OpenWaitMessage(QStringLiteral("Opening New Table... Please Wait"));
    tEcrRpt::CheckAllPolls({false, GetAliasPath(GetDataAlias())});
    tblAllPolls.Open();
}

bool TdmAllPolls::DeletePoll(int32_t pollId, const QString& rptClass)
{
    Open();
    // The class is cut to the field's width so the comparison is made at the length the column
    // holds.
    const int classSize = tblAllPolls.FieldByName("EcrRptClass").Size();
    Transaction tr(tblAllPolls.GetDatabase());
    if (!tblAllPolls.Locate(QStringLiteral("Poll Id;EcrRptClass"), {pollId, rptClass.left(classSize)}))
        return false;
    tblAllPolls.Delete();
    // Commit is reached only after Delete, whose BeforeDelete hook has already removed the report
    // rows, so both go in this transaction.
    tr.Commit();
    return true;
}

void TdmAllPolls::DeleteReportRows(TableCursor& pollRow)
{
    const int32_t pollId = pollRow.FieldByName("Poll Id").AsInteger();
    Database* db = nullptr;
    QString table;
    try {
        // Built without a machine, because the report's table depends on its class alone.
        TPollReport found(pollRow, false);
        db = &OpenDatabase(found.Report().DataBaseName());
        table = found.Report().DataTableName();
        if (!db->TableExists(table))
            throw EDBEngineError(DbeNoSuchTable, QStringLiteral("Table does not exist: %1").arg(table));
    } catch (const Exception&) {
        Ui().ShowMessage(QStringLiteral("Error. Table could not be opened."));
        return;
    }
    // Outside the try, so a failing delete propagates to the caller. The table name is quoted, and
    // the poll id is passed as a parameter.
    db->ExecOn(table, QStringLiteral("DELETE FROM %1 WHERE \"Poll Id\" = ?").arg(SchemaEngine::QuoteName(table)), {pollId});
}

// ---- the report object of a poll ------------------------------------------

TPollReport::TPollReport(TableCursor& pollRow, bool withMachine)
{
    const QString rptClass = pollRow.FieldByName("EcrRptClass").AsString();
    const QString ecrClass = pollRow.FieldByName("EcrClass").AsString();
    tEcr* owner = nullptr;
    if (withMachine) {
        m_machine = GetMachine(pollRow.FieldByName("Machine Id").AsString());
        owner = m_machine ? m_machine->GetEcr() : nullptr;
    }
    // InheritsFrom keeps a registered class that is not a register model from being created as
    // one.
    if (!owner && IsStreamableRegistered(ecrClass) && FindStreamableClass(ecrClass)->InheritsFrom(tEcr::StaticClass())) {
        m_model = CreateEcr(ecrClass, nullptr);
        owner = m_model.get();
    }
    // The model's own report of the class (its options, its machine's program set).
    for (int i = 1; owner && i <= owner->RptCount() && !m_report; ++i)
        if (owner->Rpt(i)->ClassName() == rptClass)
            m_report = owner->Rpt(i);
    // Without a matching report, m_own holds a new one; m_report then points either into the
    // owner's reports or at m_own.
    if (!m_report) {
        m_own = CreateEcrRpt(rptClass, owner);
        m_report = m_own.get();
    }
}

TPollReport::~TPollReport() = default;

TdmAllPolls& dmAllPolls()
{
    // The flag registers the close hook only once, although the module itself may be recreated
    // many times.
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
