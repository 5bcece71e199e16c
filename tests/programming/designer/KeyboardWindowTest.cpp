// The designer window and its dialogs offscreen: a two-grid layout, a key
// dragged between the grids, the property dialog closed by OK, Cancel and
// its close box, zoom, used keys, printing to PDF, and the layout written
// back on close. Each window is rendered to a PNG in the build folder.

#include "ModalDriver.h"
#include "NewPEPFm.h"
#include "Poppler.h"
#include "QtPrinters.h"
#include "ScriptedKeyboard.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct WindowPrompts : IKeyboardPrompts {
    QStringList Said;
    void Refuse(const QString& text, const QString& caption) override { Said << caption + ": " + text; }
    bool Confirm(const QString& text) override
    {
        Said << text;
        return true;
    }
};

void SavePng(QWidget& w, const QString& name)
{
    w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/designer-%1.png").arg(name));
}

// 3 x 2 and 2 x 2 cells of 0.666 x 0.5 inch, column by column; "Cash" at the
// first cell, "Café Ωμέγα" (beyond Latin-1) on a dual key at column 1,
// row 1, and nothing in the second grid.
class KeyboardWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        shape = FlatKeyboardShape(3, 2, 2, 2);
        for (const char* t : {"Cash", "Check", "Void"}) {
            functions.push_back(std::make_unique<TFunctionKey>());
            functions.back()->Title = t;
            functionList.emplace_back(t, functions.back().get());
        }
        for (int i = 0; i < shape.CellCount(); ++i) {
            records.push_back(std::make_unique<TButtonProps>());
            layout.emplace_back(QString(), records.back().get());
        }
        records[0]->BtnType = pkSingle;
        records[0]->Title = "Cash";
        records[0]->FunctionIndex = 0;
        records[0]->Color = QColor(0xFF, 0xE0, 0x80);
        records[3]->BtnType = pkDualHorizontal; // column 1, row 1
        records[3]->Title = QString::fromUtf8("Café Ωμέγα");
        records[3]->FunctionIndex = 2;
    }
    TKeyboardShape shape;
    std::vector<std::unique_ptr<TFunctionKey>> functions;
    TFunctionKeyList functionList;
    std::vector<std::unique_ptr<TButtonProps>> records;
    TLayoutList layout;
    WindowPrompts prompts;
};

// Presses a key cap and drags it to a cell of a grid view.
void DragTo(TPepBtn* cap, TKeyGridView* grid, int col, int row)
{
    const QPoint start(5, 5);
    const QRect cell = grid->Field().CellRect(col, row);
    const QPoint target = cap->mapFromGlobal(grid->mapToGlobal((cell.topLeft() + QPoint(10, 10)) * grid->Zoom()));
    QTest::mousePress(cap, Qt::LeftButton, {}, start);
    QTest::mouseMove(cap, start + QPoint(20, 0));
    QTest::mouseMove(cap, target);
    QTest::mouseRelease(cap, Qt::LeftButton, {}, target);
}

} // namespace

TEST_F(KeyboardWindow, DragBetweenGridsThenCloseWritesTheLayoutBack)
{
    TKeyboard window(shape, functionList, layout, &prompts);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Keyboard");
    SavePng(window, "keyboard");
    TKeyboardModel& m = window.Model();
    ASSERT_EQ(m.Keys(0).size(), 2u);
    EXPECT_EQ(window.GridView(0)->width(), 3 * 45 + 1);

    TDesignerKey* cash = m.KeyAtCell(0, 0, 0);
    DragTo(window.KeyCap(cash), window.GridView(1), 1, 1);
    QApplication::processEvents();
    EXPECT_EQ(m.Keys(0).size(), 1u);
    ASSERT_EQ(m.Keys(1).size(), 1u);
    EXPECT_EQ(m.Keys(1)[0]->Props.Caption, "Cash");

    // The dual key dragged to the last column is refused and stays.
    TDesignerKey* dual = m.KeyAtCell(0, 1, 1);
    DragTo(window.KeyCap(dual), window.GridView(0), 2, 0);
    QApplication::processEvents();
    EXPECT_EQ(dual->Col, 1);
    EXPECT_EQ(dual->Row, 1);
    SavePng(window, "keyboard-dragged");

    window.close(); // the close box
    EXPECT_EQ(records[0]->Title, "Unused");
    EXPECT_EQ(records[3]->Title, QString::fromUtf8("Café Ωμέγα"));
    EXPECT_EQ(records[3]->BtnType, pkDualHorizontal);
    EXPECT_EQ(records[5]->Title, "second key");
    const int grid2Cell11 = 6 + 1 * 2 + 1;
    EXPECT_EQ(records[grid2Cell11]->Title, "Cash");
    EXPECT_EQ(records[grid2Cell11]->FunctionIndex, 0);
    EXPECT_EQ(records[grid2Cell11]->Color, QColor(0xFF, 0xE0, 0x80));
    EXPECT_TRUE(prompts.Said.isEmpty()) << prompts.Said.join(" | ").toStdString();
}

TEST_F(KeyboardWindow, PropertyDialogAppliesOnOkAndCloseBoxButNotOnCancel)
{
    TKeyboard window(shape, functionList, layout, &prompts);
    window.show();
    TKeyboardModel& m = window.Model();
    TDesignerKey* cash = m.KeyAtCell(0, 0, 0);

    // A click on an empty cell of grid 2, OK: a new key.
    WhenModal<TButtonType>([](TButtonType* d) {
        EXPECT_EQ(d->windowTitle(), "Button Type");
        EXPECT_EQ(d->cbType->currentText(), "Single");
        EXPECT_EQ(d->cbFunctions->count(), 3);
        EXPECT_EQ(d->Preview->geometry(), QRect(251, 72, 30, 25));
        d->edTitle->setText(QString::fromUtf8("Zähler €"));
        d->cbFunctions->setCurrentIndex(1);
        SavePng(*d, "button-type");
        d->btnOK->click();
    });
    window.CellClicked(1, 0, 0);
    ASSERT_EQ(m.Keys(1).size(), 1u);
    EXPECT_EQ(m.Keys(1)[0]->Props.Caption, QString::fromUtf8("Zähler €"));
    EXPECT_EQ(m.Keys(1)[0]->Props.FunctionIndex, 1);

    // Cancel leaves the key as it was.
    WhenModal<TButtonType>([](TButtonType* d) {
        d->edTitle->setText("Never");
        d->btnCancel->click();
    });
    QTest::mouseDClick(window.KeyCap(cash), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(cash->Props.Caption, "Cash");
    WhenModal<TButtonType>([](TButtonType* d) {
        d->edTitle->setText("Never");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    window.ShowModify(cash);
    EXPECT_EQ(cash->Props.Caption, "Cash") << "Escape cancels";
    EXPECT_TRUE(m.UsedKeys().empty());

    // The close box applies, and the old key goes to the used keys.
    WhenModal<TButtonType>([](TButtonType* d) {
        d->cbType->setCurrentIndex(pkDualVertical);
        d->close();
    });
    window.ShowModify(cash);
    EXPECT_EQ(cash->Props.BtnType, pkDualVertical);
    ASSERT_EQ(m.UsedKeys().size(), 1u);
    EXPECT_EQ(m.UsedKeys()[0].BtnType, pkSingle);

    // Confirmed untouched on a key with a picture: no change, nothing remembered.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    cash->Props.Picture = picture;
    WhenModal<TButtonType>([](TButtonType* d) { d->btnOK->click(); });
    window.ShowModify(cash);
    EXPECT_FALSE(window.KeyDialog()->Changed);
    EXPECT_EQ(m.UsedKeys().size(), 1u);

    // A picture that cannot be read is refused and the key keeps its own.
    WhenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    EXPECT_FALSE(window.KeyDialog()->LoadPicture(QStringLiteral(RUV_TEST_BINARY_DIR "/no-such-picture.wmf")));
}

TEST_F(KeyboardWindow, ZoomUsedKeysAndMenus)
{
    TKeyboard window(shape, functionList, layout, &prompts);
    window.show();
    TKeyboardModel& m = window.Model();
    EXPECT_FALSE(window.actZoomOut->isEnabled());
    window.actZoomIn->trigger();
    window.actZoomIn->trigger();
    EXPECT_FALSE(window.actZoomIn->isEnabled());
    EXPECT_TRUE(window.actZoomOut->isEnabled());
    EXPECT_EQ(window.GridView(0)->width(), (3 * 45 + 1) * 4);
    TDesignerKey* cash = m.KeyAtCell(0, 0, 0);
    EXPECT_EQ(window.KeyCap(cash)->size(), QSize(44 * 4, 33 * 4));
    SavePng(window, "keyboard-zoomed");

    m.Delete(m.KeyAtCell(0, 1, 1));
    m.Delete(cash);
    window.actViewUsedKeys->trigger();
    TClipboardfrm* used = window.UsedKeysWindow();
    EXPECT_TRUE(used->isVisible());
    ASSERT_EQ(used->Keys.size(), 2u);
    EXPECT_EQ(used->Keys[0]->Props.Caption, "Cash") << "the last deleted key first";
    SavePng(*used, "used-keys");

    // "Paste" on the window's grid puts the copied key at the cell last
    // pressed, beside the shown ones, and adds it to the used keys.
    TKeyRecord voidKey;
    voidKey.Caption = "Void";
    m.Copy(*m.CreateKey(1, 0, 0, voidKey));
    QTest::mouseClick(used->Grid, Qt::RightButton, {}, used->Grid->Field().CellRect(4, 2).center());
    used->Grid->OnPopup(used->Grid->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(used->gpPaste->isEnabled());
    used->GridPopup->hide();
    used->gpPaste->trigger();
    ASSERT_EQ(used->Keys.size(), 3u);
    EXPECT_EQ(used->Keys[2]->Props.Caption, "Void");
    EXPECT_EQ(used->Keys[2]->geometry(), used->Grid->Field().KeyRect(pkSingle, 4, 2));
    EXPECT_EQ(m.UsedKeys().size(), 3u);
    SavePng(*used, "used-keys-pasted");
    used->btnClose->click();
    EXPECT_FALSE(used->isVisible());

    // Closing at zoom level 3 writes the true font sizes back.
    window.close();
    EXPECT_EQ(records[0]->Title, "Unused");
}

TEST_F(KeyboardWindow, RangeAndOrientationDialogs)
{
    TKeyFillForm fill(8, 7);
    EXPECT_EQ(fill.windowTitle(), "Fill With Key");
    fill.seColTo->setValue(3);
    fill.seColFrom->setValue(5);
    EXPECT_EQ(fill.seColTo->value(), 5);
    EXPECT_EQ(fill.seColTo->minimum(), 5);
    fill.show();
    SavePng(fill, "fill");

    TMultiSel one(1, 4);
    EXPECT_EQ(one.windowTitle(), "Multi Selelect");
    one.seColFrom->setValue(3);
    one.seColTo->setValue(3);
    EXPECT_EQ(one.seColFrom->value(), 1);
    EXPECT_EQ(one.seColTo->value(), 1);
    one.show();
    SavePng(one, "multi-select");

    TPageSetup page(true);
    EXPECT_TRUE(page.rbLandscape->isChecked());
    page.show();
    SavePng(page, "page-orientation");

    // Through the designer: Cancel keeps the orientation, OK takes it.
    TKeyboard window(shape, functionList, layout, &prompts);
    WhenModal<TPageSetup>([](TPageSetup* d) {
        d->rbPortrait->setChecked(true);
        d->btnCancel->click();
    });
    window.PageOrientation();
    EXPECT_TRUE(window.Model().Landscape);
    WhenModal<TPageSetup>([](TPageSetup* d) {
        d->rbPortrait->setChecked(true);
        d->btnOK->click();
    });
    window.PageOrientation();
    EXPECT_FALSE(window.Model().Landscape);

    // Multi Select, Copy of the first row; then a fill through the dialog.
    WhenModal<TMultiSel>([](TMultiSel* d) {
        d->seColTo->setValue(3);
        d->btnCopy->click();
    });
    window.MultiSelect();
    EXPECT_EQ(window.Model().CopiedKeys().size(), 3u);
    WhenModal<TKeyFillForm>([](TKeyFillForm* d) {
        d->seRowTo->setValue(2);
        d->btnOK->click();
    });
    TDesignerKey* cash = window.Model().KeyAtCell(0, 0, 0);
    window.FillWithKey(cash, false);
    EXPECT_EQ(window.Model().KeyAtCell(0, 0, 1)->Props.Caption, "Cash");
    WhenModal<TKeyFillForm>([](TKeyFillForm* d) {
        d->seColTo->setValue(3);
        d->btnCancel->click();
    });
    window.FillWithKey(cash, false);
    EXPECT_EQ(window.Model().KeyAtCell(0, 2, 0), nullptr);
}

TEST_F(KeyboardWindow, PrintsToPdfWithAndWithoutGrids)
{
    TKeyboard window(shape, functionList, layout, &prompts);
    QTemporaryDir dir;
    for (bool grids : {true, false}) {
        SCOPED_TRACE(grids);
        window.actGrids->setChecked(grids);
        EXPECT_EQ(window.Model().PrintGrids, grids);
        const QString path = dir.filePath(grids ? "grids.pdf" : "plain.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        window.PrintOn(printer);
        RUN_POPPLER(info, "pdfinfo", path);
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << info.toStdString();
        RUN_POPPLER(text, "pdftotext", path, "-");
        EXPECT_TRUE(text.contains("Cash"));
        EXPECT_TRUE(text.contains(QString::fromUtf8("Ωμέγα"))) << text.toStdString();
        RUN_POPPLER(png, "pdftoppm", "-png", "-r", "40", "-f", "1", "-l", "1", path,
                    QStringLiteral(RUV_TEST_BINARY_DIR "/designer-print-%1").arg(grids ? "grids" : "plain"));
    }

    if (QPrinterInfo::availablePrinters().isEmpty()) {
        window.Print();
        EXPECT_EQ(prompts.Said, QStringList{"Keyboard: You have no printers installed."});
    }
}

TEST(KeyboardDesignerEntry, TheRealDesignerRunsBehindTPEP)
{
    IKeyboardDesigner* before = RegisterKeyboardDesigner();
    TButtonProps record;
    record.BtnType = pkSingle;
    record.Title = "Only";
    TLayoutList layout{{"x", &record}};
    WhenModal<TKeyboard>([](TKeyboard* w) {
        EXPECT_EQ(w->Model().Keys(0).size(), 1u);
        w->close();
    });
    TPEP pep;
    pep.ShowKeyboard(false, 1, 1, 0, 0, 0.5, 0.5, 0.25, 0.25, 0.25, false, {}, layout, true, true);
    EXPECT_EQ(record.Title, "Only");
    EXPECT_EQ(record.BtnType, pkSingle);
    SetKeyboardDesigner(before);
}
