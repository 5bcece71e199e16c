#pragma once
// The register data types shared by every program and report type: the
// block buffer and the register field codec of the function object.

#include "Classes.h"

#include <QVariantList>
#include <array>
#include <cstdint>
#include <functional>

class BlockFileReader;
class Database;
class TableCursor;
class TableDef;
class TObjectReader;
class TObjectWriter;

// Raised when a block's length does not fit the record layout.
class ERecMismatch : public Exception {
public:
    using Exception::Exception;
};
// "Block Size Mismatch, got: <len>  expecting: <expecting>"; a negative
// length (a block shorter than its frame) is given as 9999.
ERecMismatch BlockSizeMismatch(int32_t len, int64_t expecting);

// One block of register data. Positions are 0-based; any access outside
// 0..6000 raises "Range check error". Bytes past the loaded block read as zero.
class TEcrBlockBuf {
public:
    static constexpr int Size = 6001;

    TEcrBlockBuf() { m_bytes.fill(0); }
    explicit TEcrBlockBuf(const QByteArray& block) { Load(block); }

    // Copies a block in and zeroes the rest; a block longer than the buffer raises ERangeError.
    void Load(const QByteArray& block);
    void Clear() { m_bytes.fill(0); }
    // The first len bytes.
    QByteArray Left(int len) const;

    uint8_t& operator[](int i)
    {
        Check(i, 1);
        return m_bytes[size_t(i)];
    }
    uint8_t operator[](int i) const
    {
        Check(i, 1);
        return m_bytes[size_t(i)];
    }
    // Raises ERangeError unless pos .. pos+len-1 lies inside the buffer.
    static void Check(int pos, int len)
    {
        if (pos < 0 || len < 0 || pos + len > Size)
            throw ERangeError();
    }
    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }

private:
    std::array<uint8_t, Size> m_bytes;
};

// The record bytes of a received block as a family frames it: header bytes,
// the records, the end mark when the block ends the transfer (the byte just
// before the trailer; endMark -1: the framing has none), trailer bytes. A
// block shorter than its header and trailer gives a negative count (which
// RecsInThisBlock reports as 9999).
int32_t FramedRecordBytes(const TEcrBlockBuf& buf, int32_t blockLen, int header, int trailer, int endMark);

// Packed BCD, most significant byte first, tens digit in the high nibble; a
// signed field keeps its sign in the low nibble of the last byte (0xD
// negative, anything else positive). PackBcd raises ERangeError when the
// value has more digits than the field holds and touches nothing then; an
// unsigned field stores the magnitude.
int64_t UnpackBcd(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned);
void PackBcd(TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned, int64_t value);
// A date held as a number: layout 0 YYMMDD, 1 MMDDYY, 2 DDMMYY (any other:
// year, month and day 0). 0 is no date. With `century` a two-digit year
// below 90 is 20yy and the others 19yy; without, the year stays as it is.
// EConvertError for a date that cannot be encoded.
TDateTime DateFromBcdNumber(int64_t v, uint8_t layout, bool century);

enum class TTableType { ttDefault, ttParadox, ttDBase, ttFoxPro, ttASCII };

extern const QString CV_TEC_DATA; // the data alias

// The stream context key under which a model reader hands itself to the
// readers of its program and report objects (they become its owner).
extern const QString StreamedEcrKey;

// Common base of every program type and report type.
class tEcrFnct : public TComponent {
    RUV_CLASS(tEcrFnct, TComponent)
    using TComponent::TComponent;

    // The type's constructor, run on a plain instance by the model that
    // creates it and by the stream readers: links the owner (the model).
    // Program and report types extend it.
    virtual void Create(TComponent* owner) { SetOwner(owner); }

    int32_t BlockNo = 0;
    int32_t BlockLen = 0;
    std::array<int32_t, 10> Opts{};
    std::array<int64_t, 10> OptNums{};
    // The poll queue's job this work is done for (SavedJobs.h), set by the
    // driver before a poll or a receive: the mark its save leaves (for a
    // report part, the part's key, ReceivedReports.h); empty outside the
    // queue.
    QString JobKey;

    virtual uint16_t RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const;
    virtual TDateTime DateFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, uint8_t layout) const;
    virtual void DateToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, uint8_t layout, TDateTime date) const;
    virtual int64_t BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned) const;
    virtual void BcdNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned, int64_t value) const;
    virtual int BitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count) const;
    virtual void BitsToBuf(TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count, int value) const;
    virtual bool BoolFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t bit) const;
    virtual void BoolToBuf(TEcrBlockBuf& buf, int pos, uint8_t bit, bool value) const;
    virtual void StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s) const;
    virtual void StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s) const;
    virtual TDateTime TimeFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len) const;
    virtual void TimeToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, TDateTime time) const;

    virtual QString DataBaseName() const;
    virtual int16_t PrgRecSize() const { return 0; }
    virtual TTableType TableType() const { return TTableType::ttParadox; }
    virtual QString TableName() const { return ClassName(); }
    // The name of the table that holds the type's rows in the database
    // DataBaseName: TableName for a report, "<PrgId>.<TableName>" for a program.
    virtual QString DataTableName() const { return TableName(); }
    // Describes the type's table: its fields and indexes go into def, which
    // arrives named DataTableName() (a type may rename it "New;Old"). The
    // base adds nothing; every type that keeps rows overrides it.
    virtual void DefineTable(TableDef& def) const;
    // Defines the type's table, or brings it up to DefineTable's description
    // keeping its rows, through the schema engine. params[0] must be a Boolean
    // ("CheckTables invalid parameter" otherwise); params[1], when given, is
    // the folder of the database, else the database DataBaseName is used. A
    // definition that cannot be built or applied raises the engine's error.
    virtual void CheckTables(const QVariantList& params);
    virtual void FinishGroupSave() {}
    // Decodes one record of a received block into the table's current row.
    virtual void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos);

    int32_t GetOpt(int index) const;
    void SetOpt(int index, int32_t value);
    double GetOptNum(int index) const;
    void SetOptNum(int index, int64_t value);

protected:
    // The block loop of a receive or replay: every block of the file, to its
    // end, is loaded into one block buffer and handed to handle, with BlockNo
    // counting from 1 and BlockLen its length (a block of length 0 is counted,
    // not handed on). A file whose count is above 1 shows the "Save Progress"
    // meter, at BlockNo * 100 / count percent (100 at most).
    void ReplayBlocks(BlockFileReader& file, const std::function<void(TEcrBlockBuf&)>& handle);
};

// The database a table check works on: params[0] must be a Boolean
// ("CheckTables invalid parameter" otherwise); params[1], when given, is the
// database's folder, else the database of that name is taken.
Database& DatabaseOfCheck(const QVariantList& params, const QString& databaseName);

// Stream helpers shared by the program and report readers and writers.
// The options go out as the ten option numbers (floating-point values), then
// the ten integer options. Streams written before option numbers existed hold
// none: the reader then leaves them 0 and goes straight to the integers.
void WriteFnctOptions(const tEcrFnct& f, TObjectWriter& w);
void ReadFnctOptions(tEcrFnct& f, TObjectReader& r);
// Runs Create on a freshly read object with the model being read as owner
// (none when the stream has no such context); a Create that fails with that
// owner runs again without one.
void CreateInReadingContext(tEcrFnct& f, TObjectReader& r);
