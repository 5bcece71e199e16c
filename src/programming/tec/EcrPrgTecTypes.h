#pragma once
// The generic TEC program types: the 36 programs of the FS 1450, MA 1450,
// FS 1650 and MA 1650 (some also of the FS 2600) and the two logon programs
// the TEC driver receives when it opens a connection. Each is a PrgTypeRow
// (engine/PrgRow.h) of the namespace TecGeneric; a type whose record layout
// is not built yet has no fields and stays marked in the type catalogue.
//
// The logon program of the TEC models but the 1350 ("tEcrPrgTecDefault",
// code "P0", the register's date and time program) keeps one row "Number"
// per record received; the record's bytes are not read. The 1350's
// ("tEcrPrgTec1350Default", code "#") keeps the register's messages, 24
// bytes, 7 to a block, in the 1350's blocks (25 header bytes in every block).

#include "TecPrgDesc.h"

namespace TecGeneric {

// The rows of all 38 types, in the alphabetical order of their class names.
std::span<const TecPrgDesc* const> Types();

} // namespace TecGeneric

// Registers the TEC program types (the generic ones and the logon programs).
void RegisterTecPrograms();
