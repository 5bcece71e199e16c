#pragma once
// The keyboard layout designer without its windows: one or two grids of key
// cells at two thirds of true size, the keys on them, and every operation
// of the designer window and its dialogs (create, move, copy, paste, fill,
// range select, delete, clear, zoom, the used keys, the write-back to the
// layout list and the printed keyboard). The window TKeyboard (NewPEPFm.h)
// is a thin view over it; a drag is the model's Drop.
//
// Geometry is kept at zoom level 1: a key stands at a cell, its bounds are
// column x (w + 1), row x (h + 1) with its type's size; the zoom only scales
// what the window draws (and the fonts it draws with).

#include "PEPClass.h"

#include <QRect>
#include <QStringList>
#include <memory>
#include <vector>

class QPagedPaintDevice;

// A key's look and meaning, as the key records and the used keys hold it;
// the font at its true size (zoom level 1).
struct TKeyRecord {
    QString Caption;
    int BtnType = pkSingle;
    int FunctionIndex = -1;
    QColor Color = BtnFaceColor();
    QFont Font;
    QColor FontColor = Qt::black;
    QImage Picture;
    bool HasPicture() const { return !Picture.isNull(); }
};

// The title of a block's cell without a key.
inline QString NoKeyTitle() { return QStringLiteral("There is No Key"); }

// A key cap on one of the grids.
struct TDesignerKey {
    TKeyRecord Props;
    int Grid = 0, Col = 0, Row = 0;
};

// A range of cells, 1-based and inclusive, as the range dialogs give it.
struct TCellRange {
    int ColFrom = 1, ColTo = 1, RowFrom = 1, RowTo = 1;
};

// Messages of the designer: refusals ("No room for this button here",
// caption "ERROR!") and the one confirmation of "&Clear All".
class IKeyboardPrompts {
public:
    virtual ~IKeyboardPrompts() = default;
    virtual void Refuse(const QString& text, const QString& caption) = 0;
    virtual bool Confirm(const QString& text) = 0;
};

// Room and placement on a field of cells; the designer's grids and the
// used-keys window's 13 x 7 grid share it.
class TKeyField {
public:
    TKeyField(int cols, int rows, int w, int h) : m_cols(cols), m_rows(rows), m_w(w), m_h(h) {}
    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }
    int CellW() const { return m_w; }
    int CellH() const { return m_h; }
    // Width and height of the drawn grid.
    int Width() const { return m_cols * (m_w + 1) + 1; }
    int Height() const { return m_rows * (m_h + 1) + 1; }
    QRect CellRect(int col, int row) const { return {col * (m_w + 1), row * (m_h + 1), m_w, m_h}; }
    QRect KeyRect(int type, int col, int row) const;
    // The cell under a point; false outside the cells.
    bool CellAt(QPoint p, int& col, int& row) const;
    // Whether a rectangle ends inside the grid.
    bool Inside(const QRect& r) const { return r.x() + r.width() <= Width() && r.y() + r.height() <= Height(); }
    // The room test: none of five points of the rectangle lies inside one of
    // the given key rectangles.
    static bool HasRoom(const QRect& proposed, const std::vector<QRect>& keys);
    // Why a key may not take the rectangle, after "No room for this button
    // here": the last column or row it would reach beyond, or the cell
    // whose key it would cover (columns counted from `firstCol`, rows from
    // 1); empty when it fits. A single key needs only to end inside.
    QString Refusal(const QRect& proposed, bool single, const std::vector<QRect>& keys, int firstCol = 1) const;

private:
    int m_cols, m_rows, m_w, m_h;
};

class TKeyboardModel {
public:
    static QString NoRoomText() { return QStringLiteral("No room for this button here"); }
    static QString ErrorCaption() { return QStringLiteral("ERROR!"); }
    static QString ClearAllText() { return QStringLiteral("Are you sure you want to clear the entire keyboard?"); }
    static constexpr int UsedCols = 13, UsedRows = 7;

    TKeyboardModel(const TKeyboardShape& shape, IKeyboardPrompts& prompts);

    const TKeyboardShape& Shape() const { return m_shape; }
    const TKeyboardPixels& Pixels() const { return m_px; }
    int GridCount() const { return m_shape.GridCount(); }
    const TKeyField& Field(int grid) const { return m_fields[grid]; }

    // The keys of a grid, back to front.
    std::vector<TDesignerKey*> Keys(int grid) const;
    // The front-most key whose bounds hold the point (2, 2) inside the cell.
    TDesignerKey* KeyAtCell(int grid, int col, int row) const;
    QRect Bounds(const TDesignerKey& key) const;
    // Called after every change of the keys, the copied keys or the used keys.
    std::function<void()> OnChanged;

    // Places a key for every record of the list whose type is not -1.
    void Load(const TLayoutList& layout);
    // Writes every cell back: the key starting there, "second key" for a
    // later cell of a key met before, "Unused" for an empty cell.
    void WriteBack(TLayoutList& layout) const;

    // Creates a key at a cell; refused with "No room for this button here"
    // when it would overlap another key or end outside the grid.
    TDesignerKey* CreateKey(int grid, int col, int row, const TKeyRecord& props);
    // Dragging: whether the key may be dropped at a cell, and the drop.
    bool CanDrop(const TDesignerKey& key, int grid, int col, int row) const;
    bool Drop(TDesignerKey* key, int grid, int col, int row);

    // "Show/&Modify" confirmed: the key takes the dialog's values when its
    // new type fits; a change sends the key as it was to the used keys.
    bool ModifyKey(TDesignerKey* key, const TKeyRecord& values, bool changed);

    // Key pop-up "&Copy": the copied keys become this one key.
    void Copy(const TDesignerKey& key);
    bool PasteEnabled() const { return m_pasteEnabled; }
    const std::vector<TKeyRecord>& CopiedKeys() const { return m_copied; }
    int BlockWidth() const { return m_blockWidth; }
    // Key pop-up "&Paste" / "Sp&ecial Paste": the key goes to the used keys
    // and the copied keys are pasted at its cell.
    void PasteOnKey(TDesignerKey* key, bool special);
    // Grid pop-up "&Paste" / "&Special Paste": the copied keys laid out from
    // the cell, BlockWidth() to a row; cells beyond the grid are skipped. A
    // special paste keeps the caption and function of a key it lands on.
    void PasteAt(int grid, int col, int row, bool special);
    // Key pop-up "&Delete".
    void Delete(TDesignerKey* key);
    // "&Fill with this Key" / "&Special Fill" over a range of the key's grid.
    void Fill(TDesignerKey* source, const TCellRange& range, bool special);
    // "&Multi Select" on the first grid.
    enum class TRangeAction { Cut, Copy, Delete };
    void MultiSelect(const TCellRange& range, TRangeAction action);
    // "&Clear All": every key to the used keys, when the user confirms.
    void ClearAll();
    IKeyboardPrompts& Prompts() const { return m_prompts; }

    // Zoom level 1, 2 or 3 (factor 1, 2, 4).
    int ZoomLevel() const { return m_zoom; }
    int ZoomFactor() const { return 1 << (m_zoom - 1); }
    void ZoomIn();
    void ZoomOut();
    bool ZoomInEnabled() const { return m_zoom < 3; }
    bool ZoomOutEnabled() const { return m_zoom > 1; }

    // The used keys, oldest first.
    const std::vector<TKeyRecord>& UsedKeys() const { return m_used; }
    // The key caps of the used-keys window: each shows used key Index at a
    // cell of its 13 x 7 grid.
    struct TUsedPlace {
        int Index, Col, Row;
    };
    const std::vector<TUsedPlace>& UsedKeysShown() const { return m_usedCaps; }
    // Lays the used keys out anew: newest first, row by row, each at the
    // first cell where it fits; what does not fit is not shown. Every
    // operation that adds used keys ends with it; "&View Used Keys" too.
    void ShowUsedKeys();
    TKeyField UsedField() const { return {UsedCols, UsedRows, m_px.CellW, m_px.CellH}; }
    // "Copy" on a key of the used-keys window.
    void CopyUsedKey(int index);
    // "Paste" on the used-keys window's grid: the copied keys laid out from
    // the cell, BlockWidth() to a row. Each record but "There is No Key"
    // becomes a new used key; within the 13 x 7 cells a cap standing at its
    // cell takes it (resized to its type), an empty cell gets a new cap, and
    // where it does not fit "No room for this button here" is shown.
    void PasteIntoUsed(int col, int row);

    // Printing: the page orientation and the "&Grids" option.
    bool Landscape = true;
    bool PrintGrids = true;

private:
    void remember(const TDesignerKey& key);
    void destroy(TDesignerKey* key);
    bool resize(TDesignerKey* key, int type);
    // The bounds of the grid's keys but `exclude`.
    std::vector<QRect> keyRects(int grid, const TDesignerKey* exclude) const;
    bool fits(int grid, const QRect& r, const TDesignerKey* exclude) const;
    // The refusal of a key of the type at the rectangle (empty: it fits),
    // the keys of the grid but `exclude` counted; refused, it is shown.
    bool refused(int grid, const QRect& r, bool single, const TDesignerKey* exclude) const;
    void changed();

    TKeyboardShape m_shape;
    TKeyboardPixels m_px;
    IKeyboardPrompts& m_prompts;
    std::vector<TKeyField> m_fields;
    std::vector<std::unique_ptr<TDesignerKey>> m_keys; // back to front, all grids
    std::vector<TKeyRecord> m_copied;
    std::vector<TKeyRecord> m_used;
    std::vector<TUsedPlace> m_usedCaps;
    bool m_usedAdded = false; // used keys were added since the last layout
    int m_blockWidth = 1;
    bool m_pasteEnabled = false;
    int m_zoom = 1;
};

// Printing the keyboard. fx and fy are the device's dots per inch / 100;
// R(x) rounds halves to even.
namespace KeyboardPrint {
int R(double x);
struct TScale {
    double Fx = 1, Fy = 1;
    int GapX = 0, GapY = 0, Margin = 0; // pixels of the shape's print spacings
};
// A cell of the grid (its rectangle at zoom level 1) on paper.
QRect CellOnPaper(const QRect& cell, int col, int row, const TScale& s);
// The size of a key of the type on paper before scaling, at zoom level 1.
QSize PrintKeySize(int type, int w, int h, const TScale& s);
// A key at zoom-1 position `pos` (cell col, row) on paper.
QRect KeyOnPaper(QPoint pos, QSize size, int col, int row, const TScale& s, bool grids);
// Paints the keyboard, one page per grid, on an open device (QPrinter or
// QPdfWriter) whose orientation the caller has set.
void PaintKeyboard(const TKeyboardModel& model, QPagedPaintDevice& device);
} // namespace KeyboardPrint

// The range dialogs' four spin edits.
class TRangeEdits {
public:
    // On show: the maxima are the counts, every value 1.
    void Show(int cols, int rows);
    // "from" changed: it becomes the minimum of its "to", which rises to it.
    void SetColFrom(int v) { setFrom(m_col, v); }
    void SetRowFrom(int v) { setFrom(m_row, v); }
    void SetColTo(int v) { setTo(m_col, v); }
    void SetRowTo(int v) { setTo(m_row, v); }
    struct TPair {
        int From = 1, To = 1, FromMax = 1, ToMin = 1, ToMax = 1;
    };
    const TPair& Cols() const { return m_col; }
    const TPair& Rows() const { return m_row; }
    TCellRange Range() const { return {m_col.From, m_col.To, m_row.From, m_row.To}; }

private:
    static void setFrom(TPair& p, int v);
    static void setTo(TPair& p, int v);
    TPair m_col, m_row;
};

// The key property dialog's values and its change test: a change is any
// value that differs from the start, the picture compared by content.
struct TKeyDialogValues {
    TKeyRecord Key;
    bool Cancelled = false;
};
bool KeyValuesChanged(const TKeyRecord& start, const TKeyRecord& end);
