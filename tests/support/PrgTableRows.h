#pragma once
// The rows of a program's table as text, for comparing tables in tests.

#include "EcrPrgUnit.h"
#include "GlobalValues.h"
#include "TableCursor.h"

#include <QStringList>
#include <vector>

// A row of a program table: every field as text, in table order.
using PrgRow = QStringList;

inline PrgRow CurrentPrgRow(TableCursor& t)
{
    PrgRow r;
    for (const QString& name : t.FieldNames())
        r << t.FieldByName(name).AsString();
    return r;
}

// Every row of the program's table, in its order.
inline std::vector<PrgRow> PrgRows(tEcrPrg& p)
{
    std::vector<PrgRow> out;
    TableCursor& t = p.OpenPrgTable();
    for (t.First(); !t.Eof(); t.Next())
        out.push_back(CurrentPrgRow(t));
    t.Close();
    return out;
}

// The program's stored rows, a row a line of its fields joined by "|", read
// through a cursor of their own beside the one a screen has open.
inline QStringList StoredPrgRows(tEcrPrg& p)
{
    TableCursor t(ProgDatabaseName, p.DataTableName());
    t.Open();
    QStringList rows;
    for (t.First(); !t.Eof(); t.Next())
        rows << CurrentPrgRow(t).join(QLatin1Char('|'));
    return rows;
}

// The field of the row whose first field ("Number") is `number`, as text;
// "<none>" when there is no such row.
inline QString PrgFieldAt(tEcrPrg& p, int number, const QString& field)
{
    TableCursor& t = p.OpenPrgTable();
    QString out = QStringLiteral("<none>");
    for (t.First(); !t.Eof(); t.Next())
        if (t.Fields(0).AsInteger() == number) {
            out = t.FieldByName(field).AsString();
            break;
        }
    t.Close();
    return out;
}

// Sets the field of the row whose first field ("Number") is `number`;
// false when there is no such row.
inline bool SetPrgFieldAt(tEcrPrg& p, int number, const QString& field, const QVariant& value)
{
    TableCursor& t = p.OpenPrgTable();
    bool found = false;
    for (t.First(); !t.Eof() && !found; t.Next())
        if (t.Fields(0).AsInteger() == number) {
            t.Edit();
            t.FieldByName(field).SetValue(value);
            t.Post();
            found = true;
        }
    t.Close();
    return found;
}

// Appends a row of those values to the program's table.
inline void AddPrgRow(tEcrPrg& p, const std::vector<std::pair<const char*, QVariant>>& values)
{
    TableCursor& t = p.OpenPrgTable();
    t.Append();
    for (const auto& [field, value] : values)
        t.FieldByName(QLatin1String(field)).SetValue(value);
    t.Post();
    t.Close();
}
