#pragma once
// A TEC program type as data. A type is one TecPrgDesc row: its class name,
// PrgName, register code, record size, records per block in each direction,
// capabilities, forms, default rows and its fields. From the row come the
// table definition, BufToRec and RecToBuf; the type is registered under its
// class name at run time and created as a tEcrPrgTecDescribed, which answers
// every override from the row. A C++ class is written only for a type with
// behaviour of its own (a block parser, a change table, a field that no
// codec describes): it derives from tEcrPrgTecDescribed and hands its row to
// the constructor.
//
//   namespace TecGeneric {                           // (illustrative fields)
//   const TecPrgField kCashierFields[] = {
//       TecLayout::Position(),                      // "Number", not in the record
//       TecLayout::Text("Name", 0, 12),             // TEC text, 12 bytes at 0
//       TecLayout::Bcd("Code", 12, 2),              // packed BCD, unsigned
//       TecLayout::SignedBcd("Limit", 14, 4, FieldType::Money, 100),
//   };
//   constexpr TecPrgDesc kCashierName{"tEcrPrgTecCashierName", "Cashier", "PD", 18, 12, 12, 7,
//       "TFrmEcrPrgTecCashierNameQr", "TfrmEcrPrgTecCashier", "TFrmEcrPrgMntGrd", kCashierFields};
//   }
//   const TecPrgDesc* const kTypes[] = {&TecGeneric::kCashierName, ...};
//   RegisterTecPrgTypes(kTypes);
//
// A row without fields declares a type whose layout is not built yet: it is
// marked in the type catalogue and refuses every transfer with the
// catalogue's message.

#include "EcrCatalogue.h"
#include "EcrPrgTecDm.h"
#include "TableDefs.h"

#include <span>
#include <vector>

class TableField;

// How a field lies in the register record (TecPrgCodec.h).
enum class TecCodec : uint8_t {
    Position,  // not in the record: the record's place in the receive, 1, 2, 3, ...
    Bcd,       // packed BCD, Width bytes
    SignedBcd, // packed BCD with the sign in the last low nibble, Width bytes
    BinNum,    // ASCII decimal digits, Width bytes
    ExpNum,    // one-byte amount limit
    Text,      // TEC text, Width bytes
    Flag,      // bit Arg of the byte
    Bits,      // bits Arg .. Arg + Width - 1 of the two-digit ASCII number
    Byte,      // one raw byte, 0 to 255
    Date,      // BCD date of Width bytes in layout Arg (0 YYMMDD, 1 MMDDYY, 2 DDMMYY)
    Time,      // BCD time (hour * 100 + minute) of Width bytes
};

struct TecPrgField {
    const char* Name;
    FieldType Type;
    TecCodec Codec;
    int16_t Offset = 0; // in the record
    uint8_t Width = 0;  // bytes; the bit count of Bits
    uint8_t Arg = 0;    // the bit of Flag, the first bit of Bits, the layout of Date
    int32_t Scale = 1;  // the table holds the record's number / Scale
    int16_t Size = 0;   // characters of an Alpha field

    // Bytes of the record the field takes (0 for Position).
    constexpr int Bytes() const
    {
        switch (Codec) {
        case TecCodec::Position: return 0;
        case TecCodec::ExpNum:
        case TecCodec::Flag:
        case TecCodec::Byte: return 1;
        case TecCodec::Bits: return 2;
        default: return Width;
        }
    }
};

// The field builders a layout is written with.
namespace TecLayout {
constexpr TecPrgField Position(const char* name = "Number", FieldType type = FieldType::Long)
{
    return {name, type, TecCodec::Position};
}
constexpr TecPrgField Bcd(const char* name, int offset, int width, FieldType type = FieldType::Long, int32_t scale = 1)
{
    return {name, type, TecCodec::Bcd, int16_t(offset), uint8_t(width), 0, scale};
}
constexpr TecPrgField SignedBcd(const char* name, int offset, int width, FieldType type = FieldType::Long,
                                int32_t scale = 1)
{
    return {name, type, TecCodec::SignedBcd, int16_t(offset), uint8_t(width), 0, scale};
}
constexpr TecPrgField BinNum(const char* name, int offset, int width, FieldType type = FieldType::Long)
{
    return {name, type, TecCodec::BinNum, int16_t(offset), uint8_t(width)};
}
constexpr TecPrgField ExpNum(const char* name, int offset, FieldType type = FieldType::Long, int32_t scale = 1)
{
    return {name, type, TecCodec::ExpNum, int16_t(offset), 1, 0, scale};
}
constexpr TecPrgField Text(const char* name, int offset, int width)
{
    return {name, FieldType::Alpha, TecCodec::Text, int16_t(offset), uint8_t(width), 0, 1, int16_t(width)};
}
constexpr TecPrgField Flag(const char* name, int offset, int bit)
{
    return {name, FieldType::Logical, TecCodec::Flag, int16_t(offset), 1, uint8_t(bit)};
}
constexpr TecPrgField Bits(const char* name, int offset, int firstBit, int count)
{
    return {name, FieldType::Short, TecCodec::Bits, int16_t(offset), uint8_t(count), uint8_t(firstBit)};
}
constexpr TecPrgField Byte(const char* name, int offset)
{
    return {name, FieldType::Short, TecCodec::Byte, int16_t(offset), 1};
}
constexpr TecPrgField Date(const char* name, int offset, int width, int layout)
{
    return {name, FieldType::Date, TecCodec::Date, int16_t(offset), uint8_t(width), uint8_t(layout)};
}
constexpr TecPrgField Time(const char* name, int offset, int width)
{
    return {name, FieldType::Time, TecCodec::Time, int16_t(offset), uint8_t(width)};
}
} // namespace TecLayout

struct TecPrgDesc {
    const char* Class;
    const char* Name;  // PrgName
    const char* Code;  // TecPrgCode, the register's program code
    int16_t RecSize;   // PrgRecSize
    int16_t SendCap;   // records per block sent
    int16_t RecvCap;   // records per block received
    tEcrPrgCapSet Caps;
    const char* PrintForm = nullptr; // form class names; nullptr: none
    const char* DetailForm = nullptr;
    const char* MaintForm = nullptr;
    std::span<const TecPrgField> Fields = {}; // empty: the layout is not built yet
    int16_t DefaultRows = 0; // rows numbered 1 .. n of a new table, the rest 0, False or empty
    bool Keyed = true;       // the primary index on the first field

    bool LaidOut() const { return !Fields.empty(); }
};

// The generic program class: every override from its row.
class tEcrPrgTecDescribed : public tEcrPrgTec, public IUnbuiltType {
public:
    // cls: the run-time class of a described type; a derived C++ class passes
    // nullptr and answers its own (RUV_CLASS).
    explicit tEcrPrgTecDescribed(const TecPrgDesc& desc, TClassRef cls = nullptr) : m_desc(&desc), m_class(cls) {}

    const TecPrgDesc& Desc() const { return *m_desc; }
    TClassRef ClassType() const override;

    QString PrgName() const override;
    QString GetTecPrgCode() const override;
    int16_t PrgRecSize() const override { return m_desc->RecSize; }
    int16_t MaxRecsInBlk(PrgDirection dir) const override
    {
        return dir == PrgDirection::Send ? m_desc->SendCap : m_desc->RecvCap;
    }
    tEcrPrgCapSet PrgCapSet() const override { return m_desc->Caps; }
    TClassRef PrintFormClass() const override;
    TClassRef DetailFormClass() const override;
    TClassRef MaintFormClass() const override;

    // The fields in row order, the primary index on the first (when Keyed).
    void DefineTable(TableDef& def) const override;
    // Every field of the record at pos; pos moves past the record.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;
    // DefaultRows rows numbered from 1.
    void FillDefaults(TableCursor& table) override;

    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;
    void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    // The catalogue's refusal while the layout is not built.
    QString NotAvailable() const override;

private:
    class BlockFields;
    void refuseUnbuilt() const;
    // Field i of the table: looked up once per block while a block is
    // built or parsed (BlockFields), by name otherwise.
    TableField& fieldAt(TableCursor& table, size_t i) const;

    const TecPrgDesc* m_desc;
    TClassRef m_class;
    TableCursor* m_bound = nullptr;
    std::vector<TableField*> m_fields;
};

// The class reference of a program form by its name (the screens that show
// it install themselves under that name); nullptr for nullptr.
TClassRef PrgFormClass(const char* name);

// Registers described types: a run-time class below tEcrPrgTec for each, a
// tEcrPrgTecDescribed as its instance, the program stream procedures; a type
// without a layout is marked in the catalogue. A type with a C++ class of its
// own registers that class with RegisterTecPrgClass.
void RegisterTecPrgTypes(std::span<const TecPrgDesc* const> types);
void RegisterTecPrgClass(const TecPrgDesc& desc, TClassRef cls, TObject* (*make)());
template <class T> void RegisterTecPrgClass(const TecPrgDesc& desc)
{
    RegisterTecPrgClass(desc, T::StaticClass(), [] () -> TObject* { return new T(); });
}

// Every registered row, in the order of registration.
std::span<const TecPrgDesc* const> TecPrgTypes();
// The row of a class name, or nullptr.
const TecPrgDesc* FindTecPrgType(const QString& className);
