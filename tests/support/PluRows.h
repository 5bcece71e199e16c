#pragma once
// A PLU row of the TEC PLU tables' shape ("PLU Code", "PLU Name", "Preset
// Price", "Link-Dept"), appended and posted, for the tests of PLU screens.

#include "TableCursor.h"

#include <QString>

inline void AppendPluRow(TableCursor& t, double code, const QString& name, double price, int dept)
{
    t.Append();
    t.FieldByName("PLU Code").SetAsFloat(code);
    t.FieldByName("PLU Name").SetAsString(name);
    t.FieldByName("Preset Price").SetAsFloat(price);
    t.FieldByName("Link-Dept").SetAsInteger(dept);
    t.Post();
}
