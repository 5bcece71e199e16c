#pragma once
// A small TEC register model for the driver tests and the line benchmark:
// two program types on the TEC program base and one report type on the
// driver's report interface, the blocks a register sends for them, and a
// machine that owns the model.
//
// Program "Tec Item" (tEcrPrgTecTestItem, code "PT"): 12-byte records,
// 4 to a received block, 3 to a sent one:
//   0  Code   BCD 2 (unsigned)      5  Name   TEC text 6
//   2  Price  BCD 3 (signed, cents) 11 Active bit 0
// Its table: "Number" (its place in the receive), "Code", "Price" (Money),
// "Name", "Active".
//
// Program "Tec Changes" (tEcrPrgTecTestChange, code "PC"): the same records;
// before its first send pass it builds its change table from ChangeRows and
// is sent in one pass per change row (option 6 counts the passes down).
//
// Report "Tec Sales" (tEcrRptTecTestSales, request code "9"): block 1 is the
// header (Z counter at offset 14, BCD 2), the others carry 10-byte records
// from offset 30 to the 3-byte trailer:
//   0  Code   BCD 2   2  Count  BCD 3   5  Amount BCD 5 (signed, cents)
// Offsets count from the stored block's DLE STX.
//
// The model also holds a program and a report of the plain bases
// (BaseTestTypes.h), which the TEC driver cannot transfer.

#include "ActnUnit.h"
#include "BaseTestTypes.h"
#include "EcrClasses.h"
#include "tec/EcrPrgTecDm.h"
#include "EcrTecUnit.h"
#include "MachineUnit.h"
#include "ModelLibraries.h"
#include "ObjPerst.h"
#include "TableCursor.h"
#include "TableDefs.h"
#include "TecFraming.h"
#include "TecTransfer.h"

#include <QList>
#include <cmath>
#include <vector>

struct TecTestItem {
    int Code = 0;
    int64_t Price = 0; // cents
    QString Name;
    bool Active = false;
    bool operator==(const TecTestItem&) const = default;
};

class tEcrPrgTecTestItem : public tEcrPrgTec {
    RUV_CLASS(tEcrPrgTecTestItem, tEcrPrgTec)
    static constexpr int RecSize = 12;

    QString PrgName() const override { return QStringLiteral("Tec Item"); }
    QString GetTecPrgCode() const override { return QStringLiteral("PT"); }
    int16_t PrgRecSize() const override { return RecSize; }
    int16_t MaxRecsInBlk(PrgDirection dir) const override { return dir == PrgDirection::Send ? 3 : 4; }

    void DefineTable(TableDef& def) const override
    {
        def.AddField("Number", FieldType::Long)
            .AddField("Code", FieldType::Long)
            .AddField("Price", FieldType::Money)
            .AddField("Name", FieldType::Alpha, 6)
            .AddField("Active", FieldType::Logical)
            .AddIndex("", "Number", IndexOption::Primary);
    }
    void BufToRec(TableCursor& t, TEcrBlockBuf& buf, int16_t, int16_t& pos) override
    {
        t.FieldByName("Number").SetAsInteger(RecvNumber());
        t.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, pos, 2, false));
        t.FieldByName("Price").SetAsFloat(double(BcdNumFromBuf(buf, pos + 2, 3, true)) / 100);
        QString name;
        StrFromBuf(buf, pos + 5, 6, name);
        t.FieldByName("Name").SetAsString(name.trimmed());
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

    // Replaces the table's rows.
    void SetRows(const std::vector<TecTestItem>& items)
    {
        TableCursor& t = OpenPrgTable();
        t.EmptyTable();
        int n = 0;
        for (const TecTestItem& it : items) {
            t.Append();
            t.FieldByName("Number").SetAsInteger(++n);
            t.FieldByName("Code").SetAsInteger(it.Code);
            t.FieldByName("Price").SetAsFloat(double(it.Price) / 100);
            t.FieldByName("Name").SetAsString(it.Name);
            t.FieldByName("Active").SetAsBoolean(it.Active);
            t.Post();
        }
        t.Close();
    }
    std::vector<TecTestItem> Rows()
    {
        std::vector<TecTestItem> out;
        TableCursor& t = OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next())
            out.push_back({int(t.FieldByName("Code").AsInteger()), std::llround(t.FieldByName("Price").AsFloat() * 100),
                           t.FieldByName("Name").AsString(), t.FieldByName("Active").AsBoolean()});
        t.Close();
        return out;
    }
};

class tEcrPrgTecTestChange : public tEcrPrgTecTestItem {
    RUV_CLASS(tEcrPrgTecTestChange, tEcrPrgTecTestItem)
    // The rows of the change table the next build makes.
    static inline std::vector<TecTestItem> ChangeRows;
    static inline int Builds = 0;
    static inline QList<bool> Ended;

    QString PrgName() const override { return QStringLiteral("Tec Changes"); }
    QString GetTecPrgCode() const override { return QStringLiteral("PC"); }

    void BeforeSendPass() override
    {
        if (GetOpt(6) != 0)
            return;
        ++Builds;
        SetRows(ChangeRows);
        SetOpt(6, PrgRecordCount());
    }
    bool AnotherSendPass() override
    {
        SetOpt(6, GetOpt(6) - 1);
        return GetOpt(6) >= 1;
    }
    void SendEnded(bool sent) override
    {
        Ended << sent;
        SetOpt(6, 0);
    }
};

// A program that names "Tec Item" as the program to transfer next.
class tEcrPrgTecTestChain : public tEcrPrgTecTestItem {
    RUV_CLASS(tEcrPrgTecTestChain, tEcrPrgTecTestItem)
    QString PrgName() const override { return QStringLiteral("Tec Chain"); }
    QString GetTecPrgCode() const override { return QStringLiteral("PN"); }
    TClassRef NextPrgToSend() const override { return tEcrPrgTecTestItem::StaticClass(); }
};

class tEcrRptTecTestSales : public tEcrRpt, public ITecReport {
    RUV_CLASS(tEcrRptTecTestSales, tEcrRpt)
    static constexpr int HeaderLen = 30;
    static constexpr int RecSize = 10;

    QString RptName() const override { return QStringLiteral("Tec Sales"); }
    uint8_t RptCode() const override { return 42; }
    QString GetTecRptCode() const override { return QStringLiteral("9"); }
    QString RequestLetter() const override
    {
        static const char* const letters[2][2] = {{"X", "Z"}, {"R", "V"}};
        return QLatin1String(letters[GetOpt(1) == 1][GetOpt(2) == 1]);
    }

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
        if (BlockNo == 1) {
            m_line = 0;
            NewPoll();
            TableCursor& poll = AllPolls();
            poll.Edit();
            poll.FieldByName("Z Counter").SetAsInteger(BcdNumFromBuf(buf, 14, 2, false));
            poll.Post();
            return;
        }
        const int n = RecsInThisBlock(BlockLen - HeaderLen - 3, RecSize, 500);
        for (int i = 0; i < n; ++i) {
            const int pos = HeaderLen + i * RecSize;
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(PollId);
            t.FieldByName("Line").SetAsInteger(++m_line);
            t.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, pos, 2, false));
            t.FieldByName("Count").SetAsInteger(BcdNumFromBuf(buf, pos + 2, 3, false));
            t.FieldByName("Amount").SetAsFloat(double(BcdNumFromBuf(buf, pos + 5, 5, true)) / 100);
            t.Post();
        }
    }

private:
    int m_line = 0;
};

// The same layout under the name "Cashier" (request code "D"), whose reset
// the driver confirms with a second pass.
class tEcrRptTecTestCashier : public tEcrRptTecTestSales {
    RUV_CLASS(tEcrRptTecTestCashier, tEcrRptTecTestSales)
    QString RptName() const override { return QStringLiteral("Cashier"); }
    QString GetTecRptCode() const override { return QStringLiteral("D"); }
    QString TableName() const override { return QStringLiteral("TecTestCashier"); }
};

// A TEC model of those types ("TecTest"), spoken to by the TEC driver.
class tEcrTecTestModel : public tEcrTec {
    RUV_CLASS(tEcrTecTestModel, tEcrTec)

protected:
    const TEcrModelDesc& Desc() const override
    {
        static const char* const prgs[] = {"tEcrPrgTecTestItem", "tEcrPrgTecTestChange", "tEcrPrgTecTestChain",
                                           "tEcrPrgTestItem"};
        static const char* const rpts[] = {"tEcrRptTecTestSales", "tEcrRptTecTestCashier", "tEcrRptTestSales"};
        static const TEcrModelDesc desc{"Tec", "TecTest", "", -1, EcrDriver::Tec, {}, prgs, rpts};
        return desc;
    }
};

// The same as a register with in-line terminals ("Fs1650"), whose terminal
// connection program the driver reads for every send.
class tEcrTecTestInLine : public tEcrTec {
    RUV_CLASS(tEcrTecTestInLine, tEcrTec)

protected:
    const TEcrModelDesc& Desc() const override
    {
        static const char* const prgs[] = {"tEcrPrgTecTestItem", "tEcrPrgTecTermConct"};
        static const TEcrModelDesc desc{"Tec", "Fs1650", "", -1, EcrDriver::Tec, {}, prgs, {}};
        return desc;
    }
};

// The same types on a register of the 1350's layouts ("1350").
class tEcrTecTest1350 : public tEcrTec {
    RUV_CLASS(tEcrTecTest1350, tEcrTec)

protected:
    const TEcrModelDesc& Desc() const override
    {
        static const char* const prgs[] = {"tEcrPrgTec1350Default", "tEcrPrgTecTestItem"};
        static const char* const rpts[] = {"tEcrRptTecTestSales"};
        static const TEcrModelDesc desc{"Tec", "1350", "", -1, EcrDriver::Tec, {}, prgs, rpts};
        return desc;
    }
};

inline void RegisterTecTestTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterBaseTestTypes();
    RegisterModelLibraries();
    RegisterActnClasses();
    RegisterStreamable<tEcrPrgTecTestItem>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgTecTestChange>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgTecTestChain>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrRptTecTestSales>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterStreamable<tEcrRptTecTestCashier>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterStreamable<tEcrTecTestModel>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecTestInLine>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecTest1350>({ReadEcr}, {WriteEcr});
}

// A machine with a model of the given class.
inline std::unique_ptr<tMachine> TecTestMachine(const QString& modelClass = QStringLiteral("tEcrTecTestModel"))
{
    auto m = std::make_unique<tMachine>();
    m->MachineId = QStringLiteral("Store 7 Reg 2");
    m->StoreNumber = 7;
    m->MachineNumber = 2;
    m->BaudRate = 9600;
    m->CommPort = QStringLiteral("Direct to COM1");
    m->SetEcr(CreateEcr(modelClass, nullptr));
    return m;
}

// ---- blocks of the register ------------------------------------------------

inline QByteArray TecBe16(int v)
{
    return QByteArray(1, char((v >> 8) & 0xFF)) + char(v & 0xFF);
}

// One record of the item layout.
inline QByteArray TecItemRecord(const TecTestItem& it)
{
    TEcrBlockBuf buf;
    PackBcd(buf, 0, 2, false, it.Code);
    PackBcd(buf, 2, 3, true, it.Price);
    const QByteArray name = BytesFromStr(it.Name).left(6).leftJustified(6, ' ');
    for (int i = 0; i < 6; ++i)
        buf[5 + i] = name[i] == '~' ? 0x0E : uint8_t(name[i]);
    buf[11] = it.Active ? 1 : 0;
    return buf.Left(tEcrPrgTecTestItem::RecSize);
}

// The blocks (payloads) a register answers a program's receive command
// with: the records cut into blocks of perBlock, block 1 with a 27-byte
// header and the others with 21 bytes (29 and 23 counted from DLE STX), the
// type letter at payload offset 10: "O" for a single block, else "S", "M",
// ..., "E". headerLen1350 > 0 gives every block a header of that many bytes
// counted from DLE STX (the 1350's 25).
inline QList<QByteArray> TecProgramReply(const QByteArray& code, const QList<QByteArray>& records, int perBlock,
                                         int headerLen1350 = 0)
{
    QList<QList<QByteArray>> groups;
    for (int i = 0; i < records.size(); i += perBlock)
        groups << records.mid(i, perBlock);
    if (groups.isEmpty())
        groups << QList<QByteArray>();
    QList<QByteArray> out;
    for (int b = 0; b < groups.size(); ++b) {
        const bool first = b == 0, last = b == groups.size() - 1;
        const char type = groups.size() == 1 ? 'O' : first ? 'S' : last ? 'E' : 'M';
        QByteArray data;
        for (const QByteArray& r : groups[b])
            data += r;
        QByteArray p = QByteArray("\x01\xF0" "A", 3) + TecBe16(b);
        p += char((data.size() + 15) & 0xFF);
        p += '4' + code.left(2).leftJustified(2, ' ') + '8';
        p += type;
        p += QByteArray("\x00\x01\x00\x00\x00\x00\x10\x00", 8);
        if (headerLen1350 > 0)
            p += QByteArray(headerLen1350 - 2 - p.size(), '\0');
        else if (first)
            p += QByteArray(1, '\0') + char(groups[b].size()) + QByteArray(4, '\0') + TecBe16(records.size());
        else
            p += TecBe16(groups[b].size());
        out << p + data;
    }
    return out;
}

// A report block (payload): "1" at offset 4 of the stored block, the
// marker at 11 and the type letter at 12, records from offset 30.
inline QByteArray TecReportBlock(int blockNo, char type, const QByteArray& records, char marker = '8')
{
    QByteArray p = QByteArray("\x01\xF0" "1", 3) + TecBe16(blockNo);
    p += char((records.size() + 23) & 0xFF);
    p += QByteArray("39", 2) + ' ' + marker + type; // kind, code, blank, marker, type
    p = p.leftJustified(tEcrRptTecTestSales::HeaderLen - 2, '\0');
    return p + records;
}

struct TecSale {
    int Code = 0;
    int Count = 0;
    int64_t Amount = 0; // cents
};

inline QByteArray TecSaleRecord(const TecSale& s)
{
    TEcrBlockBuf buf;
    PackBcd(buf, 0, 2, false, s.Code);
    PackBcd(buf, 2, 3, false, s.Count);
    PackBcd(buf, 5, 5, true, s.Amount);
    return buf.Left(tEcrRptTecTestSales::RecSize);
}

// A whole report: the header block (Z counter zCounter) and one block per
// group of sales; the last block is marked "E".
inline QList<QByteArray> TecReportReply(int zCounter, const QList<QList<TecSale>>& blocks)
{
    QByteArray header = TecReportBlock(0, blocks.isEmpty() ? 'O' : 'S', {});
    TEcrBlockBuf z;
    PackBcd(z, 0, 2, false, zCounter);
    header[12] = char(z[0]); // offset 14 of the stored block
    header[13] = char(z[1]);
    QList<QByteArray> out{header};
    for (int i = 0; i < blocks.size(); ++i) {
        QByteArray recs;
        for (const TecSale& s : blocks[i])
            recs += TecSaleRecord(s);
        out << TecReportBlock(i + 1, i == blocks.size() - 1 ? 'E' : 'M', recs);
    }
    return out;
}
