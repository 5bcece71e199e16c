// The SL 9000 PLU grids: Verify, Fill Blanks with register and user-defined
// defaults, the listing export, new rows, the PLU box, the deletion question
// with the scale's delete queue, and handlers that leave with the screen.

#include "Sl9000ScreensHome.h"

#include "GlobalValues.h"
#include "IniFile.h"
#include "models/sl9000/EcrPrgTecSL9000PluGrd.h"

#include <QFile>

namespace {

// Builds grids the way the PLU window does, and reads back the current PLU row and the delete
// queue; each test fills the PLU table through Plus() itself.
class Sl9000PluGridTest : public Sl9000ScreensHome {
protected:
    // The grid of the model's PLU program, as its window wires it.
    std::unique_ptr<PluGridScreen> Grid()
    {
        tEcrPrg& p = PluPrg();
        // The grid's spec follows the layout named by the program's class, so after UseModel the
        // grid matches that model's ROM.
        auto g = std::make_unique<PluGridScreen>(p.OpenPrgTable(), &p,
                                                  Sl9000Screens::GridSpec(Sl9000Screens::LayoutOfClass(p.ClassName())));
        const tEcr* m = model.get();
        // The deletion question and the queueing come from this hook, wired here as the window
        // wires it.
        g->ConfirmRowDelete = [m](TableCursor& row) { return Sl9000Screens::ConfirmPluDelete(m, row); };
        g->SetClock(&clock);
        return g;
    }
    QString Text(const char* field) { return Plus().FieldByName(QLatin1String(field)).AsString(); }
    // Moves the PLU table to the PLU with that number and reports whether one was found; a miss is
    // how the tests see a deleted row.
    bool Find(int plu) { return Plus().FindKey({QVariant::fromValue<qint64>(plu)}); }
    QStringList Queued()
    {
        // Each queued PLU as "PLU|Dept", in the queue table's order, so one string list compares
        // both fields of every row.
        QStringList out;
        TableCursor& q = Prg("tEcrPrgTecSL9000PLUDeleteIndiv").OpenPrgTable();
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("PLU_Number").AsString() + "|" + q.FieldByName("Dept_Number").AsString();
        return out;
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as "<missing>", which no expected text equals, not
        // even the empty one of layout 7.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(Sl9000PluGridTest, VerifyStopsOnTheFirstIncompleteRowWithItsMessage)
{
    TableCursor& t = Plus();
    AddPlu(t, 1, "ONE");
    AddPlu(t, 2, "TWO");
    AddPlu(t, 3, "THREE");
    Find(2);
    t.Edit();
    // Clearing Mode on PLU 2 leaves PLU 1 complete, so Verify must pass row 1 and stop on row 2.
    t.FieldByName("Mode").Clear();
    t.Post();
    auto g = Grid();
    g->Activate();
    EXPECT_FALSE(g->Verify());
    EXPECT_EQ(ui.Messages.last(), "Field Mode is blank");
    EXPECT_EQ(t.FieldByName("PLU_Number").AsInteger(), 2) << "the failing row stays current";

    t.Edit();
    t.FieldByName("Mode").SetAsInteger(0);
    t.Post();
    g.reset(); // a PLU numbered 0 stored with no grid open, as a receive does: the grid refuses one
    AddPlu(t, 0, "ZERO"); // every other field filled
    g = Grid();
    g->Activate();
    EXPECT_FALSE(g->Verify());
    EXPECT_EQ(ui.Messages.last(), "Field PLU_Number must be greater than 0");

    // Verify left the failing PLU 0 current, so Delete removes it and the table is valid again.
    t.Delete();
    EXPECT_TRUE(g->Verify());
    EXPECT_EQ(ui.Messages.last(), "PLU Table Verified");
    // Names 2 to 4 are not checked.
    Find(3);
    t.Edit();
    t.FieldByName("Name2").Clear();
    t.Post();
    EXPECT_TRUE(g->Verify());
}

TEST_F(Sl9000PluGridTest, RegisterDefaultsFillBlankFieldsWithThePatternNamesOfTheLayout)
{
    struct Case {
        const char* Model;
        QStringList Names;
    };
    // The pattern is "PLU NO. ", the PLU number in six digits, underscores, "COMM. 0" and the
    // name's line number 1 to 4.
    const QString seven = "PLU NO. 000007__________COMM. 0";
    // The 1.0 layout makes only Name1; 2.3 and 2.8 make all four names.
    const Case cases[] = {
        {"tEcrTecSL9000V10", {seven + "1", "", "", ""}},
        {"tEcrTecSL9000V23", {seven + "1", seven + "2", seven + "3", seven + "4"}},
        {"tEcrTecSL9000V28", {seven + "1", seven + "2", seven + "3", seven + "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model);
        UseModel(c.Model);
        TableCursor& t = Plus();
        // PLU 7 is posted with nothing but its number, PLU 0 with a zero number, and PLU 9 full,
        // to cover a blank row, a zero number and a row with no blanks.
        t.Append();
        t.FieldByName("PLU_Number").SetAsInteger(7);
        t.Post();
        t.Append();
        t.FieldByName("PLU_Number").SetAsInteger(0);
        t.Post();
        AddPlu(t, 9, "FULL");
        // Taken before the clock moves, so a save during the fill would give PLU 9 a later stamp.
        const TDateTime fullStamp = t.FieldByName("DtModified").AsDateTime();
        auto g = Grid();
        g->Activate();
        clock.Advance(MsPerMinute);
        // Option 0 takes the register defaults; the user-defined test below uses 1.
        fills.Option = 0;
        ASSERT_TRUE(g->FillBlanks());
        EXPECT_EQ(ui.Messages.last(), "Fill Blanks Completed");
        ASSERT_TRUE(Find(7));
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(t.FieldByName(QStringLiteral("Name%1").arg(n + 1)).AsString().trimmed(), c.Names[n]);
        // The name is stored padded to the field's 32 characters; trimmed() above is what lets the
        // expected names omit the padding.
        EXPECT_EQ(Text("Name1").size(), 32);
        EXPECT_EQ(Text("Dept_Number"), "1");
        EXPECT_TRUE(t.FieldByName("Bold1").AsBoolean());
        EXPECT_FALSE(t.FieldByName("Bold2").AsBoolean());
        EXPECT_EQ(Text("Flag"), "0");
        EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), clock.Now()) << "a filled row is saved and stamped";
        ASSERT_TRUE(Find(0));
        // PLU 0 gets the names of PLU 1, as PatternName(0, ...) gives below.
        EXPECT_EQ(Text("Name1"), "PLU NO. 000001__________COMM. 01");
        ASSERT_TRUE(Find(9));
        EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), fullStamp) << "a row without blanks is not saved";
        // Closed before the next case switches the model.
        t.Close();
    }
}

TEST_F(Sl9000PluGridTest, ABlankPluNumberBecomesOneBeforeItsNamesAreMade)
{
    TableCursor& t = Plus();
    t.Append();
    t.FieldByName("UPC_Number").SetAsInteger(5); // the PLU number stays blank
    t.Post();
    auto g = Grid();
    // Fill takes the layout's register-default values directly, with no Fill Blanks option
    // involved.
    ASSERT_TRUE(g->Fill(Sl9000Screens::GridSpec(Sl9000Layout::V28).RegisterDefaults));
    ASSERT_TRUE(Find(1));
    // The blank number becomes 1 first, so the names read 000001, and the UPC number set above is
    // left alone.
    EXPECT_EQ(Text("Name1"), "PLU NO. 000001__________COMM. 01");
    EXPECT_EQ(Text("UPC_Number"), "5");
    struct Case {
        double Plu;
        const char* Name;
    };
    // Numbers of up to six digits are zero-padded, 0 is named as 1, and longer or negative numbers
    // appear as written.
    for (const Case& c : {Case{123, "PLU NO. 000123__________COMM. 03"}, Case{0, "PLU NO. 000001__________COMM. 03"},
                          Case{1234567, "PLU NO. 1234567__________COMM. 03"}, Case{-5, "PLU NO. -5__________COMM. 03"}})
        EXPECT_EQ(Sl9000Screens::PatternName(c.Plu, 3), c.Name);
}

TEST_F(Sl9000PluGridTest, UserDefinedDefaultsFillTheDialogsValuesAndRefuseWhatTheChecksRefuse)
{
    UseModel("tEcrTecSL9000V10");
    TableCursor& t = Plus();
    t.Append();
    t.FieldByName("PLU_Number").SetAsInteger(123);
    t.Post();
    auto g = Grid();
    // Option 1 takes the dialog, whose values the lambda sets as a user would.
    fills.Option = 1;
    fills.Form = [](PluFillForm& f) {
        f.SetValue("cbxFlag", "1"); // "1/2 Lb"
        f.SetValue("edtPrice", "2.5");
        f.SetValue("edtName1", QString(30, 'N'));
    };
    ASSERT_TRUE(g->FillBlanks());
    ASSERT_TRUE(Find(123));
    // Flag list position 1 is stored as code 20.
    EXPECT_EQ(Text("Flag"), "20");
    EXPECT_EQ(Text("Unit_Price"), "2.5");
    EXPECT_EQ(Text("Name1"), QString(30, 'N') + "12") << "the 33 characters cut to the field's 32";
    // Name2, left blank in the dialog, becomes "PLU" followed by the number.
    EXPECT_EQ(Text("Name2"), "PLU123");
    EXPECT_TRUE(t.FieldByName("Bold1").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Bold2").AsBoolean()) << "the 1.0 dialog has no bold boxes";
    EXPECT_TRUE(t.FieldByName("UPC_Number").IsNull()) << "the PLU and UPC numbers are not filled";

    // The dialog's checks, the 2.8 ones among them.
    struct Case {
        const char* Control;
        const char* Value;
        const char* Refused; // "" accepted
    };
    const Case cases[] = {
        {"edtPrice", "10000", "Unit Price must be between $0.00 and $9,999.99"},
        {"edtPrice", "9999.99", ""},
        {"edtPrice", "abc", "Unit Price must be between $0.00 and $9,999.99"},
        {"edtDept", "-1", "Dept Number must be between 0 and 999999"},
        {"edtLogo", "27", "Logo must be between 0 and 26"},
        {"edtLogo", "3", ""},
        {"edtDiscount", "1000", "Discount must be between 0.00 and 999.99 when type Amount selected"},
        {"edtShelf", "1e3", "Shelf Life must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Control) + "=" + c.Value);
        // A fresh 2.8 form for each case, so only the one value set differs from the form's own.
        PluFillForm f(Sl9000Screens::FillSpec(Sl9000Layout::V28));
        f.SetValue(c.Control, c.Value);
        const auto refused = f.Check();
        // An empty Refused means the value must be accepted.
        if (!*c.Refused) {
            EXPECT_FALSE(refused.has_value());
            continue;
        }
        ASSERT_TRUE(refused.has_value());
        // The refusal names the control to return to as well as the message.
        EXPECT_EQ(refused->first, c.Control);
        EXPECT_EQ(refused->second, c.Refused);
    }
    PluFillForm percent(Sl9000Screens::FillSpec(Sl9000Layout::V28));
    percent.SetValue("cbxDiscountType", "1");
    percent.SetValue("edtDiscount", "150");
    // 150 is refused as a percentage but accepted once the type is switched back to amount, whose
    // range goes to 999.99.
    EXPECT_EQ(percent.Check()->second, "Discount must be between 0.0% and 99.9% when type Percent selected");
    percent.SetValue("cbxDiscountType", "0");
    EXPECT_FALSE(percent.Check().has_value());
}

TEST_F(Sl9000PluGridTest, AFillValueTheFieldCannotTakeStopsThePassKeepingEarlierRows)
{
    TableCursor& t = Plus();
    for (int plu : {1, 2}) {
        t.Append();
        t.FieldByName("PLU_Number").SetAsInteger(plu);
        t.Post();
    }
    auto g = Grid();
    // Name1 comes first and converts, but Unit_Price "x" cannot, so the pass fails on row 1 after
    // Name1 was set.
    std::vector<PluFieldValue> values = {{"Name1", QStringLiteral("A")}, {"Unit_Price", QStringLiteral("x")}};
    EXPECT_FALSE(g->Fill(values));
    EXPECT_FALSE(ui.Messages.isEmpty());
    ASSERT_TRUE(Find(1));
    EXPECT_EQ(Text("Name1"), "") << "the refused row keeps its stored values";
    // A failed pass shows no completion message.
    EXPECT_NE(ui.Messages.last(), "Fill Blanks Completed");
}

TEST_F(Sl9000PluGridTest, TheListingExportWritesTheChosenLayoutWithTwoDecimalsAndDoubledQuotes)
{
    TableCursor& t = Plus();
    // A name with quotes, a price with cents and department 3, which only layout 2 writes as its
    // last column.
    AddPlu(t, 5, "SAY \"HI\"", 1234.56, 3);
    AddPlu(t, 12, "BREAD", 2, 1);
    // files.File gives the name the export writes to.
    const QString path = dir.filePath("listing.txt");
    files.File = path;
    struct Case {
        int Index;
        const char* Headers;
        QByteArray Text;
    };
    // Layout 0 with headers adds a running number; quotes inside names are doubled and prices have
    // two decimals, so 2 is written as 2.00.
    const Case cases[] = {
        {0, "1",
         "\"AutoNum\",\"PLU Num\",\"UPC Num\",\"PLU Name\",\"Price 1\"\r\n1,5,0,\"SAY \"\"HI\"\"\",1234.56\r\n"
         "2,12,0,\"BREAD\",2.00\r\n"},
        {1, "0", "5,0,\"SAY \"\"HI\"\"\",1234.56\r\n12,0,\"BREAD\",2.00\r\n"},
        {2, "0", "5,0,\"SAY \"\"HI\"\"\",1234.56,3\r\n12,0,\"BREAD\",2.00,1\r\n"},
        {7, "1", ""}, // no such layout: no rows, and the loop ends
    };
    auto g = Grid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        auto s = OpenSettings("TecExport");
        // Each pass writes the layout and the header flag, then releases the settings before
        // exporting.
        s->WriteInteger("ListingIndex", c.Index);
        s->WriteString("Headers", c.Headers);
        s.reset();
        ASSERT_TRUE(g->ListingExport());
        EXPECT_EQ(Read(path), c.Text);
    }
    // With no file chosen, as when the dialog is cancelled, the export returns false.
    files.File.clear();
    QFile::remove(path);
    EXPECT_FALSE(g->ListingExport());
    EXPECT_FALSE(QFile::exists(path)) << "Cancel writes nothing";
}

TEST_F(Sl9000PluGridTest, ANewRowTakesTheLayoutsDefaultsOrStartsBlank)
{
    TableCursor& t = Plus();
    auto g = Grid();
    g->Activate();
    t.Append();
    // With defaults on, a new row gets department 0, logo 0, bold off and the grid clock's
    // DtAdded.
    EXPECT_EQ(Text("Dept_Number"), "0");
    EXPECT_EQ(Text("Logo"), "0");
    EXPECT_FALSE(t.FieldByName("Bold1").AsBoolean());
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.Now());
    t.Cancel();

    // Turning the Default setting off leaves new rows blank apart from their stamps.
    OpenSettings("TECExport")->WriteBool("Default", false);
    t.Append();
    int dept = 0;
    // Finds the first field the defaults would fill.
    while (t.Fields(dept).FieldName() != "Dept_Number")
        ++dept;
    // The range checked runs from Dept_Number through DtModified; the last three fields are
    // excluded.
    const int last = t.FieldCount() - 3;
    EXPECT_EQ(t.Fields(last - 1).FieldName(), "DtModified");
    for (int i = dept; i < last; ++i)
        EXPECT_TRUE(t.Fields(i).IsNull()) << t.Fields(i).FieldName().toStdString();
    // DtAdded, among the last three fields, is still stamped.
    EXPECT_FALSE(t.FieldByName("DtAdded").IsNull());
    t.Cancel();
}

TEST_F(Sl9000PluGridTest, ThePluBoxMovesToAPluOrBeginsIt)
{
    TableCursor& t = Plus();
    AddPlu(t, 10, "TEN");
    auto g = Grid();
    g->Activate();
    // An unknown PLU number begins an inserted row with that number.
    g->SetPluText("123");
    g->PluEntered();
    ASSERT_EQ(t.State(), CursorState::Insert);
    EXPECT_EQ(Text("PLU_Number"), "123");
    // Leaving it for another PLU posts it (its number is above 0).
    g->SetPluText("10");
    g->PluEntered();
    EXPECT_EQ(Text("Name1"), "TEN") << ui.Messages.join("|").toStdString();
    EXPECT_TRUE(Find(123));
    // A new row whose number is 0 is dropped.
    g->SetPluText("77");
    g->PluEntered();
    // The new row's number is set to 0 before leaving it, so it is discarded rather than posted.
    t.FieldByName("PLU_Number").SetAsInteger(0);
    g->SetPluText("10");
    g->PluEntered();
    // Only PLUs 10 and 123 remain.
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(Sl9000PluGridTest, DeletingAsksWhetherToQueueThePluForTheScale)
{
    TableCursor& t = Plus();
    AddPlu(t, 55, "HAM", 3.5, 7);
    AddPlu(t, 56, "EGGS", 1, 2);
    AddPlu(t, 57, "MILK", 1, 12345); // a department the queue's record cannot hold
    auto g = Grid();
    g->Activate();

    Find(55);
    // Answers are consumed by the question DeleteClick asks; Cancel is tried first.
    ui.Answers = {mrCancel};
    g->DeleteClick();
    EXPECT_TRUE(Find(55)) << "Cancel keeps the row";
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0], "Are you sure you want to Delete PLU 55 - HAM\r\n"
                              "   Yes - Delete PLU and add to PLU Delete Indiv\r\n"
                              "   No - Delete PLU Only\r\n"
                              "   Cancel - Do Nothing");

    ui.Answers = {mrYes};
    g->DeleteClick();
    EXPECT_FALSE(Find(55));
    // Yes deletes the row and queues its PLU with its department, 55 and 7.
    EXPECT_EQ(Queued(), QStringList{"55|7"});

    Find(56);
    ui.Answers = {mrNo};
    g->DeleteClick();
    EXPECT_FALSE(Find(56));
    EXPECT_EQ(Queued(), QStringList{"55|7"}) << "No deletes only";

    // Queued already: the PLU still goes.
    AddPlu(t, 55, "HAM", 3.5, 7);
    Find(55);
    ui.Answers = {mrYes};
    g->DeleteClick();
    EXPECT_FALSE(Find(55));
    // The queue holds PLU 55 once, even after a second Yes for it.
    EXPECT_EQ(Queued(), QStringList{"55|7"});

    // A queue that refuses the PLU: the user is told, the row stays.
    Find(57);
    ui.Messages.clear();
    ui.Answers = {mrYes};
    g->DeleteClick();
    EXPECT_TRUE(Find(57));
    // The question comes first, then the refusal naming PLU 57.
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(ui.Messages[1].contains("PLU 57 was not deleted")) << ui.Messages[1].toStdString();
    EXPECT_EQ(Queued(), QStringList{"55|7"});
}

TEST_F(Sl9000PluGridTest, AReceiveAfterTheGridClosedReachesNoneOfItsHandlers)
{
    UseModel("tEcrTecSL9000V10");
    auto& plu = Prg<tEcrPrgTecSL9000PLU>("tEcrPrgTecSL9000PLU");
    // The program stamps with the fixed Sl9000Now, not with the grid's clock.
    plu.SetClock(Sl9000Now);
    clock.Advance(MsPerDay); // the grid's stamps differ from the program's
    OpenSettings("TECExport")->WriteBool("Default", false);
    {
        auto g = Grid();
        g->Activate();
        TableCursor& t = Plus();
        t.Append(); // the grid's new-row handler runs while it is open
        // Defaults are off, so Dept_Number left null shows that the handler ran.
        EXPECT_TRUE(t.FieldByName("Dept_Number").IsNull());
        t.Cancel();
    }
    // One last frame holding a 1.0 PLU record for PLU 12 in department 1.
    Receive(plu, {ScaleFrame(Sl9000Plu10Record(1, 12, 34, "BREAD", 10, 249, 15, 7), true)});
    TableCursor& t = Plus();
    ASSERT_TRUE(Find(12));
    EXPECT_EQ(Text("Dept_Number"), "1");
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), Sl9000Now()) << "the grid's save stamp did not run";
}
