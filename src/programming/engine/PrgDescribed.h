#pragma once
// The class of every program type written as a row (PrgRow.h): it answers
// each override from its row. A type with behaviour a row cannot say (a
// clock, a marker byte, a change table) has a C++ class as well, derived from
// tEcrPrgTecDescribed, constructed from its row and named by it:
//
//   class tEcrPrgTecDateTime : public tEcrPrgTecDescribed {
//       RUV_PRG_CLASS(tEcrPrgTecDateTime)          // its place in the class tree is the row's
//   public:
//       using tEcrPrgTecDescribed::tEcrPrgTecDescribed;
//       void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;
//   };
//   const PrgTypeRow kDateTime{.Class = "tEcrPrgTecDateTime", ..., .Make = &PrgClass<tEcrPrgTecDateTime>};
//
// Registration (PrgTypes.h) builds the class's place in the tree below the
// row's Parent; RUV_PRG_CLASS answers that class.

#include "EcrCatalogue.h"
#include "EcrPrgTecDm.h"
#include "PrgRow.h"

#include <memory>
#include <optional>
#include <vector>

class TableField;
struct PrgCodec;
struct PrgPlan;

class tEcrPrgTecDescribed : public tEcrPrgTec, public IUnbuiltType {
public:
    // cls: the run-time class of the type; nullptr: the class registration
    // built for the row (tEcrPrgTec for a row that is not registered).
    explicit tEcrPrgTecDescribed(const PrgTypeRow& row, TClassRef cls = nullptr);
    ~tEcrPrgTecDescribed() override;

    const PrgTypeRow& Desc() const { return *m_row; }
    const PrgTypeRow& Row() const { return *m_row; }
    const PrgFraming& Framing() const;
    TClassRef ClassType() const override;

    QString PrgName() const override;
    // Code, or RecvCode while option 0 is 0 (the scale driver sets it to 1 for a send).
    QString GetTecPrgCode() const override;
    uint8_t PrgCode() const override { return m_row->CodeByte; }
    int16_t PrgRecSize() const override { return m_row->RecSize; }
    int16_t MaxRecsInBlk(PrgDirection dir) const override
    {
        return dir == PrgDirection::Send ? m_row->SendCap : m_row->RecvCap;
    }
    tEcrPrgCapSet PrgCapSet() const override { return m_row->Caps; }
    TClassRef PrintFormClass() const override;
    TClassRef DetailFormClass() const override;
    TClassRef MaintFormClass() const override;
    TClassRef NextPrgToSend() const override;
    int32_t PrgRecordCount() override;
    int16_t SendRecSize(int32_t blockNo) const override;

    // The fields in row order, the key and the indexes.
    void DefineTable(TableDef& def) const override;
    // The program's table object; a table keyed on a repeating value
    // (PrgKey::Repeating) is kept in that key's order, equal ones in the
    // order they came.
    void NewTableObj() override;
    // Every field of the record at pos; pos moves past the record.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    // Every field into the record at pos. A field the register cannot take
    // raises ERangeError naming it: an empty Required field, a value out of
    // its range, or a text whose codec refuses a character it has no code for.
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;
    // DefaultRows rows: the position number 1 .. n (when the first field is
    // one), every other field 0, False or empty (00:00 for a time of day),
    // then the row's Defaults.
    void FillDefaults(TableCursor& table) override;
    // Replace: the table is emptied. UpdateByNumber: the default rows the
    // table lacks are added, so the records find every row of their places.
    void BeginReceive(TableCursor& table) override;

    // The blocks as the framing lays them out; a table keyed on a repeating
    // value (PrgKey::Repeating) goes out in the order of its key, whatever
    // order a screen left it in.
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;
    void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    // The catalogue's refusal while the layout is not built.
    QString NotAvailable() const override;

    // The packing check of the screens: whether the row's value of a column
    // goes into the record as it stands. Nothing when it does (or the record
    // has no such field); otherwise an empty text for a value out of the
    // record's range, or the characters of a text the register has no code for.
    std::optional<QString> RefusedValue(TableCursor& row, const QString& column);
    // What a screen says of a value RefusedValue finds out of range, the
    // field named by its label: "Secret Code is out of the register's range
    // (0 to 99)." (PrgOutOfRangeMessage).
    QString OutOfRangeMessage(const QString& column, const QString& label) const;

protected:
    void TakeRecord(TableCursor& table, TEcrBlockBuf& buf, int index, int pos) override;
    // Goes to the row of the record being read (its first field equal to
    // RecvNumber()), through the table's key when the table is in that
    // field's order; false when the table has no such row.
    bool FindRecvRow(TableCursor& table) { return FindRecvRow(table, RecvNumber()); }
    // The same for the row whose first field is `number`.
    bool FindRecvRow(TableCursor& table, int32_t number);
    // The codec of field i of the row.
    const PrgCodec& CodecOf(size_t i) const;

private:
    class BlockFields;
    void refuseUnbuilt() const;
    // The default rows 1 .. DefaultRows but those numbered n where kept[n].
    void appendDefaultRows(TableCursor& table, const std::vector<bool>& kept);
    // Field i of the table: looked up once per block while a block is
    // built or parsed (BlockFields), by name otherwise.
    TableField& fieldAt(TableCursor& table, size_t i) const;
    void fillPartBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len);
    void takePartBlock(TableCursor& table, TEcrBlockBuf& buf);

    const PrgTypeRow* m_row;
    TClassRef m_class;
    std::shared_ptr<const PrgPlan> m_plan;
    TableCursor* m_bound = nullptr;
    std::vector<TableField*> m_fields;
    std::unique_ptr<TEcrBlockBuf> m_parts; // a row's record over several blocks
};

// Whether the program's table keeps its rows: a receive updates them in
// place (PrgLoad::UpdateByNumber, one row per key or place), so no screen
// adds or deletes any.
bool PrgRowsFixed(const tEcrPrg* program);

// The C++ class of a type, for its row's Make.
template <class T> tEcrPrgTecDescribed* MakePrgObject(const PrgTypeRow& row)
{
    return new T(row);
}
template <class T> inline constexpr PrgClassMaker PrgClass{&T::StaticClass, &MakePrgObject<T>};

// The run-time class registration built for a type's row (PrgTypes.h).
TClassRef PrgTypeClass(const char* className);

// The class of a type's C++ class: the one registration built for its row,
// in the place the row gives it in the class tree.
#define RUV_PRG_CLASS(Class)                                                                                          \
public:                                                                                                               \
    static TClassRef StaticClass() { return PrgTypeClass(#Class); }                                                    \
    TClassRef ClassType() const override { return StaticClass(); }                                                    \
                                                                                                                      \
public:
