// A value the checks of a program screen's OK refuse, typed into the screen
// and then stored by each key of the screen that stores the row (OK, Enter,
// Ctrl+O, the close box, Export and Import; on a one-row screen the arrows,
// Ctrl+N, Ctrl+P, Ctrl+S, Ctrl+F and Ctrl+L): every one refuses it once with
// OK's message, the text stays in its field with the focus, nothing is
// stored or exported, and Cancel then leaves without a word; corrected, the
// same key stores it. A PLU grid's Verify refuses a stored row that its
// detail screen refuses, so no such value reaches a register; a PLU number
// box that holds no number says so naming the box.

#include "GridWalkHome.h"
#include "PrgTableRows.h"
#include "SaveKeys.h"
#include "WmMessageBoxes.h"

#include "VantrelEdit.h"

#include <QClipboard>
#include <QFile>

namespace {

// A field of a screen, a text its OK refuses (and the message), a text it
// takes (and what the row then holds), over a row that OK takes otherwise.
struct OkCase {
    const char* Model;
    const char* Program;
    bool Detail; // the grid's detail screen, opened by its Detail button
    const char* Control;
    const char* Refused;
    const char* Message;
    const char* Good;
    const char* Field;
    const char* Stored;
    std::vector<std::pair<const char*, QVariant>> Row = {}; // the row made when the table has none
};

const OkCase kOkCases[] = {
    // The 1350's other settings and cash key prices: control screens.
    {"tEcrTec1350", "tEcrPrgTec1350Other", false, "edtRegNo", "100", "Register No. must be between 0 and 99", "12",
     "Reg No", "12"},
    {"tEcrTec1350", "tEcrPrgTec1350Cash", false, "edtCash1", "99999", "Cash 1 must be between $0.00 and $9,999.99",
     "9999.99", "Cash 1", "9999.99"},
    // The PLU detail screen of every family.
    {"tEcrTecFs2600", "tEcrPrgTecFs2600PLU", true, "edtSetMenu", "60", "Set Menu Number must be between 0 and 50", "50",
     "Set Menu", "50", {{"PLU Code", 11}, {"PLU Name", "PENCIL"}, {"Link Dept", 1}}},
    {"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28", true, "edtLogo", "30", "Logo must be between 0 and 26", "26", "Logo",
     "26", {{"PLU_Number", 11}, {"Name1", "PENCIL"}, {"Dept_Number", 1}, {"Mode", 0}, {"Flag", 10}, {"Discount_Type", 0}}},
    {"tEcrTec1350", "tEcrPrgTec1350PLU", true, "edtLinkDept", "50", "Link Dept must be between 1 and 40", "40",
     "Link Dept", "40", {{"Code", 11}, {"Name", "PENCIL"}, {"Link Dept", 1}}},
    {"tEcrTecFs1450", "tEcrPrgTecFs1450PLU", true, "edtLinkDept", "61", "Linked Dept. Code must be between 1 and 60",
     "60", "Link-Dept", "60", {{"PLU Code", 11}, {"PLU Name", "PENCIL"}, {"Link-Dept", 1}}},
    {"tEcrTecMA1535", "tEcrPrgTecMa1535PLU", true, "edtLinkPLU1", "51", "Link PLU1 must be between 0 and 50", "50",
     "Link PLU1", "50",
     {{"PLU Code", 11}, {"PLU Name", "PENCIL"}, {"Halo", 0}, {"Lalo", 0}, {"Wt Code", 0}}},
    // The detail screens that refused these keys already.
    {"tEcrTec1350", "tEcrPrgTec1350DP", true, "edtGP", "16", "Group No. must be between 0 and 15", "15", "GP", "15",
     {{"Code", 1}, {"Name", "DEPT1"}, {"LC", 0}}},
    // Vendors 0 to 39 each hold their number: the first keeps its own.
    {"tEcrTecSL9000V28", "tEcrPrgTecSL9000Vendor", true, "edtNumber", "40", "Vendor Number must be between 0 and 39",
     "0", "Vendor_Number", "0"},
};

class SaveKeysOkChecksWalk : public GridWalkHome {
protected:
    static void TypeInto(QWidget* control, const QString& text)
    {
        control->setFocus();
        auto* edit = qobject_cast<QLineEdit*>(control);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, ch, Qt::NoModifier);
    }
    static bool Within(QWidget* control, QWidget* w) { return w && (w == control || control->isAncestorOf(w)); }
    static QString FirstStored(tEcrPrg& p, const char* field)
    {
        TableCursor stored(ProgDatabaseName, p.DataTableName());
        stored.Open();
        stored.First();
        return stored.FieldByName(QLatin1String(field)).AsString();
    }
    // The file Export writes the program's table into.
    static QString ExportFile(tEcrPrg& p) { return ProgramExportsFolder() + QLatin1Char('/') + p.DataTableName() + ".txt"; }

    void Walk(const OkCase& c, SaveKey key)
    {
        SCOPED_TRACE(std::string(c.Program) + " " + c.Control + ", " + SaveKeyName(key));
        model = ModelOf(c.Model);
        tEcrPrg& p = Prg(c.Program);
        if (ProgramUseHome::Table(c.Program).IsEmpty() && !c.Row.empty())
            AddPrgRow(p, c.Row);
        const QStringList before = StoredPrgRows(p);
        QFile::remove(ExportFile(p));
        std::unique_ptr<QDialog> grid, own;
        QDialog* w = OpenPrgScreen(p, c.Detail, grid, own);
        ASSERT_TRUE(w);
        auto* control = w->findChild<QWidget*>(QLatin1String(c.Control));
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        ASSERT_TRUE(control && cancel);
        WmMessageBoxes boxes;
        boxes.FallBackTo = grid.get(); // the window behind, where there is one
        TypeInto(control, QString::fromUtf8(c.Refused));
        PressSaveKey(*w, key);
        boxes.Settle();
        EXPECT_EQ(boxes.Texts, QStringList{QString::fromUtf8(c.Message)}) << "OK's refusal, once";
        EXPECT_TRUE(w->isVisible()) << "a refused value keeps its screen";
        EXPECT_EQ(QApplication::activeWindow(), w);
        EXPECT_TRUE(Within(control, QApplication::focusWidget())) << "the focus is in the refused field";
        EXPECT_EQ(static_cast<QLineEdit*>(control)->text(), QString::fromUtf8(c.Refused)) << "the text stays";
        EXPECT_EQ(StoredPrgRows(p), before) << "nothing stored";
        EXPECT_FALSE(QFile::exists(ExportFile(p))) << "nothing exported";

        // Corrected, the same key stores it (Import then reads its file over it).
        if (key != SaveKey::CtrlI) {
            boxes.Texts.clear();
            TypeInto(control, QString::fromUtf8(c.Good));
            PressSaveKey(*w, key);
            boxes.Settle();
            EXPECT_EQ(boxes.Texts.filter(QStringLiteral("must be")), QStringList());
            EXPECT_EQ(FirstStored(p, c.Field), QLatin1String(c.Stored));
        } else if (w->isVisible()) {
            boxes.Texts.clear();
            QTest::mouseClick(cancel, Qt::LeftButton);
            boxes.Settle();
            EXPECT_FALSE(w->isVisible()) << "Cancel leaves";
            EXPECT_EQ(boxes.Texts, QStringList()) << "and checks nothing";
            EXPECT_EQ(StoredPrgRows(p), before) << "and stores nothing";
        }
        if (w->isVisible())
            QTest::mouseClick(cancel, Qt::LeftButton);
        if (grid)
            grid->close();
        grid.reset();
        own.reset();
        if (p.Table)
            p.Table->Close();
    }
};

} // namespace

TEST_F(SaveKeysOkChecksWalk, EveryKeyThatStoresARowRefusesWhatOkRefusesOnce)
{
    for (const OkCase& c : kOkCases) {
        model = ModelOf(c.Model);
        tEcrPrg& p = Prg(c.Program);
        if (ProgramUseHome::Table(c.Program).IsEmpty() && !c.Row.empty())
            AddPrgRow(p, c.Row);
        for (SaveKey key : SaveKeysOfScreen(p, c.Detail))
            Walk(c, key);
    }
}

namespace {

// A stored PLU with a value its detail screen refuses.
struct VerifyCase {
    const char* Model;
    const char* Field;
    int Value;
    const char* Message;
};

const VerifyCase kVerifyCases[] = {
    {"tEcrTecFs2600", "Set Menu", 60, "Set Menu Number must be between 0 and 50"},
    {"tEcrTecSL9000V28", "Logo", 30, "Logo must be between 0 and 26"},
    {"tEcrTec1350", "Link Dept", 50, "Link Dept must be between 1 and 40"},
    {"tEcrTecFs1450", "Link-Dept", 61, "Linked Dept. Code must be between 1 and 60"},
    {"tEcrTecMA1535", "Link PLU1", 51, "Link PLU1 must be between 0 and 50"},
};

} // namespace

TEST_F(SaveKeysOkChecksWalk, VerifyRefusesAStoredPluItsDetailScreenRefuses)
{
    for (const VerifyCase& c : kVerifyCases) {
        SCOPED_TRACE(c.Model);
        auto& plu = static_cast<TfrmPluGrid&>(Open(FamilyGridOf(c.Model)));
        // PAPER 22 holds it, as a file imported or an older version stored it.
        {
            TableCursor stored(ProgDatabaseName, prg->DataTableName());
            stored.Open();
            ASSERT_TRUE(stored.Locate(QLatin1String(family->Code), {22}));
            stored.Edit();
            stored.FieldByName(QLatin1String(c.Field)).SetAsInteger(c.Value);
            stored.Post();
        }
        // Blank fields filled with the register's defaults, which Verify would report first.
        ASSERT_TRUE(plu.PluScreen().Fill(plu.PluScreen().Spec().RegisterDefaults));
        ui.Messages.clear();
        QTest::mouseClick(plu.btnVerify, Qt::LeftButton);
        EXPECT_EQ(ui.Messages, QStringList{QLatin1String(c.Message)});
        EXPECT_EQ(Table().FieldByName(QLatin1String(family->Code)).AsInteger(), 22) << "the PLU refused is current";
        window->close();
    }
}

namespace {

// A family's PLU number box: on the detail screen, or below the grid.
struct BoxCase {
    const char* Model;
    bool Detail;
    const char* Box;
    const char* Label;
};

const BoxCase kBoxCases[] = {
    {"tEcrTecFs1450", true, "edtPLUCode", "PLU Code"},   {"tEcrTec1350", true, "edtPLUCode", "PLU Code"},
    {"tEcrTecFs2600", true, "edtPLUCode", "PLU Code"},   {"tEcrTecSL9000V28", true, "edtPLUNumber", "PLU Number"},
    {"tEcrTecFs1450", false, "edtPLU", "PLU Code"},      {"tEcrTecMA1535", false, "edtPLU", "PLU Code"},
    {"tEcrTecSL9000V28", false, "edtPLU", "PLU Number"},
};

} // namespace

// Pasted text that is no number: Enter and Tab refuse it naming the box,
// once; the box keeps it and the focus, and no PLU is found or begun.
TEST_F(SaveKeysOkChecksWalk, APluNumberBoxRefusesATextThatIsNoNumberNamingTheBox)
{
    for (const BoxCase& c : kBoxCases)
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(std::string(c.Model) + " " + c.Box + (enter ? ", Enter" : ", Tab"));
            Open(FamilyGridOf(c.Model));
            QDialog* w = window.get();
            if (c.Detail) {
                QTest::mouseClick(window->btnDetail, Qt::LeftButton);
                w = window->DetailForm;
                ASSERT_TRUE(w && w->isVisible());
                Activate(*w);
            }
            auto* box = w->findChild<TVantrelEdit*>(QLatin1String(c.Box));
            ASSERT_TRUE(box && box->isEnabled());
            QApplication::clipboard()->setText(QStringLiteral("4X"));
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            ui.Messages.clear();
            QTest::keyClick(box, enter ? Qt::Key_Return : Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("'4X' is not a valid %1").arg(QLatin1String(c.Label))});
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), QStringLiteral("4X"));
            EXPECT_EQ(StoredCount(), 2) << "no PLU begun";
            if (w != window.get())
                w->close();
            window->close();
        }
}
