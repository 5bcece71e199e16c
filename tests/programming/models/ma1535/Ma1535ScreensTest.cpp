// The MA 1535 screens without their windows: the checks of each screen, in
// their order and comparing numbers, before anything is stored; rows found
// by their number and created when missing; the chained options on one
// screen; the bar code editor storing each change at once; the number+name
// grid without new rows; and the print forms.

#include "Ma1535ProgramHome.h"

#include "EcrPrgCellsFm.h"
#include "EcrPrgTecQr.h"
#include "ReportOutput.h"
#include "models/ma1535/EcrPrgTec1535Screens.h"
#include "models/ma1535/EcrPrgTecMa1535DeptNameGrd.h"

#include <tuple>

namespace {

// Tests MA 1535 maintenance screens headless, through screen objects that take text, choices and
// clicks and report messages, focus and close requests. Cells builds a cells screen from a
// registered layout over the program's table. Plain builds a one-row detail screen over the
// table's first row. Stored renders rows as "number: values" strings, so stored results compare as
// plain lists. Each test sets rows or leaves the tables empty, edits, presses OK or Next, and
// checks the messages, the focus and what the tables then hold.
class Ma1535Screens : public Ma1535ProgramHome {
protected:
    // A cells screen over its program's table, activated.
    std::unique_ptr<PrgCellsScreen> Cells(const char* screen, const char* program)
    {
        const PrgCellsLayout* layout = FindPrgCellsLayout(QLatin1String(screen));
        EXPECT_TRUE(layout) << screen;
        tEcrPrg& p = Prg(program);
        auto s = std::make_unique<PrgCellsScreen>(p.OpenPrgTable(), &p, *layout);
        // Activated before returning, so callers can read cells at once.
        s->Activate();
        return s;
    }
    // A plain one-row screen over the first row of its program's table.
    std::unique_ptr<PlainDetailScreen> Plain(const char* screen, const char* program)
    {
        tEcrPrg& p = Prg(program);
        TableCursor& t = p.OpenPrgTable();
        // The detail screen edits the cursor's current row, so First puts it on row 1.
        t.First();
        auto s = std::make_unique<PlainDetailScreen>(t, &p, *Ma1535::FindPlainScreen(QLatin1String(screen)));
        s->Activate();
        return s;
    }
    // The rows of a table as "number: field=value ..." for the fields given.
    QStringList Stored(const char* program, const QStringList& fields)
    {
        QStringList out;
        TableCursor& t = Prg(program).OpenPrgTable();
        for (t.First(); !t.Eof(); t.Next()) {
            // Field 0, the row number, leads each line.
            QString line = t.Fields(0).AsString() + QLatin1Char(':');
            for (const QString& f : fields)
                line += QLatin1Char(' ') + t.FieldByName(f).AsString();
            out << line;
        }
        return out;
    }
};

} // namespace

TEST_F(Ma1535Screens, TheCashierAndDepartmentScreensCheckInTheirOrderAndTheRecordsRange)
{
    SetRows(Prg("tEdzWjeSnqYP5029Fkttcxc"), {[](TableCursor& t) {
                t.FieldByName("Cashier Num").SetAsInteger(1);
                t.FieldByName("Cashier Name").SetAsString(QStringLiteral("ANN"));
            }});
    struct Case {
        const char* field;
        const char* text;
        const char* message; // empty: stored
    };
    // Values on both sides of each limit: 100 and 99.99 for the rate, -1 and 999 for the code. An
    // empty message means the value was stored.
    const Case cashier[] = {
        {"Comm Rate", "100", "Commission Rate must be between 00.00 and 99.99"},
        {"Comm Rate", "99.99", ""},
        {"Cashier Code", "-1", "Cashier Code must be between 0 and 999"},
        {"Cashier Code", "999", ""},
        {"HaloLalo", "78", "HALO/LALO must be between 0 and 77"},
        {"Comm Factor", "-1", "Please choose the Commission Factor."},
        {"Cashier Status", "2", ""},
    };
    for (const Case& c : cashier) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        ui.Messages.clear();
        // A new screen for each case, so a refused edit does not carry over.
        auto s = Plain("TfrmEcrPrgTec1535Cashier", "tEdzWjeSnqYP5029Fkttcxc");
        s->SetText(QLatin1String(c.field), QLatin1String(c.text));
        s->OkClick();
        EXPECT_EQ(ui.Messages.join('|'), QLatin1String(c.message));
        // Closing is requested only when nothing was refused.
        EXPECT_EQ(s->CloseRequested(), !*c.message);
        if (*c.message) {
            // A refusal puts focus on the field at fault, and Cancel drops the edit.
            EXPECT_EQ(s->FocusField, QLatin1String(c.field));
            s->CancelClick();
        }
    }
    // Only the accepted values reached row 1.
    EXPECT_EQ(Stored("tEdzWjeSnqYP5029Fkttcxc", {"Comm Rate", "Cashier Code", "Cashier Status"}),
              QStringList{"1: 99.99 999 2"});
    // Next with a refused rate shows the message and stays on the row.
    SetRows(Prg("tEdzWjeSnqYP5029Fkttcxc"), {[](TableCursor& t) { t.FieldByName("Cashier Num").SetAsInteger(1); },
                                             [](TableCursor& t) { t.FieldByName("Cashier Num").SetAsInteger(2); }});
    ui.Messages.clear();
    auto next = Plain("TfrmEcrPrgTec1535Cashier", "tEdzWjeSnqYP5029Fkttcxc");
    next->SetText("Comm Rate", "-1");
    // Next refuses the same rate as OK does, and the cursor stays on cashier 1.
    next->NextButtonClick();
    EXPECT_EQ(ui.Messages, QStringList{"Commission Rate must be between 00.00 and 99.99"});
    EXPECT_EQ(next->Table().FieldByName("Cashier Num").AsInteger(), 1);
    next->CancelClick();

    SetRows(Prg("tEceKmuZyiBS7999Qpts"), {[](TableCursor& t) { t.FieldByName("Dept Number").SetAsInteger(1); }});
    // Halo, price, lalo and age are checked by the screen. Zero Price Code is refused only by the
    // record's range of 0 to 99.
    const Case dept[] = {
        {"Halo", "8", "Halo digit must be between 0 and 7"},
        {"Price1", "1000000", "Price 1 must be less than 999999.99"},
        {"Price1", "-1", "Price 1 must not be negative"},
        {"Lalo", "9", "Lalo digit must be between 0 and 7"},
        {"Age Restr", "5", "Age restriction digit must be between 0 and 4"},
        // What the screen does not check, the record's range refuses.
        {"Zero Price Code", "-3", "Zero Price Code is out of the register's range (0 to 99)."},
        {"Price1", "999999.99", ""},
    };
    for (const Case& c : dept) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        ui.Messages.clear();
        auto s = Plain("TfrmEcrPrgTec1535Department", "tEceKmuZyiBS7999Qpts");
        s->SetText(QLatin1String(c.field), QLatin1String(c.text));
        s->OkClick();
        EXPECT_EQ(ui.Messages.join('|'), QLatin1String(c.message));
        if (*c.message)
            s->CancelClick();
    }
    // Only the 999999.99 price was stored; every refused edit was cancelled.
    EXPECT_EQ(Stored("tEceKmuZyiBS7999Qpts", {"Price1"}), QStringList{"1: 999999.99"});
}

TEST_F(Ma1535Screens, ARefusedRegisterNumberStoresNothingAndEmptyTablesGetTheirRowsOnOk)
{
    // One screen edits several one-row option tables, all empty here.
    auto s = Cells("TFrmEcrPrgTecMa1535MiscOpt", "tEqtCruKnwFJ3529MglcSgww");
    // Empty tables: the pass codes show four zeros, the lists their first item.
    EXPECT_EQ(s->Text("edtZPass"), "0000");
    // The register number shows empty, unlike the pass code's zeros.
    EXPECT_EQ(s->Text("edtRegNo"), "");
    EXPECT_EQ(s->Choice("cboGenWt"), 0);
    struct Case {
        const char* cell;
        const char* text;
        const char* message;
    };
    // Empty, signed and non-numeric register numbers all get the same range message. Pass codes
    // need exactly four digits and no sign.
    const Case refused[] = {
        {"edtRegNo", "-1", "The Register Number must be between 0 and 9999"},
        {"edtRegNo", "", "The Register Number must be between 0 and 9999"},
        {"edtRegNo", "12a", "The Register Number must be between 0 and 9999"},
        {"edtZPass", "123", "The pass code must be 4 digits."},
        {"edtZPass", "-123", "The pass code must be positive"},
        {"edtSetPass", "12x4", "The pass code must be 4 digits."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.text);
        ui.Messages.clear();
        // The three edits are reset to valid values each round, so only the cell under test is
        // wrong.
        s->SetText("edtRegNo", "12");
        s->SetText("edtZPass", "0123");
        s->SetText("edtSetPass", "00");
        s->SetText(QLatin1String(c.cell), QLatin1String(c.text));
        s->OkClick();
        EXPECT_EQ(ui.Messages, QStringList{QLatin1String(c.message)});
        EXPECT_EQ(s->FocusCell, QLatin1String(c.cell));
        EXPECT_FALSE(s->CloseRequested());
        // A refusal stores nothing in any of the tables the screen covers.
        for (const char* p : {"tEcrPrgTecMA1535RegNo", "tEcrPrgTecMA1535MgrPassCode", "tEqtCruKnwFJ3529MglcSgww"})
            EXPECT_EQ(Rows(Prg(p)).size(), 0u) << p;
    }
    ui.Messages.clear();
    s->SetText("edtRegNo", "12");
    s->SetText("edtZPass", "0123");
    s->SetText("edtSetPass", "00");
    // Choice 9 of the weight list stores the unit weight 10, and choice 11 of the line list stores
    // 11.
    s->SetChoice("cboGenWt", 9);
    s->SetChoice("cboLines", 11);
    s->SetChoice("cboFS", 2);
    s->OkClick();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_TRUE(s->CloseRequested());
    EXPECT_EQ(Stored("tEcrPrgTecMA1535RegNo", {"RegNo"}), QStringList{"1: 12"});
    // The pass codes "0123" and "00" become rows 1 and 2 holding 123 and 0.
    EXPECT_EQ(Stored("tEcrPrgTecMA1535MgrPassCode", {"PassCode"}), (QStringList{"1: 123", "2: 0"}));
    EXPECT_EQ(Stored("tEcrPrgTecMA1535GenWtUnit", {"UnitWt"}), QStringList{"1: 10"});
    EXPECT_EQ(Stored("tEcrPrgTecMA1535LineFeed", {"Line Feed No"}), QStringList{"1: 11"});
    EXPECT_EQ(Stored("tEqtCruKnwFJ3529MglcSgww", {"FoodStamp"}), QStringList{"1: 2"});
    // RoundOpts was never set, yet OK gives it row 1 with 0.
    EXPECT_EQ(Stored("tEcrPrgTecMA1535RoundOpts", {"RoundOpt"}), QStringList{"1: 0"});

    // Shown again: the pass code with its leading zero, the weight of 10 as its item.
    auto again = Cells("TFrmEcrPrgTecMa1535MiscOpt", "tEqtCruKnwFJ3529MglcSgww");
    // Pass codes are shown zero-padded to four digits.
    EXPECT_EQ(again->Text("edtZPass"), "0123");
    EXPECT_EQ(again->Text("edtSetPass"), "0000");
    // The stored weight maps back to a choice index, looked up in cell 2's items.
    EXPECT_EQ(again->Layout().Cells[2].Items[again->Choice("cboGenWt")], "1/2 LB / 100 g");
    EXPECT_EQ(again->Choice("cboLines"), 11);
}

TEST_F(Ma1535Screens, MultiRowScreensFindTheirRowsByNumberAndCreateMissingOnes)
{
    // EFT media keys 3 to 8 received, key 9 missing, in another order.
    std::vector<std::function<void(TableCursor&)>> rows;
    // Keys inserted out of order, with status key % 3: key 8 gets 2 and key 3 gets 0.
    for (int key : {8, 3, 5, 4, 7, 6})
        rows.push_back([key](TableCursor& t) {
            t.FieldByName("Media Key").SetAsInteger(key);
            t.FieldByName("EFTStatus").SetAsInteger(key % 3);
        });
    SetRows(Prg("tEsdGqrJcwJu8097UvtisYkfsxsNmh5"), rows);
    auto s = Cells("TFrmEcrPrgTec1535MediaKey2", "tEsdGqrJcwJu8097UvtisYkfsxsNmh5");
    // Cells go by key number, not row order: cboEFT is key 3 and cboEFT6 is key 8.
    EXPECT_EQ(s->Choice("cboEFT"), 0);  // key 3
    EXPECT_EQ(s->Choice("cboEFT6"), 2); // key 8
    // Key 9 has no row yet; the edits to its cells create the row on OK.
    s->SetChoice("cboEFT7", 1);          // key 9
    s->SetChecked("chkTenderOpOK9", true);
    s->SetChecked("chkManCardNoEntryOK3", true);
    s->OkClick();
    EXPECT_TRUE(s->CloseRequested());
    // Rows list 3 to 9 by number, with the new key 9 holding status 1 and tendering allowed.
    EXPECT_EQ(Stored("tEsdGqrJcwJu8097UvtisYkfsxsNmh5", {"EFTStatus", "ManCardNoEntryOK", "TenderOpOK"}),
              (QStringList{"3: 0 True False", "4: 1 False False", "5: 2 False False", "6: 0 False False",
                           "7: 1 False False", "8: 2 False False", "9: 1 False True"}));

    // Age limits: compared as numbers, every one of the four.
    auto ages = Cells("TFrmEcrPrg1535AgeLimitFM", "tEtkZrmVoiTO7612CpsSyrhv");
    // Negative, empty, fractional and non-numeric ages get one message, with focus on the fourth
    // age.
    for (const char* bad : {"-1", "", "7.5", "x"}) {
        ui.Messages.clear();
        ages->SetText("edtAge1", "7");
        ages->SetText("edtAge2", "18");
        ages->SetText("edtAge3", "21");
        ages->SetText("edtAge4", bad);
        ages->OkClick();
        EXPECT_EQ(ui.Messages, QStringList{"Please enter a positive number between 0 and 99"}) << bad;
        EXPECT_EQ(ages->FocusCell, "edtAge4");
    }
    ages->SetText("edtAge4", "99");
    ages->OkClick();
    EXPECT_EQ(Stored("tEtkZrmVoiTO7612CpsSyrhv", {"AgeLimit"}), (QStringList{"1: 7", "2: 18", "3: 21", "4: 99"}));

    // Tare tables: nothing stored until all nine are valid.
    auto tare = Cells("TFrmEcrPrgTec1535TareTable", "tEmaWjsSzcOq2875TnetSbxty");
    for (int n = 1; n <= 9; ++n)
        tare->SetText(QStringLiteral("edtTare%1").arg(n), QString::number(n * 100));
    // A blank fifth tare refuses all nine.
    tare->SetText("edtTare5", " ");
    tare->OkClick();
    EXPECT_EQ(tare->FocusCell, "edtTare5");
    EXPECT_TRUE(Rows(Prg("tEmaWjsSzcOq2875TnetSbxty")).empty());
    tare->SetText("edtTare5", "999");
    tare->OkClick();
    // All nine tare rows are created at once.
    EXPECT_EQ(Rows(Prg("tEmaWjsSzcOq2875TnetSbxty")).size(), 9u);
}

TEST_F(Ma1535Screens, RatesAndPresetsAreCheckedAgainstWhatTheRegisterHolds)
{
    auto fx = Cells("TFrmEcrPrgTec1535FCXChange", "tEwmNhwLklDf8900ASTNdyfvj");
    const struct {
        const char* rate;
        const char* message;
    } rates[] = {
        {"1000000", "Rate cannot exceed 999999"},
        {"-2", "Rate cannot be negative"},
        {"1.234567", "A rate holds at most six digits"},
        {"abc", "'abc' is not a valid rate"},
    };
    for (const auto& r : rates) {
        ui.Messages.clear();
        // All four rates are reset to 1, so only the third is wrong.
        for (int n = 1; n <= 4; ++n)
            fx->SetText(QStringLiteral("edtFC%1Rate").arg(n), "1");
        fx->SetText("edtFC3Rate", QLatin1String(r.rate));
        fx->OkClick();
        EXPECT_EQ(ui.Messages, QStringList{QLatin1String(r.message)}) << r.rate;
        EXPECT_EQ(fx->FocusCell, "edtFC3Rate");
    }
    // No refusal stored any rate.
    EXPECT_TRUE(Rows(Prg("tEwmNhwLklDf8900ASTNdyfvj")).empty());
    ui.Messages.clear();
    fx->SetText("edtFC1Caption", "EURO");
    fx->SetText("edtFC1Rate", "1.2345");
    fx->SetChoice("cboAmtDec1", 2);
    fx->SetText("edtFC2Rate", "150");
    fx->SetText("edtFC3Rate", "1.50");
    fx->OkClick();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    // Rate places follow the typed text: 1.2345 has 4, 150 none, 1.50 two. Amount places come from
    // the choice, and the untouched fourth rate stays 1.
    EXPECT_EQ(Stored("tEwmNhwLklDf8900ASTNdyfvj", {"RateDecPt", "AmtDecPt", "Rate"}),
              (QStringList{"1: 4 2 1.2345", "2: 0 0 150", "3: 2 0 1.5", "4: 0 0 1"}));
    // From byte 12, rate places 2 and amount places 0 share a byte, then the digits 000150 follow:
    // 1.50 with its point removed.
    EXPECT_EQ(Sent(Prg("tEwmNhwLklDf8900ASTNdyfvj"))[2].mid(12).toHex(' '), QByteArray("20 00 01 50"));
    // Shown again with the places it was typed with.
    auto again = Cells("TFrmEcrPrgTec1535FCXChange", "tEwmNhwLklDf8900ASTNdyfvj");
    // The trailing zero typed with 1.50 is shown again.
    EXPECT_EQ(again->Text("edtFC3Rate"), "1.50");
    EXPECT_EQ(again->Text("edtFC1Rate"), "1.2345");

    // Both percent rates and both preset prices are checked.
    auto pct = Cells("TFrmEcrPrgTec1535PercentPresetFM", "tEcrPrgTecMa1535PercentPresetRate");
    ui.Messages.clear();
    pct->SetText("edtRate", "12.5");
    pct->SetText("edtRate2", "100");
    pct->OkClick();
    // The first rate, 12.5, passes; the second, 100, is refused with focus on it.
    EXPECT_EQ(ui.Messages, QStringList{"Please enter a number between 0.00 and 99.99"});
    EXPECT_EQ(pct->FocusCell, "edtRate2");
    pct->SetText("edtRate2", "0.5");
    pct->SetChecked("chkTax1", true);
    pct->SetChecked("chkTax4", true);
    pct->OkClick();
    // 12.5 with taxes 1 and 4 gives the same bytes as the round-trip case.
    EXPECT_EQ(Sent(Prg("tEcrPrgTecMa1535PercentPresetRate"))[0], Hex("12 50 11"));

    auto presets = Cells("TFrmEcrPrgTec1535ChgDiscPreset", "tEmiRskSnrVP0320NnrHouyGduobk");
    ui.Messages.clear();
    presets->SetText("edtPrice", "999999.99");
    presets->SetText("edtPrice2", "1000000");
    presets->OkClick();
    EXPECT_EQ(ui.Messages, QStringList{"Please enter a number between 0 and 999999.99"});
    EXPECT_EQ(presets->FocusCell, "edtPrice2");
    presets->SetText("edtPrice2", "5");
    presets->SetChoice("cboHalo2", 3);
    presets->OkClick();
    // Price 1 at the 999999.99 limit is stored with halo 0, price 2 with halo 3.
    EXPECT_EQ(Stored("tEmiRskSnrVP0320NnrHouyGduobk", {"Price", "Halo"}), (QStringList{"1: 999999.99 0", "2: 5 3"}));
}

TEST_F(Ma1535Screens, TheOptionBoxesMakeTheOneRowOfAnEmptyTable)
{
    auto s = Cells("TFrmEcrPrgTec1535SysOptDM", "tEetAtpJhkZV3835CvhXza");
    // The layout holds 68 cells, grouped by page and group captions that keep their surrounding
    // blanks.
    EXPECT_EQ(s->Layout().Cells.size(), 68u);
    EXPECT_EQ(s->CellNamed("chkPostIssueOK").Page, " Address 1 - 4 ");
    EXPECT_EQ(s->CellNamed("chkPostIssueOK").Group, " Address 4 ");
    EXPECT_EQ(s->CellNamed("chkOpenDrawerCshrLog").Page, " Address 9 - 12 ");
    s->SetChecked("chkDatePrnt", true);
    // OK on the empty table creates its one row, and unchecked boxes store False.
    s->OkClick();
    EXPECT_EQ(Stored("tEetAtpJhkZV3835CvhXza", {"DatePrnt", "TimePrnt"}), QStringList{"1: True False"});
    // The row is sent as a single byte.
    EXPECT_EQ(Sent(Prg("tEetAtpJhkZV3835CvhXza"))[0], Hex("75"));

    auto r = Cells("TFrmEcrPrgTec1535RptOptDM", "tEnaXihDomDH0766MgrIir");
    EXPECT_EQ(r->CellNamed("chkNotStockQTYPrnt").Group, " Print Item Code 5 - 6 ");
}

TEST_F(Ma1535Screens, TheBarCodeEditorStoresEachChangeAtOnceInTheRowOfItsPage)
{
    tEcrPrg& p = Prg("tEcrPrgTecMa1535InStoreBarCode");
    std::vector<std::function<void(TableCursor&)>> rows;
    // 27 rows, so page 5 lacks row 28, its third group.
    for (int n = 1; n <= 27; ++n)
        rows.push_back([n](TableCursor& t) {
            t.FieldByName("Record Number").SetAsInteger(n);
            t.FieldByName("Flag Code").SetAsInteger(n);
            t.FieldByName("PriceChkDigit").SetAsInteger(n % 8);
        });
    SetRows(p, rows);
    BarCodeScreen s(p.OpenPrgTable(), &p);
    s.Activate();
    // Page 1's first group is captioned Data 1, and At(3) shows row 3.
    EXPECT_EQ(s.GroupCaption(1), " Data 1 ");
    EXPECT_EQ(s.At(3).Flag, "3");
    // Page 5 holds rows 26 to 30, and its fifth group is captioned Data 30.
    s.ShowPage(5);
    EXPECT_EQ(s.GroupCaption(5), " Data 30 ");
    EXPECT_EQ(s.At(1).Flag, "26");
    EXPECT_EQ(s.At(3).Flag, "") << "row 28 is missing";
    // The third group of "Code 26 - 30" is row 28: created with its number.
    s.StatusChanged(3, 6);
    EXPECT_EQ(Stored("tEcrPrgTecMa1535InStoreBarCode", {"PriceChkDigit"}).last(), "28: 6");
    // The group then shows the new row as stored: zeros but the status.
    EXPECT_EQ(std::tuple(s.At(3).Flag, s.At(3).Digit, s.At(3).Data, s.At(3).Status, s.At(3).Conversion),
              std::tuple(QStringLiteral("0"), QStringLiteral("0"), 0, 6, 0));
    // Typing 12: 1, then 12, each stored; an emptied edit changes nothing.
    s.FlagChanged(1, "1");
    // Index 25 is row 26, page 5's first group.
    EXPECT_EQ(Stored("tEcrPrgTecMa1535InStoreBarCode", {"Flag Code"})[25], "26: 1");
    s.FlagChanged(1, "12");
    // An emptied edit leaves the 12 stored.
    s.FlagChanged(1, "");
    EXPECT_EQ(Stored("tEcrPrgTecMa1535InStoreBarCode", {"Flag Code"})[25], "26: 12");
    // What the register cannot take is refused, the row as it was.
    ui.Messages.clear();
    // Refused changes return false and leave the row untouched.
    EXPECT_FALSE(s.FlagChanged(1, "-5"));
    EXPECT_FALSE(s.DigitChanged(1, "x"));
    EXPECT_EQ(ui.Messages, (QStringList{"Flag Code Data must be between 0 and 999", "Digit Data of Field 1: 'x' is not a valid integer value"}));
    EXPECT_EQ(Stored("tEcrPrgTecMa1535InStoreBarCode", {"Flag Code"})[25], "26: 12");
    // Shown again: the page shown last, nothing written by the showing.
    const QStringList before = Stored("tEcrPrgTecMa1535InStoreBarCode", {"Flag Code", "PriceChkDigit"});
    // Activating again keeps page 5 and writes nothing.
    s.Activate();
    EXPECT_EQ(s.ShownPage(), 5);
    EXPECT_EQ(Stored("tEcrPrgTecMa1535InStoreBarCode", {"Flag Code", "PriceChkDigit"}), before);
}

TEST_F(Ma1535Screens, TheNumberAndNameGridBeginsNoRowOfItsOwn)
{
    tEcrPrg& p = Prg("tEcrPrgTecMA1535StoreMsg");
    NameGridScreen empty(p.OpenPrgTable(), &p);
    empty.Activate();
    // The table stays in browse state: the grid began no insert.
    EXPECT_EQ(p.OpenPrgTable().State(), CursorState::Browse);
    // With no row begun, the screen can close and the table stays empty.
    EXPECT_TRUE(empty.CanClose());
    EXPECT_TRUE(Rows(p).empty());
}

TEST_F(Ma1535Screens, TheFamilysPrintFormsLayTheirRowsOut)
{
    SetRows(Prg("tEdzWjeSnqYP5029Fkttcxc"), {[](TableCursor& t) {
                t.FieldByName("Cashier Num").SetAsInteger(1);
                t.FieldByName("Cashier Name").SetAsString(QStringLiteral("ANN"));
                t.FieldByName("ProhibRtn").SetAsBoolean(true);
            }});
    // Each print form in the family must be creatable by name.
    for (const char* form : {"TFrmEcrPrgTec1535CashierQR", "TFrmEcrPrgTecMa1535DeptQr", "TFrmEcrPrgTec1535DeptGrpQr",
                             "TFrmEcrPrgTecMa1535MediaTenderKeyQr", "TFrmEcrPrgTecMA1535FinRptItemsQr",
                             "TFrmEcrPrgTecMA1535StoreMsgQr", "TFrmEcrPrgTecMA1535AdMsgQr",
                             "TFrmEcrPrgTecMA1535DisplayMsgQr", "TFrmEcrPrgTecMA1535EndorseMsgQr"})
        EXPECT_TRUE(CreatePrgPrintForm(QLatin1String(form), nullptr)) << form;
    tEcrPrg& cashier = Prg("tEdzWjeSnqYP5029Fkttcxc");
    PrgGridScreen grid(cashier.OpenPrgTable(), &cashier);
    // The cashier grid lays its one row out on a single page, with field captions and values as
    // text.
    const ReportDocument doc = grid.PrintDocument();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(RenderPage(doc, 0, 72).save(QStringLiteral(RUV_TEST_BINARY_DIR "/Ma1535CashierQr.png")));
    const QString text = doc.PlainText();
    for (const char* s : {"Cashier Listing", "Cashier Name:", "ANN", "Returns are Prohibited:", "True"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s;

    // The department listing has no "Tax Number": the department has no such field.
    tEcrPrg& dept = Prg("tEceKmuZyiBS7999Qpts");
    // Two departments received straight from records.
    Receive(dept, {QByteArray("BREAD").leftJustified(18, ' ') + Hex("00 00 12 50 17 03 21 32 25 00"),
                   QByteArray("MILK").leftJustified(18, ' ') + Hex("00 00 01 99 01 01 00 00 00 01")});
    PrgGridScreen depts(dept.OpenPrgTable(), &dept);
    const ReportDocument listing = depts.PrintDocument();
    ASSERT_EQ(listing.PageCount(), 1);
    EXPECT_TRUE(RenderPage(listing, 0, 72).save(QStringLiteral(RUV_TEST_BINARY_DIR "/Ma1535DeptQr.png")));
    const QString lines = listing.PlainText();
    for (const char* s : {"Department Name:", "BREAD", "MILK", "12.5", "Zero Price Code:"})
        EXPECT_TRUE(lines.contains(QLatin1String(s))) << s;
    // The listing has no Tax Number caption, since the department has no such field.
    EXPECT_FALSE(lines.contains(QLatin1String("Tax Number")));
}
