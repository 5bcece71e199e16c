// Key caps as the designer draws them on a small keyboard's cells (the
// MA 1535's are 30 pixels square): the whole caption shows, a word wider
// than the cap broken and lines taller than it in a smaller font.

#include "NewPEPFm.h"

#include <QHBoxLayout>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Where the caption's ink (its dark pixels) lies in the cap's image, the
// frame's outer ring left out.
QRect captionInk(TPepBtn& cap)
{
    const QImage image = cap.grab().toImage();
    QRect ink;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (image.pixelColor(x, y).lightness() < 100)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

TEST(KeyCapWalk, ACaptionShowsWholeOnItsCap)
{
    struct Case {
        const char* Caption;
        int Width, Height;
    };
    const Case cases[] = {
        {"CURRENCY", 30, 30},            // one word wider than the cap
        {"Dept OPEN DEPT", 30, 30},      // three lines, each too wide
        {"RECEIVED ON ACCOUNT", 30, 30}, // too many lines for the cap's height
        {"VOID", 61, 30},                // fits: as it was
        {"1", 30, 30},
    };
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        auto* cap = new TPepBtn(&row);
        cap->setFixedSize(c.Width, c.Height);
        layout->addWidget(cap);
        TKeyRecord key;
        key.Caption = QLatin1String(c.Caption);
        key.Color = Qt::white;
        key.Font.setPointSize(8);
        cap->Show(key, 1);
        const QRect ink = captionInk(*cap);
        ASSERT_FALSE(ink.isEmpty());
        // The caption is drawn inside a box 2 pixels in from the sides and 1
        // from the top and bottom, and cut off at its edges: a letter cut
        // leaves ink on the box's outermost pixels, a whole one does not.
        EXPECT_GT(ink.left(), 2);
        EXPECT_LT(ink.right(), c.Width - 3);
        EXPECT_GT(ink.top(), 1);
        EXPECT_LT(ink.bottom(), c.Height - 2);
    }
    EXPECT_TRUE(row.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/walk-keycaps.png")));
}
