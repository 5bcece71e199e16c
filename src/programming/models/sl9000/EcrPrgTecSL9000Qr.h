#pragma once
// The print forms of the SL 9000 programs: the PLU cards of ROM 1.0, 2.3 and
// 2.8 (TFrmEcrPrgTecSL9000PLUQr, ...V23Qr, ...V28Qr), the ingredient, nutrition
// and vendor lists, all printed by the grids' Print over the program table in
// primary-key order, and the one-row reports of the clock
// (TrptEcrPrgTecSL9000DateTime) and of the PLU counters
// (TrptEcrPrgTecSL9000NumOfPLU), printed by their screens.
//
// Letter, portrait; a page header on every page (the time of printing, the
// title in 20 point, "Page:" and the number); captions bold, values regular.
// A mode, unit or discount type outside its table prints as its number; a
// clock that is no date prints its date blank.

#include "EcrPrgTecSL9000PluGrd.h"
#include "ReportEngine.h"

#include <memory>

class ReportDataSource;

std::unique_ptr<Report> CreateSl9000PluForm(Sl9000Layout layout, ReportDataSource* data);
std::unique_ptr<Report> CreateSl9000IngredientForm(ReportDataSource* data);
std::unique_ptr<Report> CreateSl9000NutritionForm(ReportDataSource* data);
std::unique_ptr<Report> CreateSl9000VendorForm(ReportDataSource* data);
std::unique_ptr<Report> CreateSl9000DateTimeForm(ReportDataSource* data);
std::unique_ptr<Report> CreateSl9000NumOfPluForm(ReportDataSource* data);

// The clock row's date and time as printed: the year as the scale's
// screen reads it (two digits: 71 to 99 the 1900s, else the 2000s), the
// short date, a blank, the time; empty when the values are no date or time.
QString Sl9000ClockText(int year, int month, int day, int hour, int minute, int second);

// Registers the six list forms by their class names (PrgPrintFormMakers.h).
void RegisterSl9000PrintForms();
