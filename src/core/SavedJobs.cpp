/*
 * Records, checks and removes job marks in the table "SavedJobs" of a given database, one row per
 * job key holding the moment it was marked. MarkJobSaved creates the table through
 * SchemaEngine::CheckTable the first time it is needed. The readers and ForgetSavedJob answer
 * false or do nothing while the table is absent, and never create it. Keys come from JobKeyOf, and
 * JobDatabase picks the database whose transaction an action's mark joins.
 */
#include "SavedJobs.h"

#include "ActnUnit.h"
#include "EcrPrgUnit.h"
#include "GlobalValues.h"

#include "SchemaEngine.h"
#include "FieldValue.h"
#include "TableDefs.h"

namespace {

const QString kSavedJobs = QStringLiteral("SavedJobs");

TableDef savedJobsDef()
{
    TableDef t(kSavedJobs);
    // Job is the primary key, so the INSERT OR REPLACE in MarkJobSaved updates an existing mark's
    // time instead of failing or adding a second row.
    t.AddField("Job", FieldType::Alpha, 64).AddField("Saved", FieldType::Timestamp);
    t.AddIndex("", "Job", IndexOption::Primary);
    return t;
}

} // namespace

QString JobKeyOf(const QString& eventId, TDateTime eventTime)
{
    // Seventeen significant digits in 'g' format are enough to tell any two distinct doubles
    // apart; for example id "E1" at 37000.5 gives "E1 37000.5".
    return eventId + QLatin1Char(' ') + QString::number(eventTime, 'g', 17);
}

void MarkJobSaved(Database& db, const QString& jobKey)
{
    if (jobKey.isEmpty())
        return;
    if (!db.TableExists(kSavedJobs))
        SchemaEngine::CheckTable(db, savedJobsDef());
    db.ExecOn(kSavedJobs, QStringLiteral("INSERT OR REPLACE INTO \"SavedJobs\" (\"Job\", \"Saved\") VALUES (?, ?)"),
            {jobKey, FieldValue::IsoText(Now(), FieldType::Timestamp)});
}

bool JobSaved(Database& db, const QString& jobKey)
{
    if (jobKey.isEmpty() || !db.TableExists(kSavedJobs))
        return false;
    return db.Exec(QStringLiteral("SELECT 1 FROM \"SavedJobs\" WHERE \"Job\" = ?"), {jobKey}).next();
}

bool JobMarkedWith(Database& db, const QString& prefix)
{
    if (prefix.isEmpty() || !db.TableExists(kSavedJobs))
        return false;
    // Compares the first prefix.size() characters of each Job with the prefix; "E1 37000.5"
    // matches both "E1 37000.5" and "E1 37000.5 2".
    return db.Exec(QStringLiteral("SELECT 1 FROM \"SavedJobs\" WHERE substr(\"Job\", 1, ?) = ?"),
                   {prefix.size(), prefix})
        .next();
}

void ForgetSavedJob(Database& db, const QString& jobKey)
{
    if (!db.TableExists(kSavedJobs))
        return;
    if (jobKey.isEmpty())
        db.ExecOn(kSavedJobs, QStringLiteral("DELETE FROM \"SavedJobs\""), {});
    else
        db.ExecOn(kSavedJobs,
                  QStringLiteral("DELETE FROM \"SavedJobs\" WHERE \"Job\" = ? OR substr(\"Job\", 1, ?) = ?"),
                  {jobKey, jobKey.size() + 1, jobKey + QLatin1Char(' ')});
}

Database* JobDatabase(const tActn* action)
{
    if (action && action->Is<tActnRpt>())
        return &OpenDatabase(GetDataAlias()); // with "AllPolls"
    const auto* receive = As<tActnPrgRec>(action);
    if (!receive || !receive->Program)
        return nullptr;
    const QString name = receive->Program->DataBaseName();
    // The program database is opened on demand before it is looked up by name; the name comparison
    // ignores case.
    if (name.compare(ProgDatabaseName, Qt::CaseInsensitive) == 0 && !ProgDatabaseOpen())
        OpenProgDatabase();
    return &OpenDatabase(name);
}
