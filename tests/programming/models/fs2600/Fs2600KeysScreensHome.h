#pragma once
// The FS 2600 model for the tests of its key screens: the keyboard, PLU key
// and PLU programs, fields of their numbered rows, and a scripted keyboard
// designer.

#include "Fs2600PrgHome.h"

#include "NewPEP.h"
#include "ScriptedKeyboard.h"

class Fs2600KeysScreensHome : public Fs2600PrgHome {
protected:
    tEcrPrg& Keyboard() { return Prg("tEcrPrgTecFs2600Sfkc"); }
    tEcrPrg& PluKeys() { return Prg("tEcrPrgTecFs2600PLUKey"); }
    tEcrPrg& Plus() { return Prg("tEcrPrgTecFs2600PLU"); }

    void AddPlu(double code, const QString& name)
    {
        TableCursor& t = Plus().OpenPrgTable();
        t.Append();
        t.FieldByName(QStringLiteral("PLU Code")).SetAsFloat(code);
        if (!name.isNull())
            t.FieldByName(QStringLiteral("PLU Name")).SetAsString(name);
        t.Post();
    }
    // A cursor of its own on the program's table (the program's own stays where it is).
    static TableCursor& Shared(tEcrPrg& p) { return p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable(); }
    // A field of the row numbered n, read through a cursor of its own ("<none>": no row).
    QString At(tEcrPrg& p, int n, const char* field)
    {
        TableCursor c(Shared(p).GetDatabase(), Shared(p).TableName());
        c.Open();
        return c.Locate(QStringLiteral("Number"), {n}) ? c.FieldByName(QLatin1String(field)).AsString()
                                                       : QStringLiteral("<none>");
    }
    void Set(tEcrPrg& p, int n, const char* field, const QVariant& value)
    {
        TableCursor c(Shared(p).GetDatabase(), Shared(p).TableName());
        c.Open();
        ASSERT_TRUE(c.Locate(QStringLiteral("Number"), {n})) << n;
        c.Edit();
        c.FieldByName(QLatin1String(field)).SetValue(value);
        c.Post();
    }
    // "PLU/Display1" to "PLU/Display5" of PLU key row n, joined by commas.
    QString Levels(int n)
    {
        QStringList out;
        for (int l = 1; l <= 5; ++l)
            out << At(PluKeys(), n, qPrintable(QStringLiteral("PLU/Display%1").arg(l)));
        return out.join(u',');
    }
    // Code of position p on each level, joined by commas.
    QString CodesAt(int p)
    {
        QStringList out;
        for (int l = 0; l < 5; ++l)
            out << At(Keyboard(), l * 255 + p, "Code");
        return out.join(u',');
    }
    static int FunctionNamed(const TFunctionKeyList& f, const QString& title)
    {
        const int i = FunctionTitled(f, title);
        if (i < 0)
            ADD_FAILURE() << "no function " << title.toStdString();
        return i;
    }

    // The designer's refusals fail the test; its one question is answered yes.
    struct Prompts : IKeyboardPrompts {
        void Refuse(const QString& text, const QString&) override { ADD_FAILURE() << text.toStdString(); }
        bool Confirm(const QString&) override { return true; }
    };

    ScriptedKeyboard designer;
    Prompts prompts;
};
