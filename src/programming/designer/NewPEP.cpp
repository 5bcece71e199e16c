/*
 * Keeps the keyboard designer's state and rules without a window: fields of cells, the five-point
 * room test, and placing, moving, pasting, filling, range selecting and deleting keys on the
 * grids. Keys live in one list, back to front, and KeyAtCell probes it from the front, so list
 * order decides which key a cell shows. Every change goes through refused or CreateKey for room
 * and ends in changed(), which first lays out the used keys again if remember added any. Printing
 * maps the zoom-1 geometry onto a paged device, and the range-dialog and key-dialog rules close
 * the file.
 */
#include "NewPEP.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

// ---- the field of cells -------------------------------------------------

QRect TKeyField::KeyRect(int type, int col, int row) const
{
    // The key starts at its cell's top-left corner and takes the size KeyTypeSize gives for its
    // type at this field's cell size, so a multi-cell key spreads right and down from the cell.
    return {CellRect(col, row).topLeft(), KeyTypeSize(type, m_w, m_h, 1)};
}

// Each cell takes m_w + 1 pixels across, its own width plus one grid line. With w = 40, x = 83
// gives column 2 (83 / 41). The pixel at x = 40, the line after column 0, still counts as column
// 0.
bool TKeyField::CellAt(QPoint p, int& col, int& row) const
{
    // Integer division truncates toward zero, so without this test x = -5 would map to column 0.
    if (p.x() < 0 || p.y() < 0)
        return false;
    col = p.x() / (m_w + 1);
    row = p.y() / (m_h + 1);
    return col < m_cols && row < m_rows;
}

namespace NewPEPUnit {

// The first of the room test's five points that lies inside one of the keys.
std::optional<QPoint> takenPoint(const QRect& r, const std::vector<QRect>& keys)
{
    // The points sit 5 pixels in from the edges: top-right, bottom-left, bottom-right, top-left,
    // and near the top middle. A rectangle under 10 pixels can put them outside itself.
    const int left = r.x(), top = r.y(), width = r.width(), height = r.height();
    const QPoint points[] = {{left + width - 5, top + 5}, {left + 5, top + height - 5},
                             {left + width - 5, top + height - 5}, {left + 5, top + 5},
                             {left + width / 2 - 5, top + 5}};
    // The outer loop runs over the keys from last to first, so the point returned belongs to the
    // front-most key that holds any of the five points. Within that key it is the first point in
    // the order above.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        for (const QPoint& p : points)
            if (it->contains(p))
                return p;
    return std::nullopt;
}

} // namespace NewPEPUnit

bool TKeyField::HasRoom(const QRect& r, const std::vector<QRect>& keys)
{
    // Only the five probe points are tested, so an existing key that holds none of them does not
    // count against the room.
    return !NewPEPUnit::takenPoint(r, keys);
}

QString TKeyField::Refusal(const QRect& r, bool single, const std::vector<QRect>& keys, int firstCol) const
{
    const QString noRoom = TKeyboardModel::NoRoomText();
    // A negative origin gets the bare refusal text, with no reason appended.
    if (r.x() < 0 || r.y() < 0)
        return noRoom;
    if (r.x() + r.width() > Width())
        return noRoom + QStringLiteral(": the key would reach beyond the last column.");
    if (r.y() + r.height() > Height())
        return noRoom + QStringLiteral(": the key would reach beyond the last row.");
    // A single key is only checked against the grid's edges. Its overlap with other keys is never
    // tested here.
    if (single)
        return {};
    const std::optional<QPoint> taken = NewPEPUnit::takenPoint(r, keys);
    int col = 0, row = 0;
    // A taken point that CellAt cannot place in a cell, such as one on the last grid line, leads
    // to no refusal.
    if (!taken || !CellAt(*taken, col, row))
        return {};
    // The column number goes on from the earlier grids. With firstCol = 9 and the point in column
    // 2, the text reads "column 11".
    return noRoom +
           QStringLiteral(": the cell in column %1, row %2 holds another key.").arg(firstCol + col).arg(row + 1);
}

// ---- the designer -------------------------------------------------------

TKeyboardModel::TKeyboardModel(const TKeyboardShape& shape, IKeyboardPrompts& prompts)
    : m_shape(shape), m_px(KeyboardPixelsOf(shape)), m_prompts(prompts)
{
    // Every field gets the same cell size in pixels; only the counts of columns and rows differ
    // between grids.
    for (int g = 0; g < shape.GridCount(); ++g)
        m_fields.emplace_back(shape.Cols(g), shape.Rows(g), m_px.CellW, m_px.CellH);
    // Taken from the shape at the start; the window may change it afterwards before printing.
    Landscape = shape.Landscape;
}

std::vector<TDesignerKey*> TKeyboardModel::Keys(int grid) const
{
    std::vector<TDesignerKey*> keys;
    // The list order is kept, so the result runs back to front.
    for (const auto& k : m_keys)
        if (k->Grid == grid)
            keys.push_back(k.get());
    return keys;
}

QRect TKeyboardModel::Bounds(const TDesignerKey& key) const
{
    return m_fields[key.Grid].KeyRect(key.Props.BtnType, key.Col, key.Row);
}

TDesignerKey* TKeyboardModel::KeyAtCell(int grid, int col, int row) const
{
    // Probing at (2, 2) inside the cell also finds a multi-cell key that starts at an earlier cell
    // and covers this one. The reverse search returns the key in front.
    const QPoint probe = m_fields[grid].CellRect(col, row).topLeft() + QPoint(2, 2);
    for (auto it = m_keys.rbegin(); it != m_keys.rend(); ++it)
        if ((*it)->Grid == grid && Bounds(**it).contains(probe))
            return it->get();
    return nullptr;
}

std::vector<QRect> TKeyboardModel::keyRects(int grid, const TDesignerKey* exclude) const
{
    std::vector<QRect> rects;
    for (const auto& k : m_keys)
        if (k->Grid == grid && k.get() != exclude)
            rects.push_back(Bounds(*k));
    return rects;
}

bool TKeyboardModel::fits(int grid, const QRect& r, const TDesignerKey* exclude) const
{
    // This is the same test as refused, but it shows no message, so CanDrop can ask about room
    // without side effects.
    return m_fields[grid].Inside(r) && TKeyField::HasRoom(r, keyRects(grid, exclude));
}

bool TKeyboardModel::refused(int grid, const QRect& r, bool single, const TDesignerKey* exclude) const
{
    // The grids' columns are counted on from one grid to the next, as the
    // register's keyboard runs on.
    int firstCol = 1;
    // Example: if grid 0 has 10 columns, the first column of grid 1 is numbered 11.
    for (int g = 0; g < grid; ++g)
        firstCol += m_shape.Cols(g);
    const QString why = m_fields[grid].Refusal(r, single, keyRects(grid, exclude), firstCol);
    if (why.isEmpty())
        return false;
    // The refusal is shown here, so callers only need to check the result.
    m_prompts.Refuse(why, ErrorCaption());
    return true;
}

void TKeyboardModel::changed()
{
    // The used keys are laid out again only when remember added some since the last layout. A zoom
    // or copy alone leaves them as they are.
    if (m_usedAdded)
        ShowUsedKeys();
    if (OnChanged)
        OnChanged();
}

void TKeyboardModel::Load(const TLayoutList& layout)
{
    for (int g = 0; g < GridCount(); ++g) {
        const int cols = m_shape.Cols(g), rows = m_shape.Rows(g);
        // The cells are visited in the shape's order, column by column or row by row. That order
        // decides which loaded key goes in front and which one a later, overlapping record is
        // refused against.
        for (int a = 0; a < (m_shape.ColumnMajor ? cols : rows); ++a)
            for (int b = 0; b < (m_shape.ColumnMajor ? rows : cols); ++b) {
                const int col = m_shape.ColumnMajor ? a : b, row = m_shape.ColumnMajor ? b : a;
                const size_t i = m_shape.ListIndex(g, col, row);
                // Indexes past the list's end, empty entries and pkNone records are skipped, which
                // leaves the cell empty.
                if (i >= layout.size() || !layout[i].second || layout[i].second->BtnType == pkNone)
                    continue;
                const TButtonProps& in = *layout[i].second;
                TKeyRecord props;
                props.Caption = in.Title;
                props.BtnType = in.BtnType;
                props.FunctionIndex = in.FunctionIndex;
                props.Color = in.Color;
                props.Font = in.Font;
                props.FontColor = in.FontColor;
                props.Picture = in.Picture;
                // An overlapping record is refused with a shown message, and loading continues
                // with the next cell.
                CreateKey(g, col, row, props);
            }
    }
}

void TKeyboardModel::WriteBack(TLayoutList& layout) const
{
    std::set<const TDesignerKey*> visited;
    for (int g = 0; g < GridCount(); ++g) {
        const int cols = m_shape.Cols(g), rows = m_shape.Rows(g);
        // Cells go column by column here, whatever the shape's load order. The first cell at which
        // KeyAtCell finds a key receives that key's record.
        for (int col = 0; col < cols; ++col)
            for (int row = 0; row < rows; ++row) {
                const size_t i = m_shape.ListIndex(g, col, row);
                if (i >= layout.size() || !layout[i].second)
                    continue;
                TButtonProps& out = *layout[i].second;
                const TDesignerKey* key = KeyAtCell(g, col, row);
                // The visited set holds every key already written, so a multi-cell key is written
                // only once. Each further cell it covers falls through to the code below.
                if (key && visited.insert(key).second) {
                    out.Title = key->Props.Caption;
                    out.BtnType = key->Props.BtnType;
                    out.FunctionIndex = key->Props.FunctionIndex;
                    out.Color = key->Props.Color;
                    out.Font = key->Props.Font;
                    out.FontColor = key->Props.FontColor;
                    out.Picture = key->Props.Picture;
                    out.HasPicture = key->Props.HasPicture();
                    continue;
                }
                // A covered cell keeps the covering key's function index under the title "second
                // key". An empty cell gets "Unused" and -1. Neither changes the cell's font or
                // picture.
                out.Title = key ? QStringLiteral("second key") : QStringLiteral("Unused");
                out.BtnType = pkNone;
                out.FunctionIndex = key ? key->Props.FunctionIndex : -1;
                out.Color = UnusedCellColor();
                out.HasPicture = false;
            }
    }
}

TDesignerKey* TKeyboardModel::CreateKey(int grid, int col, int row, const TKeyRecord& props)
{
    const QRect r = m_fields[grid].KeyRect(props.BtnType, col, row);
    // A pkSingle key is only checked against the grid's edges; every other type is also checked
    // for overlap with all keys of the grid.
    if (refused(grid, r, props.BtnType == pkSingle, nullptr))
        return nullptr;
    auto key = std::make_unique<TDesignerKey>();
    key->Props = props;
    key->Grid = grid;
    key->Col = col;
    key->Row = row;
    // Pushed to the back, the new key is the front-most. Its address stays valid until destroy,
    // because the list holds unique_ptrs.
    m_keys.push_back(std::move(key));
    changed();
    return m_keys.back().get();
}

bool TKeyboardModel::CanDrop(const TDesignerKey& key, int grid, int col, int row) const
{
    // An out-of-range target is refused quietly; a drag shows no message.
    if (grid < 0 || grid >= GridCount() || col < 0 || row < 0 || col >= m_shape.Cols(grid) ||
        row >= m_shape.Rows(grid))
        return false;
    const TDesignerKey* there = KeyAtCell(grid, col, row);
    // The key itself at the target cell does not block the drop, so a small move onto its own area
    // is allowed.
    if (there && there != &key)
        return false;
    // A key of exactly one cell needs nothing more than a free probe point in its cell. A larger
    // key gets the full room test, which leaves out the key itself.
    if (KeyTypeSize(key.Props.BtnType, m_px.CellW, m_px.CellH, 1) == QSize(m_px.CellW, m_px.CellH))
        return true;
    return fits(grid, m_fields[grid].KeyRect(key.Props.BtnType, col, row), &key);
}

bool TKeyboardModel::Drop(TDesignerKey* key, int grid, int col, int row)
{
    if (!CanDrop(*key, grid, col, row))
        return false;
    key->Grid = grid;
    key->Col = col;
    key->Row = row;
    // The key comes to the front of its new grid.
    auto it = std::find_if(m_keys.begin(), m_keys.end(), [key](const auto& k) { return k.get() == key; });
    // Rotating moves only the unique_ptr, so the key's address and any pointer to it stay the
    // same. The key becomes the last in the list, which puts it in front.
    std::rotate(it, it + 1, m_keys.end());
    changed();
    return true;
}

bool TKeyboardModel::resize(TDesignerKey* key, int type)
{
    // The new type is tried at the key's current cell, leaving the key itself out, and never as a
    // single key. A refusal is shown to the user.
    return !refused(key->Grid, m_fields[key->Grid].KeyRect(type, key->Col, key->Row), false, key);
}

bool TKeyboardModel::ModifyKey(TDesignerKey* key, const TKeyRecord& values, bool isChanged)
{
    if (!resize(key, values.BtnType))
        return false;
    // The used copy is taken before the new values replace the key's properties, so it holds the
    // key as it was.
    if (isChanged)
        remember(*key);
    key->Props = values;
    changed();
    return true;
}

void TKeyboardModel::remember(const TDesignerKey& key)
{
    m_used.push_back(key.Props);
    // This flag makes the next changed() lay out the used keys again.
    m_usedAdded = true;
}

void TKeyboardModel::destroy(TDesignerKey* key)
{
    // Erasing frees the key, so every pointer to it dangles from here on. changed() is left to the
    // caller, so that a whole batch needs only one notification.
    m_keys.erase(std::find_if(m_keys.begin(), m_keys.end(), [key](const auto& k) { return k.get() == key; }));
}

void TKeyboardModel::Copy(const TDesignerKey& key)
{
    // The block width is not reset, but with a single record it never takes effect.
    m_copied = {key.Props};
    m_pasteEnabled = true;
    changed();
}

void TKeyboardModel::PasteOnKey(TDesignerKey* key, bool special)
{
    // The key goes to the used keys before the paste can overwrite it. PasteAt already calls
    // changed(), so this call notifies a second time.
    remember(*key);
    PasteAt(key->Grid, key->Col, key->Row, special);
    changed();
}

void TKeyboardModel::PasteAt(int grid, int col, int row, bool special)
{
    const std::vector<TKeyRecord> records = m_copied;
    const int width = std::max(1, m_blockWidth);
    for (size_t i = 0; i < records.size(); ++i) {
        const TKeyRecord& rec = records[i];
        // Records are laid out from the cell in rows of the block width. With width 3, record 4
        // lands one column right and one row down.
        const int c = col + static_cast<int>(i) % width, r = row + static_cast<int>(i) / width;
        // A "There is No Key" placeholder leaves its cell untouched, so the pasted block keeps its
        // gaps.
        if (rec.Caption == NoKeyTitle() || c >= m_shape.Cols(grid) || r >= m_shape.Rows(grid))
            continue;
        TKeyRecord pending = rec;
        if (special) {
            pending.Caption.clear();
            pending.FunctionIndex = -1;
        }
        if (TDesignerKey* key = KeyAtCell(grid, c, r)) {
            // The record's type is tried at the found key's own cell, which may lie before (c, r)
            // for a multi-cell key. If it does not fit, the refusal is shown and this record is
            // skipped.
            if (!resize(key, rec.BtnType))
                continue;
            if (special) {
                pending.Caption = key->Props.Caption;
                pending.FunctionIndex = key->Props.FunctionIndex;
            }
            // The record overwrites the key in place, and the key's earlier look is not sent to
            // the used keys.
            key->Props = pending;
        } else {
            CreateKey(grid, c, r, pending);
        }
    }
    changed();
}

void TKeyboardModel::Delete(TDesignerKey* key)
{
    remember(*key);
    destroy(key);
    changed();
}

void TKeyboardModel::Fill(TDesignerKey* source, const TCellRange& range, bool special)
{
    const int grid = source->Grid;
    const TKeyRecord look = source->Props;
    // The range is 1-based and inclusive. Only its upper ends are clipped to the grid, and col - 1
    // and row - 1 turn it 0-based.
    const int colTo = std::min(range.ColTo, m_shape.Cols(grid)), rowTo = std::min(range.RowTo, m_shape.Rows(grid));
    for (int row = range.RowFrom; row <= rowTo; ++row)
        for (int col = range.ColFrom; col <= colTo; ++col) {
            // Keys of more than one cell go where they fill the range from its
            // first column and row onwards without overlapping each other.
            const int colPos = col - range.ColFrom, rowPos = row - range.RowFrom;
            const QSize cells = KeyTypeCells(look.BtnType);
            // Example: a key two cells wide filling columns 1 to 5 lands at columns 1, 3 and 5.
            // The last one is refused if it would reach past the grid.
            if (colPos % cells.width() != 0 || rowPos % cells.height() != 0)
                continue;
            TDesignerKey* there = KeyAtCell(grid, col - 1, row - 1);
            // The source's own cell is skipped, so the fill never destroys the key it copies.
            if (there == source)
                continue;
            TKeyRecord pending = look;
            if (special) {
                pending.Caption = there ? there->Props.Caption : QString();
                pending.FunctionIndex = there ? there->Props.FunctionIndex : -1;
            }
            if (there) {
                remember(*there);
                // The old key is removed before the new one is created. If CreateKey then refuses,
                // the cell stays empty, and the old key remains among the used keys.
                destroy(there);
            }
            CreateKey(grid, col - 1, row - 1, pending);
        }
    changed();
}

void TKeyboardModel::MultiSelect(const TCellRange& range, TRangeAction action)
{
    // Only grid 0 is handled, and the range is clipped to its counts.
    const int colTo = std::min(range.ColTo, m_shape.Cols1), rowTo = std::min(range.RowTo, m_shape.Rows1);
    if (action != TRangeAction::Delete) {
        m_copied.clear();
        for (int row = range.RowFrom; row <= rowTo; ++row)
            for (int col = range.ColFrom; col <= colTo; ++col) {
                // A key covering several cells of the range is found once per covered cell. A key
                // two cells wide is therefore copied twice.
                const TDesignerKey* key = KeyAtCell(0, col - 1, row - 1);
                TKeyRecord rec;
                if (key)
                    rec = key->Props;
                else
                    rec.Caption = NoKeyTitle();
                // An empty cell is recorded as a placeholder, so a later paste keeps the block's
                // shape.
                m_copied.push_back(rec);
            }
        // The block width is the count of columns in the range; columns 2 to 4 give 3.
        m_blockWidth = std::max(1, colTo - range.ColFrom + 1);
        m_pasteEnabled = true;
    }
    // Cut copies and then deletes. Delete leaves the copied keys as they were.
    if (action != TRangeAction::Copy)
        for (int col = range.ColFrom; col <= colTo; ++col)
            for (int row = range.RowFrom; row <= rowTo; ++row)
                if (TDesignerKey* key = KeyAtCell(0, col - 1, row - 1)) {
                    // Once destroyed, a key no longer turns up in the cells it covered, so each
                    // key is remembered only once.
                    remember(*key);
                    destroy(key);
                }
    changed();
}

void TKeyboardModel::ClearAll()
{
    if (!m_prompts.Confirm(ClearAllText()))
        return;
    for (int g = 0; g < GridCount(); ++g) {
        std::vector<TDesignerKey*> keys = Keys(g);
        // The keys are taken front to back, the reverse of Keys, so the front-most key is
        // remembered first.
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            remember(**it);
            destroy(*it);
        }
    }
    changed();
}

void TKeyboardModel::ZoomIn()
{
    if (m_zoom < 3)
        ++m_zoom;
    // Both zoom methods notify even when the level is already at its limit.
    changed();
}

void TKeyboardModel::ZoomOut()
{
    if (m_zoom > 1)
        --m_zoom;
    changed();
}

void TKeyboardModel::ShowUsedKeys()
{
    m_usedAdded = false;
    m_usedCaps.clear();
    std::vector<QRect> placed;
    const TKeyField field = UsedField();
    // The newest used key comes first. When it does not fit at a cell, the cell is skipped and the
    // same key is tried at the next cell.
    int index = static_cast<int>(m_used.size()) - 1;
    for (int row = 0; row < UsedRows && index >= 0; ++row)
        for (int col = 0; col < UsedCols && index >= 0; ++col) {
            const QRect r = field.KeyRect(m_used[index].BtnType, col, row);
            // Example: a key two cells wide does not fit at column 12, so it moves to column 0 of
            // the next row. When the 91 cells run out, the older keys are not shown.
            if (!field.Inside(r) || !TKeyField::HasRoom(r, placed))
                continue;
            placed.push_back(r);
            m_usedCaps.push_back({index, col, row});
            --index;
        }
}

void TKeyboardModel::PasteIntoUsed(int col, int row)
{
    const TKeyField field = UsedField();
    const auto capRect = [&](const TUsedPlace& cap) { return field.KeyRect(m_used[cap.Index].BtnType, cap.Col, cap.Row); };
    // Why there is no room among the window's caps, the one being changed left out.
    const auto refusal = [&](const QRect& r, const TUsedPlace* exclude) {
        std::vector<QRect> others;
        for (const TUsedPlace& cap : m_usedCaps)
            if (&cap != exclude)
                others.push_back(capRect(cap));
        return field.Refusal(r, false, others);
    };
    const std::vector<TKeyRecord> records = m_copied;
    const int width = std::max(1, m_blockWidth);
    for (size_t i = 0; i < records.size(); ++i) {
        const TKeyRecord& rec = records[i];
        if (rec.Caption == NoKeyTitle())
            continue;
        // Every record except a placeholder becomes a used key, even one that lands outside the
        // window's grid or is refused below.
        m_used.push_back(rec);
        const int index = static_cast<int>(m_used.size()) - 1;
        const int c = col + static_cast<int>(i) % width, r = row + static_cast<int>(i) / width;
        if (c >= UsedCols || r >= UsedRows)
            continue;
        const QRect rect = field.KeyRect(rec.BtnType, c, r);
        const QPoint probe = field.CellRect(c, r).topLeft() + QPoint(2, 2);
        TUsedPlace* there = nullptr;
        for (auto it = m_usedCaps.rbegin(); it != m_usedCaps.rend() && !there; ++it)
            if (capRect(*it).contains(probe))
                there = &*it;
        // A cap already at the cell is tested with the new type at its own cell, leaving that cap
        // out of the test. An empty cell is tested at the cell itself.
        if (const QString why = refusal(there ? field.KeyRect(rec.BtnType, there->Col, there->Row) : rect, there);
            !why.isEmpty()) {
            m_prompts.Refuse(why, ErrorCaption());
            continue;
        }
        if (there)
            there->Index = index;
        else
            m_usedCaps.push_back({index, c, r});
    }
    // m_usedAdded stays false here, so changed() keeps the caps placed above and does not lay the
    // window out again.
    changed();
}

void TKeyboardModel::CopyUsedKey(int index)
{
    // An index out of range is ignored without any message.
    if (index < 0 || index >= static_cast<int>(m_used.size()))
        return;
    m_copied = {m_used[index]};
    m_pasteEnabled = true;
    changed();
}

// ---- printing -----------------------------------------------------------

namespace KeyboardPrint {

int R(double x)
{
    // Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<int>(std::nearbyint(x));
}

QRect CellOnPaper(const QRect& cell, int col, int row, const TScale& s)
{
    // Each column adds one scaled print gap on top of the scaled margin.
    const int dx = R(s.Margin * s.Fx) + R(s.GapX * s.Fx) * col;
    const int dy = R(s.Margin * s.Fy) + R(s.GapY * s.Fy) * row;
    // Zoom-1 coordinates are two thirds of true size, so the factor 1.5 restores true size. Fx and
    // Fy then turn that into device dots. Example: at Fx = 3, margin 10, GapX 4, a cell at x = 41
    // and 40 wide in column 1 gives dx = 30 + 12 = 42, left = R(184.5) + 42 = 226, and right =
    // R(364.5) + 42 = 406.
    const int left = R(cell.x() * s.Fx * 1.5) + dx, top = R(cell.y() * s.Fy * 1.5) + dy;
    const int right = R((cell.x() + cell.width()) * s.Fx * 1.5) + dx;
    const int bottom = R((cell.y() + cell.height()) * s.Fy * 1.5) + dy;
    // QRect built from two corners includes the bottom-right point. Shrinking by one keeps right
    // and bottom exclusive, so the example cell is 180 wide.
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(0, 0, -1, -1);
}

QSize PrintKeySize(int type, int w, int h, const TScale& s)
{
    const QSize cells = KeyTypeCells(type);
    // The gap between the cells of a key is two thirds of the print gap, rounded, plus one line.
    // Example: a key two cells wide with w = 40 and GapX = 6 gives gx = 4 and a width of 5 + 80 =
    // 85.
    const int gx = R(s.GapX * 2.0 / 3.0), gy = R(s.GapY * 2.0 / 3.0);
    return {(cells.width() - 1) * (gx + 1) + cells.width() * w, (cells.height() - 1) * (gy + 1) + cells.height() * h};
}

QRect KeyOnPaper(QPoint pos, QSize size, int col, int row, const TScale& s, bool grids)
{
    const int dx = R(s.Margin * s.Fx) + R(s.GapX * s.Fx) * col;
    const int dy = R(s.Margin * s.Fy) + R(s.GapY * s.Fy) * row;
    const int left = R(pos.x() * s.Fx * 1.5) + dx, top = R(pos.y() * s.Fy * 1.5) + dy;
    int right, bottom;
    // With grids drawn, the key ends where its scaled size ends, just as a cell does. Without
    // grids, it stretches by one more scaled pixel plus one margin and one gap.
    if (grids) {
        right = R((pos.x() + size.width()) * s.Fx * 1.5) + dx;
        bottom = R((pos.y() + size.height()) * s.Fy * 1.5) + dy;
    } else {
        right = left + R((size.width() + 1) * s.Fx * 1.5) + R(s.Margin * s.Fx) + R(s.GapX * s.Fx);
        bottom = top + R((size.height() + 1) * s.Fy * 1.5) + R(s.Margin * s.Fy) + R(s.GapY * s.Fy);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(0, 0, -1, -1);
}

namespace {

void paintPrintedKey(QPainter& p, const TDesignerKey& key, const QRect& r, bool grids)
{
    if (key.Props.HasPicture()) {
        p.drawImage(r, key.Props.Picture);
    } else {
        QFont font = key.Props.Font;
        // The point size is scaled by the same factor 1.5. A font set in pixels reports a point
        // size of -1, so it ends up at the minimum of 1.
        const int size = std::max(1, R(key.Props.Font.pointSizeF() * 1.5));
        font.setPointSize(size);
        p.setFont(font);
        // The number of text lines that fit the key's height at that size; it is used only to
        // shift wrapped text.
        const int lines = (r.height() + 1) / size;
        p.setBrush(key.Props.Color);
        p.setPen(grids ? QColor(Qt::black) : key.Props.Color);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        p.setPen(key.Props.FontColor);
        const QString caption = key.Props.Caption.left(79);
        const int height = p.boundingRect(r, Qt::AlignCenter | Qt::TextWordWrap, caption).height();
        // Text whose wrapped height is below 80 goes on one centred line. Below 160, it is wrapped
        // and moved down by a fifth of size times lines. Anything taller is wrapped from the top.
        if (height < 80)
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
        else if (height < 160)
            p.drawText(r.translated(0, R(size * lines * 0.2)), Qt::AlignCenter | Qt::TextWordWrap, caption);
        else
            p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
    }
    p.setBrush(Qt::NoBrush);
    // The frame is drawn again over the text or picture: black when grids are printed, otherwise
    // in the key's own colour.
    p.setPen(grids ? QColor(Qt::black) : key.Props.Color);
    p.drawRect(r);
}

} // namespace

void PaintKeyboard(const TKeyboardModel& model, QPagedPaintDevice& device)
{
    QPainter p;
    // A device that cannot be opened raises EInOutError, and nothing is painted.
    if (!p.begin(&device))
        throw EInOutError(QStringLiteral("The printer could not be opened"));
    const TKeyboardPixels& px = model.Pixels();
    TScale s{device.logicalDpiX() / 100.0, device.logicalDpiY() / 100.0, px.GapX, px.GapY, px.Margin};
    for (int g = 0; g < model.GridCount(); ++g) {
        if (g > 0)
            device.newPage();
        const TKeyField& field = model.Field(g);
        if (model.PrintGrids && field.Cols() > 0 && field.Rows() > 0) {
            p.setBrush(Qt::NoBrush);
            // A pen of width 0 is Qt's cosmetic pen, one device pixel wide at any scale.
            p.setPen(QPen(Qt::black, 0));
            for (int col = 0; col < field.Cols(); ++col)
                for (int row = 0; row < field.Rows(); ++row)
                    if (!model.KeyAtCell(g, col, row))
                        p.drawRect(CellOnPaper(field.CellRect(col, row), col, row, s));
            const QRect first = CellOnPaper(field.CellRect(0, 0), 0, 0, s);
            const QRect last = CellOnPaper(field.CellRect(field.Cols() - 1, field.Rows() - 1), field.Cols() - 1,
                                           field.Rows() - 1, s);
            // The outer frame runs around every cell, one scaled margin out from the first and the
            // last cell.
            p.drawRect(QRect(QPoint(first.left() - R(s.Margin * s.Fx), first.top() - R(s.Margin * s.Fy)),
                             QPoint(last.right() + R(s.Margin * s.Fx), last.bottom() + R(s.Margin * s.Fy))));
        }
        // Keys are painted back to front, so a front key covers any key behind it.
        for (const TDesignerKey* key : model.Keys(g)) {
            const QRect r = KeyOnPaper(model.Bounds(*key).topLeft(),
                                       PrintKeySize(key->Props.BtnType, px.CellW, px.CellH, s), key->Col, key->Row,
                                       s, model.PrintGrids);
            paintPrintedKey(p, *key, r, model.PrintGrids);
        }
    }
    p.end();
}

} // namespace KeyboardPrint

// ---- the dialogs' rules -------------------------------------------------

void TRangeEdits::Show(int cols, int rows)
{
    // Each pair is {From, To, FromMax, ToMin, ToMax}. A count below 1 is treated as 1.
    m_col = {1, 1, std::max(1, cols), 1, std::max(1, cols)};
    m_row = {1, 1, std::max(1, rows), 1, std::max(1, rows)};
}

void TRangeEdits::setFrom(TPair& p, int v)
{
    // Example with 8 columns: From 5 raises ToMin to 5 and lifts To from 1 to 5. From 8 pins To at
    // 8.
    p.From = std::clamp(v, 1, p.FromMax);
    p.ToMin = p.From;
    if (p.To < p.From)
        p.To = p.From;
    if (p.ToMin == p.ToMax)
        p.To = p.ToMax;
}

void TRangeEdits::setTo(TPair& p, int v)
{
    // To always stays between the current From and the count.
    p.To = std::clamp(v, p.ToMin, p.ToMax);
}

bool KeyValuesChanged(const TKeyRecord& a, const TKeyRecord& b)
{
    // Fonts are compared only by point size, family, bold, italic, underline and strike-out. The
    // picture is compared with QImage's operator!=, which compares image content.
    return a.Color != b.Color || a.Font.pointSizeF() != b.Font.pointSizeF() || a.FontColor != b.FontColor ||
           a.Font.family() != b.Font.family() || a.Font.bold() != b.Font.bold() ||
           a.Font.italic() != b.Font.italic() || a.Font.underline() != b.Font.underline() ||
           a.Font.strikeOut() != b.Font.strikeOut() || a.BtnType != b.BtnType ||
           a.FunctionIndex != b.FunctionIndex || a.Caption != b.Caption || a.Picture != b.Picture;
}
