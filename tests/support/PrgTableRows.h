#pragma once
// The rows of a program's table as text, for comparing tables in tests.

#include "EcrPrgUnit.h"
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
