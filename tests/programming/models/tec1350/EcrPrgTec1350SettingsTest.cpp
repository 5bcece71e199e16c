// The 1350's setting screens: the range checks of the plain screens, the
// listing capacities, the rates, the clock, and the generic hourly range and
// message screens over the 1350's tables; then the windows.

#include "Tec1350ScreensHome.h"

#include "EcrPrgTecHrRangeFM.h"
#include "EcrPrgTecStrComMsgFM.h"
#include "models/tec1350/EcrPrgTec1350DateTimeFM.h"
#include "models/tec1350/EcrPrgTec1350SettingsFM.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

namespace {

// Fixture for the setting screens. Ok drives a plain screen's OK and reports what it refused, and
// One reads a field back through a cursor of its own.
class Tec1350SettingsTest : public Tec1350ScreensHome {
protected:
    // Runs a plain screen's OK with the texts typed: the message ("" when it
    // passed) and the field focused.
    std::pair<QString, QString> Ok(const char* cls, const char* screen,
                                   const std::vector<std::pair<QString, QString>>& texts)
    {
        tEcrPrg& p = Prg(cls);
        // FindPlainScreen's result is dereferenced without a check, so screen must name a known
        // plain screen.
        PlainCtrlScreen s(p.OpenPrgTable(), &p, *Tec1350::FindPlainScreen(QLatin1String(screen)));
        s.Activate();
        for (const auto& [field, text] : texts)
            s.SetText(field, text);
        // Cleared just before OK, so the returned message holds only what OK reported, joined with
        // "|" when there are several.
        ui.Messages.clear();
        s.OkClick();
        // A refused OK leaves the screen open, and Cancel is clicked then, so each case ends with
        // its screen closed. FocusField is read after that.
        if (!s.CloseRequested())
            s.CancelClick();
        return {ui.Messages.join("|"), s.FocusField};
    }
    // A field of the one row, through a cursor of its own.
    QString One(const char* cls, const char* field)
    {
        // A second cursor on the same database and table name reads what was posted, whatever row
        // the program's own cursor stands on.
        TableCursor c(Prg(cls).OpenPrgTable().GetDatabase(), Prg(cls).OpenPrgTable().TableName());
        c.Open();
        c.First();
        return c.FieldByName(QLatin1String(field)).AsString();
    }
};

} // namespace

// As the cases show, the first digit leads and the second counts the digits of the amount in
// cents, the rest being 9s. So 34 gives four digits, 3999 cents, $39.99, and 47 gives 4999999
// cents, $49999.99. Zero alone stands for $0.00.
TEST_F(Tec1350SettingsTest, ListingCapacitiesShowTheLargestAmountOfTheirDigits)
{
    struct Case {
        const char* Digits;
        const char* Amount;
        const char* Message;
    };
    for (const Case& c : {Case{"0", "$0.00", ""}, Case{"31", "$0.03", ""}, Case{"32", "$0.39", ""},
                          Case{"33", "$3.99", ""}, Case{"34", "$39.99", ""}, Case{"41", "$0.04", ""},
                          Case{"47", "$49999.99", ""}, Case{"38", "$399999.99", ""},
                          Case{"5", "$0.00", "Value must be 0 or two digits"},
                          Case{"100", "$0.00", "Value must be 0 or two digits"},
                          Case{"", "$0.00", "Value must be 0 or two digits"},
                          Case{"40", "$0.00", "Second digit of Value must be greater than 0"}}) {
        // Refused input returns $0.00 and puts the reason in refused. This covers any length other
        // than two (except "0"), the empty text included, and a second digit of 0.
        QString refused;
        EXPECT_EQ(Tec1350::ListingCapacityAmount(QLatin1String(c.Digits), &refused), QLatin1String(c.Amount))
            << c.Digits;
        EXPECT_EQ(refused, QLatin1String(c.Message)) << c.Digits;
    }
}

// Each case types into a fresh screen and clicks OK. A passing case leaves no message and no
// focused field; a refused one names the range and focuses the field at fault.
TEST_F(Tec1350SettingsTest, PlainScreensRefuseValuesOutOfTheirRangeNamingIt)
{
    using Texts = std::vector<std::pair<QString, QString>>;
    struct Case {
        const char *Cls, *Screen;
        Texts Typed;
        const char *Message, *Focus;
    };
    const Case cases[] = {
        {"tEcrPrgTec1350CaTax", "TfrmEcrPrgTec1350CaTax", {{"Taxable Amount", "99.99"}}, "", ""},
        {"tEcrPrgTec1350CaTax", "TfrmEcrPrgTec1350CaTax", {{"Taxable Amount", "0"}}, "", ""},
        {"tEcrPrgTec1350CaTax", "TfrmEcrPrgTec1350CaTax", {{"Taxable Amount", "100.00"}},
         "Non-taxable Limit Amount must be between $0.00 and $99.99", "Taxable Amount"},
        {"tEcrPrgTec1350CaTax", "TfrmEcrPrgTec1350CaTax", {{"Taxable Amount", "-0.01"}},
         "Non-taxable Limit Amount must be between $0.00 and $99.99", "Taxable Amount"},
        {"tEcrPrgTec1350Cash", "TfrmEcrPrgTec1350Cash", {{"Cash 1", "5"}, {"Cash 2", "10000"}},
         "Cash 2 must be between $0.00 and $9,999.99", "Cash 2"},
        {"tEcrPrgTec1350Other", "TfrmEcrPrgTec1350Other", {{"Drawer Wrng", "0"}},
         "Drawer Warning Time must be between 1 and 99", "Drawer Wrng"},
        {"tEcrPrgTec1350Other", "TfrmEcrPrgTec1350Other", {{"Reg No", "100"}},
         "Register No. must be between 0 and 99", "Reg No"},
        {"tEcrPrgTec1350Other", "TfrmEcrPrgTec1350Other", {{"VCPN", "100"}},
         "Vendor Coupon must be between $0.00 and $99.99", "VCPN"},
        {"tEcrPrgTec1350Other", "TfrmEcrPrgTec1350Other", {{"GST Rate", "100"}},
         "GST Rate must be between 0% and 99.99%", "GST Rate"},
        {"tEcrPrgTec1350Other", "TfrmEcrPrgTec1350Other", {{"GST Rate", "-1"}},
         "GST Rate must be between 0% and 99.99%", "GST Rate"},
        {"tEcrPrgTec1350Other", "TfrmEcrPrgTec1350Other", {{"GST Rate", "7.25"}, {"Reg No", "12"}}, "", ""},
    };
    for (const Case& c : cases) {
        const auto [message, focus] = Ok(c.Cls, c.Screen, c.Typed);
        // The first typed value is added to a failure so that cases of one screen can be told
        // apart.
        EXPECT_EQ(message, QLatin1String(c.Message)) << c.Screen << " " << c.Typed.front().second.toStdString();
        EXPECT_EQ(focus, QLatin1String(c.Focus)) << c.Screen;
    }
    // Refused OKs write nothing. Taxable Amount keeps the 0 of its last passing case although
    // "100.00" and "-0.01" were typed after it, and Cash 2 stays 0 because its only case was
    // refused. GST Rate 7.25 comes from the final case.
    EXPECT_EQ(One("tEcrPrgTec1350CaTax", "Taxable Amount"), "0");
    EXPECT_EQ(One("tEcrPrgTec1350Other", "GST Rate"), "7.25");
    EXPECT_EQ(One("tEcrPrgTec1350Cash", "Cash 2"), "0");
}

TEST_F(Tec1350SettingsTest, RatesAreWrittenIntoTheirNumberedRowsAndNegativesRefused)
{
    tEcrPrg& cur = Prg("tEcrPrgTec1350FrCur");
    {
        // Four rows, an upper limit of 9999.999999, and the message given when a line falls
        // outside 0 to that limit.
        Tec1350RateScreen s(cur.OpenPrgTable(), &cur, 4, 9999.999999, "Exchange Rate must be between 0 and 9999.999999");
        s.Activate();
        ASSERT_EQ(s.Rows(), 4);
        // The empty second line is later written as 0; the negative third line is refused.
        s.Lines = {"1.5", "", "-0.5", "2"};
        s.OkClick();
        EXPECT_EQ(ui.Messages, QStringList({"Exchange Rate must be between 0 and 9999.999999"}));
        // FocusLine counts from 1, so the third line is 3. Row 1 still reading 0 shows that the
        // refused OK wrote nothing.
        EXPECT_EQ(s.FocusLine, 3);
        EXPECT_EQ(At(cur, 1, "Rate"), "0");
        s.Lines[2] = "0.123456";
        s.OkClick();
        EXPECT_TRUE(s.CloseRequested());
    }
    // The accepted OK writes line n into the row numbered n.
    EXPECT_EQ(QStringList({At(cur, 1, "Rate"), At(cur, 2, "Rate"), At(cur, 3, "Rate"), At(cur, 4, "Rate")}),
              QStringList({"1.5", "0", "0.123456", "2"}));
    // The window: typed into the edits, refused out of range, OK by Enter.
    tEcrPrg& pct = Prg("tEcrPrgTec1350PrctRate");
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350PrctRate", pct.OpenPrgTable(), &pct, nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350Rates*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The percent rate window has two edits, and the second edit feeds row 2.
    ASSERT_EQ(w->Edits.size(), 2);
    ui.Messages.clear();
    w->Edits[1]->setFocus();
    // 100 is past the percent limit, so the message carries the field in brackets and the window
    // stays open.
    QTest::keyClicks(w->Edits[1], "100");
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_EQ(ui.Messages, QStringList({"Rate must be between 0% and 99.999% (% - Rate)"}));
    EXPECT_TRUE(w->isVisible());
    // Selecting all makes the typed 12.5 replace 100 instead of adding to it.
    w->Edits[1]->selectAll();
    QTest::keyClicks(w->Edits[1], "12.5");
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350PrctRate.png")));
    // Return in an edit acts as OK and closes the window.
    QTest::keyClick(w->Edits[1], Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(At(pct, 2, "Rate"), "12.5");
}

// The row is given 30 February, hour 24 and minute 75. The screen shows substitutes, and Cancel
// leaves the row as stored.
TEST_F(Tec1350SettingsTest, TheClockScreenMendsImpossibleTimesInItsControlsOnly)
{
    tEcrPrg& p = Prg("tEcrPrgTec1350DateTime");
    {
        TableCursor& t = p.OpenPrgTable();
        t.First();
        t.Edit();
        for (const auto& [f, v] : {std::pair{"Year", 2024}, {"Month", 2}, {"Day", 30}, {"Hour", 24}, {"Minute", 75},
                                   {"Computer", 1}})
            t.FieldByName(QLatin1String(f)).SetAsInteger(v);
        t.Post();
        t.Close();
    }
    {
        Tec1350DateTimeScreen s(p.OpenPrgTable(), &p);
        s.Activate();
        EXPECT_EQ(s.RegDate, QDate(2024, 6, 5)); // 30 February: today
        // Hour 24 and minute 75 give way to midnight.
        EXPECT_EQ(s.RegTime, QTime(0, 0));
        EXPECT_EQ(s.CompTime, QTime(17, 58));
        // Send follows the stored Computer value of 1.
        EXPECT_EQ(s.Send, 1);
        s.CancelClick();
    }
    // Only the controls were mended: the row still holds hour 24.
    EXPECT_EQ(One("tEcrPrgTec1350DateTime", "Hour"), "24");
    // The window: the radio group decides "Computer".
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350DateTime", p.OpenPrgTable(), &p, nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350DateTime*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // With Computer stored as 1, the Register button is the checked one and the computer date is
    // disabled.
    EXPECT_TRUE(w->rbRegister->isChecked());
    EXPECT_FALSE(w->dtpCompDate->isEnabled());
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350DateTime.png")));
    w->dtpRegTime->setTime(QTime(9, 41));
    QTest::mouseClick(w->rbComputer, Qt::LeftButton);
    // Escape cancels, so Computer stays 1 although the Computer button was clicked.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(One("tEcrPrgTec1350DateTime", "Computer"), "1");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->dtpRegTime->setTime(QTime(9, 41));
    w->rbComputer->setChecked(true);
    w->close(); // the close box saves as OK does
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
    // Saving with the Computer button checked stores Computer as 0. It also stores the time typed
    // into dtpRegTime and day 5 from the mended date.
    EXPECT_EQ(One("tEcrPrgTec1350DateTime", "Computer"), "0");
    EXPECT_EQ(One("tEcrPrgTec1350DateTime", "Hour"), "9");
    EXPECT_EQ(One("tEcrPrgTec1350DateTime", "Minute"), "41");
    EXPECT_EQ(One("tEcrPrgTec1350DateTime", "Day"), "5");
}

// The amount boxes follow the digits as in the listing capacity test. 34 in AL/TL shows $39.99 in
// the first box, and 47 in ALDP shows $49999.99 in the seventh.
TEST_F(Tec1350SettingsTest, TheOtherSettingsWindowShowsEachCapacitysAmount)
{
    tEcrPrg& p = Prg("tEcrPrgTec1350Other");
    {
        TableCursor& t = p.OpenPrgTable();
        t.First();
        t.Edit();
        t.FieldByName("AL/TL").SetAsInteger(34);
        t.FieldByName("ALDP").SetAsInteger(47);
        t.Post();
        t.Close();
    }
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350Other", p.OpenPrgTable(), &p, nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350Other*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->edtAmount[0]->text(), "$39.99");
    EXPECT_EQ(w->edtAmount[6]->text(), "$49999.99");
    EXPECT_EQ(w->edtAmount[1]->text(), "$0.00");
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350Other.png")));
    // hasFocus and Tab need the window to be the active one.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->edtDigits[1]->setFocus();
    w->edtDigits[1]->selectAll();
    QTest::keyClicks(w->edtDigits[1], "40");
    QTest::keyClick(w->edtDigits[1], Qt::Key_Tab);
    // A second digit of 0 is refused on leaving the box. The message names the capacity, and focus
    // stays in the box.
    EXPECT_EQ(ui.Messages, QStringList({"Second digit of Value must be greater than 0 (Check Tender)"}));
    EXPECT_TRUE(w->edtDigits[1]->hasFocus());
    w->edtDigits[1]->selectAll();
    QTest::keyClicks(w->edtDigits[1], "33");
    QTest::keyClick(w->edtDigits[1], Qt::Key_Tab);
    // 33 is accepted on leaving and its amount is shown at once; OK then writes it to Check.
    EXPECT_EQ(w->edtAmount[1]->text(), "$3.99");
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(One("tEcrPrgTec1350Other", "Check"), "33");
}

// The 1350 hourly range and message windows are the generic Tec windows, built over the 1350's
// tables.
TEST_F(Tec1350SettingsTest, HourlyRangesAndMessagesUseTheGenericScreensOverThe1350Rows)
{
    tEcrPrg& hr = Prg("tEcrPrgTec1350HrRange");
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350HrRange", hr.OpenPrgTable(), &hr, nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTecHrRange*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    HrRangeScreen& s = w->Ranges();
    s.SetTime(2, QTime(9, 0));
    s.SetTime(3, QTime(8, 0));
    // Slot 3 at 8:00 is earlier than slot 2 at 9:00, so leaving it is refused; 10:00 is accepted.
    EXPECT_FALSE(s.ExitSlot(3));
    EXPECT_EQ(ui.Messages, QStringList({"Time must be greater than previous times."}));
    s.SetTime(3, QTime(10, 0));
    EXPECT_TRUE(s.ExitSlot(3));
    w->close();
    // After closing, slot 3 is active, and slot 4, never set, is not.
    EXPECT_EQ(At(hr, 3, "Active"), "True");
    EXPECT_EQ(At(hr, 4, "Active"), "False");

    tEcrPrg& msg = Prg("tEcrPrgTec1350StrComMsg");
    std::unique_ptr<QDialog> m(CreatePrgScreen("TfrmEcrPrgTec1350StrComMsg", msg.OpenPrgTable(), &msg, nullptr));
    auto* mw = dynamic_cast<TfrmEcrPrgTecStrComMsg*>(m.get());
    ASSERT_NE(mw, nullptr);
    mw->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mw));
    // Edit index 4 is message row 5. The stored text is trimmed before comparing.
    ASSERT_EQ(mw->Edits.size(), 7);
    mw->Edits[4]->setText(QStringLiteral("THANK YOU"));
    QTest::mouseClick(mw->btnOK, Qt::LeftButton);
    EXPECT_EQ(At(msg, 5, "Message").trimmed(), "THANK YOU");
}
