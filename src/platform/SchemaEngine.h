#pragma once
// The schema engine: defines tables in a database and brings existing ones
// up to a newer definition.
//
// CheckTable is the define-or-upgrade step every table owner runs before it
// opens its table. After it the table exists with exactly the defined fields
// (in order, with their types and sizes) and indexes:
//   - a missing table is created (a definition that names an old table,
//     TableDef(name, oldName), renames an existing old one instead);
//   - fields are matched by name without regard to case; "New;Old" renames
//     Old (once Old is gone, the field New is taken as it is), so fields may
//     also trade names;
//   - new fields at the end and renames are done in place; any other change
//     (a widened or narrowed Alpha, a converted type, a new order, a dropped
//     field) rebuilds the table, converting every row by the assignment
//     rules of FieldValue (an Alpha keeps its first Size characters, a
//     fraction given to an integer rounds half to even, text is parsed);
//   - indexes that differ are dropped and built again.
// The whole step runs in one transaction: on any failure (a value that
// cannot be converted, keys no longer unique, the table open in a cursor
// while it must change) the table is left as it was and EDBEngineError is
// raised. Row ids and AutoInc numbers survive, and AutoInc numbers are never
// handed out twice, across rebuilds too.
//
// Storage: each field is a column declared with its affinity and old type
// ("TEXT ALPHA(24)", "REAL MONEY", "INTEGER LONG", "TEXT TIMESTAMP", ...);
// an AutoInc field is the table's INTEGER PRIMARY KEY AUTOINCREMENT. Index
// "X" of table "T" is the SQLite index "T@X"; the primary index is "T@"
// (unique); a case-insensitive index compares its columns with NOCASE
// (ASCII letters only).

#include "Database.h"
#include "TableDefs.h"

class SchemaEngine {
public:
    static void CheckTable(Database& db, const TableDef& def);
    // Creates a table that does not exist yet (DbeTableExists otherwise).
    static void CreateTable(Database& db, const TableDef& def);
    // The definition of an existing table (DbeNoSuchTable otherwise).
    static TableDef ReadTable(Database& db, const QString& table);
    // DbeBadDefinition for a definition that cannot be built: no name, empty
    // or repeated field names, unknown types, an Alpha size outside 1..255,
    // more than one AutoInc field or primary index, index fields that do not exist.
    static void Validate(const TableDef& def);

    static QString QuoteName(const QString& name);
    static QString IndexName(const QString& table, const QString& index);
    static QString DeclaredType(const FieldDef& field);
};
