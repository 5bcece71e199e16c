#pragma once
// The SL 9000 screens in tests: the scale model of Sl9000Home, a recording
// user interface, a clock standing at Sl9000Now(), scripted file and fill
// dialogs, and PLU rows written straight into a program's table.

#include "EcrPrgMntFm.h"
#include "PluFillDefaults.h"
#include "RecordingUi.h"
#include "ScriptedPluFills.h"
#include "Sl9000Home.h"
#include "Sl9000Transfer.h"
#include "WallClock.h"

#include <QSet>
#include <deque>
#include <functional>

// The file dialogs answer File (empty: Cancel).
class Sl9000FileDialogs : public IPrgScreenDialogs {
public:
    Sl9000FileDialogs() { m_previous = SetPrgScreenDialogs(this); }
    ~Sl9000FileDialogs() override { SetPrgScreenDialogs(m_previous); }
    QString File;
    bool ChooseExportMethod(ExportMethodChoice&) override { return false; }
    QString SaveFileName(const QString&, const QString&) override { return File; }
    QString OpenFileName(const QString&) override { return File; }

private:
    IPrgScreenDialogs* m_previous = nullptr;
};

using Sl9000FillDialogs = ScriptedPluFills;

class Sl9000ScreensHome : public Sl9000Home {
protected:
    Sl9000ScreensHome() : clock(Sl9000Now()) {}
    void SetUp() override
    {
        Sl9000Home::SetUp();
        // Registering the program library installs the dialogs' windows: the
        // scripted ones go back in their place.
        SetPrgScreenDialogs(&files);
        fills.TakeOver();
    }

    // The model's PLU program of its ROM, its table open.
    tEcrPrg& PluPrg() { return Prg(Sl9000PluClass(model->ClassName()).toLatin1().constData()); }
    // Its table, emptied of its default rows on first use in a test; open
    // already, it stays where it stands (opening again moves to the first row).
    TableCursor& Plus() { return Emptied(PluPrg()); }
    TableCursor& Emptied(tEcrPrg& p)
    {
        if (p.Table && p.Table->Active() && m_emptied.contains(p.Table->TableName()))
            return *p.Table;
        TableCursor& t = p.OpenPrgTable();
        if (!m_emptied.contains(t.TableName())) {
            m_emptied.insert(t.TableName());
            t.EmptyTable();
        }
        return t;
    }

    // A PLU row with every field filled (the grid's Verify passes it).
    void AddPlu(TableCursor& t, int plu, const QString& name, double price = 1.99, int dept = 1)
    {
        t.Append();
        for (int i = 0; i < t.FieldCount(); ++i) {
            TableField& f = t.Fields(i);
            switch (f.DataType()) {
            case FieldType::Alpha: f.SetAsString(QStringLiteral("x")); break;
            case FieldType::Logical: f.SetAsBoolean(false); break;
            case FieldType::Timestamp: f.SetAsDateTime(Sl9000Now()); break;
            case FieldType::Blob: break;
            default: f.SetAsInteger(0); break;
            }
        }
        t.FieldByName("PLU_Number").SetAsInteger(plu);
        t.FieldByName("Name1").SetAsString(name);
        t.FieldByName("Unit_Price").SetAsFloat(price);
        t.FieldByName("Dept_Number").SetAsInteger(dept);
        t.Post();
    }

    RecordingUi ui;
    ManualWallClock clock;
    Sl9000FileDialogs files;
    Sl9000FillDialogs fills;

private:
    QSet<QString> m_emptied;
};
