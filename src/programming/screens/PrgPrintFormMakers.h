#pragma once
// Print forms a model family builds in code of its own (forms whose bands
// change per row: texts chosen from a table, names in bold), registered by
// class name beside the generic forms' rows (EcrPrgTecQr.h).
// CreatePrgPrintForm and PrgPrintFormNames answer for them too.
//
//   RegisterPrgPrintFormMaker("TFrmEcrPrgTecSL9000VendorQr",
//                             [](ReportDataSource* data) { return makeVendorForm(data); });

#include "ReportEngine.h"

#include <QStringList>
#include <functional>
#include <memory>

using PrgPrintFormMaker = std::function<std::unique_ptr<Report>(ReportDataSource* data)>;

// Registers (or replaces) the maker of a form class.
void RegisterPrgPrintFormMaker(const QString& className, PrgPrintFormMaker maker);
// The maker of a form class; empty when none is registered.
PrgPrintFormMaker FindPrgPrintFormMaker(const QString& className);
// The class names with a maker, in the order they were registered.
QStringList PrgPrintFormMakerNames();
