#pragma once
// A grid delegate for cells of plain text, cheaper to draw than Qt's own.
//
// Qt's styles lay a cell's text out three times to draw it (once to find the
// cell's parts, once to see whether it must be elided, once to draw it). A
// grid that shows a page of polls draws some hundred cells at every opening
// and every page move, so this delegate lays out a cell that holds one line
// of text and fits its column once (and a text it met before in the same
// width not at all), and draws it exactly where and as Qt's style would (same
// pen, clip, background and text position). Every other cell — one that must
// be elided or wrapped, the focused cell, a cell with a check box or an icon,
// a cell being edited — and every cell under a style other than Qt's own
// Fusion and Windows styles is drawn by Qt itself.

#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>
#include <unordered_map>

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

private:
    struct LaidKey {
        QString Text;
        int Width;
        int Align;
        int Flags; // wrapped, right to left
        bool operator==(const LaidKey&) const = default;
    };
    struct LaidKeyHash {
        size_t operator()(const LaidKey& k) const;
    };
    struct Laid {
        std::unique_ptr<QTextLayout> Layout;
        QSizeF Bounds;
        bool Fits = false; // one line within its width
    };
    static constexpr size_t kLaidKept = 1024;
    const Laid& laidOut(const QStyleOptionViewItem& opt, int width) const;
    mutable QFont m_font;
    mutable std::unordered_map<LaidKey, Laid, LaidKeyHash> m_laid;
};
