/*
 * Keeps the installed screens in one file-local pointer and falls back to a static do-nothing
 * implementation, so EcrForms() always answers a usable object whether or not anything was
 * installed.
 */
#include "EcrForms.h"

#include "UiServices.h"

namespace {

class NoForms : public IEcrForms {
public:
    void ShowMaintForm(TClassRef, tEcrPrgMaint&, const QString&) override
    {
        Ui().ShowMessage(QStringLiteral("Not Implemented"));
    }
    bool ShowOptForm(TClassRef, tEcrFnct&, const QString&) override { return false; }
    void PresentForm(TClassRef, tEcrRpt&, TableCursor&, TableCursor&, bool) override {}
};

IEcrForms* g_forms = nullptr;

} // namespace

IEcrForms& EcrForms()
{
    static NoForms none;
    return g_forms ? *g_forms : none;
}

IEcrForms* SetEcrForms(IEcrForms* forms)
{
    IEcrForms* previous = g_forms;
    g_forms = forms;
    return previous;
}
