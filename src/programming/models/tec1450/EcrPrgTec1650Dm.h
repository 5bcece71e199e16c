#pragma once
// The program families of the FS 1450, MA 1450, FS 1650 and MA 1650.
//
// A type whose record belongs to one of the four models derives from that
// model's program base, tEcrPrgTecFs1450, tEcrPrgTecMa1450,
// tEcrPrgTecFs1650 or tEcrPrgTecMa1650; the message types the two 1650
// models share derive from tEcrPrgTec1650. The four model bases group a
// model's types in the class tree and keep the generic TEC blocks; the 1650
// message base sends one record less than the capacity in every block
// (PrgFramings::Tec1650) and receives as the generic types do. The generic
// TEC types these models also use derive from tEcrPrgTec directly.
//
// Types are rows (engine/PrgRow.h) whose Parent names their base
// (EcrPrgTec1450Types.h); their screens and print forms are in
// EcrPrgTec1450Screens.h.

// Registers the five bases, the family's types, screens and print forms.
// Called by RegisterProgramClasses.
void RegisterTec1450Programs();
