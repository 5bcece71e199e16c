#pragma once
// A small register model with one program type and two report types built
// on the program and report bases, a machine that owns it, and block
// builders for their layouts. Used by the tests of the bases and by their
// benchmark.
//
// Program "Test Item" (tEcrPrgTestItem): 12-byte records, 4 to a block:
//   0  Code   BCD 2 (unsigned)      5  Name   text 6
//   2  Price  BCD 3 (signed, cents) 11 Active bit 0
// Its table "<PrgId>.tEcrPrgTestItem": "Number" (its place in the receive),
// "Code", "Price" (Money), "Name", "Active".
//
// Report "Test Sales" (tEcrRptTestSales): block 1 starts with an 8-byte
// header (Z counter BCD 3, register date YYMMDD BCD 3, ROM BCD 2), then
// 10-byte records, up to 500 to a block:
//   0  Code   BCD 2   2  Count  BCD 3   5  Amount BCD 5 (signed, cents)
// Its table: "Poll Id", "Line", "Code", "Count", "Amount" (Money).
// "Test Media" (tEcrRptTestMedia) is the same layout in the table "TestMedia".

#include "EcrClasses.h"
#include "EcrModelUnit.h"
#include "ObjPerst.h"
#include "TableCursor.h"
#include "TableDefs.h"

#include <functional>
#include <vector>

class TTestMachine : public TComponent, public IPollMachine {
    RUV_CLASS(TTestMachine, TComponent)
    TTestMachine(QString id, int32_t store, int32_t number)
        : MachineId(std::move(id)), StoreNumber(store), MachineNumber(number)
    {
    }
    QString GetMachineId() const override { return MachineId; }
    int32_t GetStoreNumber() const override { return StoreNumber; }
    int32_t GetMachineNumber() const override { return MachineNumber; }
    QString MachineId;
    int32_t StoreNumber;
    int32_t MachineNumber;
};

// ---- the program type ---------------------------------------------------------

struct TestItem {
    int Code = 0;
    int64_t Price = 0; // cents
    QString Name;
    bool Active = false;
    bool operator==(const TestItem&) const = default;
};

class tEcrPrgTestItem : public tEcrPrg {
    RUV_CLASS(tEcrPrgTestItem, tEcrPrg)
    static constexpr int RecSize = 12;

    // Switches of the tests.
    static inline int DefaultRows = 0;          // rows FillDefaults appends
    static inline bool FailInDefaults = false;  // FillDefaults raises after its first row
    static inline bool ExtraField = false;      // the definition gains "Extra" (an upgrade)
    static inline int FillDefaultsCalls = 0;
    static inline int BeforeRecreateCalls = 0;

    QString PrgName() const override { return QStringLiteral("Test Item"); }
    int16_t PrgRecSize() const override { return RecSize; }
    int16_t MaxRecsInBlk(PrgDirection) const override { return 4; }

    void DefineTable(TableDef& def) const override
    {
        def.AddField("Number", FieldType::Long)
            .AddField("Code", FieldType::Long)
            .AddField("Price", FieldType::Money)
            .AddField("Name", FieldType::Alpha, 6)
            .AddField("Active", FieldType::Logical);
        if (ExtraField)
            def.AddField("Extra", FieldType::Alpha, 10);
        def.AddIndex("", "Number", IndexOption::Primary);
    }

    void BufToRec(TableCursor& t, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override
    {
        t.FieldByName("Number").SetAsInteger((BlockNo - 1) * MaxRecsInBlk(PrgDirection::Receive) + recIndex + 1);
        t.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, pos, 2, false));
        t.FieldByName("Price").SetAsFloat(double(BcdNumFromBuf(buf, pos + 2, 3, true)) / 100);
        QString name;
        StrFromBuf(buf, pos + 5, 6, name);
        t.FieldByName("Name").SetAsString(name);
        t.FieldByName("Active").SetAsBoolean(BoolFromBuf(buf, pos + 11, 0));
        pos = int16_t(pos + RecSize);
    }

    void RecToBuf(TEcrBlockBuf& buf, TableCursor& t, int16_t, int16_t& pos) override
    {
        BcdNumToBuf(buf, pos, 2, false, t.FieldByName("Code").AsInteger());
        BcdNumToBuf(buf, pos + 2, 3, true, std::llround(t.FieldByName("Price").AsFloat() * 100));
        StrToBuf(buf, pos + 5, 6, t.FieldByName("Name").AsString());
        BoolToBuf(buf, pos + 11, 0, t.FieldByName("Active").AsBoolean());
        pos = int16_t(pos + RecSize);
    }

    void TakeRecvBlock(TableCursor& t, TEcrBlockBuf& buf) override
    {
        const int n = RecsInThisBlock(BlockLen, RecSize, MaxRecsInBlk(PrgDirection::Receive));
        int16_t pos = 0;
        for (int i = 0; i < n; ++i) {
            t.Append();
            BufToRec(t, buf, int16_t(i), pos);
            t.Post();
        }
    }

    // Goes on filling the block in buf from len on with the rows from the
    // table's current row; a full block is handed out as it is.
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& t, int32_t& len) override
    {
        if (t.IsEmpty() || t.Eof()) {
            len = 0;
            return;
        }
        int16_t pos = int16_t(len);
        int16_t i = 0;
        while (!t.Eof() && pos + RecSize <= RecSize * MaxRecsInBlk(PrgDirection::Send)) {
            RecToBuf(buf, t, i++, pos);
            t.Next();
        }
        len = pos;
        ++blockNo;
    }

    void FillDefaults(TableCursor& t) override
    {
        ++FillDefaultsCalls;
        for (int i = 1; i <= DefaultRows; ++i) {
            t.Append();
            t.FieldByName("Number").SetAsInteger(i);
            t.Post();
            if (FailInDefaults)
                throw Exception(QStringLiteral("No default rows"));
        }
    }
    void BeforeRecreate(TableCursor&) override { ++BeforeRecreateCalls; }

    static void Reset()
    {
        DefaultRows = 0;
        FailInDefaults = false;
        ExtraField = false;
        FillDefaultsCalls = 0;
        BeforeRecreateCalls = 0;
    }
};

// One block of item records.
inline QByteArray ItemBlock(const std::vector<TestItem>& items)
{
    TEcrBlockBuf buf;
    int pos = 0;
    for (const TestItem& it : items) {
        PackBcd(buf, pos, 2, false, it.Code);
        PackBcd(buf, pos + 2, 3, true, it.Price);
        const QByteArray name = BytesFromStr(it.Name).left(6);
        for (int i = 0; i < name.size(); ++i) // the register's byte for '~'
            buf[pos + 5 + i] = name[i] == '~' ? 0xFD : uint8_t(name[i]);
        buf[pos + 11] = it.Active ? 1 : 0;
        pos += tEcrPrgTestItem::RecSize;
    }
    return buf.Left(pos);
}

// ---- the report types --------------------------------------------------------

struct SalesLine {
    int Code = 0;
    int Count = 0;
    int64_t Amount = 0; // cents
};

struct SalesHeader {
    int ZCounter = 0;
    int Year = 2024, Month = 1, Day = 1;
    int Rom = 0;
};

class tEcrRptTestSales : public tEcrRpt {
    RUV_CLASS(tEcrRptTestSales, tEcrRpt)
    static constexpr int HeaderSize = 8;
    static constexpr int RecSize = 10;
    static constexpr int MaxRecs = 500;

    // Called after the header row is written, before the rows of block 1.
    static inline std::function<void(tEcrRptTestSales&)> AfterHeader;

    QString RptName() const override { return QStringLiteral("Test Sales"); }
    uint8_t RptCode() const override { return 7; }

    void DefineTable(TableDef& def) const override
    {
        def.AddField("Poll Id", FieldType::Long)
            .AddField("Line", FieldType::Long)
            .AddField("Code", FieldType::Long)
            .AddField("Count", FieldType::Long)
            .AddField("Amount", FieldType::Money)
            .AddIndex("", "Poll Id;Line", IndexOption::Primary);
    }

    void ProcessBlock(TableCursor& t, TEcrBlockBuf& buf) override
    {
        int pos = 0;
        int len = BlockLen;
        if (BlockNo == 1) {
            if (len < HeaderSize)
                throw ERecMismatch(QStringLiteral("Short report header"));
            NewPoll();
            TableCursor& poll = AllPolls();
            poll.Edit();
            poll.FieldByName("Z Counter").SetAsInteger(BcdNumFromBuf(buf, 0, 3, false));
            poll.FieldByName("Ecr Date").SetAsDateTime(DateFromBuf(buf, 3, 3, 0));
            poll.FieldByName("ROM").SetAsInteger(BcdNumFromBuf(buf, 6, 2, false));
            poll.Post();
            if (AfterHeader)
                AfterHeader(*this);
            pos = HeaderSize;
            len -= HeaderSize;
        }
        const int n = RecsInThisBlock(len, RecSize, MaxRecs);
        for (int i = 0; i < n; ++i, pos += RecSize) {
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(PollId);
            t.FieldByName("Line").SetAsInteger(++m_line);
            t.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, pos, 2, false));
            t.FieldByName("Count").SetAsInteger(BcdNumFromBuf(buf, pos + 2, 3, false));
            t.FieldByName("Amount").SetAsFloat(double(BcdNumFromBuf(buf, pos + 5, 5, true)) / 100);
            t.Post();
        }
    }
    // Runs when the replay ends, before the report table is closed.
    static inline std::function<void(tEcrRptTestSales&, TableCursor&)> AtEndSave;

    void BeginSave(TableCursor&) override { m_line = 0; }
    void EndSave(TableCursor& t) override
    {
        if (AtEndSave)
            AtEndSave(*this, t);
    }

private:
    int m_line = 0;
};

class tEcrRptTestMedia : public tEcrRptTestSales {
    RUV_CLASS(tEcrRptTestMedia, tEcrRptTestSales)
    QString RptName() const override { return QStringLiteral("Test Media"); }
    QString TableName() const override { return QStringLiteral("TestMedia"); }
};

// A block of sales records, with the report header in front when given.
inline QByteArray SalesBlock(const std::vector<SalesLine>& lines, const SalesHeader* header = nullptr)
{
    TEcrBlockBuf buf;
    int pos = 0;
    if (header) {
        PackBcd(buf, 0, 3, false, header->ZCounter);
        PackBcd(buf, 3, 3, false, (header->Year % 100) * 10000 + header->Month * 100 + header->Day);
        PackBcd(buf, 6, 2, false, header->Rom);
        pos = tEcrRptTestSales::HeaderSize;
    }
    for (const SalesLine& l : lines) {
        PackBcd(buf, pos, 2, false, l.Code);
        PackBcd(buf, pos + 2, 3, false, l.Count);
        PackBcd(buf, pos + 5, 5, true, l.Amount);
        pos += tEcrRptTestSales::RecSize;
    }
    return buf.Left(pos);
}

// ---- the model ---------------------------------------------------------------

class tEcrTestModel : public tEcr {
    RUV_CLASS(tEcrTestModel, tEcr)

protected:
    const TEcrModelDesc& Desc() const override
    {
        static const char* const prgs[] = {"tEcrPrgTestItem"};
        static const char* const rpts[] = {"tEcrRptTestSales", "tEcrRptTestMedia"};
        static const TEcrModelDesc desc{"Test", "Model", "", -1, EcrDriver::None, {}, prgs, rpts};
        return desc;
    }
};

// Registers the model core and the test types once.
inline void RegisterBaseTestTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEcrClasses();
    RegisterStreamable<tEcrPrgTestItem>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrRptTestSales>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterStreamable<tEcrRptTestMedia>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterStreamable<tEcrTestModel>({ReadEcr}, {WriteEcr});
}

// A machine with its test model.
struct TestRegister {
    TTestMachine Machine;
    std::unique_ptr<tEcr> Model;
    explicit TestRegister(QString id = QStringLiteral("Store 7 Reg 2"), int32_t store = 7, int32_t number = 2)
        : Machine(std::move(id), store, number), Model(CreateEcr(QStringLiteral("tEcrTestModel"), &Machine))
    {
    }
    tEcrPrgTestItem& Items() const { return *static_cast<tEcrPrgTestItem*>(Model->Prg(1)); }
    tEcrRptTestSales& Sales() const { return *static_cast<tEcrRptTestSales*>(Model->Rpt(1)); }
    tEcrRptTestMedia& Media() const { return *static_cast<tEcrRptTestMedia*>(Model->Rpt(2)); }
};
