// The 1350's tax table record: the three taxes' pointers into the pool of 64
// break amounts, the entries in use, and the unused mark.

#include "Tec1350Home.h"

#include "models/tec1350/EcrPrgTec1350Tax.h"

namespace {

// Fixture for the tax table type: each test writes the one row through SetRow or SetPool and reads
// back the single record the type sends.
class Tec1350TaxTest : public Tec1350Home {
protected:
    tEcrPrg& Tax() { return Prg("tEcrPrgTec1350Tax"); }
    // Sets fields of the one row: names and values.
    void SetRow(const std::vector<std::pair<const char*, QVariant>>& values)
    {
        // The tax table has one row, so every write goes to the first; each call opens, edits,
        // posts and closes the cursor in that order.
        TableCursor& t = Tax().OpenPrgTable();
        t.First();
        t.Edit();
        for (const auto& [name, v] : values)
            t.FieldByName(QLatin1String(name)).SetValue(v);
        t.Post();
        t.Close();
    }
    // Writes amounts to consecutive pool fields, e.g. from 1 with three amounts it sets Data1,
    // Data2 and Data3.
    void SetPool(int from, const std::vector<double>& amounts)
    {
        std::vector<std::pair<const char*, QVariant>> values;
        std::vector<QByteArray> names;
        // All names are built before any pair is made, because the pairs keep constData pointers
        // into names and a later push_back could move the earlier arrays.
        for (size_t i = 0; i < amounts.size(); ++i)
            names.push_back(QStringLiteral("Data%1").arg(from + int(i)).toLatin1());
        for (size_t i = 0; i < amounts.size(); ++i)
            values.push_back({names[i].constData(), amounts[i]});
        SetRow(values);
    }
    // The tax table goes as exactly one block; any other count fails the test through the thrown
    // Exception, which names the count.
    QByteArray Record()
    {
        const std::vector<QByteArray> sent = SendFile(Tax());
        if (sent.size() != 1)
            throw Exception(QStringLiteral("%1 blocks").arg(sent.size()));
        return sent[0];
    }
    // Entry k of the pool lies at byte 30 + 2k, two bytes each, so entry 1 starts right after the
    // 32-byte header and entry 64 ends at byte 159, the last of the 160.
    static QByteArray Entries(const QByteArray& record, int from, int to)
    {
        return record.mid(30 + 2 * from, 2 * (to - from + 1));
    }
    // FF FF is the mark of an entry not in use.
    static QByteArray Unused(int n) { return QByteArray(2 * n, char(0xFF)); }
};

} // namespace

TEST_F(Tec1350TaxTest, ANewTableSendsRatesOnlyAndNoBreaks)
{
    EXPECT_EQ(ColumnOf(Tax(), "Data64"), QStringList{"255"});
    const QByteArray r = Record();
    ASSERT_EQ(r.size(), 160);
    EXPECT_EQ(r.left(32), QByteArray(32, '\0'));
    EXPECT_EQ(r.mid(32), Unused(64));
}

TEST_F(Tec1350TaxTest, TheEntriesInUseEndWithTheLastBEntry)
{
    // Tax 1: 3 A entries and 8.25 %; tax 2: a rate only; tax 3: full breaks,
    // 2 A entries from entry 4 and 5 B entries, cycle 0.35.
    SetRow({{"Tax 1A", true}, {"Tax 1A End", 36}, {"Tax 1 % Rate", 8.25}, {"Tax 2 % Rate", 5.5},
            {"Tax 3A", true}, {"Tax 3A Start", 38}, {"Tax 3A End", 40}, {"Tax 3B Increase", 5},
            {"Tax 3B Cycle", 0.35}});
    // Ends and starts are byte offsets of entries, 30 + 2k: 36 ends tax 1 at entry 3, tax 3's A
    // entries run from 38 to 40 (entries 4 and 5) and its five B entries fill 6 to 10, so Data11
    // lies past the last entry in use.
    SetPool(1, {0.10, 0.20, 0.30, 0.06, 0.12, 0.13, 0.14, 0.15, 0.16, 0.17, 655.35});
    const QByteArray r = Record();
    EXPECT_EQ(r.left(32), Hex("00 00 24 26 24 24 00 00 00 00 08 25 00 00 00 00 00 00 00 05 50 00 24 28 00 35 00 05 "
                              "00 00 00 00"));
    // Amounts go as four BCD digits of hundredths: 0.10 as 00 10, 0.06 as 00 06.
    EXPECT_EQ(Entries(r, 1, 10), Hex("00 10 00 20 00 30 00 06 00 12 00 13 00 14 00 15 00 16 00 17"));
    // Entry 11, though it holds 655.35, goes as FF FF like the rest past entry 10.
    EXPECT_EQ(Entries(r, 11, 64), Unused(54));
}

TEST_F(Tec1350TaxTest, ATaxOfARateOnlyAfterTaxesWithBreaksKeepsTheirBreaks)
{
    // Tax 1: 3 A entries; tax 2: 4 A entries from entry 4; tax 3 "% Rate Only".
    SetRow({{"Tax 1A", true}, {"Tax 1A End", 36}, {"Tax 2A", true}, {"Tax 2A Start", 38}, {"Tax 2A End", 44},
            {"Tax 2 % Rate", 6}, {"Tax 3A End", 0}, {"Tax 3B Increase", 0}, {"Tax 3 % Rate", 7}});
    SetPool(1, {0.10, 0.20, 0.30, 0.10, 0.25, 0.40, 0.55});
    const QByteArray r = Record();
    EXPECT_EQ(r.left(6), Hex("24 26 00 00 24 24"));
    EXPECT_EQ(r.mid(13, 2), Hex("24 2C"));
    // Entries 1 to 3 are tax 1's and 4 to 7 tax 2's, ending at offset 44 (0x2C); tax 3 uses none,
    // so the run in use stops at entry 7.
    EXPECT_EQ(Entries(r, 1, 7), Hex("00 10 00 20 00 30 00 10 00 25 00 40 00 55"));
    EXPECT_EQ(Entries(r, 8, 64), Unused(57));
    // A pointer whose tax has no breaks goes as 0, whatever the row holds.
    SetRow({{"Tax 2A", false}});
    const QByteArray rates = Record();
    EXPECT_EQ(rates.left(6), Hex("00 00 00 00 24 24"));
    EXPECT_EQ(rates.mid(13, 2), Hex("00 00"));
    EXPECT_EQ(Entries(rates, 1, 3), Hex("00 10 00 20 00 30"));
    // With tax 2 off, entry 3 is the last in use, so Data4 to Data7 go as FF FF though the row
    // still holds them.
    EXPECT_EQ(Entries(rates, 4, 64), Unused(61));
}

TEST_F(Tec1350TaxTest, AReceivedRecordTakesThePointersWhateverTheFlagsSay)
{
    // A whole 160-byte record: the 32-byte header, then the pool filled below.
    QByteArray rec(160, '\0');
    const QByteArray head = Hex("24 26 11 2A 24 24 01 25 00 03 08 25 00 24 2C 00 00 00 00 06 00 00 00 00 00 00 "
                                "00 00 07 12 50 00");
    rec.replace(0, 32, head);
    // Entry i gets 00 then 0x10·i, so entry 1 reads 0.10 and entry 7 reads 0.70; entries 8 to 64
    // get FF FF.
    for (int i = 1; i <= 64; ++i) {
        rec[30 + 2 * i] = i <= 7 ? char(0x00) : char(0xFF);
        rec[31 + 2 * i] = i <= 7 ? char(0x10 * i % 0xA0) : char(0xFF);
    }
    // 0x85 is the tax table's block code, as the types test lists for tEcrPrgTec1350Tax.
    Receive(Tax(), {Block('\x85', rec)});
    TableCursor& t = Tax().OpenPrgTable();
    const auto v = [&](const char* name) { return t.FieldByName(QLatin1String(name)).AsString(); };
    EXPECT_EQ(v("Tax 2A"), "True");
    EXPECT_EQ(v("Tax 2A Start"), "38");
    EXPECT_EQ(v("Tax 3A"), "False") << "0x11 is no flag";
    // The start comes from byte 3, 0x2A = 42, even though tax 3's flag byte does not read as set.
    EXPECT_EQ(v("Tax 3A Start"), "42");
    EXPECT_EQ(v("Tax 1A End"), "36");
    EXPECT_DOUBLE_EQ(t.FieldByName("Tax 1B Cycle").AsFloat(), 1.25);
    EXPECT_EQ(v("Tax 1B Increase"), "3");
    EXPECT_DOUBLE_EQ(t.FieldByName("Tax 1 % Rate").AsFloat(), 8.25);
    EXPECT_EQ(v("Tax 2A End"), "44");
    EXPECT_DOUBLE_EQ(t.FieldByName("Tax 3 % Rate").AsFloat(), 7.125);
    EXPECT_DOUBLE_EQ(t.FieldByName("Data1").AsFloat(), 0.10);
    EXPECT_DOUBLE_EQ(t.FieldByName("Data7").AsFloat(), 0.70);
    // FF FF reads as its digits, each F counting as 15.
    EXPECT_DOUBLE_EQ(t.FieldByName("Data8").AsFloat(), 166.65);
    // Each F digit counts as 15: 15·1000 + 15·100 + 15·10 + 15 = 16665 hundredths, 166.65.
    EXPECT_DOUBLE_EQ(t.FieldByName("Data64").AsFloat(), 166.65);
    t.Close();
}

TEST_F(Tec1350TaxTest, ABreakOfAHundredOrMoreDoesNotFit)
{
    SetRow({{"Tax 1A", true}, {"Tax 1A End", 34}});
    // Tax 1A End 34 puts entries 1 and 2 in use; 100.00 is 10000 hundredths, five digits, one more
    // than an entry's two bytes hold.
    SetPool(1, {1.00, 100.00});
    EXPECT_EQ(FailureOf([&] { Record(); }), "Got Exception Converting Data, Aborting");
    // The screens' packing check names it.
    auto& tax = dynamic_cast<tEcrPrgTecDescribed&>(Tax());
    TableCursor& t = Tax().OpenPrgTable();
    t.First();
    // RefusedValue holds a value only for the field that cannot be packed; Data3 lies past entry 2
    // and goes as unused, so it is not refused.
    EXPECT_TRUE(tax.RefusedValue(t, "Data2").has_value());
    EXPECT_FALSE(tax.RefusedValue(t, "Data1").has_value());
    EXPECT_FALSE(tax.RefusedValue(t, "Data3").has_value()) << "not in use: FF FF";
    t.Close();
}
