#pragma once
// A PLU row of the TEC PLU tables' shape ("PLU Code", "PLU Name", "Preset
// Price", "Link-Dept"), appended and posted, for the tests of PLU screens.

#include "TableCursor.h"

#include <QString>
#include <cmath>

inline void AppendPluRow(TableCursor& t, double code, const QString& name, double price, int dept)
{
    t.Append();
    t.FieldByName("PLU Code").SetAsFloat(code);
    t.FieldByName("PLU Name").SetAsString(name);
    t.FieldByName("Preset Price").SetAsFloat(price);
    t.FieldByName("Link-Dept").SetAsInteger(dept);
    t.Post();
}

// The "DtModified" of the PLU row with that code (-1 when there is none);
// the cursor ends at the table's end.
inline TDateTime PluModified(TableCursor& t, int64_t code)
{
    TDateTime out = -1;
    for (t.First(); !t.Eof(); t.Next())
        if (std::llround(t.FieldByName("PLU Code").AsFloat()) == code)
            out = t.FieldByName("DtModified").AsDateTime();
    return out;
}
