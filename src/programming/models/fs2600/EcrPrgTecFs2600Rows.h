#pragma once
// The FS 2600's program types, one unit per kind of program, each giving its
// rows for RegisterFs2600Programs (EcrPrgTecFs2600Dm.cpp):
//
//   EcrPrgTecFs2600Depts   departments, combos, day parts
//   EcrPrgTecFs2600People  cashiers, employees, customers
//   EcrPrgTecFs2600Lists   names, messages, function keys, key status, limits,
//                          warnings and the Canada tax rates, one or two values
//                          a record
//   EcrPrgTecFs2600Ranges  hourly ranges, menus, job codes, amount limits
//   EcrPrgTecFs2600Rates   the percent, SI, exchange rate and tax table
//   EcrPrgTecFs2600Plu     PLUs, sale lists, PLU groups and stock, PLU changes
//                          and price changes (EcrPrgTecFs2600Plu.h)
//   EcrPrgTecFs2600Keys    the PLU codes of the keys and the keyboard
//   EcrPrgTecFs2600Options print and report texts, RKP messages, report
//                          print items, set menus, system options, tender up
//
// Types on the family base (Parent "tEcrPrgTecFs2600") send one record less
// than their capacity in the first block and their capacity in every later
// one; the amount limits and the rate table take the generic TEC blocks
// (no Parent). Position-numbered tables ("Number") number a receive by the
// running count of its records, so a short first block leaves no gap.

#include "PrgRow.h"

#include <span>

namespace Fs2600Prg {

using Rows = std::span<const PrgTypeRow* const>;

inline constexpr const char* kBase = "tEcrPrgTecFs2600";
inline constexpr const char* kGrid = "TFrmEcrPrgMntGrd";
inline constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;

Rows DeptRows();
Rows PeopleRows();
Rows ListRows();
Rows RangeRows();
Rows RateRows();
Rows PluRows();
Rows KeyRows();
Rows OptionRows();

} // namespace Fs2600Prg
