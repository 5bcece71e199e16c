#pragma once
// A small SL 9000 scale model for the SL 9000 driver tests, until the scale's
// own program and report types are built. Every type keeps the records of a
// frame (from offset 21, as long as the frame's length field at 18 says) as
// text, one row a frame.
//
// Programs: "Opening Communications" (tEcrPrgSl9000TestLogon, job "840");
// "PLU" (tEcrPrgSl9000TestPlu, job "880" received, "721" sent: one block a
// row of "Data"); the PLU delete queue (tEcrPrgSl9000TestDeleteQueue, job
// "791": rows of "Dept_Number" and "PLU_Number", one 10-digit block each; it
// names itself as the next program while its option 1 is 1, and a send that
// went empties it). Report "PLU" (tEcrRptSl9000TestPlu, job "812" read, "912"
// reset): a poll row, then a row "Data" a frame in "Sl9000TestPlu".

#include "BaseTestTypes.h"
#include "CommSl9000.h"
#include "EcrRptUnit.h"
#include "Sl9000Transfer.h"
#include "TecTestTypes.h"

#include <QList>
#include <utility>

// The records of a stored frame.
inline QByteArray Sl9000Records(const TEcrBlockBuf& buf, int32_t blockLen)
{
    const QByteArray frame = buf.Left(blockLen);
    const int64_t len = Sl9000Frame::Number(frame, 18, 3);
    return frame.mid(21, int(std::max<int64_t>(len, 0)));
}

class tEcrPrgSl9000TestLogon : public tEcrPrg, public ITecProgram, public ISl9000Program {
    RUV_CLASS(tEcrPrgSl9000TestLogon, tEcrPrg)

    QString PrgName() const override { return QStringLiteral("Opening Communications"); }
    QString GetTecPrgCode() const override { return QStringLiteral("840"); }
    int32_t PrgRecordCount() override
    {
        TableCursor& t = OpenPrgTable();
        const int32_t n = t.RecordCount();
        t.Close();
        return n;
    }
    void MarkSent() override { LastSnt = Now(); }
    void WriteSendFile(const QString& fileName, bool isNew) override { WriteSendBlocks(fileName, isNew); }

    void DefineTable(TableDef& def) const override
    {
        def.AddField("Number", FieldType::Long)
            .AddField("Data", FieldType::Alpha, 255)
            .AddIndex("", "Number", IndexOption::Primary);
    }
    void TakeRecvBlock(TableCursor& t, TEcrBlockBuf& buf) override
    {
        t.Append();
        t.FieldByName("Number").SetAsInteger(BlockNo);
        t.FieldByName("Data").SetAsString(QString::fromLatin1(Sl9000Records(buf, BlockLen)));
        t.Post();
    }
    // One block a row.
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& t, int32_t& len) override
    {
        if (blockNo == 0)
            t.First();
        if (t.Eof()) {
            len = 0;
            return;
        }
        const QByteArray data = BlockOf(t);
        for (int i = 0; i < data.size(); ++i)
            buf[i] = uint8_t(data[i]);
        t.Next();
        ++blockNo;
        len = int32_t(data.size());
    }
    virtual QByteArray BlockOf(TableCursor& t) { return t.FieldByName("Data").AsString().toLatin1(); }

    void SetRows(const QList<QByteArray>& rows)
    {
        TableCursor& t = OpenPrgTable();
        t.EmptyTable();
        int n = 0;
        for (const QByteArray& r : rows) {
            t.Append();
            t.FieldByName("Number").SetAsInteger(++n);
            t.FieldByName("Data").SetAsString(QString::fromLatin1(r));
            t.Post();
        }
        t.Close();
    }
    QStringList Rows()
    {
        QStringList out;
        TableCursor& t = OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("Data").AsString();
        t.Close();
        return out;
    }
};

class tEcrPrgSl9000TestPlu : public tEcrPrgSl9000TestLogon {
    RUV_CLASS(tEcrPrgSl9000TestPlu, tEcrPrgSl9000TestLogon)
    QString PrgName() const override { return QStringLiteral("PLU"); }
    QString GetTecPrgCode() const override { return GetOpt(0) != 0 ? QStringLiteral("721") : QStringLiteral("880"); }
};

class tEcrPrgSl9000TestDeleteQueue : public tEcrPrgSl9000TestLogon {
    RUV_CLASS(tEcrPrgSl9000TestDeleteQueue, tEcrPrgSl9000TestLogon)
    QString PrgName() const override { return QStringLiteral("PLU Delete Indiv"); }
    QString GetTecPrgCode() const override { return QStringLiteral("791"); }
    bool PluDeleteQueue() const override { return true; }
    TClassRef NextPrgToSend() const override { return GetOpt(1) == 1 ? StaticClass() : nullptr; }
    // The queue went: it is emptied.
    void MarkSent() override
    {
        LastSnt = Now();
        TableCursor& t = OpenPrgTable();
        t.EmptyTable();
        t.Close();
    }

    void DefineTable(TableDef& def) const override
    {
        def.AddField("Number", FieldType::Long)
            .AddField("Dept_Number", FieldType::Long)
            .AddField("PLU_Number", FieldType::Long)
            .AddIndex("", "Number", IndexOption::Primary);
    }
    QByteArray BlockOf(TableCursor& t) override
    {
        return QByteArray::number(t.FieldByName("Dept_Number").AsInteger()).rightJustified(4, '0') +
               QByteArray::number(t.FieldByName("PLU_Number").AsInteger()).rightJustified(6, '0');
    }
    void SetQueue(const QList<std::pair<int, int>>& rows)
    {
        TableCursor& t = OpenPrgTable();
        t.EmptyTable();
        int n = 0;
        for (const auto& [dept, plu] : rows) {
            t.Append();
            t.FieldByName("Number").SetAsInteger(++n);
            t.FieldByName("Dept_Number").SetAsInteger(dept);
            t.FieldByName("PLU_Number").SetAsInteger(plu);
            t.Post();
        }
        t.Close();
    }
    QList<std::pair<int, int>> Queue()
    {
        QList<std::pair<int, int>> out;
        TableCursor& t = OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next())
            out << std::pair{t.FieldByName("Dept_Number").AsInteger(), t.FieldByName("PLU_Number").AsInteger()};
        t.Close();
        return out;
    }
};

class tEcrRptSl9000TestPlu : public tEcrRpt, public ITecReport {
    RUV_CLASS(tEcrRptSl9000TestPlu, tEcrRpt)

    QString RptName() const override { return QStringLiteral("PLU"); }
    uint8_t RptCode() const override { return 61; }
    QString GetTecRptCode() const override { return GetOpt(2) == 1 ? QStringLiteral("912") : QStringLiteral("812"); }
    QString RequestLetter() const override { return {}; }
    QString TableName() const override { return QStringLiteral("Sl9000TestPlu"); }

    void DefineTable(TableDef& def) const override
    {
        def.AddField("Poll Id", FieldType::Long)
            .AddField("Line", FieldType::Long)
            .AddField("Data", FieldType::Alpha, 255)
            .AddIndex("", "Poll Id;Line", IndexOption::Primary);
    }
    void ProcessBlock(TableCursor& t, TEcrBlockBuf& buf) override
    {
        if (BlockNo == 1)
            NewPoll();
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(PollId);
        t.FieldByName("Line").SetAsInteger(BlockNo);
        t.FieldByName("Data").SetAsString(QString::fromLatin1(Sl9000Records(buf, BlockLen)));
        t.Post();
    }
};

// A scale of those types ("SL9000"), spoken to by the SL 9000 driver.
class tEcrTecSl9000TestModel : public tEcrTec {
    RUV_CLASS(tEcrTecSl9000TestModel, tEcrTec)

protected:
    const TEcrModelDesc& Desc() const override
    {
        static const char* const prgs[] = {"tEcrPrgSl9000TestPlu", "tEcrPrgSl9000TestDeleteQueue"};
        static const char* const rpts[] = {"tEcrRptSl9000TestPlu"};
        static const TEcrModelDesc desc{"Tec", "SL9000", "", -1, EcrDriver::TecSL9000, {}, prgs, rpts};
        return desc;
    }
};

inline void RegisterSl9000TestTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterTecTestTypes();
    RegisterStreamable<tEcrPrgSl9000TestLogon>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgSl9000TestPlu>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgSl9000TestDeleteQueue>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrRptSl9000TestPlu>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterStreamable<tEcrTecSl9000TestModel>({ReadEcr}, {WriteEcr});
}

// The driver's logon program is the test model's while a test runs.
class Sl9000TestLogon {
public:
    Sl9000TestLogon() : m_old(TdmCommTecSL9000::LogonClass())
    {
        TdmCommTecSL9000::SetLogonClass(QStringLiteral("tEcrPrgSl9000TestLogon"));
    }
    ~Sl9000TestLogon() { TdmCommTecSL9000::SetLogonClass(m_old); }
    Sl9000TestLogon(const Sl9000TestLogon&) = delete;
    Sl9000TestLogon& operator=(const Sl9000TestLogon&) = delete;

private:
    QString m_old;
};
