// The FS 2600's descriptor screens driven through their windows: the
// financial report items (descriptor 92 edits row 93, row 92 and the rows
// past the list untouched) and the print line items (symbols packed at fixed
// columns of a row, each descriptor within its length, skipped rows and the
// rows past the list untouched), rows found by number in any order, missing
// ones created. Both windows are rendered to PNGs in the build folder.

#include "Fs2600PrgHome.h"
#include "Fs2600ScreenUse.h"

#include "EcrPrgMntWidgets.h"
#include "PrintLineNames.h"
#include "models/fs2600/EcrPrgTecFs2600DescrFm.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <map>

namespace {

// Fixture for both descriptor windows; SetUp installs the program screens so CreatePrgScreen can
// build a window from a class name, and ui gathers what the screens report, checked through
// ui.Messages.
class Fs2600Descriptors : public Fs2600PrgHome {
protected:
    void SetUp() override
    {
        Fs2600PrgHome::SetUp();
        InstallProgramScreens();
    }
    // Rows numbered as given (in that order), each named by `name`.
    void setNames(tEcrPrg& p, const std::vector<int>& numbers, const std::function<QString(int)>& name)
    {
        TableCursor& t = p.OpenPrgTable();
        // Emptying first leaves only the given numbers, appended and posted one by one in the
        // order passed, e.g. 150 down to 1 in the print line test.
        t.EmptyTable();
        for (int n : numbers) {
            t.Append();
            t.FieldByName("Number").SetAsInteger(n);
            t.FieldByName("Name").SetAsString(name(n));
            t.Post();
        }
        t.Close();
    }
    std::map<int, QString> names(tEcrPrg& p)
    {
        // Reads through a second cursor on the same table and keys names by Number, so row order
        // doesn't matter; a duplicate number would keep the last name read.
        TableCursor t(p.OpenPrgTable().DatabaseName(), p.Table->TableName());
        t.Open();
        std::map<int, QString> out;
        for (t.First(); !t.Eof(); t.Next())
            out[t.FieldByName("Number").AsInteger()] = t.FieldByName("Name").AsString();
        p.Table->Close();
        return out;
    }
    std::unique_ptr<TfrmPrintLineNames> open(tEcrPrg& p)
    {
        TableCursor& t = p.OpenPrgTable();
        // If the built window is not a TfrmPrintLineNames the cast gives null, the EXPECT fails
        // and the empty pointer goes back for the caller's ASSERT.
        QDialog* w = CreatePrgScreen(p.MaintFormClass()->ClassName(), t, &p, nullptr);
        std::unique_ptr<TfrmPrintLineNames> owned(dynamic_cast<TfrmPrintLineNames*>(w));
        EXPECT_TRUE(owned);
        if (owned) {
            owned->show();
            QApplication::setActiveWindow(owned.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(owned.get()));
        }
        return owned;
    }
    // Descriptor `entry` (from 1) chosen with a click in the list.
    static void choose(TfrmPrintLineNames& w, int entry)
    {
        // Entries count from 1 and list rows from 0, so entry 92 is row 91; scrolling comes first
        // because the click lands on the center of the item's visible rect.
        QListWidgetItem* item = w.lbxSysDescriptor->item(entry - 1);
        w.lbxSysDescriptor->scrollToItem(item);
        QTest::mouseClick(w.lbxSysDescriptor->viewport(), Qt::LeftButton, {},
                          w.lbxSysDescriptor->visualItemRect(item).center());
        // A failing ASSERT here returns from this helper only, not from the calling test.
        ASSERT_EQ(w.lbxSysDescriptor->currentRow(), entry - 1);
    }
    static void type(TfrmPrintLineNames& w, const QString& text) { Fs2600ScreenUse::TypeInto(w.edtDescriptor, text); }
    static void render(QWidget& w, const char* name) { Fs2600ScreenUse::Render(w, name); }
    RecordingUi ui;
};

std::vector<int> numbers(int first, int last)
{
    std::vector<int> out;
    for (int n = first; n <= last; ++n)
        out.push_back(n);
    return out;
}

} // namespace

TEST_F(Fs2600Descriptors, PrintLineSymbolsArePackedAtTheirColumnsAndOtherRowsKept)
{
    tEcrPrg& prt = Prg("tEcrPrgTecFs2600PrtLineItem");
    EXPECT_EQ(prt.MaintFormClass()->ClassName(), "TfrmEcrPrgTecFs2600PrtLineItem");
    // 150 rows, last first, so nothing is found by its place.
    std::vector<int> rows = numbers(1, 150);
    std::reverse(rows.begin(), rows.end());
    // Row 8 packs "#1", "C:", "T:" and row 7 packs "@", "$", "QTY"; every other row is "ROW n".
    setNames(prt, rows, [](int n) {
        return n == 8 ? QStringLiteral("#1C:T:") : n == 7 ? QStringLiteral("@$QTY") : QStringLiteral("ROW %1").arg(n);
    });
    const std::map<int, QString> before = names(prt);
    {
        const auto w = open(prt);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), "Print Line Item Name");
        // Fewer entries than the table's 150 rows; the final loop checks that rows no entry edits
        // come back as they were.
        ASSERT_EQ(w->lbxSysDescriptor->count(), 103);
        EXPECT_EQ(w->lbxSysDescriptor->item(88)->text(),
                  "Data Lack caused by Transaction Buffer \"Full\" (Used for the EJ Transmission History Report)");
        // Row 7 "@$QTY" appears as entries 7, 8, 9 showing "@", "$", "QTY" with limits 1, 1, 4;
        // row 8 as entries 10 to 12, two each; entry 17 is the part past the end of "ROW 10", so
        // it is empty.
        struct Shown {
            int Entry;
            const char* Text;
            int Limit;
        };
        // Entries of split rows show their parts; whole rows their names.
        for (const Shown s : {Shown{7, "@", 1}, Shown{8, "$", 1}, Shown{9, "QTY", 4}, Shown{10, "#1", 2},
                              Shown{11, "C:", 2}, Shown{12, "T:", 2}, Shown{13, "ROW 9", 2}, Shown{14, "RO", 2},
                              Shown{16, "10", 2}, Shown{17, "", 2}, Shown{18, "ROW 13", 8}, Shown{32, "ROW 31", 8},
                              Shown{57, "ROW 72", 8}, Shown{101, "ROW 119", 6}, Shown{103, "ROW 121", 12}}) {
            SCOPED_TRACE(s.Entry);
            choose(*w, s.Entry);
            EXPECT_EQ(w->edtDescriptor->text(), s.Text);
            EXPECT_EQ(w->Names().Limit(), s.Limit);
        }
        render(*w, "Fs2600PrtLineItem");
        // The arrow keys walk the list; a double click chooses as one click does.
        choose(*w, 9);
        // From entry 9, Down reaches entry 10 ("#1") and two Ups entry 8 ("$"): moving the current
        // row loads the edit as a click does.
        QTest::keyClick(w->lbxSysDescriptor, Qt::Key_Down);
        EXPECT_EQ(w->edtDescriptor->text(), "#1");
        QTest::keyClick(w->lbxSysDescriptor, Qt::Key_Up);
        QTest::keyClick(w->lbxSysDescriptor, Qt::Key_Up);
        EXPECT_EQ(w->edtDescriptor->text(), "$");
        // Item 11 is entry 12, row 8's third part "T:".
        QListWidgetItem* twelve = w->lbxSysDescriptor->item(11);
        QTest::mouseDClick(w->lbxSysDescriptor->viewport(), Qt::LeftButton, {},
                           w->lbxSysDescriptor->visualItemRect(twelve).center());
        EXPECT_EQ(w->edtDescriptor->text(), "T:");
        EXPECT_TRUE(w->isVisible());

        choose(*w, 11);
        // Each text is kept for its entry when the selection moves on, so the edits to entries 11,
        // 8, 7, 9 and 103 all reach the table on OK.
        type(*w, "K");
        choose(*w, 8);
        type(*w, "");
        choose(*w, 7);
        type(*w, "**"); // the edit takes one character
        EXPECT_EQ(w->edtDescriptor->text(), "*");
        choose(*w, 9);
        type(*w, "ITEMS"); // four
        EXPECT_EQ(w->edtDescriptor->text(), "ITEM");
        choose(*w, 103);
        type(*w, QString::fromUtf8("FIN ÉTÉ"));
        // OK writes and closes; the block's end deletes the window before the rows are read.
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }
    std::map<int, QString> after = names(prt);
    // "#1" stays at columns 0-1, "K" padded to its two columns at 2-3, "T:" at 4-5, then blanks to
    // 12 characters.
    EXPECT_EQ(after[8], "#1K T:      ");
    // "*" at column 0, the cleared "$" a blank at 1, "ITEM" cut to four at 2-5, blanks to 12.
    EXPECT_EQ(after[7], "* ITEM      ");
    // A whole row, stored as typed without padding; its accented letters pass, unlike the Cyrillic
    // text refused in the last test.
    EXPECT_EQ(after[121], QString::fromUtf8("FIN ÉTÉ"));
    // The other split rows, unchanged but for their blanks.
    for (int n : {10, 15, 28, 29, 30}) {
        // "ROW 10" must come back as "ROW 10" and six blanks; each checked row is erased so the
        // last loop sees only the rest.
        EXPECT_EQ(after[n], before.at(n).leftJustified(12)) << "row " << n;
        after.erase(n);
    }
    after.erase(8);
    after.erase(7);
    after.erase(121);
    // With the edited rows removed too, every remaining row, including those no entry reaches,
    // must equal its name before the window opened.
    for (const auto& [n, name] : after)
        EXPECT_EQ(name, before.at(n)) << "row " << n;
}

TEST_F(Fs2600Descriptors, FinancialEntry92EditsRow93AndMissingRowsAreCreated)
{
    tEcrPrg& fin = Prg("tEcrPrgTecFs2600FinRptItem");
    EXPECT_EQ(fin.MaintFormClass()->ClassName(), "TfrmEcrPrgTecFs2600FinRptItem");
    // Rows 1 to 130 but 50, out of order.
    std::vector<int> rows = numbers(51, 130);
    // 51 to 130, then 1 to 49: the table's order differs from the numbers and row 50 does not
    // exist.
    for (int n = 1; n < 50; ++n)
        rows.push_back(n);
    setNames(fin, rows, [](int n) { return QStringLiteral("FIN %1").arg(n); });
    {
        const auto w = open(fin);
        ASSERT_TRUE(w);
        // 97 entries against 129 rows; entries 91, 92 and 97 show rows 91, 93 and 98.
        ASSERT_EQ(w->lbxSysDescriptor->count(), 97);
        EXPECT_EQ(w->lbxSysDescriptor->item(91)->text(), "Combo Sales Total");
        EXPECT_EQ(w->edtDescriptor->text(), "FIN 1");
        choose(*w, 50);
        // Entry 50 has no row, so the edit is empty.
        EXPECT_EQ(w->edtDescriptor->text(), "");
        type(*w, "LOANS");
        choose(*w, 91);
        EXPECT_EQ(w->edtDescriptor->text(), "FIN 91");
        choose(*w, 92);
        EXPECT_EQ(w->edtDescriptor->text(), "FIN 93");
        EXPECT_EQ(w->edtDescriptor->maxLength(), 12);
        type(*w, "COMBO TOTAL");
        choose(*w, 97);
        EXPECT_EQ(w->edtDescriptor->text(), "FIN 98");
        render(*w, "Fs2600FinRptItem");
        // Escape first: nothing is written.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    // Escape created no row 50 though "LOANS" was typed for it.
    EXPECT_EQ(names(fin).count(50), 0u);
    {
        const auto w = open(fin);
        ASSERT_TRUE(w);
        choose(*w, 50);
        type(*w, "LOANS");
        choose(*w, 92);
        type(*w, "COMBO TOTAL");
        w->close(); // the close box is OK
        EXPECT_FALSE(w->isVisible());
    }
    const std::map<int, QString> after = names(fin);
    // The missing row 50 is created with the typed name.
    EXPECT_EQ(after.at(50), "LOANS");
    EXPECT_EQ(after.at(93), "COMBO TOTAL");
    // Entry 92 edits row 93, so row 92 keeps its name.
    EXPECT_EQ(after.at(92), "FIN 92");
    for (int n = 99; n <= 130; ++n)
        EXPECT_EQ(after.at(n), QStringLiteral("FIN %1").arg(n));
    // The 129 rows given plus the created row 50.
    EXPECT_EQ(after.size(), 130u);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
}

TEST_F(Fs2600Descriptors, ATextTheRegisterCannotPrintIsRefusedAndNothingIsWritten)
{
    tEcrPrg& prt = Prg("tEcrPrgTecFs2600PrtLineItem");
    setNames(prt, numbers(1, 150), [](int n) { return QStringLiteral("ROW %1").arg(n); });
    const auto w = open(prt);
    ASSERT_TRUE(w);
    choose(*w, 2);
    type(*w, QString::fromUtf8("ИТОГО"));
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    // OK refuses the Cyrillic text: the window stays open with exactly one message.
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].contains("Cash Tendered in transactions")) << ui.Messages[0].toStdString();
    // The refused entry, 2, stays selected.
    EXPECT_EQ(w->lbxSysDescriptor->currentRow(), 1);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Escape after the refusal writes nothing.
    EXPECT_EQ(names(prt).at(2), "ROW 2");
}
