// The keyboards and PLU preset keys of the FS 1450, MA 1450, FS 1650 and
// MA 1650: their default rows, the codes they send by key position, what a
// received keyboard writes into the levels, and the PLU preset records.

#include "Tec1450Home.h"

#include "EcrCatalogue.h"
#include "Failure.h"
#include "models/tec1450/EcrPrgTec1450KeyMap.h"

#include <set>

namespace {

using namespace Tec1450Test;

class Keyboards : public FamilyHome {
protected:
    // Sets fields of the row whose "Number" is n.
    void setRow(tEcrPrg& p, int n, const std::vector<std::pair<const char*, QVariant>>& values)
    {
        TableCursor& t = p.OpenPrgTable();
        t.SetIndexName(QString());
        ASSERT_TRUE(t.FindKey({n})) << n;
        t.Edit();
        for (const auto& [field, value] : values)
            t.FieldByName(QLatin1String(field)).SetValue(value);
        t.Post();
        t.Close();
    }
    QString field(tEcrPrg& p, int n, const char* name)
    {
        TableCursor& t = p.OpenPrgTable();
        t.SetIndexName(QString());
        const QString out = t.FindKey({n}) ? t.FieldByName(QLatin1String(name)).AsString() : QStringLiteral("<none>");
        t.Close();
        return out;
    }
    // A received keyboard: `codes` from key position 1 on, 229 a block at most.
    static std::vector<QByteArray> keyboardBlocks(const QByteArray& codes)
    {
        std::vector<QByteArray> blocks;
        for (int at = 0; at < codes.size(); at += 229)
            blocks.push_back(RecvBlock(at == 0, codes.mid(at, 229)));
        return blocks;
    }
};

struct ModelKeys {
    const char* model;
    const char* keyboard;
    const char* preset;
    int keyboardRows, presetRows, presetBlocks;
};
const ModelKeys kModels[] = {
    {"tEcrTecFs1450", "tEcrPrgTecFs1450Sfkc", "tEcrPrgTecFs1450PLUPreset", 765, 592, 19},
    {"tEcrTecMa1450", "tEcrPrgTecMa1450Sfkc", "tEcrPrgTecMa1450PLUPreset", 255, 284, 9},
    {"tEcrTecFs1650", "tEcrPrgTecFs1650Sfkc", "tEcrPrgTecFs1650PLUPreset", 765, 592, 19},
    {"tEcrTecMa1650", "tEcrPrgTecMa1650Sfkc", "tEcrPrgTecMa1650PLUPreset", 255, 284, 9},
};

TEST_F(Keyboards, TheFourModelsHaveNoCatalogueOnlyProgramLeft)
{
    for (const QString& cls : CatalogueClassNames())
        for (const char* model : {"Fs1450", "Ma1450", "Fs1650", "Ma1650"})
            EXPECT_FALSE(cls.contains(QLatin1String(model), Qt::CaseInsensitive)) << cls.toStdString();
}

TEST_F(Keyboards, DefaultKeyboardGoesAsTwoBlocksOfZerosThenItsPresetChain)
{
    for (const ModelKeys& m : kModels) {
        SCOPED_TRACE(m.keyboard);
        tEcrPrg& keyboard = prg(m.model, m.keyboard);
        tEcrPrg& presets = prg(m.model, m.preset);
        EXPECT_FALSE(IsCatalogueClass(QLatin1String(m.keyboard)));
        EXPECT_FALSE(IsCatalogueClass(QLatin1String(m.preset)));
        EXPECT_EQ(keyboard.PrgName(), QStringLiteral("Keyboard"));
        EXPECT_EQ(dynamic_cast<tEcrPrgTec&>(keyboard).GetTecPrgCode(), QStringLiteral("PA"));
        EXPECT_EQ(dynamic_cast<tEcrPrgTec&>(presets).GetTecPrgCode(), QStringLiteral("PH"));
        EXPECT_EQ(keyboard.PrgCapSet(), EcrPrgSend | EcrPrgReceive | EcrPrgMaint);
        EXPECT_EQ(presets.PrgCapSet(), tEcrPrgCapSet(0));
        // The keyboard is followed on the same line by its preset keys; they end the chain.
        ASSERT_NE(keyboard.NextPrgToSend(), nullptr);
        EXPECT_EQ(keyboard.NextPrgToSend()->ClassName(), QLatin1String(m.preset));
        EXPECT_EQ(presets.NextPrgToSend(), nullptr);

        EXPECT_EQ(rows(keyboard, {"Number"}).size(), m.keyboardRows);
        EXPECT_EQ(rows(presets, {"Number"}).size(), m.presetRows);
        EXPECT_EQ(dynamic_cast<ITecProgram&>(keyboard).PrgRecordCount(), 255);
        EXPECT_EQ(dynamic_cast<ITecProgram&>(presets).PrgRecordCount(), m.presetRows);

        const std::vector<QByteArray> blocks = sendFile(keyboard);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0], QByteArray(213, '\0'));
        EXPECT_EQ(blocks[1], QByteArray(42, '\0'));

        const std::vector<QByteArray> presetBlocks = sendFile(presets);
        ASSERT_EQ(int(presetBlocks.size()), m.presetBlocks);
        EXPECT_EQ(presetBlocks[0], QByteArray(30 * 7, '\0'));
        EXPECT_EQ(presetBlocks[1], QByteArray(32 * 7, '\0'));
        EXPECT_EQ(presetBlocks.back().size(), (m.presetRows - 30 - 32 * (m.presetBlocks - 2)) * 7);
    }
}

TEST_F(Keyboards, DefaultRowsPlaceEveryCellOnceAndMarkTheDoubleKeys)
{
    // "Key" of the MA 1650's rows 146 to 154: the cells the other models' double keys take.
    tEcrPrg& ma1650 = prg("tEcrTecMa1650", "tEcrPrgTecMa1650Sfkc");
    QStringList keys;
    for (int n = 146; n <= 154; ++n)
        keys << field(ma1650, n, "Key");
    EXPECT_EQ(keys.join(u','), QStringLiteral("100,104,108,130,132,144,145,146,147"));

    for (const char* model : {"tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecMa1650"}) {
        SCOPED_TRACE(model);
        const QString cls = QStringLiteral("tEcrPrgTec%1Sfkc").arg(QLatin1String(model).mid(7));
        std::set<int> cells;
        for (const QString& r : rows(prg(model, cls.toLatin1().constData()), {"Number", "Key"})) {
            const int number = r.section(u'|', 0, 0).toInt(), key = r.section(u'|', 1, 1).toInt();
            if (number <= 154)
                cells.insert(key);
        }
        EXPECT_EQ(cells.size(), 154u);
        EXPECT_EQ(*cells.begin(), 1);
        EXPECT_EQ(*cells.rbegin(), 154);
    }
    // Cap types: the FS 1450's by key position (112 is the wide key in cell 108),
    // the FS 1650's by cell, the MA 1650 none.
    tEcrPrg& fs1450 = prg("tEcrTecFs1450", "tEcrPrgTecFs1450Sfkc");
    tEcrPrg& fs1650 = prg("tEcrTecFs1650", "tEcrPrgTecFs1650Sfkc");
    const struct {
        tEcrPrg* p;
        int number;
        const char* cap;
    } caps[] = {{&fs1450, 100, "2"}, {&fs1450, 112, "1"}, {&fs1450, 108, "0"}, {&fs1450, 146, "-1"},
                {&fs1450, 510 + 128, "2"}, {&fs1650, 108, "1"}, {&fs1650, 112, "0"}, {&fs1650, 255 + 115, "-1"},
                {&ma1650, 100, "0"}};
    for (const auto& c : caps)
        EXPECT_EQ(field(*c.p, c.number, "BtnType"), QLatin1String(c.cap)) << c.number;
}

TEST_F(Keyboards, Fs1450ReceiveWritesEveryLevelAndKeepsCaptionsOfUnchangedCodes)
{
    tEcrPrg& k = prg("tEcrTecFs1450", "tEcrPrgTecFs1450Sfkc");
    for (int n : {5, 260, 515, 6})
        setRow(k, n, {{"Title", QStringLiteral("MINE")}});
    for (int n : {100, 103, 127, 128, 355, 358, 382, 383, 610, 613, 637, 638})
        setRow(k, n, {{"BtnType", 0}});

    QByteArray codes(255, '\0');
    codes[4] = 74;
    receive(k, keyboardBlocks(codes));
    for (int n : {5, 260, 515}) {
        EXPECT_EQ(field(k, n, "Code"), QStringLiteral("74")) << n;
        EXPECT_EQ(field(k, n, "Title"), QString()) << n;
    }
    EXPECT_EQ(field(k, 6, "Title"), QStringLiteral("MINE")); // code 0 as before
    for (int n : {100, 103, 127, 128, 355, 358, 382, 383, 610, 613, 637, 638})
        EXPECT_EQ(field(k, n, "BtnType"), QStringLiteral("2")) << n;

    // The same keyboard again: the captions given since stay.
    setRow(k, 260, {{"Title", QStringLiteral("VOID 2")}});
    receive(k, keyboardBlocks(codes));
    EXPECT_EQ(field(k, 260, "Title"), QStringLiteral("VOID 2"));

    // A level's code goes out by key position.
    setRow(k, 7, {{"Code", 240}});
    setRow(k, 255 + 8, {{"Code", 241}}); // level 2 is never sent
    const std::vector<QByteArray> blocks = sendFile(k);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(uint8_t(blocks[0][4]), 74);
    EXPECT_EQ(uint8_t(blocks[0][6]), 240);
    EXPECT_EQ(uint8_t(blocks[0][7]), 0);
}

TEST_F(Keyboards, Fs1650SendsCellsAtTheirKeyPositionsAndReceivesThemBack)
{
    tEcrPrg& k = prg("tEcrTecFs1650", "tEcrPrgTecFs1650Sfkc");
    setRow(k, 108, {{"Code", 74}});  // the wide key at position 112
    setRow(k, 115, {{"Code", 99}});  // the cell it covers: never sent
    setRow(k, 144, {{"Code", 61}});  // position 142
    setRow(k, 155, {{"Code", 62}});  // position 146
    setRow(k, 255, {{"Code", 63}});  // position 246
    const std::vector<QByteArray> blocks = sendFile(k);
    ASSERT_EQ(blocks.size(), 2u);
    const QByteArray sent = blocks[0] + blocks[1];
    ASSERT_EQ(sent.size(), 255);
    EXPECT_EQ(uint8_t(sent[112 - 1]), 74);
    EXPECT_EQ(uint8_t(sent[142 - 1]), 61);
    EXPECT_EQ(uint8_t(sent[146 - 1]), 62);
    EXPECT_EQ(uint8_t(sent[246 - 1]), 63);
    EXPECT_FALSE(sent.contains(char(99)));
    EXPECT_EQ(sent.mid(246), QByteArray(9, '\0'));

    // Received: position 112 lands in cell 108 of every level; 247 to 255 are dropped.
    QByteArray codes(255, '\0');
    codes[112 - 1] = char(82);
    codes[250 - 1] = char(83);
    for (int n : {108, 363, 618})
        setRow(k, n, {{"Title", QStringLiteral("OLD")}});
    receive(k, keyboardBlocks(codes));
    for (int n : {108, 363, 618}) {
        EXPECT_EQ(field(k, n, "Code"), QStringLiteral("82")) << n;
        EXPECT_EQ(field(k, n, "Title"), QString()) << n;
    }
    EXPECT_EQ(field(k, 112, "Code"), QStringLiteral("0"));
    EXPECT_EQ(field(k, 115, "Code"), QStringLiteral("99")); // a covered cell keeps what it held
    EXPECT_EQ(field(k, 255, "Code"), QStringLiteral("0"));  // position 246
}

TEST_F(Keyboards, Ma1650ReceiveLeavesCapTypesAndSkipsPositionsBeyondTheKeyboard)
{
    tEcrPrg& k = prg("tEcrTecMa1650", "tEcrPrgTecMa1650Sfkc");
    setRow(k, 100, {{"BtnType", 3}, {"Title", QStringLiteral("BIG")}});
    // Two full blocks: 458 codes, of which positions 256 and up have no key.
    QByteArray codes(458, char(7));
    receive(k, keyboardBlocks(codes));
    EXPECT_EQ(field(k, 100, "BtnType"), QStringLiteral("3"));
    EXPECT_EQ(field(k, 100, "Code"), QStringLiteral("7"));
    EXPECT_EQ(field(k, 255, "Code"), QStringLiteral("7"));
    EXPECT_EQ(rows(k, {"Number"}).size(), 255);

    // A block of more codes than the register sends is refused.
    ExpectError<ERecMismatch>([&] { receive(k, {RecvBlock(true, QByteArray(230, '\1'))}); },
                              "Block Size Mismatch, got: 230  expecting: 229");
    EXPECT_EQ(field(k, 1, "Code"), QStringLiteral("7"));
}

TEST_F(Keyboards, PresetCodesAreFourteenDigitsAndReceivedRowsKeepTheirNumbers)
{
    tEcrPrg& p = prg("tEcrTecMa1450", "tEcrPrgTecMa1450PLUPreset");
    setRow(p, 1, {{"Code", 1234}});
    setRow(p, 2, {{"Code", 99999999999999.0}});
    const std::vector<QByteArray> blocks = sendFile(p);
    ASSERT_EQ(blocks.size(), 9u);
    EXPECT_EQ(blocks[0].left(14), Hex("00 00 00 00 00 12 34") + Hex("99 99 99 99 99 99 99"));

    // A first block of 33 records updates rows 1 to 33; the next 33 rows 34 to 66.
    setRow(p, 70, {{"Code", 5}, {"Title", QStringLiteral("KEEP")}});
    QByteArray first, second;
    for (int n = 1; n <= 33; ++n)
        first += Hex(qPrintable(QStringLiteral("00 00 00 00 00 %1 %2").arg(n / 100, 2, 10, QChar(u'0')).arg(n % 100, 2, 10, QChar(u'0'))));
    for (int n = 34; n <= 66; ++n)
        second += Hex(qPrintable(QStringLiteral("00 00 00 12 34 56 %1").arg(n, 2, 10, QChar(u'0'))));
    receive(p, {RecvBlock(true, first), RecvBlock(false, second)});
    EXPECT_EQ(field(p, 1, "Code"), QStringLiteral("1"));
    EXPECT_EQ(field(p, 33, "Code"), QStringLiteral("33"));
    EXPECT_EQ(field(p, 34, "Code"), QStringLiteral("12345634"));
    EXPECT_EQ(field(p, 66, "Code"), QStringLiteral("12345666"));
    EXPECT_EQ(field(p, 70, "Code"), QStringLiteral("5"));
    EXPECT_EQ(field(p, 70, "Title"), QStringLiteral("KEEP"));
    EXPECT_EQ(rows(p, {"Number"}).size(), 284);

    // Records beyond the table's last row are skipped, never written into another row.
    std::vector<QByteArray> full;
    for (int b = 0; b < 9; ++b)
        full.push_back(RecvBlock(b == 0, QByteArray(33 * 7, char(0x11))));
    receive(p, full); // 297 records for 284 rows
    EXPECT_EQ(field(p, 284, "Code"), QStringLiteral("11111111111111"));
    EXPECT_EQ(rows(p, {"Number"}).size(), 284);
}

} // namespace
