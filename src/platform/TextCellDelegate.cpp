#include "TextCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QtMath>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

bool TextCellDelegate::DrawsLikeQt(const QStyle* style)
{
    // Only Qt's own styles exactly: a proxy, a style sheet or a platform
    // style may draw cells in a way of its own.
    if (!style)
        return false;
    const char* name = style->metaObject()->className();
    return qstrcmp(name, "QFusionStyle") == 0 || qstrcmp(name, "QWindowsStyle") == 0;
}

int TextCellDelegate::CellWidth(const QAbstractItemView& view, const QModelIndex& index, const QVariant& shown) const
{
    QStyle* style = view.style();
    // A cell of plain text: no font, icon or check of its own.
    if (!DrawsLikeQt(style) || shown.userType() != QMetaType::QString || index.data(Qt::FontRole).isValid() ||
        index.data(Qt::DecorationRole).isValid() || index.data(Qt::CheckStateRole).isValid())
        return view.sizeHintForIndex(index).width();
    // Laid out as the style measures a cell: wrapped at words on lines as wide
    // as a text layout takes, so that only the text's own line breaks count.
    constexpr int kUnbounded = 8388607;
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WordWrap);
    QTextLayout layout(displayText(shown, view.locale()), view.font());
    layout.setTextOption(textOption);
    layout.beginLayout();
    qreal width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kUnbounded);
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return qCeil(width) + 2 * margin;
}

size_t TextCellDelegate::LaidKeyHash::operator()(const LaidKey& k) const
{
    return qHashMulti(0, k.Text, k.Width, k.Align, k.Flags);
}

const TextCellDelegate::Laid& TextCellDelegate::laidOut(const QStyleOptionViewItem& opt, int width) const
{
    // A grid repeats its texts (a machine, a report name on every row): a
    // text laid out once in a column's width is drawn again from its layout.
    if (opt.font != m_font || m_laid.size() >= kLaidKept) {
        m_laid.clear();
        m_font = opt.font;
    }
    const bool wrap = opt.features & QStyleOptionViewItem::WrapText;
    LaidKey key{opt.text, width, int(opt.displayAlignment), (wrap ? 1 : 0) | (opt.direction == Qt::RightToLeft ? 2 : 0)};
    auto found = m_laid.find(key);
    if (found != m_laid.end())
        return found->second;

    // The text's first line as wide as its place, wrapped at words in a grid
    // that wraps its texts.
    QTextOption textOption;
    textOption.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    Laid laid;
    laid.Layout = std::make_unique<QTextLayout>(opt.text, opt.font);
    laid.Layout->setTextOption(textOption);
    laid.Layout->beginLayout();
    QTextLine line = laid.Layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    laid.Layout->endLayout();
    laid.Fits = line.isValid() && line.textLength() == opt.text.size() && line.naturalTextWidth() <= width;
    laid.Bounds = laid.Layout->boundingRect().size();
    return m_laid.emplace(std::move(key), std::move(laid)).first->second;
}

void TextCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!PaintPlainText(painter, opt))
        QStyledItemDelegate::paint(painter, option, index);
}

bool TextCellDelegate::PaintPlainText(QPainter* painter, const QStyleOptionViewItem& opt) const
{
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (!DrawsLikeQt(style))
        return false;
    const auto parts = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    if ((opt.features & parts) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)))
        return false;
    // The text's place: the cell less the style's text margin at each side;
    // an empty cell is its background alone.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect place = opt.rect.adjusted(margin, 0, -margin, 0);
    const Laid* laid = opt.text.isEmpty() ? nullptr : &laidOut(opt, place.width());
    // More than one line (wrapped, or elided), wider than its place or taller: Qt's way.
    if (laid && (!laid->Fits || laid->Bounds.height() > place.height()))
        return false;

    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (laid) {
        QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(
            group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        // Its top as the style aligns the text's box in the place, its left the place's.
        const QRect aligned =
            QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, laid->Bounds.toSize(), place);
        laid->Layout->draw(painter, QPointF(place.x(), aligned.top()));
    }
    painter->restore();
    return true;
}
