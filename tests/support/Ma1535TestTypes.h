#pragma once
// A small MA 1535 model for the MA 1535 driver tests: program types whose
// blocks hold one record each, as the MA 1535 sends them, and a cashier
// report of 45-byte lines, until the MA 1535 family's own types are built.
//
// Program "Ma Item" (tEcrPrgMa1535TestItem, code "A"): 12-byte records
//   0 Code BCD 2   2 Price BCD 3 (signed, cents)   5 Name, 7 characters
// Its table: "Number" (its place in the receive), "Code", "Price", "Name".
// "Ma Changes" (code "C") is sent with uncounted blocks, its change table
// built from ChangeRows before each send. "Ma First", "Ma Second", "Ma Third"
// (codes "1", "2", "3") chain in that order; "Ma Orphan" (code "9") names a
// program the model does not hold.
//
// Report "Cashier" (tEcrRptMa1535TestCashier, code "y"): one 45-byte line per
// block, the record at offset 0 of the stored block:
//   0 Code BCD 2   2 Count BCD 3   5 Amount BCD 5 (signed, cents)
//   10 Name, 20 characters   30 15 bytes kept as hex ("Tail")

#include "BaseTestTypes.h"
#include "EcrRptUnit.h"
#include "Ma1535Transfer.h"
#include "TecTestTypes.h"

#include <QList>

struct Ma1535Item {
    int Code = 0;
    int64_t Price = 0;
    QString Name;
    bool operator==(const Ma1535Item&) const = default;
};

class tEcrPrgMa1535TestItem : public tEcrPrg, public ITecProgram, public IMa1535Program {
    RUV_CLASS(tEcrPrgMa1535TestItem, tEcrPrg)
    static constexpr int RecSize = 12;

    QString PrgName() const override { return QStringLiteral("Ma Item"); }
    QString GetTecPrgCode() const override { return QStringLiteral("A"); }
    int16_t PrgRecSize() const override { return RecSize; }
    int32_t PrgRecordCount() override
    {
        TableCursor& t = OpenPrgTable();
        const int32_t n = t.RecordCount();
        t.Close();
        return n;
    }
    void MarkSent() override { LastSnt = Now(); }
    // The send file without the stamp: the driver stamps once it has gone.
    void WriteSendFile(const QString& fileName, bool isNew) override { WriteSendBlocks(fileName, isNew); }

    void DefineTable(TableDef& def) const override
    {
        def.AddField("Number", FieldType::Long)
            .AddField("Code", FieldType::Long)
            .AddField("Price", FieldType::Money)
            .AddField("Name", FieldType::Alpha, 7)
            .AddIndex("", "Number", IndexOption::Primary);
    }
    void TakeRecvBlock(TableCursor& t, TEcrBlockBuf& buf) override
    {
        t.Append();
        t.FieldByName("Number").SetAsInteger(BlockNo);
        t.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, 0, 2, false));
        t.FieldByName("Price").SetAsFloat(double(BcdNumFromBuf(buf, 2, 3, true)) / 100);
        t.FieldByName("Name").SetAsString(QString::fromLatin1(buf.Left(RecSize).mid(5, 7)).trimmed());
        t.Post();
    }
    // One record to a block.
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& t, int32_t& len) override
    {
        if (blockNo == 0)
            t.First();
        if (t.Eof()) {
            len = 0;
            return;
        }
        const QByteArray rec = Record({int(t.FieldByName("Code").AsInteger()),
                                       std::llround(t.FieldByName("Price").AsFloat() * 100),
                                       t.FieldByName("Name").AsString()});
        for (int i = 0; i < RecSize; ++i)
            buf[i] = uint8_t(rec[i]);
        t.Next();
        ++blockNo;
        len = RecSize;
    }

    static QByteArray Record(const Ma1535Item& it)
    {
        TEcrBlockBuf buf;
        PackBcd(buf, 0, 2, false, it.Code);
        PackBcd(buf, 2, 3, true, it.Price);
        return buf.Left(5) + it.Name.toLatin1().left(7).leftJustified(7, ' ');
    }
    void SetRows(const QList<Ma1535Item>& items)
    {
        TableCursor& t = OpenPrgTable();
        t.EmptyTable();
        int n = 0;
        for (const Ma1535Item& it : items) {
            t.Append();
            t.FieldByName("Number").SetAsInteger(++n);
            t.FieldByName("Code").SetAsInteger(it.Code);
            t.FieldByName("Price").SetAsFloat(double(it.Price) / 100);
            t.FieldByName("Name").SetAsString(it.Name);
            t.Post();
        }
        t.Close();
    }
    QList<Ma1535Item> Rows()
    {
        QList<Ma1535Item> out;
        TableCursor& t = OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next())
            out << Ma1535Item{int(t.FieldByName("Code").AsInteger()), std::llround(t.FieldByName("Price").AsFloat() * 100),
                              t.FieldByName("Name").AsString()};
        t.Close();
        return out;
    }
};

// "PLU Changes Only" of the test model: blocks uncounted, its rows built
// before every send, option 6 the number of rows until the send ends.
class tEcrPrgMa1535TestChange : public tEcrPrgMa1535TestItem {
    RUV_CLASS(tEcrPrgMa1535TestChange, tEcrPrgMa1535TestItem)
    static inline QList<Ma1535Item> ChangeRows;
    static inline QList<bool> Ended;
    static inline int OptionAtSend = -1; // option 6 when the send file was written

    QString PrgName() const override { return QStringLiteral("Ma Changes"); }
    QString GetTecPrgCode() const override { return QStringLiteral("C"); }
    bool UncountedBlocks() const override { return true; }
    void BeforeSendPass() override
    {
        SetRows(ChangeRows);
        SetOpt(6, PrgRecordCount());
    }
    void WriteSendFile(const QString& fileName, bool isNew) override
    {
        OptionAtSend = GetOpt(6);
        tEcrPrgMa1535TestItem::WriteSendFile(fileName, isNew);
    }
    void SendEnded(bool sent) override
    {
        Ended << sent;
        SetOpt(6, 0);
    }
};

// A program no model holds.
class tEcrPrgMa1535TestAbsent : public tEcrPrgMa1535TestItem {
    RUV_CLASS(tEcrPrgMa1535TestAbsent, tEcrPrgMa1535TestItem)
    QString PrgName() const override { return QStringLiteral("Ma Absent"); }
};

// The chain First -> Second -> Third, and Orphan -> Absent.
#define RUV_MA1535_TEST_PROGRAM(Cls, Name, Code, Next)                                                   \
    class Cls : public tEcrPrgMa1535TestItem {                                                             \
        RUV_CLASS(Cls, tEcrPrgMa1535TestItem)                                                              \
        QString PrgName() const override { return QStringLiteral(Name); }                                  \
        QString GetTecPrgCode() const override { return QStringLiteral(Code); }                            \
        TClassRef NextPrgToSend() const override { return Next; }                                          \
    };
RUV_MA1535_TEST_PROGRAM(tEcrPrgMa1535TestThird, "Ma Third", "3", nullptr)
RUV_MA1535_TEST_PROGRAM(tEcrPrgMa1535TestSecond, "Ma Second", "2", tEcrPrgMa1535TestThird::StaticClass())
RUV_MA1535_TEST_PROGRAM(tEcrPrgMa1535TestFirst, "Ma First", "1", tEcrPrgMa1535TestSecond::StaticClass())
RUV_MA1535_TEST_PROGRAM(tEcrPrgMa1535TestOrphan, "Ma Orphan", "9", tEcrPrgMa1535TestAbsent::StaticClass())
#undef RUV_MA1535_TEST_PROGRAM

struct Ma1535Line {
    int Code = 0;
    int Count = 0;
    int64_t Amount = 0;
    QString Name;
    QByteArray Tail = QByteArray(15, '\0');
};

class tEcrRptMa1535TestCashier : public tEcrRpt, public ITecReport {
    RUV_CLASS(tEcrRptMa1535TestCashier, tEcrRpt)
    static constexpr int LineSize = 45;

    QString RptName() const override { return QStringLiteral("Cashier"); }
    uint8_t RptCode() const override { return 43; }
    QString GetTecRptCode() const override { return QStringLiteral("y"); }
    QString RequestLetter() const override { return {}; }
    QString TableName() const override { return QStringLiteral("Ma1535TestCashier"); }

    void DefineTable(TableDef& def) const override
    {
        def.AddField("Poll Id", FieldType::Long)
            .AddField("Line", FieldType::Long)
            .AddField("Code", FieldType::Long)
            .AddField("Count", FieldType::Long)
            .AddField("Amount", FieldType::Money)
            .AddField("Name", FieldType::Alpha, 20)
            .AddField("Tail", FieldType::Alpha, 30)
            .AddIndex("", "Poll Id;Line", IndexOption::Primary);
    }
    void ProcessBlock(TableCursor& t, TEcrBlockBuf& buf) override
    {
        if (BlockNo == 1)
            NewPoll();
        const QByteArray line = buf.Left(LineSize);
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(PollId);
        t.FieldByName("Line").SetAsInteger(BlockNo);
        t.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, 0, 2, false));
        t.FieldByName("Count").SetAsInteger(BcdNumFromBuf(buf, 2, 3, false));
        t.FieldByName("Amount").SetAsFloat(double(BcdNumFromBuf(buf, 5, 5, true)) / 100);
        t.FieldByName("Name").SetAsString(QString::fromLatin1(line.mid(10, 20)).trimmed());
        t.FieldByName("Tail").SetAsString(QString::fromLatin1(line.mid(30, 15).toHex()));
        t.Post();
    }

    static QByteArray Line(const Ma1535Line& l)
    {
        TEcrBlockBuf buf;
        PackBcd(buf, 0, 2, false, l.Code);
        PackBcd(buf, 2, 3, false, l.Count);
        PackBcd(buf, 5, 5, true, l.Amount);
        return buf.Left(10) + l.Name.toLatin1().left(20).leftJustified(20, ' ') + l.Tail.left(15).leftJustified(15, '\0');
    }
};

// An MA 1535 register of those types ("Ma1535"), spoken to by the MA 1535 driver.
class tEcrTecMa1535TestModel : public tEcrTec {
    RUV_CLASS(tEcrTecMa1535TestModel, tEcrTec)

protected:
    const TEcrModelDesc& Desc() const override
    {
        static const char* const prgs[] = {"tEcrPrgMa1535TestItem",   "tEcrPrgMa1535TestChange",
                                           "tEcrPrgMa1535TestFirst",  "tEcrPrgMa1535TestSecond",
                                           "tEcrPrgMa1535TestThird",  "tEcrPrgMa1535TestOrphan",
                                           "tEcrPrgTestItem"};
        static const char* const rpts[] = {"tEcrRptMa1535TestCashier"};
        static const TEcrModelDesc desc{"Tec", "Ma1535", "", -1, EcrDriver::TecMa1535, {}, prgs, rpts};
        return desc;
    }
};

inline void RegisterMa1535TestTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterTecTestTypes();
    RegisterStreamable<tEcrPrgMa1535TestItem>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgMa1535TestChange>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgMa1535TestAbsent>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgMa1535TestFirst>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgMa1535TestSecond>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgMa1535TestThird>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgMa1535TestOrphan>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrRptMa1535TestCashier>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterStreamable<tEcrTecMa1535TestModel>({ReadEcr}, {WriteEcr});
}
