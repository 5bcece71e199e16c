// The keyboard designer on a new machine. Every keyboard of every model,
// opened in the real designer window and closed again without a change,
// twice over: the designer refuses no key while it loads (no "No room for
// this button here" before the user has done anything), and every keyboard
// shows the same keys the second time (closing one keyboard loses no key of
// another that shares its rows). A key refused where it would stand keeps
// its dialog open with what was typed, and the refusal names the cell.

#include "KeyboardScreens.h"
#include "ModalDriver.h"
#include "ModelLibraries.h"
#include "NewPEPFm.h"
#include "PresetKeyboard.h"
#include "ProgramUseHome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class RecordedPrompts : public IKeyboardPrompts {
public:
    void Refuse(const QString& text, const QString& caption) override { Refusals << caption + ": " + text; }
    bool Confirm(const QString&) override { return false; }
    QStringList Refusals;
};

// The real designer window, closed as soon as it has loaded its layout;
// what it showed, a line a cell: the key starting there (type, function,
// caption, colour) or the cell covered by a key or empty.
class OpenAndCloseDesigner : public IKeyboardDesigner {
public:
    OpenAndCloseDesigner() { m_previous = SetKeyboardDesigner(this); }
    ~OpenAndCloseDesigner() override { SetKeyboardDesigner(m_previous); }
    void ShowKeyboard(const TKeyboardShape& shape, const TFunctionKeyList& functions, TLayoutList& layout) override
    {
        TKeyboard window(shape, functions, layout, &Prompts);
        Shown.clear();
        for (int g = 0; g < window.Model().GridCount(); ++g)
            for (int col = 0; col < shape.Cols(g); ++col)
                for (int row = 0; row < shape.Rows(g); ++row) {
                    const TDesignerKey* key = window.Model().KeyAtCell(g, col, row);
                    if (!key)
                        Shown << QStringLiteral("%1,%2,%3 empty").arg(g).arg(col).arg(row);
                    else if (key->Col != col || key->Row != row)
                        Shown << QStringLiteral("%1,%2,%3 covered").arg(g).arg(col).arg(row);
                    else
                        Shown << QStringLiteral("%1,%2,%3 type %4 function %5 \"%6\" %7")
                                     .arg(g)
                                     .arg(col)
                                     .arg(row)
                                     .arg(key->Props.BtnType)
                                     .arg(key->Props.FunctionIndex)
                                     .arg(key->Props.Caption, key->Props.Color.name());
                }
        ++Opened;
        window.show();
        window.close();
    }
    RecordedPrompts Prompts;
    QStringList Shown;
    int Opened = 0;

private:
    IKeyboardDesigner* m_previous = nullptr;
};

const QString kNoKeysYet = QStringLiteral("The keyboard has no keys yet: receive it from the register first.");

class KeyboardViewWalk : public ProgramUseHome {
protected:
    // A field of the keyboard row "Number" n, as stored.
    static QString KeyRow(tEcrPrg& keys, int n, const char* field)
    {
        TableCursor t(ProgDatabaseName, keys.DataTableName());
        t.Open();
        return t.Locate(QStringLiteral("Number"), {n}) ? t.FieldByName(QLatin1String(field)).AsString()
                                                       : QStringLiteral("(none)");
    }
};

} // namespace

TEST_F(KeyboardViewWalk, EveryKeyboardOfANewMachineOpensWithoutARefusalAndShowsItsKeysAgain)
{
    OpenAndCloseDesigner designer;
    for (const KeyboardScreen& s : kKeyboardScreens) {
        SCOPED_TRACE(s.Model);
        std::unique_ptr<tEcr> ecr = ModelOf(s.Model);
        tEcrPrg* keys = tEcr::FindPrgByClass(ecr.get(), QLatin1String(s.Program));
        ASSERT_NE(keys, nullptr) << s.Program;
        std::unique_ptr<QDialog> w = OpenKeyboardScreen(*keys);
        ASSERT_NE(w, nullptr);
        const std::vector<QPushButton*> buttons = KeyboardButtons(*w, s);
        ASSERT_FALSE(buttons.empty());
        std::map<QString, QStringList> first;
        for (int pass = 1; pass <= 2; ++pass)
            for (QPushButton* b : buttons) {
                // Each paper size of a view with two.
                const QList<QRadioButton*> papers = w->findChildren<QRadioButton*>();
                for (int paper = 0; paper < std::max<int>(1, int(papers.size())); ++paper) {
                    if (!papers.isEmpty())
                        papers[paper]->click();
                    const QString view = b->text() + (papers.isEmpty() ? QString() : papers[paper]->text());
                    SCOPED_TRACE(QStringLiteral("pass %1, %2").arg(pass).arg(view).toStdString());
                    designer.Prompts.Refusals.clear();
                    ui.Messages.clear();
                    const int opened = designer.Opened;
                    b->click();
                    if (!s.NewMachineHasKeys) {
                        EXPECT_EQ(ui.Messages, QStringList{kNoKeysYet});
                        continue;
                    }
                    EXPECT_GT(designer.Opened, opened);
                    EXPECT_EQ(ui.Messages, QStringList());
                    EXPECT_EQ(designer.Prompts.Refusals, QStringList());
                    if (pass == 1)
                        first[view] = designer.Shown;
                    else
                        EXPECT_EQ(designer.Shown, first[view]) << "the keys shown the first time";
                }
            }
        w->close();
        for (int i = 1; i <= ecr->PrgCount(); ++i)
            if (ecr->Prg(i)->Table)
                ecr->Prg(i)->Table->Close();
    }
}

TEST_F(KeyboardViewWalk, AKeyRefusedWhereItStandsKeepsItsDialogAndSaysWhichCellIsTaken)
{
    // The FS 2600's level 1 on a new machine: every cell holds a key of its
    // own, white and without a caption but for the digits.
    IKeyboardDesigner* previous = RegisterKeyboardDesigner(); // the real window and its message boxes
    std::unique_ptr<tEcr> ecr = ModelOf("tEcrTecFs2600");
    tEcrPrg* keys = tEcr::FindPrgByClass(ecr.get(), QStringLiteral("tEcrPrgTecFs2600Sfkc"));
    ASSERT_NE(keys, nullptr);
    std::unique_ptr<QDialog> owner = OpenKeyboardScreen(*keys);
    auto* w = dynamic_cast<TfrmPresetKeyboard*>(owner.get());
    ASSERT_NE(w, nullptr);

    QString refusal, titleAfter, functionAfter;
    bool stayedOpen = false;
    WhenModal<TKeyboard>([&](TKeyboard* k) {
        TDesignerKey* first = k->Model().KeyAtCell(0, 0, 0);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(k->Model().KeyAtCell(0, 1, 0), nullptr) << "the next cell holds a key too";
        WhenModal<TButtonType>([&](TButtonType* d) {
            QTest::keyClicks(d->edTitle, "SALAD");
            d->cbFunctions->setCurrentIndex(d->cbFunctions->findText("CHECK"));
            d->cbType->setCurrentIndex(pkDualHorizontal);
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                refusal = box->windowTitle() + ": " + box->text();
                QApplication::setActiveWindow(box); // the box takes the focus
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            stayedOpen = d->isVisible();
            titleAfter = d->edTitle->text();
            functionAfter = d->cbFunctions->currentText();
            // A single key fits: what was typed is applied.
            d->cbType->setCurrentIndex(pkSingle);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::mouseDClick(k->KeyCap(first), Qt::LeftButton, {}, QPoint(5, 5));
        k->close();
    });
    QTest::mouseClick(w->ViewButtons[0], Qt::LeftButton); // "Level 1"
    SetKeyboardDesigner(previous);

    EXPECT_EQ(refusal, "ERROR!: No room for this button here: the cell in column 2, row 1 holds another key.");
    EXPECT_TRUE(stayedOpen) << "the Button Type dialog stays open";
    EXPECT_EQ(titleAfter, "SALAD");
    EXPECT_EQ(functionAfter, "CHECK");
    EXPECT_EQ(KeyRow(*keys, 1, "Title"), "SALAD");
    EXPECT_EQ(KeyRow(*keys, 1, "Code"), "77");
    EXPECT_EQ(KeyRow(*keys, 1, "BtnType"), "0");
    w->close();
    keys->Table->Close();
}
