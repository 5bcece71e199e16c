// The SL 9000 program types besides the PLUs: what each model creates, the
// names, capabilities and job codes, the clock, the PLU counters, the
// ingredient and nutrition records, the speed keys and the vendors.

#include "Sl9000Home.h"

#include "EcrCatalogue.h"
#include "Failure.h"

namespace {

// Adds helpers that write or read single rows of a program's table and measure sent blocks.
class Sl9000ProgramsTest : public Sl9000Home {
protected:
    // Sets the first row of a program's table (appends one to an empty table).
    void SetFirstRow(tEcrPrg& p, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        TableCursor& t = p.OpenPrgTable();
        t.First();
        // Edits the first row if one exists, and appends when the table is empty, because SetRow's
        // last argument is the table's emptiness.
        SetRow(t, values, t.IsEmpty());
        t.Close();
    }
    QString Field(tEcrPrg& p, const char* name, int row = 0)
    {
        TableCursor& t = p.OpenPrgTable();
        t.First();
        // Steps from the first row row times, so row is 0-based: Field(p, "X", 2) reads the third
        // row.
        for (int i = 0; i < row; ++i)
            t.Next();
        const QString v = t.FieldByName(QLatin1String(name)).AsString();
        t.Close();
        return v;
    }
    // Byte length of each block, so tests can compare how a send was split without comparing the
    // content.
    static std::vector<int> Sizes(const std::vector<QByteArray>& blocks)
    {
        std::vector<int> out;
        for (const QByteArray& b : blocks)
            out.push_back(int(b.size()));
        return out;
    }
};

} // namespace

TEST_F(Sl9000ProgramsTest, EachRomCreatesItsProgramsAndNoneIsLeftToTheCatalogue)
{
    const QStringList common = {"tEcrPrgTecSL9000DateTime", "tEcrPrgTecSL9000Ingredient", "tEcrPrgTecSL9000NumOfPLU",
                                "tEcrPrgTecSL9000Nutrition"};
    const QStringList tail = {"tEcrPrgTecSL9000SpeedKey", "tEcrPrgTecSL9000Vendor"};
    const QStringList deletes = {"tEcrPrgTecSL9000PLUDeleteAll", "tEcrPrgTecSL9000PLUDeleteIndiv",
                                 "tEcrPrgTecSL9000PLUSale"};
    // The exact program order each ROM must create. V10 puts its PLU pair before the delete
    // programs, while V23 and V28 put theirs after.
    const struct {
        const char* model;
        QStringList programs;
    } cases[] = {
        {"tEcrTecSL9000V10", common + QStringList{"tEcrPrgTecSL9000PLU", "tEcrPrgTecSL9000PLUChange"} + deletes + tail},
        {"tEcrTecSL9000V23",
         common + deletes + QStringList{"tEcrPrgTecSL9000PLUV23", "tEcrPrgTecSL9000PLUV23Change"} + tail},
        {"tEcrTecSL9000V28",
         common + deletes + QStringList{"tEcrPrgTecSL9000PLUV28", "tEcrPrgTecSL9000PLUV28Change"} + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        UseModel(c.model);
        QStringList made;
        // Programs are numbered from 1 to PrgCount inclusive. Each must be a real class rather
        // than a catalogue entry, and must derive from tEcrPrgTecSL9000.
        for (int i = 1; i <= model->PrgCount(); ++i) {
            made << model->Prg(i)->ClassName();
            EXPECT_FALSE(IsCatalogueClass(made.last()));
            EXPECT_TRUE(model->Prg(i)->ClassType()->InheritsFrom(PrgTypeClass("tEcrPrgTecSL9000")))
                << made.last().toStdString();
        }
        EXPECT_EQ(made, c.programs);
        for (int i = 1; i <= model->RptCount(); ++i)
            EXPECT_FALSE(IsCatalogueClass(model->Rpt(i)->ClassName()));
    }
    // The driver's logon program is a real type too.
    EXPECT_FALSE(IsCatalogueClass("tEcrPrgTecSL9000Default"));
    // Upper-cased, the model's class chooses the PLU layout.
    EXPECT_EQ(Sl9000PluClass("TECRTECSL9000V10"), "tEcrPrgTecSL9000PLU");
    EXPECT_EQ(Sl9000PluClass("tEcrTecSL9000V23"), "tEcrPrgTecSL9000PLUV23");
    EXPECT_EQ(Sl9000PluClass("tEcrTecSL9000V28"), "tEcrPrgTecSL9000PLUV28");
    EXPECT_EQ(Sl9000PluClass("tEcrTecSL9000"), "tEcrPrgTecSL9000PLUV28");
}

TEST_F(Sl9000ProgramsTest, NamesCapabilitiesAndJobCodesByDirection)
{
    const tEcrPrgCapSet S = EcrPrgSend, R = EcrPrgReceive, M = EcrPrgMaint, N = EcrPrgNotSendAll;
    const struct {
        const char* cls;
        const char* name;
        tEcrPrgCapSet caps;
        const char* send;    // option 0 = 1
        const char* receive; // option 0 = 0
        int recSize, perBlock;
    } cases[] = {
        {"tEcrPrgTecSL9000DateTime", "Date/Time", S | R | M, "710", "840", 12, 1},
        {"tEcrPrgTecSL9000Default", "Opening Communications", 0, "840", "840", 12, 1},
        {"tEcrPrgTecSL9000Ingredient", "Ingredient", S | R | M, "731", "883", 69, 1},
        {"tEcrPrgTecSL9000NumOfPLU", "Number of PLUs", R | M, "894", "894", 13, 1},
        {"tEcrPrgTecSL9000Nutrition", "Nutrition", S | R | M, "734", "885", 153, 1},
        {"tEcrPrgTecSL9000PLU", "PLU", S | R | M, "721", "880", 170, 1},
        {"tEcrPrgTecSL9000PLUV23", "PLU", S | R | M, "721", "880", 175, 1},
        {"tEcrPrgTecSL9000PLUV28Change", "PLU Changes Only", S | N, "721", "880", 183, 1},
        {"tEcrPrgTecSL9000PLUSale", "PLU Sale", M, "", "", 0, 0},
        {"tEcrPrgTecSL9000PLUDeleteAll", "Delete All PLUs from Scale", S | N, "790", "790", 13, 1},
        {"tEcrPrgTecSL9000PLUDeleteIndiv", "PLU Delete Indiv", S | N, "791", "791", 10, 1},
        {"tEcrPrgTecSL9000SpeedKey", "Speed Key", S | M, "780", "780", 6, 35},
        {"tEcrPrgTecSL9000Vendor", "Vendor", S | M, "786", "786", 14, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        std::unique_ptr<tEcrPrg> p = CreateEcrPrg(QLatin1String(c.cls), model.get());
        // The reference cast throws std::bad_cast if a listed class is not a tEcrPrgTec, failing
        // the test for that class.
        auto& scale = dynamic_cast<tEcrPrgTec&>(*p);
        EXPECT_EQ(p->PrgName(), QLatin1String(c.name));
        EXPECT_EQ(p->PrgCapSet(), c.caps);
        EXPECT_EQ(p->PrgRecSize(), c.recSize);
        EXPECT_EQ(p->MaxRecsInBlk(PrgDirection::Send), c.perBlock);
        // Option 0 picks the direction: 1 yields the send job code and 0 the receive code. PLU
        // Sale has neither and sends no records.
        p->SetOpt(0, 1);
        EXPECT_EQ(scale.TecPrgCode(), QLatin1String(c.send));
        p->SetOpt(0, 0);
        EXPECT_EQ(scale.TecPrgCode(), QLatin1String(c.receive));
        EXPECT_EQ(p->TableName(), QLatin1String(c.cls));
    }
}

TEST_F(Sl9000ProgramsTest, TheClockGoesAsTheRowHoldsItOrAsThePcHasIt)
{
    auto& clock = Prg<tEcrPrgTecSL9000DateTime>("tEcrPrgTecSL9000DateTime");
    // A fixed PC clock of 2031-12-01 07:08:09, so every PC-clock case expects "311201070809". That
    // is YY MM DD hh mm ss, two digits each.
    clock.Clock = [] { return EncodeDate(2031, 12, 1) + EncodeTime(7, 8, 9, 0); };
    const struct {
        const char* name;
        int computer;
        int year;
        QByteArray record;
    } cases[] = {
        {"the row's values", 1, 2024, "240309140500"},
        {"the PC's clock", 0, 2024, "311201070809"},
        {"the PC's clock when empty", -1, 2024, "311201070809"},
        // The last two digits of any year, so the month keeps its place.
        {"a year after 2099", 1, 2105, "050309140500"},
        {"a two-digit year as received", 1, 24, "240309140500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFirstRow(clock, {{"Year", c.year}, {"Month", 3}, {"Day", 9}, {"Hour", 14}, {"Minute", 5}, {"Second", 0},
                            {"Computer", c.computer < 0 ? QVariant() : QVariant(c.computer)}});
        EXPECT_EQ(Send(clock), std::vector<QByteArray>({c.record}));
    }
    // A received clock keeps its two-digit values.
    Receive(clock, {ScaleFrame("991231235958", true, 1, "840")});
    // Year 99, month 12 and second 58 come back exactly as the two-digit text received, with no
    // century added.
    EXPECT_EQ(Field(clock, "Year") + Field(clock, "Month") + Field(clock, "Second"), "991258");
    // The logon type reads the same record and is never sent by the user.
    std::unique_ptr<tEcrPrg> opening = CreateEcrPrg(QStringLiteral("tEcrPrgTecSL9000Default"), model.get());
    Receive(*opening, {ScaleFrame("240309140500", true, 1, "840")});
    EXPECT_EQ(PrgRows(*opening), std::vector<PrgRow>({{"24", "3", "9", "14", "5", "0"}}));
    // A new clock table (of another program set) holds the PC's date and time, its year of four digits.
    clock.SetPrgId(QStringLiteral("Fresh"));
    EXPECT_EQ(PrgRows(clock), std::vector<PrgRow>({{"2031", "12", "1", "7", "8", "9", ""}}));
}

TEST_F(Sl9000ProgramsTest, CountersIngredientsAndNutritionReadAndPackTheirRecords)
{
    auto& count = Prg("tEcrPrgTecSL9000NumOfPLU");
    EXPECT_EQ(PrgRows(count), std::vector<PrgRow>({{"0", "0", "0"}}));
    // A 13-byte count record whose three values read back as 0, 123 and 877.
    Receive(count, {ScaleFrame("0000123000877", true, 1, "894")});
    EXPECT_EQ(PrgRows(count), std::vector<PrgRow>({{"0", "123", "877"}}));

    auto& ingredient = Prg("tEcrPrgTecSL9000Ingredient");
    const PrgRow fresh = PrgRows(ingredient).at(0);
    EXPECT_EQ(fresh, PrgRow({"1", "1", "1", "1", "PLU NO. 000001___________________Ingredient Line No.01", "0"}));
    EXPECT_EQ(fresh.at(4).size(), 54);
    // A line number of 0 goes as 01 and keeps the total at its place.
    SetFirstRow(ingredient, {{"Dept_Number", 3}, {"PLU_Number", 1234}, {"Line_Number", 0}, {"Total_Number", 4},
                             {"Ingredient", "FLOUR, WATER"}, {"Bold", 1}});
    const std::vector<QByteArray> line = Send(ingredient);
    ASSERT_EQ(line.size(), 1u);
    // The 69-byte layout is 4 digits of department, 6 of PLU, 2 of total, 2 of line, 54 characters
    // of text and 1 bold digit: 4+6+2+2+54+1 = 69. Note that the total comes before the line
    // number.
    EXPECT_EQ(line[0], "0003001234" "04" "01" + QByteArray("FLOUR, WATER").leftJustified(54, ' ') + "1");
    // Received 0s are taken as line 1 of 1.
    Receive(ingredient, {ScaleFrame(QByteArray(line[0]).replace(10, 4, "0000"), true, 1, "883")});
    EXPECT_EQ(PrgRows(ingredient).at(0).mid(0, 4), PrgRow({"3", "1234", "1", "1"}));

    auto& nutrition = Prg("tEcrPrgTecSL9000Nutrition");
    SetFirstRow(nutrition, {{"Dept_Number", 2}, {"PLU_Number", 77}, {"Serving_Size", "1 CUP"},
                            {"Servings_Per_Container", "ABOUT 4"}, {"Calories", 250}, {"Calories_From_Fat", 110},
                            {"Total_Fat", 12}, {"Sodium", 470}, {"Protein", 5}, {"Vitamin_A", 4}, {"Iron", 15}});
    const std::vector<QByteArray> facts = Send(nutrition);
    ASSERT_EQ(facts.size(), 1u);
    ASSERT_EQ(facts[0].size(), 153);
    EXPECT_EQ(facts[0].mid(0, 10), "0002000077");
    // Calories and calories-from-fat, 250 and 110, go as four digits each starting at byte 46. The
    // reserved bytes 54 to 57 stay zero bytes, not '0' characters.
    EXPECT_EQ(facts[0].mid(46, 8), "02500110");
    EXPECT_EQ(facts[0].mid(54, 4), QByteArray(4, '\0'));
    EXPECT_EQ(facts[0].mid(58, 5) + facts[0].mid(73, 5), "0001200470");
    EXPECT_EQ(facts[0].mid(98, 25), QByteArray(25, '\0'));
    // Four 3-digit fields: Vitamin_A 4, two unset fields, then Iron 15.
    EXPECT_EQ(facts[0].mid(123, 12), "004000000015");
    EXPECT_EQ(facts[0].mid(135), QByteArray(18, '\0'));
    // Bytes in the reserved areas of a received record are not read.
    Receive(nutrition, {ScaleFrame(facts[0], true, 1, "885")});
    const std::vector<PrgRow> sent = PrgRows(nutrition);
    // Texts come back padded with spaces to their 18-byte width, as the scale sends them.
    EXPECT_EQ(sent.at(0).at(2), QString("1 CUP").leftJustified(18, ' ')); // a text as the scale holds it
    QByteArray noisy = facts[0];
    // Fills the three reserved areas (54–57, 98–122 and 135–152) with junk. The rows read back
    // must equal the clean receive.
    noisy.replace(54, 4, "XXXX").replace(98, 25, QByteArray(25, 'Y')).replace(135, 18, QByteArray(18, 'Z'));
    Receive(nutrition, {ScaleFrame(noisy, true, 1, "885")});
    EXPECT_EQ(PrgRows(nutrition), sent);
}

TEST_F(Sl9000ProgramsTest, SpeedKeysCallDepartmentsVendorsOrPlusAndOnlyTheFirst140Go)
{
    const struct {
        int64_t code;
        QByteArray record;
    } codes[] = {{105, "D00005"}, {100, "D00000"}, {199, "D00099"}, {539, "V00039"}, {500, "V00000"},
                 {540, "000000"}, {1234, "000234"}, {1000999, "999999"}, {1, "000000"}, {0, "000000"},
                 {250, "000000"}, {-5, "000000"}};
    for (const auto& c : codes)
        EXPECT_EQ(Sl9000Programs::SpeedKeyRecord(c.code), c.record) << c.code;
    // 1001000 − 1000 = 1000000 needs seven digits, so the record builder raises a range check
    // rather than truncating.
    EXPECT_EQ(FailureOf([] { Sl9000Programs::SpeedKeyRecord(1001000); }), "Range check error");

    auto& keys = Prg("tEcrPrgTecSL9000SpeedKey");
    const std::vector<PrgRow> rows = PrgRows(keys);
    // 160 rows: rows 0–139 are the programmable keys, whose keyboard positions skip some numbers
    // (row 9 is key 11, row 139 is key 157). Rows 140–159 are the fixed function keys with their
    // titles and BtnType 1.
    ASSERT_EQ(rows.size(), 160u);
    // Number, Key, Code, BtnType, Title, Color, FontName, FontColor, FontSize.
    EXPECT_EQ(rows[0].mid(0, 9), PrgRow({"1", "1", "0", "0", "", "16777215", "Arial", "0", "8"}));
    EXPECT_EQ(rows[9].mid(0, 3), PrgRow({"10", "11", "0"}));
    EXPECT_EQ(rows[70].mid(0, 2), PrgRow({"71", "81"}));
    EXPECT_EQ(rows[139].mid(0, 2), PrgRow({"140", "157"}));
    EXPECT_EQ(rows[140].mid(0, 5), PrgRow({"141", "10", "1", "0", "1/2"}));
    EXPECT_EQ(rows[147].mid(0, 5), PrgRow({"148", "78", "1", "0", "ZERO"}));
    EXPECT_EQ(rows[159].mid(0, 5), PrgRow({"160", "160", "1", "0", "FEED"}));
    QSet<QString> positions;
    for (const PrgRow& r : rows)
        positions.insert(r[1]);
    EXPECT_EQ(positions.size(), 160); // every position of the keyboard once
    // The defaults: 140 empty keys in four blocks of 35.
    const std::vector<QByteArray> blocks = Send(keys);
    // Only the first 140 rows go. They are sent 35 to a block at 6 bytes each (210 bytes), so 140
    // / 35 = 4 blocks, and code 0 packs as "000000".
    EXPECT_EQ(Sizes(blocks), std::vector<int>({210, 210, 210, 210}));
    for (const QByteArray& b : blocks)
        EXPECT_EQ(b, QByteArray(210, '0'));
    // Deleted down to 50 rows: blocks of 35 and 15.
    TableCursor& t = keys.OpenPrgTable();
    t.Last();
    // Deletes from the end until 50 rows remain. 50 splits as 35 + 15 records, giving 210 and 90
    // bytes, with row 1's code 105 packed as "D00005".
    while (t.RecordCount() > 50)
        t.Delete();
    t.First();
    SetRow(t, {{"Code", 105}}, false);
    t.Close();
    const std::vector<QByteArray> fewer = Send(keys);
    EXPECT_EQ(Sizes(fewer), std::vector<int>({210, 90}));
    EXPECT_EQ(fewer[0].left(12), "D00005000000");
}

TEST_F(Sl9000ProgramsTest, VendorsAreNumberedZeroTo39AndGoTenABlock)
{
    auto& vendors = Prg("tEcrPrgTecSL9000Vendor");
    const std::vector<PrgRow> rows = PrgRows(vendors);
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows.front(), PrgRow({"0", "Vendor00"}));
    EXPECT_EQ(rows.back(), PrgRow({"39", "Vendor39"}));
    const std::vector<QByteArray> blocks = Send(vendors);
    EXPECT_EQ(Sizes(blocks), std::vector<int>({140, 140, 140, 140}));
    // Each 14-byte record is a 2-digit number and a 12-character name padded with spaces. Ten
    // records make a 140-byte block.
    EXPECT_EQ(blocks[0].left(28), "00Vendor00    01Vendor01    ");
    // 25 vendors: 10, 10 and 5.
    TableCursor& t = vendors.OpenPrgTable();
    t.Last();
    while (t.RecordCount() > 25)
        t.Delete();
    t.Close();
    // 25 rows split as 10 + 10 + 5 records, giving 140, 140 and 70 bytes.
    EXPECT_EQ(Sizes(Send(vendors)), std::vector<int>({140, 140, 70}));
    // An empty table sends nothing.
    vendors.OpenPrgTable().EmptyTable();
    // The table is closed through the program's Table member, because the cursor opened on the
    // line above was not kept.
    vendors.Table->Close();
    EXPECT_TRUE(Send(vendors).empty());
}
