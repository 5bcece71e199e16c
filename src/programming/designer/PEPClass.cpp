/*
 * Turns a screen's key types and keyboard shape into grid cells, layout-list positions and pixels,
 * and routes TPEP::ShowKeyboard to a replaceable designer. TPEP::ShowKeyboard packs its arguments
 * into a TKeyboardShape and passes it to whatever SetKeyboardDesigner last installed. When none is
 * installed, a do-nothing designer takes the call and the layout list is left untouched.
 */
#include "PEPClass.h"

#include <QStringList>
#include <cmath>

const QStringList& KeyTypeNames()
{
    static const QStringList names{QStringLiteral("Single"), QStringLiteral("Dual Horizontal"),
                                   QStringLiteral("Dual Vertical"), QStringLiteral("Quad"),
                                   QStringLiteral("Triple Horizontal")};
    return names;
}

QSize KeyTypeCells(int type)
{
    switch (type) {
    case pkDualHorizontal: return {2, 1};
    case pkDualVertical: return {1, 2};
    case pkQuad: return {2, 2};
    case pkTripleHorizontal: return {3, 1};
    default: return {1, 1};
    }
}

QSize KeyTypeSize(int type, int w, int h, int l)
{
    const QSize cells = KeyTypeCells(type);
    // Grid lines count only between the cells a key covers. For example, Quad with w 30, h 20 and
    // l 1 gives 2*30+1 by 2*20+1, which is 61 x 41.
    return {cells.width() * w + (cells.width() - 1) * l, cells.height() * h + (cells.height() - 1) * l};
}

int TKeyboardShape::ListIndex(int grid, int col, int row) const
{
    // The second grid's cells follow all of the first grid's. For example, with Cols1 4, Rows1 3,
    // Rows2 5 and ColumnMajor, grid 1 column 2 row 1 is 12 + 2*5 + 1 = 23.
    const int base = grid == 0 ? 0 : Cols1 * Rows1;
    return base + (ColumnMajor ? col * Rows(grid) + row : row * Cols(grid) + col);
}

int KeyboardPixels(double length, bool metric, bool twoThirds)
{
    const double scale = metric ? 39.0 : 100.0;
    const double value = twoThirds ? length * scale * 2.0 / 3.0 : length * scale;
    // For example, 0.6 inches at two thirds is 0.6*100*2/3 = 40. A metric 1.5 at full size is
    // 58.5, which rounds to 58.
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: halves to even
}

TKeyboardPixels KeyboardPixelsOf(const TKeyboardShape& s)
{
    // The cell sizes are scaled to two thirds; the gaps and margin are kept at full size.
    return {KeyboardPixels(s.KeyWidth, s.Metric, true), KeyboardPixels(s.KeyHeight, s.Metric, true),
            KeyboardPixels(s.KeyGapX, s.Metric, false), KeyboardPixels(s.KeyGapY, s.Metric, false),
            KeyboardPixels(s.FrameMargin, s.Metric, false)};
}

namespace {

class UnchangedKeyboard : public IKeyboardDesigner {
public:
    void ShowKeyboard(const TKeyboardShape&, const TFunctionKeyList&, TLayoutList&) override {}
};

IKeyboardDesigner* g_keyboardDesigner = nullptr;

} // namespace

IKeyboardDesigner& KeyboardDesigner()
{
    // A single shared instance, returned whenever nothing is installed.
    static UnchangedKeyboard none;
    return g_keyboardDesigner ? *g_keyboardDesigner : none;
}

IKeyboardDesigner* SetKeyboardDesigner(IKeyboardDesigner* designer)
{
    // Returned so that the caller can put the earlier designer back.
    IKeyboardDesigner* previous = g_keyboardDesigner;
    g_keyboardDesigner = designer;
    return previous;
}

void TPEP::ShowKeyboard(bool TwoGrids, uint8_t Cols1, uint8_t Rows1, uint8_t Cols2, uint8_t Rows2, double KeyWidth,
                        double KeyHeight, double KeyGapX, double KeyGapY, double FrameMargin, bool Metric,
                        const TFunctionKeyList& FunctionKeys, TLayoutList& Layout, bool ColumnMajor, bool Landscape)
{
    TKeyboardShape shape;
    shape.TwoGrids = TwoGrids;
    shape.Cols1 = Cols1;
    shape.Rows1 = Rows1;
    // A one-grid shape never carries the second grid's sizes, whatever the caller passed.
    shape.Cols2 = TwoGrids ? Cols2 : 0;
    shape.Rows2 = TwoGrids ? Rows2 : 0;
    shape.KeyWidth = KeyWidth;
    shape.KeyHeight = KeyHeight;
    shape.KeyGapX = KeyGapX;
    shape.KeyGapY = KeyGapY;
    shape.FrameMargin = FrameMargin;
    shape.Metric = Metric;
    shape.ColumnMajor = ColumnMajor;
    shape.Landscape = Landscape;
    KeyboardDesigner().ShowKeyboard(shape, FunctionKeys, Layout);
}
