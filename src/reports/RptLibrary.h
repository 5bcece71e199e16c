#pragma once
// Registration of the report library.

// Registers the report library's classes (the register model core first) and
// installs the report picker window for tEcr::SelectARpt. Safe to call more
// than once.
void RegisterReportClasses();
