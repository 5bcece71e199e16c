#pragma once
// The print forms of the generic TEC programs (TFrmEcrPrgTecCashierNameQr,
// ...): one list form over the program table, a detail line per row, built
// from a row of data per form: title, whether the heading band prints once
// (a title band) or on every page (a page header), the page label, the
// column headings and their fields, landscape or portrait. The print base
// (TFrmEcrPrgMntGrdQr) gives Letter paper, 0.5-inch margins and Arial
// 10 point; an empty table prints no page. A model family adds its forms as
// rows of the same kind (RegisterPrgPrintForms).
//
//   TableCursor rows(ProgDatabaseName, prg.DataTableName());
//   rows.Open();
//   TableDataSource data(rows);
//   auto form = CreatePrgPrintForm("TFrmEcrPrgTecCashierNameQr", data);
//   ReportDocument doc = form->Layout();

#include "ReportEngine.h"

#include <QStringList>
#include <memory>
#include <span>

class ReportDataSource;

enum class PrgPrintHeading { TitleBand, PageHeader };

// One print form. Columns: "Heading" prints the field of the same name,
// "Heading=Field" another field; separated by ";". A form with many columns
// prints in a smaller font (FontSize, 0: the base's 10 point). A card form
// (Card) prints each row as its headings beside their values, "|" starting a
// new line.
struct PrgPrintFormRow {
    const char* ClassName;
    const char* Title;
    PrgPrintHeading Head;
    const char* PageLabel;    // printed before the page number
    const char* Columns;
    bool HeadingsOnFirstPage; // the column headings in a title band
    bool Landscape;
    bool Rounding;            // the four-line rounding table detail
    int FontSize = 0;
    bool Card = false;
};

// Adds a family's forms (rows that live as long as the program); a name the
// library builds already is left as it was.
void RegisterPrgPrintForms(std::span<const PrgPrintFormRow> rows);
// Every form row: the generic ones in their table's order, then the families'.
std::vector<const PrgPrintFormRow*> PrgPrintFormRows();
// The form names the library builds, in that order.
QStringList PrgPrintFormNames();
// The print base alone: the page, the font, no bands.
std::unique_ptr<Report> CreatePrgPrintBase(ReportDataSource* data);
// The print base with a form row's page (orientation, font), title and
// heading band, for a form whose other bands are made in code.
std::unique_ptr<Report> CreatePrgPrintHeaded(const PrgPrintFormRow& form, ReportDataSource* data);
// The print form of that class name over the rows; null for a name it does
// not build, the library's or a family's.
std::unique_ptr<Report> CreatePrgPrintForm(const QString& className, ReportDataSource* data);
