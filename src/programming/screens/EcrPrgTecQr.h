#pragma once
// The print forms of the generic TEC programs (TFrmEcrPrgTecCashierNameQr,
// ...): one list form over the program table, a detail line per row, built
// from a row of data per form: title, whether the heading band prints once
// (a title band) or on every page (a page header), the page label, the
// column headings and their fields, landscape or portrait. The print base
// (TFrmEcrPrgMntGrdQr) gives Letter paper, 0.5-inch margins and Arial
// 10 point; an empty table prints no page.
//
//   TableCursor rows(ProgDatabaseName, prg.DataTableName());
//   rows.Open();
//   TableDataSource data(rows);
//   auto form = CreatePrgPrintForm("TFrmEcrPrgTecCashierNameQr", data);
//   ReportDocument doc = form->Layout();

#include "ReportEngine.h"

#include <QStringList>
#include <memory>

class ReportDataSource;

// The form names the library builds, in their table's order.
QStringList PrgPrintFormNames();
// The print base alone: the page, the font, no bands.
std::unique_ptr<Report> CreatePrgPrintBase(ReportDataSource* data);
// The print form of that class name over the rows; null for a name it does
// not build.
std::unique_ptr<Report> CreatePrgPrintForm(const QString& className, ReportDataSource* data);
