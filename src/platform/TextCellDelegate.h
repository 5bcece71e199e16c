#pragma once
// A grid delegate for cells of plain text, cheaper to draw than Qt's own.
//
// Qt's styles lay a cell's text out three times to draw it (once to find the
// cell's parts, once to see whether it must be elided, once to draw it). A
// grid that shows a page of polls draws some hundred cells at every opening
// and every page move, so this delegate lays out a cell that holds one line
// of text and fits its column once, and draws it exactly where and as Qt's
// style would (same pen, clip, background and text position). Every other
// cell — one that must be elided or wrapped, the focused cell, a cell with a
// check box or an icon, a cell being edited — and every cell under a style
// other than Qt's own Fusion and Windows styles is drawn by Qt itself.

#include <QStyledItemDelegate>

class QAbstractItemView;

class TextCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Draws the cell (its option already filled from the model) and returns
    // true when it is a plain text cell that fits; false, with nothing drawn,
    // otherwise.
    bool PaintPlainText(QPainter* painter, const QStyleOptionViewItem& opt) const;

    // The width Qt's style gives the cell (its size hint's width), measured
    // with one text layout for a cell of plain text; `shown` is the cell's
    // display data, as the caller read it.
    int CellWidth(const QAbstractItemView& view, const QModelIndex& index, const QVariant& shown) const;

    // True when `style` draws item view cells the way this delegate reproduces.
    static bool DrawsLikeQt(const QStyle* style);
};
