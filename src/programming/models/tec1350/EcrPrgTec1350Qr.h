#pragma once
// The print forms of the 1350's programs: a list of the table's rows under
// column headings for most, the departments as three-line cards and the tax
// table as its two columns of settings beside the 64 pool amounts. Every
// form is built, also those whose program is edited on a screen of its own
// (their screen's Print prints a picture of it); the program grid's Print
// reaches them through CreatePrgPrintForm.

#include "ReportEngine.h"

#include <memory>

class ReportDataSource;

// The tax table's form (TFrmEcrPrgTec1350TaxQr) over the tax rows.
std::unique_ptr<Report> CreateTec1350TaxForm(ReportDataSource* data);
// Adds the 1350's forms to the program print forms.
void RegisterTec1350PrintForms();
