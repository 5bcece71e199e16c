// The import of a TEC data folder's Paradox tables into its databases, and
// the check that every table of a folder reads.
#include "ParadoxImport.h"

#include "Database.h"
#include "ObjPerst.h"
#include "SchemaEngine.h"
#include "StopPoints.h"
#include "FieldValue.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

// ---- level check ---------------------------------------------------------------------

bool IsTableFileName(const QString& name)
{
    // The test is a substring match on the upper-cased name, so "x.db" counts, and so do names
    // like "A.DBF" or "T.DB.BAK" that merely contain ".DB".
    return name.toUpper().contains(QLatin1String(".DB"));
}

QStringList UnreadableTables(const QString& folder, const QStringList& names)
{
    // The result keeps the order of `names`. Only EParadoxError marks a table bad; any other
    // exception passes to the caller.
    QStringList bad;
    const QDir dir(folder);
    for (const QString& name : names) {
        if (!IsTableFileName(name))
            continue;
        try {
            // The constructor already reads every record and throws on damage. ReadAll then
            // converts each value, so a field that cannot be read also lands the name in `bad`.
            TParadoxTable(dir.filePath(name)).ReadAll();
        } catch (const EParadoxError&) {
            bad << name;
        }
    }
    return bad;
}

// ---- import -------------------------------------------------------------------------

const QList<std::pair<QString, QString>>& TParadoxImport::ObjectTables()
{
    // History and Pending share one class, so both tables are checked as tHistoryEvent objects.
    static const QList<std::pair<QString, QString>> tables = {
        {QStringLiteral("Machine"), QStringLiteral("tMachine")},
        {QStringLiteral("Scripts"), QStringLiteral("tScrpt")},
        {QStringLiteral("Sched"), QStringLiteral("tSchedule")},
        {QStringLiteral("History"), QStringLiteral("tHistoryEvent")},
        {QStringLiteral("Pending"), QStringLiteral("tHistoryEvent")}};
    return tables;
}

int TParadoxImport::ImportTecFolder(const QString& folder, const QSet<QString>& reported, const QString& shown)
{
    const QString named = shown.isEmpty() ? folder : shown;
    const QString sub = QStringLiteral("Program Data");
    int count = importFolder(folder, reported, named);
    const QString programs = QDir(folder).filePath(sub);
    // isDir follows a symbolic link, so the isSymLink test is what keeps a linked "Program Data"
    // folder out of the import.
    if (QFileInfo(programs).isDir() && !QFileInfo(programs).isSymLink())
        count += importFolder(programs, reported, QDir(named).filePath(sub));
    return count;
}

int TParadoxImport::importFolder(const QString& folder, const QSet<QString>& reported, const QString& shown)
{
    int count = 0;
    const QDir dir(folder);
    // Symbolic links are skipped, and tables are taken in name order, so reports come out in that
    // order.
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (!IsTableFileName(name))
            continue;
        try {
            if (ImportTable(dir.filePath(name), folder)) {
                ++count;
                m_report(false, QStringLiteral("%1 imported into %2").arg(name, QDir(shown).filePath(QLatin1String(Database::FileName))));
            } else {
                m_report(false, QStringLiteral("%1: the table is in the database already; it was kept").arg(name));
            }
        } catch (const EParadoxError& e) {
            // `reported` holds upper-case names, hence toUpper. The name is prefixed only when the
            // message does not already start with it, as problem() messages do.
            if (!reported.contains(name.toUpper()))
                m_report(true, e.Message().startsWith(name) ? e.Message()
                                                            : QStringLiteral("%1: %2").arg(name, e.Message()));
        } catch (const Exception& e) {
            // The table reads, but its database cannot take it.
            m_failed << QStringLiteral("%1 (%2)").arg(QDir(shown).filePath(name), e.Message());
        }
        StopPoint("divide table imported");
    }
    return count;
}

bool TParadoxImport::ImportTable(const QString& path, const QString& targetFolder)
{
    const TParadoxTable table(path);
    TableDef def = table.Definition();
    QString objectClass;
    // The loop does not stop at a match, so the last matching entry wins. Names are compared
    // without regard to case.
    for (const auto& [name, cls] : ObjectTables())
        if (def.Name.compare(name, Qt::CaseInsensitive) == 0)
            objectClass = cls;
    // Ruvello's object files are keyed on their first field.
    if (!objectClass.isEmpty() && !def.PrimaryIndex() && !def.Fields.isEmpty())
        def.AddIndex(QString(), QStringList{def.Fields.first().Name}, IndexOption::Primary);

    Database& db = DatabaseForFolder(targetFolder);
    // The folder is recorded before the existence test, so Opened() lists it even when every table
    // was kept.
    m_opened.insert(targetFolder);
    if (db.TableExists(def.Name))
        return false;
    // Every value is read before anything is written.
    QList<QVariantList> rows;
    // All rows are converted before the transaction starts, so a Row failure throws with nothing
    // created in the database.
    for (int r = 0; r < table.RecordCount(); ++r)
        rows << table.Row(r);
    // checkObjects only reports; a bad object never stops the import.
    if (!objectClass.isEmpty())
        checkObjects(table, objectClass);

    Transaction t(db);
    SchemaEngine::CreateTable(db, def);
    QStringList columns;
    QStringList marks;
    for (const FieldDef& f : def.Fields) {
        columns << SchemaEngine::QuoteName(f.Name);
        marks << QStringLiteral("?");
    }
    // Two fields give "INSERT INTO <table> (<a>,<b>) VALUES (?,?)". The one statement serves every
    // row.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(SchemaEngine::QuoteName(def.Name), columns.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(',')));
    for (const QVariantList& row : rows) {
        QVariantList params;
        for (int i = 0; i < def.Fields.size(); ++i) {
            const FieldDef& f = def.Fields.at(i);
            // row.value(i) yields a null QVariant when i is past the row's end, so a short row
            // inserts nulls.
            params << FieldValue::ToSql(f.Type, FieldValue::FromVariant(f, row.value(i)));
        }
        db.Exec(sql, params);
    }
    // Numbers the old table handed out are not handed out again.
    const int autoInc = def.AutoIncField();
    // The header keeps the next number to hand out. With 101 the sequence is raised to 100, so the
    // next insert gets 101, and MAX keeps any higher value the inserted rows set.
    if (autoInc >= 0 && table.NextAutoInc() > 1)
        db.Exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"),
                {table.NextAutoInc() - 1, def.Name});
    t.Commit();
    db.DataChanged(def.Name);
    return true;
}

void TParadoxImport::checkObjects(const TParadoxTable& table, const QString& objectClass)
{
    int blobField = -1;
    for (int i = 0; i < table.Fields().size(); ++i)
        if (table.Fields().at(i).Name.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0)
            blobField = i;
    const QString name = QFileInfo(table.Path()).fileName();
    if (blobField < 0) {
        m_report(true, QStringLiteral("%1: the table has no field \"Object\"").arg(name));
        return;
    }
    for (int r = 0; r < table.RecordCount(); ++r) {
        const QVariantList row = table.Row(r);
        // Each row's blob is read as a stream. Any Exception while reading leaves `found` empty,
        // which counts as a mismatch.
        const QByteArray bytes = row.at(blobField).toByteArray();
        QString found;
        try {
            TObjectStream stream(bytes);
            TObjectReader reader(stream, stream.Stream());
            reader.ReadSignature();
            found = reader.ReadString();
            // The layout version is read only when the class matches, so a stream holding just a
            // class name throws and is treated as a mismatch.
            if (found == objectClass)
                reader.ReadWord(); // the layout version
        } catch (const Exception&) {
            found.clear();
        }
        // The row is named by its first field's value.
        if (found != objectClass)
            m_report(true, QStringLiteral("%1: the object of \"%2\" is no streamed %3; the row was imported as it is")
                               .arg(name, row.value(0).toString(), objectClass));
    }
}
