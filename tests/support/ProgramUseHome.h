#pragma once
// An FS 1650's programs and their screens, used as a new user uses them:
// the windows shown and made active, texts typed key by key into edits and
// grid cells (the first key of a cell opens its editor, which takes the
// rest), every message recorded.

#include "EcrModelUnit.h"
#include "EcrPrgMntWidgets.h"
#include "EcrPrgUnit.h"
#include "GlobalValues.h"
#include "ModelLibraries.h"
#include "RecordingUi.h"
#include "SaveKeys.h"
#include "StorageHome.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

inline void TypeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}
// Clicks a cell of the grid and types into it; Enter unless told not to
// (the cell's editor then stays open).
inline void TypeIntoCell(TFrmEcrPrgMntGrd& w, int row, int column, const QString& text, bool enter = true)
{
    const QModelIndex at = w.DBGrid1->model()->index(row, column);
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, w.DBGrid1->visualRect(at).center());
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.DBGrid1;
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, c, Qt::NoModifier);
    }
    if (!enter)
        return;
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor ? editor : w.DBGrid1, Qt::Key_Return);
    QCoreApplication::processEvents();
}

class ProgramUseHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries();
        InstallProgramScreens();
        OpenProgDatabase();
        model = ModelOf("tEcrTecFs1650");
    }
    void TearDown() override
    {
        model.reset();
        StorageHome::TearDown();
    }
    tEcrPrg& Prg(const char* cls) { return *tEcr::FindPrgByClass(model.get(), QLatin1String(cls)); }
    TableCursor& Table(const char* cls)
    {
        tEcrPrg& p = Prg(cls);
        return p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
    }
    // A stored field of the first row whose key field has the value, read
    // beside the screens' cursor.
    QString Stored(const char* cls, const char* key, int value, const char* field)
    {
        TableCursor t(ProgDatabaseName, Prg(cls).DataTableName());
        t.Open();
        return t.Locate(QLatin1String(key), {value}) ? t.FieldByName(QLatin1String(field)).AsString()
                                                     : QStringLiteral("(none)");
    }
    void AddCashier(int code, const QString& name)
    {
        TableCursor& t = Table("tEcrPrgTecCashierName");
        t.Append();
        t.FieldByName("Cashier Code").SetAsInteger(code);
        t.FieldByName("Cashier Name").SetAsString(name);
        t.Post();
    }
    // The program's maintenance or detail window of that class, shown and active.
    std::unique_ptr<QDialog> Open(const char* screen, const char* cls)
    {
        Table(cls).First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(QLatin1String(screen), Table(cls), &Prg(cls), nullptr));
        if (w) {
            w->show();
            Activate(*w);
        }
        return w;
    }
    // The program's maintenance screen, or (with `detail`) the detail screen
    // its grid's Detail button opens, over the first row, shown and active;
    // the grid is left in `grid`, a screen of its own in `own`. Null when
    // it could not be opened.
    QDialog* OpenPrgScreen(tEcrPrg& p, bool detail, std::unique_ptr<QDialog>& grid, std::unique_ptr<QDialog>& own)
    {
        TableCursor& t = p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
        t.First();
        const TClassRef maint = p.MaintFormClass();
        std::unique_ptr<QDialog>& first = detail ? grid : own;
        first.reset(CreatePrgScreen(maint->ClassName(), t, &p, nullptr));
        if (!first)
            return nullptr;
        first->show();
        Activate(*first);
        if (!detail)
            return own.get();
        auto* button = grid->findChild<QPushButton*>(QStringLiteral("btnDetail"));
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        for (QDialog* d : grid->findChildren<QDialog*>())
            if (d->isVisible() && d->isWindow()) {
                Activate(*d);
                return d;
            }
        return nullptr;
    }
    // The keys that save on the program's maintenance or (with `detail`)
    // detail screen (SaveKeys.h); the screen is opened to ask and closed again.
    std::vector<SaveKey> SaveKeysOfScreen(tEcrPrg& p, bool detail)
    {
        std::unique_ptr<QDialog> grid, own;
        QDialog* w = OpenPrgScreen(p, detail, grid, own);
        EXPECT_TRUE(w) << p.ClassName().toStdString();
        const std::vector<SaveKey> keys = w ? SaveKeysOf(*w) : std::vector<SaveKey>{};
        grid.reset();
        own.reset();
        if (p.Table)
            p.Table->Close();
        return keys;
    }
    std::unique_ptr<TFrmEcrPrgMntGrd> Grid(const char* cls)
    {
        Table(cls).First();
        auto w = std::make_unique<TFrmEcrPrgMntGrd>(Table(cls), &Prg(cls));
        w->show();
        Activate(*w);
        return w;
    }
    // The first window of class W among the model's programs' maintenance
    // screens (or, with `detail`, their detail screens), shown and active;
    // `prg` is its program. Null when no program has one.
    template <class W> std::unique_ptr<W> OpenScreenOf(bool detail, tEcrPrg*& prg)
    {
        for (int i = 1; i <= model->PrgCount(); ++i) {
            tEcrPrg& p = *model->Prg(i);
            const TClassRef form = detail ? p.DetailFormClass() : p.MaintFormClass();
            if (!form)
                continue;
            std::unique_ptr<QDialog> w(CreatePrgScreen(form->ClassName(), p.OpenPrgTable(), &p, nullptr));
            if (auto* found = dynamic_cast<W*>(w.get())) {
                w.release();
                prg = &p;
                found->show();
                Activate(*found);
                return std::unique_ptr<W>(found);
            }
            w.reset();
            p.Table->Close();
        }
        return nullptr;
    }
    static void Activate(QWidget& w)
    {
        QApplication::setActiveWindow(&w); // the user clicks into it
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    std::unique_ptr<tEcr> model;
    RecordingUi ui;
};
