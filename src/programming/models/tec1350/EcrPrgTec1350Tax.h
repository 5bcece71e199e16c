#pragma once
// The 1350's tax table program ("tEcrPrgTec1350Tax", "Tax Table", code 0x85,
// one 160-byte record a block): three taxes, each a percent rate, optionally
// after a table of break amounts, an "A" part of irregular breaks and a "B"
// part that repeats with a cycle. The breaks of all three lie in one pool of
// 64 amounts ("Data1" .. "Data64"); entry i is at record offset 30 + 2i, and
// the taxes' start and end fields are such offsets (tax 1 starts at entry 1).
//
//   0  Tax 2A flag (24 or 0)   1  Tax 2A Start      2  Tax 3A flag    3  Tax 3A Start
//   4  Tax 1A flag             5  Tax 1A End        6  Tax 1B Cycle   BCD 2, x 100
//   8  Tax 1B Increase BCD 2  10  Tax 1 % Rate      BCD 3, x 10000
//   13 Tax 2A flag again      14  Tax 2A End       15  Tax 2B Cycle  17  Tax 2B Increase  19  Tax 2 % Rate
//   22 Tax 3A flag again      23  Tax 3A End       24  Tax 3B Cycle  26  Tax 3B Increase  28  Tax 3 % Rate
//   31 0                      32  the 64 entries: BCD 2, x 100, or FF FF when not in use
//
// A pointer goes (as its low 8 bits) only while its tax's flag ("Tax 1A",
// "Tax 2A", "Tax 3A": the tax has breaks) is set; 0 0 otherwise. Received
// pointers are taken whatever the flags say. The entries in use are those
// up to the last B entry of the taxes whose flag is set: the largest
// (end - 30) / 2 + B increase among them, none when no tax has breaks; a
// tax of "% Rate Only" after taxes with breaks keeps theirs. An entry not in
// use goes as FF FF, whatever it holds (the tax screen fills those entries
// with 655.35), and FF FF reads as 166.65, every nibble F counting as 15.
//
// The codecs: "tec1350.taxflag" (the flag byte 24), "tec1350.taxptr" (a
// pointer; a field of two bytes repeats the flag, its Ref, in the first) and
// "tec1350.taxbreak" (a pool entry).

#include "PrgRow.h"

class TableCursor;

namespace Tec1350 {

// "Data" n of the pool when not in use, as the tax screen writes it.
inline constexpr double kTaxUnused = 655.35;
inline constexpr int kTaxEntries = 64;

const PrgTypeRow& TaxRow();
// The pool entries in use by the row (0 to 64).
int TaxEntriesInUse(TableCursor& row);
void RegisterTaxCodecs();

} // namespace Tec1350
