// The SL 9000 PLU detail screens (the lists of "Mode", "Flag" and
// "Discount_Type", the Mode rule, the checks of OK, new PLUs) and the PLU
// sale list over the PLU table of the scale's ROM.

#include "Sl9000ScreensHome.h"

#include "models/sl9000/EcrPrgTecSL9000PLUFM.h"
#include "models/sl9000/EcrPrgTecSL9000PLUSaleFm.h"

namespace {

// Opens detail screens on the PLU program's table and reads or writes single PLU rows beside them.
class Sl9000PluScreensTest : public Sl9000ScreensHome {
protected:
    std::unique_ptr<Sl9000PluScreen> Detail(Sl9000Layout layout = Sl9000Layout::V28)
    {
        tEcrPrg& p = PluPrg();
        // The layout picks which lists and checks the screen uses; callers pass the one matching
        // the model they chose.
        auto s = std::make_unique<Sl9000PluScreen>(p.OpenPrgTable(), &p, layout);
        s->SetClock(&clock);
        return s;
    }
    QString Stored(int plu, const char* field)
    {
        // Read through a cursor of its own, so the screen's cursor keeps its position and state.
        TableCursor c(Plus().GetDatabase(), Plus().TableName());
        c.Open();
        return c.FindKey({QVariant::fromValue<qint64>(plu)}) ? c.FieldByName(QLatin1String(field)).AsString()
                                                              : QStringLiteral("<none>");
    }
    // Posts a value straight into the table, outside any screen.
    void SetField(int plu, const char* field, const QVariant& v)
    {
        TableCursor& t = Plus();
        ASSERT_TRUE(t.FindKey({QVariant::fromValue<qint64>(plu)}));
        t.Edit();
        t.FieldByName(QLatin1String(field)).SetValue(v);
        t.Post();
    }
};

} // namespace

TEST_F(Sl9000PluScreensTest, TheUnitListShowsTheFlagsPositionAndOkStoresItsCode)
{
    TableCursor& t = Plus();
    AddPlu(t, 1, "ONE"); // "Flag" 0, as new rows and fills leave it
    AddPlu(t, 2, "TWO");
    // Flag 41 on PLU 2 shows as "1/4 Lb (Open)" at the end of the test.
    SetField(2, "Flag", 41);
    t.First();
    auto s = Detail();
    s->Activate();
    // Stored flag 0 maps to the list position whose text is "1 Lb or 1 Kg or 100 g".
    EXPECT_EQ(Sl9000Screens::FlagTexts()[s->FlagPosition], "1 Lb or 1 Kg or 100 g");
    s->OkClick();
    EXPECT_EQ(Stored(1, "Flag"), "0") << "a row nobody changed stays as it is stored";
    t.Cancel();
    s->Activate();
    s->FlagPosition = 3; // "1 Kg (Kg base)"
    s->OkClick();
    // Position 3 is stored as code 50, and the row is posted.
    EXPECT_EQ(Stored(1, "Flag"), "50");
    EXPECT_EQ(t.State(), CursorState::Browse);
    // A value typed: the list's unit goes in with it, as the screen shows it.
    t.First();
    // Back to flag 0, so the OK below starts from the same list position as before.
    SetField(1, "Flag", 0);
    s->Activate();
    t.FieldByName("Unit_Price").SetAsFloat(2.5);
    s->OkClick();
    // Flag 0 comes back as 10 once the row was changed.
    EXPECT_EQ(Stored(1, "Flag"), "10");

    t.Last();
    s->Activate();
    EXPECT_EQ(Sl9000Screens::FlagTexts()[s->FlagPosition], "1/4 Lb (Open)");
}

TEST_F(Sl9000PluScreensTest, OnlyByAmountLeavesPiecesEditable)
{
    TableCursor& t = Plus();
    AddPlu(t, 1, "ONE");
    SetField(1, "Mode", 1);
    SetField(1, "Pieces", 6);
    auto s = Detail();
    s->Activate();
    EXPECT_EQ(s->Mode, 1);
    EXPECT_TRUE(s->PiecesEditable());
    EXPECT_EQ(t.FieldByName("Pieces").AsString(), "6");
    // Leaving mode 1 zeroes Pieces, and returning to it does not bring the 6 back.
    s->ModeChanged(2); // "Fix Price"
    EXPECT_FALSE(s->PiecesEditable());
    EXPECT_EQ(t.FieldByName("Pieces").AsString(), "0");
    s->ModeChanged(1);
    EXPECT_TRUE(s->PiecesEditable());
    s->OkClick();
    EXPECT_EQ(Stored(1, "Mode"), "1");
    // Only the zeroed Pieces is stored, not the 6.
    EXPECT_EQ(Stored(1, "Pieces"), "0");
}

// Each case sets one field out of range, or the 150 discount with type Amount in range, on a fresh
// PLU 1 of its model.
TEST_F(Sl9000PluScreensTest, OkRefusesAValueOutOfRangeWithItsMessageAndWritesNoList)
{
    struct Case {
        Sl9000Layout Layout;
        const char* Model;
        const char* Field;
        QVariant Value;
        int DiscountType;
        const char* Message; // "" accepted
    };
    const Case cases[] = {
        {Sl9000Layout::V28, "tEcrTecSL9000V28", "Unit_Price", 10000, 0, "Unit Price must be between $0.00 and $9,999.99"},
        {Sl9000Layout::V28, "tEcrTecSL9000V28", "Pieces", -1, 0, "Pieces must be between 0 and 99"},
        {Sl9000Layout::V28, "tEcrTecSL9000V28", "Discount", 150.0, 1,
         "Discount must be between 0.0% and 99.9% when type Percent selected"},
        {Sl9000Layout::V28, "tEcrTecSL9000V28", "Discount", 150.0, 0, ""},
        {Sl9000Layout::V28, "tEcrTecSL9000V28", "Discount", 1000, 0,
         "Discount must be between 0.00 and 999.99 when type Amount selected"},
        {Sl9000Layout::V28, "tEcrTecSL9000V28", "Logo", 27, 0, "Logo must be between 0 and 26"},
        {Sl9000Layout::V23, "tEcrTecSL9000V23", "Percent_Tare", 99.95, 0, "Percent Tare must be between 0.0% and 99.9%"},
        {Sl9000Layout::V10, "tEcrTecSL9000V10", "Tare_Weight", 1000, 0, "Tare Weight must be between 0.000 and 999.999"},
        {Sl9000Layout::V10, "tEcrTecSL9000V10", "Dept_Number", -1, 0, "Dept Number must be between 0 and 999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Model);
        UseModel(c.Model);
        TableCursor& t = Plus();
        t.EmptyTable();
        AddPlu(t, 1, "ONE");
        auto s = Detail(c.Layout);
        s->Activate();
        // Position 6 stores code 21, so an accepted OK shows in Flag.
        s->FlagPosition = 6; // "1/2 Lb (Open)"
        // Only 2.8 has a discount type list; the older layouts get -1.
        s->DiscountType = c.Layout == Sl9000Layout::V28 ? c.DiscountType : -1;
        t.FieldByName(QLatin1String(c.Field)).SetValue(c.Value);
        ui.Messages.clear();
        s->OkClick();
        if (!*c.Message) {
            EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
            EXPECT_EQ(Stored(1, "Flag"), "21");
            t.Close();
            continue;
        }
        EXPECT_EQ(ui.Messages, QStringList{c.Message});
        // A refusal moves the focus to the field it names.
        EXPECT_EQ(s->FocusField, c.Field);
        EXPECT_EQ(t.State(), CursorState::Edit) << "the row stays unposted";
        EXPECT_EQ(t.FieldByName("Flag").AsString(), "0") << "the lists go in only when the checks pass";
        // Cancel drops the refused edit before the table is closed.
        t.Cancel();
        t.Close();
    }
}

TEST_F(Sl9000PluScreensTest, APluTypedIntoTheBoxBeginsANewPluWithTheLayoutsDefaults)
{
    for (const auto& [model, layout, dept] : {std::tuple{"tEcrTecSL9000V28", Sl9000Layout::V28, "1"},
                                              std::tuple{"tEcrTecSL9000V10", Sl9000Layout::V10, "0"}}) {
        SCOPED_TRACE(model);
        UseModel(model);
        TableCursor& t = Plus();
        AddPlu(t, 1, "ONE");
        auto s = Detail(layout);
        s->Activate();
        // An unknown number begins an inserted row filled with the layout's defaults: department 1
        // on 2.8, 0 on 1.0.
        s->PluEntered("4321");
        ASSERT_EQ(t.State(), CursorState::Insert);
        EXPECT_EQ(t.FieldByName("PLU_Number").AsString(), "4321");
        EXPECT_EQ(t.FieldByName("Dept_Number").AsString(), dept);
        EXPECT_EQ(t.FieldByName("Unit_Price").AsString(), "0");
        EXPECT_FALSE(t.FieldByName("Bold1").AsBoolean());
        EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.Now());
        s->OkClick();
        // The new PLU is posted with flag code 10.
        EXPECT_EQ(Stored(4321, "Flag"), "10");
        EXPECT_DOUBLE_EQ(Plus().FieldByName("DtModified").AsDateTime(), clock.Now());
        t.Close();
    }
}

TEST_F(Sl9000PluScreensTest, TheSaleListTakesItsPlusFromTheRomsTableAndSearchesPluAndUpcNumbers)
{
    for (const char* m : {"tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28"}) {
        SCOPED_TRACE(m);
        UseModel(m);
        TableCursor& plus = Plus();
        AddPlu(plus, 12, "BREAD", 2.49);
        AddPlu(plus, 30, "APPLES", 1);
        SetField(30, "UPC_Number", 777);
        // The sale table is emptied for each model, so one list is read back.
        Emptied(Prg("tEcrPrgTecSL9000PLUSale")).EmptyTable();
        // One list running seven days from Sl9000Now, with no items yet.
        AddSaleList(1, Sl9000Now(), Sl9000Now() + 7, {});
        tEcrPrg& sale = Prg("tEcrPrgTecSL9000PLUSale");
        PluSaleEditor s(sale.OpenPrgTable(), &sale, Sl9000Screens::SaleSpec());
        s.SetClock(&clock);
        s.Activate();
        ASSERT_EQ(s.Plus(), &plus) << "the PLU program of the model's ROM";
        EXPECT_EQ(s.SearchOptions(), QStringList({"PLU_Number", "UPC_Number"}));

        // SearchIndex picks from SearchOptions: 1 searches UPC numbers, 0 PLU numbers.
        s.SearchIndex = 1;
        s.FindFirst("777");
        EXPECT_EQ(plus.FieldByName("Name1").AsString(), "APPLES");
        s.SearchIndex = 0;
        s.FindFirst("12");
        EXPECT_EQ(plus.FieldByName("Name1").AsString(), "BREAD");
        ui.Messages.clear();
        s.FindFirst("99");
        // A miss leaves a single message.
        EXPECT_EQ(ui.Messages, QStringList{"Item Not Found"});

        // The minute moved makes Add's stamp on PLU 12 differ from the one AddPlu left.
        clock.Advance(MsPerMinute);
        s.FindFirst("12");
        s.SalePrice = "1.5";
        s.Add();
        s.OkClick();
        TableCursor& lists = sale.OpenPrgTable();
        lists.First();
        // Each item's fields are joined by CRLF and end with one, hence the empty last entry; the
        // prices are formatted as dollars with two decimals.
        EXPECT_EQ(lists.FieldByName("List Items").AsString().split("\r\n"),
                  QStringList({"1", "12", "BREAD", "$2.49", "$1.50", ""}));
        ASSERT_TRUE(plus.FindKey({QVariant::fromValue<qint64>(12)}));
        EXPECT_DOUBLE_EQ(plus.FieldByName("DtModified").AsDateTime(), clock.Now()) << "Add stamps the PLU";
        // Both cursors are closed before the next model is chosen.
        lists.Close();
        plus.Close();
    }
}
