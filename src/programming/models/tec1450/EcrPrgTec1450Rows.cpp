// The rows of the family's program types (EcrPrgTec1450Types.h): the
// departments and PLUs of the four models, each model's layout taken from one
// frame, the PLU changes, the 1650 messages and the additional programs of
// the FS 1650 and the MA 1650.

#include "EcrPrgTec1450Frame.h"

namespace Tec1450RowsUnit {

using namespace PrgLayout;
using namespace Tec1450;
using F = FieldType;

// Each mask is the OR of two model bits; the frames below tag each field with one of these masks,
// with a single model, or with kAll.
constexpr uint8_t kMa = Ma1450 | Ma1650;
constexpr uint8_t kFs = Fs1450 | Fs1650;
constexpr uint8_t k1650 = Fs1650 | Ma1650;

// Send, receive and maintain. Most types take all three, while the change types take send only and
// a few additional types take none (Caps 0).
constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;
// The shared grid form, used as the maintenance form wherever a type has no grid of its own.
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";

// ---- departments ------------------------------------------------------------------

// The table's fields in order; each lies in the record where it says.
constexpr ForModels<PrgField> kDeptFrame[] = {
    {Position(), kAll},
    {Bcd("Code", 0, 1), kAll},
    {Bcd("LinkMGP", 1, 1), kAll},
    {Bcd("LinkGP", 2, 1), kAll},
    {Text("Name", 3, 16), kAll},
    {Bcd("Unit Price", 19, 3, F::Money, 100), kAll},
    {Flag("Single", 22, 0), kAll},
    {Flag("Income", 22, 1), kAll},
    {Flag("PosNeg", 22, 2), kAll},
    {Flag("Food Stamp", 22, 3), kAll},
    {Flag("Scale Entry", 22, 4), k1650},
    {Flag("Gasoline", 22, 5), kMa},
    {Flag("Validation", 22, 6), kAll},
    {Flag("SI 1", 23, 0), kAll},
    {Flag("SI 2", 23, 1), kAll},
    {Flag("Tare 3", 23, 2), Ma1650},
    {Flag("Tax Symbol", 23, 3), Ma1650},
    {Flag("RKP 1", 23, 4), Fs1650},
    {Flag("RKP 2", 23, 5), Fs1650},
    {Flag("RKP 3", 23, 6), Fs1650},
    {Flag("RKP 4", 23, 7), Fs1650},
    {Flag("Canada", 23, 4), Ma1650},
    {Flag("Age 2", 23, 5), Ma1650},
    {Flag("Age 1", 23, 6), Ma1650},
    {Flag("Price", 24, 7), kAll},
    {Flag("Tax1", 25, 0), kAll},
    {Flag("Tax2", 25, 1), kAll},
    {Flag("Tax3", 25, 2), kAll},
    {Flag("Tax4", 25, 3), kAll},
    // Only the leading digit of a limit is kept: 550.00 goes as 500.00.
    {ExpNum("HALO", 26, F::Number, 100), kAll},
    {ExpNum("LALO", 27, F::Number, 100), kAll},
    {Bcd("Sub Link", 31, 1), kMa},
};
// The FS 1450 keeps the 20 kAll fields. The MA 1450 adds Gasoline and Sub Link (22), the FS 1650
// adds Scale Entry and RKP 1 to 4 (25), and the MA 1650 adds Scale Entry, Gasoline, Tare 3, Tax
// Symbol, Canada, the two age flags and Sub Link (28). Byte 23 bits 4 to 6 hold RKP flags on the
// FS 1650 but Canada and the age flags on the MA 1650, so fields that share a bit need masks that
// never meet.
static_assert(CountOfModel(kDeptFrame, Fs1450) == 20 && CountOfModel(kDeptFrame, Ma1450) == 22 &&
              CountOfModel(kDeptFrame, Fs1650) == 25 && CountOfModel(kDeptFrame, Ma1650) == 28);

// Each model's field list is drawn from the one frame at compile time.
constexpr auto kFs1450DeptFields = OfModel<kDeptFrame, Fs1450>();
constexpr auto kMa1450DeptFields = OfModel<kDeptFrame, Ma1450>();
constexpr auto kFs1650DeptFields = OfModel<kDeptFrame, Fs1650>();
constexpr auto kMa1650DeptFields = OfModel<kDeptFrame, Ma1650>();

// Departments 1 to 99, each with its own code.
constexpr PrgDefault kDeptDefaults[] = {{.Field = "Code", .RowNumber = true}};
// Department codes are looked up through it.
constexpr PrgIndex kDeptIndexes[] = {{.Name = "Code", .Fields = "Code", .CaseInsensitive = false}};

// Builds a department type. Every model shares the name, the P5 code, the 32-byte record, the send
// and receive caps, the grid and 99 default rows; only class, forms, fields and parent differ. The
// 32 bytes end exactly with the last field, Sub Link at offset 31.
constexpr PrgTypeRow dept(const char* cls, const char* print, const char* detail, std::span<const PrgField> fields,
                          const char* parent)
{
    return {.Class = cls, .Name = "Department", .Code = "P5", .RecSize = 32, .SendCap = 6, .RecvCap = 7,
            .Caps = kSRM, .PrintForm = print, .DetailForm = detail, .MaintForm = kGrid, .Fields = fields,
            .DefaultRows = 99, .Defaults = kDeptDefaults, .Indexes = kDeptIndexes, .Parent = parent};
}

// ---- PLUs -------------------------------------------------------------------------

constexpr ForModels<PrgField> kPluFrame[] = {
    {Bcd("PLU Code", 0, 7, F::Number), kAll},
    {Text("PLU Name", 7, 16), kAll},
    {Position(), Ma1650}, // the record's place in the register's PLU file
    {Bcd("Link-Dept", 23, 1), kAll},
    {Bcd("Preset Price", 24, 3, F::Money, 100), kAll},
    {Flag("Quantity Entry", 27, 0), Ma1650},
    {Flag("SI 1", 27, 1), kAll},
    {Flag("SI 2", 27, 2), kAll},
    {Flag("Food Stamp", 27, 3), kAll},
    {Flag("Scale Entry", 27, 4), k1650},
    {Flag("Hi Cone", 27, 5), kMa},
    {Flag("Lock", 27, 6), kAll},
    {Flag("Set Menu", 27, 7), kFs},
    {Flag("Delete", 27, 7), Ma1650},
    {Flag("Price Print", 28, 0), Ma1650},
    {Flag("Modifier PLU", 28, 1), Fs1650},
    {Flag("Tare 3 Entry", 28, 1), Ma1650},
    {Flag("Comp Mod Entry", 28, 2), Fs1650},
    {Flag("Tax Symbol", 28, 3), Ma1650},
    {Flag("Canada Quantity", 28, 4), Ma1650},
    {Flag("Age Limit 2", 28, 5), Ma1650},
    {Flag("Age Limit 1", 28, 6), Ma1650},
    {Flag("Price Status", 28, 7), kAll},
    {Flag("Tax 1", 29, 0), kAll},
    {Flag("Tax 2", 29, 1), kAll},
    {Flag("Tax 3", 29, 2), kAll},
    {Flag("Tax 4", 29, 3), kAll},
    {Bcd("Unit Price", 30, 3, F::Money, 100), kMa},
    {Bcd("Whole Pkg Qty", 33, 1), kAll},
    {Bcd("PLU Grp", 34, 1), kAll},
    {Bcd("Link-PLU", 35, 1), kMa},
    {Byte("MandM", 36, F::Long), kMa},
    {Bcd("Tare No", 37, 1), k1650},
    {Bcd("Unit Weight Code", 38, 1), k1650},
    {Kept("DtModified", F::Timestamp), kAll},
    {Kept("DtDeleted", F::Timestamp), kAll},
    {Kept("DtAdded", F::Timestamp), kAll},
};
// The FS 1450 has the 18 kAll fields plus Set Menu (19). The MA 1450 adds Hi Cone, Unit Price,
// Link-PLU and MandM (22). The FS 1650 adds Set Menu, Scale Entry, the two modifier flags, Tare No
// and Unit Weight Code (24). The MA 1650 adds 16, Position among them (34). Byte 27 bit 7 is Set
// Menu on the FS models but Delete on the MA 1650, and byte 28 bit 1 is Modifier PLU or Tare 3
// Entry.
static_assert(CountOfModel(kPluFrame, Fs1450) == 19 && CountOfModel(kPluFrame, Ma1450) == 22 &&
              CountOfModel(kPluFrame, Fs1650) == 24 && CountOfModel(kPluFrame, Ma1650) == 34);

constexpr auto kFs1450PluFields = OfModel<kPluFrame, Fs1450>();
constexpr auto kMa1450PluFields = OfModel<kPluFrame, Ma1450>();
constexpr auto kFs1650PluFields = OfModel<kPluFrame, Fs1650>();
constexpr auto kMa1650PluFields = OfModel<kPluFrame, Ma1650>();

// The FS 1650 row uses this same index set. The MA 1450's link index is named LinkDept but has the
// same two fields.
constexpr PrgIndex kFs1450PluIndexes[] = {{.Name = "Name", .Fields = "PLU Name"},
                                          {.Name = "Link-Dept", .Fields = "Link-Dept;PLU Code"}};
constexpr PrgIndex kMa1450PluIndexes[] = {{.Name = "Name", .Fields = "PLU Name"},
                                          {.Name = "LinkDept", .Fields = "Link-Dept;PLU Code"}};
// The MA 1650 file may hold a code more than once, told apart by name and place.
constexpr const char* kMa1650PluKey = "PLU Code;PLU Name;Number";
// Four single-field indexes, unlike the two-field link index of the other models.
constexpr PrgIndex kMa1650PluIndexes[] = {{.Name = "PLU Code", .Fields = "PLU Code"},
                                          {.Name = "Name", .Fields = "PLU Name"},
                                          {.Name = "Number", .Fields = "Number"},
                                          {.Name = "Link-Dept", .Fields = "Link-Dept"}};

// Form class names in the order print, detail, maintenance, so that plu() takes all three as one
// argument.
struct PluForms {
    const char* Print;
    const char* Detail;
    const char* Maint;
};

// Builds a PLU type. The P7 code, the 47-byte record, the send and receive caps and all three
// capabilities are shared. key may be nullptr, as it is for every model but the MA 1650, and make
// is the class maker stored with the row.
constexpr PrgTypeRow plu(const char* cls, const PluForms& forms, std::span<const PrgField> fields,
                         std::span<const PrgIndex> indexes, const char* key, const char* parent,
                         const PrgClassMaker* make)
{
    return {.Class = cls, .Name = "PLU", .Code = "P7", .RecSize = 47, .SendCap = 4, .RecvCap = 5, .Caps = kSRM,
            .PrintForm = forms.Print, .DetailForm = forms.Detail, .MaintForm = forms.Maint, .Fields = fields,
            .KeyFields = key, .Indexes = indexes, .Parent = parent, .Make = make};
}

// ---- PLU changes -------------------------------------------------------------------

// What a change row copies of its PLU: every field the change record sends
// except the price (the builder writes the price sent). "Number" is copied
// by the builder wherever it exists.
constexpr bool sameText(const char* a, const char* b)
{
    // Advances while a has not ended and both strings agree; stops at a's terminator or at the
    // first difference.
    for (; *a && *a == *b; ++a, ++b) {
    }
    // True only when both strings end together. For example, "Tax 1" against "Tax 12" stops at a's
    // end with b at '2', so the result is false. Both pointers must be non-null.
    return *a == *b;
}
constexpr bool copied(const PrgField& f)
{
    // Leaves out three kinds of field: kept fields, which take no place in the record; position
    // fields such as Number, which the builder copies itself; and Preset Price, whose sent value
    // the builder writes.
    return !(f.Codec == PrgCodecName("kept") || f.Codec == PrgCodecName("position") ||
             sameText(f.Name, "Preset Price"));
}
// Builds one column per copied field, naming that field as both source and target, in the order of
// the model's field list.
template <auto& Fields> constexpr auto changeColumns()
{
    // An immediately invoked lambda computes the count at compile time so that it can size the
    // std::array. The fill loop uses the same predicate, so it writes exactly n entries.
    constexpr size_t n = [] {
        size_t k = 0;
        for (const PrgField& f : Fields)
            k += copied(f) ? 1 : 0;
        return k;
    }();
    std::array<PluChangeColumn, n> out{};
    size_t k = 0;
    // For example, the FS 1450's 19 fields lose the 3 kept timestamps and Preset Price, leaving
    // the 15 columns checked below.
    for (const PrgField& f : Fields)
        if (copied(f))
            out[k++] = {f.Name, f.Name};
    return out;
}
// The FS 1650's change record leaves the modifier flags (byte 28, bits 1
// and 2) zero; its table keeps their columns, which the build leaves empty
// (false).
template <auto& Fields> constexpr auto withoutModifierFlags()
{
    // Copies the model's whole field array and turns the two flags into Kept fields with the same
    // name and type, so they stay as columns but copied() now rejects them.
    auto out = Fields;
    for (PrgField& f : out)
        if (sameText(f.Name, "Modifier PLU") || sameText(f.Name, "Comp Mod Entry"))
            f = Kept(f.Name, f.Type);
    return out;
}
// Serves both as the FS 1650 change row's fields and as the source of its change columns: 24
// fields less 3 timestamps, the 2 flags now kept, and Preset Price leave 18.
constexpr auto kFs1650ChangeFields = withoutModifierFlags<kFs1650PluFields>();

constexpr auto kFs1450ChangeColumns = changeColumns<kFs1450PluFields>();
constexpr auto kMa1450ChangeColumns = changeColumns<kMa1450PluFields>();
constexpr auto kFs1650ChangeColumns = changeColumns<kFs1650ChangeFields>();
constexpr auto kMa1650ChangeColumns = changeColumns<kMa1650PluFields>();
// The MA 1450 has 22 − 3 − 1 = 18. The MA 1650 has 34 fields less 3 timestamps, its Position field
// and Preset Price, leaving 29.
static_assert(kFs1450ChangeColumns.size() == 15 && kMa1450ChangeColumns.size() == 18 &&
              kFs1650ChangeColumns.size() == 18 && kMa1650ChangeColumns.size() == 29);

// Ignores its argument and returns a one-element list naming the template's PLU class; each
// model's change spec stores its own instance.
template <const char* Plu> QStringList pluProgram(const QString&)
{
    return {QLatin1String(Plu)};
}
// These are named char arrays because a string literal cannot be a template argument; arrays with
// linkage can serve as pluProgram's parameter.
constexpr char kFs1450PluClass[] = "tEcrPrgTecFs1450PLU";
constexpr char kMa1450PluClass[] = "tEcrPrgTecMa1450PLU";
constexpr char kFs1650PluClass[] = "tEcrPrgTecFs1650PLU";
constexpr char kMa1650PluClass[] = "tEcrPrgTecMa1650PLU";

// Every change spec sells through tEcrPrgTecPLUSale, finds PLUs by PLU Code, reads and changes
// Preset Price and uses BeyondCents::Dropped. Only the program list, the columns and the sale rule
// differ from model to model.
constexpr PluChangeSpec changeSpec(QStringList (*programs)(const QString&), std::span<const PluChangeColumn> columns,
                                   PluSaleRule rule)
{
    return {.Programs = programs, .SaleClass = "tEcrPrgTecPLUSale", .Code = "PLU Code", .Price = "Preset Price",
            .ChangePrice = "Preset Price", .Columns = columns, .Rule = rule,
            .SaleCents = PluSale::BeyondCents::Dropped};
}

// One record a transmission; the change table is the PLU table's, keyed as
// it; the record is the PLU's unless `fields` says otherwise.
constexpr PrgTypeRow pluChange(const PrgTypeRow& pluRow, const char* cls, const PrgClassMaker* make,
                               std::span<const PrgField> fields = {})
{
    // Takes forms, key and indexes from the PLU row and the PLU class as parent; the fields come
    // from the PLU row unless a non-empty span is passed, which only the FS 1650 does. Sends only,
    // with EcrPrgNotSendAll, and has a record count of 1.
    return {.Class = cls, .Name = "PLU Changes Only", .Code = "QN", .RecSize = 47, .SendCap = 1, .RecvCap = 1,
            .Caps = EcrPrgSend | EcrPrgNotSendAll, .PrintForm = pluRow.PrintForm, .DetailForm = pluRow.DetailForm,
            .MaintForm = pluRow.MaintForm, .Fields = fields.empty() ? pluRow.Fields : fields,
            .KeyFields = pluRow.KeyFields, .Indexes = pluRow.Indexes, .Parent = pluRow.Class, .RecordCount = 1,
            .Make = make};
}

// ---- the 1650 messages ---------------------------------------------------------------

constexpr PrgField kMessageFields[] = {Position(), Text("Message", 0, 16)};

// Builds a 1650 message type: a 16-byte record holding only the 16-character Message at offset 0,
// one cap for both send and receive, no detail form, and tEcrPrgTec1650 as parent, shared by both
// 1650 models.
constexpr PrgTypeRow message(const char* cls, const char* name, const char* code, int16_t cap, const char* print,
                             const char* maint, int16_t rows)
{
    return {.Class = cls, .Name = name, .Code = code, .RecSize = 16, .SendCap = cap, .RecvCap = cap, .Caps = kSRM,
            .PrintForm = print, .MaintForm = maint, .Fields = kMessageFields, .DefaultRows = rows,
            .Parent = "tEcrPrgTec1650"};
}

// ---- the additional programs of the FS 1650 and the MA 1650 ---------------------------

constexpr PrgField kRkpFields[] = {Position(), Flag("RKP 1", 0, 4), Flag("RKP 2", 0, 5), Flag("RKP 3", 0, 6),
                                   Flag("RKP 4", 0, 7)};
// Numbered from 0 as received.
constexpr PrgField kAgeLimitFields[] = {Position("Number", F::Long, 0), Bcd("Limit", 0, 1)};
constexpr int32_t kAgeLimits[] = {18, 21}; // cigarettes, alcohol
// PerRow hands the values out by row, so the first default row gets 18 and the second 21, matching
// the two default rows of the age limit type.
constexpr PrgDefault kAgeLimitDefaults[] = {{.Field = "Limit", .PerRow = kAgeLimits}};
// Numbered from 0, like the age limits.
constexpr PrgField kBarcdFlagFields[] = {Position("Number", F::Long, 0), Bcd("Flag", 0, 1)};
// A 24-character message that fills the whole 24-byte record.
constexpr PrgField kComtMsgFields[] = {Position(), Text("Message", 0, 24)};
// A card number of 20 digits is kept as its text: no floating-point number holds it.
constexpr PrgField kNegCrdChkFields[] = {{"Card No", F::Alpha, "bcdtext", 0, 10, 0, 1, 20},
                                         Bcd("Error Status", 10, 1)};
// Amount takes bytes 0 and 1, read in hundredths, and Qty takes byte 2, which completes the 3-byte
// record.
constexpr PrgField kNonTaxQtyFields[] = {Bcd("Amount", 0, 2, F::Money, 100), Bcd("Qty", 2, 1)};
// Four bytes of amount with no scaling factor, unlike the money fields elsewhere in this file.
constexpr PrgField kPluUnitPrcFields[] = {Position("Number", F::Number), Bcd("Amount", 0, 4)};
// The record's 73 bytes are not decoded.
constexpr PrgField kRamAllocFields[] = {Kept("Number", F::Long), Kept("Message", F::Alpha, 16)};

// One department type per model; each takes its own field list from the frame and names its
// model's class as parent.
constexpr PrgTypeRow kFs1450Dept = dept("tEcrPrgTecFs1450Dept", "TFrmEcrPrgTecFs1450DeptQr",
                                        "TfrmEcrPrgTecFs1450Dept", kFs1450DeptFields, "tEcrPrgTecFs1450");
constexpr PrgTypeRow kMa1450Dept = dept("tEcrPrgTecMa1450Dept", "TFrmEcrPrgTecMa1450DeptQr",
                                        "TfrmEcrPrgTecMa1450Dept", kMa1450DeptFields, "tEcrPrgTecMa1450");
constexpr PrgTypeRow kFs1650Dept = dept("tEcrPrgTecFs1650Dept", "TFrmEcrPrgTecFs1650DeptQr",
                                        "TfrmEcrPrgTecFs1650Dept", kFs1650DeptFields, "tEcrPrgTecFs1650");
constexpr PrgTypeRow kMa1650Dept = dept("tEcrPrgTecMa1650Dept", "TFrmEcrPrgTecMa1650DeptQr",
                                        "TfrmEcrPrgTecMa1650Dept", kMa1650DeptFields, "tEcrPrgTecMa1650");

constexpr PrgTypeRow kFs1450PLU =
    plu("tEcrPrgTecFs1450PLU", {"TFrmEcrPrgTecFs1450PLUQr", "TfrmEcrPrgTecFs1450PLU", "TfrmEcrPrgTecFs1450PluGrd"},
        kFs1450PluFields, kFs1450PluIndexes, nullptr, "tEcrPrgTecFs1450", &PrgClass<tEcrPrgTecFs1450PLU>);
constexpr PrgTypeRow kMa1450PLU =
    plu("tEcrPrgTecMa1450PLU", {"TFrmEcrPrgTecMa1450PLUQr", "TfrmEcrPrgTecMa1450PLU", "TfrmEcrPrgTecMa1450PluGrd"},
        kMa1450PluFields, kMa1450PluIndexes, nullptr, "tEcrPrgTecMa1450", &PrgClass<tEcrPrgTecMa1450PLU>);
// The FS 1650 reuses the FS 1450's indexes; only the MA 1650 passes a key.
constexpr PrgTypeRow kFs1650PLU =
    plu("tEcrPrgTecFs1650PLU", {"TFrmEcrPrgTecFs1650PLUQr", "TfrmEcrPrgTecFs1650PLU", "TfrmEcrPrgTecFs1650PluGrd"},
        kFs1650PluFields, kFs1450PluIndexes, nullptr, "tEcrPrgTecFs1650", &PrgClass<tEcrPrgTecFs1650PLU>);
constexpr PrgTypeRow kMa1650PLU =
    plu("tEcrPrgTecMa1650PLU", {"TFrmEcrPrgTecMa1650PLUQr", "TfrmEcrPrgTecMa1650PLU", "TfrmEcrPrgTecMa1650PluGrd"},
        kMa1650PluFields, kMa1650PluIndexes, kMa1650PluKey, "tEcrPrgTecMa1650", &PrgClass<tEcrPrgTecMa1650PLU>);

// The 1450 models use EverySend as their sale rule, and the 1650 models use OnceAtBeginAndEnd.
constexpr PluChangeSpec kFs1450ChangeSpec =
    changeSpec(&pluProgram<kFs1450PluClass>, kFs1450ChangeColumns, PluSaleRule::EverySend);
constexpr PluChangeSpec kMa1450ChangeSpec =
    changeSpec(&pluProgram<kMa1450PluClass>, kMa1450ChangeColumns, PluSaleRule::EverySend);
constexpr PluChangeSpec kFs1650ChangeSpec =
    changeSpec(&pluProgram<kFs1650PluClass>, kFs1650ChangeColumns, PluSaleRule::OnceAtBeginAndEnd);
constexpr PluChangeSpec kMa1650ChangeSpec =
    changeSpec(&pluProgram<kMa1650PluClass>, kMa1650ChangeColumns, PluSaleRule::OnceAtBeginAndEnd);

constexpr PrgTypeRow kFs1450PLUChange =
    pluChange(kFs1450PLU, "tEcrPrgTecFs1450PLUChange", &PrgClass<tEcrPrgTecFs1450PLUChange>);
constexpr PrgTypeRow kMa1450PLUChange =
    pluChange(kMa1450PLU, "tEcrPrgTecMa1450PLUChange", &PrgClass<tEcrPrgTecMa1450PLUChange>);
// Only the FS 1650 change row gets its own fields, the ones in which the modifier flags are kept
// out of the record.
constexpr PrgTypeRow kFs1650PLUChange =
    pluChange(kFs1650PLU, "tEcrPrgTecFs1650PLUChange", &PrgClass<tEcrPrgTecFs1650PLUChange>, kFs1650ChangeFields);
constexpr PrgTypeRow kMa1650PLUChange =
    pluChange(kMa1650PLU, "tEcrPrgTecMa1650PLUChange", &PrgClass<tEcrPrgTecMa1650PLUChange>);

// The default rows are 4 display messages, 100 upper-row messages and 50 error messages; only the
// upper-row type has its own maintenance form.
constexpr PrgTypeRow kDsplyMsg = message("tEcrPrgTec1650DsplyMsg", "Display Message", "Pz", 5,
                                         "TFrmEcrPrgTec1650DsplyMsgQr", kGrid, 4);
constexpr PrgTypeRow kDsplyUpRow =
    message("tEcrPrgTec1650DsplyUpRow", "Display Upper Row Message", "Pn", 14, "TFrmEcrPrgTec1650DsplyUpRowQr",
            "TfrmEcrPrgTec1650DsplyUpRow", 100);
constexpr PrgTypeRow kErrorMsg = message("tEcrPrgTec1650ErrorMsg", "Error Message", "PG", 14,
                                         "TFrmEcrPrgTec1650ErrorMsgQr", kGrid, 50);

// A 1-byte record whose bits 4 to 7 hold the four RKP flags, with 8 default rows.
constexpr PrgTypeRow kFs1650RKP{.Class = "tEcrPrgTecFs1650RKP", .Name = "Remote Kitchen Printer", .Code = "QT",
                                .RecSize = 1, .SendCap = 9, .RecvCap = 9, .Caps = kSRM,
                                .PrintForm = "TFrmEcrPrgTecFs1650RKPQr", .DetailForm = "TfrmEcrPrgTecFs1650RKP",
                                .MaintForm = kGrid, .Fields = kRkpFields, .DefaultRows = 8,
                                .Parent = "tEcrPrgTecFs1650"};
// Its only form is the maintenance form, and its two default rows take 18 and 21.
constexpr PrgTypeRow kMa1650AgeLimit{.Class = "tEcrPrgTecMa1650AgeLimit", .Name = "Age Limit", .Code = "p<",
                                     .RecSize = 1, .SendCap = 3, .RecvCap = 3, .Caps = kSRM,
                                     .MaintForm = "TfrmEcrPrgTecMa1650AgeLimit", .Fields = kAgeLimitFields,
                                     .DefaultRows = 2, .Defaults = kAgeLimitDefaults,
                                     .Parent = "tEcrPrgTecMa1650"};
constexpr PrgTypeRow kMa1650BarcdFlag{.Class = "tEcrPrgTecMa1650BarcdFlag", .Name = "Barcode Flag",
                                      .Code = "QI", .RecSize = 1, .SendCap = 30, .RecvCap = 30, .Caps = kSRM,
                                      .PrintForm = "TFrmEcrPrgTecMa1650BarcdFlagQr",
                                      .DetailForm = "TfrmEcrPrgTecMa1650BarcodFlag", .MaintForm = kGrid,
                                      .Fields = kBarcdFlagFields, .Parent = "tEcrPrgTecMa1650"};
constexpr PrgTypeRow kMa1650ComtMsg{.Class = "tEcrPrgTecMa1650ComtMsg", .Name = "Comment Message", .Code = "Py",
                                    .RecSize = 24, .SendCap = 9, .RecvCap = 9, .Caps = kSRM,
                                    .PrintForm = "TFrmEcrPrgTecMa1650ComtMsgQr", .MaintForm = kGrid,
                                    .Fields = kComtMsgFields, .Parent = "tEcrPrgTecMa1650"};
// Caps 0, so it has none of send, receive or maintain. The 11-byte record is 10 bytes of card
// digits followed by the status byte.
constexpr PrgTypeRow kMa1650NegCrdChk{.Class = "tEcrPrgTecMa1650NegCrdChk", .Name = "Negative Card Check",
                                      .Code = "PY", .RecSize = 11, .SendCap = 20, .RecvCap = 20, .Caps = 0,
                                      .PrintForm = "TFrmEcrPrgTecMa1650NegCrdChkQr",
                                      .DetailForm = "TfrmEcrPrgTecMa1650NegCardChk", .MaintForm = kGrid,
                                      .Fields = kNegCrdChkFields, .Parent = "tEcrPrgTecMa1650"};
// One default row, which holds the single limit record.
constexpr PrgTypeRow kMa1650NonTaxQty{.Class = "tEcrPrgTecMa1650NonTaxQty", .Name = "Non-Taxable Amount Limit",
                                      .Code = "PN", .RecSize = 3, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                                      .MaintForm = "TfrmEcrPrgTecMa1650NonTax", .Fields = kNonTaxQtyFields,
                                      .DefaultRows = 1, .Parent = "tEcrPrgTecMa1650"};
// The 4-byte record is exactly the Amount field.
constexpr PrgTypeRow kMa1650PluUnitPrc{.Class = "tEcrPrgTecMa1650PluUnitPrc", .Name = "PLU Unit Price",
                                       .Code = "p;", .RecSize = 4, .SendCap = 54, .RecvCap = 57, .Caps = 0,
                                       .MaintForm = kGrid, .Fields = kPluUnitPrcFields,
                                       .Parent = "tEcrPrgTecMa1650"};
constexpr PrgTypeRow kMa1650RamAlloc{.Class = "tEcrPrgTecMa1650RamAlloc", .Name = "Ram Allocation",
                                     .Code = "!J", .RecSize = 73, .SendCap = 1, .RecvCap = 1, .Caps = 0,
                                     .MaintForm = kGrid, .Fields = kRamAllocFields,
                                     .Parent = "tEcrPrgTecMa1650"};

// Bases before the types below them: a PLU change derives from its PLU.
const PrgTypeRow* const kFamilyTypes[] = {
    &kFs1450Dept,      &kFs1450PLU,      &kFs1450PLUChange, &kMa1450Dept,       &kMa1450PLU,
    &kMa1450PLUChange, &kFs1650Dept,     &kFs1650PLU,       &kFs1650PLUChange,  &kFs1650RKP,
    &kMa1650AgeLimit,  &kMa1650BarcdFlag, &kMa1650ComtMsg,  &kMa1650Dept,       &kMa1650NegCrdChk,
    &kMa1650NonTaxQty, &kMa1650PLU,      &kMa1650PLUChange, &kMa1650PluUnitPrc, &kMa1650RamAlloc,
    &kDsplyMsg,        &kDsplyUpRow,     &kErrorMsg,
};

} // namespace Tec1450RowsUnit

namespace Tec1450 {

// The rows above are constexpr, so they are const and have internal linkage in their namespace;
// these references are the names that other files use.
const PrgTypeRow& kFs1450Dept = Tec1450RowsUnit::kFs1450Dept;
const PrgTypeRow& kMa1450Dept = Tec1450RowsUnit::kMa1450Dept;
const PrgTypeRow& kFs1650Dept = Tec1450RowsUnit::kFs1650Dept;
const PrgTypeRow& kMa1650Dept = Tec1450RowsUnit::kMa1650Dept;
const PrgTypeRow& kFs1450PLU = Tec1450RowsUnit::kFs1450PLU;
const PrgTypeRow& kMa1450PLU = Tec1450RowsUnit::kMa1450PLU;
const PrgTypeRow& kFs1650PLU = Tec1450RowsUnit::kFs1650PLU;
const PrgTypeRow& kMa1650PLU = Tec1450RowsUnit::kMa1650PLU;
const PrgTypeRow& kFs1450PLUChange = Tec1450RowsUnit::kFs1450PLUChange;
const PrgTypeRow& kMa1450PLUChange = Tec1450RowsUnit::kMa1450PLUChange;
const PrgTypeRow& kFs1650PLUChange = Tec1450RowsUnit::kFs1650PLUChange;
const PrgTypeRow& kMa1650PLUChange = Tec1450RowsUnit::kMa1650PLUChange;
const PrgTypeRow& kDsplyMsg = Tec1450RowsUnit::kDsplyMsg;
const PrgTypeRow& kDsplyUpRow = Tec1450RowsUnit::kDsplyUpRow;
const PrgTypeRow& kErrorMsg = Tec1450RowsUnit::kErrorMsg;
const PrgTypeRow& kFs1650RKP = Tec1450RowsUnit::kFs1650RKP;
const PrgTypeRow& kMa1650AgeLimit = Tec1450RowsUnit::kMa1650AgeLimit;
const PrgTypeRow& kMa1650BarcdFlag = Tec1450RowsUnit::kMa1650BarcdFlag;
const PrgTypeRow& kMa1650ComtMsg = Tec1450RowsUnit::kMa1650ComtMsg;
const PrgTypeRow& kMa1650NegCrdChk = Tec1450RowsUnit::kMa1650NegCrdChk;
const PrgTypeRow& kMa1650NonTaxQty = Tec1450RowsUnit::kMa1650NonTaxQty;
const PrgTypeRow& kMa1650PluUnitPrc = Tec1450RowsUnit::kMa1650PluUnitPrc;
const PrgTypeRow& kMa1650RamAlloc = Tec1450RowsUnit::kMa1650RamAlloc;
const PluChangeSpec& kFs1450ChangeSpec = Tec1450RowsUnit::kFs1450ChangeSpec;
const PluChangeSpec& kMa1450ChangeSpec = Tec1450RowsUnit::kMa1450ChangeSpec;
const PluChangeSpec& kFs1650ChangeSpec = Tec1450RowsUnit::kFs1650ChangeSpec;
const PluChangeSpec& kMa1650ChangeSpec = Tec1450RowsUnit::kMa1650ChangeSpec;

// Returns a span over the 23 type pointers in the order listed, bases first; the array is static,
// so the span stays valid.
std::span<const PrgTypeRow* const> Tec1450Types()
{
    return Tec1450RowsUnit::kFamilyTypes;
}

} // namespace Tec1450
