#pragma once
// The program family of the TEC FS 2600: its base tEcrPrgTecFs2600.
//
// Blocks (PrgFramings::Fs2600): received as the generic TEC blocks (29
// header bytes in block 1, 23 later, 3 trailing); sent with one record less
// than the capacity in the first block and the capacity in every later one.
// Its one-byte amount limits round the leading digit half to even (the codec
// "fs2600.expnum": 50.00 is 0x44, 150.00 0x15, 950.00 0x95); the generic
// "expnum" keeps truncating. Types that take the generic blocks (the limit
// table, the rate table, the sale lists) have Parent "tEcrPrgTec".
//
// Types are rows (engine/PrgRow.h) with Parent "tEcrPrgTecFs2600".

// Registers the base and the codec. Called by RegisterProgramClasses.
void RegisterFs2600Programs();
