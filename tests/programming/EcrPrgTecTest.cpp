// The TEC program base: packing a table into send blocks, unpacking received
// blocks into rows, the record count and the sent stamp, and the two logon
// programs.

#include "tec/EcrPrgTecTypes.h"

#include "BlockFile.h"
#include "Failure.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecFraming.h"
#include "TecTestTypes.h"
#include "TecText.h"

#include <QDir>
#include <QFile>

namespace {

// The item layout with a sending capacity the test sets.
class tEcrPrgTecCapItem : public tEcrPrgTecTestItem {
    RUV_CLASS(tEcrPrgTecCapItem, tEcrPrgTecTestItem)
    static inline int SendCap = 3;
    int16_t MaxRecsInBlk(PrgDirection dir) const override { return dir == PrgDirection::Send ? int16_t(SendCap) : 4; }
};

std::vector<TecTestItem> items(int n)
{
    std::vector<TecTestItem> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({i, i * 10, QStringLiteral("N%1").arg(i), i % 2 == 1});
    return out;
}

class EcrPrgTecTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
        if (!IsStreamableRegistered("tEcrPrgTecCapItem"))
            RegisterStreamable<tEcrPrgTecCapItem>({ReadEcrPrg}, {WriteEcrPrg});
        machine = TecTestMachine();
        prg = CreateEcrPrg("tEcrPrgTecCapItem", machine->GetEcr());
    }
    void TearDown() override
    {
        prg.reset();
        machine.reset();
        StorageHome::TearDown();
    }
    tEcrPrgTecCapItem& Prg() { return static_cast<tEcrPrgTecCapItem&>(*prg); }
    QString File(const QString& name) const { return QDir(Home()).filePath(name); }
    // The records in each block of a send file.
    std::vector<int> SentBlocks(const QString& file)
    {
        std::vector<int> out;
        for (const QByteArray& b : ReadBlockFile(file))
            out.push_back(int(b.size() / tEcrPrgTecTestItem::RecSize));
        return out;
    }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<tEcrPrg> prg;
};

// A received block as the driver stores it: DLE STX, a header of 27 (block
// 1) or 21 payload bytes, the records, DLE ETX and the check byte.
QByteArray receivedBlock(bool first, const QByteArray& records)
{
    return TecFrame::Stored(QByteArray(first ? 27 : 21, '\x20') + records);
}

} // namespace

TEST_F(EcrPrgTecTest, TheFirstSendBlockHoldsOneRecordLessAndTheOthersOneMore)
{
    struct Case {
        int cap;
        int rows;
        std::vector<int> blocks;
    };
    const Case cases[] = {
        {3, 7, {2, 4, 1}},
        {12, 30, {11, 13, 6}},
        {2, 8, {1, 3, 3, 1}},
        {1, 5, {5}}, // a capacity of 1 never ends a block on the count
        {3, 0, {}},  // an empty table: no block, count 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap * 100 + c.rows);
        tEcrPrgTecCapItem::SendCap = c.cap;
        Prg().SetRows(items(c.rows));
        const QString file = File("send.ecr");
        Prg().LastSnt = 0;
        Prg().WriteSendFile(file, true);
        EXPECT_EQ(SentBlocks(file), c.blocks);
        EXPECT_EQ(BlockFileReader(file).Count(), int32_t(c.blocks.size()));
        EXPECT_EQ(Prg().LastSnt, 0); // stamped by the driver once sent
    }
    // The records go out in table order, through the TEC codecs.
    tEcrPrgTecCapItem::SendCap = 3;
    Prg().SetRows({{12, -25, "A~B", true}, {99, 5, "", false}});
    Prg().WriteSendFile(File("send.ecr"), true);
    EXPECT_EQ(ReadBlockFile(File("send.ecr")),
              std::vector<QByteArray>{Hex("00 12 00 02 5d 41 0e 42 20 20 20 01 00 99 00 00 5c 20 20 20 20 20 20 00")});
}

TEST_F(EcrPrgTecTest, ARecordThatCannotBeConvertedAbortsTheWholeSend)
{
    tEcrPrgTecCapItem::SendCap = 3;
    std::vector<TecTestItem> rows = items(5);
    rows[3].Code = 123456; // does not fit its 2-byte BCD field: the second block fails
    Prg().SetRows(rows);
    const QString file = File("send.ecr");
    WriteBlockFile(file, {QByteArray("an earlier program's blocks")});
    try {
        Prg().WriteSendFile(file, true);
        ADD_FAILURE() << "the send went on";
    } catch (const ETecPackError& e) {
        EXPECT_EQ(e.Message(), "Got Exception Converting Data, Aborting");
    }
    EXPECT_FALSE(QFile::exists(file)); // nothing of it can reach the register
    EXPECT_TRUE(ui.Messages.isEmpty()); // no box stops an unattended run
    // Only the new-file mode is offered.
    Prg().SetRows(items(2));
    EXPECT_EQ(FailureOf([&] { Prg().WriteSendFile(file, false); }),
              "A TEC program is written to a new send file only");
    Prg().WriteSendFile(file, true);
    EXPECT_EQ(SentBlocks(file), std::vector<int>{2});
}

TEST_F(EcrPrgTecTest, ReceivedBlocksAreUnpackedAfterTheirHeaders)
{
    const std::vector<TecTestItem> rows = items(7);
    QByteArray first, second;
    for (int i = 0; i < 3; ++i)
        first += TecItemRecord(rows[size_t(i)]);
    for (int i = 3; i < 7; ++i)
        second += TecItemRecord(rows[size_t(i)]);
    // Block 1 of 29 + 3 + 3 records, block 2 of 23 + 3 + 4, and a block that
    // carries nothing (26 bytes).
    const QString file = File("work.ecr");
    WriteBlockFile(file, {receivedBlock(true, first), receivedBlock(false, second), receivedBlock(false, {})});
    Prg().SaveFromWorkFile(file);
    EXPECT_EQ(Prg().Rows(), rows);
    // "Number" counts the records as they arrive: a short block 1 leaves no gap.
    TableCursor& t = Prg().OpenPrgTable();
    QList<int> numbers;
    for (t.First(); !t.Eof(); t.Next())
        numbers << int(t.FieldByName("Number").AsInteger());
    t.Close();
    EXPECT_EQ(numbers, QList<int>({1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(EcrPrgTecTest, ABlockThatIsNoWholeNumberOfRecordsIsAMismatch)
{
    struct Case {
        bool first;
        int extra;
        const char* message;
    };
    const Case cases[] = {
        {true, 5, "Block Size Mismatch, got: 5  expecting: 48"},
        {false, 13, "Block Size Mismatch, got: 13  expecting: 48"},
        {false, 5 * 12, "Block Size Mismatch, got: 60  expecting: 48"}, // one record too many
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const QString file = File("work.ecr");
        QList<QByteArray> blocks;
        if (!c.first)
            blocks << receivedBlock(true, {});
        blocks << receivedBlock(c.first, QByteArray(c.extra, '\0'));
        WriteBlockFile(file, {blocks.begin(), blocks.end()});
        EXPECT_EQ(FailureOf([&] { Prg().SaveFromWorkFile(file); }), QLatin1String(c.message));
    }
}

TEST_F(EcrPrgTecTest, RecordCountAndSentStamp)
{
    EXPECT_EQ(Prg().PrgRecordCount(), 0); // no table object yet
    Prg().SetRows(items(5));
    ASSERT_FALSE(Prg().Table->Active());
    EXPECT_EQ(Prg().PrgRecordCount(), 5); // opened for the count ...
    EXPECT_FALSE(Prg().Table->Active());  // ... and closed again
    Prg().OpenPrgTable();
    EXPECT_EQ(Prg().PrgRecordCount(), 5);
    EXPECT_TRUE(Prg().Table->Active());
    Prg().Table->Close();

    const TDateTime before = Now();
    Prg().MarkSent();
    EXPECT_GE(Prg().LastSnt, before);
    EXPECT_LE(Prg().LastSnt, Now());
}

TEST_F(EcrPrgTecTest, TheBaseTakesItsCapacityFromTheModel)
{
    // Every TEC model has a block size of 0, so the base answers 0 and every
    // transferred type answers its own capacity.
    class tBare : public tEcrPrgTec {
    public:
        int16_t PrgRecSize() const override { return Size; }
        int16_t Size = 10;
    } bare;
    bare.Create(machine->GetEcr());
    EXPECT_EQ(bare.MaxRecsInBlk(PrgDirection::Receive), 0);
    bare.Size = 0;
    EXPECT_EQ(bare.MaxRecsInBlk(PrgDirection::Send), 0);
    EXPECT_EQ(bare.GetTecPrgCode(), "");
    // The TEC codecs, not the function object's.
    TEcrBlockBuf buf;
    bare.StrToBuf(buf, 0, 6, "A~B");
    EXPECT_EQ(buf.Left(6), Hex("41 0e 42 20 20 20"));
    bare.BinNumToBuf(buf, 6, 4, 42);
    EXPECT_EQ(bare.BinNumFromBuf(buf, 6, 4), 42);
    bare.ExpNumToBuf(buf, 10, 567);
    EXPECT_EQ(bare.ExpNumFromBuf(buf, 10), 500);
    EXPECT_EQ(bare.BitsFromBuf(buf, 8, 1, 3), 5); // bits 1 to 3 of the number "42"
}

TEST_F(EcrPrgTecTest, TheLogonPrograms)
{
    struct Case {
        const char* cls;
        const char* code;
        int16_t recSize;
        int16_t perBlock;
        QStringList fields;
    };
    const Case cases[] = {
        {"tEcrPrgTecDefault", "P0", 10, 1, {"Number"}},
        {"tEcrPrgTec1350Default", "#", 24, 7, {"Number", "Message"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        std::unique_ptr<tEcrPrg> p = CreateEcrPrg(QLatin1String(c.cls), machine->GetEcr());
        auto* tec = dynamic_cast<tEcrPrgTec*>(p.get());
        ASSERT_NE(tec, nullptr);
        EXPECT_EQ(p->PrgName(), "Opening Communications");
        EXPECT_EQ(tec->TecPrgCode(), QLatin1String(c.code));
        EXPECT_EQ(p->PrgRecSize(), c.recSize);
        EXPECT_EQ(p->MaxRecsInBlk(PrgDirection::Receive), c.perBlock);
        EXPECT_EQ(p->MaxRecsInBlk(PrgDirection::Send), c.perBlock);
        EXPECT_EQ(p->PrgCapSet(), 0);
        EXPECT_EQ(p->DataTableName(), QStringLiteral("Default.") + QLatin1String(c.cls));
        TableCursor& t = p->OpenPrgTable();
        EXPECT_EQ(t.RecordCount(), 0); // no default rows
        QStringList fields;
        for (const FieldDef& f : t.Definition().Fields)
            fields << f.Name;
        EXPECT_EQ(fields, c.fields);
        t.Close();
        // Streamed like every program type.
        std::unique_ptr<TObject> copy = CloneObject(p.get(), StreamedEcrKey, machine->GetEcr());
        EXPECT_EQ(copy->ClassName(), QLatin1String(c.cls));
    }

    // The 1350's logon program: a 25-byte header in every block, messages of 24.
    std::unique_ptr<tEcrPrg> p1350 = CreateEcrPrg("tEcrPrgTec1350Default", machine->GetEcr());
    const auto block = [](const QStringList& messages) {
        QByteArray recs;
        for (const QString& m : messages)
            recs += m.toLatin1().leftJustified(24, ' ');
        return TecFrame::Stored(QByteArray(23, '\x01') + recs);
    };
    const QString file = File("work.ecr");
    WriteBlockFile(file, {block({"A", "B", "C", "D", "E", "F", "G"}), block({"H~"})});
    p1350->SaveFromWorkFile(file);
    TableCursor& t = p1350->OpenPrgTable();
    QStringList rows;
    for (t.First(); !t.Eof(); t.Next())
        rows << QString::number(t.FieldByName("Number").AsInteger()) + t.FieldByName("Message").AsString().trimmed();
    t.Close();
    EXPECT_EQ(rows, QStringList({"1A", "2B", "3C", "4D", "5E", "6F", "7G", "8H~"}));
    WriteBlockFile(file, {block({"A"}) + "x"});
    EXPECT_EQ(FailureOf([&] { p1350->SaveFromWorkFile(file); }), "Block Size Mismatch, got: 25  expecting: 168");
}

TEST_F(EcrPrgTecTest, DatesAndTimesGoThroughTheTecBcdCodec)
{
    const tEcrPrgTec& p = Prg();
    TEcrBlockBuf buf;
    // Time: hour * 100 + minute, seconds dropped.
    p.TimeToBuf(buf, 0, 2, EncodeTime(14, 30, 59, 0));
    EXPECT_EQ(buf.Left(2), Hex("14 30"));
    EXPECT_EQ(p.TimeFromBuf(buf, 0, 2), EncodeTime(14, 30, 0, 0));
    // An hour of 24 or a minute of 60 is no time.
    for (const char* bytes : {"24 00", "12 60", "ff ff"}) {
        TEcrBlockBuf bad(Hex(bytes));
        EXPECT_EQ(FailureOf([&] { p.TimeFromBuf(bad, 0, 2); }), "Invalid argument to time encode") << bytes;
    }
    // Date: six digits in the layout of the type; a year of 90 or more is 19yy.
    const TDateTime day = EncodeDate(2024, 10, 3);
    const char* const layouts[] = {"24 10 03", "10 03 24", "03 10 24"};
    for (uint8_t layout = 0; layout < 3; ++layout) {
        TEcrBlockBuf d;
        p.DateToBuf(d, 0, 3, layout, day);
        EXPECT_EQ(d.Left(3), Hex(layouts[layout])) << int(layout);
        EXPECT_EQ(p.DateFromBuf(d, 0, 3, layout), day) << int(layout);
    }
    EXPECT_EQ(p.DateFromBuf(TEcrBlockBuf(Hex("95 01 31")), 0, 3, 0), EncodeDate(1995, 1, 31));
    EXPECT_EQ(p.DateFromBuf(TEcrBlockBuf(Hex("00 00 00")), 0, 3, 0), 0);
}
