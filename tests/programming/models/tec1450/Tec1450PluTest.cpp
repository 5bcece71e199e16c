// The PLU and PLU change programs of the four models on a fixed clock: the
// record, sale prices and their stamps, the receive's numbers and stamps, and
// the change table with its one record a transmission.

#include "Tec1450Home.h"

#include "PluRows.h"
#include "PluSaleList.h"

namespace {

using namespace Tec1450Test;

// One sale list for `setLists`: its number, the times it runs from and to, and the PLU codes it
// covers, each with a sale price string. The price is written as given, so a malformed string such
// as "$1.2x" reaches the program unchanged.
struct SaleList {
    int Num;
    TDateTime Begin;
    TDateTime End;
    std::vector<std::pair<int64_t, const char*>> Items; // PLU code, sale price
};

// The shared clock is `now`. Every PLU or change program the helpers return reads it. `number`
// feeds the MA 1650's automatic "Number" column.
class Plus : public FamilyHome {
protected:
    Tec1450::PluProgram& plu(const char* model)
    {
        auto& p = dynamic_cast<Tec1450::PluProgram&>(prg(model, pluClass(model).c_str()));
        // The lambda captures `this` and reads `now` each time the program asks. A test can fetch
        // a program first and move `now` afterwards, and later sends still see the new time.
        p.SetClock([this] { return now; });
        return p;
    }
    Tec1450::PluChangeProgram& changes(const char* model)
    {
        // The change program's class is the PLU class name plus "Change", for example
        // "tEcrPrgTecFs1450PLUChange".
        auto& p = dynamic_cast<Tec1450::PluChangeProgram&>(prg(model, (pluClass(model) + "Change").c_str()));
        p.SetClock([this] { return now; });
        return p;
    }
    // `model + 7` skips the seven characters of "tEcrTec", so "tEcrTecMa1650" gives
    // "tEcrPrgTecMa1650PLU".
    static std::string pluClass(const char* model) { return std::string("tEcrPrgTec") + (model + 7) + "PLU"; }

    // A PLU row; the MA 1650's "Number" counts on unless given.
    void addPlu(const char* model, int64_t code, const char* name, double price,
                std::vector<std::pair<const char*, QVariant>> more = {})
    {
        // The code, name and price go in front of the caller's extra columns. The code is passed
        // as a double.
        more.insert(more.begin(), {{"PLU Code", double(code)}, {"PLU Name", name}, {"Preset Price", price}});
        // Only the MA 1650 gets an automatic Number, and only when the caller gave none. Because
        // `number` starts at 100, the first such row gets 101, the next 102.
        if (QLatin1String(model) == "tEcrTecMa1650" &&
            std::none_of(more.begin(), more.end(), [](const auto& v) { return QLatin1String(v.first) == "Number"; }))
            more.push_back({"Number", ++number});
        addRow(plu(model), more);
    }
    void setLists(const char* model, const std::vector<SaleList>& lists)
    {
        // Every model is handed the same class name for its sale lists.
        tEcrPrg& sale = prg(model, "tEcrPrgTecPLUSale");
        TableCursor& t = sale.OpenPrgTable();
        // The table is emptied first, so each call replaces all lists rather than adding to them.
        t.EmptyTable();
        for (const SaleList& l : lists) {
            std::vector<PluSale::Item> items;
            // Each item is built from the code as decimal text, the fixed strings "PLU" and
            // "$9.99", and the caller's price string.
            for (const auto& [code, price] : l.Items)
                items.push_back({QString::number(code), QStringLiteral("PLU"), QStringLiteral("$9.99"),
                                 QLatin1String(price)});
            t.Append();
            t.FieldByName("List Num").SetAsInteger(l.Num);
            t.FieldByName("List Begin Date").SetAsDateTime(l.Begin);
            t.FieldByName("List End Date").SetAsDateTime(l.End);
            // The items are packed into a single bytes field by `PluSale::WriteItems` and stored
            // on the list's row.
            t.FieldByName("List Items").SetAsBytes(PluSale::WriteItems(items));
            t.Post();
        }
        t.Close();
    }
    TDateTime modifiedOf(tEcrPrg& p, int64_t code)
    {
        // The stamp is read from the opened PLU table. The program's table is then closed so later
        // helpers open it afresh.
        const TDateTime out = PluModified(p.OpenPrgTable(), code);
        p.Table->Close();
        return out;
    }
    // One send as the TEC driver runs it: a pass per change row, each with
    // a send file of its own; the records sent and option 6 before each pass.
    struct Sent {
        // One entry per pass that produced a block; each pass is expected to give exactly one
        // record.
        QList<QByteArray> Records;
        // Option 6 as read just before each pass, including a last pass that finds nothing to
        // send.
        QList<int> Due;
    };
    Sent send(Tec1450::PluChangeProgram& p, bool succeeds = true)
    {
        Sent out;
        // Each pass starts with `BeforeSendPass` and then builds its own send file. An empty file
        // ends the loop at once, so a send with no changes still reaches `SendEnded`.
        do {
            p.BeforeSendPass();
            out.Due << p.GetOpt(6);
            const std::vector<QByteArray> blocks = sendFile(p);
            if (blocks.empty())
                break;
            EXPECT_EQ(blocks.size(), 1u);
            out.Records << blocks.front();
        } while (p.AnotherSendPass());
        // `MarkSent` runs only on success. `AFailedSendKeepsTheLastSendsStamp` relies on this to
        // keep `LastSnt` where it was.
        if (succeeds)
            p.MarkSent();
        p.SendEnded(succeeds);
        // Whatever the passes did, option 6 must be back at 0 once the send has ended.
        EXPECT_EQ(p.GetOpt(6), 0);
        return out;
    }
    // The PLU codes and prices (cents) of records sent.
    static QStringList codesAndPrices(const QList<QByteArray>& records)
    {
        QStringList out;
        // Bytes 0–6 hold the code and bytes 24–26 the price, both as BCD. Their hex text with
        // leading zeros stripped gives the digits, so code 10 at $1.00 reads "10@100". A zero
        // price would leave nothing after the "@".
        for (const QByteArray& r : records)
            out << QString::fromLatin1(r.left(7).toHex()).remove(QRegularExpression("^0+")) + "@" +
                       QString::fromLatin1(r.mid(24, 3).toHex()).remove(QRegularExpression("^0+"));
        return out;
    }

    // 10:58:40 is chosen so the sale stamp rounds down to a whole minute before the five minutes
    // are added.
    TDateTime now = At(10, 58, 40);
    int number = 100;
};

// ---- the PLU record ------------------------------------------------------------------

TEST_F(Plus, AnFs1450PluRecordAtItsOwnAndAtItsSalePrice)
{
    // The 47-byte record is laid out as follows: 7 BCD bytes of code, the name padded to 16 bytes,
    // the Link-Dept byte 04, three BCD bytes 00 01 99 for $1.99, and 20 zero bytes.
    addPlu("tEcrTecFs1450", 123, "MILK", 1.99, {{"Link-Dept", 4}});
    const QByteArray record = Hex("00 00 00 00 00 01 23") + QByteArray("MILK").leftJustified(16, ' ') +
                              Hex("04 00 01 99") + QByteArray(20, '\0');
    ASSERT_EQ(record.size(), 47);
    EXPECT_EQ(sendFile(plu("tEcrTecFs1450")), std::vector<QByteArray>{record});
    // With no sale list running, the PLU's modified stamp is left at 0.
    EXPECT_EQ(modifiedOf(plu("tEcrTecFs1450"), 123), 0);

    // While a list runs, its price; the PLU's stamp moves to the whole minute plus five.
    setLists("tEcrTecFs1450", {{1, At(8, 0), At(18, 0), {{123, "$1.49"}}}});
    QByteArray onSale = record;
    // Only bytes 24–26, the price, differ when the list's $1.49 applies.
    onSale.replace(24, 3, Hex("00 01 49"));
    EXPECT_EQ(sendFile(plu("tEcrTecFs1450")), std::vector<QByteArray>{onSale});
    // From 10:58:40 the whole minute is 10:58, and five minutes on gives 11:03:00.
    EXPECT_EQ(DateTimeMs(modifiedOf(plu("tEcrTecFs1450"), 123)), DateTimeMs(At(11, 3, 0)));
}

TEST_F(Plus, TheSaleStampIsFiveMinutesAheadOnEveryModelsClock)
{
    // The MA 1650 at 10:58:40 keeps its seconds (11:03:40), while the 1450s drop them (11:03:00).
    // Across midnight, the FS 1650 from 23:57:30 and the MA 1650 from 23:57:00 land on the same
    // stamp.
    const struct {
        const char* model;
        TDateTime at;
        TDateTime stamp;
    } cases[] = {
        {"tEcrTecFs1450", At(10, 58, 40), At(11, 3, 0)},
        {"tEcrTecMa1450", At(10, 58, 40), At(11, 3, 0)},
        {"tEcrTecFs1650", At(23, 57, 30), At(0, 2, 0, 15)},
        {"tEcrTecMa1650", At(10, 58, 40), At(11, 3, 40)},
        {"tEcrTecMa1650", At(23, 57, 0), At(0, 2, 0, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        now = c.at;
        // The table is emptied each round because the MA 1650 appears twice and code 7 would
        // otherwise be added twice.
        emptyTable(plu(c.model));
        addPlu(c.model, 7, "TEA", 1.00);
        setLists(c.model, {{1, now, now + 1, {{7, "$0.50"}}}}); // a list that begins now is running
        // Bytes 24–26 carry the $0.50 sale price as BCD.
        EXPECT_EQ(sendFile(plu(c.model)).at(0).mid(24, 3), Hex("00 00 50"));
        EXPECT_EQ(DateTimeMs(modifiedOf(plu(c.model), 7)), DateTimeMs(c.stamp));
    }
}

TEST_F(Plus, PresetPricesRoundSalePricesCutAndTheFirstRunningListWins)
{
    const char* m = "tEcrTecMa1450";
    addPlu(m, 1, "ONE", 12.346);
    addPlu(m, 2, "TWO", 0.29);
    addPlu(m, 3, "THREE", 4.35);
    addPlu(m, 4, "FOUR", 1.00);
    addPlu(m, 5, "FIVE", 1.00);
    addPlu(m, 6, "SIX", 1.00);
    // Expected prices by code: 1 is preset 12.346, rounded to 1235 cents. 2 takes list 3's 0.29,
    // not list 4's 0.01, since list 3 comes first. 3 takes list 4's 4.35. 4 skips list 1, which
    // has not begun, and takes list 3's 0.40. 5 falls back to 1.00 because list 2 ended at
    // 10:58:39. 6 takes $12.349, cut to 1234.
    setLists(m, {
                    {1, At(11, 0), At(12, 0), {{4, "$0.10"}}},           // not begun
                    {2, At(8, 0), At(10, 58, 39), {{5, "$0.20"}}},       // ended a second ago
                    {3, At(8, 0), At(18, 0), {{2, "$0.29"}, {4, "$0.40"}}},
                    {4, At(8, 0), At(18, 0), {{2, "$0.01"}, {3, "$4.35"}, {6, "$12.349"}}},
                });
    QStringList prices;
    // A block can hold several 47-byte records, so the price is read at offset 24 of each one.
    for (const QByteArray& block : sendFile(plu(m)))
        for (qsizetype at = 0; at < block.size(); at += 47)
            prices << QString::fromLatin1(block.mid(at + 24, 3).toHex());
    // A sale price's digits beyond the cent are cut off.
    EXPECT_EQ(prices, QStringList({"001235", "000029", "000435", "000040", "000100", "001234"}));
}

TEST_F(Plus, ARowTheRegisterCannotHoldStopsTheSend)
{
    // The MandM value 300 is one the record cannot carry. Converting it aborts the whole send
    // file.
    addPlu("tEcrTecMa1650", 1, "ONE", 1.00, {{"MandM", 300}});
    EXPECT_EQ(FailureOf([&] { sendFile(plu("tEcrTecMa1650")); }), "Got Exception Converting Data, Aborting");
    // A sale price that is no amount stops it too.
    emptyTable(plu("tEcrTecFs1450"));
    addPlu("tEcrTecFs1450", 1, "ONE", 1.00);
    setLists("tEcrTecFs1450", {{1, At(8, 0), At(18, 0), {{1, "$1.2x"}}}});
    EXPECT_EQ(FailureOf([&] { sendFile(plu("tEcrTecFs1450")); }), "Got Exception Converting Data, Aborting");
}

// ---- receiving PLUs ----------------------------------------------------------------------

QByteArray pluRecord(int64_t code, const char* name, uint8_t flags27 = 0)
{
    // The record starts as 47 zero bytes, so every field not set here is sent as zero.
    QByteArray r(47, '\0');
    TEcrBlockBuf buf;
    // The code is packed as BCD into the first 7 bytes of `buf` and copied into the record.
    PackBcd(buf, 0, 7, false, code);
    r.replace(0, 7, QByteArray(reinterpret_cast<const char*>(buf.Data()), 7));
    r.replace(7, 16, QByteArray(name).leftJustified(16, ' '));
    // Byte 27 holds the flags read on receive. In the FS 1650 test, 0x42 comes back as SI 1 and
    // Lock set, with the other four columns clear.
    r[27] = char(flags27);
    return r;
}

TEST_F(Plus, AReceiveNumbersTheMa1650PlusAndStampsEveryRow)
{
    tEcrPrg& p = plu("tEcrTecMa1650");
    QByteArray first, second;
    for (int i = 1; i <= 5; ++i)
        first += pluRecord(100 + i, "ITEM");
    for (int i = 6; i <= 10; ++i)
        second += pluRecord(i == 10 ? 101 : 100 + i, i == 10 ? "OTHER" : "ITEM");
    receive(p, {RecvBlock(true, first), RecvBlock(false, second)});
    // Number is given by place in the whole receive, across blocks: the repeated 101 is the tenth
    // record, so it gets 10.
    const QStringList got = rows(p, {"PLU Code", "PLU Name", "Number"});
    ASSERT_EQ(got.size(), 10);
    // The same code with another name is a row of its own.
    EXPECT_EQ(got[0], "101|ITEM            |1");
    EXPECT_EQ(got[1], "101|OTHER           |10");
    // The cursor is on the first row as opened, and it carries the receive's time as both added
    // and modified stamps.
    TableCursor& t = p.OpenPrgTable();
    EXPECT_EQ(DateTimeMs(t.FieldByName("DtModified").AsDateTime()), DateTimeMs(now));
    EXPECT_EQ(DateTimeMs(t.FieldByName("DtAdded").AsDateTime()), DateTimeMs(now));
    // The deleted stamp is written as zero, not left null.
    EXPECT_FALSE(t.FieldByName("DtDeleted").IsNull());
    EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    t.Close();
}

TEST_F(Plus, OnTheOtherModelsTheCodeIsTheKey)
{
    tEcrPrg& p = plu("tEcrTecFs1650");
    // 0x42 in byte 27 sets exactly SI 1 and Lock.
    receive(p, {RecvBlock(true, pluRecord(55, "CAKE", 0x42))});
    EXPECT_EQ(rows(p, {"SI 1", "SI 2", "Food Stamp", "Scale Entry", "Lock", "Set Menu"}),
              QStringList{"True|False|False|False|True|False"});
    // Here one receive carries two records with code 55. Because the code is the key, this fails
    // with a key violation.
    ExpectError<EDBEngineError>([&] { receive(p, {RecvBlock(true, pluRecord(55, "CAKE") + pluRecord(55, "PIE"))}); },
                                "Key violation. PLU Code 55 already exists; change the code.");
    // After the failed receive, the table still holds a single row with code 55.
    EXPECT_EQ(rows(p, {"PLU Code"}), QStringList{"55"});
}

// ---- PLU changes ---------------------------------------------------------------------------

TEST_F(Plus, AFirstSendTakesEveryPluInKeyOrderOneATransmission)
{
    const char* m = "tEcrTecFs1450";
    addPlu(m, 30, "C", 3.00);
    addPlu(m, 10, "A", 1.00);
    // The PLUs are added as 30, 10, 20. The send below goes in key order.
    addPlu(m, 20, "B", 2.00);
    Tec1450::PluChangeProgram& c = changes(m);
    const Sent sent = send(c);
    // Option 6 counts down the records still due before each pass: 3, 2 and then 1.
    EXPECT_EQ(sent.Due, QList<int>({3, 2, 1}));
    EXPECT_EQ(codesAndPrices(sent.Records), QStringList({"10@100", "20@200", "30@300"}));
    // Bytes 47–93 of the PLU program's first block are its second record, code 20. The change
    // record must match it byte for byte.
    EXPECT_EQ(sent.Records[1], sendFile(plu(m)).at(0).mid(47, 47)); // the PLU's own record
    // A successful first send stamps `LastSnt` with the clock, 10:58:40.
    EXPECT_EQ(DateTimeMs(c.LastSnt), DateTimeMs(now));

    // Nothing changed since: no record, and the send still ends.
    now = At(11, 30);
    EXPECT_EQ(send(c).Records, QList<QByteArray>());
    // One PLU changed: that one.
    TableCursor& t = plu(m).OpenPrgTable();
    t.Locate("PLU Code", {20.0});
    t.Edit();
    t.FieldByName("Preset Price").SetAsFloat(2.5);
    // The stamp 11:40 is later than the last send at 10:58:40, so this row counts as changed at
    // the 11:45 send.
    t.FieldByName("DtModified").SetAsDateTime(At(11, 40));
    t.Post();
    t.Close();
    now = At(11, 45);
    EXPECT_EQ(codesAndPrices(send(c).Records), QStringList{"20@250"});
}

TEST_F(Plus, TheFs1450SendsAListsPricesUntilItEndsTheFs1650OnceAtEachEnd)
{
    for (const char* m : {"tEcrTecFs1450", "tEcrTecFs1650"}) {
        SCOPED_TRACE(m);
        // Only the FS 1450 repeats a running list's price on every send.
        const bool everySend = QLatin1String(m) == "tEcrTecFs1450";
        now = At(9, 0);
        addPlu(m, 1, "ONE", 1.00);
        addPlu(m, 2, "TWO", 2.00);
        Tec1450::PluChangeProgram& c = changes(m);
        // The first send of each model carries both PLUs at their preset prices.
        EXPECT_EQ(codesAndPrices(send(c).Records), QStringList({"1@100", "2@200"}));
        // A list from 10:00 to 12:00 holds PLU 2.
        setLists(m, {{1, At(10, 0), At(12, 0), {{2, "$1.509"}}}}); // cut to $1.50
        now = At(10, 30);
        // At 10:30 the list is running, so PLU 2 goes at 150 cents.
        EXPECT_EQ(codesAndPrices(send(c).Records), QStringList{"2@150"});
        now = At(11, 0);
        // At 11:00 nothing is edited. The FS 1450 sends the sale price again, while the FS 1650
        // sends nothing.
        EXPECT_EQ(codesAndPrices(send(c).Records), everySend ? QStringList{"2@150"} : QStringList());
        // Ended: the regular price once, on both.
        now = At(12, 30);
        EXPECT_EQ(codesAndPrices(send(c).Records), QStringList{"2@200"});
        now = At(13, 0);
        EXPECT_EQ(codesAndPrices(send(c).Records), QStringList());
    }
}

TEST_F(Plus, AFailedSendKeepsTheLastSendsStamp)
{
    const char* m = "tEcrTecMa1450";
    addPlu(m, 1, "ONE", 1.00);
    Tec1450::PluChangeProgram& c = changes(m);
    send(c);
    const TDateTime first = c.LastSnt;
    now = At(11, 30);
    // The stamp 11:20 lies after the first send's 10:58:40, so PLU 2 counts as changed.
    addPlu(m, 2, "TWO", 2.00, {{"DtModified", At(11, 20)}});
    // Even a failing send still builds its records. Only the stamp is withheld.
    EXPECT_EQ(codesAndPrices(send(c, false).Records), QStringList{"2@200"});
    EXPECT_EQ(c.LastSnt, first);
    // So the next send carries it again.
    now = At(11, 40);
    EXPECT_EQ(codesAndPrices(send(c).Records), QStringList{"2@200"});
}

TEST_F(Plus, Ma1650ChangesCopyTheNumberAndStampThePluProgram)
{
    const char* m = "tEcrTecMa1650";
    // Two rows share code 5 and differ only by Number, which is possible because the MA 1650's key
    // is not the code alone.
    addPlu(m, 5, "SAME", 1.00, {{"Number", 1}});
    addPlu(m, 5, "SAME", 2.00, {{"Number", 2}});
    Tec1450::PluChangeProgram& c = changes(m);
    EXPECT_EQ(codesAndPrices(send(c).Records), QStringList({"5@100", "5@200"}));
    // A change send on the MA 1650 also stamps the PLU program's own `LastSnt`.
    EXPECT_EQ(DateTimeMs(plu(m).LastSnt), DateTimeMs(now));
    EXPECT_EQ(DateTimeMs(c.LastSnt), DateTimeMs(now));
}

} // namespace
