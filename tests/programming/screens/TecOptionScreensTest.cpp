// The screens of the generic TEC programs without their windows: the checks
// of the plain screens, the date and time, the hourly ranges, the group
// names, the system options with their captions, the messages and the
// terminals, each over the program's real table.

#include "EcrModelUnit.h"
#include "EcrPrgTecDateTimeFM.h"
#include "EcrPrgTecGrpNameFM.h"
#include "EcrPrgTecHrRangeFM.h"
#include "EcrPrgTecPlainFM.h"
#include "EcrPrgTecStrComMsgFM.h"
#include "EcrPrgTecSystemOptFM.h"
#include "EcrPrgTecTermConctFM.h"
#include "EcrPrgUnit.h"
#include "GlobalValues.h"
#include "ModelLibraries.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "WallClock.h"

namespace {

// Fixture for the option screens of the generic TEC programs: every test starts on the
// tEcrTecFs1650 model over the program database opened in SetUp, and can switch models through
// UseModel. Screens are driven through their methods, never shown.
class TecOptionScreens : public StorageHome {
protected:
    // The base set-up, library registration and database opening all come before UseModel, so the
    // default model is built only once they are in place.
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries();
        OpenProgDatabase();
        UseModel("tEcrTecFs1650");
    }
    // The model is released before the base tear-down, so it goes while what StorageHome set up
    // still exists.
    void TearDown() override
    {
        model.reset();
        StorageHome::TearDown();
    }
    // Reassigning the unique_ptr destroys the previous model before the test goes on with the new
    // one.
    void UseModel(const char* cls)
    {
        model = ModelOf(cls);
        ASSERT_TRUE(model);
    }
    // Looks the program up by class in the current model; the expectation's message names the
    // class so a wrong name is easy to find.
    tEcrPrg& Prg(const char* cls)
    {
        tEcrPrg* p = tEcr::FindPrgByClass(model.get(), QLatin1String(cls));
        EXPECT_TRUE(p) << cls;
        return *p;
    }
    // Reuses the program's table when it is already open and active, otherwise opens it. Repeated
    // calls in one test therefore share one cursor and its current row.
    TableCursor& Table(const char* cls)
    {
        tEcrPrg& p = Prg(cls);
        return p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
    }
    // The rows of a numbered table: Number -> the field's text.
    static QMap<int, QString> Column(TableCursor& t, const char* field)
    {
        QMap<int, QString> out;
        // Walks the whole table from First, so the cursor ends past the last row and callers must
        // reposition it before writing. Rows sharing a number keep the last text; rows named 1 "A"
        // and 2 "" give {1: "A", 2: ""}.
        for (t.First(); !t.Eof(); t.Next())
            out.insert(t.FieldByName("Number").AsInteger(), t.FieldByName(QLatin1String(field)).AsString());
        return out;
    }
    static void SetField(TableCursor& t, const char* field, const QVariant& v)
    {
        // Edits whatever row the cursor is on, so callers position it first, as the tests do with
        // FindKey.
        t.Edit();
        t.FieldByName(QLatin1String(field)).SetValue(v);
        t.Post();
    }
    // Keeps the rows numbered up to n.
    static void KeepRows(TableCursor& t, int n)
    {
        // Deletes from the end while the number is above n and stops at the first row numbered n
        // or less. With rows 1 to 24 in number order and n = 20 it removes 24, 23, 22 and 21.
        t.Last();
        while (!t.IsEmpty() && t.FieldByName("Number").AsInteger() > n)
            t.Delete();
    }

    // The tests clear Messages before an action and compare what the screens reported afterwards.
    RecordingUi ui;
    // The register model whose programs Prg and Table search; it is set by UseModel and released
    // in TearDown.
    std::unique_ptr<tEcr> model;
};

// ---- the checks of the plain screens -------------------------------------------

TEST_F(TecOptionScreens, PlainScreenChecksRefuseTheFirstBadFieldWithItsMessage)
{
    // One row of the table below: a plain screen, its program, the texts typed into named fields,
    // the message expected and the field focus should land on.
    struct Case {
        const char* screen;
        const char* program;
        std::vector<std::pair<const char*, const char*>> texts;
        const char* message; // nullptr: accepted
        // The field focused after a refusal; nullptr when the entry is accepted.
        const char* focus;
    };
    // Each range is tried at its ends and one step past them, e.g. 99.99 and 0 accepted but 100.00
    // refused. The first bad field follows the screen's own order of checks, not the order of
    // texts: with LALO -1 typed before CREDIT 2 1000000, only the Credit 2 message is expected.
    const Case cases[] = {
        {"TfrmEcrPrgTecCashier", "tEcrPrgTecCashierName", {{"Cashier Code", "-1"}},
         "Cashier Code must be between 0 and 99", "Cashier Code"},
        {"TfrmEcrPrgTecCashier", "tEcrPrgTecCashierName", {{"Cashier Code", "0"}}, nullptr, nullptr},
        {"TfrmEcrPrgTecCashier", "tEcrPrgTecCashierName", {{"Cashier Code", "99"}}, nullptr, nullptr},
        {"TfrmEcrPrgTecCstmrFile", "tEcrPrgTecCstmrFile", {{"Amount", "99999999.99"}}, nullptr, nullptr},
        {"TfrmEcrPrgTecCstmrFile", "tEcrPrgTecCstmrFile", {{"Amount", "-99999999.99"}}, nullptr, nullptr},
        {"TfrmEcrPrgTecCstmrFile", "tEcrPrgTecCstmrFile", {{"Amount", "100000000.00"}},
         "Amount must be between -$99,999,999.99 and $99,999,999.99", "Amount"},
        {"TfrmEcrPrgTecCstmrFile", "tEcrPrgTecCstmrFile", {{"Code", "-5"}, {"Amount", "100000000.00"}},
         "Code must be between 0 and 999999999999", "Code"},
        {"TfrmEcrPrgTecNonTax", "tEcrPrgTecNonTaxQty", {{"Amount", "99.99"}}, nullptr, nullptr},
        {"TfrmEcrPrgTecNonTax", "tEcrPrgTecNonTaxQty", {{"Amount", "0"}}, nullptr, nullptr},
        {"TfrmEcrPrgTecNonTax", "tEcrPrgTecNonTaxQty", {{"Amount", "100.00"}},
         "Non-Taxable Limit Amount must be between $0.00 and $99.99", "Amount"},
        {"TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc", {{"CHG", "1000000.00"}},
         "Charge Tender must be $999,999.99 or less.", "CHG"},
        {"TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc", {{"LALO", "-1"}}, "LALO must be positive.", "LALO"},
        {"TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc", {{"LALO", "-1"}, {"CREDIT 2", "1000000"}},
         "Credit 2 Tender must be $999,999.99 or less.", "CREDIT 2"},
        {"TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc", {{"HALO", "10"}, {"LALO", "500"}}, nullptr, nullptr},
        {"TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc", {{"AT/TL", "999999.99"}, {"FSTL TEND", "0"}},
         nullptr, nullptr},
        // Screens without checks of their own refuse what their register record cannot hold.
        {"TfrmEcrPrgTecSalesperson", "tEcrPrgTecSalesPerson", {{"Code", "99"}}, nullptr, nullptr},
        {"TfrmEcrPrgTecSalesperson", "tEcrPrgTecSalesPerson", {{"Code", "100"}},
         "Code is out of the register's range (0 to 99).", "Code"},
        {"TfrmEcrPrgTecSlipPrint", "tEcrPrgTecSlipPrt", {{"Feed Lines", "-1"}},
         "Number of  Feed Lines is out of the register's range (0 to 99).", "Feed Lines"},
        {"TfrmEcrPrgTecDrwrWrn", "tEcrPrgTecDrwrWarng", {{"Time", "-1"}}, "Time is out of the register's range (0 to 99).",
         "Time"},
        {"TfrmEcrPrgTecDrwrWrn", "tEcrPrgTecDrwrWarng", {{"Time", "0"}}, nullptr, nullptr},
        {"TFrmEcrPrgTecMediaWarngFm", "tEcrPrgTecMediaWarng", {{"Amount", "999999.99"}}, nullptr, nullptr},
        {"TFrmEcrPrgTecMediaWarngFm", "tEcrPrgTecMediaWarng", {{"Amount", "-0.01"}},
         "Amount is out of the register's range ($0.00 to $999,999.99).", "Amount"},
        {"TfrmEcrPrgTecSetMenu", "tEcrPrgTecSetMenu", {{"PLU Code8", "99999999999999"}}, nullptr, nullptr},
        {"TfrmEcrPrgTecSetMenu", "tEcrPrgTecSetMenu", {{"PLU Code8", "100000000000000"}},
         "PLU Code 8 is out of the register's range (0 to 99999999999999).", "PLU Code8"},
    };
    for (const Case& c : cases) {
        // Labels the case by screen and first text so a failure points at its row of cases.
        SCOPED_TRACE(c.screen + std::string(" ") + c.texts.front().second);
        const PlainScreenDesc* desc = FindPlainScreen(QLatin1String(c.screen));
        ASSERT_TRUE(desc);
        tEcrPrg& prg = Prg(c.program);
        // Each case opens its own table and closes it at the end of the loop.
        TableCursor& t = prg.OpenPrgTable();
        // An empty table gets one blank row so the screen has a record to edit.
        if (t.IsEmpty()) {
            t.Append();
            t.Post();
        }
        // The stored text of the first field, compared after a refused entry is cancelled.
        const QString before = t.FieldByName(QLatin1String(c.texts.front().first)).AsString();
        PlainCtrlScreen s(t, &prg, *desc);
        s.Activate();
        for (const auto& [field, text] : c.texts)
            s.SetText(QLatin1String(field), QLatin1String(text));
        // Cleared so only the messages OkClick produces are compared.
        ui.Messages.clear();
        s.OkClick();
        if (!c.message) {
            EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(s.CloseRequested());
            // Comparing as numbers lets integer fields such as Cashier Code and money fields such
            // as Amount share one check; "99" is expected to be stored as 99.0.
            EXPECT_EQ(t.FieldByName(QLatin1String(c.texts.front().first)).AsFloat(),
                      QString::fromLatin1(c.texts.front().second).toDouble());
        } else {
            EXPECT_EQ(ui.Messages, QStringList{QLatin1String(c.message)});
            EXPECT_EQ(s.FocusField, QLatin1String(c.focus));
            EXPECT_FALSE(s.CloseRequested());
            // After a refusal, Cancel must leave the stored value as it was before any text was
            // typed.
            s.CancelClick();
            EXPECT_EQ(t.FieldByName(QLatin1String(c.texts.front().first)).AsString(), before);
        }
        t.Close();
    }
}

// The detail screen's Next must not leave a row whose entries fail their check.
TEST_F(TecOptionScreens, CashierDetailScreenStaysOnARowItCannotSave)
{
    tEcrPrg& prg = Prg("tEcrPrgTecCashierName");
    TableCursor& t = Table("tEcrPrgTecCashierName");
    // Two rows, codes 1 and 2, so Next has a row to move to.
    for (int code : {1, 2}) {
        t.Append();
        t.FieldByName("Cashier Code").SetAsInteger(code);
        t.Post();
    }
    // The screen starts on the row with code 1.
    t.First();
    PlainDetailScreen s(t, &prg, *FindPlainScreen(QStringLiteral("TfrmEcrPrgTecCashier")));
    s.Activate();
    s.SetText(QStringLiteral("Cashier Code"), QStringLiteral("-1"));
    s.NextButtonClick();
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("Cashier Code must be between 0 and 99")});
    // The refused entry kept the cursor on the first row.
    EXPECT_EQ(t.RecNo(), 1);
    s.SetText(QStringLiteral("Cashier Code"), QStringLiteral("7"));
    s.NextButtonClick();
    // The valid entry added no message to the earlier one.
    EXPECT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(t.FindKey({7})); // saved (the table is ordered by the code)
    // Row 1 was overwritten with code 7, not added to.
    EXPECT_FALSE(t.FindKey({1}));
}

// ---- date and time ---------------------------------------------------------------

TEST_F(TecOptionScreens, DateAndTimeRepairInTheControlsOnlyAndStoreEveryField)
{
    // Date and time: impossible stored values are repaired only in the screen's controls, and OK
    // writes every field back.
    tEcrPrg& prg = Prg("tEcrPrgTecDateTime");
    TableCursor& t = Table("tEcrPrgTecDateTime");
    if (t.IsEmpty()) {
        t.Append();
        t.Post();
    }
    t.Edit();
    // Hour 25 and Minute 61 cannot form a time; Second 7 can.
    for (auto [field, v] : {std::pair{"Era", 20}, {"Year", 2003}, {"Month", 4}, {"Day", 5}, {"Day of Week", 6},
                            {"Hour", 25}, {"Minute", 61}, {"Second", 7}, {"Computer", 1}})
        t.FieldByName(QLatin1String(field)).SetAsInteger(v);
    t.Post();

    // A fixed clock at 15:30 on 12 December 2026, a Saturday, makes the computer's date, time and
    // day predictable.
    ManualWallClock clock(EncodeDate(2026, 12, 12) + EncodeTime(15, 30, 0, 0));
    DateTimeScreen s(t, &prg);
    s.SetClock(&clock);
    s.Activate();
    EXPECT_EQ(s.RegDate, QDate(2003, 4, 5));
    // The stored 25:61:07 shows as 00:00:07: the hour and minute that cannot be a time show as
    // zero.
    EXPECT_EQ(s.RegTime, QTime(0, 0, 7));
    EXPECT_EQ(s.RegDay, 6);
    EXPECT_EQ(s.Send, 1);
    EXPECT_EQ(s.CompDate, QDate(2026, 12, 12));
    EXPECT_EQ(s.CompTime, QTime(15, 30));
    EXPECT_EQ(DayNames()[s.CompDay], QStringLiteral("Saturday"));
    // Cancel writes nothing, so the impossible values stay in the table.
    s.CancelClick();
    EXPECT_EQ(t.FieldByName("Hour").AsInteger(), 25);
    EXPECT_EQ(t.FieldByName("Minute").AsInteger(), 61);

    // Setting the date recomputes the register's day: 1 February 2002 was a Friday.
    s.SetRegDate(QDate(2002, 2, 1));
    EXPECT_EQ(DayNames()[s.RegDay], QStringLiteral("Friday"));
    s.RegTime = QTime(13, 14, 15);
    s.Send = 0;
    s.OkClick();
    EXPECT_TRUE(s.CloseRequested());
    t.First();
    QStringList stored;
    for (const char* f : {"Era", "Year", "Month", "Day", "Day of Week", "Hour", "Minute", "Second", "Computer"})
        stored << t.FieldByName(QLatin1String(f)).AsString();
    // Era, read as 20, is stored as 0; Day of Week 5 is Friday's index in DayNames; Computer 0
    // comes from Send = 0.
    EXPECT_EQ(stored.join(QLatin1Char(' ')), QStringLiteral("0 2002 2 1 5 13 14 15 0"));

    // A Day of 0 means no calendar date, so the control falls back to the clock's today.
    SetField(t, "Day", 0); // no calendar date: today in the control
    s.Activate();
    EXPECT_EQ(s.RegDate, QDate(2026, 12, 12));
}

// ---- hourly ranges ----------------------------------------------------------------

TEST_F(TecOptionScreens, HourlyRangesKeepRisingTimesAndStoreInactiveSlots)
{
    // Hourly slots must rise in time while active; inactive slots are still written, and slots
    // with no row are created on OK.
    tEcrPrg& prg = Prg("tEcrPrgTecHrRange");
    TableCursor& t = Table("tEcrPrgTecHrRange");
    KeepRows(t, 20); // slots 21 to 24 have no row
    HrRangeScreen s(t, &prg);
    s.Activate();

    // 10:00 in slot 2 is later than anything before it and is accepted.
    s.SetTime(2, QTime(10, 0));
    EXPECT_TRUE(s.ExitSlot(2));
    // Switching a slot off keeps its time in the control.
    s.SetActive(2, false);
    EXPECT_EQ(s.Time(2), QTime(10, 0));
    // 9:00 in slot 3 is refused against slot 2's 10:00 even though slot 2 is now inactive: an
    // inactive earlier slot still counts as a previous time.
    s.SetTime(3, QTime(9, 0));
    EXPECT_TRUE(s.Active(3));
    EXPECT_FALSE(s.ExitSlot(3));
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("Time must be greater than previous times.")});
    // Focus returns to the refused slot.
    EXPECT_EQ(s.FocusSlot, 3);

    s.SetTime(4, QTime(10, 0)); // equal to slot 2
    EXPECT_FALSE(s.ExitSlot(4));
    // One minute later passes, so the check is strictly greater than.
    s.SetTime(4, QTime(10, 1));
    EXPECT_TRUE(s.ExitSlot(4));
    s.SetActive(3, false);
    EXPECT_TRUE(s.ExitSlot(3)); // an inactive slot is not checked
    // Slot 22 is one of the four removed above and has no row until OK.
    s.SetTime(22, QTime(23, 30));

    s.OkClick();
    EXPECT_TRUE(s.CloseRequested());
    // OK recreated rows 21 to 24.
    EXPECT_EQ(t.RecordCount(), 24);
    ASSERT_TRUE(t.FindKey({2}));
    EXPECT_FALSE(t.FieldByName("Active").AsBoolean());
    // The time is stored as a fraction of a day: 10:00 is 10 / 24.
    EXPECT_DOUBLE_EQ(t.FieldByName("Time").AsDateTime(), 10.0 / 24); // no date part
    ASSERT_TRUE(t.FindKey({22}));
    EXPECT_TRUE(t.FieldByName("Active").AsBoolean());
    // 23:30 is 23.5 / 24.
    EXPECT_DOUBLE_EQ(t.FieldByName("Time").AsDateTime(), 23.5 / 24);

    // A second screen over the same table shows what the first one stored.
    HrRangeScreen again(t, &prg);
    again.Activate();
    EXPECT_EQ(again.Time(4), QTime(10, 1));
    EXPECT_TRUE(again.Active(4));
    EXPECT_FALSE(again.Active(2));
    EXPECT_EQ(again.Time(2), QTime(0, 0)); // an inactive row is not loaded
}

// ---- group names ------------------------------------------------------------------

TEST_F(TecOptionScreens, GroupNamesAreWrittenToTheirOwnRows)
{
    {
        // Minor groups: thirty lines, one row per group number.
        tEcrPrg& prg = Prg("tEcrPrgTecMinorGrp");
        TableCursor& t = Table("tEcrPrgTecMinorGrp");
        GroupNameScreen s(t, &prg, 30);
        s.Activate();
        // Lines are zero-based and group numbers one-based, so Lines[16] is group 17.
        s.Lines[16] = QStringLiteral("Produce");
        s.OkClick();
        const QMap<int, QString> names = Column(t, "Name");
        // Exactly thirty rows, each with its own line's text and the others empty.
        EXPECT_EQ(names.size(), 30);
        for (int k = 1; k <= 30; ++k)
            EXPECT_EQ(names.value(k), k == 17 ? QStringLiteral("Produce") : QString()) << k;
    }
    {
        tEcrPrg& prg = Prg("tEcrPrgTecMajorGrp");
        TableCursor& t = Table("tEcrPrgTecMajorGrp");
        // Major groups: only rows 1 to 8 are left, row 8 named Dairy.
        KeepRows(t, 8);
        ASSERT_TRUE(t.FindKey({8}));
        SetField(t, "Name", QStringLiteral("Dairy"));
        GroupNameScreen s(t, &prg, 10);
        s.Activate();
        EXPECT_EQ(s.Lines[7], QStringLiteral("Dairy"));
        EXPECT_EQ(s.Lines[8], QString());
        EXPECT_EQ(s.Lines[9], QString());
        s.Lines[9] = QStringLiteral("Bakery");
        s.OkClick();
        const QMap<int, QString> names = Column(t, "Name");
        // OK creates the two missing rows, so ten rows result.
        EXPECT_EQ(names.size(), 10);
        EXPECT_EQ(names.value(8), QStringLiteral("Dairy"));
        EXPECT_EQ(names.value(9), QString());
        EXPECT_EQ(names.value(10), QStringLiteral("Bakery"));
    }
}

// ---- messages and terminals ---------------------------------------------------------

TEST_F(TecOptionScreens, MessagesAndTerminalsStoreWhatTheLinesSay)
{
    tEcrPrg& msgPrg = Prg("tEcrPrgTecStrComMsg");
    TableCursor& msg = Table("tEcrPrgTecStrComMsg");
    // Row 2 shows in Lines[1]; rows after 6 are removed before the screen opens.
    ASSERT_TRUE(msg.FindKey({2}));
    SetField(msg, "Message", QStringLiteral("THANK YOU"));
    KeepRows(msg, 6);
    MessageScreen m(msg, &msgPrg);
    m.Activate();
    EXPECT_EQ(m.Lines[1], QStringLiteral("THANK YOU"));
    m.Lines[1].clear();
    m.Lines[6] = QStringLiteral("COME AGAIN");
    m.OkClick();
    const QMap<int, QString> lines = Column(msg, "Message");
    // Lines[6] created row 7.
    EXPECT_EQ(lines.size(), 7);
    // A cleared line is stored as a single space rather than an empty text.
    EXPECT_EQ(lines.value(2), QStringLiteral(" "));
    EXPECT_EQ(lines.value(7), QStringLiteral("COME AGAIN"));

    tEcrPrg& termPrg = Prg("tEcrPrgTecTermConct");
    TableCursor& term = Table("tEcrPrgTecTermConct");
    // Terminal 3 gets its own number as InLine Add, so it shows ticked.
    ASSERT_TRUE(term.FindKey({3}));
    term.Edit();
    term.FieldByName("InLine Add").SetAsInteger(3);
    term.FieldByName("Register No").SetAsInteger(4711);
    term.Post();
    ASSERT_TRUE(term.FindKey({5}));
    SetField(term, "InLine Add", 9); // not its own number: shown unticked
    TermConctScreen s(term, &termPrg);
    s.Activate();
    // Ticked and RegNum are zero-based: index 2 is terminal 3.
    EXPECT_TRUE(s.Ticked[2]);
    EXPECT_FALSE(s.Ticked[4]);
    EXPECT_EQ(s.RegNum[2], QStringLiteral("4711"));

    // A register number that is not an integer refuses OK.
    s.RegNum[0] = QStringLiteral("12x");
    s.OkClick();
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("Register Number: '12x' is not a valid integer value")});
    // FocusTerminal is one-based: the text in RegNum[0] belongs to terminal 1.
    EXPECT_EQ(s.FocusTerminal, 1);
    EXPECT_FALSE(s.CloseRequested());

    s.RegNum[0] = QStringLiteral("88");
    s.Ticked[0] = true;
    s.Ticked[2] = false;
    s.RegNum[2].clear();
    s.OkClick();
    EXPECT_TRUE(s.CloseRequested());
    const QMap<int, QString> adds = Column(term, "InLine Add");
    const QMap<int, QString> regs = Column(term, "Register No");
    // Terminal 1, newly ticked, stores its own number as InLine Add, with register number 88.
    EXPECT_EQ(adds.value(1), QStringLiteral("1"));
    EXPECT_EQ(regs.value(1), QStringLiteral("88"));
    // Unticking terminal 3 stores 0, and its cleared register number is stored as 0 too.
    EXPECT_EQ(adds.value(3), QStringLiteral("0"));
    EXPECT_EQ(regs.value(3), QStringLiteral("0"));
    // Terminal 5, shown unticked because of its 9, is rewritten as 0.
    EXPECT_EQ(adds.value(5), QStringLiteral("0"));
}

// Every register number is checked before any row is written.
TEST_F(TecOptionScreens, ATerminalRegisterNumberBelowZeroIsRefusedBeforeAnythingIsWritten)
{
    tEcrPrg& prg = Prg("tEcrPrgTecTermConct");
    TableCursor& term = Table("tEcrPrgTecTermConct");
    TermConctScreen s(term, &prg);
    s.Activate();
    s.Ticked[0] = true;
    s.RegNum[0] = QStringLiteral("999999"); // the largest the register holds
    // Terminal 7's -1 is below the range; terminal 1's values are valid.
    s.RegNum[6] = QStringLiteral("-1");
    s.OkClick();
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("Register Number must be between 0 and 999999")});
    // Focus goes to terminal 7, one-based.
    EXPECT_EQ(s.FocusTerminal, 7);
    EXPECT_FALSE(s.CloseRequested());
    // Terminal 1's tick was not stored, so the refusal happened before writing.
    EXPECT_EQ(Column(term, "InLine Add").value(1), QStringLiteral("0")) << "nothing written";

    s.RegNum[6] = QStringLiteral("0");
    s.OkClick();
    EXPECT_TRUE(s.CloseRequested());
    EXPECT_EQ(Column(term, "Register No").value(1), QStringLiteral("999999"));
}

// ---- system options -------------------------------------------------------------------

TEST_F(TecOptionScreens, SystemOptionsPageTheWorkingCopyAndRewriteTheRowsOnOk)
{
    // The screen edits a working copy of the options; only OK writes rows.
    tEcrPrg& prg = Prg("tEcrPrgTecSystemOpt");
    TableCursor& t = Table("tEcrPrgTecSystemOpt");
    // Option 4 stored with bit 3 set, shown below as group 1 of page 1.
    ASSERT_TRUE(t.FindKey({4}));
    SetField(t, "Bit3", true);
    ASSERT_TRUE(t.FindKey({45}));
    t.Delete(); // a missing row shows cleared bits and is created by OK

    SystemOptScreen s(t, &prg);
    s.Activate();
    // Pages hold three options each, page k showing options 3k + 1 to 3k + 3, so the last page,
    // 15, holds only 46 and 47.
    EXPECT_EQ(SystemOptScreen::PageNames().last(), QStringLiteral("System Options 46-47"));
    EXPECT_EQ(s.ShownPage(), 0);
    EXPECT_EQ(s.Text(1).Title, QStringLiteral("System Option 1 - Non-print Option I"));

    s.ShowPage(1);
    EXPECT_EQ((QList<int>{s.OptionInGroup(1), s.OptionInGroup(2), s.OptionInGroup(3)}), (QList<int>{4, 5, 6}));
    EXPECT_TRUE(s.Checked(1, 3));
    s.SetChecked(2, 8, true); // option 5, bit 8
    s.ShowPage(15);
    EXPECT_EQ((QList<int>{s.OptionInGroup(1), s.OptionInGroup(2)}), (QList<int>{46, 47}));
    // Page 15 has no third option, so its third group is hidden.
    EXPECT_FALSE(s.GroupVisible(3));
    s.SetChecked(2, 1, true); // option 47, bit 1
    s.ShowPage(14);
    // The third group shows again on a full page.
    EXPECT_TRUE(s.GroupVisible(3));
    s.ShowPage(1);
    // Bit 8 of option 5, set before paging away, is still shown: the working copy keeps changes
    // across pages.
    EXPECT_TRUE(s.Checked(2, 8));

    // Leaving without OK writes nothing.
    ASSERT_TRUE(t.FindKey({5}));
    EXPECT_FALSE(t.FieldByName("Bit8").AsBoolean());

    t.First();
    s.OkClick();
    EXPECT_TRUE(s.CloseRequested());
    EXPECT_EQ(t.RecordCount(), 50); // rows after the 47th stay as they are
    QStringList set;
    for (t.First(); !t.Eof(); t.Next())
        for (int b = 1; b <= 8; ++b)
            if (t.FieldByName(QStringLiteral("Bit%1").arg(b)).AsBoolean())
                set << QStringLiteral("%1.%2").arg(t.FieldByName("Number").AsInteger()).arg(b);
    // Only bit 3 of option 4 kept from the table and the two bits set on the screen are on; row
    // 45, created by OK, has all bits cleared.
    EXPECT_EQ(set, (QStringList{QStringLiteral("4.3"), QStringLiteral("5.8"), QStringLiteral("47.1")}));
    // The deleted row 45 exists again.
    EXPECT_TRUE(t.FindKey({45}));
}

TEST_F(TecOptionScreens, SystemOptionCaptionsFollowTheModel)
{
    // One caption to look up: the model's name, the option number and which of its ten texts to
    // read.
    struct Case {
        const char* model;
        int option;
        int item; // 0 title, 1 to 8 a bit, 9 the default text
        const char* text;
    };
    // The same option has different captions per model, e.g. option 46's defaults are "4" on the
    // FS 1450 and "4,5,6" on the FS 1650. An empty model name still yields a full set of texts.
    const Case cases[] = {
        {"Ma1650", 8, 0, "System Option 8 - Scanning Option I"},
        {"Ma1650", 8, 1, "Shortened Type UPC-E of Barcodes converted to a 13-digit code"},
        {"Ma1650", 8, 2, "Vacant"},
        {"Fs1650", 8, 0, "System Option 8 - Vacant"},
        {"Fs1450", 8, 1, "Vacant"},
        {"Fs1450", 46, 0, "System Option 46 - PC Option I"},
        {"Fs1450", 46, 9, "Default Bits - 4"},
        {"Ma1450", 46, 0, "System Option 46 - PC Option I"},
        {"Ma1450", 46, 9, "Default Bits - 4"},
        {"Ma1450", 46, 4, "Don't Issue Reports from Satellite at In-line Reset Report taking"},
        {"Fs1650", 46, 9, "Default Bits - 4,5,6"},
        {"Fs1450", 9, 3, "Call No. creation (Reset order \"Z position 15 AT/TL\") automatic"},
        {"Fs1650", 9, 3, "Call No. creation automatic"},
        {"Fs1450", 47, 0, "System Option 47 - PC Option II"},
        {"Fs1650", 47, 0, "System Option 47 - PC Option"},
        {"Fs1650", 19, 4, "Print Sale Total Amount on Toal Validation (after [TXBL TOTAL] key) (instead of Taxable Total)"},
        {"Ma1650", 6, 9, "Default Bits - 0"},
        {"Fs2600", 8, 0, "System Option 8 - Scanning Option I"}, // outside the four: the MA 1650 texts
        {"", 37, 8, "PLU code max 13 digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.option) + "/" + std::to_string(c.item));
        const SystemOptionTexts texts = SystemOptionTextsOf(QLatin1String(c.model));
        // Options are numbered from 1 and the texts array from 0; bits 1 to 8 map to Bits[0] to
        // Bits[7].
        const SystemOptionText& t = texts[c.option - 1];
        const QString got = c.item == 0 ? t.Title : c.item == 9 ? t.Default : t.Bits[c.item - 1];
        EXPECT_EQ(got, QLatin1String(c.text));
    }
    // Every option of every model has its ten texts, titled with its own number.
    for (const char* m : {"Fs1450", "Ma1450", "Fs1650", "Ma1650"}) {
        const SystemOptionTexts all = SystemOptionTextsOf(QLatin1String(m));
        for (int n = 1; n <= kSystemOptions; ++n) {
            // Each title carries its own option number, so a text listed against the wrong option
            // fails here.
            EXPECT_TRUE(all[n - 1].Title.startsWith(QStringLiteral("System Option %1 - ").arg(n))) << m << n;
            EXPECT_TRUE(all[n - 1].Default.startsWith(QStringLiteral("Default Bits - "))) << m << n;
            for (const QString& b : all[n - 1].Bits)
                EXPECT_FALSE(b.isEmpty()) << m << n;
        }
    }
}

// The screen reads the captions of the model that owns the program, not the fixture's default.
TEST_F(TecOptionScreens, SystemOptionsScreenTakesTheOwningModelsTexts)
{
    // Replaces the default FS 1650, whose option 8 is titled Vacant in the cases above.
    UseModel("tEcrTecMa1650");
    SystemOptScreen s(Table("tEcrPrgTecSystemOpt"), &Prg("tEcrPrgTecSystemOpt"));
    s.Activate();
    // The MA 1650's own title for option 8.
    EXPECT_EQ(s.Text(8).Title, QStringLiteral("System Option 8 - Scanning Option I"));
}

} // namespace
