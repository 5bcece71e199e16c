// The 1350's sale list screen: a PLU added at its sale price and stamped, a
// duplicate refused, the only item removed, and the searches by code and
// leading part of the name; then the window.

#include "Tec1350ScreensHome.h"

#include "models/tec1350/EcrPrgTec1350PLUSaleFm.h"

#include <QTableWidget>
#include <QTest>

namespace {

// Fixture that adds PLUs 12 and 30 and one sale list, number 1, running seven days from the test
// moment. The list's "List Items" field is left unset.
class Tec1350PLUSaleTest : public Tec1350ScreensHome {
protected:
    void SetUp() override
    {
        Tec1350ScreensHome::SetUp();
        AddPlu(12, "BREAD", 2.49);
        AddPlu(30, "MILK", 1.05);
        TableCursor& t = Sales().OpenPrgTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(1);
        t.FieldByName("List Name").SetAsString("WEEK");
        t.FieldByName("List Begin Date").SetAsDateTime(Tec1350TestMoment());
        t.FieldByName("List End Date").SetAsDateTime(Tec1350TestMoment() + 7);
        t.Post();
        t.Close();
    }
    tEcrPrg& Sales() { return Prg("tEcrPrgTec1350PLUSale"); }
    // Reads "List Items" of the first list row through a cursor of its own and splits it on CRLF.
    // A trailing CRLF leaves an empty last piece, which is dropped.
    QStringList Stored()
    {
        TableCursor c(Sales().OpenPrgTable().GetDatabase(), Sales().OpenPrgTable().TableName());
        c.Open();
        c.First();
        QStringList lines = c.FieldByName("List Items").AsString().split("\r\n");
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
};

} // namespace

TEST_F(Tec1350PLUSaleTest, APluIsAddedAtItsSalePriceStampedAndRemovedAgain)
{
    tEcrPrg& sale = Sales();
    PluSaleEditor s(sale.OpenPrgTable(), &sale, Tec1350::PluSaleList());
    // The clock is set before Activate so the stamps written on OK use the test clock.
    s.SetClock(&clock);
    s.Activate();
    ASSERT_NE(s.Plus(), nullptr);
    EXPECT_EQ(s.SearchOptions(), QStringList({"Code", "Name"}));
    // Find First: the leading part of the name, without regard to case.
    s.SearchIndex = 1;
    s.FindFirst("br");
    EXPECT_EQ(s.Plus()->FieldByName("Code").AsString(), "12");
    ui.Messages.clear();
    s.FindFirst("");
    EXPECT_EQ(ui.Messages, QStringList({"Searching value is blank"}));
    ui.Messages.clear();
    // "READ" lies inside "BREAD" but not at its start, so the name search finds nothing.
    s.FindFirst("READ");
    EXPECT_EQ(ui.Messages, QStringList({"Item Not Found"}));
    s.SearchIndex = 0;
    // Finding by code makes PLU 12 the current PLU, and Add takes that one.
    s.FindFirst("12");
    clock.AdvanceTo(Tec1350TestMoment() + 1.0);
    s.SalePrice = "1.5";
    s.Add();
    ui.Messages.clear();
    s.SalePrice = "1.25";
    // The second Add of PLU 12 is refused even with a different price; the first entry keeps
    // "$1.50".
    s.Add();
    EXPECT_EQ(ui.Messages, QStringList({"This PLU is already in the sale list."}));
    s.OkClick();
    // The stored layout is the item count, then code, name, regular price and sale price per item.
    // "1.5" was stored as "$1.50".
    EXPECT_EQ(Stored(), QStringList({"1", "12", "BREAD", "$2.49", "$1.50"}));
    TableCursor c(Plus().OpenPrgTable().GetDatabase(), Plus().OpenPrgTable().TableName());
    c.Open();
    ASSERT_TRUE(c.Locate("Code", {12}));
    // OK stamped PLU 12's DtModified with the clock's time after the one-day advance.
    EXPECT_DOUBLE_EQ(c.FieldByName("DtModified").AsDateTime(), Tec1350TestMoment() + 1.0);
    // The only item removed: the list stores no items.
    PluSaleEditor again(sale.OpenPrgTable(), &sale, Tec1350::PluSaleList());
    again.Activate();
    ASSERT_EQ(again.Items().size(), 1u);
    again.Remove(0);
    again.OkClick();
    // With no items only the count "0" is stored.
    EXPECT_EQ(Stored(), QStringList({"0"}));
}

TEST_F(Tec1350PLUSaleTest, TheWindowShowsTheListAndItsPlus)
{
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350PLUSale", Sales().OpenPrgTable(), &Sales(), nullptr));
    auto* w = dynamic_cast<TfrmPluSaleEditor*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The sale price "1.99999" is rounded to two decimals and stored as "$2.00".
    w->edtSalePrice->setText("1.99999");
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    const std::vector<PluSale::Item>& items = w->SaleScreen().Items();
    ASSERT_EQ(items.size(), 1u) << ui.Messages.join("|").toStdString();
    EXPECT_EQ(items[0].Sale, "$2.00");
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350PLUSale.png")));
    // Escape closes the window with no message.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
}
