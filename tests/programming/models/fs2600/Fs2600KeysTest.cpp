// The FS 2600's PLU key codes walked level by level, and its keyboard: 255
// codes sent from level 1, received into all five levels.

#include "Fs2600PrgHome.h"

#include "EcrPrgMntFm.h"
#include "TecTransfer.h"

namespace {

// Fixture for sending and receiving the PLU key and keyboard programs as TEC blocks, using the
// helpers of Fs2600PrgHome.
class Fs2600Keys : public Fs2600PrgHome {
protected:
    tEcrPrg& keys() { return Prg("tEcrPrgTecFs2600PLUKey"); }
    tEcrPrg& board() { return Prg("tEcrPrgTecFs2600Sfkc"); }
    // The codes of a send, in order.
    std::vector<int64_t> sentCodes(tEcrPrg& p, int size)
    {
        // Each send block is copied into a TEcrBlockBuf and walked in steps of size bytes. With
        // size 1 each byte is one code; any other size unpacks a BCD number of that many bytes.
        std::vector<int64_t> out;
        for (const QByteArray& b : SendBlocks(p)) {
            TEcrBlockBuf buf;
            for (int i = 0; i < b.size(); ++i)
                buf[i] = uint8_t(b[i]);
            for (int at = 0; at < b.size(); at += size)
                out.push_back(size == 1 ? buf[at] : UnpackBcd(buf, at, uint8_t(size), false));
        }
        return out;
    }
    static QByteArray bcd7(int64_t v)
    {
        // Packs v into 7 BCD bytes at offset 0 and returns only those bytes, so 1234 gives 00 00
        // 00 00 00 12 34.
        TEcrBlockBuf b;
        PackBcd(b, 0, 7, false, v);
        return b.Left(7);
    }
    void deleteNumbered(tEcrPrg& p, int n)
    {
        TableCursor& t = p.OpenPrgTable();
        // Rows are found by their Number field, and the assertion ends the helper when no such row
        // exists.
        ASSERT_TRUE(t.Locate(QStringLiteral("Number"), {n}));
        t.Delete();
        t.Close();
    }
    QString cell(tEcrPrg& p, int n, const char* field)
    {
        TableCursor& t = p.OpenPrgTable();
        EXPECT_TRUE(t.Locate(QStringLiteral("Number"), {n}));
        const QString s = t.FieldByName(QLatin1String(field)).AsString();
        // The table is closed before returning, so the next helper call opens it again.
        t.Close();
        return s;
    }
};

TEST_F(Fs2600Keys, PluKeysGoLevelByLevelInThirtyBlocks)
{
    // The 930 rows are 186 keys times 5 levels. The send packs them as 30 + 28 × 32 + 4 = 930
    // codes in 30 blocks.
    EXPECT_EQ(ColumnOf(keys(), "Number").size(), 930);
    EXPECT_EQ(dynamic_cast<ITecProgram&>(keys()).PrgRecordCount(), 930);
    const std::vector<int> counts = SentCounts(keys());
    ASSERT_EQ(counts.size(), 30u);
    EXPECT_EQ(counts.front(), 30);
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 32), 28);
    EXPECT_EQ(counts.back(), 4);

    for (int k = 1; k <= 186; ++k)
        EditNumbered(keys(), k, [k](TableCursor& t) {
            // Row 1 gets 1234 so that the first code's BCD bytes can be checked. Rows 2 to 186
            // carry their own number on level 1 and 1000 plus it on level 2.
            t.FieldByName("PLU/Display1").SetAsFloat(k == 1 ? 1234 : k);
            t.FieldByName("PLU/Display2").SetAsFloat(1000 + k);
            t.FieldByName("PLU/Display5").SetAsFloat(99999999999999.0 - k);
        });
    EXPECT_EQ(HexOf(SendBlocks(keys())[0].left(7)), "00 00 00 00 00 12 34");
    const std::vector<QByteArray> blocks = SendBlocks(keys());
    std::vector<int64_t> sixth;
    TEcrBlockBuf buf;
    // The sixth block starts after 30 + 4 × 32 = 158 codes, so at code 159. Indices 0 to 27 are
    // codes 159 to 186, the end of level 1, and indices 28 to 31 are level 2's keys 1 to 4, with
    // codes 1001 to 1004.
    for (int i = 0; i < blocks[5].size(); ++i)
        buf[i] = uint8_t(blocks[5][i]);
    for (int at = 0; at < blocks[5].size(); at += 7)
        sixth.push_back(UnpackBcd(buf, at, 7, false));
    ASSERT_EQ(sixth.size(), 32u);
    EXPECT_EQ(sixth.front(), 159);
    EXPECT_EQ(sixth[27], 186);
    EXPECT_EQ(sixth[28], 1001);
    EXPECT_EQ(sixth.back(), 1004);

    // A key without its row goes as 0; the keys after it keep their codes.
    deleteNumbered(keys(), 5);
    // With row 5 gone, index 4 goes as 0 and index 5 is row 6's value 6. Index 191 (186 + 5) is
    // row 6's level 2 code 1006, and index 929 is row 186's level 5 code.
    const std::vector<int64_t> codes = sentCodes(keys(), 7);
    ASSERT_EQ(codes.size(), 930u);
    EXPECT_EQ(codes[4], 0);
    EXPECT_EQ(codes[5], 6);
    EXPECT_EQ(codes[186 + 5], 1006);
    EXPECT_EQ(codes[929], 99999999999999 - 186);
}

TEST_F(Fs2600Keys, AReceiveUpdatesTheRowsOfEveryLevel)
{
    // The stream holds the codes 1 to 930 in order. It is split into a first area of 32 codes and
    // then areas of up to 33 codes.
    QByteArray stream;
    for (int n = 1; n <= 930; ++n)
        stream += bcd7(n);
    QList<QByteArray> areas{stream.left(32 * 7)};
    for (int at = 32 * 7; at < stream.size(); at += 33 * 7)
        areas << stream.mid(at, 33 * 7);
    // Row 3 is deleted first so the test can check that the receive brings it back.
    deleteNumbered(keys(), 3);
    Receive(keys(), areas);
    EXPECT_EQ(cell(keys(), 1, "PLU/Display1"), "1");
    // Code 187 is the first code of level 2, so row 1's PLU/Display2 is 187. Row 186's level 5 is
    // the last code, 930, and row 3's level 5 is 4 × 186 + 3 = 747.
    EXPECT_EQ(cell(keys(), 1, "PLU/Display2"), "187");
    EXPECT_EQ(cell(keys(), 186, "PLU/Display5"), "930");
    EXPECT_EQ(cell(keys(), 4, "PLU/Display1"), "4");
    // The rows stay: the missing key's row comes back with its codes, the rows past 186 are kept.
    EXPECT_EQ(cell(keys(), 3, "PLU/Display1"), "3");
    EXPECT_EQ(cell(keys(), 3, "PLU/Display5"), "747");
    EXPECT_EQ(ColumnOf(keys(), "Number").size(), 930);
    // Row 187 lies past the 186 keys, so no code reaches it and it keeps its 0.
    EXPECT_EQ(cell(keys(), 187, "PLU/Display1"), "0");
    // A block of more than 33 codes is refused.
    EXPECT_THROW(Receive(keys(), {stream.left(34 * 7)}), ERecMismatch);
}

TEST_F(Fs2600Keys, ANewKeyboardSendsItsZerosAsTwoBlocks)
{
    // The 1275 rows are 5 levels of 255 positions. Position 145's pad digit 7 also appears on
    // level 2, at row 255 + 145 = 400.
    EXPECT_EQ(ColumnOf(board(), "Number").size(), 1275);
    EXPECT_EQ(cell(board(), 145, "Title"), "7");
    EXPECT_EQ(cell(board(), 400, "Title"), "7");
    EXPECT_EQ(cell(board(), 177, "Title"), "3");
    EXPECT_EQ(cell(board(), 1, "Color"), "16777215");
    EXPECT_EQ(cell(board(), 1, "FontName"), "Arial");
    // Only the 255 codes of level 1 are sent, as one block of 213 bytes and one of 42 bytes.
    EXPECT_EQ(dynamic_cast<ITecProgram&>(board()).PrgRecordCount(), 255);
    const std::vector<QByteArray> blocks = SendBlocks(board());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], Zeros(213));
    EXPECT_EQ(blocks[1], Zeros(42));

    // Level 1 only; a missing position goes as 0, a code no byte holds stops the send.
    EditNumbered(board(), 255, [](TableCursor& t) { t.FieldByName("Code").SetAsInteger(9); });
    // Row 256, position 1 of level 2, is not sent. Row 255, the last row of level 1, is sent,
    // which is why codes[254] is 9.
    EditNumbered(board(), 256, [](TableCursor& t) { t.FieldByName("Code").SetAsInteger(8); });
    EditNumbered(board(), 4, [](TableCursor& t) { t.FieldByName("Code").SetAsInteger(4); });
    deleteNumbered(board(), 3);
    const std::vector<int64_t> codes = sentCodes(board(), 1);
    ASSERT_EQ(codes.size(), 255u);
    EXPECT_EQ(codes[3], 4);
    EXPECT_EQ(codes[254], 9);
    // 300 does not fit in one byte, so packing the send throws.
    EditNumbered(board(), 1, [](TableCursor& t) { t.FieldByName("Code").SetAsInteger(300); });
    EXPECT_THROW(SendBlocks(board()), ETecPackError);
}

TEST_F(Fs2600Keys, AReceivedCodeGoesIntoAllFiveLevels)
{
    for (int n : {1, 2, 3, 256, 257})
        EditNumbered(board(), n, [](TableCursor& t) {
            t.FieldByName("Title").SetAsString("KEY");
            t.FieldByName("FontSize").SetAsInteger(12);
        });
    // Both blocks are cut from the same buffer, so both begin with 0x23 and 0xFF. Positions 1 and
    // 2 get 35 and 255, and positions 214 and 215 get the same values from the second block.
    QByteArray codes = Zeros(229);
    codes[0] = 0x23;
    codes[1] = char(0xFF);
    Receive(board(), {codes.left(213), codes.left(42)});
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(cell(board(), level * 255 + 1, "Code"), "35");
        // Position 1's code changed from 0 to 35, so its title KEY is cleared.
        EXPECT_EQ(cell(board(), level * 255 + 1, "Title"), "");
        EXPECT_EQ(cell(board(), level * 255 + 2, "Code"), "255");
    }
    // Position 2's title stays KEY on levels 1 and 2, even though its code became 255.
    EXPECT_EQ(cell(board(), 2, "Title"), "KEY");
    EXPECT_EQ(cell(board(), 257, "Title"), "KEY");
    // A code equal to the stored one changes nothing; the look stays.
    EXPECT_EQ(cell(board(), 3, "Title"), "KEY");
    EXPECT_EQ(cell(board(), 256, "FontSize"), "12");
    // Positions 214 onward came in the second block.
    EXPECT_EQ(cell(board(), 214, "Code"), "35");
    EXPECT_EQ(ColumnOf(board(), "Number").size(), 1275);
}

TEST_F(Fs2600Keys, TheGridNeitherAddsNorDeletesTheRowsOfKeys)
{
    // Both programs are checked the same way; the only difference is the field edited, Code for
    // the keyboard and PLU/Display1 for the PLU keys.
    for (tEcrPrg* p : {&keys(), &board()}) {
        SCOPED_TRACE(p->PrgName().toStdString());
        TableCursor& t = p->OpenPrgTable();
        const int rows = t.RecordCount();
        PrgGridScreen grid(t, p);
        grid.Activate();
        ui.Messages.clear();
        grid.InsertClick();
        grid.SaveClick(); // a row begun and left untouched is dropped
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
        EXPECT_EQ(t.RecordCount(), rows);
        grid.InsertClick();
        // A new row that has been given a value cannot be saved. The message says the rows are
        // fixed, and CancelRowClick then drops the row.
        t.FieldByName(p == &board() ? "Code" : "PLU/Display1").SetAsInteger(7);
        grid.SaveClick();
        ASSERT_FALSE(ui.Messages.isEmpty());
        EXPECT_TRUE(ui.Messages.last().endsWith("are fixed: a row cannot be added or deleted."));
        grid.CancelRowClick();
        ui.Messages.clear();
        // The delete's question is answered OK in advance; two messages are shown and the row
        // count stays the same.
        ui.Answers.push_back(mrOk);
        grid.DeleteClick();
        EXPECT_EQ(ui.Messages.size(), 2);
        EXPECT_EQ(t.RecordCount(), rows);
        // A row's values are still edited.
        grid.FirstClick();
        // Editing the first row still stores its value.
        grid.EditClick();
        t.FieldByName(p == &board() ? "Code" : "PLU/Display1").SetAsInteger(7);
        grid.SaveClick();
        EXPECT_EQ(t.FieldByName(p == &board() ? "Code" : "PLU/Display1").AsInteger(), 7);
        t.Close();
    }
}

} // namespace
