#pragma once
// The PLU grid of every family, used as a new shop owner uses it: a model of
// the family, its PLU program's maintenance screen shown and made active
// over two stored PLUs (PENCIL 11 and PAPER 22, last changed long ago), the
// cells typed into key by key, the navigator clicked with the mouse, every
// message recorded, and the stored rows read beside the screen's cursor.

#include "GridTyping.h"
#include "PluGridWindows.h"
#include "ProgramUseHome.h"
#include "ScriptedPluFills.h"

#include <QApplication>
#include <set>
#include <utility>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// A family's PLU grid: the model, its PLU program, the PLU number and name
// fields, and a value a stored PLU holds as the register sends it where the
// grid's new row holds none of the register's (the scale's first unit).
struct FamilyGrid {
    const char* Model;
    const char* Plu;
    const char* Code;
    const char* Name;
    std::pair<const char*, int> Received = {};
};

inline const FamilyGrid kFamilyGrids[] = {
    {"tEcrTecFs1450", "tEcrPrgTecFs1450PLU", "PLU Code", "PLU Name"},
    {"tEcrTecMa1450", "tEcrPrgTecMa1450PLU", "PLU Code", "PLU Name"},
    {"tEcrTecFs1650", "tEcrPrgTecFs1650PLU", "PLU Code", "PLU Name"},
    {"tEcrTecMa1650", "tEcrPrgTecMa1650PLU", "PLU Code", "PLU Name"},
    {"tEcrTecMA1535", "tEcrPrgTecMa1535PLU", "PLU Code", "PLU Name"},
    {"tEcrTec1350", "tEcrPrgTec1350PLU", "Code", "Name"},
    {"tEcrTecFs2600", "tEcrPrgTecFs2600PLU", "PLU Code", "PLU Name"},
    {"tEcrTecSL9000V10", "tEcrPrgTecSL9000PLU", "PLU_Number", "Name1", {"Flag", 10}},
    {"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28", "PLU_Number", "Name1", {"Flag", 10}},
};

// The family's row of a model.
inline const FamilyGrid& FamilyGridOf(const char* modelClass)
{
    for (const FamilyGrid& g : kFamilyGrids)
        if (QLatin1String(g.Model) == QLatin1String(modelClass))
            return g;
    return kFamilyGrids[0];
}

// When the stored PLUs were last changed.
inline TDateTime LongAgo()
{
    return EncodeDate(2020, 1, 2) + EncodeTime(3, 4, 5, 0);
}

class GridWalkHome : public ProgramUseHome {
protected:
    void SetUp() override
    {
        ProgramUseHome::SetUp();
        fills.TakeOver(); // in place of the windows the screens' registration installed
    }
    void TearDown() override
    {
        window.reset();
        ProgramUseHome::TearDown();
    }

    // The family's PLU grid, shown and active over PENCIL 11 and PAPER 22.
    TFrmEcrPrgMntGrd& Open(const FamilyGrid& g)
    {
        window.reset();
        family = &g;
        model = ModelOf(g.Model);
        prg = &Prg(g.Plu);
        TableCursor& t = Table();
        t.EmptyTable();
        window.reset(dynamic_cast<TFrmEcrPrgMntGrd*>(
            CreatePrgScreen(prg->MaintFormClass()->ClassName(), t, prg, nullptr)));
        EXPECT_NE(window, nullptr) << prg->MaintFormClass()->ClassName().toStdString();
        AddPlu(11, QStringLiteral("PENCIL"));
        AddPlu(22, QStringLiteral("PAPER"));
        t.First();
        window->show();
        Activate(*window);
        return *window;
    }
    TableCursor& Table() { return ProgramUseHome::Table(family->Plu); }

    // Another program grid of a model (its maintenance screen), shown and active.
    TFrmEcrPrgMntGrd& OpenProgramGrid(const char* modelClass, const char* prgClass)
    {
        window.reset();
        if (!model || model->ClassName() != QLatin1String(modelClass))
            model = ModelOf(modelClass);
        prg = &Prg(prgClass);
        TableCursor& t = ProgramUseHome::Table(prgClass);
        t.First();
        window.reset(dynamic_cast<TFrmEcrPrgMntGrd*>(
            CreatePrgScreen(prg->MaintFormClass()->ClassName(), t, prg, nullptr)));
        EXPECT_NE(window, nullptr) << prgClass;
        window->show();
        Activate(*window);
        return *window;
    }

    // A stored PLU with the family's new-row values (the window, made but not
    // yet shown, gives them), last changed long ago.
    void AddPlu(int code, const QString& name)
    {
        TableCursor& t = Table();
        t.Append();
        t.FieldByName(family->Code).SetAsInteger(code);
        t.FieldByName(family->Name).SetAsString(name);
        if (TableField* n = t.FindField("Number"))
            n->SetAsInteger(t.RecordCount() + 1);
        if (family->Received.first)
            t.FieldByName(family->Received.first).SetAsInteger(family->Received.second);
        t.FieldByName("DtModified").SetAsDateTime(LongAgo());
        t.Post();
    }

    // What is stored of the PLU with that code, read beside the screen's
    // cursor ("(none)", -1 without such a PLU).
    QString Stored(int code, const char* field) { return ProgramUseHome::Stored(family->Plu, family->Code, code, field); }
    QString StoredName(int code) { return Stored(code, family->Name).trimmed(); }
    TDateTime StoredModified(int code)
    {
        TableCursor t(ProgDatabaseName, prg->DataTableName());
        t.Open();
        return t.Locate(QLatin1String(family->Code), {code}) ? t.FieldByName("DtModified").AsDateTime() : -1;
    }
    // The values of a field of every stored PLU.
    std::multiset<int> StoredNumbers(const char* field = "Number")
    {
        std::multiset<int> out;
        TableCursor t(ProgDatabaseName, prg->DataTableName());
        t.Open();
        for (; !t.Eof(); t.Next())
            out.insert(t.FieldByName(QLatin1String(field)).AsInteger());
        return out;
    }
    int StoredCount()
    {
        TableCursor t(ProgDatabaseName, prg->DataTableName());
        t.Open();
        return t.RecordCount();
    }

    // The navigator's button ("+", "✓", ...), clicked with the mouse.
    void Click(const char* navigatorText)
    {
        for (QToolButton* b : window->DBNavigator)
            if (b->text() == QString::fromUtf8(navigatorText)) {
                QTest::mouseClick(b, Qt::LeftButton);
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << navigatorText;
    }
    int Column(const char* field) { return GridColumnOf(*window, field); }
    // A click of the left button on a cell of the grid.
    void ClickCell(int row, const char* field)
    {
        const QModelIndex at = Cell(row, field);
        QTest::mouseClick(window->DBGrid1->viewport(), Qt::LeftButton, {}, window->DBGrid1->visualRect(at).center());
        QCoreApplication::processEvents();
    }
    QModelIndex Cell(int row, const char* field) { return window->DBGrid1->model()->index(row, Column(field)); }
    // Keys typed into whatever has the focus (the first key of a cell opens its editor).
    static void Type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, c, Qt::NoModifier);
        }
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }
    // Clicks a cell and types into it, leaving its editor open.
    void TypeInCell(int row, const char* field, const QString& text)
    {
        const QModelIndex at = Cell(row, field);
        window->DBGrid1->scrollTo(at);
        QTest::mouseClick(window->DBGrid1->viewport(), Qt::LeftButton, {}, window->DBGrid1->visualRect(at).center());
        Type(text);
    }
    // The editor open in the grid, or null.
    QLineEdit* OpenEditor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    void Render(const QString& name)
    {
        ASSERT_TRUE(window->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/") + name + ".png"));
    }

    // "+", the code typed into the new row's code cell and Enter, then its
    // name typed into its name cell, which is left open.
    void TypeNewRow(int code, const QString& name)
    {
        Click("+");
        TypeInCell(0, family->Code, QString::number(code));
        Key(Qt::Key_Return);
        TypeInCell(0, family->Name, name);
    }

    const FamilyGrid* family = nullptr;
    tEcrPrg* prg = nullptr;
    std::unique_ptr<TFrmEcrPrgMntGrd> window;
    ScriptedPluFills fills;
};
