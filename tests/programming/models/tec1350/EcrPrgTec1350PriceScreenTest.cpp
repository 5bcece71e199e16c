// The 1350's PLU price change screen: the codes and names offered, the old
// and new prices, the list's buttons and their refusals, and OK writing the
// prices into the PLUs with their stamps; then a price changed on the screen
// travels to the simulated register on a pseudo-terminal.

#include "Tec1350LineHome.h"
#include "Tec1350ScreensHome.h"

#include "models/tec1350/EcrPrgTec1350PLUPriceFM.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture over the price change program, with PLUs 12 and 30 added to the PLU table.
class Tec1350PriceScreenTest : public Tec1350ScreensHome {
protected:
    void SetUp() override
    {
        Tec1350ScreensHome::SetUp();
        AddPlu(12, "BREAD", 2.49);
        AddPlu(30, "MILK", 1.05);
    }
    tEcrPrg& Changes() { return Prg("tEcrPrgTec1350PLUPrice"); }
    std::unique_ptr<PriceChangeScreen> Open()
    {
        auto s = std::make_unique<PriceChangeScreen>(Changes().OpenPrgTable(), &Changes(), Tec1350PriceChangeSpec());
        s->Activate();
        return s;
    }
    // Lists the change table in its order as "code price". Prices use AsString, so 1.5 reads
    // "1.5", not "1.50".
    QStringList List()
    {
        QStringList out;
        TableCursor c(Changes().OpenPrgTable().GetDatabase(), Changes().OpenPrgTable().TableName());
        c.Open();
        for (c.First(); !c.Eof(); c.Next())
            out << c.FieldByName("Code").AsString() + " " + c.FieldByName("Price").AsString();
        return out;
    }
    // Returns an empty string when no PLU has the code.
    QString PluField(int code, const char* field)
    {
        TableCursor c(Plus().OpenPrgTable().GetDatabase(), Plus().OpenPrgTable().TableName());
        c.Open();
        return c.Locate("Code", {code}) ? c.FieldByName(QLatin1String(field)).AsString() : QString();
    }
};

} // namespace

TEST_F(Tec1350PriceScreenTest, CodesAndNamesComeFromThePlusAndShowTheirPrices)
{
    auto s = Open();
    // SelectCode takes an index into Codes: 2 is "12" and 3 is "30". Index 0, "0", has an empty
    // name.
    EXPECT_EQ(s->Codes(), QStringList({"0", "1", "12", "30"}));
    EXPECT_EQ(s->Names().mid(0, 1), QStringList({""}));
    EXPECT_EQ(s->Names()[2], "BREAD");
    EXPECT_EQ(s->Selected(), 0);
    EXPECT_EQ(s->OldPrice(), "$0.00");
    EXPECT_EQ(s->NewPrice, "$0.00");
    // RecordNum is the change table's row count as text.
    EXPECT_EQ(s->RecordNum(), "0");
    s->SelectCode(2);
    EXPECT_EQ(s->OldPrice(), "$2.49");
    EXPECT_EQ(s->NewPrice, "$2.49");
}

TEST_F(Tec1350PriceScreenTest, TheButtonsKeepOneRowACodeAndPricesInTheRegistersRange)
{
    auto s = Open();
    s->SelectCode(2);
    struct Case {
        const char* Price;
        const char* Message; // nullptr: added
    };
    // The range is $0.00 to $9999.99. "10000" is refused, and "$9999.99" is taken with its dollar
    // sign. "1" is in range but refused because code 12 is already listed.
    for (const Case& c : {Case{"10000", "Price must be between $0.00 and $9999.99."},
                          Case{"$9999.99", nullptr}, Case{"1", "PLU Code already in list."}}) {
        ui.Messages.clear();
        s->NewPrice = QLatin1String(c.Price);
        s->Add();
        EXPECT_EQ(ui.Messages, c.Message ? QStringList({QLatin1String(c.Message)}) : QStringList()) << c.Price;
    }
    EXPECT_EQ(List(), QStringList({"12 9999.99"}));
    s->SelectCode(3);
    s->NewPrice = "0";
    s->Add();
    // Adding PLU 30 makes two rows.
    EXPECT_EQ(s->RecordNum(), "2");
    // Update: the current row (30, moved to in the grid) to a code another
    // row holds is refused, to its own code changes the price only.
    s->SelectCode(2);
    // Last makes row 30 current. Updating it with code 12 selected is refused because row 12
    // already holds that code.
    s->Table().Last();
    s->NewPrice = "1.00";
    ui.Messages.clear();
    s->Update();
    EXPECT_EQ(ui.Messages, QStringList({"PLU Code already in list."}));
    s->SelectCode(3);
    s->NewPrice = "$0.99";
    // Updating row 30 with its own code changes only its price.
    s->Update();
    EXPECT_EQ(List(), QStringList({"12 9999.99", "30 0.99"}));
    // A price that is no number adds nothing.
    s->SelectCode(1);
    s->NewPrice = "abc";
    // A price that is not a number throws EConvertError from Add instead of showing a message, and
    // no row is added.
    EXPECT_THROW(s->Add(), EConvertError);
    EXPECT_EQ(s->RecordNum(), "2");
    s->SelectCode(2); // the list's row of PLU 12 becomes current
    // Delete removes the current row, and the selection moves to the remaining code 30.
    s->Delete();
    EXPECT_EQ(List(), QStringList({"30 0.99"}));
    EXPECT_EQ(s->SelectedCode(), "30");
    s->DeleteAll();
    EXPECT_EQ(s->RecordNum(), "0");
    EXPECT_EQ(s->Selected(), 0);
    s->Delete(); // nothing on an empty list
    EXPECT_EQ(List(), QStringList());
}

TEST_F(Tec1350PriceScreenTest, OkWritesThePricesIntoThePlusAndStampsThem)
{
    {
        TableCursor& t = Changes().OpenPrgTable();
        for (const auto& [code, price] : {std::pair{12, 1.5}, std::pair{77, 3.0}}) {
            t.Append();
            t.FieldByName("Code").SetAsInteger(code);
            t.FieldByName("Price").SetAsFloat(price);
            t.Post();
        }
    }
    clock.AdvanceTo(Tec1350TestMoment() + 1.0);
    auto s = Open();
    // On opening, the first change row is selected and its price is shown as the new price.
    EXPECT_EQ(s->SelectedCode(), "12");
    EXPECT_EQ(s->NewPrice, "$1.50");
    s->OkClick();
    // Code 77 is no PLU. It is reported, and OK still writes PLU 12.
    EXPECT_EQ(ui.Messages, QStringList({"Invalid PLU Code - 77"}));
    EXPECT_EQ(PluField(12, "Price"), "1.5");
    TableCursor c(Plus().OpenPrgTable().GetDatabase(), Plus().OpenPrgTable().TableName());
    c.Open();
    ASSERT_TRUE(c.Locate("Code", {12}));
    EXPECT_DOUBLE_EQ(c.FieldByName("DtModified").AsDateTime(), Tec1350TestMoment() + 1.0);
    ASSERT_TRUE(c.Locate("Code", {30}));
    // PLU 30 is not in the change list, so its older stamp stays.
    EXPECT_LT(c.FieldByName("DtModified").AsDateTime(), Tec1350TestMoment() + 1.0);
    // OK leaves the change table as it was.
    EXPECT_EQ(List(), QStringList({"12 1.5", "77 3"}));
}

TEST_F(Tec1350PriceScreenTest, TheWindowIsUsedWithKeysAndMouse)
{
    std::unique_ptr<QDialog> d(
        CreatePrgScreen("TfrmEcrPrgTec1350PLUPrice", Changes().OpenPrgTable(), &Changes(), nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350PLUPrice*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), "PLU Price Change");
    // Choosing a name chooses its code; the new price starts at the PLU's.
    w->edtName->setCurrentIndex(3);
    EXPECT_EQ(w->edtCode->currentText(), "30");
    EXPECT_EQ(w->edtOldPrice->text(), "$1.05");
    w->edtNewPrice->setFocus();
    w->edtNewPrice->selectAll();
    // The typed text replaces the selected text in the edit.
    QTest::keyClicks(w->edtNewPrice, "$1.15");
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    EXPECT_EQ(List(), QStringList({"30 1.15"}));
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350PLUPrice.png")));
    // Escape: the list stays as the buttons wrote it, the PLU as it was.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Escape wrote nothing to the PLUs.
    EXPECT_EQ(PluField(30, "Price"), "1.05");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Shown again, the window is still on code 30.
    EXPECT_EQ(w->edtCode->currentText(), "30");
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_EQ(PluField(30, "Price"), "1.15");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
}

using Tec1350PriceLineTest = Tec1350LineHome;

TEST_F(Tec1350PriceLineTest, APriceChangedOnTheScreenReachesTheRegister)
{
    tEcrPrg& plus = Prg("tEcrPrgTec1350PLU");
    tEcrPrg& changes = Prg("tEcrPrgTec1350PLUPrice");
    // All PLUs are stamped a day before the last sends. Only PLU 12, stamped by OK with the
    // current time, is newer than those sends, so PLU 30 is left out.
    const TDateTime before = Now() - 1.0;
    {
        TableCursor& t = plus.OpenPrgTable();
        t.First();
        t.Edit();
        t.FieldByName("DtModified").SetAsDateTime(before - 1.0);
        t.Post();
        for (int code : {12, 30}) {
            t.Append();
            t.FieldByName("Code").SetAsInteger(code);
            t.FieldByName("Name").SetAsString("P");
            t.FieldByName("Price").SetAsFloat(2.49);
            t.FieldByName("DtModified").SetAsDateTime(before - 1.0);
            t.Post();
        }
        t.Close();
    }
    plus.LastSnt = before;
    changes.LastSnt = before;
    {
        PriceChangeScreen s(changes.OpenPrgTable(), &changes, Tec1350PriceChangeSpec());
        s.Activate();
        s.SelectCode(s.Codes().indexOf("12"));
        s.NewPrice = "$1.50";
        s.Add();
        s.OkClick();
    }
    Reg().SetProgram("#", TecProgramReply("#", {QByteArray(24, char(0xA9))}, 7, PrgFramings::Tec1350.Header));
    link->driver.Start();
    ASSERT_EQ(link->Run(), MpmSuccessfull);
    // Sends the price change program to the register over the running link.
    ASSERT_EQ(Perform(tActnPrgSnd::StaticClass(), changes), MpmSuccessfull);
    // PLU 12 only, at 1.50: BCD code and price.
    EXPECT_EQ(DataRecords("\x0A"), QList<QByteArray>({Hex("00 12 00 01 50")}));
    // A successful send moves the program's LastSnt past the old value.
    EXPECT_GT(changes.LastSnt, before);
}
