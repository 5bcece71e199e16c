#pragma once
// The FS 2600's descriptor screens, on the shared print line name editor
// (PrintLineNames.h), rows found by "Number" (a missing row is created, rows
// not in a list are never read or written):
//
// - the financial report items TfrmEcrPrgTecFs2600FinRptItem: 97
//   descriptors of 12 characters, descriptor k the row k up to 91 and the row
//   k + 1 from 92 on; row 92 and the rows after 98 are left as they are;
// - the print line items TfrmEcrPrgTecFs2600PrtLineItem: 103 descriptors
//   over rows 1 to 121, each edited within its own length; rows 7, 8, 10,
//   15 and 28 to 30 hold several symbols at fixed columns (layouts A, B, E,
//   D, D) and are stored blank-filled to 12 characters; the rows the
//   register does not use (11, 12, 16, 17, 22 to 27, 37, 38, 42, 59 to 71,
//   73, 74, 114) and those after 121 are left as they are.

struct PrintLineSpec;

const PrintLineSpec& Fs2600FinRptItemSpec();
const PrintLineSpec& Fs2600PrtLineItemSpec();

// Registers both screens under their class names.
void RegisterFs2600DescriptorScreens();
