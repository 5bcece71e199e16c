#pragma once
// The FS 2600's program print forms (34), rows on the shared list and card
// forms (EcrPrgTecQr.h): 28 lists of a column per field and 6 cards (PLU,
// combo, department, hourly range, menu, rate and tax table) whose values
// stand in columns beside their headings. Every form is built, also those no
// screen prints (the PLU stock, print line items, rate table).

#include <span>

struct PrgPrintFormRow;

std::span<const PrgPrintFormRow> Fs2600PrintForms();
// Registers the forms by class name.
void RegisterFs2600PrintForms();
