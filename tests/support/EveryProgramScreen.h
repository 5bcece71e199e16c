#pragma once
// Every program screen of every model, as Maintain opens it: each program's
// maintenance and detail screens over its table on the first row, titled
// with the program's name.
//
//   const int opened = ForEveryProgramScreen([](QDialog& w, tEcrPrg& p, const QString& name) { ... });

#include "EcrModelUnit.h"
#include "EcrPrgMntWidgets.h"
#include "EcrPrgUnit.h"
#include "ModelLibraries.h"

#include <QDialog>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Hands each screen (not shown yet) to `visit` with its program and its name
// "<model>-<screen class>-<program>"; the tables are closed afterwards. The
// number of screens opened.
inline int ForEveryProgramScreen(const std::function<void(QDialog& w, tEcrPrg& p, const QString& name)>& visit)
{
    int opened = 0;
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
                TableCursor& t = p->OpenPrgTable();
                t.First();
                std::unique_ptr<QDialog> w(CreatePrgScreen(form->ClassName(), t, p, nullptr));
                EXPECT_TRUE(w);
                if (!w)
                    continue;
                w->setWindowTitle(p->PrgName()); // as Maintain does
                ++opened;
                visit(*w, *p, name);
            }
            if (p->Table)
                p->Table->Close();
        }
    }
    return opened;
}
