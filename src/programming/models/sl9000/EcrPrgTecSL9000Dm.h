#pragma once
// The program family of the SL 9000 scale: its base tEcrPrgTecSL9000.
//
// Blocks (PrgFramings::Sl9000): a received frame has 21 header bytes and 2
// trailing (ETX and the check), and the last frame of a program the byte
// 0x19 (EM) after its records; every sent block carries the capacity, the
// last one the rest. Records are plain ASCII: numbers "binnum" (digits,
// right-aligned, '0'-padded; money * 100, weights * 1000, tenths * 10),
// texts "text" (space-filled), the flag bytes of the 2.3 and 2.8 PLUs
// "flag". A type with a sending and a receiving job code gives both (Code
// and RecvCode); the scale driver sets option 0 to 1 for a send, 0 for a
// receive.
//
// Types are rows (engine/PrgRow.h) with Parent "tEcrPrgTecSL9000".

// Registers the base. Called by RegisterProgramClasses.
void RegisterSl9000Programs();
