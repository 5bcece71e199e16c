// A program type written as a description against the same type written by
// hand.
//
// Both types have one 62-byte record of 20 fields (a position number, packed
// BCD of both signs, ASCII numbers, an amount limit, raw bytes, texts, flags,
// a bit group, a date and a time). The hand-written type converts them the
// way a type of its own would: FieldByName and a codec call per field. The
// described type (tEcrPrgTecDescribed) walks its row.
//
// BM_Pack* write 10,000 records from the table's current row with RecToBuf;
// BM_Parse* read 10,000 records into an appended row with BufToRec (the row
// is not posted: only the conversion is measured). BM_DescribedVsHand runs
// all four and gives the time of the description over the hand-written code
// for packing and parsing ("pack_ratio", "parse_ratio"): at most 1.5 is the
// aim. BM_SendAndReceive* give the whole path: the send file of 10,000 rows
// and the receive of it into the table.

#include "BlockFile.h"
#include "Database.h"
#include "EcrModelUnit.h"
#include "GlobalValues.h"
#include "ObjPerst.h"
#include "TableCursor.h"
#include "TecFraming.h"
#include "tec/EcrPrgTecTypes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// How many records each pack or parse call converts, and how many rows the send and receive
// benchmarks put in each table.
constexpr int kRecords = 10000;
// Each record takes exactly this many bytes: the last field, Rate, starts at byte 60 and is 2
// bytes long, so it ends at 62. Both types step pos by this amount after each record.
constexpr int kRecSize = 62;

using namespace TecLayout;
using F = FieldType;

// The described type converts through this table, and the hand type repeats every entry in its own
// code. The numbers are byte offsets and sizes inside one record. Active, Taxable and Open share
// byte 48 as bits 0, 1 and 2, and Sub takes 3 bits of byte 49 from bit 0.
const TecPrgField kFields[] = {
    Position(),
    Bcd("Code", 0, 4),
    SignedBcd("Price", 4, 5, F::Money, 100),
    SignedBcd("Cost", 9, 5, F::Money, 100),
    Text("Name", 14, 16),
    Text("Short", 30, 8),
    BinNum("Qty", 38, 4),
    ExpNum("Limit", 42),
    Byte("Kind", 43),
    Bcd("Dept", 44, 2),
    Bcd("Group", 46, 2),
    Flag("Active", 48, 0),
    Flag("Taxable", 48, 1),
    Flag("Open", 48, 2),
    Bits("Sub", 49, 0, 3),
    Date("Sold", 51, 3, 0),
    Time("At", 54, 2),
    Bcd("Tax", 56, 1),
    Bcd("Link", 57, 3),
    SignedBcd("Rate", 60, 2, F::Number, 10),
};
// The hand type below mirrors each entry by hand, so an entry added to or dropped from kFields
// fails the build here rather than splitting the two layouts.
static_assert(std::size(kFields) == 20);

// RegisterPrgTypes turns this row into the class named in Class. The send and receive capacities
// are the same 47 and 48 that the hand type returns from MaxRecsInBlk.
const PrgTypeRow kBenchDesc{.Class = "tEcrPrgTecBenchDescribed", .Name = "Bench Described", .Code = "PZ",
                            .RecSize = kRecSize, .SendCap = 47, .RecvCap = 48, .Caps = 7, .Fields = kFields};

// The same layout written by hand.
class tEcrPrgTecBenchHand : public tEcrPrgTec {
    RUV_CLASS(tEcrPrgTecBenchHand, tEcrPrgTec)
    QString PrgName() const override { return QStringLiteral("Bench Hand"); }
    QString GetTecPrgCode() const override { return QStringLiteral("PZ"); }
    int16_t PrgRecSize() const override { return kRecSize; }
    // A send block holds 47 records and a received block 48, so both directions match the
    // description row.
    int16_t MaxRecsInBlk(PrgDirection dir) const override { return dir == PrgDirection::Send ? 47 : 48; }
    // The columns come from kFields, so both types get the same table and their rows can be
    // compared field for field.
    void DefineTable(TableDef& def) const override
    {
        for (const TecPrgField& f : kFields)
            def.AddField(QLatin1String(f.Name), f.Type, f.Size);
        def.AddIndex(QString(), QStringLiteral("Number"), IndexOption::Primary);
    }
    // Each field is found by name on every call, and its codec reads at pos plus the field's
    // offset. The unnamed int16_t argument is not used. pos ends kRecSize further on, ready for
    // the next record.
    void BufToRec(TableCursor& t, TEcrBlockBuf& buf, int16_t, int16_t& pos) override
    {
        // Number is not taken from the record's bytes, which begin with Code at offset 0. Its
        // value comes from RecvNumber().
        t.FieldByName("Number").SetAsInteger(RecvNumber());
        t.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, pos, 4, false));
        // The BCD digits are in hundredths, as SignedBcd's scale of 100 in kFields says. For
        // example, digits -125 give -1.25.
        t.FieldByName("Price").SetAsFloat(double(BcdNumFromBuf(buf, pos + 4, 5, true)) / 100);
        t.FieldByName("Cost").SetAsFloat(double(BcdNumFromBuf(buf, pos + 9, 5, true)) / 100);
        // One string is reused for both text fields.
        QString s;
        StrFromBuf(buf, pos + 14, 16, s);
        t.FieldByName("Name").SetAsString(s);
        StrFromBuf(buf, pos + 30, 8, s);
        t.FieldByName("Short").SetAsString(s);
        t.FieldByName("Qty").SetAsInteger(BinNumFromBuf(buf, pos + 38, 4));
        t.FieldByName("Limit").SetAsInteger(ExpNumFromBuf(buf, pos + 42));
        t.FieldByName("Kind").SetAsInteger(buf[pos + 43]);
        t.FieldByName("Dept").SetAsInteger(BcdNumFromBuf(buf, pos + 44, 2, false));
        t.FieldByName("Group").SetAsInteger(BcdNumFromBuf(buf, pos + 46, 2, false));
        t.FieldByName("Active").SetAsBoolean(BoolFromBuf(buf, pos + 48, 0));
        t.FieldByName("Taxable").SetAsBoolean(BoolFromBuf(buf, pos + 48, 1));
        t.FieldByName("Open").SetAsBoolean(BoolFromBuf(buf, pos + 48, 2));
        t.FieldByName("Sub").SetAsInteger(BitsFromBuf(buf, pos + 49, 0, 3));
        t.FieldByName("Sold").SetAsDateTime(DateFromBuf(buf, pos + 51, 3, 0));
        t.FieldByName("At").SetAsDateTime(TimeFromBuf(buf, pos + 54, 2));
        t.FieldByName("Tax").SetAsInteger(BcdNumFromBuf(buf, pos + 56, 1, false));
        t.FieldByName("Link").SetAsInteger(BcdNumFromBuf(buf, pos + 57, 3, false));
        // Rate is kept in tenths, so digits 998 read as 99.8.
        t.FieldByName("Rate").SetAsFloat(double(BcdNumFromBuf(buf, pos + 60, 2, true)) / 10);
        pos = int16_t(pos + kRecSize);
    }
    // This is the mirror of BufToRec: every field except Number is written at the same offsets,
    // and pos again moves by kRecSize.
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& t, int16_t, int16_t& pos) override
    {
        BcdNumToBuf(buf, pos, 4, false, t.FieldByName("Code").AsInteger());
        // nearbyint rounds to the nearest hundredth instead of truncating. 0.29 * 100 is just
        // under 29 as a double and would otherwise pack as 28.
        BcdNumToBuf(buf, pos + 4, 5, true, int64_t(std::nearbyint(t.FieldByName("Price").AsFloat() * 100)));
        BcdNumToBuf(buf, pos + 9, 5, true, int64_t(std::nearbyint(t.FieldByName("Cost").AsFloat() * 100)));
        StrToBuf(buf, pos + 14, 16, t.FieldByName("Name").AsString());
        StrToBuf(buf, pos + 30, 8, t.FieldByName("Short").AsString());
        BinNumToBuf(buf, pos + 38, 4, t.FieldByName("Qty").AsInteger());
        ExpNumToBuf(buf, pos + 42, t.FieldByName("Limit").AsInteger());
        // Kind goes out as a single raw byte, so a value outside 0 to 255 throws ERangeError
        // instead of wrapping.
        const int kind = t.FieldByName("Kind").AsInteger();
        if (kind < 0 || kind > 255)
            throw ERangeError();
        buf[pos + 43] = uint8_t(kind);
        BcdNumToBuf(buf, pos + 44, 2, false, t.FieldByName("Dept").AsInteger());
        BcdNumToBuf(buf, pos + 46, 2, false, t.FieldByName("Group").AsInteger());
        BoolToBuf(buf, pos + 48, 0, t.FieldByName("Active").AsBoolean());
        BoolToBuf(buf, pos + 48, 1, t.FieldByName("Taxable").AsBoolean());
        BoolToBuf(buf, pos + 48, 2, t.FieldByName("Open").AsBoolean());
        BitsToBuf(buf, pos + 49, 0, 3, t.FieldByName("Sub").AsInteger());
        DateToBuf(buf, pos + 51, 3, 0, t.FieldByName("Sold").AsDateTime());
        TimeToBuf(buf, pos + 54, 2, t.FieldByName("At").AsDateTime());
        BcdNumToBuf(buf, pos + 56, 1, false, t.FieldByName("Tax").AsInteger());
        BcdNumToBuf(buf, pos + 57, 3, false, t.FieldByName("Link").AsInteger());
        BcdNumToBuf(buf, pos + 60, 2, true, int64_t(std::nearbyint(t.FieldByName("Rate").AsFloat() * 10)));
        pos = int16_t(pos + kRecSize);
    }
};

// Every value is derived from i and stays inside its field's width. Code 10000000 + i keeps 8
// digits for 4 BCD bytes up to i = 89999999, and Kind i % 256 always passes RecToBuf's range
// check. Price alternates its sign so both signs of SignedBcd are used: i = 3 gives -3.75.
void fillRow(TableCursor& t, int i)
{
    t.FieldByName("Number").SetAsInteger(i + 1);
    t.FieldByName("Code").SetAsInteger(10000000 + i);
    t.FieldByName("Price").SetAsFloat((i % 2 ? -1 : 1) * (i * 1.25));
    t.FieldByName("Cost").SetAsFloat(i * 0.75);
    t.FieldByName("Name").SetAsString(QStringLiteral("Item number %1~").arg(i));
    t.FieldByName("Short").SetAsString(QStringLiteral("It %1").arg(i % 1000));
    t.FieldByName("Qty").SetAsInteger(i % 10000);
    t.FieldByName("Limit").SetAsInteger(5000);
    t.FieldByName("Kind").SetAsInteger(i % 256);
    t.FieldByName("Dept").SetAsInteger(i % 100);
    t.FieldByName("Group").SetAsInteger(i % 50);
    t.FieldByName("Active").SetAsBoolean(i % 2 == 0);
    t.FieldByName("Taxable").SetAsBoolean(i % 3 == 0);
    t.FieldByName("Open").SetAsBoolean(i % 5 == 0);
    t.FieldByName("Sub").SetAsInteger(i % 8);
    t.FieldByName("Sold").SetAsDateTime(EncodeDate(2024, 1 + i % 12, 1 + i % 28));
    t.FieldByName("At").SetAsDateTime(EncodeTime(i % 24, i % 60, 0, 0));
    t.FieldByName("Tax").SetAsInteger(i % 10);
    t.FieldByName("Link").SetAsInteger(i);
    t.FieldByName("Rate").SetAsFloat((i % 999) / 10.0);
}

// A home of its own with both types, each table holding `rows` rows.
struct DescHome {
    // A fresh folder that becomes RUVELLO_HOME, so each benchmark's databases start empty.
    QTemporaryDir home;
    std::unique_ptr<tEcrPrg> described;
    std::unique_ptr<tEcrPrg> hand;
    // One row is enough for pack and parse, which only use the current row. The send benchmarks
    // ask for kRecords.
    explicit DescHome(int rows = 1)
    {
        // Closing first means no database opened under an earlier home is still in use once
        // RUVELLO_HOME points here.
        CloseAllDatabases();
        qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
        // Each benchmark builds its own DescHome, but the two types are registered only once per
        // process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            const PrgTypeRow* const types[] = {&kBenchDesc};
            RegisterPrgTypes(types);
            RegisterStreamable<tEcrPrgTecBenchHand>({ReadEcrPrg}, {WriteEcrPrg});
        }
        described = CreateEcrPrg(QStringLiteral("tEcrPrgTecBenchDescribed"), nullptr);
        hand = CreateEcrPrg(QStringLiteral("tEcrPrgTecBenchHand"), nullptr);
        // Each table is filled in one transaction and then closed. pack and parse open it again
        // themselves.
        for (tEcrPrg* p : {described.get(), hand.get()}) {
            TableCursor& t = p->OpenPrgTable();
            Transaction tr(t.GetDatabase());
            for (int i = 0; i < rows; ++i) {
                t.Append();
                fillRow(t, i);
                t.Post();
            }
            tr.Commit();
            t.Close();
        }
    }
    ~DescHome()
    {
        // The types are released before the databases are closed, and only then is the home unset.
        described.reset();
        hand.reset();
        CloseAllDatabases();
        qunsetenv("RUVELLO_HOME");
    }
};

// Nanoseconds for packing kRecords records of the table's first row.
double pack(tEcrPrg& p)
{
    TableCursor& t = p.OpenPrgTable();
    TEcrBlockBuf buf;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRecords; ++i) {
        // The i-th record goes to slot i % 48 of the block. For example, i = 50 lands in slot 2 at
        // byte 124, and the last slot ends at 48 * 62 = 2976.
        int16_t pos = int16_t((i % 48) * kRecSize);
        p.RecToBuf(buf, t, 0, pos);
        // The block is cleared after its 48th slot, so every block is written from empty.
        if (i % 48 == 47)
            buf.Clear();
    }
    // The time is read before Close, so closing the table is not counted.
    const double ns = double(timer.nsecsElapsed());
    t.Close();
    return ns;
}

// Nanoseconds for parsing kRecords records into one appended row.
double parse(tEcrPrg& p)
{
    TableCursor& t = p.OpenPrgTable();
    TEcrBlockBuf buf;
    // Before timing starts, the block is filled with 48 packed records. The parse loop then reads
    // real bytes, cycling over these same 48 slots.
    int16_t at = 0;
    for (int i = 0; i < 48; ++i)
        p.RecToBuf(buf, t, 0, at);
    // BufToRec writes into this appended row. Cancel below drops it, so the table stays unchanged
    // from one iteration to the next.
    t.Append();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRecords; ++i) {
        int16_t pos = int16_t((i % 48) * kRecSize);
        p.BufToRec(t, buf, 0, pos);
    }
    const double ns = double(timer.nsecsElapsed());
    t.Cancel();
    t.Close();
    return ns;
}

void BM_PackDescribed(benchmark::State& state)
{
    DescHome h;
    for (auto _ : state)
        benchmark::DoNotOptimize(pack(*h.described));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_PackHand(benchmark::State& state)
{
    DescHome h;
    for (auto _ : state)
        benchmark::DoNotOptimize(pack(*h.hand));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ParseDescribed(benchmark::State& state)
{
    DescHome h;
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(*h.described));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ParseHand(benchmark::State& state)
{
    DescHome h;
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(*h.hand));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// All four conversions run on one home and their times add up over the iterations. A ratio above 1
// means the description is slower.
void BM_DescribedVsHand(benchmark::State& state)
{
    DescHome h;
    double packD = 0, packH = 0, parseD = 0, parseH = 0;
    for (auto _ : state) {
        packD += pack(*h.described);
        packH += pack(*h.hand);
        parseD += parse(*h.described);
        parseH += parse(*h.hand);
    }
    state.counters["pack_ratio"] = packD / packH;
    state.counters["parse_ratio"] = parseD / parseH;
    // The pack and parse sums are divided by iterations and by kRecords, so this is the cost of
    // one pack plus one parse of a single record.
    state.counters["described_ns_per_record"] = (packD + parseD) / double(state.iterations()) / kRecords;
    state.counters["hand_ns_per_record"] = (packH + parseH) / double(state.iterations()) / kRecords;
}

// The whole path: the send file of kRecords rows, then its blocks received
// into the table (framed as the register frames them).
void sendAndReceive(benchmark::State& state, bool described)
{
    DescHome h(kRecords);
    tEcrPrg& p = described ? *h.described : *h.hand;
    const QString file = QDir(h.home.path()).filePath("send.ecr");
    const QString work = QDir(h.home.path()).filePath("work.ecr");
    for (auto _ : state) {
        // Only writing the send file and the receive below are timed. Re-framing each block as the
        // register would is done with timing paused.
        p.WriteSendFile(file, true);
        state.PauseTiming();
        std::vector<QByteArray> blocks;
        bool first = true;
        for (const QByteArray& b : ReadBlockFile(file)) {
            // The first block gets a wider fill of spaces in front than the later ones before
            // TecFrame::Stored frames it.
            blocks.push_back(TecFrame::Stored(QByteArray(first ? 27 : 21, ' ') + b));
            first = false;
        }
        WriteBlockFile(work, blocks);
        state.ResumeTiming();
        p.SaveFromWorkFile(work);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SendAndReceiveDescribed(benchmark::State& state)
{
    sendAndReceive(state, true);
}

void BM_SendAndReceiveHand(benchmark::State& state)
{
    sendAndReceive(state, false);
}

} // namespace

BENCHMARK(BM_PackDescribed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackHand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDescribed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseHand)->Unit(benchmark::kMillisecond);
// Fixed iteration counts keep these runs short: each send and receive iteration writes and takes
// back the whole 10,000-row table.
BENCHMARK(BM_DescribedVsHand)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SendAndReceiveDescribed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SendAndReceiveHand)->Unit(benchmark::kMillisecond)->Iterations(3);
