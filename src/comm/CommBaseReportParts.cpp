// The driver base's report parts of a queued poll: each part's save and its
// mark, the copy kept until the save commits, and the marks of a reset that
// the register takes only after the save (ReceivedReports.h).
#include "CommBase.h"

#include "EcrRptUnit.h"
#include "GlobalValues.h"
#include "SavedJobs.h"
#include "StopPoints.h"

bool TdmCommBase::SaveReportFromWorkFile()
{
    if (m_partRegister >= 0)
        Report->JobKey = m_kept.IsNull() ? ReportPartKey(m_jobKey, m_partRegister, 0) : m_kept.Key;
    try {
        Report->SaveFromWorkFile(WorkFilePath());
    } catch (const std::exception& e) {
        AddProgressMsg(ExceptionMessage(e), true);
        m_failure.Reason = ExceptionMessage(e);
        try {
            Report->DeleteLastPoll();
        } catch (const std::exception& del) {
            AddProgressMsg(ExceptionMessage(del), true);
        }
        StepState = PollFailed;
        return false;
    }
    // Stored: its kept copy is of no more use.
    DropKeptReport(m_kept);
    m_kept = {};
    for (const QString& line : Report->SaveLog)
        AddProgress(line);
    return true;
}

void TdmCommBase::BeginReportPart(int reg)
{
    m_partRegister = reg;
    m_kept = {};
}

void TdmCommBase::KeepReportPart()
{
    if (m_jobKey.isEmpty() || m_partRegister < 0 || !Report || Report->GetOpt(2) != 1)
        return;
    m_kept = KeepReceivedReport(m_jobKey, m_partRegister, ReadBlockFile(WorkFilePath()));
}

void TdmCommBase::SkipReportPart()
{
    const QString key = ReportPartKey(m_jobKey, m_partRegister, 0);
    if (key.isEmpty() || m_partRegister < 0)
        return;
    Database& db = OpenDatabase(GetDataAlias());
    Transaction tr(db);
    MarkJobSaved(db, key);
    tr.Commit();
}

void TdmCommBase::ResetDueAfterSave()
{
    MarkResetDue(m_jobKey);
    m_resetDue = true;
}

void TdmCommBase::ResetGoingOut()
{
    if (m_resetDue)
        MarkResetSent(m_jobKey);
}

void TdmCommBase::SettleResetOnceSent()
{
    if (!m_resetDue)
        return;
    m_out->Drain();
    Then([this] {
        // The bytes are the line's: the register gets them whatever happens
        // to the program.
        StopPoint("reset sent");
        ResetSettled();
    });
}

void TdmCommBase::ResetSettled()
{
    if (!m_resetDue)
        return;
    m_resetDue = false;
    try {
        MarkResetSettled(m_jobKey);
    } catch (const std::exception& e) {
        AddProgressMsg(ExceptionMessage(e), true);
    }
}
