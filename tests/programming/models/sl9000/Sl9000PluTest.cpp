// The SL 9000 PLU programs: the three ROM layouts received and packed, the
// sale prices of a full send with their stamps, the changes-only sends, and
// the PLU delete queue.

#include "Sl9000Home.h"

#include "Failure.h"
#include "TecText.h"

namespace {

const auto plu10Record = Sl9000Plu10Record;

class Sl9000PluTest : public Sl9000Home {
protected:
    // The values of some fields of every row of a program's table, in its order.
    QStringList Values(tEcrPrg& p, const QStringList& fields)
    {
        QStringList out;
        TableCursor& t = p.OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList row;
            for (const QString& f : fields) {
                const TableField& field = t.FieldByName(f);
                row << (field.DataType() == FieldType::Timestamp && !field.IsNull() ? Stamp(field.AsDateTime())
                                                                                     : field.AsString());
            }
            out << row.join(QLatin1Char('|'));
        }
        t.Close();
        return out;
    }
    // PLUs of a table: (PLU, price, modified) rows after emptying it.
    void SetPlus(tEcrPrg& p, const QList<std::tuple<int, double, TDateTime>>& plus)
    {
        TableCursor& t = p.OpenPrgTable();
        t.EmptyTable();
        for (const auto& [plu, price, modified] : plus)
            SetRow(t, {{"PLU_Number", plu}, {"UPC_Number", plu}, {"Dept_Number", 1}, {"Name1", QStringLiteral("P%1").arg(plu)},
                       {"Unit_Price", price}, {"DtModified", modified}});
        t.Close();
    }
    // The PLU number and price digits of each sent block.
    static QStringList PricesSent(const std::vector<QByteArray>& blocks)
    {
        QStringList out;
        for (const QByteArray& b : blocks)
            out << QString::fromLatin1(b.mid(4, 6) + " " + b.mid(148, 6));
        return out;
    }
    static TDateTime Minutes(int n) { return Sl9000Now() + n / (24.0 * 60.0); }
    // A moment as Values shows it.
    static QString Stamp(TDateTime at) { return QString::number(at, 'f', 6); }
};

} // namespace

TEST_F(Sl9000PluTest, AReceivedPluFrameFillsItsRowWithOrWithoutTheEndMark)
{
    UseModel("tEcrTecSL9000V10");
    auto& plu = Prg<tEcrPrgTecSL9000PLU>("tEcrPrgTecSL9000PLU");
    plu.SetClock(Sl9000Now);
    const QByteArray record = plu10Record(1, 12, 34, "BREAD", 10, 249, 15, 7);
    ASSERT_EQ(record.size(), 170);
    const QStringList fields = {"Dept_Number", "PLU_Number", "UPC_Number", "Name1", "Flag", "Unit_Price",
                                "Tare_Weight", "Shelf", "DtAdded", "DtModified"};
    const QString stamp = Stamp(Sl9000Now());
    const QString bread = "1|12|34|" + QString("BREAD").leftJustified(32, ' ') + "|10|2.49|0.015|7|" + stamp + "|" + stamp;
    const QByteArray last = ScaleFrame(record, true);
    ASSERT_EQ(last.size(), 194);
    Receive(plu, {last});
    EXPECT_EQ(Values(plu, fields), QStringList({bread}));
    const QByteArray plain = ScaleFrame(record, false);
    ASSERT_EQ(plain.size(), 193);
    Receive(plu, {plain, ScaleFrame(plu10Record(2, 13, 35, "ROLL", 20, 100, 0, 0), true, 2)});
    EXPECT_EQ(Values(plu, fields).value(0), bread);
    EXPECT_EQ(Values(plu, {"PLU_Number", "Flag", "Unit_Price"}).value(1), "13|20|1");
    // A record area of 171 bytes: no whole record; the table keeps what it had.
    EXPECT_EQ(FailureOf([&] { Receive(plu, {ScaleFrame(record + "9", false)}); }),
              "Block Size Mismatch, got: 171  expecting: 170");
    EXPECT_EQ(Values(plu, {"PLU_Number"}), QStringList({"12", "13"}));
    // A frame too short for its own header is refused as it stands.
    EXPECT_EQ(FailureOf([&] { Receive(plu, {QByteArray(12, '0')}); }),
              "Block of 12 bytes is shorter than the 23 bytes of a scale frame");
}

TEST_F(Sl9000PluTest, EachLayoutPacksItsFieldsWhereTheScaleReadsThem)
{
    struct Case {
        const char* model;
        const char* cls;
        std::initializer_list<std::pair<const char*, QVariant>> values;
        int at;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"tEcrTecSL9000V10", "tEcrPrgTecSL9000PLU", {{"Unit_Price", 12.34}}, 148, "001234"},
        {"tEcrTecSL9000V10", "tEcrPrgTecSL9000PLU", {{"Tare_Weight", 0.015}}, 154, "000015"},
        {"tEcrTecSL9000V23", "tEcrPrgTecSL9000PLUV23", {{"Bold2", true}, {"Bold4", true}}, 173, Hex("0A")},
        {"tEcrTecSL9000V23", "tEcrPrgTecSL9000PLUV23", {{"Compulsory_Tare", true}, {"Safe_Handling", true}}, 174,
         Hex("09")},
        {"tEcrTecSL9000V23", "tEcrPrgTecSL9000PLUV23", {{"Percent_Tare", 12.5}}, 170, "125"},
        {"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28", {{"Discount_Type", 0}, {"Discount", 1.5}}, 175, "000150"},
        {"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28", {{"Discount_Type", 1}, {"Discount", 12.5}}, 175, "100125"},
        {"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28", {{"Logo", 7}}, 181, "07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " at " + std::to_string(c.at));
        UseModel(c.model);
        tEcrPrg& plu = Prg(c.cls);
        TableCursor& t = plu.OpenPrgTable();
        t.First();
        SetRow(t, c.values, false);
        t.Close();
        const std::vector<QByteArray> sent = Send(plu);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(int(sent[0].size()), plu.PrgRecSize());
        EXPECT_EQ(sent[0].mid(c.at, c.bytes.size()).toHex(' '), c.bytes.toHex(' '));
        // Received, the record gives the row's values back.
        Receive(plu, {ScaleFrame(sent[0], true)});
        TableCursor& back = plu.OpenPrgTable();
        for (const auto& [name, v] : c.values)
            EXPECT_EQ(back.FieldByName(QLatin1String(name)).AsString(), QVariant(v).toString() == "true" ? "True" : QVariant(v).toString()) << name;
        back.Close();
    }
}

TEST_F(Sl9000PluTest, ANewTableHoldsThePluOfTheScaleItself)
{
    for (const char* m : {"tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28"}) {
        SCOPED_TRACE(m);
        UseModel(m);
        tEcrPrg& plu = Prg(Sl9000PluClass(QLatin1String(m)).toLatin1().constData());
        EXPECT_EQ(Values(plu, {"PLU_Number", "UPC_Number", "Dept_Number", "Name1", "Name4", "Unit_Price", "Bold1"}),
                  QStringList({"1|1|1|PLU NO. 000001__________COMM. 01|PLU NO. 000001__________COMM. 04|0|False"}));
        TableCursor& t = plu.OpenPrgTable();
        // The 2.8 row carries the zero date, the others the time the table was made.
        const TDateTime added = t.FieldByName("DtAdded").AsDateTime();
        EXPECT_EQ(added == 0, QLatin1String(m) == QLatin1String("tEcrTecSL9000V28"));
        t.Close();
        // Sent as it stands: the names as 32 characters each, the rest zeros.
        const std::vector<QByteArray> sent = Send(plu);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].left(48), "0001000001000001PLU NO. 000001__________COMM. 01");
    }
}

TEST_F(Sl9000PluTest, TextsTheSevenBitLineCannotCarryAreRefusedByScreensAndSends)
{
    auto& plu = Prg<tEcrPrgTecSL9000PLU>("tEcrPrgTecSL9000PLUV28");
    TableCursor& t = plu.OpenPrgTable();
    t.First();
    SetRow(t, {{"Name1", QString::fromUtf8("CAFÉ~1")}, {"Name2", QStringLiteral("A\tB")}}, false);
    EXPECT_EQ(plu.RefusedValue(t, "Name1"), QString::fromUtf8("É"));
    EXPECT_EQ(plu.RefusedValue(t, "Name2"), QStringLiteral("\t"));
    EXPECT_EQ(plu.RefusedValue(t, "Name3"), std::nullopt);
    SetRow(t, {{"Unit_Price", 10000.0}}, false);
    EXPECT_EQ(plu.RefusedValue(t, "Unit_Price"), QString()); // beyond six digits
    SetRow(t, {{"Unit_Price", 9999.99}}, false);
    t.Close();
    // The send names the first field it cannot carry.
    try {
        Send(plu);
        ADD_FAILURE() << "sent";
    } catch (const ETecPackError& e) {
        EXPECT_EQ(e.Detail, QString::fromUtf8("PLU, row 1: Name1 cannot hold \"É\": the register has no such character."));
    }
    plu.OpenPrgTable(); // t again, on its first row
    SetRow(t, {{"Name1", QStringLiteral("CAFE~1")}}, false);
    t.Close();
    EXPECT_EQ(FailureOf([&] { Send(plu); }), "Got Exception Converting Data, Aborting");
    plu.OpenPrgTable();
    SetRow(t, {{"Name2", QStringLiteral("A B")}}, false);
    t.Close();
    const std::vector<QByteArray> sent = Send(plu);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mid(16, 6), QByteArray("CAFE\x0E" "1", 6));
    EXPECT_EQ(sent[0].mid(48, 3), "A B");
}

TEST_F(Sl9000PluTest, AFullSendTakesTheSalePriceOfARunningListAndStampsThePlu)
{
    auto& plu = Prg<tEcrPrgTecSL9000PLU>("tEcrPrgTecSL9000PLUV28");
    plu.SetClock(Sl9000Now);
    SetPlus(plu, {{5, 2.49, 0}, {6, 3.00, 0}, {7, 4.00, 0}, {8, 5.00, 0}});
    // List 1 runs; list 2 names PLU 5 too but comes second; list 3 has ended; list 4 is empty.
    AddSaleList(1, Minutes(-60), Minutes(60), {{5, "$1.999"}, {6, "$2.50"}});
    AddSaleList(2, Minutes(-60), Minutes(60), {{5, "$0.10"}, {8, "$4.00"}});
    AddSaleList(3, Minutes(-120), Minutes(-1), {{7, "$1.00"}});
    AddSaleList(4, Minutes(-60), Minutes(60), {});
    EXPECT_EQ(PricesSent(Send(plu)),
              QStringList({"000005 000199", "000006 000250", "000007 000400", "000008 000400"}));
    // Each PLU sent at a sale price counts as changed 5 minutes after the send.
    const QString stamped = Stamp(Minutes(5));
    EXPECT_EQ(Values(plu, {"PLU_Number", "DtModified"}),
              QStringList({"5|" + stamped, "6|" + stamped, "7|" + Stamp(0), "8|" + stamped}));
    // The whole send is stamped with the moment it was written, once it went.
    plu.SetClock([this] { return Minutes(30); });
    plu.MarkSent();
    EXPECT_EQ(plu.LastSnt, Sl9000Now());
    // A sale price that is no amount gives the send up.
    AddSaleList(5, Minutes(-60), Minutes(60), {{7, "$1.2x"}});
    EXPECT_EQ(FailureOf([&] { Send(plu); }), "Got Exception Converting Data, Aborting");
}

TEST_F(Sl9000PluTest, ChangesOnlySendsTakeChangedAndSalePlusAndPlusWhoseListEnded)
{
    auto& plu = Prg<tEcrPrgTecSL9000PLU>("tEcrPrgTecSL9000PLUV28");
    auto& change = Prg<tEcrPrgTecSL9000PLUV28Change>("tEcrPrgTecSL9000PLUV28Change");
    TDateTime now = Sl9000Now();
    change.SetClock([&now] { return now; });
    SetPlus(plu, {{5, 2.49, Minutes(-600)}, {6, 3.00, Minutes(-600)}, {7, 4.00, Minutes(-600)}});
    ASSERT_EQ(plu.LastSnt, 0);
    AddSaleList(1, Minutes(-60), Minutes(10), {{6, "$1.999"}});
    // Never sent before: every PLU goes, PLU 6 at its sale price (cut to the cent).
    EXPECT_EQ(PricesSent(Send(change)), QStringList({"000005 000249", "000006 000199", "000007 000400"}));
    change.MarkSent();
    EXPECT_EQ(change.LastSnt, now);
    // The PLU table's row is the one stamped, so the next send takes PLU 6 again.
    EXPECT_EQ(Values(plu, {"PLU_Number", "DtModified"}).value(1), "6|" + Stamp(Minutes(5)));

    // PLU 7 edited a minute on; sent a minute later with PLU 6, still on sale.
    TableCursor& t = plu.OpenPrgTable();
    ASSERT_TRUE(t.FindKey({7}));
    SetRow(t, {{"Unit_Price", 4.25}, {"DtModified", Minutes(1)}}, false);
    t.Close();
    now = Minutes(2);
    EXPECT_EQ(PricesSent(Send(change)), QStringList({"000006 000199", "000007 000425"}));
    change.MarkSent();

    // After the list has ended PLU 6 goes once more, at its own price; then nothing.
    now = Minutes(20);
    EXPECT_EQ(PricesSent(Send(change)), QStringList({"000006 000300"}));
    change.MarkSent();
    now = Minutes(30);
    EXPECT_TRUE(Send(change).empty());
    change.MarkSent();

    // A full send counts too: a PLU it sent is not sent again.
    TableCursor& t2 = plu.OpenPrgTable();
    ASSERT_TRUE(t2.FindKey({5}));
    SetRow(t2, {{"DtModified", Minutes(31)}}, false);
    t2.Close();
    plu.SetClock([] { return Minutes(32); });
    EXPECT_EQ(PricesSent(Send(plu)), QStringList({"000005 000249", "000006 000300", "000007 000425"}));
    plu.MarkSent();
    now = Minutes(33);
    EXPECT_TRUE(Send(change).empty());
    // A PLU stamped exactly at the later send goes.
    TableCursor& t3 = plu.OpenPrgTable();
    ASSERT_TRUE(t3.FindKey({5}));
    SetRow(t3, {{"DtModified", Minutes(32)}}, false);
    t3.Close();
    EXPECT_EQ(PricesSent(Send(change)), QStringList({"000005 000249"}));
}

TEST_F(Sl9000PluTest, ATwoThreeScaleSendsTheTwoThreeTableWithItsFlags)
{
    UseModel("tEcrTecSL9000V23");
    auto& plu = Prg("tEcrPrgTecSL9000PLUV23");
    auto& change = Prg<tEcrPrgTecSL9000PLUV23Change>("tEcrPrgTecSL9000PLUV23Change");
    change.SetClock(Sl9000Now);
    TableCursor& t = plu.OpenPrgTable();
    t.EmptyTable();
    SetRow(t, {{"PLU_Number", 9}, {"Dept_Number", 2}, {"Unit_Price", 1.25}, {"Percent_Tare", 2.5}, {"Bold1", true},
               {"Bold2", true}, {"Safe_Handling", true}, {"DtModified", Sl9000Now()}});
    t.Close();
    const std::vector<QByteArray> sent = Send(change);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 175);
    EXPECT_EQ(sent[0].left(10), "0002000009");
    EXPECT_EQ(sent[0].mid(148, 6), "000125");
    EXPECT_EQ(sent[0].mid(170, 5).toHex(' '), QByteArray("025").toHex(' ') + " 03 08");
    // The change table holds the copied row and no dates.
    EXPECT_EQ(Values(change, {"PLU_Number", "Percent_Tare", "Bold2", "Safe_Handling", "DtModified"}),
              QStringList({"9|2.5|True|True|"}));
}

TEST_F(Sl9000PluTest, TheDeleteQueueSendsARecordAPluAndEmptiesItOnceSent)
{
    const auto queue = [this](int64_t plu, int64_t dept) {
        return tEcrPrgTecSL9000PLUDeleteIndiv::Queue(model.get(), plu, dept);
    };
    EXPECT_TRUE(queue(40, 2));
    EXPECT_TRUE(queue(5, 1));
    EXPECT_TRUE(queue(12, 1));
    EXPECT_FALSE(queue(12, 3)); // queued already
    EXPECT_TRUE(queue(40000, 4)); // above the 16-bit range
    EXPECT_THROW(queue(1000000, 1), Exception); // no seven-digit PLU
    EXPECT_THROW(queue(1, 10000), Exception);   // nor a five-digit department
    auto& indiv = Prg<tEcrPrgTecSL9000PLUDeleteIndiv>("tEcrPrgTecSL9000PLUDeleteIndiv");
    EXPECT_EQ(Values(indiv, {"PLU_Number", "Dept_Number"}), QStringList({"5|1", "12|1", "40|2", "40000|4"}));

    // A copy is sent, as an action carries one; the model's queue is emptied.
    std::unique_ptr<TObject> cloned = CloneObject(&indiv, StreamedEcrKey, model.get());
    auto* copy = As<tEcrPrgTec>(cloned.get());
    ASSERT_NE(copy, nullptr);
    std::vector<QByteArray> blocks = Send(*copy);
    EXPECT_EQ(blocks, std::vector<QByteArray>({"0001000005", "0001000012", "0002000040", "0004040000"}));
    EXPECT_TRUE(queue(77, 7)); // queued while the send runs: it stays for the next
    copy->MarkSent();
    EXPECT_GT(copy->LastSnt, 0);
    EXPECT_EQ(Values(indiv, {"PLU_Number"}), QStringList({"77"}));

    // The driver's mark that the scale stopped inside the queue: sent again.
    EXPECT_EQ(indiv.NextPrgToSend(), nullptr);
    indiv.SetOpt(1, 1);
    EXPECT_EQ(indiv.NextPrgToSend(), indiv.ClassType());
    EXPECT_TRUE(indiv.PluDeleteQueue());

    // Delete All: one block of thirteen zero bytes.
    auto& all = Prg("tEcrPrgTecSL9000PLUDeleteAll");
    EXPECT_EQ(Send(all), std::vector<QByteArray>({QByteArray(13, '\0')}));
}
