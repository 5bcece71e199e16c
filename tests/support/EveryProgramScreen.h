#pragma once
// Every program screen of every model, as Maintain opens it: each program's
// maintenance and detail screens over its table on the first row, titled
// with the program's name.
//
//   const int opened = ForEveryProgramScreen([](QDialog& w, tEcrPrg& p, const QString& name) { ... });
//   ForEveryProgramForm([](tEcrPrg& p, TClassRef form, const QString& name) { ... });

#include "EcrModelUnit.h"
#include "EcrPrgMntWidgets.h"
#include "EcrPrgUnit.h"
#include "ModelLibraries.h"

#include <QDialog>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Hands every program of every model and each of its screen classes (the
// maintenance screen, then the detail screen) to `visit`, with the name
// "<model>-<screen class>-<program>"; the program's table is closed after
// its screens.
inline void ForEveryProgramForm(const std::function<void(tEcrPrg& p, TClassRef form, const QString& name)>& visit)
{
    for (const char* cls : kEveryModelClass) {
        std::unique_ptr<tEcr> model = ModelOf(cls);
        for (int i = 1; i <= model->PrgCount(); ++i) {
            tEcrPrg* p = model->Prg(i);
            for (TClassRef form : {p->MaintFormClass(), p->DetailFormClass()}) {
                if (!form)
                    continue;
                const QString name = QLatin1String(cls) + QLatin1Char('-') + form->ClassName() + QLatin1Char('-') +
                                     p->PrgName();
                SCOPED_TRACE(name.toStdString());
                visit(*p, form, name);
            }
            if (p->Table)
                p->Table->Close();
        }
    }
}

// Hands each screen (not shown yet) to `visit` with its program and its name
// "<model>-<screen class>-<program>"; the tables are closed afterwards. The
// number of screens opened.
inline int ForEveryProgramScreen(const std::function<void(QDialog& w, tEcrPrg& p, const QString& name)>& visit)
{
    int opened = 0;
    ForEveryProgramForm([&](tEcrPrg& p, TClassRef form, const QString& name) {
        TableCursor& t = p.OpenPrgTable();
        t.First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(form->ClassName(), t, &p, nullptr));
        EXPECT_TRUE(w);
        if (!w)
            return;
        w->setWindowTitle(p.PrgName()); // as Maintain does
        ++opened;
        visit(*w, p, name);
    });
    return opened;
}
