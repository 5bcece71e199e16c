// The break entries of a received 1350 tax table: each nibble counts with its
// own value, so an entry of FF FF (one not in use) reads as 166.65.

#include "Tec1350Home.h"

TEST_F(Tec1350Home, AReceivedTaxEntryOfFfFfReadsAsEveryNibbleCountingFifteen)
{
    tEcrPrg& tax = Prg("tEcrPrgTec1350Tax");
    // Tax 1 has two A entries, 0.10 and 0.25; the other 62 are not in use.
    QByteArray rec(160, '\0');
    rec.replace(0, 6, Hex("00 00 00 00 24 22"));
    rec.replace(32, 4, Hex("00 10 00 25"));
    rec.replace(36, 124, QByteArray(124, char(0xFF)));
    Receive(tax, {Block('\x85', rec)});
    TableCursor& t = tax.OpenPrgTable();
    t.First();
    EXPECT_DOUBLE_EQ(t.FieldByName("Data1").AsFloat(), 0.10);
    EXPECT_DOUBLE_EQ(t.FieldByName("Data2").AsFloat(), 0.25);
    EXPECT_DOUBLE_EQ(t.FieldByName("Data3").AsFloat(), 166.65);
    EXPECT_DOUBLE_EQ(t.FieldByName("Data64").AsFloat(), 166.65);
    t.Close();
    // Sent back, the entries out of use go as FF FF again.
    const std::vector<QByteArray> sent = SendFile(tax);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], rec);
}
