// TableCursor::Locate: the first row of the order whose fields equal the
// values. A query narrows the rows to those that can match, through an
// index of the fields where there is one; each row it returns is then
// compared by the rules of Locate, which hold for every character.

#include "TableCursor.h"

#include "SchemaEngine.h"
#include "TableRows.h"

#include <QSqlQuery>

namespace {

// A LIKE pattern that every text matching `wanted` also matches. ASCII
// characters stand for themselves (LIKE ignores the case of ASCII letters);
// when case is ignored, every other character, and the letters k and s
// (which characters outside ASCII fold to), stand for any one character.
QString locatePattern(const QString& wanted, bool noCase, bool partial, bool& wild)
{
    QString out;
    wild = false;
    for (const char32_t c : wanted.toUcs4()) {
        if (c == U'%' || c == U'_' || c == U'\\') {
            out += QLatin1Char('\\');
            out += QChar(c);
        } else if (!noCase || (c < 128 && c != U'k' && c != U'K' && c != U's' && c != U'S')) {
            out += QString::fromUcs4(&c, 1);
        } else {
            out += QLatin1Char('_');
            wild = true;
        }
    }
    if (partial)
        out += QLatin1Char('%');
    return out;
}

// Whether a case-insensitive index begins with the field: an equality that
// ignores case then finds the rows through it.
bool locateNoCaseIndexed(const TableDef& def, const QString& field)
{
    for (const IndexDef& ix : def.Indexes)
        if (ix.Options.testFlag(IndexOption::CaseInsensitive) && !ix.Fields.isEmpty() &&
            ix.Fields.first().compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool TableCursor::Locate(const QString& fields, const QVariantList& values, LocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw EDatabaseError(QStringLiteral("Locate: %1 fields but %2 values").arg(names.size()).arg(values.size()));
    std::vector<int> idx;
    for (const QString& n : names)
        idx.push_back(FieldByName(n.trimmed()).Index());

    const bool noCase = options.testFlag(LocateOption::CaseInsensitive);
    const bool partial = options.testFlag(LocateOption::PartialKey);
    std::vector<QVariant> wanted;
    QStringList conds;
    QVariantList params;
    rangeSql(conds, params);
    for (size_t k = 0; k < idx.size(); ++k) {
        const FieldDef& f = m_def->Fields[idx[k]];
        const QString name = SchemaEngine::QuoteName(f.Name);
        if (IsTextType(f.Type)) {
            const QString w = values[int(k)].toString();
            wanted.push_back(w);
            if (w.isEmpty()) {
                if (!partial)
                    conds << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(name);
                continue;
            }
            bool wild = false;
            const QString pattern = locatePattern(w, noCase, partial, wild);
            if (!partial && !wild) {
                // Equal, or equal but for the case of ASCII letters.
                if (!noCase) {
                    conds << name + QStringLiteral(" = ?");
                    params << w;
                }
                if (noCase || locateNoCaseIndexed(*m_def, f.Name)) {
                    conds << name + QStringLiteral(" = ? COLLATE NOCASE");
                    params << w;
                }
            } else {
                conds << name + QStringLiteral(" LIKE ? ESCAPE '\\'");
                params << pattern;
            }
            continue;
        }
        QVariant v;
        try {
            v = FieldValue::FromVariant(f, values[int(k)]);
        } catch (const Exception&) {
            return false; // a value the field cannot hold matches no row
        }
        wanted.push_back(v);
        // Numbers are stored as they compare; other kinds are compared below only.
        if (IsIntegerType(f.Type) || IsFloatType(f.Type)) {
            if (v.isNull()) {
                conds << name + QStringLiteral(" IS NULL");
            } else {
                conds << name + QStringLiteral(" = ?");
                params << FieldValue::ToSql(f.Type, v);
            }
        }
    }

    const Qt::CaseSensitivity cs = noCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QSqlQuery& q = run(QStringLiteral("SELECT _rowid_, ") + columns() + QStringLiteral(" FROM ") + quotedTable() +
                           (conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "))) +
                           orderSql(false),
                       params);
    while (q.next()) {
        CursorRow row = m_rows->Read(q);
        bool match = true;
        for (size_t k = 0; match && k < idx.size(); ++k) {
            const FieldDef& f = m_def->Fields[idx[k]];
            const QVariant& have = row.Values[size_t(idx[k])];
            if (IsTextType(f.Type)) {
                const QString h = have.toString(), w = wanted[k].toString();
                match = partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                match = have.isNull() == wanted[k].isNull() && (have.isNull() || have == wanted[k]);
            }
        }
        if (match) {
            q.finish();
            setRow(std::move(row));
            m_bof = m_eof = false;
            scrolled();
            return true;
        }
    }
    q.finish();
    return false;
}
