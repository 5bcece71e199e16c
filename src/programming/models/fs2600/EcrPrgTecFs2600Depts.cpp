// The FS 2600's departments, combos and day parts.
//
// Department (33 bytes): codes and links in BCD, the name, flag bytes at 22
// (Double, Income, Negative), 23 (RKP 1 to 4 in bits 4 to 7), 25 (eat-in 1
// to 4) and 26 (take-out 1 to 4), and the lock-outs HALO and LALO as
// one-byte amounts whose leading digit rounds half to even.
// Combo (54 bytes): days as bits, start and end as BCD hour and minute, the
// price rule as a code, the process value in millionths, "Grouping" as one
// binary byte both ways (a digit on the combo screen; 16 comes back as 16),
// then six groupings of a classification code and a BCD code; a grouping
// code left empty stops the send, naming it (new combos hold 0).
// Day part (2 bytes): hour and minute, FF FF when not enabled.

#include "EcrPrgTecFs2600Rows.h"

namespace Fs2600Depts {

using namespace PrgLayout;
using namespace Fs2600Prg;
using F = FieldType;

const PrgField kDeptFields[] = {
    Position(),
    Bcd("Dept Code", 0, 1),
    Bcd("Link MGP", 1, 1),
    Bcd("Link GP", 2, 1),
    Text("Name", 3, 16),
    Flag("Double", 22, 0),
    Flag("Income", 22, 1),
    Flag("Negative", 22, 2),
    Flag("RKP 1", 23, 4),
    Flag("RKP 2", 23, 5),
    Flag("RKP 3", 23, 6),
    Flag("RKP 4", 23, 7),
    Flag("EatIn 1", 25, 0),
    Flag("EatIn 2", 25, 1),
    Flag("EatIn 3", 25, 2),
    Flag("EatIn 4", 25, 3),
    Flag("TakeOut 1", 26, 0),
    Flag("TakeOut 2", 26, 1),
    Flag("TakeOut 3", 26, 2),
    Flag("TakeOut 4", 26, 3),
    Field("HALO", F::Money, "fs2600.expnum", 27, 1, 0, 100),
    Field("LALO", F::Money, "fs2600.expnum", 28, 1, 0, 100),
};

// "Process Status": a text no code has goes out as 5. Its column holds the
// longest text whole (27 characters): cut to 20, "Whole Group Dollar
// Discount" would come back as another rule.
const char* const kProcessTexts[] = {"Fixed Price",   "Free of Charge", "%- Whole Group", "Whole Group Dollar Discount",
                                     "%- Group Item", "Group Item Dollar Discount"};
const PrgChoices kProcessStatus{.Texts = kProcessTexts, .Other = 5};
// "Classification1" to 6: anything but "Dept" and "PLU" is 0, "None".
const char* const kClassTexts[] = {"None", "Dept", "PLU"};
const PrgChoices kClassification{.Texts = kClassTexts, .Other = 0};

const PrgField kComboFields[] = {
    Position(),
    Bcd("Code", 0, 1),
    Bcd("Priority", 1, 1),
    Text("Name", 2, 16),
    Flag("Sunday", 18, 0),
    Flag("Monday", 18, 1),
    Flag("Tuesday", 18, 2),
    Flag("Wednesday", 18, 3),
    Flag("Thursday", 18, 4),
    Flag("Friday", 18, 5),
    Flag("Saturday", 18, 6),
    Time("Start Time", 19, 2),
    Time("End Time", 21, 2),
    Choice("Process Status", 23, kProcessStatus, 27),
    Bcd("Process Value", 24, 5, F::Number, 1000000),
    Byte("Grouping", 29, F::Long),
    Choice("Classification1", 30, kClassification, 10),
    Required(Bcd("Grouping Code1", 31, 3)),
    Choice("Classification2", 34, kClassification, 10),
    Required(Bcd("Grouping Code2", 35, 3)),
    Choice("Classification3", 38, kClassification, 10),
    Required(Bcd("Grouping Code3", 39, 3)),
    Choice("Classification4", 42, kClassification, 10),
    Required(Bcd("Grouping Code4", 43, 3)),
    Choice("Classification5", 46, kClassification, 10),
    Required(Bcd("Grouping Code5", 47, 3)),
    Choice("Classification6", 50, kClassification, 10),
    Required(Bcd("Grouping Code6", 51, 3)),
};

// "Enabled" is not a field of the record: a day part that is not enabled is
// FF FF, and the time codec keeps the flag.
const PrgField kDayPrtFields[] = {
    Position(),
    Field("Time", F::Time, "fs2600.time", 0, 2, 0, 1, "Enabled"),
    Kept("Enabled", F::Logical),
};

const PrgTypeRow kDept{.Class = "tEcrPrgTecFs2600Dept", .Name = "Department Table", .Code = "P5", .RecSize = 33,
                       .SendCap = 7, .RecvCap = 7, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600DeptTblQr",
                       .DetailForm = "TfrmEcrPrgTecFs2600Dept", .MaintForm = kGrid, .Fields = kDeptFields,
                       .DefaultRows = 99, .Parent = kBase};
const PrgTypeRow kCombo{.Class = "tEcrPrgTecFs2600Combo", .Name = "Combo", .Code = "pC", .RecSize = 54, .SendCap = 4,
                        .RecvCap = 4, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600ComboQr",
                        .DetailForm = "TfrmEcrPrgTecFs2600Combo", .MaintForm = kGrid, .Fields = kComboFields,
                        .DefaultRows = 99, .Parent = kBase};
const PrgTypeRow kDayPrt{.Class = "tEcrPrgTecFs2600DayPrt", .Name = "Day Part", .Code = "Qd", .RecSize = 2,
                         .SendCap = 7, .RecvCap = 7, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600DayPartQr",
                         .MaintForm = kGrid, .Fields = kDayPrtFields, .DefaultRows = 6, .Parent = kBase};

const PrgTypeRow* const kRows[] = {&kDept, &kCombo, &kDayPrt};

} // namespace Fs2600Depts

Fs2600Prg::Rows Fs2600Prg::DeptRows()
{
    return Fs2600Depts::kRows;
}
