#pragma once
// The screens that program and report types name by class reference: a
// program's maintenance screen, the option dialogs of programs and reports,
// and a report's printed form. The types never open a window themselves;
// the libraries that build these screens install them here (tests install
// scripted ones). Without an installed implementation a maintenance screen
// shows "Not Implemented", an option dialog counts as cancelled and a
// printed form prints nothing.

#include "Classes.h"

class TableCursor;
class tEcrFnct;
class tEcrPrgMaint;
class tEcrRpt;

class IEcrForms {
public:
    virtual ~IEcrForms() = default;
    // Shows the maintenance screen of that class modally over maint's table.
    virtual void ShowMaintForm(TClassRef formClass, tEcrPrgMaint& maint, const QString& caption) = 0;
    // Shows the option dialog of that class modally for a program or report;
    // true when it closed with OK.
    virtual bool ShowOptForm(TClassRef formClass, tEcrFnct& owner, const QString& caption) = 0;
    // Prints (print true) or previews (modally) the printed form of that
    // class: pollRow stands on the poll's header row in "AllPolls", rows
    // shows exactly that poll's rows of the report table (at least one).
    virtual void PresentForm(TClassRef formClass, tEcrRpt& report, TableCursor& pollRow, TableCursor& rows,
                             bool print) = 0;
};

// The installed screens; never null. The setter installs an implementation
// (not owned; nullptr restores the default) and answers the one it replaces.
IEcrForms& EcrForms();
IEcrForms* SetEcrForms(IEcrForms* forms);
