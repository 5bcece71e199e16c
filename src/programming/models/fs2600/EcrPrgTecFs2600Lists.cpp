// The FS 2600's lists of one or two values a record: card, group and report
// item names, messages, function keys, key status, media warnings, discount
// limits, the drawer warning time and the Canada tax and gratuity rates.
//
// Most are numbered by their place ("Number", not sent; default rows 1 to
// n). The drawer warning and the Canada tax tables are keyed on the value
// itself, with an index that is not unique: two equal records (two Canada
// rows of 0.00, the register's own default) are two rows; the rows go out
// in the order of that value, equal ones in the order received. The names,
// function keys, key status and media warnings have the generic TEC records.

#include "EcrPrgTecFs2600Rows.h"

#include "EcrPrgTecLayouts.h"

namespace Fs2600Lists {

using namespace PrgLayout;
using namespace Fs2600Prg;
using F = FieldType;

// Each message list is one text filling the whole record from offset 0: 16 characters, the RecSize
// of the Display Message, Display Name and Error Message rows that share this layout.
const PrgField kMessage16Fields[] = {Position(), Text("Message", 0, 16)};
// 36 characters, the whole Guidance Message record.
const PrgField kMessage36Fields[] = {Position(), Text("Message", 0, 36)};
// 40 characters, the whole Invoice Commercial Msg record.
const PrgField kMessage40Fields[] = {Position(), Text("Message", 0, 40)};
// Three BCD bytes hold six digits in hundredths, so a limit runs from 0.00 to 9999.99. The table
// is numbered by Position(), but its row below names no DefaultRows.
const PrgField kDiscLmtFields[] = {Position(), Bcd("Limit", 0, 3, F::Money, 100)};
// No Position(): the values themselves are the record. They fill its 5 bytes: the tax as BCD 2 in
// hundredths (0.00 to 99.99), then the gratuity as BCD 3 in ten-thousandths (0.0000 to 99.9999).
const PrgField kCaTaxGratFields[] = {
    Bcd("Canada Tax", 0, 2, F::Money, 100),
    Bcd("Gratuity", 2, 3, F::Number, 10000),
};

// Twelve names of 12 characters. The first block carries one record fewer than SendCap, as the
// store message and customer lists spell out, so SendCap 13 puts all twelve default rows in one
// block.
const PrgTypeRow kCrdtCrdName{.Class = "tEcrPrgTecFs2600CrdtCrdName", .Name = "Credit Card Name", .Code = "Pq",
                              .RecSize = 12, .SendCap = 13, .RecvCap = 13, .Caps = kSRM,
                              .PrintForm = "TFrmEcrPrgTecFs2600CrdtCrdNameQr", .MaintForm = kGrid,
                              .Fields = TecGeneric::kNumberedNameFields, .DefaultRows = 12, .Parent = kBase};
// Four rows against SendCap 5, so one block carries them all.
const PrgTypeRow kDsplyMsg{.Class = "tEcrPrgTecFs2600DsplyMsg", .Name = "Display Message", .Code = "Pz",
                           .RecSize = 16, .SendCap = 5, .RecvCap = 5, .Caps = kSRM,
                           .PrintForm = "TFrmEcrPrgTecFsDsplyMsgQr", .MaintForm = kGrid, .Fields = kMessage16Fields,
                           .DefaultRows = 4, .Parent = kBase};
// 500 names at 13 in the first block and 14 in each later one take 36 blocks (13 + 35 × 14 = 503).
const PrgTypeRow kDsplyUpRow{.Class = "tEcrPrgTecFs2600DsplyUpRow", .Name = "Display Name", .Code = "Pn",
                             .RecSize = 16, .SendCap = 14, .RecvCap = 14, .Caps = kSRM,
                             .PrintForm = "TFrmEcrPrgTecFs2600DsplyUpRowQr",
                             .DetailForm = "TFrmEcrPrgTecFs2600DsplyUpRowFm", .MaintForm = kGrid,
                             .Fields = kMessage16Fields, .DefaultRows = 500, .Parent = kBase};
// 150 messages: 13 + 10 × 14 = 153, so 11 blocks.
const PrgTypeRow kErrorMsg{.Class = "tEcrPrgTecFs2600ErrorMsg", .Name = "Error Message", .Code = "PG",
                           .RecSize = 16, .SendCap = 14, .RecvCap = 14, .Caps = kSRM,
                           .PrintForm = "TFrmEcrPrgTecFs2600ErrorMsgQr", .MaintForm = kGrid,
                           .Fields = kMessage16Fields, .DefaultRows = 150, .Parent = kBase};
// Seven limits a block either way; each record is the 3-byte Limit alone.
const PrgTypeRow kDiscLmt{.Class = "tEcrPrgTecFs2600DiscLmt", .Name = "Disc Limit", .Code = "Q2", .RecSize = 3,
                          .SendCap = 7, .RecvCap = 7, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600DiscLmtQr",
                          .MaintForm = kGrid, .Fields = kDiscLmtFields, .Parent = kBase};
// Keyed on the warning time itself (PrgKey::Repeating), so equal times stay separate rows; no
// DefaultRows are given. One 1-byte record goes in the first block, two in each later one.
const PrgTypeRow kDrwrWarng{.Class = "tEcrPrgTecFs2600DrwrWarng", .Name = "Drawer Warning", .Code = "Q5",
                            .RecSize = 1, .SendCap = 2, .RecvCap = 2, .Caps = kSRM,
                            .PrintForm = "TFrmEcrPrgTecFs2600DrwrWarngQr", .MaintForm = kGrid,
                            .Fields = TecGeneric::kDrwrWarngFields, .Key = PrgKey::Repeating, .Parent = kBase};
// Keyed like the drawer warning. With SendCap 2, the register's two default records of 0.00 go one
// in the first block and one in the next.
const PrgTypeRow kCaTaxGrat{.Class = "tEcrPrgTecFs2600CaTaxGrat", .Name = "Canada Tax & Gratuity Rate",
                            .Code = "PN", .RecSize = 5, .SendCap = 2, .RecvCap = 2, .Caps = kSRM,
                            .PrintForm = "TFrmEcrPrgTecFs2600CaTaxGratQr", .MaintForm = kGrid,
                            .Fields = kCaTaxGratFields, .Key = PrgKey::Repeating, .Parent = kBase};

// No PrintForm, unlike most lists here; its own maintenance form edits the 130 names. They are
// sent 17 then 18 a block, 8 blocks in all, and received up to 19 a block.
const PrgTypeRow kFinRptItem{.Class = "tEcrPrgTecFs2600FinRptItem", .Name = "Financial Report Item", .Code = "PJ",
                             .RecSize = 12, .SendCap = 18, .RecvCap = 19, .Caps = kSRM,
                             .MaintForm = "TfrmEcrPrgTecFs2600FinRptItem", .Fields = TecGeneric::kNumberedNameFields,
                             .DefaultRows = 130, .Parent = kBase};
// Ten names against SendCap 11: one block.
const PrgTypeRow kMajorGrp{.Class = "tEcrPrgTecFs2600MajorGrp", .Name = "Major Group Name", .Code = "P3",
                           .RecSize = 12, .SendCap = 11, .RecvCap = 11, .Caps = kSRM,
                           .PrintForm = "TFrmEcrPrgTecFs2600MajorGrpQr", .MaintForm = kGrid,
                           .Fields = TecGeneric::kNumberedNameFields, .DefaultRows = 10, .Parent = kBase};
// 30 names go out as 17, then 13.
const PrgTypeRow kMinorGrp{.Class = "tEcrPrgTecFs2600MinorGrp", .Name = "Minor Group Name", .Code = "P4",
                           .RecSize = 12, .SendCap = 18, .RecvCap = 19, .Caps = kSRM,
                           .PrintForm = "TFrmEcrPrgTecFs2600MinorGrpQr", .MaintForm = kGrid,
                           .Fields = TecGeneric::kNumberedNameFields, .DefaultRows = 30, .Parent = kBase};
// 100 messages of 36 characters: 5 in the first block and 6 in each later one, 17 blocks.
const PrgTypeRow kGuideMsg{.Class = "tEcrPrgTecFs2600GuideMsg", .Name = "Guidance Message", .Code = "PK",
                           .RecSize = 36, .SendCap = 6, .RecvCap = 6, .Caps = kSRM,
                           .PrintForm = "TFrmEcrPrgTecFs2600GuideMsgQr", .MaintForm = kGrid,
                           .Fields = kMessage36Fields, .DefaultRows = 100, .Parent = kBase};
// Three messages against SendCap 4: one block.
const PrgTypeRow kInvComMsg{.Class = "tEcrPrgTecFs2600InvComMsg", .Name = "Invoice Commercial Msg", .Code = "QB",
                            .RecSize = 40, .SendCap = 4, .RecvCap = 4, .Caps = kSRM,
                            .PrintForm = "TFrmEcrPrgTecFs2600InvComMsgQr", .MaintForm = kGrid,
                            .Fields = kMessage40Fields, .DefaultRows = 3, .Parent = kBase};
// The generic TEC function key record: 20 rows of 10 bytes, all in one block.
const PrgTypeRow kFuncKey{.Class = "tEcrPrgTecFs2600FuncKey", .Name = "Function Key", .Code = "Q1", .RecSize = 10,
                          .SendCap = 21, .RecvCap = 21, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600FuncKeyQr",
                          .MaintForm = kGrid, .Fields = TecGeneric::kFuncKeyFields, .DefaultRows = 20,
                          .Parent = kBase};
// 100 one-byte statuses against SendCap 101: one block.
const PrgTypeRow kKeyStatus{.Class = "tEcrPrgTecFs2600KeyStatus", .Name = "Key Status", .Code = "Ps", .RecSize = 1,
                            .SendCap = 101, .RecvCap = 101, .Caps = kSRM,
                            .PrintForm = "TFrmEcrPrgTecFs2600KeyStatusQr", .MaintForm = kGrid,
                            .Fields = TecGeneric::kKeyStatusFields, .DefaultRows = 100, .Parent = kBase};
// Ten warnings of 4 bytes against SendCap 11: one block.
const PrgTypeRow kMediaWarng{.Class = "tEcrPrgTecFs2600MediaWarng", .Name = "Media Warning", .Code = "Q0",
                             .RecSize = 4, .SendCap = 11, .RecvCap = 11, .Caps = kSRM,
                             .PrintForm = "TFrmEcrPrgTecFs2600MediaWarngQr", .MaintForm = kGrid,
                             .Fields = TecGeneric::kMediaWarngFields, .DefaultRows = 10, .Parent = kBase};

// The rows above are const at namespace scope and so local to this file. This array, handed out by
// ListRows, is the only way out for each of them.
const PrgTypeRow* const kRows[] = {&kCrdtCrdName, &kDsplyMsg,  &kDsplyUpRow, &kErrorMsg,  &kDiscLmt,
                                   &kDrwrWarng,   &kCaTaxGrat, &kFinRptItem, &kMajorGrp,  &kMinorGrp,
                                   &kGuideMsg,    &kInvComMsg, &kFuncKey,    &kKeyStatus, &kMediaWarng};

} // namespace Fs2600Lists

// kRows lives as long as the program, so the Rows built from it stay usable after this returns.
Fs2600Prg::Rows Fs2600Prg::ListRows()
{
    return Fs2600Lists::kRows;
}
