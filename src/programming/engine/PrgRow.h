#pragma once
// A program type as data: one PrgTypeRow per type, of any register family.
//
// A row says everything in which the types of the families differ: the class
// name and the family base it derives from (Parent), the register's code (and
// a second code for the other direction), the record size and the records per
// block each way, the capabilities and forms, the fields of the record (each
// with a codec named in PrgCodec.h), the table's key and indexes, the default
// rows, the framing of the blocks (PrgFraming.h; the parent's when the row
// names none), how a receive loads the table (replace it, or update the rows
// by "Number"), a record that spans several blocks (record size per block)
// and the program sent next. Rows are written with designated initializers:
//
//   using namespace PrgLayout;                  // (illustrative fields)
//   const PrgField kClerkFields[] = {Bcd("Number", 0, 2), Field("Name", FieldType::Alpha, "tec1350.text", 2, 8)};
//   const PrgTypeRow kClerk{.Class = "tEcrPrgTec1350Clerk", .Name = "Clerk", .Code = "K",
//                           .RecSize = 10, .SendCap = 8, .RecvCap = 8, .Caps = kSRM,
//                           .MaintForm = "TfrmEcrPrgTec1350Clerk", .Fields = kClerkFields,
//                           .Parent = "tEcrPrgTec1350"};
//
// The table definition, the record conversion, the default rows, the blocks
// and the receive come from the row (tEcrPrgTecDescribed, PrgDescribed.h).
// A type with behaviour a row cannot say has a C++ class as well; the row
// names it (.Make = &PrgClass<T>, PrgDescribed.h). Registration: PrgTypes.h.

#include "EcrPrgUnit.h"
#include "TableDefs.h"

#include <span>

class tEcrPrgTecDescribed;
struct PrgFraming;

// A codec by its name ("bcd", "text", "tec1350.text"; PrgCodec.h).
struct PrgCodecName {
    const char* Name = nullptr;
    constexpr PrgCodecName() = default;
    constexpr PrgCodecName(const char* name) : Name(name) {}
    friend constexpr bool operator==(PrgCodecName a, PrgCodecName b)
    {
        if (!a.Name || !b.Name)
            return a.Name == b.Name;
        const char* x = a.Name;
        const char* y = b.Name;
        for (; *x && *x == *y; ++x, ++y) {
        }
        return *x == *y;
    }
};

// The texts of a column the record keeps as a one-byte code (codec "choice"):
// code i is Texts[i]. A text that is none of them (compared exactly) goes out
// as the code Other, and a code past the texts reads as Texts[Other].
struct PrgChoices {
    std::span<const char* const> Texts;
    uint8_t Other = 0;
};

// One field of a record and its table column.
struct PrgField {
    const char* Name;   // the table column
    FieldType Type;     // the column's type
    PrgCodecName Codec; // how the value lies in the record
    int16_t Offset = 0; // in the record
    uint8_t Width = 0;  // bytes, for the codecs whose width varies; the bit count of "bits"
    uint8_t Arg = 0;    // what the codec makes of it: a bit, a first bit, a date layout, a digit
    int32_t Scale = 1;  // the column holds the record's number / Scale
    int16_t Size = 0;   // characters of an Alpha column
    const char* Ref = nullptr; // another column the codec reads, where it says so
    const PrgChoices* Choices = nullptr; // the texts of a "choice" field
    bool Required = false; // an empty column cannot be converted: a row without it stops the send
};

// A value the default rows take besides 0, False and empty: one for every
// row (Value, or Text for a text), per row (PerRow[n - 1] for row n, Value
// beyond; PerRowText[n - 1] for a text, Text beyond or where it is null),
// the row's number n (RowNumber), or the moment the table is made (Now).
// Empty leaves the field empty instead (a time the user has to enter).
struct PrgDefault {
    const char* Field;
    double Value = 0;
    const char* Text = nullptr;
    std::span<const int32_t> PerRow = {};
    bool RowNumber = false;
    bool Now = false;
    std::span<const char* const> PerRowText = {};
    bool Empty = false;
};

// A secondary index: its name and its fields ("Link-Dept;PLU Code").
struct PrgIndex {
    const char* Name;
    const char* Fields;
    bool CaseInsensitive = true;
    bool Unique = false;
};

// One block's record of a row that is sent as one record in each of several
// blocks (the rate table: 81 bytes of rates, then 200 of amounts). Bytes are
// taken from the row's record in turn; RecvCap is the block's record count a
// receive accepts; Announced the record size the driver announces.
struct PrgBlockRecord {
    int16_t Bytes;
    int16_t RecvCap = 1;
    int16_t Announced = 0; // 0: Bytes
};

// How a receive loads the table.
enum class PrgLoad : uint8_t {
    Replace,        // the table is emptied and gets a row per record
    UpdateByNumber, // the row whose first field ("Number") is the record's place is updated;
                    // the table first gets back each of its default rows it lacks (an
                    // emptied table all of them), so a receive leaves the full set; a
                    // record past the default rows is skipped; no row is removed
};

// The table's key on KeyFields (the first field when none are named).
enum class PrgKey : uint8_t {
    Unique,    // the primary index
    Repeating, // an index "Value" that is not unique: equal records are all kept, in their order;
               // a send goes in its order, equal records in the order they came
    None,      // no index
};

// The C++ class of a type with behaviour of its own (PrgDescribed.h).
struct PrgClassMaker {
    TClassRef (*StaticClass)();
    tEcrPrgTecDescribed* (*Make)(const struct PrgTypeRow& row);
};

struct PrgTypeRow {
    const char* Class;
    const char* Name;  // PrgName
    const char* Code;  // the register's code (the sending code when RecvCode is set)
    int16_t RecSize;   // PrgRecSize
    int16_t SendCap;   // records per block sent
    int16_t RecvCap;   // records per block received
    tEcrPrgCapSet Caps;
    const char* PrintForm = nullptr; // form class names; nullptr: none
    const char* DetailForm = nullptr;
    const char* MaintForm = nullptr;
    std::span<const PrgField> Fields = {}; // empty: the layout is not built yet
    int16_t DefaultRows = 0;               // rows of a new table: numbered 1 .. n when the first field is
                                           // the position number, else 0, False and empty
    std::span<const PrgDefault> Defaults = {};
    PrgKey Key = PrgKey::Unique;
    const char* KeyFields = nullptr; // "PLU Code;Number"; nullptr: the first field
    std::span<const PrgIndex> Indexes = {};
    const char* Parent = nullptr;          // the family base or type above it; nullptr: tEcrPrgTec
    const PrgFraming* Framing = nullptr;   // nullptr: the parent's (the generic TEC framing at the top)
    const char* RecvCode = nullptr;        // the code of a receive (option 0 is 0), where it differs
    uint8_t CodeByte = 0;                  // PrgCode
    std::span<const PrgBlockRecord> BlockRecords = {}; // a row over several blocks; empty: a record a row
    int32_t RecordCount = -1;              // PrgRecordCount when it is fixed; -1: the table's rows
    PrgLoad Load = PrgLoad::Replace;
    const char* Next = nullptr;            // the program sent or received next over the same line
    const PrgClassMaker* Make = nullptr;   // the type's C++ class; nullptr: tEcrPrgTecDescribed

    bool LaidOut() const { return !Fields.empty(); }
};

// A family of types: the base class its Parts name (tEcrPrgTec1350), the
// class above it, and the framing its types take unless their row names one.
struct PrgFamilyRow {
    const char* Class;
    const char* Parent = nullptr; // nullptr: tEcrPrgTec
    const PrgFraming* Framing = nullptr;
};

// The field builders a layout is written with. Numbers: the column holds the
// record's number / scale (amounts: FieldType::Money, 100).
namespace PrgLayout {
constexpr PrgField Field(const char* name, FieldType type, PrgCodecName codec, int offset, int width = 0, int arg = 0,
                         int32_t scale = 1, const char* ref = nullptr)
{
    return {name, type, codec, int16_t(offset), uint8_t(width), uint8_t(arg), scale,
            int16_t(type == FieldType::Alpha ? width : 0), ref};
}
// Not in the record: the record's place in the receive, 1, 2, 3, ... (from
// `first`: 0 for the types that number from 0).
constexpr PrgField Position(const char* name = "Number", FieldType type = FieldType::Long, int first = 1)
{
    return {name, type, "position", 0, 0, uint8_t(1 - first)};
}
// A field whose column must hold a value for its row to be sent: an empty
// one stops the send, naming the row and the field.
constexpr PrgField Required(PrgField field)
{
    field.Required = true;
    return field;
}
// Not in the record: kept on the PC only (a receive leaves it empty).
constexpr PrgField Kept(const char* name, FieldType type, int size = 0)
{
    return {name, type, "kept", 0, 0, 0, 1, int16_t(size)};
}
constexpr PrgField Bcd(const char* name, int offset, int width, FieldType type = FieldType::Long, int32_t scale = 1)
{
    return {name, type, "bcd", int16_t(offset), uint8_t(width), 0, scale};
}
constexpr PrgField SignedBcd(const char* name, int offset, int width, FieldType type = FieldType::Long,
                             int32_t scale = 1)
{
    return {name, type, "sbcd", int16_t(offset), uint8_t(width), 0, scale};
}
constexpr PrgField BinNum(const char* name, int offset, int width, FieldType type = FieldType::Long,
                          int32_t scale = 1)
{
    return {name, type, "binnum", int16_t(offset), uint8_t(width), 0, scale};
}
constexpr PrgField ExpNum(const char* name, int offset, FieldType type = FieldType::Long, int32_t scale = 1)
{
    return {name, type, "expnum", int16_t(offset), 1, 0, scale};
}
constexpr PrgField Text(const char* name, int offset, int width)
{
    return {name, FieldType::Alpha, "text", int16_t(offset), uint8_t(width), 0, 1, int16_t(width)};
}
constexpr PrgField Flag(const char* name, int offset, int bit)
{
    return {name, FieldType::Logical, "flag", int16_t(offset), 1, uint8_t(bit)};
}
constexpr PrgField Bits(const char* name, int offset, int firstBit, int count)
{
    return {name, FieldType::Short, "bits", int16_t(offset), uint8_t(count), uint8_t(firstBit)};
}
constexpr PrgField Byte(const char* name, int offset, FieldType type = FieldType::Short)
{
    return {name, type, "byte", int16_t(offset), 1};
}
constexpr PrgField Date(const char* name, int offset, int width, int layout)
{
    return {name, FieldType::Date, "date", int16_t(offset), uint8_t(width), uint8_t(layout)};
}
constexpr PrgField Time(const char* name, int offset, int width)
{
    return {name, FieldType::Time, "time", int16_t(offset), uint8_t(width)};
}
// A text column of `size` characters kept in the record as the one-byte code
// of its text among `choices`.
constexpr PrgField Choice(const char* name, int offset, const PrgChoices& choices, int size)
{
    return {name, FieldType::Alpha, "choice", int16_t(offset), 1, 0, 1, int16_t(size), nullptr, &choices};
}
} // namespace PrgLayout

// The names the generic TEC family's code was written with.
using TecPrgField = PrgField;
using TecPrgDesc = PrgTypeRow;
namespace TecLayout = PrgLayout;
namespace TecCodec {
inline constexpr PrgCodecName Position{"position"};
inline constexpr PrgCodecName Kept{"kept"};
inline constexpr PrgCodecName Bcd{"bcd"};
inline constexpr PrgCodecName SignedBcd{"sbcd"};
inline constexpr PrgCodecName BinNum{"binnum"};
inline constexpr PrgCodecName ExpNum{"expnum"};
inline constexpr PrgCodecName Text{"text"};
inline constexpr PrgCodecName Flag{"flag"};
inline constexpr PrgCodecName Bits{"bits"};
inline constexpr PrgCodecName Byte{"byte"};
inline constexpr PrgCodecName Date{"date"};
inline constexpr PrgCodecName Time{"time"};
} // namespace TecCodec
