#include "EcrReportForms.h"

#include "EcrRptOptFrmU.h"
#include "EcrRptQr.h"
#include "EcrRptTec.h"
#include "EcrRptTecCashierQr.h"
#include "EcrRptTecCrdtCardQr.h"
#include "EcrRptTecCustomerQr.h"
#include "EcrRptTecDeptQr.h"
#include "EcrRptTecFinancQr.h"
#include "EcrRptTecGroupQr.h"
#include "EcrRptTecHourlyQr.h"
#include "EcrRptTecMediaQr.h"
#include "EcrRptTecPLUGrpQr.h"
#include "EcrRptTecPLUQr.h"
#include "EcrRptTecSalesPersonQr.h"
#include "ReportOutput.h"
#include "ReportPreview.h"
#include "UiServices.h"

#include <QHash>
#include <QPrinter>
#include <deque>

namespace {

// Class references built once, by name, below their base class.
struct ClassSet {
    std::deque<TClass> classes; // stable addresses
    QHash<QString, const TClass*> byName;

    ClassSet(const char* base, const QStringList& derived)
    {
        const TClass* root = &classes.emplace_back(base, nullptr);
        byName.insert(root->ClassName(), root);
        for (const QString& name : derived)
            if (name != root->ClassName())
                byName.insert(name, &classes.emplace_back(name, root));
    }
    TClassRef find(const QString& name) const { return byName.value(name); }
    void add(const QString& name)
    {
        if (!byName.contains(name))
            byName.insert(name, &classes.emplace_back(name, &classes.front()));
    }
};

// The option dialogs; names the families add later join on the next look-up.
const ClassSet& optClasses()
{
    static ClassSet set("TfmEcrRptOpt", OptionDialogClassNames());
    for (const QString& name : OptionDialogClassNames())
        set.add(name);
    return set;
}

// The printed forms by name, one line each.
using FormMaker = QrFormMaker;
template <class Form> std::unique_ptr<TQrEcrRpt> makeForm(tEcrRpt& owner)
{
    return MakeQrForm<Form>(owner);
}
const std::pair<const char*, FormMaker> kForms[] = {
    {"TQrEcrRpt", &makeForm<TQrEcrRpt>},
    {"TQrEcrRptTecAllMedia", &makeForm<TQrEcrRptTecAllMedia>},
    {"TQrEcrRptTecCashier", &makeForm<TQrEcrRptTecCashier>},
    {"TQrEcrRptTecCrdtCard", &makeForm<TQrEcrRptTecCrdtCard>},
    {"TQrEcrRptTecCustomer", &makeForm<TQrEcrRptTecCustomer>},
    {"TQrEcrRptTecDept", &makeForm<TQrEcrRptTecDept>},
    {"TQrEcrRptTecFinanc", &makeForm<TQrEcrRptTecFinanc>},
    {"TQrEcrRptTecGroup", &makeForm<TQrEcrRptTecGroup>},
    {"TQrEcrRptTecHourly", &makeForm<TQrEcrRptTecHourly>},
    {"TQrEcrRptTecMedia", &makeForm<TQrEcrRptTecMedia>},
    {"TQrEcrRptTecPLU", &makeForm<TQrEcrRptTecPLU>},
    {"TQrEcrRptTecPLUByDept", &makeForm<TQrEcrRptTecPLUByDept>},
    {"TQrEcrRptTecPLUGrp", &makeForm<TQrEcrRptTecPLUGrp>},
    {"TQrEcrRptTecSalesperson", &makeForm<TQrEcrRptTecSalesperson>},
};

// The forms the model families add (AddQrForm).
std::vector<std::pair<QString, FormMaker>>& addedForms()
{
    static std::vector<std::pair<QString, FormMaker>> forms;
    return forms;
}

ClassSet& qrClasses()
{
    static ClassSet set("TQrEcrRpt", [] {
        QStringList names;
        for (const auto& [name, make] : kForms)
            names << QLatin1String(name);
        return names;
    }());
    return set;
}

// The printer and the preview window.
class ScreenOutput : public EcrReportForms::IOutput {
public:
    void Print(TQrEcrRpt& form) override
    {
        QPrinter printer;
        PrintReport(form, printer);
    }
    void Preview(TQrEcrRpt& form) override { PreviewReport(form); }
};

} // namespace

TClassRef OptFormClass(const QString& name)
{
    return optClasses().find(name);
}

TClassRef QrFormClass(const QString& name)
{
    return qrClasses().find(name);
}

std::unique_ptr<TQrEcrRpt> CreateQrForm(TClassRef formClass, tEcrRpt& owner)
{
    if (!formClass)
        return nullptr;
    for (const auto& [name, make] : kForms)
        if (formClass == QrFormClass(QLatin1String(name)))
            return make(owner);
    for (const auto& [name, make] : addedForms())
        if (formClass == QrFormClass(name))
            return make(owner);
    return nullptr;
}

void AddQrForm(const char* name, QrFormMaker make)
{
    const QString n = QLatin1String(name);
    if (!qrClasses().find(n))
        addedForms().emplace_back(n, make);
    qrClasses().add(n);
}

void EcrReportForms::ShowMaintForm(TClassRef formClass, tEcrPrgMaint& maint, const QString& caption)
{
    if (m_programs)
        m_programs->ShowMaintForm(formClass, maint, caption);
    else
        Ui().ShowMessage(QStringLiteral("Not Implemented"));
}

bool EcrReportForms::ShowOptForm(TClassRef formClass, tEcrFnct& owner, const QString& caption)
{
    auto* report = As<tEcrRpt>(&owner);
    std::unique_ptr<TfmEcrRptOpt> fm =
        report && formClass ? CreateOptionDialog(formClass->ClassName(), *report) : nullptr;
    if (!fm)
        return m_programs ? m_programs->ShowOptForm(formClass, owner, caption) : false;
    fm->setWindowTitle(caption);
    return fm->exec() == mrOk;
}

void EcrReportForms::PresentForm(TClassRef formClass, tEcrRpt& report, TableCursor& pollRow, TableCursor& rows,
                                 bool print)
{
    std::unique_ptr<TQrEcrRpt> form = CreateQrForm(formClass, report);
    if (!form)
        return;
    form->SetTables(&pollRow, &rows);
    form->ZeroSkip = ZeroSkipFlag;
    ScreenOutput screen;
    IOutput& out = m_output ? *m_output : screen;
    if (print)
        out.Print(*form);
    else
        out.Preview(*form);
}
