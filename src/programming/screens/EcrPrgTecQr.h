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

#include <span>

enum class PrgPrintHeading { TitleBand, PageHeader };

// One print form. Columns: "Heading" prints the field of the same name,
// "Heading=Field" another field; separated by ";". A card form (Card) prints
// each row as its headings beside their values, "|" starting a new line.
struct PrgPrintFormRow {
    const char* ClassName;
    const char* Title;
    PrgPrintHeading Head;
    const char* PageLabel; // printed before the page number
    const char* Columns;
    bool HeadingsOnFirstPage; // the column headings in a title band
    bool Landscape;
    bool Rounding; // the four-line rounding table detail
    bool Card = false;
};

// Adds a model family's print forms to those the library builds (a name the
// library builds already keeps its form).
void RegisterPrgPrintForms(std::span<const PrgPrintFormRow> forms);

// The form names the library builds, in their table's order (the families'
// are not listed).
QStringList PrgPrintFormNames();
// The print base alone: the page, the font, no bands.
std::unique_ptr<Report> CreatePrgPrintBase(ReportDataSource* data);
// The print form of that class name over the rows; null for a name it does
// not build, the library's or a family's.
std::unique_ptr<Report> CreatePrgPrintForm(const QString& className, ReportDataSource* data);
