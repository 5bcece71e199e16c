#pragma once
// What crosses between a model's keyboard screen and the keyboard layout
// designer: the key functions a screen offers, the record of each grid cell
// handed in and written back, the key types with their sizes, the keyboard's
// shape with its lengths converted to screen pixels, and the one entry
// TPEP::ShowKeyboard.
//
// The entry is an interface: the programming library installs the real
// designer (RegisterKeyboardDesigner), tests of the keyboard screens install
// a scripted one (tests/support/ScriptedKeyboard.h).

#include "Classes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// Key types: the items of the key property dialog's "Btn Type" list.
enum TPepKeyType : int { pkNone = -1, pkSingle = 0, pkDualHorizontal = 1, pkDualVertical = 2, pkQuad = 3,
                         pkTripleHorizontal = 4 };
// "Single", "Dual Horizontal", "Dual Vertical", "Quad", "Triple Horizontal".
const QStringList& KeyTypeNames();
// The cells a key of the type covers (columns x rows); 1 x 1 for a type out of range.
QSize KeyTypeCells(int type);
// Its size in pixels with column width w, row height h and grid line width l.
QSize KeyTypeSize(int type, int w, int h, int l);

// The face colour of a new key and the grey of cells without a key of their own.
inline QColor BtnFaceColor() { return QColor(0xF0, 0xF0, 0xF0); }
inline QColor UnusedCellColor() { return QColor(0x80, 0x80, 0x80); }

// One key function a model screen offers for keys. The designer shows the
// titles; KeyNumber is the register's code the screen maps a chosen function to.
class TFunctionKey : public TComponent {
    RUV_CLASS(TFunctionKey, TComponent)
    explicit TFunctionKey(TComponent* owner = nullptr) : TComponent(owner) {}
    QString Title;
    int32_t KeyNumber = 0;
    int32_t Pattern = 0;
    std::function<void(TObject*)> OnMaintain;
};

// The record of one grid cell. BtnType -1: no key starts in the cell.
class TButtonProps : public TObject {
    RUV_CLASS(TButtonProps, TObject)
    TButtonProps() = default;
    int32_t BtnType = pkNone;
    int32_t FunctionIndex = -1;
    QString Title;
    QColor Color = BtnFaceColor();
    QFont Font;
    QColor FontColor = Qt::black; // the font's colour
    QImage Picture;
    bool HasPicture = false;
};

// The function-key list: entry i is the function's title with its object; a
// key's function is its position in this list (-1: none). The designer reads
// only the titles.
using TFunctionKeyList = std::vector<std::pair<QString, TFunctionKey*>>;
// The layout list: one record per cell, the first grid's cells then the
// second's. The strings are the caller's; records are the caller's and are
// assigned into, never replaced.
using TLayoutList = std::vector<std::pair<QString, TButtonProps*>>;

// The keyboard as a model screen describes it. Lengths are inches, or
// centimetres when Metric.
struct TKeyboardShape {
    bool TwoGrids = false;
    int Cols1 = 0, Rows1 = 0, Cols2 = 0, Rows2 = 0;
    double KeyWidth = 0, KeyHeight = 0, KeyGapX = 0, KeyGapY = 0, FrameMargin = 0;
    bool Metric = false;
    bool ColumnMajor = true;
    bool Landscape = true;

    int GridCount() const { return TwoGrids ? 2 : 1; }
    int Cols(int grid) const { return grid == 0 ? Cols1 : Cols2; }
    int Rows(int grid) const { return grid == 0 ? Rows1 : Rows2; }
    int CellCount() const { return Cols1 * Rows1 + (TwoGrids ? Cols2 * Rows2 : 0); }
    // The position in the layout list of a cell (0-based column and row).
    int ListIndex(int grid, int col, int row) const;
};

// Screen pixels of a length: 100 pixels to the inch, 39 to the centimetre;
// the key cells are shown at two thirds of their size, the print spacings at
// full size. Halves go to the even integer.
int KeyboardPixels(double length, bool metric, bool twoThirds);

// The shape in pixels: cell width and height at zoom level 1 and the three
// print spacings.
struct TKeyboardPixels {
    int CellW = 0, CellH = 0, GapX = 0, GapY = 0, Margin = 0;
};
TKeyboardPixels KeyboardPixelsOf(const TKeyboardShape& shape);

// Runs the designer over a layout list and rewrites it when the user closes
// the designer (there is no cancel).
class IKeyboardDesigner {
public:
    virtual ~IKeyboardDesigner() = default;
    virtual void ShowKeyboard(const TKeyboardShape& shape, const TFunctionKeyList& functionKeys,
                              TLayoutList& layout) = 0;
};
// The installed designer; without one the layout is left as it is.
IKeyboardDesigner& KeyboardDesigner();
// Installs one (not owned; nullptr restores the one that does nothing) and
// answers the one it replaces.
IKeyboardDesigner* SetKeyboardDesigner(IKeyboardDesigner* designer);

// The component on every model keyboard screen; its one operation opens the
// installed designer.
class TPEP : public TComponent {
    RUV_CLASS(TPEP, TComponent)
    explicit TPEP(TComponent* owner = nullptr) : TComponent(owner) {}
    void ShowKeyboard(bool TwoGrids, uint8_t Cols1, uint8_t Rows1, uint8_t Cols2, uint8_t Rows2, double KeyWidth,
                      double KeyHeight, double KeyGapX, double KeyGapY, double FrameMargin, bool Metric,
                      const TFunctionKeyList& FunctionKeys, TLayoutList& Layout, bool ColumnMajor, bool Landscape);
};
