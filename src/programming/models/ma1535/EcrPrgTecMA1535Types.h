#pragma once
// The program types of the MA 1535 as rows (engine/PrgRow.h): cashiers,
// departments and their groups, media keys, presets, rates, age limits,
// coupons, EFT, the financial report captions, the in-store bar codes, the
// messages, the tare and tax tables, the system and report options and the
// chained option programs. Every record travels one a block (the family's
// framing, EcrPrgTecMA1535Dm.h); a received record's number field is its
// place in the receive (1, 2, 3, ...) and is not sent.
//
// Codes are one raw character each: the driver sends it in its request. The
// register number program and the logon program share "C"; the driver tells
// them apart by class.
//
// Types with behaviour of their own (EcrPrgTecMA1535Rows.h): the logon
// program (no send file, no receive), the system and report options (one
// row gathered from 12 and 3 one-byte blocks) and the tax table (a row
// gathered from every 101 four-byte blocks).

#include <span>

struct PrgTypeRow;

namespace Ma1535 {
// The 99 captions of a new financial report items table, in item order.
std::span<const char* const> FinancialReportCaptions();
// Every row of the family, in registration order.
std::span<const PrgTypeRow* const> TypeRows();
} // namespace Ma1535
