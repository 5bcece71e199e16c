#pragma once
// The 1350 home with the program screens installed, PLUs added by code and
// name, and the rows of a numbered table read back.

#include "Tec1350Home.h"

#include "EcrPrgMntWidgets.h"

class Tec1350ScreensHome : public Tec1350Home {
protected:
    void SetUp() override
    {
        Tec1350Home::SetUp();
        InstallProgramScreens();
    }
    tEcrPrg& Plus() { return Prg("tEcrPrgTec1350PLU"); }
    // Appends a PLU (the table's default row is PLU 1).
    void AddPlu(int code, const QString& name, double price = 0)
    {
        TableCursor& t = Plus().OpenPrgTable();
        t.Append();
        t.FieldByName("Code").SetAsInteger(code);
        t.FieldByName("Name").SetAsString(name);
        t.FieldByName("Price").SetAsFloat(price);
        t.FieldByName("Link Dept").SetAsInteger(1);
        t.FieldByName("Split Price").SetAsBoolean(false);
        t.FieldByName("Preset").SetAsBoolean(true);
        t.FieldByName("Split Price Qn").SetAsInteger(0);
        t.Post();
        t.Close();
    }
    // A field of the row numbered n, as text ("" for no row), through a
    // cursor of its own (a screen may hold the program's open).
    QString At(tEcrPrg& p, int n, const char* field)
    {
        TableCursor c(p.OpenPrgTable().GetDatabase(), p.OpenPrgTable().TableName());
        c.Open();
        return c.Locate("Number", {n}) ? c.FieldByName(QLatin1String(field)).AsString() : QString();
    }
    void SetAt(tEcrPrg& p, int n, const char* field, const QVariant& value)
    {
        TableCursor c(p.OpenPrgTable().GetDatabase(), p.OpenPrgTable().TableName());
        c.Open();
        if (!c.Locate("Number", {n}))
            throw Exception(QStringLiteral("No row %1").arg(n));
        c.Edit();
        c.FieldByName(QLatin1String(field)).SetValue(value);
        c.Post();
    }
};
