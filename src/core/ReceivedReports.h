#pragma once
// Reports the registers have sent for a queued job, and how much of a job's
// poll reached the tables.
//
// A register read with a reset (a Z read) clears its totals once the program
// has acknowledged the report's last block: from then on the program holds
// the only copy. So, before that acknowledgement goes out, the driver writes
// what the register sent into a file of its own, synced with its folder
// (KeepReceivedReport), and removes the file once the poll's save has
// committed. The save leaves the file's key as its mark (SavedJobs.h), in the
// same transaction as its rows. A kept file whose key is marked was stored
// (the program ended before it removed the file); one whose key is not was
// never stored and stays where it is: when its event moves into the History,
// the event's Message says where it is (SettleKeptReports).
//
// A poll of several registers (the bits of option 7) reads one report part
// for each, in one session. The save of each part leaves a mark of its own
// (ReportPartKey), and the job counts as stored only once every register's
// part is (ReportJobStored), whatever the program's end cut short.
//
// Some reset reads reset the register only after the report's save: a pass
// that confirms the reset (the TEC registers' second request pass), a reset
// command that follows the save (the MA 1535). Before that save the driver
// marks the job's reset due, in a transaction of its own on the disk; before
// the bytes that reset the register go out (the confirming pass's last
// acknowledgement, the reset command), sent; and once the line has taken
// them, or once the register has refused the reset so that nothing is to
// confirm, settled (MarkResetDue, MarkResetSent, MarkResetSettled). A job
// whose report is stored with its reset still due was cut short in between,
// and its event fails saying so (UnconfirmedResetText): before the reset
// went out the register still holds these totals; after, the program
// cannot know whether the register took it.
//
// The marks and the kept files belong to the data alias: the files lie in
// its folder "Received", named after the job's key, the register and a
// receipt number ("000004_45356.9166666667_R2.1.ECR").

#include "BlockFile.h"

#include <QList>
#include <QString>
#include <vector>

class Database;

// The registers a poll reads, in the order it reads them: the bits 0 to 16
// of option 7 that are set (bit 0 the consolidated report, 1 the Master, 2
// the Backup Master, n the register with T/M ID n). A poll that sets none
// reads the one register it reaches, counted as the Master (1).
QList<int> PolledRegisters(int32_t registerBits);
// A register's report as a reason names it: "the Master's report", "the
// Backup Master's report", "the report of register 03", "the consolidated
// report".
QString RegisterReportName(int reg);

// The mark a stored report part leaves: the job's key, the register and the
// receipt (the kept file's number; 0 for a part kept in no file). Empty for
// an empty job key (work done outside the queue).
QString ReportPartKey(const QString& jobKey, int reg, int receipt);

// A report part kept in a file until its poll is stored.
struct TKeptReport {
    QString Key;  // the mark its save leaves (ReportPartKey)
    QString Path; // the file; empty: nothing kept
    int Register = 0;
    bool IsNull() const { return Path.isEmpty(); }
};

// The folder of the kept files.
QString KeptReportFolder();
// Writes the blocks of a register's report part into a new kept file of the
// job, on the disk when the call returns; passes the stop point "report
// kept". EInOutError when it cannot be written.
TKeptReport KeepReceivedReport(const QString& jobKey, int reg, const std::vector<QByteArray>& blocks);
// Removes a kept file whose poll is stored.
void DropKeptReport(const TKeptReport& kept);
// The kept files of a job, in the order of their names.
QList<TKeptReport> KeptReportsOf(const QString& jobKey);

// Whether a report poll of the job is stored whole: the job's own mark (a
// poll of one part), or a stored part of every register the poll reads.
bool ReportJobStored(Database& db, const QString& jobKey, int32_t registerBits);
// The registers of a poll of several registers whose report part is not
// stored; none for a poll of one register.
QList<int> MissingRegisters(Database& db, const QString& jobKey, int32_t registerBits);
// ": the Backup Master's report was not stored" for what MissingRegisters
// answers; empty when nothing is missing.
QString MissingReportsText(const QList<int>& registers);

// Marks the job's reset due, going out, or settled (both marks taken away
// in one), on the disk when the call returns; nothing for an empty job key
// (work done outside the queue). MarkResetSent passes the stop point "reset
// sending", MarkResetSettled "reset settled".
void MarkResetDue(const QString& jobKey);
void MarkResetSent(const QString& jobKey);
void MarkResetSettled(const QString& jobKey);
// Whether the job's reset is marked due and not settled.
bool ResetDue(Database& db, const QString& jobKey);
// Whether a report poll of the job is done: stored whole (ReportJobStored)
// and no reset of it left due.
bool ReportJobDone(Database& db, const QString& jobKey, int32_t registerBits);
// For a job whose poll is stored whole while its reset is due: "; the report
// was stored and the register was not reset: its next reset read repeats
// these totals" when the reset had not gone out, "; the report was stored
// and the register may not have been reset: check it before its next reset
// read" when it had; empty otherwise.
QString UnconfirmedResetText(Database& db, const QString& jobKey, int32_t registerBits);

// Settles the kept files of a job that is finished: a file whose part was
// stored is removed; for each of the others the text "; the Backup Master's
// report as received is kept in <path>" ("the report as received" for a
// poll of one register), all in one, for the event's Message.
QString SettleKeptReports(Database& db, const QString& jobKey, int32_t registerBits);
