/*
 * Defines the storage benchmark's table, row values, plain-insert baseline and database fixture.
 * `Fresh` builds a new database in its own temporary folder and creates the empty `PluSales` table
 * from `benchTable`. `plainAppend` then fills that table with `kRows` rows from `rowValues`,
 * timing the whole transaction. Each measured run needs its own `Fresh`, because the primary index
 * on Code allows each code only once.
 */
#pragma once
// The rows of the storage benchmark: a 20-field table of 100,000 rows and
// their plain insert through one prepared statement, the rate every table
// writer of the system is measured against.

#include "Database.h"
#include "FieldValue.h"
#include "SchemaEngine.h"
#include "TableCursor.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace plusales {

inline constexpr int kRows = 100000;

// "Code" is the primary index, so a second insert of the same i in one database would fail. The
// writers avoid this by using i from 0 to kRows - 1 once each.
inline TableDef benchTable()
{
    TableDef t("PluSales");
    t.AddField("Code", FieldType::Long)
        .AddField("Name", FieldType::Alpha, 24)
        .AddField("Dept", FieldType::Short)
        .AddField("Group", FieldType::Long)
        .AddField("Price", FieldType::Money)
        .AddField("Cost", FieldType::Money)
        .AddField("Qty", FieldType::Number)
        .AddField("Weight", FieldType::Number)
        .AddField("Active", FieldType::Logical)
        .AddField("Taxable", FieldType::Logical)
        .AddField("Created", FieldType::Timestamp)
        .AddField("Sold", FieldType::Date)
        .AddField("Text 1", FieldType::Alpha, 16)
        .AddField("Text 2", FieldType::Alpha, 32)
        .AddField("Counter 1", FieldType::Long)
        .AddField("Counter 2", FieldType::Long)
        .AddField("Amount 1", FieldType::Money)
        .AddField("Amount 2", FieldType::Money)
        .AddField("Misc", FieldType::Short)
        .AddField("Note", FieldType::Alpha, 40)
        .AddIndex("", "Code", IndexOption::Primary);
    return t;
}

struct Row {
    QString name, text1, text2, note;
    TDateTime created, sold;
};

inline Row rowValues(int i)
{
    static const QString names[] = {QStringLiteral("Apples"), QStringLiteral("Bread"), QStringLiteral("Coffee beans")};
    return Row{names[i % 3], QStringLiteral("T1"), QStringLiteral("Second text"), QStringLiteral("A note on the row"),
               37000.5 + i / 1000.0, 37000.0 + i % 365};
}

// Milliseconds for inserting the kRows rows in one transaction.
inline double plainAppend(Database& db)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tr(db);
    QSqlQuery q(db.Connection());
    // Prepared once outside the loop, so each row only rebinds the values. Placeholder k takes the
    // k-th field of `benchTable`.
    q.prepare(QStringLiteral("INSERT INTO PluSales (\"Code\", \"Name\", \"Dept\", \"Group\", \"Price\", \"Cost\", \"Qty\", "
                             "\"Weight\", \"Active\", \"Taxable\", \"Created\", \"Sold\", \"Text 1\", \"Text 2\", "
                             "\"Counter 1\", \"Counter 2\", \"Amount 1\", \"Amount 2\", \"Misc\", \"Note\") "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < kRows; ++i) {
        const Row r = rowValues(i);
        q.bindValue(0, qlonglong(i));
        q.bindValue(1, r.name);
        q.bindValue(2, qlonglong(i % 99));
        q.bindValue(3, qlonglong(i % 7));
        q.bindValue(4, i / 100.0);
        q.bindValue(5, i / 200.0);
        q.bindValue(6, double(i % 50));
        q.bindValue(7, i * 0.001);
        // Logical fields are bound as 0 or 1, and the date fields as the ISO text of their field
        // type.
        q.bindValue(8, qlonglong(i % 2 == 0));
        q.bindValue(9, qlonglong(i % 3 == 0));
        q.bindValue(10, FieldValue::IsoText(r.created, FieldType::Timestamp));
        q.bindValue(11, FieldValue::IsoText(r.sold, FieldType::Date));
        q.bindValue(12, r.text1);
        q.bindValue(13, r.text2);
        q.bindValue(14, qlonglong(i * 3));
        q.bindValue(15, qlonglong(i * 5));
        q.bindValue(16, i * 1.25);
        q.bindValue(17, i * 2.5);
        q.bindValue(18, qlonglong(i % 10));
        q.bindValue(19, r.note);
        if (!q.exec())
            db.Fail(q, q.lastQuery());
    }
    // The commit happens before the timer is read, so its cost counts in the returned
    // milliseconds.
    tr.Commit();
    return timer.nsecsElapsed() / 1e6;
}

// A new database with the empty table, in a folder that lives as long as the object.
struct Fresh {
    QTemporaryDir dir;
    Database* db;
    // `dir` is declared before `db`, so the folder path exists when the database is opened there.
    Fresh() : db(&DatabaseForFolder(dir.path())) { SchemaEngine::CheckTable(*db, benchTable()); }
    // This runs before the members are destroyed, so the databases are closed before `dir` removes
    // the folder.
    ~Fresh() { CloseAllDatabases(); }
};

} // namespace plusales
