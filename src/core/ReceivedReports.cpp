/*
 * Names, writes, lists and removes the kept report files and the marks of report polls, all kept
 * in the data alias's database and its folder "Received". A kept file and its stored part share
 * one key, "<job> R<reg>.<receipt>". So a file whose key is marked can be dropped, and one whose
 * key is not is reported. The file name is the key with blanks turned into underscores plus
 * ".ECR", and KeptReportsOf parses such names back into keys. Reset marks are the job key with "
 * reset due" or " reset sent" added.
 */
#include "ReceivedReports.h"

#include "Database.h"
#include "GlobalValues.h"
#include "SavedJobs.h"
#include "StopPoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The marks and kept files of a report poll belong to the data alias (the
// database of "AllPolls", JobDatabase).
Database& receivedReportsDatabase()
{
    return OpenDatabase(GetDataAlias());
}

// A key as a file name: blanks become underscores; the keys hold digits,
// points, blanks and letters only.
QString receivedReportFileStem(const QString& key)
{
    // Only blanks change; for example the key "12 3 R2.1" becomes "12_3_R2.1".
    return QString(key).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString receivedReportFileName(const QString& key)
{
    return receivedReportFileStem(key) + QStringLiteral(".ECR");
}

// The mark of a job's reset that is due.
QString resetDueKey(const QString& jobKey)
{
    return jobKey + QStringLiteral(" reset due");
}

// The mark of a job's reset whose bytes have gone out to the register.
QString resetSentKey(const QString& jobKey)
{
    return jobKey + QStringLiteral(" reset sent");
}

// A mark of the job's reset made, on the disk.
void markReset(const QString& key)
{
    Database& db = receivedReportsDatabase();
    // A transaction of its own, committed on disk, so the mark is durable before the caller goes
    // on.
    Transaction tr(db, Durability::OnDisk);
    MarkJobSaved(db, key);
    tr.Commit();
}

// Every register's part key starts so; the receipt follows.
QString receivedReportPartPrefix(const QString& jobKey, int reg)
{
    // The trailing point keeps a prefix test for register 1 ("<job> R1.") from also taking
    // register 10 ("<job> R10.").
    return jobKey + QStringLiteral(" R") + QString::number(reg) + QLatin1Char('.');
}

} // namespace

QList<int> PolledRegisters(int32_t registerBits)
{
    QList<int> regs;
    // Bits 0 to 16, low to high; higher bits are ignored. For example, 6 (bits 1 and 2) gives [1,
    // 2].
    for (int bit = 0; bit <= 16; ++bit)
        if (uint32_t(registerBits) & (1u << bit))
            regs << bit;
    // No bit set still reads one register, counted as the Master, so the list is never empty.
    if (regs.isEmpty())
        regs << 1;
    return regs;
}

QString RegisterReportName(int reg)
{
    switch (reg) {
    case 0: return QStringLiteral("the consolidated report");
    case 1: return QStringLiteral("the Master's report");
    case 2: return QStringLiteral("the Backup Master's report");
    // Zero-padded to two digits: register 3 gives "the report of register 03", and 16 gives "the
    // report of register 16".
    default: return QStringLiteral("the report of register %1").arg(reg, 2, 10, QLatin1Char('0'));
    }
}

QString ReportPartKey(const QString& jobKey, int reg, int receipt)
{
    if (jobKey.isEmpty())
        return {};
    return receivedReportPartPrefix(jobKey, reg) + QString::number(receipt);
}

QString KeptReportFolder()
{
    return QDir(receivedReportsDatabase().Folder()).filePath(QStringLiteral("Received"));
}

TKeptReport KeepReceivedReport(const QString& jobKey, int reg, const std::vector<QByteArray>& blocks)
{
    if (jobKey.isEmpty())
        return {};
    Database& db = receivedReportsDatabase();
    const QDir folder(KeptReportFolder());
    // Makes the folder and its parents on first use. If that fails, EInOutError is raised before
    // any file is written.
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        throw EInOutError(QStringLiteral("The folder %1 cannot be made: the report received cannot be kept.")
                              .arg(folder.path()));
    // A receipt number no earlier attempt of the job has used, for a file or
    // for a mark.
    TKeptReport kept;
    kept.Register = reg;
    // Example: receipt 1 was stored and its file dropped, and receipt 2's file is still there. The
    // loop skips 1 (marked) and 2 (file exists) and takes 3.
    for (int receipt = 1;; ++receipt) {
        kept.Key = ReportPartKey(jobKey, reg, receipt);
        kept.Path = folder.filePath(receivedReportFileName(kept.Key));
        if (!QFileInfo::exists(kept.Path) && !JobSaved(db, kept.Key))
            break;
    }
    // The file is on disk when this returns, ahead of the stop point and of the caller's next
    // step.
    WriteBlockFileSynced(kept.Path, blocks);
    StopPoint("report kept");
    return kept;
}

void DropKeptReport(const TKeptReport& kept)
{
    if (!kept.IsNull())
        QFile::remove(kept.Path);
}

QList<TKeptReport> KeptReportsOf(const QString& jobKey)
{
    QList<TKeptReport> out;
    if (jobKey.isEmpty())
        return out;
    const QDir folder(KeptReportFolder());
    const QString stem = receivedReportFileStem(jobKey) + QStringLiteral("_R");
    // Only names that begin with the job's stem and "_R", sorted by name. The order is textual, so
    // "_R10" comes before "_R2".
    for (const QString& name : folder.entryList({stem + QStringLiteral("*.ECR")}, QDir::Files, QDir::Name)) {
        // "<job>_R<register>.<receipt>.ECR"
        const QString tail = name.mid(stem.size()).chopped(4);
        const qsizetype dot = tail.indexOf(QLatin1Char('.'));
        bool regOk = false, receiptOk = false;
        const int reg = tail.left(dot).toInt(&regOk);
        const int receipt = tail.mid(dot + 1).toInt(&receiptOk);
        // The dot test comes after the parse: with no point, left and mid both take the whole
        // tail, and this test then skips the name.
        if (dot < 0 || !regOk || !receiptOk)
            continue;
        // The key is rebuilt from the numbers with blanks, so it matches the mark the save leaves
        // rather than the underscored file name.
        out << TKeptReport{.Key = ReportPartKey(jobKey, reg, receipt), .Path = folder.filePath(name), .Register = reg};
    }
    return out;
}

bool ReportJobStored(Database& db, const QString& jobKey, int32_t registerBits)
{
    if (jobKey.isEmpty())
        return false;
    // A mark under the job's own key means a single-part poll was stored; only otherwise are the
    // register parts checked.
    if (JobSaved(db, jobKey))
        return true;
    // Each polled register needs some marked part, whatever its receipt; one register without one
    // makes the job not stored.
    for (int reg : PolledRegisters(registerBits))
        if (!JobMarkedWith(db, receivedReportPartPrefix(jobKey, reg)))
            return false;
    return true;
}

QList<int> MissingRegisters(Database& db, const QString& jobKey, int32_t registerBits)
{
    const QList<int> regs = PolledRegisters(registerBits);
    QList<int> missing;
    // A poll of one register always answers empty here, even when its part is not stored.
    if (regs.size() < 2 || jobKey.isEmpty())
        return missing;
    for (int reg : regs)
        if (!JobMarkedWith(db, receivedReportPartPrefix(jobKey, reg)))
            missing << reg;
    return missing;
}

QString MissingReportsText(const QList<int>& registers)
{
    if (registers.isEmpty())
        return {};
    QString names;
    for (qsizetype i = 0; i < registers.size(); ++i) {
        // ", " goes between names and " and " before the last. For example, [1, 2, 3] gives "the
        // Master's report, the Backup Master's report and the report of register 03".
        if (i > 0)
            names += i == registers.size() - 1 ? QStringLiteral(" and ") : QStringLiteral(", ");
        names += RegisterReportName(registers[i]);
    }
    // One name takes "was", more names take "were".
    return QStringLiteral(": ") + names +
           (registers.size() == 1 ? QStringLiteral(" was not stored") : QStringLiteral(" were not stored"));
}

void MarkResetDue(const QString& jobKey)
{
    if (!jobKey.isEmpty())
        markReset(resetDueKey(jobKey));
}

void MarkResetSent(const QString& jobKey)
{
    if (jobKey.isEmpty())
        return;
    markReset(resetSentKey(jobKey));
    StopPoint("reset sending");
}

void MarkResetSettled(const QString& jobKey)
{
    if (jobKey.isEmpty())
        return;
    Database& db = receivedReportsDatabase();
    Transaction tr(db, Durability::OnDisk);
    // Both marks go in one transaction, so either both are removed or neither is.
    ForgetSavedJob(db, resetDueKey(jobKey));
    ForgetSavedJob(db, resetSentKey(jobKey));
    tr.Commit();
    StopPoint("reset settled");
}

bool ResetDue(Database& db, const QString& jobKey)
{
    return !jobKey.isEmpty() && JobSaved(db, resetDueKey(jobKey));
}

bool ReportJobDone(Database& db, const QString& jobKey, int32_t registerBits)
{
    return ReportJobStored(db, jobKey, registerBits) && !ResetDue(db, jobKey);
}

QString UnconfirmedResetText(Database& db, const QString& jobKey, int32_t registerBits)
{
    // Empty unless the reset is still due and every part is stored.
    if (!ResetDue(db, jobKey) || !ReportJobStored(db, jobKey, registerBits))
        return {};
    // The sent mark picks the wording. After the reset bytes went out, the register's state is
    // unknown; before that, it still holds these totals.
    if (JobSaved(db, resetSentKey(jobKey)))
        return QStringLiteral("; the report was stored and the register may not have been reset: check it before "
                              "its next reset read");
    return QStringLiteral("; the report was stored and the register was not reset: its next reset read repeats "
                          "these totals");
}

QString SettleKeptReports(Database& db, const QString& jobKey, int32_t registerBits)
{
    if (jobKey.isEmpty())
        return {};
    // Decides whether the text names each register or just says "the report".
    const bool several = PolledRegisters(registerBits).size() > 1;
    // A file the program ended while writing was never acknowledged: the
    // register still holds what it sent.
    const QDir folder(KeptReportFolder());
    // A file being written is a dot-file ending in ".part", so QDir::Hidden is needed to list it.
    const QString stem = QLatin1Char('.') + receivedReportFileStem(jobKey);
    for (const QString& name : folder.entryList({stem + QStringLiteral("_R*.ECR.part")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
    QString text;
    for (const TKeptReport& kept : KeptReportsOf(jobKey)) {
        // A marked key was stored, so its file is only a leftover from before the commit and is
        // removed.
        if (JobSaved(db, kept.Key)) {
            DropKeptReport(kept);
            continue;
        }
        // An unmarked part stays on disk, and its path goes into the text with the platform's
        // native separators.
        text += QStringLiteral("; ") + (several ? RegisterReportName(kept.Register) : QStringLiteral("the report")) +
                QStringLiteral(" as received is kept in ") + QDir::toNativeSeparators(kept.Path);
    }
    return text;
}
