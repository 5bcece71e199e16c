#pragma once
// The number of rows of a whole table, without counting them.
//
// A table whose rows are counted once gets two triggers that keep its
// count in the table "_RowCounts" (one row a table, by lower-case name):
// each insert adds one and each delete takes one away, in the same
// transaction as the row, whatever code writes it (a cursor, a statement
// of its own, a rollback takes both back). A count is read only while both
// triggers are on the table it names; a table dropped and made again, or a
// file written before counts were kept, has its rows counted once more
// and kept from then on.

#include <QString>

class Database;

namespace TableCounts {

// The table that holds the counts; it is no table of the program's data.
inline const QString StoreName = QStringLiteral("_RowCounts");

// The rows of a table that exists. EDBEngineError when it cannot be read.
qint64 Rows(Database& db, const QString& table);

} // namespace TableCounts
