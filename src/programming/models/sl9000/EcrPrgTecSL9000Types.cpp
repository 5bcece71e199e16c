// The rows of the SL 9000 program types (EcrPrgTecSL9000Dm.h has the table
// of them and the PLU record).

#include "EcrPrgTecSL9000Dm.h"

#include "PrgFieldSet.h"

#include <array>

namespace Sl9000Programs {

using namespace PrgLayout;
using F = FieldType;

// The capability sets: send, receive and maintain for the clock, ingredients, nutrition and PLU
// tables; receive and maintain for the counters; send and maintain for speed keys and vendors;
// send but left out of sending all for the deletions and the PLU changes.
constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;
constexpr tEcrPrgCapSet kRM = EcrPrgReceive | EcrPrgMaint;
constexpr tEcrPrgCapSet kSM = EcrPrgSend | EcrPrgMaint;
constexpr tEcrPrgCapSet kSN = EcrPrgSend | EcrPrgNotSendAll;
// The parent class of the family's rows. The 2.3 and 2.8 PLU rows name the 1.0 PLU class instead,
// and each change row names its PLU row's class.
constexpr const char* kFamily = "tEcrPrgTecSL9000";
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";

// A text of the scale: 7-bit ASCII, space-filled.
constexpr PrgField ScaleText(const char* name, int offset, int width)
{
    // Every scale text goes through the "sl9000.text" conversion at its byte offset and width.
    return Field(name, F::Alpha, "sl9000.text", offset, width);
}

// ---- clock, logon, PLU counters -------------------------------------------------

const PrgField kClockFields[] = {
    BinNum("Year", 0, 2, F::Short),  BinNum("Month", 2, 2, F::Short),  BinNum("Day", 4, 2, F::Short),
    BinNum("Hour", 6, 2, F::Short),  BinNum("Minute", 8, 2, F::Short), BinNum("Second", 10, 2, F::Short),
};
// "Computer": 0 the PC's clock goes, 1 the row's values.
PrgFieldSet makeDateTimeFields()
{
    // The clock's six two-byte numbers fill the 12-byte record, from Year at 0 to Second at 10.
    // "Computer" is kept in the table only.
    PrgFieldSet f(kClockFields);
    f.Add(Kept("Computer", F::Short));
    return f;
}
const PrgFieldSet kDateTimeFields = makeDateTimeFields();

// 1 + 6 + 6 bytes make the counters' 13-byte record.
const PrgField kNumOfPluFields[] = {
    BinNum("Status", 0, 1, F::Short),
    BinNum("NumOfPLUExisting", 1, 6),
    BinNum("NumOfPLULeft", 7, 6),
};

// ---- ingredient and nutrition ------------------------------------------------------

// "Total_Number" and "Line_Number": a line number of 0 goes, and is read, as 1.
const PrgField kIngredientFields[] = {
    BinNum("Dept_Number", 0, 4, F::Short),
    BinNum("PLU_Number", 4, 6),
    Field("Line_Number", F::Short, "sl9000.line", 12, 2),
    Field("Total_Number", F::Short, "sl9000.line", 10, 2),
    ScaleText("Ingredient", 14, 54),
    BinNum("Bold", 68, 1, F::Short),
};
const PrgDefault kIngredientDefaults[] = {
    {.Field = "Dept_Number", .Value = 1},
    {.Field = "PLU_Number", .Value = 1},
    {.Field = "Total_Number", .Value = 1},
    {.Field = "Line_Number", .Value = 1},
    {.Field = "Ingredient", .Text = "PLU NO. 000001___________________Ingredient Line No.01"},
};

// The reserved bytes (54-57, 98-122, 135-152) go as zeros and are not read.
const PrgField kNutritionFields[] = {
    BinNum("Dept_Number", 0, 4, F::Short),
    BinNum("PLU_Number", 4, 6),
    ScaleText("Serving_Size", 10, 18),
    ScaleText("Servings_Per_Container", 28, 18),
    BinNum("Calories", 46, 4, F::Short),
    BinNum("Calories_From_Fat", 50, 4, F::Short),
    BinNum("Total_Fat", 58, 5),
    BinNum("Saturated_Fat", 63, 5),
    BinNum("Cholesterol", 68, 5),
    BinNum("Sodium", 73, 5),
    BinNum("Total_Carbohydrate", 78, 5),
    BinNum("Dietary_Fiber", 83, 5),
    BinNum("Sugars", 88, 5),
    BinNum("Protein", 93, 5),
    BinNum("Vitamin_A", 123, 3, F::Short),
    BinNum("Vitamin_C", 126, 3, F::Short),
    BinNum("Calcium", 129, 3, F::Short),
    BinNum("Iron", 132, 3, F::Short),
};
// The nutrition record ends with Iron at 132-134 and the reserved 135-152, giving 153 bytes. Its
// one default row is PLU 1 in department 1.
const PrgDefault kNutritionDefaults[] = {{.Field = "Dept_Number", .Value = 1}, {.Field = "PLU_Number", .Value = 1}};

// ---- PLUs --------------------------------------------------------------------------

// The ROM 1.0 layout; its table keeps "Bold1" .. "Bold4", which its record
// does not carry.
const PrgField kPlu10Fields[] = {
    BinNum("PLU_Number", 4, 6),
    BinNum("UPC_Number", 10, 6),
    BinNum("Dept_Number", 0, 4, F::Short),
    ScaleText("Name1", 16, 32),
    Kept("Bold1", F::Logical),
    ScaleText("Name2", 48, 32),
    Kept("Bold2", F::Logical),
    ScaleText("Name3", 80, 32),
    Kept("Bold3", F::Logical),
    ScaleText("Name4", 112, 32),
    Kept("Bold4", F::Logical),
    BinNum("Mode", 144, 2, F::Short),
    BinNum("Flag", 146, 2, F::Short),
    BinNum("Unit_Price", tEcrPrgTecSL9000PLU::kPriceAt, tEcrPrgTecSL9000PLU::kPriceDigits, F::Money, 100),
    BinNum("Tare_Weight", 154, 6, F::Number, 1000),
    BinNum("Shelf", 160, 4, F::Short),
    BinNum("Pieces", 164, 2, F::Short),
    BinNum("Relish", 166, 4, F::Short),
    Kept("DtModified", F::Timestamp),
    Kept("DtDeleted", F::Timestamp),
    Kept("DtAdded", F::Timestamp),
};

// ROM 2.3: percent tare and the two flag bytes.
PrgFieldSet makePlu23Fields()
{
    // 2.3 starts from the 1.0 fields and turns the table-only Bold1 to Bold4 into flags 0 to 3 of
    // byte 173, keeping their names and places.
    PrgFieldSet f(kPlu10Fields);
    for (int n = 1; n <= 4; ++n) {
        const char* name = f.Name("Bold", n);
        f.Replace(Flag(name, 173, n - 1), name);
    }
    // The new fields follow Relish: percent tare at 170-172 and byte 174's flags 0 and 3. The
    // record grows from 170 to 175 bytes; DtLastSent is table-only.
    f.InsertAfter("Relish", BinNum("Percent_Tare", 170, 3, F::Number, 10))
        .InsertAfter("Percent_Tare", Flag("Compulsory_Tare", 174, 0))
        .InsertAfter("Compulsory_Tare", Flag("Safe_Handling", 174, 3))
        .InsertAfter("DtAdded", Kept("DtLastSent", F::Timestamp));
    return f;
}
const PrgFieldSet kPlu23Fields = makePlu23Fields();

// ROM 2.8: a discount and a logo. The discount is an amount (cents) when
// "Discount_Type" is 0, a percentage (tenths) otherwise.
PrgFieldSet makePlu28Fields()
{
    // 2.8 builds on the 2.3 fields. It adds the discount type at 175, the discount at 176-180 read
    // by way of Discount_Type, and the logo at 181-182, 183 bytes in all.
    PrgFieldSet f(kPlu23Fields.Fields());
    f.InsertAfter("Safe_Handling", BinNum("Discount_Type", 175, 1, F::Short))
        .InsertAfter("Discount_Type", Field("Discount", F::Number, "sl9000.discount", 176, 5, 0, 1, "Discount_Type"))
        .InsertAfter("Discount", BinNum("Logo", 181, 2, F::Short));
    return f;
}
const PrgFieldSet kPlu28Fields = makePlu28Fields();

// The same three indexes serve every PLU layout: by department then number, by UPC, and by first
// name line then number.
const PrgIndex kPluIndexes[] = {
    {.Name = "LinkDept", .Fields = "Dept_Number;PLU_Number"},
    {.Name = "UPCCode", .Fields = "UPC_Number"},
    {.Name = "Name", .Fields = "Name1;PLU_Number"},
};

// ROM 1.0 and 2.3 stamp their first row with the time the table is made;
// the 2.8 row has the zero date.
constexpr std::array<PrgDefault, 9> pluDefaults(bool stamped)
{
    // Nine defaults fill the one default row: PLU 1, UPC 1, department 1 and four name lines.
    return {{
        {.Field = "PLU_Number", .Value = 1},
        {.Field = "UPC_Number", .Value = 1},
        {.Field = "Dept_Number", .Value = 1},
        {.Field = "Name1", .Text = "PLU NO. 000001__________COMM. 01"},
        {.Field = "Name2", .Text = "PLU NO. 000001__________COMM. 02"},
        {.Field = "Name3", .Text = "PLU NO. 000001__________COMM. 03"},
        {.Field = "Name4", .Text = "PLU NO. 000001__________COMM. 04"},
        {.Field = "DtAdded", .Now = stamped},
        {.Field = "DtModified", .Now = stamped},
    }};
}
// The 1.0 and 2.3 rows share the stamped set; only 2.8 takes the unstamped one.
constexpr std::array<PrgDefault, 9> kPluDefaults = pluDefaults(true);
constexpr std::array<PrgDefault, 9> kPlu28Defaults = pluDefaults(false);

// The sale lists live only in the table. Every field is kept, and their type row has no code and
// no record size.
const PrgField kPluSaleFields[] = {
    Kept("List Num", F::Long),
    Kept("List Name", F::Alpha, 20),
    Kept("List Begin Date", F::Timestamp),
    Kept("List End Date", F::Timestamp),
    Kept("List Items", F::Blob),
};

// The columns a change row copies (the price is the build's own; the date
// columns are not copied): the 1.0 layout's, then the 2.3 ones, then the 2.8 ones.
const PluChangeColumn kPluChangeColumns[] = {
    {"PLU_Number", "PLU_Number"},
    {"UPC_Number", "UPC_Number"},
    {"Dept_Number", "Dept_Number"},
    {"Name1", "Name1"},
    {"Bold1", "Bold1"},
    {"Name2", "Name2"},
    {"Bold2", "Bold2"},
    {"Name3", "Name3"},
    {"Bold3", "Bold3"},
    {"Name4", "Name4"},
    {"Bold4", "Bold4"},
    {"Mode", "Mode"},
    {"Flag", "Flag"},
    {"Tare_Weight", "Tare_Weight"},
    {"Shelf", "Shelf"},
    {"Pieces", "Pieces"},
    {"Relish", "Relish"},
    {"Percent_Tare", "Percent_Tare"},
    {"Compulsory_Tare", "Compulsory_Tare"},
    {"Safe_Handling", "Safe_Handling"},
    {"Discount_Type", "Discount_Type"},
    {"Discount", "Discount"},
    {"Logo", "Logo"},
};
// These are the layouts' column counts. The first 17 entries are the 1.0 fields up to Relish, 20
// adds the three 2.3 fields, and 23 adds the three 2.8 ones. The static_assert checks only the
// total, so the 17 and 20 prefixes hold only while the list keeps this order.
constexpr size_t kPlu10Columns = 17, kPlu23Columns = 20, kPlu28Columns = 23;
static_assert(std::size(kPluChangeColumns) == kPlu28Columns);

// A change touches one program: the PLU program of the model's class.
QStringList pluChangePrograms(const QString& modelClass)
{
    return {Sl9000PluClass(modelClass)};
}

// Each layout copies a prefix of the shared column list; changeSpec(20), for example, copies
// PLU_Number through Safe_Handling. The price is read and changed through Unit_Price.
constexpr PluChangeSpec changeSpec(size_t columns)
{
    return {.Programs = pluChangePrograms,
            .SaleClass = "tEcrPrgTecSL9000PLUSale",
            .Code = "PLU_Number",
            .Price = "Unit_Price",
            .ChangePrice = "Unit_Price",
            .Columns = std::span<const PluChangeColumn>(kPluChangeColumns).first(columns),
            .SaleCents = PluSale::BeyondCents::Dropped,
            .Stamp = PluSaleStamp::Exact};
}

// ---- deletions, speed keys, vendors -------------------------------------------------

// Delete All: one row, and a record of thirteen zero bytes.
const PrgField kDeleteAllFields[] = {Kept("Index", F::Short)};

// The queue: 32-bit PLU numbers, so every PLU the record can name queues.
const PrgField kDeleteIndivFields[] = {
    BinNum("PLU_Number", 4, 6),
    BinNum("Dept_Number", 0, 4, F::Short),
};

// Only "Code" goes to the scale, as the whole 6-byte record. The key's place and its look are kept
// in the table for the designer.
const PrgField kSpeedKeyFields[] = {
    Position(),
    Kept("Key", F::Long),
    Field("Code", F::Long, "sl9000.speedkey", 0, 6),
    Kept("BtnType", F::Long),
    Kept("Title", F::Alpha, 50),
    Kept("Color", F::Long),
    Kept("FontName", F::Alpha, 50),
    Kept("FontColor", F::Long),
    Kept("FontSize", F::Long),
    Kept("FontBold", F::Logical),
    Kept("FontItalic", F::Logical),
    Kept("FontUnderline", F::Logical),
    Kept("FontStrikeOut", F::Logical),
    Kept("Picture", F::Blob),
};
// The index is unique because each row stands for one keyboard position, and OpenLevel reads the
// rows in this order.
const PrgIndex kSpeedKeyIndexes[] = {{.Name = "Key", .Fields = "Key", .Unique = true}};

// Two levels of 80 keys each.
constexpr int kSpeedKeys = 160;
// Rows 1 to 140 take the keyboard's positions in turn, leaving out the
// fixed keys: the tenth position of each row of ten (and the three of the
// eighth and sixteenth rows).
constexpr std::array<int32_t, kSpeedKeys> makeSpeedKeyPositions()
{
    // A trace: rows 1 to 9 take positions 1 to 9. After row 9 the step of 2 skips the fixed
    // position 10, so row 10 takes 11. Row 70 sits on 77, and the step of 4 then skips 78 to 80,
    // so row 71 takes 81. Row 140 ends on 157.
    constexpr int skipAfter2[] = {9, 18, 27, 36, 45, 54, 63, 79, 88, 97, 106, 115, 124, 133};
    // The 20 fixed positions go, in this order, to rows 141 to 160. Together with the 140
    // assignable ones they cover 1 to 160 once each, as the unique Key index needs.
    constexpr int32_t fixed[] = {10, 20, 30, 40, 50, 60, 70, 78, 79, 80, 90, 100, 110, 120, 130, 140, 150, 158, 159, 160};
    std::array<int32_t, kSpeedKeys> keys{};
    int32_t at = 1;
    for (int row = 1; row <= tEcrPrgTecSL9000SpeedKey::kSentKeys; ++row) {
        keys[size_t(row - 1)] = at;
        int step = 1;
        for (int r : skipAfter2)
            if (r == row)
                step = 2;
        if (row == 70)
            step = 4;
        at += step;
    }
    for (size_t i = 0; i < std::size(fixed); ++i)
        keys[tEcrPrgTecSL9000SpeedKey::kSentKeys + i] = fixed[i];
    return keys;
}
constexpr std::array<int32_t, kSpeedKeys> kSpeedKeyPositions = makeSpeedKeyPositions();
static_assert(kSpeedKeyPositions[139] == 157, "the last assignable key stands at position 157");

// "Code" 0 (no assignment) on the assignable keys, 1 on the fixed ones.
constexpr std::array<int32_t, kSpeedKeys> makeSpeedKeyCodes()
{
    std::array<int32_t, kSpeedKeys> codes{};
    // Rows 141 to 160, the fixed keys, get code 1; the rest stay 0.
    for (size_t i = tEcrPrgTecSL9000SpeedKey::kSentKeys; i < codes.size(); ++i)
        codes[i] = 1;
    return codes;
}
constexpr std::array<int32_t, kSpeedKeys> kSpeedKeyCodes = makeSpeedKeyCodes();

constexpr const char* kFixedKeyTitles[] = {"1/2",  "1/4",  "PRESET COUNT", "GRADE LINE", "LOGO",
                                           "GROUP #", "ST", "ZERO",         "TEST",       "FEED"};
constexpr std::array<const char*, kSpeedKeys> makeSpeedKeyTitles()
{
    std::array<const char*, kSpeedKeys> titles{};
    // The ten titles run twice, once per level. Row 141 (position 10) is "1/2", and row 151
    // (position 90) is "1/2" again. Rows 1 to 140 get no title.
    for (size_t i = 0; i < 20; ++i)
        titles[tEcrPrgTecSL9000SpeedKey::kSentKeys + i] = kFixedKeyTitles[i % 10];
    return titles;
}
constexpr std::array<const char*, kSpeedKeys> kSpeedKeyTitles = makeSpeedKeyTitles();

const PrgDefault kSpeedKeyDefaults[] = {
    {.Field = "Key", .PerRow = kSpeedKeyPositions},
    {.Field = "Code", .PerRow = kSpeedKeyCodes},
    {.Field = "Title", .PerRowText = kSpeedKeyTitles},
    {.Field = "Color", .Value = 16777215},
    {.Field = "FontName", .Text = "Arial"},
    {.Field = "FontSize", .Value = 8},
};

// There are forty default vendor rows, numbered 0 to 39.
constexpr int kVendors = 40;
// The number sits at 0-1 and a 12-byte name at 2-13, making the 14-byte record.
const PrgField kVendorFields[] = {
    BinNum("Vendor_Number", 0, 2, F::Short),
    ScaleText("Vendor_Name", 2, 12),
};
// Vendors 0 to 39 named "Vendor00" .. "Vendor39".
constexpr std::array<int32_t, kVendors> makeVendorNumbers()
{
    std::array<int32_t, kVendors> n{};
    for (int i = 0; i < kVendors; ++i)
        n[size_t(i)] = i;
    return n;
}
constexpr std::array<int32_t, kVendors> kVendorNumbers = makeVendorNumbers();
constexpr std::array<std::array<char, 9>, kVendors> makeVendorNameTexts()
{
    std::array<std::array<char, 9>, kVendors> t{};
    for (int i = 0; i < kVendors; ++i)
        t[size_t(i)] = {'V', 'e', 'n', 'd', 'o', 'r', char('0' + i / 10), char('0' + i % 10), '\0'};
    return t;
}
constexpr std::array<std::array<char, 9>, kVendors> kVendorNameTexts = makeVendorNameTexts();
constexpr std::array<const char*, kVendors> makeVendorNames()
{
    std::array<const char*, kVendors> p{};
    // The name pointers aim into kVendorNameTexts, which has static storage, so they stay valid
    // for as long as the defaults are read.
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = kVendorNameTexts[i].data();
    return p;
}
constexpr std::array<const char*, kVendors> kVendorNames = makeVendorNames();
const PrgDefault kVendorDefaults[] = {
    {.Field = "Vendor_Number", .PerRow = kVendorNumbers},
    {.Field = "Vendor_Name", .PerRowText = kVendorNames},
};


// The clock is sent with code 710 and received with 840. 840 is also the code of the Opening
// Communications row below, which has the same 12-byte clock fields without the table's Computer
// field and no capabilities.
const PrgTypeRow kDateTime{.Class = "tEcrPrgTecSL9000DateTime", .Name = "Date/Time", .Code = "710", .RecSize = 12,
                           .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .MaintForm = "TfrmEcrPrgTecSL9000DateTime",
                           .Fields = kDateTimeFields, .DefaultRows = 1, .Parent = kFamily, .RecvCode = "840",
                           .Make = &PrgClass<tEcrPrgTecSL9000DateTime>};
const PrgTypeRow kDefault{.Class = "tEcrPrgTecSL9000Default", .Name = "Opening Communications", .Code = "840",
                          .RecSize = 12, .SendCap = 1, .RecvCap = 1, .Caps = 0, .Fields = kClockFields,
                          .Parent = kFamily};
const PrgTypeRow kIngredient{.Class = "tEcrPrgTecSL9000Ingredient", .Name = "Ingredient", .Code = "731",
                             .RecSize = 69, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                             .PrintForm = "TFrmEcrPrgTecSL9000IngredientQr",
                             .DetailForm = "TfrmEcrPrgTecSL9000Ingredient", .MaintForm = kGrid,
                             .Fields = kIngredientFields, .DefaultRows = 1, .Defaults = kIngredientDefaults,
                             .KeyFields = "Dept_Number;PLU_Number;Line_Number", .Parent = kFamily,
                             .RecvCode = "883"};
const PrgTypeRow kNumOfPLU{.Class = "tEcrPrgTecSL9000NumOfPLU", .Name = "Number of PLUs", .Code = "894",
                           .RecSize = 13, .SendCap = 1, .RecvCap = 1, .Caps = kRM,
                           .MaintForm = "TfrmEcrPrgTecSL9000NumOfPLU", .Fields = kNumOfPluFields, .DefaultRows = 1,
                           .Parent = kFamily};
const PrgTypeRow kNutrition{.Class = "tEcrPrgTecSL9000Nutrition", .Name = "Nutrition", .Code = "734", .RecSize = 153,
                            .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecSL9000NutritionQr",
                            .DetailForm = "TfrmEcrPrgTecSL9000Nutrition", .MaintForm = kGrid,
                            .Fields = kNutritionFields, .DefaultRows = 1, .Defaults = kNutritionDefaults,
                            .KeyFields = "Dept_Number;PLU_Number", .Parent = kFamily, .RecvCode = "885"};

// The three PLU layouts share codes 721 and 880 and differ in record size (170, 175, 183) and
// field set. 2.3 and 2.8 hang under the 1.0 class.
const PrgTypeRow kPlu{.Class = "tEcrPrgTecSL9000PLU", .Name = "PLU", .Code = "721", .RecSize = 170, .SendCap = 1,
                      .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecSL9000PLUQr",
                      .DetailForm = "TfrmEcrPrgTecSL9000PLU", .MaintForm = "TfrmEcrPrgTecSL9000PluGrd",
                      .Fields = kPlu10Fields, .DefaultRows = 1, .Defaults = kPluDefaults, .Indexes = kPluIndexes,
                      .Parent = kFamily, .RecvCode = "880", .Make = &PrgClass<tEcrPrgTecSL9000PLU>};
const PrgTypeRow kPluV23{.Class = "tEcrPrgTecSL9000PLUV23", .Name = "PLU", .Code = "721", .RecSize = 175,
                         .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecSL9000PLUV23Qr",
                         .DetailForm = "TfrmEcrPrgTecSL9000PLUV23", .MaintForm = "TfrmEcrPrgTecSL9000PluV23Grd",
                         .Fields = kPlu23Fields, .DefaultRows = 1, .Defaults = kPluDefaults, .Indexes = kPluIndexes,
                         .Parent = "tEcrPrgTecSL9000PLU", .RecvCode = "880",
                         .Make = &PrgClass<tEcrPrgTecSL9000PLUV23>};
const PrgTypeRow kPluV28{.Class = "tEcrPrgTecSL9000PLUV28", .Name = "PLU", .Code = "721", .RecSize = 183,
                         .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecSL9000PLUV28Qr",
                         .DetailForm = "TfrmEcrPrgTecSL9000PLUV28", .MaintForm = "TfrmEcrPrgTecSL9000PluV28Grd",
                         .Fields = kPlu28Fields, .DefaultRows = 1, .Defaults = kPlu28Defaults, .Indexes = kPluIndexes,
                         .Parent = "tEcrPrgTecSL9000PLU", .RecvCode = "880",
                         .Make = &PrgClass<tEcrPrgTecSL9000PLUV28>};

// A change type: its PLU layout's row, named and capable as "PLU Changes Only".
PrgTypeRow changeRow(const PrgTypeRow& plu, const char* cls, const PrgClassMaker* make)
{
    // This copies the whole PLU row, so codes, record size, fields, defaults, indexes and forms
    // stay the layout's own.
    PrgTypeRow r = plu;
    r.Class = cls;
    r.Name = "PLU Changes Only";
    r.Caps = kSN;
    r.Parent = plu.Class;
    r.Make = make;
    return r;
}
// kPluV23 and kPluV28 take field sets built at run time, so they are initialized in file order at
// startup. Each change row has to stay below the PLU row it copies.
const PrgTypeRow kPluChange = changeRow(kPlu, "tEcrPrgTecSL9000PLUChange", &PrgClass<tEcrPrgTecSL9000PLUChange>);
const PrgTypeRow kPluV23Change =
    changeRow(kPluV23, "tEcrPrgTecSL9000PLUV23Change", &PrgClass<tEcrPrgTecSL9000PLUV23Change>);
const PrgTypeRow kPluV28Change =
    changeRow(kPluV28, "tEcrPrgTecSL9000PLUV28Change", &PrgClass<tEcrPrgTecSL9000PLUV28Change>);

const PrgTypeRow kPluSale{.Class = "tEcrPrgTecSL9000PLUSale", .Name = "PLU Sale", .Code = "", .RecSize = 0,
                          .SendCap = 0, .RecvCap = 0, .Caps = EcrPrgMaint,
                          .DetailForm = "TfrmEcrPrgTecSL9000PLUSale", .MaintForm = kGrid, .Fields = kPluSaleFields,
                          .Parent = kFamily};

const PrgTypeRow kPluDeleteAll{.Class = "tEcrPrgTecSL9000PLUDeleteAll", .Name = "Delete All PLUs from Scale",
                               .Code = "790", .RecSize = 13, .SendCap = 1, .RecvCap = 1, .Caps = kSN,
                               .Fields = kDeleteAllFields, .DefaultRows = 1, .Parent = kFamily};
const PrgTypeRow kPluDeleteIndiv{.Class = "tEcrPrgTecSL9000PLUDeleteIndiv", .Name = "PLU Delete Indiv",
                                 .Code = "791", .RecSize = 10, .SendCap = 1, .RecvCap = 1, .Caps = kSN,
                                 .Fields = kDeleteIndivFields, .Parent = kFamily,
                                 .Make = &PrgClass<tEcrPrgTecSL9000PLUDeleteIndiv>};
// The 160 default rows take their Key, Code and Title from the per-row tables above.
const PrgTypeRow kSpeedKey{.Class = "tEcrPrgTecSL9000SpeedKey", .Name = "Speed Key", .Code = "780", .RecSize = 6,
                           .SendCap = 35, .RecvCap = 35, .Caps = kSM, .MaintForm = "TfrmEcrPrgTecSL9000SpeedKey",
                           .Fields = kSpeedKeyFields, .DefaultRows = kSpeedKeys, .Defaults = kSpeedKeyDefaults,
                           .Indexes = kSpeedKeyIndexes, .Parent = kFamily,
                           .Make = &PrgClass<tEcrPrgTecSL9000SpeedKey>};
const PrgTypeRow kVendor{.Class = "tEcrPrgTecSL9000Vendor", .Name = "Vendor", .Code = "786", .RecSize = 14,
                         .SendCap = 10, .RecvCap = 10, .Caps = kSM, .PrintForm = "TFrmEcrPrgTecSL9000VendorQr",
                         .DetailForm = "TfrmEcrPrgTecSL9000Vendor", .MaintForm = kGrid, .Fields = kVendorFields,
                         .DefaultRows = kVendors, .Defaults = kVendorDefaults, .Parent = kFamily};

// There is one change spec per PLU layout, each copying its layout's column prefix.
const PluChangeSpec kPlu10ChangeSpec = changeSpec(kPlu10Columns);
const PluChangeSpec kPlu23ChangeSpec = changeSpec(kPlu23Columns);
const PluChangeSpec kPlu28ChangeSpec = changeSpec(kPlu28Columns);

// All 16 type rows of the family, as pointers to this file's constants; the array is built once,
// on the first call.
std::span<const PrgTypeRow* const> Types()
{
    static const PrgTypeRow* const types[] = {&kDateTime,    &kDefault,         &kIngredient,     &kNumOfPLU,
                                              &kNutrition,   &kPlu,             &kPluChange,      &kPluDeleteAll,
                                              &kPluDeleteIndiv, &kPluSale,      &kPluV23,         &kPluV23Change,
                                              &kPluV28,      &kPluV28Change,    &kSpeedKey,       &kVendor};
    return types;
}

} // namespace Sl9000Programs
