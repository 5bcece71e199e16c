#pragma once
// Registration of the report library.

// Registers the report library's classes (the register model core first),
// installs the report picker window for tEcr::SelectARpt and the option
// dialogs and printed forms (EcrReportForms). Safe to call more than once.
void RegisterReportClasses();
