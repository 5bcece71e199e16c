// What the FS 2600's sends and receives hold to: tables keyed on a value go
// out in the order of their key, an emptied PLU key table takes every code
// of a receive, and a row the register cannot take (an hourly range without
// its time, a combo without a grouping code) stops the send naming the
// program, the row and the field, leaving no send file.

#include "Fs2600PrgHome.h"

#include <QFile>

namespace {

class Fs2600TransferRules : public Fs2600PrgHome {
protected:
    // The send refused: its detail (program, row and field); no file is left.
    QString refusal(tEcrPrg& p)
    {
        const QString file = File(QStringLiteral("refused.ecr"));
        try {
            p.WriteSendFile(file, true);
        } catch (const ETecPackError& e) {
            EXPECT_EQ(e.Message(), "Got Exception Converting Data, Aborting");
            EXPECT_FALSE(QFile::exists(file));
            return e.Detail;
        }
        return QStringLiteral("(sent)");
    }
    // The 930 PLU key codes 1, 2, ... 930 as the register sends them: 32 in
    // block 1, 33 in each later one.
    static QList<QByteArray> pluKeyCodes(int count)
    {
        QByteArray stream;
        for (int n = 1; n <= count; ++n) {
            TEcrBlockBuf b;
            PackBcd(b, 0, 7, false, n);
            stream += b.Left(7);
        }
        QList<QByteArray> areas{stream.left(32 * 7)};
        for (qsizetype at = 32 * 7; at < stream.size(); at += 33 * 7)
            areas << stream.mid(at, 33 * 7);
        return areas;
    }
    QString cell(tEcrPrg& p, int number, const char* field)
    {
        TableCursor& t = p.OpenPrgTable();
        const QString s = t.Locate(QStringLiteral("Number"), {number}) ? t.FieldByName(QLatin1String(field)).AsString()
                                                                       : QStringLiteral("(no row)");
        t.Close();
        return s;
    }
};

} // namespace

TEST_F(Fs2600TransferRules, TablesKeyedOnAValueGoOutInTheOrderOfThatValue)
{
    // "Canada Tax" 7.00 entered before 5.00: 5.00 goes first, one record in the first block.
    tEcrPrg& tax = Prg("tEcrPrgTecFs2600CaTaxGrat");
    SetRows(tax, 2, [](TableCursor& t, int i) {
        t.FieldByName("Canada Tax").SetAsFloat(i == 1 ? 7.00 : 5.00);
        t.FieldByName("Gratuity").SetAsFloat(i == 1 ? 0.15 : 0.10);
    });
    std::vector<QByteArray> blocks = SendBlocks(tax);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(HexOf(blocks[0]), "05 00 00 10 00");
    EXPECT_EQ(HexOf(blocks[1]), "07 00 00 15 00");
    // Equal rates keep the order they came in, whatever order the grid sorted the rows in.
    Receive(tax, {Hex("07 00 00 15 00"), Hex("00 00 00 02 00") + Hex("00 00 00 01 00")});
    TableCursor& sorted = tax.OpenPrgTable();
    sorted.SetIndexFieldNames(QStringLiteral("Gratuity"));
    sorted.Close();
    blocks = SendBlocks(tax);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(HexOf(blocks[0]), "00 00 00 02 00");
    EXPECT_EQ(HexOf(blocks[1]), "00 00 00 01 00 07 00 00 15 00");

    // Job codes in "Name1" order: "C" entered before "A".
    tEcrPrg& jobs = Prg("tEcrPrgTecFs2600JobCdWrkTm");
    SetRows(jobs, 2, [](TableCursor& t, int i) { t.FieldByName("Name1").SetAsString(i == 1 ? "C" : "A"); });
    blocks = SendBlocks(jobs);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].left(12), QByteArray("A           "));
    EXPECT_EQ(blocks[1].left(12), QByteArray("C           "));

    // Amount limits in "AT/TL" order: 5.00 entered before 1.00.
    tEcrPrg& limits = Prg("tEcrPrgTecFs2600LimitFunc");
    SetRows(limits, 2, [](TableCursor& t, int i) { t.FieldByName("AT/TL").SetAsFloat(i == 1 ? 5.00 : 1.00); });
    blocks = SendBlocks(limits);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(HexOf(blocks[0].left(4)), "00 00 01 00");
    EXPECT_EQ(HexOf(blocks[1].left(4)), "00 00 05 00");

    // The drawer warning times in "Time" order.
    tEcrPrg& drawer = Prg("tEcrPrgTecFs2600DrwrWarng");
    Receive(drawer, {Hex("30"), Hex("05")});
    EXPECT_EQ(HexOf(SendBlocks(drawer).front()), "05");
}

TEST_F(Fs2600TransferRules, AnEmptiedPluKeyTableTakesEveryCodeOfAReceive)
{
    tEcrPrg& keys = Prg("tEcrPrgTecFs2600PLUKey");
    // The grid's Import empties the table before it reads its file.
    TableCursor& t = keys.OpenPrgTable();
    t.EmptyTable();
    t.Close();
    Receive(keys, pluKeyCodes(930));
    // The 186 keys hold their codes of the five levels, in the rows of a new table.
    for (int k : {1, 2, 100, 186}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cell(keys, k, "PLU/Display1"), QString::number(k));
        EXPECT_EQ(cell(keys, k, "PLU/Display2"), QString::number(186 + k));
        EXPECT_EQ(cell(keys, k, "PLU/Display5"), QString::number(4 * 186 + k));
    }
    EXPECT_EQ(ColumnOf(keys, "Number").size(), 930);
    EXPECT_EQ(cell(keys, 187, "PLU/Display1"), "0");

    // A code past the 930 has no key: the receive fails and the rows stay as they were.
    QList<QByteArray> more = pluKeyCodes(931);
    EXPECT_EQ(FailureOf([&] { Receive(keys, more); }),
              "PLU Key/Display Key: code 931 has no key; the program holds 930 codes (186 keys on 5 levels).");
    EXPECT_EQ(ColumnOf(keys, "Number").size(), 930);
    EXPECT_EQ(cell(keys, 186, "PLU/Display5"), "930");

    // The keyboard: a 256th code has no key position.
    tEcrPrg& board = Prg("tEcrPrgTecFs2600Sfkc");
    EXPECT_EQ(FailureOf([&] { Receive(board, {Zeros(213), Zeros(43)}); }),
              "SFKC: code 256 has no key position; the keyboard has 255.");
}

TEST_F(Fs2600TransferRules, NewHourlyRangesLeaveTheTimeEmptyAndAreSentOnlyOnceEveryTimeIsEntered)
{
    tEcrPrg& hourly = Prg("tEcrPrgTecFs2600HrRange");
    EXPECT_EQ(ColumnOf(hourly, "Time"), QStringList(48, QString()));
    EXPECT_EQ(refusal(hourly),
              "Hourly Range Table, row 1: Time is empty; it must be entered before the program is sent.");

    // Every time but the last one entered: that row is named.
    TableCursor& t = hourly.OpenPrgTable();
    for (t.First(); !t.Eof() && t.FieldByName("Number").AsInteger() < 48; t.Next()) {
        t.Edit();
        t.FieldByName("Time").SetAsDateTime(EncodeTime(t.FieldByName("Number").AsInteger() % 24, 0, 0, 0));
        t.Post();
    }
    t.Close();
    EXPECT_EQ(refusal(hourly),
              "Hourly Range Table, row 48: Time is empty; it must be entered before the program is sent.");

    // A time of 00:00 (as tables stored before hold) is a time like any other.
    EditNumbered(hourly, 48, [](TableCursor& row) { row.FieldByName("Time").SetAsDateTime(0.0); });
    const std::vector<QByteArray> blocks = SendBlocks(hourly);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(HexOf(blocks[0].left(2)), "01 00");
    EXPECT_EQ(blocks[3].right(16), Zeros(16));
}

TEST_F(Fs2600TransferRules, AComboWithAnEmptyGroupingCodeIsRefusedNamingRowAndField)
{
    tEcrPrg& combo = Prg("tEcrPrgTecFs2600Combo");
    // Row 2 holds only its code (imported, or edited elsewhere than on the combo screen).
    SetRows(combo, 2, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Code").SetAsInteger(i);
        if (i == 1)
            for (int n = 1; n <= 6; ++n)
                t.FieldByName(QStringLiteral("Grouping Code%1").arg(n)).SetAsInteger(n);
    });
    EXPECT_EQ(refusal(combo), "Combo, row 2: Grouping Code1 is empty; it must be entered before the program is sent.");
    EditNumbered(combo, 2, [](TableCursor& t) {
        for (int n : {1, 2, 3, 5, 6})
            t.FieldByName(QStringLiteral("Grouping Code%1").arg(n)).SetAsInteger(0);
    });
    EXPECT_EQ(refusal(combo), "Combo, row 2: Grouping Code4 is empty; it must be entered before the program is sent.");

    // Entered, the row goes out; a new combo's codes are 0 and go out as they stand.
    EditNumbered(combo, 2, [](TableCursor& t) { t.FieldByName("Grouping Code4").SetAsInteger(123456); });
    const std::vector<QByteArray> blocks = SendBlocks(combo);
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].size(), 2 * 54);
    EXPECT_EQ(HexOf(blocks[0].mid(54, 2)), "02 00");
    EXPECT_EQ(HexOf(blocks[0].mid(54 + 42, 4)), "00 12 34 56");
}
