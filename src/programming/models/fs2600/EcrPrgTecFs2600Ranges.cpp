// The FS 2600's hourly ranges, menus, job codes and amount limits.
//
// Hourly range (16 bytes): the time as BCD hour and minute (a first byte FF
// reads 00:00), then a price level and a menu level for each weekday. New
// ranges leave the time empty: every time is entered before the table can
// be sent (a range without one stops the send, naming it).
// Menu (61 bytes): "Status" in bit 1 of the first byte, twenty PLU codes.
// Job code and working time (133 bytes): ten names of 12 characters, each
// followed by its status code, then the daily and weekly times and the unit
// of time correction as a code. Keyed on "Name1", not uniquely: two blank
// first names are two rows; the rows go out in "Name1" order.
// Amount limits (46 bytes, the generic TEC blocks): eleven amounts in
// hundredths (BCD 4), then HALO and LALO as one-byte amounts. Keyed on
// "AT/TL", not uniquely; the rows go out in "AT/TL" order.

#include "EcrPrgTecFs2600Rows.h"

namespace Fs2600Ranges {

using namespace PrgLayout;
using namespace Fs2600Prg;
using F = FieldType;

const PrgField kHrRangeFields[] = {
    Position(),
    Required(Field("Time", F::Time, "fs2600.time", 0, 2)),
    Bcd("SunPrc", 2, 1),
    Bcd("MonPrc", 3, 1),
    Bcd("TuePrc", 4, 1),
    Bcd("WedPrc", 5, 1),
    Bcd("ThrPrc", 6, 1),
    Bcd("FriPrc", 7, 1),
    Bcd("SatPrc", 8, 1),
    Bcd("SunMenu", 9, 1),
    Bcd("MonMenu", 10, 1),
    Bcd("TueMenu", 11, 1),
    Bcd("WedMenu", 12, 1),
    Bcd("ThrMenu", 13, 1),
    Bcd("FriMenu", 14, 1),
    Bcd("SatMenu", 15, 1),
};

const PrgDefault kHrRangeDefaults[] = {{.Field = "Time", .Empty = true}};

const PrgField kMenuFields[] = {
    Position(),
    Flag("Status", 0, 1),
    Bcd("PLU Code1", 1, 3),
    Bcd("PLU Code2", 4, 3),
    Bcd("PLU Code3", 7, 3),
    Bcd("PLU Code4", 10, 3),
    Bcd("PLU Code5", 13, 3),
    Bcd("PLU Code6", 16, 3),
    Bcd("PLU Code7", 19, 3),
    Bcd("PLU Code8", 22, 3),
    Bcd("PLU Code9", 25, 3),
    Bcd("PLU Code10", 28, 3),
    Bcd("PLU Code11", 31, 3),
    Bcd("PLU Code12", 34, 3),
    Bcd("PLU Code13", 37, 3),
    Bcd("PLU Code14", 40, 3),
    Bcd("PLU Code15", 43, 3),
    Bcd("PLU Code16", 46, 3),
    Bcd("PLU Code17", 49, 3),
    Bcd("PLU Code18", 52, 3),
    Bcd("PLU Code19", 55, 3),
    Bcd("PLU Code20", 58, 3),
};

// A status or a unit that is none of the texts goes out as the last code.
const char* const kJobStatusTexts[] = {"Normal", "Chief Clerk", "Server", "ECR is unavailable"};
const PrgChoices kJobStatus{.Texts = kJobStatusTexts, .Other = 3};
const char* const kTimeUnitTexts[] = {"No Correction", "5 minutes", "15 minutes", "30 minutes", "60 minutes"};
const PrgChoices kTimeUnit{.Texts = kTimeUnitTexts, .Other = 4};

const PrgField kJobCdWrkTmFields[] = {
    Text("Name1", 0, 12),
    Choice("Status1", 12, kJobStatus, 20),
    Text("Name2", 13, 12),
    Choice("Status2", 25, kJobStatus, 20),
    Text("Name3", 26, 12),
    Choice("Status3", 38, kJobStatus, 20),
    Text("Name4", 39, 12),
    Choice("Status4", 51, kJobStatus, 20),
    Text("Name5", 52, 12),
    Choice("Status5", 64, kJobStatus, 20),
    Text("Name6", 65, 12),
    Choice("Status6", 77, kJobStatus, 20),
    Text("Name7", 78, 12),
    Choice("Status7", 90, kJobStatus, 20),
    Text("Name8", 91, 12),
    Choice("Status8", 103, kJobStatus, 20),
    Text("Name9", 104, 12),
    Choice("Status9", 116, kJobStatus, 20),
    Text("Name10", 117, 12),
    Choice("Status10", 129, kJobStatus, 20),
    Bcd("Daily Time", 130, 1),
    Bcd("Weekly", 131, 1),
    Choice("Unit Time", 132, kTimeUnit, 20),
};

const PrgField kLimitFuncFields[] = {
    Bcd("AT/TL", 0, 4, F::Money, 100),
    Bcd("CHK TEND", 4, 4, F::Money, 100),
    Bcd("CHG", 8, 4, F::Money, 100),
    Bcd("MISC TEND", 12, 4, F::Money, 100),
    Bcd("CPN", 16, 4, F::Money, 100),
    Bcd("CREDIT 1", 20, 4, F::Money, 100),
    Bcd("CREDIT 2", 24, 4, F::Money, 100),
    Bcd("CREDIT 3", 28, 4, F::Money, 100),
    Bcd("CREDIT 4", 32, 4, F::Money, 100),
    Bcd("FSTL TEND", 36, 4, F::Money, 100),
    Bcd("CustLimit", 40, 4, F::Money, 100),
    Field("HALO", F::Money, "fs2600.expnum", 44, 1, 0, 100),
    Field("LALO", F::Money, "fs2600.expnum", 45, 1, 0, 100),
};

const PrgTypeRow kHrRange{.Class = "tEcrPrgTecFs2600HrRange", .Name = "Hourly Range Table", .Code = "PE",
                          .RecSize = 16, .SendCap = 14, .RecvCap = 14, .Caps = kSRM,
                          .PrintForm = "TFrmEcrPrgTecFs2600HrRangeQr", .DetailForm = "TfrmEcrPrgTecFs2600HrRange",
                          .MaintForm = kGrid, .Fields = kHrRangeFields, .DefaultRows = 48,
                          .Defaults = kHrRangeDefaults, .Parent = kBase};
const PrgTypeRow kMenu{.Class = "tEcrPrgTecFs2600Menu", .Name = "Menu", .Code = "pJ", .RecSize = 61, .SendCap = 3,
                       .RecvCap = 3, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600MenuQr",
                       .DetailForm = "TfrmEcrPrgTecFs2600Menu", .MaintForm = kGrid, .Fields = kMenuFields,
                       .DefaultRows = 99, .Parent = kBase};
const PrgTypeRow kJobCdWrkTm{.Class = "tEcrPrgTecFs2600JobCdWrkTm", .Name = "Job Code & Working Time", .Code = "pE",
                             .RecSize = 133, .SendCap = 2, .RecvCap = 2, .Caps = kSRM,
                             .MaintForm = "TfrmEcrPrgTecFs2600JobCdWrkTm", .Fields = kJobCdWrkTmFields,
                             .Key = PrgKey::Repeating, .Parent = kBase};
// The name ends in a blank.
const PrgTypeRow kLimitFunc{.Class = "tEcrPrgTecFs2600LimitFunc", .Name = "Amount Limit for Customer Table ",
                            .Code = "Pk", .RecSize = 46, .SendCap = 2, .RecvCap = 2, .Caps = kSRM,
                            .MaintForm = "TfrmEcrPrgTecFs2600LimitFunc", .Fields = kLimitFuncFields,
                            .DefaultRows = 1, .Key = PrgKey::Repeating};

const PrgTypeRow* const kRows[] = {&kHrRange, &kMenu, &kJobCdWrkTm, &kLimitFunc};

} // namespace Fs2600Ranges

Fs2600Prg::Rows Fs2600Prg::RangeRows()
{
    return Fs2600Ranges::kRows;
}
