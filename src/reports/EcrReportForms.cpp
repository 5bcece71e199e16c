/*
 * Turns report-form names into class references and builds the printed forms those references
 * stand for. Two ClassSets are built on first use, one under the option-dialog base and one under
 * the printed-form base. A fixed maker table serves the library's forms, and RegisterQrForm adds a
 * family's maker and its class at run time. EcrReportForms creates a dialog or passes the call on
 * to the programs' forms object. It also creates a printed form and sends it to the set output, or
 * to the printer and preview window.
 */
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
#include "models/tec1450/EcrRptTec1450Qr.h"
#include "ReportPreview.h"
#include "UiServices.h"

#include <QHash>
#include <QPrinter>
#include <QPrinterInfo>
#include <deque>

namespace {

// Class references built once, by name, below their base class.
struct ClassSet {
    // A deque's emplace_back never moves the elements it already holds, so the pointers kept in
    // byName stay valid as names are added.
    std::deque<TClass> classes; // stable addresses
    QHash<QString, const TClass*> byName;

    // The root comes first. A derived name equal to the base's is skipped rather than given a
    // second class.
    ClassSet(const char* base, const QStringList& derived)
    {
        const TClass* root = &classes.emplace_back(base, nullptr);
        byName.insert(root->ClassName(), root);
        for (const QString& name : derived)
            if (name != root->ClassName())
                byName.insert(name, &classes.emplace_back(name, root));
    }
    TClassRef find(const QString& name) const { return byName.value(name); }
    // A known name returns its class. A new one is created under the root, classes.front(), and
    // the iterator from QHash::insert yields the stored pointer.
    TClassRef add(const QString& name)
    {
        if (const TClass* known = byName.value(name))
            return known;
        const TClass* root = &classes.front();
        return *byName.insert(name, &classes.emplace_back(name, root));
    }
};

ClassSet& optClasses()
{
    // Built on the first call from the names known at that moment. Names that appear later are
    // added through OptFormClass.
    static ClassSet set("TfmEcrRptOpt", OptionDialogClassNames());
    return set;
}

// The printed forms by name, one line each.
template <class Form> std::unique_ptr<TQrEcrRpt> makeForm(tEcrRpt& owner)
{
    return std::make_unique<Form>(owner);
}
const std::pair<const char*, QrFormMaker> kForms[] = {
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
    {"TQrEcrRptTec1450Cashier", &makeForm<TQrEcrRptTec1450Cashier>},
    {"TQrEcrRptTec1450Financ", &makeForm<TQrEcrRptTec1450Financ>},
    {"TQrEcrRptTecMa1450Cashier", &makeForm<TQrEcrRptTecMa1450Cashier>},
    {"TQrEcrRptTecMa1450Financ", &makeForm<TQrEcrRptTecMa1450Financ>},
    {"TQrEcrRptTecMa1650Cashier", &makeForm<TQrEcrRptTecMa1650Cashier>},
    {"TQrEcrRptTecMa1650Financ", &makeForm<TQrEcrRptTecMa1650Financ>},
};

// The forms of the model families (RegisterQrForm).
std::vector<std::pair<QString, QrFormMaker>>& familyForms()
{
    static std::vector<std::pair<QString, QrFormMaker>> forms;
    return forms;
}

ClassSet& qrClasses()
{
    // Seeded only with the names in kForms. Family forms join later through RegisterQrForm.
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
        // Without a printer QPrinter falls back to a PDF without a file name,
        // which cannot be opened; the user is told why instead.
        if (QPrinterInfo::availablePrinters().isEmpty())
            throw Exception(QStringLiteral("You have no printers installed."));
        QPrinter printer;
        PrintReport(form, printer);
    }
    void Preview(TQrEcrRpt& form) override { PreviewReport(form); }
};

} // namespace

// Example: a family dialog registered after optClasses() was first built is missing from the set
// but listed by OptionDialogClassNames(), so it is added on this call. Any other unknown name
// gives nullptr.
TClassRef OptFormClass(const QString& name)
{
    if (TClassRef known = optClasses().find(name))
        return known;
    // A family's dialog registered after the first look-up.
    return OptionDialogClassNames().contains(name) ? optClasses().add(name) : nullptr;
}

void RegisterQrForm(const QString& name, QrFormMaker make)
{
    // A second registration of a name keeps the first maker. A name that kForms already has gets
    // no new class, and CreateQrForm still finds the kForms maker first.
    for (const auto& [known, m] : familyForms())
        if (known == name)
            return;
    familyForms().emplace_back(name, make);
    qrClasses().add(name);
}

TClassRef QrFormClass(const QString& name)
{
    return qrClasses().find(name);
}

std::unique_ptr<TQrEcrRpt> CreateQrForm(TClassRef formClass, tEcrRpt& owner)
{
    if (!formClass)
        return nullptr;
    // References are matched by identity. Each name has one TClass in qrClasses(), so equal
    // references mean the same name.
    for (const auto& [name, make] : kForms)
        if (formClass == QrFormClass(QLatin1String(name)))
            return make(owner);
    for (const auto& [name, make] : familyForms())
        if (formClass == QrFormClass(name))
            return make(owner);
    return nullptr;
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
    // If the owner is not a report, the class is null or no dialog is made for that class name,
    // the call goes on to the programs' forms object. With no such object it returns false.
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
    // A class with no maker shows nothing and reports no error.
    if (!form)
        return;
    form->SetTables(&pollRow, &rows);
    form->ZeroSkip = ZeroSkipFlag;
    // Used only when no output has been set.
    ScreenOutput screen;
    IOutput& out = m_output ? *m_output : screen;
    if (print)
        out.Print(*form);
    else
        out.Preview(*form);
}
