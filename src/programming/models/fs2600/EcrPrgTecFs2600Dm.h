#pragma once
// The program family of the TEC FS 2600: its base tEcrPrgTecFs2600, its
// codecs and its types (EcrPrgTecFs2600Rows.h lists the units that hold them).
//
// Blocks (PrgFramings::Fs2600): received as the generic TEC blocks (29
// header bytes in block 1, 23 later, 3 trailing); sent with one record less
// than the capacity in the first block and the capacity in every later one.
// Types that take the generic blocks (the amount limits, the rate table, the
// sale lists) have no Parent.
//
// Codecs of the family:
//   fs2600.expnum  one-byte amount limit whose leading digit rounds half to
//                  even (50.00 is 0x44, 150.00 0x15, 950.00 0x95); the
//                  generic "expnum" truncates
//   fs2600.time    BCD hour and minute; a first byte FF reads 00:00, and with
//                  a Ref column (the day parts' "Enabled") FF FF goes out
//                  while that column is false

// Registers the base, the codecs and the types. Called by RegisterProgramClasses.
void RegisterFs2600Programs();
