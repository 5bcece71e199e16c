// The FS 2600's cashiers, employees and customers: records byte for byte,
// the customers' different capacities each way, and tables keyed on the
// record's own code.

#include "Fs2600PrgHome.h"

namespace {

// The accessors name the three programs; setCustomers fills n customers with codes 1000 + i,
// limits of i × 10.5 and price levels i mod 4.
class Fs2600People : public Fs2600PrgHome {
protected:
    tEcrPrg& cashier() { return Prg("tEcrPrgTecFs2600CashierName"); }
    tEcrPrg& employee() { return Prg("tEcrPrgTecFs2600Emply"); }
    tEcrPrg& customer() { return Prg("tEcrPrgTecFs2600Cstmr"); }

    void setCustomers(int n)
    {
        SetRows(customer(), n, [](TableCursor& t, int i) {
            t.FieldByName("Code").SetAsFloat(1000 + i);
            t.FieldByName("Name").SetAsString(QStringLiteral("CUSTOMER %1").arg(i));
            t.FieldByName("Amount Limit").SetAsFloat(i * 10.5);
            t.FieldByName("Price Level").SetAsInteger(i % 4);
        });
    }
};

} // namespace

TEST_F(Fs2600People, ACustomerBlockOfOneRecordIsReadIntoItsRow)
{
    // The record is 42 bytes, and the stored block adds 32 around it, 74 in all. Code 42 is BCD in
    // six bytes, and an amount of 150000 is 00 15 00 00 at byte 22, read back as 1500.
    const QByteArray record = CustomerRecord(42, "ACME", 150000, 3);
    ASSERT_EQ(StoredBlock(true, record).size(), 74);
    EXPECT_EQ(HexOf(record.left(6)), "00 00 00 00 00 42");
    EXPECT_EQ(HexOf(record.mid(22, 4)), "00 15 00 00");
    Receive(customer(), {record});
    const std::vector<PrgRow> rows = Rows(customer());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], PrgRow({"42", "ACME            ", "1500", "3"}));
    // Sent back: the same 42 bytes, the rest zeros.
    const std::vector<QByteArray> blocks = SendBlocks(customer());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], record);
    // After the price level at byte 26, the record's last 15 bytes are zeros.
    EXPECT_EQ(blocks[0].mid(27), Zeros(15));
}

TEST_F(Fs2600People, CustomersGoOutFiveABlockAndComeInUpToSix)
{
    setCustomers(11);
    const std::vector<QByteArray> blocks = SendBlocks(customer());
    // Eleven customers of 42 bytes go out as 4, 5 and 2 records: 168, 210 and 84 bytes, with the
    // first block one short.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 168);
    EXPECT_EQ(blocks[1].size(), 210);
    EXPECT_EQ(blocks[2].size(), 84);
    // Twelve-digit codes fill their six bytes.
    SetRows(customer(), 1, [](TableCursor& t, int) { t.FieldByName("Code").SetAsFloat(123456789012.0); });
    EXPECT_EQ(HexOf(SendBlocks(customer())[0].left(6)), "12 34 56 78 90 12");

    // Records 1 to 6 make one block, and seven holds all seven: 294 bytes against the 252 of six,
    // so its receive fails.
    QByteArray six, seven;
    for (int i = 1; i <= 7; ++i)
        (i <= 6 ? six : seven) += CustomerRecord(i, "C", i * 100, 1);
    seven = six + seven;
    Receive(customer(), {six, CustomerRecord(7, "C", 700, 1)});
    EXPECT_EQ(ColumnOf(customer(), "Code"), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    ASSERT_EQ(StoredBlock(true, seven).size(), 326);
    EXPECT_EQ(FailureOf([&] { Receive(customer(), {seven}); }), "Block Size Mismatch, got: 294  expecting: 252");
    // A failed receive keeps the table as it was.
    EXPECT_EQ(ColumnOf(customer(), "Code").size(), 7);
}

TEST_F(Fs2600People, ACashierGoesOutWithItsCommissionFlagsAndName)
{
    SetRows(cashier(), 1, [](TableCursor& t, int) {
        t.FieldByName("Code").SetAsInteger(7);
        t.FieldByName("Secret Code").SetAsInteger(31);
        t.FieldByName("Commission").SetAsFloat(2.5);
        t.FieldByName("Training").SetAsBoolean(true);
        t.FieldByName("All").SetAsBoolean(false);
        t.FieldByName("Server").SetAsBoolean(true);
        t.FieldByName("Name").SetAsString("ANN");
    });
    // Code 7 and secret code 31 take one BCD byte each, commission 2.5 is 02 50, Training with
    // Server makes the flag byte 11, and the name is padded to 12 before four zero bytes.
    const QByteArray r = SendBlocks(cashier()).front();
    EXPECT_EQ(HexOf(r), "07 31 02 50 11 00 41 4E 4E 20 20 20 20 20 20 20 20 20 00 00 00 00");
    const PrgRow sent = Rows(cashier()).front();
    // The received name comes back padded to 12, so only that cell is set aside before the rows
    // are compared.
    Receive(cashier(), {r});
    PrgRow back = Rows(cashier()).front();
    EXPECT_EQ(back[6], "ANN         ");
    back[6] = sent[6];
    EXPECT_EQ(back, sent);
    // "All" alone is bit 1.
    SetRows(cashier(), 1, [](TableCursor& t, int) { t.FieldByName("All").SetAsBoolean(true); });
    EXPECT_EQ(HexOf(SendBlocks(cashier()).front().mid(4, 1)), "02");
    // A code of three digits does not run into the secret code: nothing is sent.
    SetRows(cashier(), 1, [](TableCursor& t, int) { t.FieldByName("Code").SetAsInteger(100); });
    EXPECT_EQ(FailureOf([&] { SendBlocks(cashier()); }), "Got Exception Converting Data, Aborting");
}

TEST_F(Fs2600People, AnEmployeeGoesOutWithItsCodeNameAndJobCodes)
{
    SetRows(employee(), 1, [](TableCursor& t, int) {
        t.FieldByName("Employee Code").SetAsInteger(1234);
        t.FieldByName("Name").SetAsString("JANE");
        t.FieldByName("Cashier Code").SetAsInteger(12);
        t.FieldByName("Job Code3").SetAsInteger(5);
        t.FieldByName("Job Code10").SetAsInteger(99);
    });
    // The 25 bytes are the code as two BCD bytes, a 12-character name, then the cashier code and
    // the ten job codes at one byte each.
    const QByteArray r = SendBlocks(employee()).front();
    ASSERT_EQ(r.size(), 25);
    EXPECT_EQ(HexOf(r.left(2)), "12 34");
    EXPECT_EQ(r.mid(2, 12), QByteArray("JANE        "));
    EXPECT_EQ(HexOf(r.mid(14)), "12 00 00 05 00 00 00 00 00 00 99");
    Receive(employee(), {r});
    EXPECT_EQ(Rows(employee()).front(),
              PrgRow({"1234", "JANE        ", "12", "0", "0", "5", "0", "0", "0", "0", "0", "0", "99"}));
}

TEST_F(Fs2600People, PeopleGoOutInCodeOrderAndTenCashiersTakeTwoBlocks)
{
    // With i from 1 to 10 the codes run 10 down to 1, yet the first block begins with 01 and the
    // second holds only code 10, BCD 10.
    SetRows(cashier(), 10, [](TableCursor& t, int i) { t.FieldByName("Code").SetAsInteger(11 - i); });
    const std::vector<QByteArray> blocks = SendBlocks(cashier());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].size(), 9 * 22);
    EXPECT_EQ(blocks[1].size(), 22);
    EXPECT_EQ(HexOf(blocks[0].left(1)), "01");
    EXPECT_EQ(HexOf(blocks[1].left(1)), "10");
}

TEST_F(Fs2600People, TwoRecordsOfOneCodeFailTheReceiveAndKeepTheTable)
{
    setCustomers(2);
    const std::vector<PrgRow> before = Rows(customer());
    // Both records carry code 5 in one block; the receive fails and the two customers set before
    // stay as they were.
    const QByteArray twice = CustomerRecord(5, "A", 0, 0) + CustomerRecord(5, "B", 0, 0);
    const QString failure = FailureOf([&] { Receive(customer(), {twice}); });
    EXPECT_NE(failure, "(no failure)");
    EXPECT_EQ(Rows(customer()), before);
}
