// The FS 2600's cashiers, employees and customers: tables keyed on the
// record's own code (a new table is empty), so rows go out in code order.
//
// Cashier (22 bytes): code, secret code, commission in hundredths (BCD 2),
// flags Training (bit 0), All (bit 1) and Server (bit 4) at 4, the name at 6.
// Employee (25 bytes): code (BCD 2), name, cashier code and ten job codes.
// Customer (42 bytes): code (BCD 6, twelve digits), name, amount limit in
// hundredths (BCD 4), price level; sent five a block (four in the first),
// received up to six.

#include "EcrPrgTecFs2600Rows.h"

namespace Fs2600People {

using namespace PrgLayout;
using namespace Fs2600Prg;
using F = FieldType;

const PrgField kCashierFields[] = {
    Bcd("Code", 0, 1),
    Bcd("Secret Code", 1, 1),
    Bcd("Commission", 2, 2, F::Number, 100),
    Flag("Training", 4, 0),
    Flag("All", 4, 1),
    Flag("Server", 4, 4),
    Text("Name", 6, 12),
};

const PrgField kEmplyFields[] = {
    Bcd("Employee Code", 0, 2), Text("Name", 2, 12),   Bcd("Cashier Code", 14, 1), Bcd("Job Code1", 15, 1),
    Bcd("Job Code2", 16, 1),    Bcd("Job Code3", 17, 1), Bcd("Job Code4", 18, 1),    Bcd("Job Code5", 19, 1),
    Bcd("Job Code6", 20, 1),    Bcd("Job Code7", 21, 1), Bcd("Job Code8", 22, 1),    Bcd("Job Code9", 23, 1),
    Bcd("Job Code10", 24, 1),
};

const PrgField kCstmrFields[] = {
    Bcd("Code", 0, 6, F::Number),
    Text("Name", 6, 16),
    Bcd("Amount Limit", 22, 4, F::Money, 100),
    Bcd("Price Level", 26, 1),
};

const PrgTypeRow kCashierName{.Class = "tEcrPrgTecFs2600CashierName", .Name = "Cashier Name", .Code = "PD",
                              .RecSize = 22, .SendCap = 10, .RecvCap = 10, .Caps = kSRM,
                              .PrintForm = "TFrmEcrPrgTecFs2600CashierNameQr",
                              .DetailForm = "TfrmEcrPrgTecFs2600Cashier", .MaintForm = kGrid,
                              .Fields = kCashierFields, .Parent = kBase};
const PrgTypeRow kEmply{.Class = "tEcrPrgTecFs2600Emply", .Name = "Employee", .Code = "pD", .RecSize = 25,
                        .SendCap = 9, .RecvCap = 9, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600EmplyQr",
                        .DetailForm = "TfrmEcrPrgTecFs2600Emply", .MaintForm = kGrid, .Fields = kEmplyFields,
                        .Parent = kBase};
const PrgTypeRow kCstmr{.Class = "tEcrPrgTecFs2600Cstmr", .Name = "Customer", .Code = "pQ", .RecSize = 42,
                        .SendCap = 5, .RecvCap = 6, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600CstmrQr",
                        .DetailForm = "TfrmEcrPrgTecFs2600Cstmr", .MaintForm = kGrid, .Fields = kCstmrFields,
                        .Parent = kBase};

const PrgTypeRow* const kRows[] = {&kCashierName, &kEmply, &kCstmr};

} // namespace Fs2600People

Fs2600Prg::Rows Fs2600Prg::PeopleRows()
{
    return Fs2600People::kRows;
}
