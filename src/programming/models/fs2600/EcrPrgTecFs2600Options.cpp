// The FS 2600's print, message, option and set-menu programs: numbered lists
// of fixed records on the family's blocks.
//
// Print line items and read reset report texts: a 12-character name.
// Receipt printer logo: 504 lines of 24 characters (kept, never offered).
// Store/commercial message: 40 characters, 6 a block sent (5 in the first),
// at most 5 a block received.
// RKP message: two texts of 20, RKP 1 to 4 in bits 0 to 3 of byte 40, the
// print colour in bit 0 of byte 41.
// Report print item: "Status" in bit 0 of one byte; system option: "Bit1" to
// "Bit8" in bits 0 to 7 of one byte.
// Set menu (24 bytes): table number (BCD 1), "Status" in bit 1 of byte 1 both
// ways, the number of sub PLUs (BCD 1), seven PLU codes of BCD 3.
// Tender up: an amount of BCD 4 in whole units both ways (kept, never offered).

#include "EcrPrgTecFs2600Rows.h"

#include "EcrPrgTecLayouts.h"

namespace Fs2600Options {

using namespace PrgLayout;
using namespace Fs2600Prg;
using F = FieldType;

const PrgField kLogoFields[] = {Position(), Text("Logo", 0, 24)};
const PrgField kStrComMsgFields[] = {Position(), Text("Message", 0, 40)};
const PrgField kRkpFields[] = {
    Position(),          Text("Message 1", 0, 20), Text("Message 2", 20, 20), Flag("RKP1", 40, 0),
    Flag("RKP2", 40, 1), Flag("RKP3", 40, 2),      Flag("RKP4", 40, 3),       Flag("Print Color", 41, 0),
};
const PrgField kRptPrtItemFields[] = {Position(), Flag("Status", 0, 0)};
const PrgField kSystemOptFields[] = {
    Position(),          Flag("Bit1", 0, 0), Flag("Bit2", 0, 1), Flag("Bit3", 0, 2), Flag("Bit4", 0, 3),
    Flag("Bit5", 0, 4), Flag("Bit6", 0, 5), Flag("Bit7", 0, 6), Flag("Bit8", 0, 7),
};
const PrgField kSetMenuFields[] = {
    Position(),
    Bcd("Table No", 0, 1),
    Flag("Status", 1, 1),
    Bcd("Sub PLUs", 2, 1),
    Bcd("PLU Code1", 3, 3),
    Bcd("PLU Code2", 6, 3),
    Bcd("PLU Code3", 9, 3),
    Bcd("PLU Code4", 12, 3),
    Bcd("PLU Code5", 15, 3),
    Bcd("PLU Code6", 18, 3),
    Bcd("PLU Code7", 21, 3),
};
const PrgField kTendUpFields[] = {Position(), Bcd("Price", 0, 4, F::Money)};

const PrgTypeRow kPrtLineItem{.Class = "tEcrPrgTecFs2600PrtLineItem", .Name = "Print Line Item Name", .Code = "PI",
                              .RecSize = 12, .SendCap = 18, .RecvCap = 19, .Caps = kSRM,
                              .PrintForm = "TFrmEcrPrgTecFs2600PrtLineItemQr",
                              .MaintForm = "TfrmEcrPrgTecFs2600PrtLineItem",
                              .Fields = TecGeneric::kNumberedNameFields, .DefaultRows = 150, .Parent = kBase};
const PrgTypeRow kRcptPrtLogo{.Class = "tEcrPrgTecFs2600RcptPrtLogo", .Name = "Reciept Printer Logo", .Code = "QH",
                              .RecSize = 24, .SendCap = 12096, .RecvCap = 12096, .Caps = 0, .MaintForm = kGrid,
                              .Fields = kLogoFields, .DefaultRows = 504, .Parent = kBase};
const PrgTypeRow kReadResetRpt{.Class = "tEcrPrgTecFs2600ReadResetRpt", .Name = "Read Reset Report", .Code = "Q6",
                               .RecSize = 12, .SendCap = 18, .RecvCap = 19, .Caps = kSRM,
                               .PrintForm = "TFrmEcrPrgTecFs2600ReadResetRptQr", .MaintForm = kGrid,
                               .Fields = TecGeneric::kNumberedNameFields, .DefaultRows = 120, .Parent = kBase};
const PrgTypeRow kRkp{.Class = "tEcrPrgTecFs2600RKP", .Name = "RKP Message", .Code = "p:", .RecSize = 42,
                      .SendCap = 5, .RecvCap = 5, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600RKPQr",
                      .DetailForm = "TfrmEcrPrgTecFs2600RKP", .MaintForm = kGrid, .Fields = kRkpFields,
                      .DefaultRows = 20, .Parent = kBase};
const PrgTypeRow kRptPrtItem{.Class = "tEcrPrgTecFs2600RptPrtItem", .Name = "Report Print Item", .Code = "Pw",
                             .RecSize = 1, .SendCap = 131, .RecvCap = 131, .Caps = kSRM,
                             .PrintForm = "TFrmEcrPrgTecFs2600RptPrtItemQr", .MaintForm = kGrid,
                             .Fields = kRptPrtItemFields, .DefaultRows = 130, .Parent = kBase};
const PrgTypeRow kSetMenu{.Class = "tEcrPrgTecFs2600SetMenu", .Name = "Set Menu", .Code = "Q9", .RecSize = 24,
                          .SendCap = 9, .RecvCap = 9, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600SetMenuQr",
                          .DetailForm = "TfrmEcrPrgTecFs2600SetMenu", .MaintForm = kGrid, .Fields = kSetMenuFields,
                          .DefaultRows = 99, .Parent = kBase};
const PrgTypeRow kStrComMsg{.Class = "tEcrPrgTecFs2600StrComMsg", .Name = "Store/Commercial Message", .Code = "PF",
                            .RecSize = 40, .SendCap = 6, .RecvCap = 5, .Caps = kSRM,
                            .MaintForm = "TfrmEcrPrgTecFs2600StrComMsg", .Fields = kStrComMsgFields,
                            .DefaultRows = 9, .Parent = kBase};
const PrgTypeRow kSystemOpt{.Class = "tEcrPrgTecFs2600SystemOpt", .Name = "System Option", .Code = "PB",
                            .RecSize = 1, .SendCap = 51, .RecvCap = 51, .Caps = kSRM,
                            .PrintForm = "TFrmEcrPrgTec2600SysOptionsQr", .MaintForm = kGrid,
                            .Fields = kSystemOptFields, .DefaultRows = 50, .Parent = kBase};
const PrgTypeRow kTendUp{.Class = "tEcrPrgTecFs2600TendUp", .Name = "Tender Up", .Code = "pF", .RecSize = 4,
                         .SendCap = 40, .RecvCap = 40, .Caps = 0, .MaintForm = kGrid, .Fields = kTendUpFields,
                         .DefaultRows = 10, .Parent = kBase};

const PrgTypeRow* const kRows[] = {&kPrtLineItem, &kRcptPrtLogo, &kReadResetRpt, &kRkp,    &kRptPrtItem,
                                   &kSetMenu,     &kStrComMsg,   &kSystemOpt,    &kTendUp};

} // namespace Fs2600Options

Fs2600Prg::Rows Fs2600Prg::OptionRows()
{
    return Fs2600Options::kRows;
}
