#pragma once
// The TEC report base and the generic TEC report types.
//
// A TEC report arrives as blocks. Every block that carries report data has
// the character "1" at offset 4 (others are ignored); block 1 of a poll is
// the header block and carries no records; records come in blocks 2 onward,
// record i (from 0) at 30 + i * record size; the last 3 bytes are a trailer.
// The end block has "E" at offset 12 (the block kind) and carries records too.
//
// Header block:                       End block:
//   9      poll letter X, Z, R or V     BlockLen - 10  Z counter, 2 bytes BCD
//   12     2 bytes BCD: "Misc Info 1"   (BlockLen - 26 for the cashier types)
//   14     1 byte: "Misc Info 2"
//   16-39  text: "Misc Data 1"
//   20     year, 2 bytes BCD; 22 month; 23 day
//   27     3 bytes BCD: "Misc Info 3" (the register number)
//   BlockLen - 10  Z counter
//
// Totals come as 16-byte items: a 5-byte prefix (which some types read to
// tell items apart), the amount (AmountWidth bytes, signed packed BCD) and
// the count (CountWidth bytes). Signed BCD keeps its sign in the low nibble
// of the last byte: 0xD negative, anything else positive.
//
// A report type is a row (TecRptDesc, below) with a class for what it does
// with its records: the class derives from tEcrRptTecDescribed, which
// answers RptName, RptCode, the request code (GetTecRptCode; the poll asks
// for the letter of RequestLetter followed by it), PrgRecSize,
// GetMaxRecsInBlk, the printed form, the option dialog, DefineTable, the
// consolidation lists, the names program and the item widths from the row,
// and declares
//   BufToRec         one record into the appended row; a record it does not
//                    know is dropped with table.Cancel()
//   StartPoll        (optional) resets what it carries from record to record
//   ProcessBlock     (optional) a block loop of its own, which starts with
//                    BeginBlock
// reading its records with the readers here (AmtCntFromBuf, BcdNumFromBuf,
// StrFromBuf, DateFromBuf, BoolFromBuf) or from data: a table of TecColumn
// (below) for records whose values lie at fixed offsets, or a table of total
// items (EcrRptTecItems.h) for totals in 16-byte slots; from either table
// come both the type's table and its decoder.

#include "EcrRptUnit.h"
#include "ObjPerst.h"
#include "TableDefs.h"
#include "TecTransfer.h"

#include <memory>
#include <optional>
#include <span>

class TableField;

// What AmtCntFromBuf leaves out of a total item.
enum TotalItemFlag : uint8_t { SkipCount = 1, SkipAmount = 2 };
using TotalItemFlags = uint8_t;

// One column of a TEC report table and the record value that fills it. A
// type lists its columns in table order; DefineTecColumns makes the table of
// them and tEcrRptTec::ReadColumns reads a record's values into them.
struct TecColumn {
    const char* Name;
    FieldType Type;
    int Size = 0;               // characters of an Alpha column
    const char* Kinds = nullptr; // the record kinds that carry the value
                                 // (the type's tags, as a rule the record's
                                 // byte 0); nullptr: set by the type itself
    int Offset = 0;              // in the record
    int Len = 0;                 // bytes of packed BCD
    bool Signed = false;
    int32_t Div = 1;             // stored as the number / Div
};
using TecColumns = std::span<const TecColumn>;

// The table of the columns, its primary index on the columns numbered
// (from 1) in `primary`.
void DefineTecColumns(TableDef& def, TecColumns columns, std::initializer_list<int> primary);

class tEcrRptTec : public tEcrRpt, public ITecReport {
    RUV_CLASS(tEcrRptTec, tEcrRpt)
    tEcrRptTec() = default;

    // A block's 30 header bytes (its first record starts there), its 3
    // trailer bytes, and the bytes of a block that are no records.
    static constexpr int16_t HeaderLen = 30;
    static constexpr int16_t TrailerLen = 3;
    static constexpr int16_t FrameLen = HeaderLen + TrailerLen;

    // The block kind of the last accepted block ("E" on the end block).
    QString BlockKind;
    // Byte widths of a total item's count and amount (5 and 6 in the generic types).
    int32_t CountWidth = 0;
    int32_t AmountWidth = 0;

    // (len - 33) records of recSize, at most maxRecs; ERecMismatch otherwise
    // ("Block Size Mismatch, got: <len - 33>  expecting: <recSize * maxRecs>").
    uint16_t RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const override;
    // Packed BCD as the registers send it (no special values).
    int64_t BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned) const override;
    // A BCD date of layout 0 (YYMMDD), 1 (MMDDYY) or 2 (DDMMYY), the year as
    // it stands (no century); 0 for no date; EConvertError for an impossible one.
    TDateTime DateFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, uint8_t layout) const override;
    // The bytes as they are, one character per byte.
    void StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s) const override;

    TClassRef GetOptFrmClass() const override;
    // The block loop: BeginBlock, then the records of every block after the
    // header block are appended, one row each (AppendRows).
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;

    // The owner model's block size over the record size (0 for the TEC models).
    virtual int16_t GetMaxRecsInBlk() const;
    // Block 1: the poll's header row; the end block: its Z counter.
    virtual void ParseHeader(TableCursor& table, TEcrBlockBuf& buf);
    // Bytes taken off the block length before counting, added to each record's offset.
    virtual int16_t ExtraTrailerLen() const { return 0; }
    virtual int16_t ExtraHeaderLen() const { return 0; }
    // The request code (ITecReport, the TEC driver's request).
    QString GetTecRptCode() const override { return {}; }
    QString TecRptCode() const { return GetTecRptCode(); }

    // The poll letter of options 1 (area) and 2 (mode): "X" daily read,
    // "Z" daily reset, "R" periodic read, "V" periodic reset (ITecReport).
    QString RequestLetter() const override;
    // The polled registers as text: "Stand Alone Register" for a stand-alone
    // register (option 3 = 0), else "Master   ", "Backup Master   " and the
    // numbers 3 to 16 (each followed by three blanks) of option 7.
    QString RegisterList() const;

    // The values of the columns that records of kind `kind` carry, read from
    // the record at pos into the current row (see TecColumn). Bytes past the
    // block's records read as zeros.
    void ReadColumns(TableCursor& table, const TEcrBlockBuf& buf, int pos, TecColumns columns, char kind) const;
    // A packed BCD number at pos into a field: number / div, exact for a
    // money or number field, rounded half to even for an integer field.
    void BcdToField(TableField& field, const TEcrBlockBuf& buf, int pos, int len, bool isSigned,
                    int32_t div = 1) const;

    // The program whose table names the report's codes (departments, PLUs,
    // salespeople, ...); none in the base.
    virtual QString NamesProgramClass() const { return {}; }
    // "tEcrPrgTec" + the owner model's name + suffix for a model named in
    // `models`, else with `other` in place of the name ("tEcrPrgTecFs1650PLU").
    QString ModelProgramClass(const char* suffix, std::initializer_list<const char*> models, const char* other) const;
    // That program's table of the owner model, open in its primary order;
    // nothing without a model, the program or its table.
    std::unique_ptr<TableCursor> OpenNamesTable() const;
    // The same for the owner model's program of class `prgClass`.
    std::unique_ptr<TableCursor> OpenProgramTable(const QString& prgClass) const;

    // One total item at pos into the current row: "<name> Amount" and
    // "<name> Count" (either left out by flags) get the BCD amount / amtDiv
    // and count / cntDiv; pos moves past the whole item. The quotient is
    // exact for a money or number field; an integer field gets it rounded
    // half to even, in integer arithmetic.
    void AmtCntFromBuf(TableCursor& table, const TEcrBlockBuf& buf, int16_t& pos, const QString& name,
                       TotalItemFlags flags, int32_t cntLen, int32_t amtLen, int32_t cntDiv, int32_t amtDiv) const;

protected:
    // Block 1 of every poll, before its header is read: resets what the type
    // carries from record to record. Empty in the base.
    virtual void StartPoll() {}
    // Whether the end block sets the header's Z counter (types whose counter
    // stays as block 1 gave it answer false).
    virtual bool ZCounterFromEndBlock() const { return true; }

    // True for a block that carries report data: "1" at offset 4, and not a
    // reset with "Clear Data Only". A type that reads every block says so here.
    virtual bool AcceptBlock(const TEcrBlockBuf& buf) const;
    // The steps every TEC block loop starts with: accepts the block, keeps
    // its kind, starts the poll on block 1 (StartPoll, ParseHeader) and
    // updates the Z counter on the end block (unless ZCounterFromEndBlock
    // says no). True when the block's records are to be read: an accepted
    // block after the header block, of a poll that has its header row (data
    // without one raises).
    bool BeginBlock(TableCursor& table, TEcrBlockBuf& buf);
    // Appends `rows` rows, row r from the record at 30 + r * stride +
    // ExtraHeaderLen: Append, BufToRec, Post (unless BufToRec dropped it).
    void AppendRows(TableCursor& table, TEcrBlockBuf& buf, int rows, int stride);
    // The block loop of a type whose one row per poll is gathered from one
    // record a block, the block's whole data area, in blocks 2 to lastBlock
    // (see GatherItems, EcrRptTecItems.h): BeginBlock; the block's size is
    // checked; BufToRec reads the record of a block up to lastBlock, the row
    // appended before lastBlock's and posted after it. A block without a
    // record, or after lastBlock, is not read.
    void GatherBlocks(TableCursor& table, TEcrBlockBuf& buf, int lastBlock);
    // The names table for lookups while a poll is stored: opened on the
    // first call of each poll (null when there is none).
    TableCursor* PollNamesTable();
    // The option dialog: form1450 for the models "Fs1450" and "Ma1450" (or
    // "Ma1450" alone), `other` for the rest.
    TClassRef OptFormByModel(const char* form1450, const char* other, bool ma1450Only = false) const;
    // "Z Counter" of this replay's header row (PollId); nothing before one.
    void SetPollZCounter(int64_t counter);

private:
    void endBlockZCounter(TEcrBlockBuf& buf);
    std::unique_ptr<TableCursor> m_pollNames;
    bool m_pollNamesOpened = false;
};

// The text of the "Name" (or nameField) of the row of `names` whose primary
// key is `key`; "Undefined" when there is no table, no such row or no name.
QString NameFromTable(TableCursor* names, const QVariant& key, const QString& nameField = QStringLiteral("Name"));

// The register's date in a header block (year at 20, month 22, day 23),
// clamped: a year below 1 becomes 1, a month of 0 or above 12 becomes 1, a day
// of 0 or above 31 becomes 1. Nothing when the clamped date still does not exist.
std::optional<TDateTime> TecHeaderDate(const tEcrFnct& f, const TEcrBlockBuf& buf);

// ---- report types as rows ----------------------------------------------------
//
// A TEC report type as data, the report side of TecPrgDesc (TecPrgDesc.h).
// A type is one TecRptDesc row: its class name, RptName, report code,
// request code, record size and records per block, its printed form and
// option dialogs, its table (a TecColumn table, total items, or a definition
// of its own), the group, field and sum lists of consolidation, the program
// that names its codes, the widths of its total items and where its Z
// counter comes from. tEcrRptTecDescribed answers every one of those
// overrides from the row; a report type's own class adds only what it does
// with its records (BufToRec, a block loop of its own).
//
//   namespace {
//   const TecColumn kGroupColumns[] = {{"Poll Id", F::Long}, ...};
//   void defineGroupTable(TableDef& def) { DefineTecColumns(def, kGroupColumns, {1, 2, 3}); }
//   const TecRptDesc kGroupType{
//       .Class = "tEcrRptTecGroup", .Name = "Group", .RptCode = 42, .Code = "4", .RecSize = 16, .MaxRecs = 0,
//       .QrForm = "TQrEcrRptTecGroup", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTecX"},
//       .DefineTable = defineGroupTable, .GroupList = "GP Code;Data Type",
//       .FieldsList = "GP Code;GP TL Amount;...", .SumList = "GP TL Amount;...", .CountWidth = 5,
//       .AmountWidth = 6, .ZCounterFromEndBlock = false, .Columns = kGroupColumns, .ColumnRecSize = 16,
//   };
//   }
//   tEcrRptTecGroup::tEcrRptTecGroup() : tEcrRptTecDescribed(kGroupType) {}
//
// Its class is registered with RegisterTecRptClass<T>(), which also lists
// the row in TecRptTypes().

// The option dialog: Form1450 for the models "Fs1450" and "Ma1450" (or
// "Ma1450" alone), Other for the rest; without Form1450, Other for all.
struct TecRptOptForms {
    const char* Form1450 = nullptr;
    const char* Other = nullptr;
    bool Ma1450Only = false;
};

struct TecRptDesc {
    const char* Class = nullptr;
    const char* Name = nullptr; // RptName
    uint8_t RptCode = 0;
    const char* Code = nullptr; // the request code (GetTecRptCode)
    int16_t RecSize = 0;        // PrgRecSize; 0: the block's whole data area
    int16_t MaxRecs = 0;        // GetMaxRecsInBlk; 0: the whole records of the block at hand
    const char* QrForm = nullptr; // the printed form
    TecRptOptForms OptForms = {};
    void (*DefineTable)(TableDef&) = nullptr; // the table
    const char* GroupList = nullptr; // consolidation lists, ";"-separated; nullptr: none
    const char* FieldsList = nullptr;
    const char* SumList = nullptr;
    const char* NamesProgram = nullptr; // the program whose table names the codes
    int8_t CountWidth = 0;   // bytes of a total item's count and amount
    int8_t AmountWidth = 0;
    bool ZCounterFromEndBlock = true;
    // The columns the records fill, for a type that reads by columns, and
    // the size of the records they lie in.
    TecColumns Columns = {};
    int16_t ColumnRecSize = 0;
};

class tEcrRptTecDescribed : public tEcrRptTec {
public:
    explicit tEcrRptTecDescribed(const TecRptDesc& desc) : m_desc(&desc) {}
    const TecRptDesc& Desc() const { return *m_desc; }

    // The item widths of the row.
    void Create(TComponent* owner) override;
    int16_t PrgRecSize() const override;
    int16_t GetMaxRecsInBlk() const override;
    uint8_t RptCode() const override { return m_desc->RptCode; }
    QString RptName() const override { return QLatin1String(m_desc->Name); }
    QString GetTecRptCode() const override { return QLatin1String(m_desc->Code); }
    TClassRef GetQrClass() const override;
    TClassRef GetOptFrmClass() const override;
    void DefineTable(TableDef& def) const override { m_desc->DefineTable(def); }
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;
    QString NamesProgramClass() const override { return QLatin1String(m_desc->NamesProgram); }

protected:
    bool ZCounterFromEndBlock() const override { return m_desc->ZCounterFromEndBlock; }

private:
    const TecRptDesc* m_desc;
};

// Every row registered with RegisterTecRptClass, in the order of registration.
std::span<const TecRptDesc* const> TecRptTypes();
void AddTecRptType(const TecRptDesc& desc);

// Registers a report class described by a row (its default constructor hands
// the row on) and lists the row.
template <class T> void RegisterTecRptClass()
{
    RegisterStreamable<T>({ReadEcrRpt}, {WriteEcrRpt});
    T probe;
    AddTecRptType(probe.Desc());
}

// The department report: one row per record, "Data Type" telling which
// total it holds (0 department gross sales, 1 GS2, 2 discount, 3 returns,
// 4 SCPN, 5 void/correction, 6 register negative, 7 department totals,
// 8 negative totals, 9 group, 10 group total, 11 main group, 12 main group
// total, 13 reset), "Code" the department (or 1000 + the group) it belongs to.
class tEcrRptTecDept : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecDept, tEcrRptTec)
    tEcrRptTecDept();

    // The code the following rows are stored under: a department line's
    // code, or 1000 + a group line's code. Reset at the start of every poll.
    int32_t CurrentCode = 0;

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;

    // The department names: the model's department program ("Fs1450",
    // "Ma1450", "Fs1650", "Ma1650" by the model's name).
    QString NamesProgramClass() const override;

protected:
    void StartPoll() override { CurrentCode = 0; }
};

// "tEcrRptTecDept.DB": 33 fields, primary index "Poll Id", "Number", "Code".
void DefineTecDeptTable(TableDef& def);

// Registers the TEC report classes (tEcrRptTec and the generic TEC report types).
void RegisterTecReports();
