#pragma once
// SQL pieces the table cursor's units share (TableCursor's own helper).

#include "SchemaEngine.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace cursorsql {

inline QString quote(const QString& name)
{
    return SchemaEngine::QuoteName(name);
}

// The conditions of a WHERE clause and the values they bind, in order.
struct Sql {
    QStringList conds;
    QVariantList params;
    QString where() const { return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")); }
};

// Equality of the first values.size() of the named fields; a blank value
// matches blank fields.
void addEquality(Sql& sql, const QStringList& names, const std::vector<bool>& nocase, const QVariantList& values);

} // namespace cursorsql
