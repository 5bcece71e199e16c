#pragma once
// The report library's screens as the report types name them: class
// references of the option dialogs ("TfmEcrRptOpt", "TfmEcrRptOptTec", ...)
// and of the printed forms ("TQrEcrRpt", "TQrEcrRptTecDept", ...), and the
// IEcrForms implementation that shows them (RegisterReportClasses installs
// it; program maintenance screens go on to the implementation it replaced).

#include "EcrForms.h"

#include <QString>
#include <memory>

class QPrinter;
class QWidget;
class TQrEcrRpt;
class tEcrRpt;

// The class reference of an option dialog or a printed form by its name;
// nullptr for a name the library does not have.
TClassRef OptFormClass(const QString& name);
TClassRef QrFormClass(const QString& name);

// A model family's printed form, by its name (safe to call twice).
using QrFormMaker = std::unique_ptr<TQrEcrRpt> (*)(tEcrRpt&);
void RegisterQrForm(const QString& name, QrFormMaker make);

// The printed form of that class for a report, or nothing for another class.
std::unique_ptr<TQrEcrRpt> CreateQrForm(TClassRef formClass, tEcrRpt& owner);

class EcrReportForms : public IEcrForms {
public:
    // Where printed forms go: to the printer, or shown in the preview.
    // Replaceable so tests can look at what would be printed.
    class IOutput {
    public:
        virtual ~IOutput() = default;
        virtual void Print(TQrEcrRpt& form) = 0;
        virtual void Preview(TQrEcrRpt& form) = 0;
    };

    explicit EcrReportForms(IEcrForms* programs = nullptr) : m_programs(programs) {}

    void ShowMaintForm(TClassRef formClass, tEcrPrgMaint& maint, const QString& caption) override;
    // The dialog of that class captioned with the report's name, modally;
    // true when it closed with "Accept".
    bool ShowOptForm(TClassRef formClass, tEcrFnct& owner, const QString& caption) override;
    // The form over the poll row and its rows, printed or previewed, with
    // the program's Zero Skip flag.
    void PresentForm(TClassRef formClass, tEcrRpt& report, TableCursor& pollRow, TableCursor& rows,
                     bool print) override;

    void SetPrograms(IEcrForms* programs) { m_programs = programs; }
    // nullptr: the printer and the preview window.
    void SetOutput(IOutput* output) { m_output = output; }

private:
    IEcrForms* m_programs;
    IOutput* m_output = nullptr;
};
