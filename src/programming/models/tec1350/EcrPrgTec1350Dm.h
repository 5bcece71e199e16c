#pragma once
// The program family of the TEC 1350: its base tEcrPrgTec1350, from which
// every 1350 type but the PLU sale lists derives, and its register
// character set.
//
// Blocks (PrgFramings::Tec1350): every received block has a 25-byte header
// (the type letter at 12) and a 3-byte trailer, the first as the others;
// every sent block carries the capacity (MaxRecsInBlk(Send)), the last one
// the rest. Text fields use the codec "tec1350.text" (Tec1350Text.h): the
// register's own codes, 169 its blank, a character without a code left out.
//
// Types are rows (engine/PrgRow.h) with Parent "tEcrPrgTec1350": the 20
// program types of the 1350 are listed in EcrPrgTec1350Types.h, the tax
// table's record in EcrPrgTec1350Tax.h.

// Registers the base, the codecs and the types. Called by RegisterProgramClasses.
void RegisterTec1350Programs();
