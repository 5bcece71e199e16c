#pragma once
// The MA 1535 report types.
//
// The MA 1535 sends a report as a run of fixed lines, one line per block,
// with no block header and no trailer: the block is the line, offset 0
// first, and BlockNo is the line number. A line is what the MA 1535 driver
// stores: the 45-byte record and its two check bytes (47 data bytes), then
// filler that means nothing. Each line carries one item (a total, a count, a
// PLU); the line number alone says which.
//
// Values are packed BCD read with the family's reader (Ma1535Codec.h):
//   - unsigned: two digits a byte, nibbles above 9 counting as 10 to 15;
//   - signed: negative when the low nibble of the byte before the field is
//     1; a first byte 0x10 to 0x1F gives its low nibble alone;
//   - two bytes FF FF are 65535, signed or not.
// and stored divided by a factor (10000 for amounts, 1000, 100 or 10 for
// counts and quantities): exactly in a number or money field, rounded half
// to even in an integer field.
//
// A type is a row (Ma1535RptDesc): the TEC row (names, codes, forms), its
// fields with where each comes from (Ma1535Field), the primary key, the
// number field the line number fills, and the names looked up in the MA 1535
// program tables. One table of fields gives both the table definition and
// the decoder.
//
// How lines become rows:
//   department, hourly, in-drawer   one row a line, numbered by the line
//   PLU, PLU by group, PLU (acc.)   one row per two lines: an odd line
//                                   inserts it, the even line after it fills
//                                   the second and third prices
//   cashier                         54 lines a cashier, one row each,
//                                   numbered 1, 2, ... in the order sent
//   financial                       lines 1 to 70 fill the poll's one row
//   clerk sales                     one row a line, 40 lines a clerk
// Every poll writes one header row, on its first line: "Poll Type" "Z" for a
// reset (option 2 = 1), "X" otherwise, "Polled Area" "AREA 1".

#include "EcrRptTec.h"

#include <span>

namespace Ma1535Rpt {

// Where a field's value comes from (Ma1535Field::Line): a line number of
// the type's run of lines (1 = the first), or one of these.
enum : int8_t {
    kSetByType = 0,   // "Poll Id", numbers and names
    kEveryLine = -1,  // every line (one row a line)
    kFirstLine = -2,  // the odd line of a PLU pair
    kSecondLine = -3, // the even line of a PLU pair
};

struct Ma1535Field {
    const char* Name;
    FieldType Type;
    int8_t Line = kSetByType;
    uint8_t Offset = 0; // in the line
    uint8_t Len = 0;    // bytes of packed BCD
    bool Signed = false;
    int32_t Div = 1; // stored as the number / Div
};

// A name looked up in a program table of the model: the row whose primary
// key (its first field) is the BCD value at Offset (Len bytes), or the line
// number when Len is 0; "Undefined" when the program, its table, the row or
// the name is missing.
struct Ma1535Name {
    const char* Field;     // the report field that takes it
    const char* Program;   // class of the program
    const char* NameField; // in the program table
    uint8_t Offset = 0;
    uint8_t Len = 0;
};

struct Ma1535RptDesc {
    TecRptDesc Tec;
    std::span<const Ma1535Field> Fields = {}; // in table order
    std::span<const char* const> Key = {};    // the primary index
    const char* NumberField = nullptr;   // the line number, when the type keeps it
    std::span<const Ma1535Name> Names = {};
    bool Pairs = false;    // two lines a row (the PLU types)
    bool NoDialog = false; // no option dialog
};

} // namespace Ma1535Rpt

// The base of the MA 1535 report types: the line loop, the header row, the
// family's readers and the name lookups.
class tEcrRptTecMa1535 : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecMa1535, tEcrRptTec)
    tEcrRptTecMa1535();
    explicit tEcrRptTecMa1535(const Ma1535Rpt::Ma1535RptDesc& desc);

    const Ma1535Rpt::Ma1535RptDesc& Row() const { return *m_row; }

    int64_t BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned) const override;
    // len characters, each read as one hexadecimal digit ("0" to "9", "A" to
    // "F", "a" to "f"); any other character counts 0.
    virtual int64_t AsciiNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len) const;

    // The base line loop: the header on line 1, a row inserted for each
    // line (for each odd line of the PLU types; the even line edits it),
    // BufToRec, Post.
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    // The poll's header row (the line is not read).
    void ParseHeader(TableCursor& table, TEcrBlockBuf& buf) override;
    // The fields of the line BlockNo into the current row, with "Poll Id",
    // the number field and the names of the row.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void DefineTable(TableDef& def) const override;
    TClassRef GetOptFrmClass() const override;
    // "No Data Available" also when the poll is not there.
    void Present(bool print, int32_t pollId) override;
    void BeginSave(TableCursor& table) override;

protected:
    // Reads the fields that `line` (a line number, or kEveryLine, ...)
    // carries from the line into the current row.
    void ReadLine(TableCursor& table, const TEcrBlockBuf& buf, int line) const;
    // The name of `key` in the model's program `program`, its table opened
    // on first use and kept; "Undefined" when anything is missing.
    QString LookUpName(const char* program, const char* nameField, const QVariant& key);
    // The header row, written once per save.
    void HeaderOnce(TableCursor& table, TEcrBlockBuf& buf);
    bool HeaderDone = false;

private:
    const Ma1535Rpt::Ma1535RptDesc* m_row;
    struct NamesTable {
        QString Program;
        std::unique_ptr<TableCursor> Table;
    };
    std::vector<NamesTable> m_names;
};

// Types whose rows gather a fixed run of lines: the cashier (54 lines a row)
// and the financial report (70 lines, one row a poll). A run that the
// report does not complete stores no row and says so in SaveLog.
class tEcrRptTecMa1535Gathered : public tEcrRptTecMa1535 {
public:
    explicit tEcrRptTecMa1535Gathered(const Ma1535Rpt::Ma1535RptDesc& desc) : tEcrRptTecMa1535(desc) {}

    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;
    void EndSave(TableCursor& table) override;

protected:
    // Lines of one row.
    virtual int RunLength() const = 0;
    // True when the row is stored and the next line starts a new one.
    virtual bool RestartsAfterRun() const = 0;
    // What the first line of a row sets beyond its line fields.
    virtual void StartRow(TableCursor& table) = 0;

private:
    bool m_rowOpen = false; // a row inserted and not yet posted
    bool m_runDone = false; // the one row of the poll is stored
};

class tEcrRptTecMa1535Cashier : public tEcrRptTecMa1535Gathered {
    RUV_CLASS(tEcrRptTecMa1535Cashier, tEcrRptTecMa1535)
    tEcrRptTecMa1535Cashier();
    explicit tEcrRptTecMa1535Cashier(const Ma1535Rpt::Ma1535RptDesc& desc) : tEcrRptTecMa1535Gathered(desc) {}

    // The cashier being read: 1 for the first of a poll.
    int32_t CashierNo = 0;
    void BeginSave(TableCursor& table) override;

protected:
    int RunLength() const override { return 54; }
    bool RestartsAfterRun() const override { return true; }
    void StartRow(TableCursor& table) override;
};

class tEcrRptTecMa1535Financial : public tEcrRptTecMa1535Gathered {
    RUV_CLASS(tEcrRptTecMa1535Financial, tEcrRptTecMa1535)
    tEcrRptTecMa1535Financial();
    explicit tEcrRptTecMa1535Financial(const Ma1535Rpt::Ma1535RptDesc& desc) : tEcrRptTecMa1535Gathered(desc) {}

protected:
    int RunLength() const override { return 70; }
    bool RestartsAfterRun() const override { return false; }
    void StartRow(TableCursor& table) override;
};

// PLU sales by clerk: lines 1 to 40 are clerk 1's PLUs ("PLU Id" 1 to 40),
// lines 41 to 80 clerk 2's, and so on; each line is stored as it comes.
class tEcrRptTecMa1535PLUClerkSales : public tEcrRptTecMa1535 {
    RUV_CLASS(tEcrRptTecMa1535PLUClerkSales, tEcrRptTecMa1535)
    tEcrRptTecMa1535PLUClerkSales();

    int32_t ClerkNo = 1;
    void BeginSave(TableCursor& table) override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// The types that are their row alone (Parent: the class tree; Base: the C++ base).
#define RUV_MA1535_REPORT(Cls, Parent, Base)                                                                 \
    class Cls : public Base {                                                                                  \
        RUV_CLASS(Cls, Parent)                                                                                 \
        Cls();                                                                                                 \
        explicit Cls(const Ma1535Rpt::Ma1535RptDesc& desc) : Base(desc) {}                                     \
    };
RUV_MA1535_REPORT(tEcrRptTecMa1535CashierAcc, tEcrRptTecMa1535Cashier, tEcrRptTecMa1535Cashier)
RUV_MA1535_REPORT(tEcrRptTecMa1535FinancialAcc, tEcrRptTecMa1535Financial, tEcrRptTecMa1535Financial)
RUV_MA1535_REPORT(tEcrRptTecMa1535Dept, tEcrRptTecMa1535, tEcrRptTecMa1535)
RUV_MA1535_REPORT(tEcrRptTecMa1535DeptAcc, tEcrRptTecMa1535Dept, tEcrRptTecMa1535Dept)
RUV_MA1535_REPORT(tEcrRptTecMa1535Hourly, tEcrRptTecMa1535, tEcrRptTecMa1535)
RUV_MA1535_REPORT(tEcrRptTecMa1535InDrawer, tEcrRptTecMa1535, tEcrRptTecMa1535)
RUV_MA1535_REPORT(tEcrRptTecMa1535PLU, tEcrRptTecMa1535, tEcrRptTecMa1535)
RUV_MA1535_REPORT(tEcrRptTecMa1535PLUAcc, tEcrRptTecMa1535, tEcrRptTecMa1535)
RUV_MA1535_REPORT(tEcrRptTecMa1535PLUByGroup, tEcrRptTecMa1535PLU, tEcrRptTecMa1535PLU)
#undef RUV_MA1535_REPORT

// Registers the MA 1535 report classes, their printed forms and option dialog.
void RegisterMa1535Reports();
