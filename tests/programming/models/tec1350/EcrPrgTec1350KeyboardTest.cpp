// The 1350's keyboard and its PLU preset keys: their new tables, the
// keyboard's two blocks, the preset chain, and receives that update the rows
// in place, keeping how the designer shows each key.

#include "Tec1350Home.h"

#include "EcrPrgTecDm.h"

#include <QFile>
#include <set>

namespace {

class Tec1350KeyboardTest : public Tec1350Home {
protected:
    tEcrPrg& Keyboard() { return Prg("tEcrPrgTec1350Sfkc"); }
    tEcrPrg& Presets() { return Prg("tEcrPrgTec1350PLUPreset"); }
    // Title, Color and BtnType of a row, and its Code.
    QString Look(tEcrPrg& p, int number)
    {
        TableCursor& t = p.OpenPrgTable();
        QString out;
        if (t.Locate("Number", {number}))
            out = QStringLiteral("%1 '%2' %3 %4")
                      .arg(t.FieldByName("Code").AsString(), t.FieldByName("Title").AsString(),
                           t.FieldByName("Color").AsString(), t.FieldByName("BtnType").AsString());
        t.Close();
        return out;
    }
};

QByteArray bytes(int from, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += char((from + i) & 0xFF);
    return out;
}

} // namespace

TEST_F(Tec1350KeyboardTest, NewTablesHoldTheLayoutOfTheRegistersKeyboard)
{
    std::vector<PrgRow> keys = PrgRows(Keyboard());
    ASSERT_EQ(keys.size(), 129u);
    // Number, Key, Code, BtnType, Title, Color, FontName, FontColor, FontSize, ...
    EXPECT_EQ(keys[0].mid(0, 9), PrgRow({"1", "129", "0", "0", "", "16777215", "Arial", "0", "8"}));
    EXPECT_EQ(keys[128].mid(0, 2), PrgRow({"129", "128"}));
    std::set<int> places;
    for (const PrgRow& r : keys)
        places.insert(r[1].toInt());
    EXPECT_EQ(places.size(), 129u);
    EXPECT_EQ(*places.begin(), 1);
    EXPECT_EQ(*places.rbegin(), 129);
    QStringList caps;
    for (int n : {15, 16, 17, 30, 33, 34, 43, 44, 47, 60, 95, 111, 127, 128})
        caps << keys[size_t(n - 1)][3];
    EXPECT_EQ(caps, QStringList({"0", "-1", "-1", "-1", "-1", "0", "2", "0", "1", "1", "1", "1", "1", "0"}));

    std::vector<PrgRow> presets = PrgRows(Presets());
    ASSERT_EQ(presets.size(), 258u);
    EXPECT_EQ(presets[257].mid(0, 8), PrgRow({"258", "0", "0", "", "16777215", "Arial", "0", "8"}));
}

TEST_F(Tec1350KeyboardTest, TheKeyboardGoesAs129CodesAnd42MoreThenItsPresetKeys)
{
    // The new keyboard: one block of its 129 codes.
    EXPECT_EQ(RecordsPerBlock(SendFile(Keyboard()), 1), std::vector<int>({129}));
    // 200 positions: 129 and 42; rows 172 to 200 stay on the PC.
    Fill(Keyboard(), 200, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Key").SetAsInteger(i);
        t.FieldByName("Code").SetAsInteger(i);
    });
    EXPECT_EQ(SendFile(Keyboard()), std::vector<QByteArray>({bytes(1, 129), bytes(130, 42)}));
    // In the order of the positions, even when a screen left the table in the designer's order.
    Fill(Keyboard(), 3, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Key").SetAsInteger(10 - i);
        t.FieldByName("Code").SetAsInteger(i);
    });
    Keyboard().OpenPrgTable().SetIndexName("Key");
    EXPECT_EQ(SendFile(Keyboard()), std::vector<QByteArray>({bytes(1, 3)}));
    EXPECT_EQ(Keyboard().NextPrgToSend(), Presets().ClassType());

    // 258 preset keys: 111, 111 and 36, each code as four BCD digits.
    Edit(Presets(), "Number", 3, [](TableCursor& t) { t.FieldByName("Code").SetAsInteger(1234); });
    const std::vector<QByteArray> sent = SendFile(Presets());
    EXPECT_EQ(RecordsPerBlock(sent, 2), std::vector<int>({111, 111, 36}));
    EXPECT_EQ(sent[0].left(8), Hex("00 00 00 00 12 34 00 00"));
}

TEST_F(Tec1350KeyboardTest, ACodeTheRegisterCannotHoldStopsTheSend)
{
    Edit(Keyboard(), "Number", 5, [](TableCursor& t) { t.FieldByName("Code").SetAsInteger(300); });
    EXPECT_EQ(FailureOf([&] { SendFile(Keyboard()); }), "Got Exception Converting Data, Aborting");
    EXPECT_FALSE(QFile::exists(File("send.ecr")));
}

TEST_F(Tec1350KeyboardTest, AReceivedKeyboardKeepsTheLookOfKeysWhoseCodeIsTheSame)
{
    for (int n : {1, 2}) {
        Edit(Keyboard(), "Number", n, [](TableCursor& t) {
            t.FieldByName("Code").SetAsInteger(40);
            t.FieldByName("Title").SetAsString("Cash");
            t.FieldByName("Color").SetAsInteger(255);
        });
    }
    Edit(Keyboard(), "Number", 44, [](TableCursor& t) { t.FieldByName("BtnType").SetAsInteger(3); });
    Edit(Keyboard(), "Number", 43, [](TableCursor& t) { t.FieldByName("BtnType").SetAsInteger(0); });
    // Position 1 keeps its code, 2 gets another.
    QByteArray codes(129, '\0');
    codes[0] = 40;
    codes[1] = 41;
    Receive(Keyboard(), {Block('^', codes)});
    EXPECT_EQ(Look(Keyboard(), 1), "40 'Cash' 255 0");
    EXPECT_EQ(Look(Keyboard(), 2), "41 '' 255 0");
    EXPECT_EQ(Look(Keyboard(), 43), "0 '' 16777215 2") << "a key over two positions";
    EXPECT_EQ(Look(Keyboard(), 44), "0 '' 16777215 3");
    EXPECT_EQ(PrgRows(Keyboard()).size(), 129u);

    // Positions past the table's rows are skipped; no row is added or written twice.
    Receive(Keyboard(), {Block('^', bytes(1, 129)), Block('^', bytes(130, 20))});
    const std::vector<PrgRow> rows = PrgRows(Keyboard());
    ASSERT_EQ(rows.size(), 129u);
    EXPECT_EQ(rows[128][2], "129");
    EXPECT_EQ(rows[0][1], "129") << "the designer's place stays";
    // More codes than a block holds.
    EXPECT_EQ(FailureOf([&] { Receive(Keyboard(), {Block('^', QByteArray(130, '\1'))}); }),
              "Block Size Mismatch, got: 130  expecting: 129");
}

TEST_F(Tec1350KeyboardTest, ReceivedPresetCodesGoIntoTheirRowsOnly)
{
    Edit(Presets(), "Number", 3, [](TableCursor& t) {
        t.FieldByName("Title").SetAsString("Coffee");
        t.FieldByName("Color").SetAsInteger(65280);
        t.FieldByName("FontName").SetAsString("Serif");
    });
    Receive(Presets(), {Block('\x1E', Hex("00 01 00 02 12 34"))});
    EXPECT_EQ(Look(Presets(), 3), "1234 'Coffee' 65280 0");
    EXPECT_EQ(Look(Presets(), 1), "1 '' 16777215 0");
    EXPECT_EQ(Look(Presets(), 4), "0 '' 16777215 0");
    EXPECT_EQ(ColumnOf(Presets(), "FontName")[2], "Serif");
    // 116 a block; rows past 258 are not there to update.
    QByteArray all;
    for (int i = 1; i <= 260; ++i)
        all += char(((i / 1000) << 4) | ((i / 100) % 10)) + QByteArray(1, char((((i / 10) % 10) << 4) | (i % 10)));
    Receive(Presets(), {Block('\x1E', all.left(232)), Block('\x1E', all.mid(232, 232)), Block('\x1E', all.mid(464))});
    const QStringList codes = ColumnOf(Presets(), "Code");
    ASSERT_EQ(codes.size(), 258);
    EXPECT_EQ(codes[116], "117");
    EXPECT_EQ(codes[257], "258");
}
