#pragma once
// Work of the poll queue that reached the tables. A report poll or a
// received program done for a queued event leaves a mark, the event's job
// key, in the same transaction as its rows and in the same database. When
// the program ends before the queue has moved the event into the History
// (a crash, a kill, a power cut), the next start finds the work stored
// whole and records the event as successful, not as failed: the user is
// not asked to poll again what the register may already have cleared.
// The queue removes an event's mark when it moves the event, and every
// mark once it has looked at the events left by an earlier run.
//
// The marks live in the table "SavedJobs" of the database, made on the
// first mark.

#include "Database.h"
#include "SysUtils.h"

// The key of a pending event's job: its id and the time it was made, so
// that the mark of one run is never taken for an event of a later run that
// got the same id.
QString JobKeyOf(const QString& eventId, TDateTime eventTime);

// Marks the job as stored, inside the database's open transaction; nothing
// for an empty key.
void MarkJobSaved(Database& db, const QString& jobKey);
// Whether the database holds the job's mark.
bool JobSaved(Database& db, const QString& jobKey);
// Whether the database holds a mark that starts with the text (the marks of
// a job's parts, ReceivedReports.h).
bool JobMarkedWith(Database& db, const QString& prefix);
// Removes the job's mark and those of its parts (every mark for an empty key).
void ForgetSavedJob(Database& db, const QString& jobKey = QString());

class tActn;
// The database that holds the mark of an action's work: the data alias for
// a report poll, the program's database for a received program; nullptr
// for work that stores nothing (a program sent).
Database* JobDatabase(const tActn* action);
