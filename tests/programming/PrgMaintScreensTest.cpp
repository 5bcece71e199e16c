// The program maintenance screens without their windows: the screen base
// (new-row defaults, OK with and without a tag, Cancel, the close box), the
// grid (Search By, title order, Copy, Delete, export and import with the PLU
// choices), the control and detail bases (Next, Prev, Delete, Ctrl+O) and the
// TEC PLU grid (PLU box, stamps, listing export).

#include "EcrPrgMntFm.h"
#include "EcrPrgUnit.h"
#include "GlobalValues.h"
#include "IniFile.h"
#include "NameCheckedScreen.h"
#include "PluRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecPrgDesc.h"
#include "WallClock.h"

#include <QDir>
#include <QFile>

namespace {

// A scratch program whose table the test chooses.
class tEcrPrgScratch : public tEcrPrg {
    RUV_CLASS(tEcrPrgScratch, tEcrPrg)
    static inline QString Name = QStringLiteral("Scratch");
    // The layout that DefineTable copies. SetUp resets it to ScratchDef before each test, and the
    // PLU tests swap in PluDef before the table is first opened.
    static inline TableDef Def;
    // The detail and print form class names that are passed to PrgFormClass. SetUp sets both to
    // null before each test.
    static inline const char* Detail = nullptr;
    static inline const char* Print = nullptr;
    QString PrgName() const override { return Name; }
    void DefineTable(TableDef& def) const override
    {
        // The whole layout is copied, but the name the caller already put in def is kept, so the
        // table keeps its own name.
        const QString name = def.Name;
        def = Def;
        def.Name = name;
    }
    TClassRef DetailFormClass() const override { return PrgFormClass(Detail); }
    TClassRef PrintFormClass() const override { return PrgFormClass(Print); }
};

// Eight fields, one of each type the screens give a default on a new row. The primary index is on
// Number, and ByName sorts by Name without regard to case, then by Number. The Logical field,
// Active, sits at position 5, which is why the grid reports 5 as its only boolean column.
TableDef ScratchDef()
{
    TableDef d;
    d.AddField("Number", FieldType::Long)
        .AddField("Name", FieldType::Alpha, 20)
        .AddField("Amount", FieldType::Money)
        .AddField("Day", FieldType::Date)
        .AddField("At", FieldType::Time)
        .AddField("Active", FieldType::Logical)
        .AddField("Stamp", FieldType::Timestamp)
        .AddField("Notes", FieldType::Memo);
    d.AddIndex("", "Number", IndexOption::Primary);
    d.AddIndex("ByName", "Name;Number", IndexOption::CaseInsensitive);
    return d;
}

// The PLU layout. The TEC PLU grid stamps DtAdded on a new row and DtModified on each post, and
// the listings read the code, name, price and department. ByDept orders by department, then by
// code.
TableDef PluDef()
{
    TableDef d;
    d.AddField("PLU Code", FieldType::Number)
        .AddField("PLU Name", FieldType::Alpha, 20)
        .AddField("Preset Price", FieldType::Money)
        .AddField("Link-Dept", FieldType::Short)
        .AddField("DtAdded", FieldType::Timestamp)
        .AddField("DtModified", FieldType::Timestamp);
    d.AddIndex("", "PLU Code", IndexOption::Primary);
    d.AddIndex("ByName", "PLU Name", IndexOption::CaseInsensitive);
    d.AddIndex("ByDept", "Link-Dept;PLU Code");
    return d;
}

// Answers the dialogs from a script.
class ScriptedDialogs : public IPrgScreenDialogs {
public:
    // The fixture member becomes the screens' dialog handler for its lifetime, and its destructor
    // removes it again.
    ScriptedDialogs() { SetPrgScreenDialogs(this); }
    ~ScriptedDialogs() override { SetPrgScreenDialogs(nullptr); }
    bool Accept = true;
    ExportMethodChoice::Choice Chosen = ExportMethodChoice::None;
    bool Changes = false;
    QString File;
    ExportMethodChoice Last;
    // Passes the scripted method and the changes-only box to the dialog object. It keeps a copy
    // for the test to inspect and returns Accept, standing for OK or Cancel.
    bool ChooseExportMethod(ExportMethodChoice& c) override
    {
        c.Chosen = Chosen;
        c.SetChanges(Changes);
        Last = c;
        return Accept;
    }
    // One File answers both file dialogs, and the tests clear it to cancel either one.
    QString SaveFileName(const QString&, const QString&) override { return File; }
    QString OpenFileName(const QString&) override { return File; }
};

// Each test gets a fresh program database, the scratch program reset to the ScratchDef layout, a
// recorder of messages and answers, the scripted dialogs, and a manual wall clock.
class Screens : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        OpenProgDatabase();
        // The statics outlive a test. Resetting them here keeps one test's name or layout from
        // leaking into the next.
        tEcrPrgScratch::Name = QStringLiteral("Scratch");
        tEcrPrgScratch::Def = ScratchDef();
        tEcrPrgScratch::Detail = nullptr;
        tEcrPrgScratch::Print = nullptr;
        prg = std::make_unique<tEcrPrgScratch>();
    }
    void TearDown() override
    {
        // The program and its table cursor are freed before the storage home is torn down.
        prg.reset();
        StorageHome::TearDown();
    }
    // The program's table, opened once (opening again moves to the first row).
    TableCursor& table() { return prg->Table && prg->Table->Active() ? *prg->Table : prg->OpenPrgTable(); }
    void addRow(int number, const QString& name, double amount = 0)
    {
        TableCursor& t = table();
        t.Append();
        t.FieldByName("Number").SetAsInteger(number);
        t.FieldByName("Name").SetAsString(name);
        t.FieldByName("Amount").SetAsFloat(amount);
        t.Post();
    }
    // Reads through a second cursor on the stored table. It therefore shows only posted rows,
    // never an edit still pending on the screen's cursor.
    QStringList names()
    {
        QStringList out;
        TableCursor c(ProgDatabaseName, prg->DataTableName());
        c.Open();
        for (c.First(); !c.Eof(); c.Next())
            out << c.FieldByName("Name").AsString();
        return out;
    }
    QString exportFile() const
    {
        // This is the file Export writes and Import reads when no file is chosen: the table's name
        // plus .txt, in the program exports folder.
        return ProgramExportsFolder() + QLatin1Char('/') + prg->DataTableName() + QStringLiteral(".txt");
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file reads as <missing>, which the tests compare against.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        // Makes the folders first, so a test can write where no export was ever made.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    std::unique_ptr<tEcrPrgScratch> prg;
    RecordingUi ui;
    ScriptedDialogs dialogs;
    // A fixed start time, so stamps can be compared exactly. Advance moves it forward.
    ManualWallClock clock{EncodeDate(2026, 3, 14) + EncodeTime(9, 26, 53, 0)};
};

} // namespace

// ---- screen base ----

TEST_F(Screens, AnEmptyTableBeginsARowWithTheDefaultsAndOkPostsIt)
{
    PrgMaintScreen s(table(), prg.get());
    // With the clock set, the Timestamp default of a new row comes from the manual clock.
    s.SetClock(&clock);
    EXPECT_EQ(s.Caption(), "Scratch");
    // Activating on an empty table begins a new row at once.
    s.Activate();
    TableCursor& t = table();
    ASSERT_EQ(t.State(), CursorState::Insert);
    EXPECT_EQ(t.FieldByName("Name").AsString(), "");
    EXPECT_EQ(t.FieldByName("Amount").AsFloat(), 0.0);
    // Dates default to 1999-01-01 and times to 01:00. A logical field is set to false rather than
    // left null, and a Timestamp takes the clock's current time.
    EXPECT_EQ(t.FieldByName("Day").AsDateTime(), EncodeDate(1999, 1, 1));
    EXPECT_EQ(t.FieldByName("At").AsDateTime(), EncodeTime(1, 0, 0, 0));
    EXPECT_FALSE(t.FieldByName("Active").IsNull());
    EXPECT_FALSE(t.FieldByName("Active").AsBoolean());
    EXPECT_DOUBLE_EQ(t.FieldByName("Stamp").AsDateTime(), clock.Now());
    EXPECT_TRUE(t.FieldByName("Notes").IsNull()) << "memos stay blank";
    int closes = 0;
    s.OnClose = [&] { ++closes; };
    // OK posts the new row, sets the modal result to mrOk and calls OnClose once.
    s.OkClick();
    EXPECT_EQ(s.ModalResult, int(mrOk));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(Screens, OkWithATagNeitherPostsNorCloses)
{
    addRow(1, "Apple");
    PrgMaintScreen s(table(), prg.get());
    s.Activate();
    table().FieldByName("Name").SetAsString("Changed");
    // A nonzero tag sets the modal result but neither posts nor asks to close. The row stays in
    // edit with its change unsaved.
    s.OkClick(1);
    EXPECT_EQ(s.ModalResult, int(mrOk));
    EXPECT_FALSE(s.CloseRequested());
    EXPECT_EQ(table().State(), CursorState::Edit);
    EXPECT_EQ(names(), QStringList{"Apple"});
}

TEST_F(Screens, CancelKeepsTheStoredValues)
{
    addRow(1, "Apple");
    PrgMaintScreen s(table(), prg.get());
    s.Activate();
    table().FieldByName("Name").SetAsString("Changed");
    // Cancel drops the pending edit, and the cursor shows the stored name again.
    s.CancelClick();
    EXPECT_TRUE(s.CloseRequested());
    EXPECT_EQ(table().FieldByName("Name").AsString(), "Apple");
    EXPECT_EQ(names(), QStringList{"Apple"});
}

TEST_F(Screens, TheCloseBoxSavesAValidEditAndStaysOpenOnAnInvalidOne)
{
    addRow(1, "Apple");
    // In these tests the NameChecked wrapper is what refuses an empty Name, with the message Name
    // required.
    NameChecked<PrgMaintScreen> s(table(), prg.get());
    s.Activate();
    table().FieldByName("Name").SetAsString("Pear");
    // CanClose posts a valid edit before allowing the close.
    EXPECT_TRUE(s.CanClose());
    EXPECT_EQ(names(), QStringList{"Pear"});

    s.Activate();
    table().FieldByName("Name").SetAsString("");
    // An empty name fails the check: the message is shown, the close is refused and the edit is
    // kept.
    EXPECT_FALSE(s.CanClose());
    EXPECT_EQ(ui.Messages, QStringList{"Name required"});
    EXPECT_EQ(table().State(), CursorState::Edit);
    EXPECT_EQ(names(), QStringList{"Pear"});

    // An edit the engine refuses (a key violation) keeps the screen open too.
    addRow(2, "Plum");
    s.Activate();
    table().FieldByName("Name").SetAsString("Plum2");
    // Number 1 repeats Apple's primary key, so the post fails and a second message is recorded.
    table().FieldByName("Number").SetAsInteger(1);
    EXPECT_FALSE(s.CanClose());
    EXPECT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(table().State(), CursorState::Edit);

    // An untouched new row is simply dropped.
    table().Cancel();
    // A row that was appended and left untouched is cancelled by CanClose, so the count stays at
    // 2.
    table().Append();
    EXPECT_TRUE(s.CanClose());
    EXPECT_EQ(table().RecordCount(), 2);
}

// ---- grid ----

TEST_F(Screens, SearchByOffersEachIndexAndSearchesItsFirstField)
{
    addRow(1, "Zebra");
    addRow(2, "apple");
    addRow(3, "Apricot");
    PrgGridScreen g(table(), prg.get());
    g.Activate();
    // Each index is offered by its field list, with the primary index first. Position 5 is the
    // Logical field.
    EXPECT_EQ(g.SearchItems(), (QStringList{"Number", "Name;Number"}));
    EXPECT_EQ(g.CountText(), "3");
    EXPECT_FALSE(g.HasDetail());
    EXPECT_EQ(g.BooleanFields(), QList<int>{5});

    // Index 1 is ByName. The search matches its first field, Name, without regard to case, so APR
    // finds Apricot and not apple.
    g.SearchIndex = 1;
    g.Search("APR");
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 3);
    // Both an empty text and a text with no match leave the cursor on Apricot.
    g.Search("");
    g.Search("nothing");
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 3) << "no match leaves the cursor";
    g.SearchIndex = 0;
    // On the Number index, text that is no number is ignored, while 2 moves to row 2.
    g.Search("not a number");
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 3);
    g.Search("2");
    EXPECT_EQ(table().FieldByName("Name").AsString(), "apple");
}

TEST_F(Screens, TitleClickOrdersByTheIndexItBegins)
{
    addRow(1, "Zebra");
    addRow(2, "apple");
    PrgGridScreen g(table(), prg.get());
    g.Activate();
    // A title click picks the index whose first field it is. Name selects ByName, so apple sorts
    // before Zebra regardless of case.
    g.TitleClick("Name");
    table().First();
    EXPECT_EQ(table().FieldByName("Name").AsString(), "apple");
    g.TitleClick("Amount"); // begins no index
    table().First();
    EXPECT_EQ(table().FieldByName("Name").AsString(), "apple");
    // Number returns to the primary index, putting Zebra (number 1) first.
    g.TitleClick("Number");
    table().First();
    EXPECT_EQ(table().FieldByName("Name").AsString(), "Zebra");
}

TEST_F(Screens, CopyKeepsTheDefaultsOfEmptyFields)
{
    TableCursor& t = table();
    t.Append();
    t.FieldByName("Number").SetAsInteger(5);
    t.FieldByName("Name").SetAsString("Kiwi");
    t.FieldByName("Amount").SetAsFloat(2.5);
    // Day is cleared, so the text copied for it is empty.
    t.FieldByName("Day").Clear();
    t.Post();
    PrgGridScreen g(t, prg.get());
    g.SetClock(&clock);
    g.Activate();
    // Copy begins a new row and fills the listed fields from the current one. An empty value
    // leaves the new row's default in place.
    g.Copy({"Number", "Name", "Amount", "Day"});
    ASSERT_EQ(t.State(), CursorState::Insert);
    EXPECT_EQ(t.FieldByName("Name").AsString(), "Kiwi");
    EXPECT_EQ(t.FieldByName("Amount").AsFloat(), 2.5);
    EXPECT_EQ(t.FieldByName("Day").AsDateTime(), EncodeDate(1999, 1, 1)) << "empty text keeps the default";
    EXPECT_DOUBLE_EQ(t.FieldByName("Stamp").AsDateTime(), clock.Now()) << "a column not copied keeps its default";
    g.SaveClick(); // the copied key violates the primary index
    EXPECT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(t.State(), CursorState::Insert);
    // A free number lets the second save post, so the count becomes 2.
    t.FieldByName("Number").SetAsInteger(6);
    g.SaveClick();
    EXPECT_EQ(g.CountText(), "2");
}

TEST_F(Screens, DeleteAsksAndCancelKeepsTheRow)
{
    addRow(1, "Apple");
    addRow(2, "Pear");
    table().First();
    PrgGridScreen g(table(), prg.get());
    g.Activate();
    // The answers are used in order: Cancel for the first question, OK for the second, and OK for
    // the question about the new row.
    ui.Answers = {mrCancel, mrOk, mrOk};
    g.DeleteClick();
    EXPECT_EQ(names(), (QStringList{"Apple", "Pear"}));
    g.DeleteClick();
    EXPECT_EQ(names(), QStringList{"Pear"});
    EXPECT_EQ(g.CountText(), "1");
    // Insert begins a row with the default Number 0 and an empty Name, so its question shows only
    // Number 0.
    g.InsertClick();
    g.DeleteClick(); // a new row is discarded
    EXPECT_EQ(table().State(), CursorState::Browse);
    EXPECT_EQ(names(), QStringList{"Pear"});
    // Each question names the record it deletes; a new row by what it holds so far.
    EXPECT_EQ(ui.Messages, QStringList({"Delete Current Record?\nNumber 1 Apple", "Delete Current Record?\nNumber 1 Apple",
                                        "Delete Current Record?\nNumber 0"}));
}

TEST_F(Screens, ExportThenImportGivesTheSameFileByteForByte)
{
    // A comma, a quote and a non-ASCII letter test the quoting and encoding of the round trip.
    addRow(1, "Apple, red", 1.25);
    addRow(2, "Say \"hi\"", -3);
    addRow(3, QString::fromUtf8("Café"), 1234.56);
    PrgGridScreen g(table(), prg.get());
    g.Activate();
    ASSERT_TRUE(g.Export());
    EXPECT_EQ(ui.Messages.last(), "Data exported to " + QDir::toNativeSeparators(exportFile()));
    const QByteArray first = read(exportFile());
    ASSERT_NE(first, "<missing>");
    // After the export the cursor is back in edit on the current row.
    EXPECT_EQ(table().State(), CursorState::Edit);

    // Answering No to the confirmation ends the import before anything is read.
    ui.Answers = {mrNo};
    EXPECT_FALSE(g.Import());
    EXPECT_EQ(ui.Messages.last(), "Are you sure you want to Import from file?");
    // This extra row shows the import empties the table before loading, rather than merging.
    addRow(9, "Extra");
    ui.Answers = {mrYes};
    ASSERT_TRUE(g.Import());
    EXPECT_EQ(names(), (QStringList{"Apple, red", "Say \"hi\"", QString::fromUtf8("Café")})) << "emptied first";
    EXPECT_EQ(g.CountText(), "3");
    EXPECT_TRUE(table().Active());
    ASSERT_TRUE(g.Export());
    // A second export of the imported rows must match the first file byte for byte.
    EXPECT_EQ(read(exportFile()), first);
}

TEST_F(Screens, ABadImportFileLeavesTheTableAsItWas)
{
    addRow(1, "Apple");
    addRow(2, "Pear");
    // The second line's number cannot be read, so the import fails after a good first line. The
    // table keeps its two rows, with Good not added.
    write(exportFile(), "7,Good,1,,,,,\r\nnot-a-number,Bad,1,,,,,\r\n");
    PrgGridScreen g(table(), prg.get());
    g.Activate();
    ui.Answers = {mrYes};
    g.Import();
    EXPECT_EQ(names(), (QStringList{"Apple", "Pear"}));
    EXPECT_TRUE(ui.Messages.join('\n').contains("There was an error importing the file."));
    EXPECT_TRUE(table().Active());
    EXPECT_EQ(table().State(), CursorState::Edit);
}

TEST_F(Screens, OnlyPluProgramsGetTheExportChoices)
{
    addRow(1, "Apple");
    // Only a program named exactly PLU counts as PLU-like; PLU Group does not.
    tEcrPrgScratch::Name = "PLU Group";
    PrgGridScreen g(table(), prg.get());
    EXPECT_FALSE(g.IsPluLike());
    tEcrPrgScratch::Name = "PLU";
    EXPECT_TRUE(g.IsPluLike());
    // Refusing the export method dialog ends the export, and nothing is written.
    dialogs.Accept = false;
    EXPECT_FALSE(g.Export());
    EXPECT_EQ(read(exportFile()), "<missing>") << "Cancel writes nothing";
    EXPECT_EQ(dialogs.Last.Caption, "Export");
    // On export, the Append/Update choice is hidden.
    EXPECT_FALSE(dialogs.Last.AppendUpdateVisible);
}

TEST_F(Screens, PluExportModes)
{
    tEcrPrgScratch::Name = "PLU";
    tEcrPrgScratch::Def = PluDef();
    TecPluGridScreen g(table(), prg.get());
    g.SetClock(&clock);
    g.Activate();
    TableCursor& t = table();
    // Activate began a new row on the empty table, which is cancelled before the rows are
    // appended.
    t.Cancel();
    for (int code : {1, 2}) {
        t.Append();
        t.FieldByName("PLU Code").SetAsInteger(code);
        t.Post();
        // The rows are posted a day apart, so row 1 is stamped 09:26:53 on the 14th and row 2 the
        // same time on the 15th.
        clock.Advance(MsPerDay);
    }
    // Appending to a file that does not exist creates it.
    // An export posts a row in edit state, which stamps it: keep the rows as they are.
    auto exportNow = [&] {
        t.Cancel();
        return g.Export();
    };
    dialogs.Chosen = ExportMethodChoice::None;
    ASSERT_TRUE(exportNow());
    const QByteArray two = read(exportFile());
    EXPECT_EQ(two.count("\r\n"), 2);
    // None writes a new file of two lines. Append adds the same two lines to it, and Overwrite
    // brings it back to two.
    dialogs.Chosen = ExportMethodChoice::Append;
    ASSERT_TRUE(exportNow());
    EXPECT_EQ(read(exportFile()), two + two);
    dialogs.Chosen = ExportMethodChoice::Overwrite;
    ASSERT_TRUE(exportNow());
    EXPECT_EQ(read(exportFile()), two);
    // Changes only: rows modified after LastSnt; a negative LastSnt exports all.
    dialogs.Changes = true;
    // Noon on the 14th lies between the two stamps, so only row 2, modified later, is exported.
    prg->LastSnt = EncodeDate(2026, 3, 14) + 0.5;
    ASSERT_TRUE(exportNow());
    EXPECT_EQ(read(exportFile()).count("\r\n"), 1);
    EXPECT_TRUE(read(exportFile()).startsWith("2,"));
    prg->LastSnt = -1;
    ASSERT_TRUE(exportNow());
    EXPECT_EQ(read(exportFile()), two);
}

TEST_F(Screens, PluImportModes)
{
    tEcrPrgScratch::Name = "PLU";
    tEcrPrgScratch::Def = PluDef();
    TecPluGridScreen g(table(), prg.get());
    g.SetClock(&clock);
    g.Activate();
    TableCursor& t = table();
    t.Cancel();
    t.Append();
    t.FieldByName("PLU Code").SetAsInteger(1);
    t.FieldByName("PLU Name").SetAsString("Old");
    t.Post();

    // The import dialog; a checked partial import disables Append/Update.
    ExportMethodChoice c;
    // MakeImport turns the method dialog into its import form.
    c.MakeImport();
    EXPECT_EQ(c.Caption, "Import PLU File");
    EXPECT_EQ(c.ChangesText, "Import partial PLU file");
    EXPECT_TRUE(c.AppendUpdateVisible);
    c.Chosen = ExportMethodChoice::AppendUpdate;
    // Checking the partial box while Append/Update is chosen falls back to Append and disables
    // Append/Update. Unchecking enables it again.
    c.SetChanges(true);
    EXPECT_EQ(c.Chosen, ExportMethodChoice::Append);
    EXPECT_FALSE(c.AppendUpdateEnabled);
    c.SetChanges(false);
    EXPECT_TRUE(c.AppendUpdateEnabled);

    auto pluNames = [&] {
        QStringList out;
        TableCursor r(ProgDatabaseName, prg->DataTableName());
        r.Open();
        for (; !r.Eof(); r.Next())
            out << r.FieldByName("PLU Code").AsString() + ":" + r.FieldByName("PLU Name").AsString();
        return out;
    };
    // Six columns, matching PluDef, with DtAdded and DtModified left empty.
    write(exportFile(), "1,New,0,0,,\r\n2,Two,0,0,,\r\n");
    dialogs.Chosen = ExportMethodChoice::Append; // an existing key is skipped
    ASSERT_TRUE(g.Import());
    EXPECT_EQ(pluNames(), (QStringList{"1:Old", "2:Two"}));
    // AppendUpdate replaces the name stored under the existing code 1.
    dialogs.Chosen = ExportMethodChoice::AppendUpdate;
    ASSERT_TRUE(g.Import());
    EXPECT_EQ(pluNames(), (QStringList{"1:New", "2:Two"}));

    // Partial, with a header line, from a file chosen in the dialog.
    const QString partial = Home() + "/partial.txt";
    // The header line names the columns. Unknown matches no field, and its value x does not stop
    // the import.
    write(partial, "\"PLU Code\",\"PLU Name\",\"Unknown\"\r\n7,Seven,x\r\n");
    dialogs.Changes = true;
    // Overwrite empties the table first, so only code 7 remains. With the partial box checked, the
    // file comes from the open dialog.
    dialogs.Chosen = ExportMethodChoice::Overwrite;
    dialogs.File = partial;
    ASSERT_TRUE(g.Import());
    EXPECT_EQ(pluNames(), QStringList{"7:Seven"});
    // A bad partial file leaves the table as it was and the screen working.
    write(partial, "\"PLU Code\",\"PLU Name\"\r\n8,Eight\r\nbad,Bad\r\n");
    // The third line's code cannot be read, so the import fails: code 7 is kept and Eight is not
    // added.
    EXPECT_FALSE(g.Import());
    EXPECT_EQ(pluNames(), QStringList{"7:Seven"});
    EXPECT_TRUE(t.Active());
    // Cancelling the file dialog ends the import.
    dialogs.File.clear();
    EXPECT_FALSE(g.Import());
    EXPECT_EQ(pluNames(), QStringList{"7:Seven"});
}

// ---- control and detail bases ----

TEST_F(Screens, NextOnTheLastRowPostsAndStays)
{
    addRow(1, "Apple");
    addRow(2, "Pear");
    NameChecked<PrgDetailScreen> d(table(), prg.get());
    int closes = 0;
    d.OnClose = [&] { ++closes; };
    d.Activate();
    // Next moves from row 1 to row 2.
    d.NextButtonClick();
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 2);
    table().FieldByName("Name").SetAsString("Peach");
    // On the last row, Next posts the change and stays in edit on row 2.
    d.NextButtonClick();
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 2);
    EXPECT_EQ(table().State(), CursorState::Edit);
    EXPECT_EQ(names(), (QStringList{"Apple", "Peach"}));
    EXPECT_EQ(d.ModalResult, 0) << "stays open also when shown modally";
    EXPECT_EQ(closes, 0);
    d.PrevButtonClick();
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 1);
}

TEST_F(Screens, NextOnAnInvalidRowShowsTheMessageAndStays)
{
    addRow(1, "Apple");
    addRow(2, "Pear");
    table().First();
    NameChecked<PrgDetailScreen> d(table(), prg.get());
    d.Activate();
    table().FieldByName("Name").SetAsString("");
    // The name check fails, so Next neither posts nor moves.
    d.NextButtonClick();
    EXPECT_EQ(ui.Messages, QStringList{"Name required"});
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 1);
    EXPECT_EQ(table().State(), CursorState::Edit);
    EXPECT_EQ(names(), (QStringList{"Apple", "Pear"}));
}

TEST_F(Screens, DeleteInEditStatePostsThenDeletes)
{
    addRow(1, "Apple");
    addRow(2, "Pear");
    table().First();
    PrgDetailScreen d(table(), prg.get());
    d.Activate();
    int posts = 0;
    // Counting posts shows that Delete posts the pending edit before deleting.
    table().AfterPost = [&](TableCursor&) { ++posts; };
    table().FieldByName("Name").SetAsString("Changed");
    d.DeleteClick();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(names(), QStringList{"Pear"});
    EXPECT_EQ(table().State(), CursorState::Edit);
    // Moving to the last row and back to the first keeps the screen in edit state.
    d.LastClick();
    d.FirstClick();
    EXPECT_EQ(table().State(), CursorState::Edit);
}

TEST_F(Screens, CtrlORunsTheScreensOwnChecksAndDetailHasNoExport)
{
    addRow(1, "Apple");
    NameChecked<PrgCtrlScreen> c(table(), prg.get());
    c.Activate();
    table().FieldByName("Name").SetAsString("");
    // Ctrl+O runs the wrapper's check like OK does: an empty name is refused and the screen stays
    // open.
    c.OkShortcut();
    EXPECT_EQ(ui.Messages, QStringList{"Name required"});
    EXPECT_FALSE(c.CloseRequested());
    table().FieldByName("Name").SetAsString("Fig");
    c.OkShortcut();
    EXPECT_TRUE(c.CloseRequested());
    EXPECT_EQ(names(), QStringList{"Fig"});

    PrgDetailScreen d(table(), prg.get());
    d.Activate();
    // The detail screen ignores the export shortcut, while the control screen writes the export
    // file.
    d.ExportShortcut();
    EXPECT_EQ(read(exportFile()), "<missing>");
    c.ExportShortcut();
    EXPECT_NE(read(exportFile()), "<missing>");
    QFile::remove(exportFile());
    d.ImportShortcut();
    EXPECT_EQ(names(), QStringList{"Fig"});
    c.ImportShortcut(); // the file is gone
    EXPECT_TRUE(ui.Messages.contains("File not found: " + QDir::toNativeSeparators(exportFile())));
    EXPECT_EQ(names(), QStringList{"Fig"});
    EXPECT_TRUE(table().Active());
}

// ---- TEC PLU grid ----

class PluGrid : public Screens {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        // Each PLU grid test works on the PLU layout under the name PLU.
        tEcrPrgScratch::Name = "PLU";
        tEcrPrgScratch::Def = PluDef();
    }
    void addPlu(double code, const QString& name, double price, int dept)
    {
        AppendPluRow(table(), code, name, price, dept);
    }
    // Writes the listing layout to the TecExport section and either sets or removes Headers, both
    // of which the listing export reads.
    void settings(int layout, const char* headers)
    {
        auto s = OpenSettings("TecExport");
        s->WriteInteger("ListingIndex", layout);
        if (headers)
            s->WriteString("Headers", headers);
        else
            s->DeleteKey("Headers");
    }
};

TEST_F(PluGrid, ThePluBoxMovesToAPluOrBeginsANewOne)
{
    addPlu(10, "Ten", 1, 1);
    addPlu(20, "Twenty", 2, 1);
    table().First();
    TecPluGridScreen g(table(), prg.get());
    g.SetClock(&clock);
    int shown = 0;
    g.OnPluTextChanged = [&] { ++shown; };
    g.Activate();
    // Activation shows the current row's code in the PLU box.
    EXPECT_EQ(g.PluText(), "10");
    g.SetPluText("20");
    // Entering a known code moves to that row and leaves it in edit.
    g.PluEntered();
    EXPECT_EQ(table().FieldByName("PLU Name").AsString(), "Twenty");
    EXPECT_EQ(table().State(), CursorState::Edit);
    g.PluEntered(); // unchanged text: nothing
    g.SetPluText("35");
    // An unknown code begins a new row with that code and with DtAdded taken from the clock.
    g.PluEntered();
    TableCursor& t = table();
    ASSERT_EQ(t.State(), CursorState::Insert);
    EXPECT_EQ(t.FieldByName("PLU Code").AsInteger(), 35);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.Now());
    EXPECT_EQ(t.FieldByName("PLU Name").AsString(), "");
    // Leaving a new row whose code is 0 discards it.
    t.FieldByName("PLU Code").SetAsInteger(0);
    g.SetPluText("10");
    // Moving away to code 10 drops the new row, so the count stays at 2.
    g.PluEntered();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName("PLU Name").AsString(), "Ten");
    t.Next();
    EXPECT_EQ(g.PluText(), "20") << "the box follows the cursor";
    // The box was refreshed on activation and again after each move.
    EXPECT_GT(shown, 2);
}

TEST_F(PluGrid, EveryPostStampsDtModifiedAndARowNobodyChangedIsNotPostedAgain)
{
    addPlu(10, "Ten", 1, 1);
    TecPluGridScreen g(table(), prg.get());
    g.SetClock(&clock);
    g.Activate();
    const TDateTime stored = table().FieldByName("DtModified").AsDateTime();
    clock.Advance(60000);
    g.SaveClick(); // re-entered unchanged: not saved again
    EXPECT_DOUBLE_EQ(table().FieldByName("DtModified").AsDateTime(), stored);
    EXPECT_EQ(table().State(), CursorState::Browse);
    clock.Advance(60000);
    g.EditClick();
    table().FieldByName("PLU Name").SetAsString("TEN");
    g.SaveClick();
    // The edited row is posted and stamped with the clock's time after the second advance.
    EXPECT_DOUBLE_EQ(table().FieldByName("DtModified").AsDateTime(), clock.Now());
    clock.Advance(60000);
    // Copy begins a new row. A new code lets it post, and both stamps take the clock's current
    // time.
    g.Copy();
    table().FieldByName("PLU Code").SetAsInteger(11);
    g.SaveClick();
    EXPECT_DOUBLE_EQ(table().FieldByName("DtModified").AsDateTime(), clock.Now());
    EXPECT_DOUBLE_EQ(table().FieldByName("DtAdded").AsDateTime(), clock.Now());
}

TEST_F(PluGrid, ListingLayoutsWithAndWithoutHeader)
{
    addPlu(123, "Cola \"Big\"", 1.5, 4);
    addPlu(7, "Tea", 1234.56, 12);
    addPlu(99, "Max", 9999.99, 1);
    TecPluGridScreen g(table(), prg.get());
    g.Activate();
    struct Case {
        int layout;
        bool headers;
        QStringList lines;
    } cases[] = {
        {2, true,
         {"\"PLU Num\",\"PLU Name\",\"Price 1\",\"Dept Num\"", "7,\"Tea\",1234.56,12", "99,\"Max\",9999.99,1",
          "123,\"Cola \"\"Big\"\"\",1.50,4"}},
        {1, false, {"7,\"Tea\",1234.56", "99,\"Max\",9999.99", "123,\"Cola \"\"Big\"\"\",1.50"}},
        {0, true,
         {"\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price 1\"", "1,7,\"Tea\",1234.56", "2,99,\"Max\",9999.99",
          "3,123,\"Cola \"\"Big\"\"\",1.50"}},
        {5, true, {}},
    };
    // Layout 2 lists code, name, price and department; layout 1 drops the department; layout 0
    // adds a running number in front. An unknown layout such as 5 gives no lines. Names are quoted
    // with inner quotes doubled, and prices have two decimals.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(g.ListingLines(c.layout, c.headers), c.lines);
        // Each listing walks the whole table and then returns the cursor to the first row, code 7.
        EXPECT_EQ(table().FieldByName("PLU Code").AsInteger(), 7) << "back on the first row";
    }
    // The current index gives the order (layout 0 numbers in it).
    g.TitleClick("PLU Name");
    // Ordered by name, Cola comes first and is numbered 1.
    EXPECT_EQ(g.ListingLines(0, false).first(), "1,123,\"Cola \"\"Big\"\"\",1.50");
}

TEST_F(PluGrid, TheListingFileFollowsTheSettings)
{
    TecPluGridScreen g(table(), prg.get());
    g.Activate();
    const QString file = Home() + "/listing.txt";
    dialogs.File = file;
    settings(2, nullptr); // "Headers" defaults to True
    ASSERT_TRUE(g.ListingExport());
    EXPECT_EQ(read(file), "\"PLU Num\",\"PLU Name\",\"Price 1\",\"Dept Num\"\r\n") << "an empty table: the header only";
    settings(2, "0");
    ASSERT_TRUE(g.ListingExport());
    // With Headers set to 0, an empty table gives an empty file.
    EXPECT_EQ(read(file), "");
    table().Cancel();
    addPlu(123, "Soda", 1.5, 4);
    settings(2, "1");
    ASSERT_TRUE(g.ListingExport());
    EXPECT_EQ(read(file), "\"PLU Num\",\"PLU Name\",\"Price 1\",\"Dept Num\"\r\n123,\"Soda\",1.50,4\r\n");
    // Layout 9 is unknown, so the file is written empty and the export still reports success.
    settings(9, "1");
    ASSERT_TRUE(g.ListingExport());
    EXPECT_EQ(read(file), "") << "an unknown layout writes nothing and ends";
    dialogs.File.clear();
    EXPECT_FALSE(g.ListingExport()) << "Cancel";
    // A folder that does not exist makes the export fail, with a Cannot create file message.
    dialogs.File = Home() + "/no/such/folder/listing.txt";
    EXPECT_FALSE(g.ListingExport());
    EXPECT_TRUE(ui.Messages.last().startsWith("Cannot create file"));
}
