/*
 * Runs the edit widget offscreen with real Qt key and focus events. Focus in strips the "$" and
 * selects the "0", typed keys pass the engine's filter, and focus out pads and restores the sign.
 * A range failure reaches the recording UI, and the finished form of three boxes is saved as an
 * image.
 */
#include "VantrelEdit.h"

#include "QtPrinters.h"
#include "RecordingUi.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void key(QWidget* w, Qt::Key k, const QString& text = {})
{
    // Only a press is sent; sendEvent delivers it synchronously, so the text can be checked right
    // after.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void focus(QWidget* w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

} // namespace

// The box over its engine, offscreen: typed keys, Backspace, leaving and
// coming back; then a form of boxes is rendered for a look.
TEST(VantrelEdit, SmokeAndRender)
{
    RecordingUi ui;
    QWidget form;
    auto* layout = new QFormLayout(&form);
    auto* price = new TVantrelEdit;
    auto* count = new TVantrelEdit;
    auto* rate = new TVantrelEdit;
    layout->addRow(new QLabel("Price"), price);
    layout->addRow(new QLabel("Count"), count);
    layout->addRow(new QLabel("Rate"), rate);
    form.resize(260, 110);
    form.show();

    price->SetEditMask("$000.00");
    EXPECT_EQ(price->text(), "$0");
    focus(price, QEvent::FocusIn);
    EXPECT_EQ(price->text(), "0");
    EXPECT_EQ(price->selectedText(), "0");
    for (const char* k : {"1", "2", "x", "3", "4", ".", "5", "7"})
        key(price, Qt::Key(QChar(k[0]).unicode()), k);
    EXPECT_EQ(price->text(), "123.57"); // "x" and a fourth integer digit refused
    key(price, Qt::Key_Backspace);
    EXPECT_EQ(price->text(), "123.5");
    focus(price, QEvent::FocusOut);
    EXPECT_EQ(price->text(), "$123.50");
    EXPECT_DOUBLE_EQ(price->GetAsFloat(), 123.5);

    count->SetDataType(DTInteger);
    count->SetEditMask("00");
    count->SetRangeLow("1");
    count->SetRangeHigh("12");
    // Count 40 lies outside 1 to 12, so leaving records the range message.
    count->SetAsInteger(40);
    focus(count, QEvent::FocusOut);
    EXPECT_EQ(ui.Messages, QStringList({"The number must be between 1 and 12."}));
    count->SetAsInteger(7);

    rate->SetEditMask("0.000");
    rate->SetAsFloat(0.5);
    EXPECT_EQ(rate->text(), "0.500");
    EXPECT_TRUE(ui.Messages.size() == 1);

    // RUV_TEST_BINARY_DIR is a string literal joined with the file name.
    const QString png = QStringLiteral(RUV_TEST_BINARY_DIR "/VantrelEdit.png");
    EXPECT_TRUE(form.grab().save(png));
}
