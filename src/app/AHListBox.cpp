/*
 * Draws a list box whose items are painted entirely by its own delegate. Each property setter
 * stores a value and asks for a repaint, either of the whole viewport or of the selected item
 * only, and counts that request in m_repaints. UpdateItemHeight works out one row height for all
 * rows from the two fonts and the image size. The delegate's sizeHint returns that height, so any
 * change must also call doItemsLayout. The image list emits changed from both SetSize and Add, and
 * a box attached to it recomputes its height on that signal.
 */
#include "AHListBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

// Emits even when the size is unchanged; a connected box then finds the same height and makes no
// repaint.
void TAHImageList::SetSize(QSize size)
{
    m_size = size;
    emit changed();
}

void TAHImageList::Add(const QPixmap& image)
{
    m_images << image;
    emit changed();
}

// The delegate is parented to the box and dies with it. Uniform item sizes let the view use one
// sizeHint for every row. The bar font starts as the control font at 8 points. The first
// UpdateItemHeight replaces the default height of 20 with the measured one.
TAHListBox::TAHListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new TAHListBoxDelegate(this));
    setUniformItemSizes(true);
    m_barFont = font();
    m_barFont.setPointSize(8);
    SetColor(m_color);
    UpdateItemHeight();
}

void TAHListBox::repaintAll()
{
    // Qt merges pending updates, so several requests before the next paint still produce a single
    // repaint.
    ++m_repaints;
    viewport()->update();
}

void TAHListBox::repaintSelected()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    // With nothing selected, nothing is repainted and the request is not counted.
    if (selected.isEmpty())
        return;
    ++m_repaints;
    // In multi-selection modes with several rows selected, the whole viewport is updated.
    // Otherwise only the first selected row's rectangle is updated.
    if (selectionMode() != QAbstractItemView::SingleSelection && selected.size() > 1)
        viewport()->update();
    else
        viewport()->update(visualItemRect(selected.first()));
}

void TAHListBox::SetAlignment(Qt::Alignment a)
{
    // Like the other setters that compare first, setting the current value again repaints nothing
    // and leaves RepaintCount unchanged.
    if (a != m_alignment) {
        m_alignment = a;
        repaintAll();
    }
}

void TAHListBox::SetBarColor(int color)
{
    if (color != m_barColor) {
        m_barColor = color;
        repaintSelected();
    }
}

void TAHListBox::SetBarFont(const QFont& font, int color)
{
    // Unlike the other setters, this one always applies and repaints. The height is recomputed
    // first because the bar font counts toward it.
    m_barFont = font;
    m_barFontColor = color;
    UpdateItemHeight();
    repaintSelected();
}

void TAHListBox::SetBarStyle(TBarStyle style)
{
    if (style != m_barStyle) {
        m_barStyle = style;
        repaintSelected();
    }
}

void TAHListBox::SetEvenColor(int color)
{
    if (color != m_evenColor) {
        m_evenColor = color;
        repaintAll();
    }
}

void TAHListBox::SetOddColor(int color)
{
    if (color != m_oddColor) {
        m_oddColor = color;
        repaintAll();
    }
}

void TAHListBox::SetOddEvenColors(bool on)
{
    if (on != m_oddEven) {
        m_oddEven = on;
        repaintAll();
    }
}

void TAHListBox::SetImages(TAHImageList* images)
{
    // Drops every connection from the old list to this box, so later changes to that list, or its
    // destruction, no longer affect the box.
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (images) {
        connect(images, &TAHImageList::changed, this, &TAHListBox::UpdateItemHeight);
        // m_images is a QPointer and clears itself on destruction; the lambda also recomputes the
        // height without the images.
        connect(images, &QObject::destroyed, this, [this] {
            m_images = nullptr;
            UpdateItemHeight();
        });
    }
    UpdateItemHeight();
    repaintAll();
}

void TAHListBox::SetImagePos(TImagePos pos)
{
    if (pos != m_imagePos) {
        m_imagePos = pos;
        // Without an image list the position is only stored, and no repaint is counted.
        if (m_images)
            repaintAll();
    }
}

void TAHListBox::SetOffset(quint8 offset)
{
    if (offset != m_offset) {
        m_offset = offset;
        repaintAll();
    }
}

void TAHListBox::SetColor(int color)
{
    // Sets the palette's Base role, which fills the viewport behind the items; paint fills each
    // row with its own colour.
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorOfValue(color));
    setPalette(p);
}

void TAHListBox::UpdateItemHeight()
{
    // The same two-character sample is measured in both fonts so that the two heights can be
    // compared.
    const QString sample = QString(QChar(0xCD)) + QLatin1Char('y');
    int h = QFontMetrics(font()).boundingRect(sample).height();
    if (m_images)
        h = std::max(h, m_images->Size().height());
    h = std::max(h, QFontMetrics(m_barFont).boundingRect(sample).height());
    // Height is the largest of the control font's sample height, the image height and the bar
    // font's sample height, plus 5. For example, 13, 16 and 11 give 16 + 5 = 21. Only a change
    // triggers relayout and repaint.
    if (m_itemHeight != h + 5) {
        m_itemHeight = h + 5;
        // Every item is asked for its size again.
        doItemsLayout();
        repaintAll();
    }
}

void TAHListBox::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    // A font change, whether set directly or inherited from the parent, changes the control font's
    // sample height.
    if (event->type() == QEvent::FontChange)
        UpdateItemHeight();
}

QSize TAHListBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), m_box->ItemHeight()};
}

void TAHListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TAHListBox& box = *m_box;
    const int row = index.row();
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    TAHImageList* images = box.Images();

    // Stays -1 unless the handler sets it. Any index outside the list draws no image and reserves
    // no space.
    int imageIndex = -1;
    if (images && box.OnGetImageIndex)
        box.OnGetImageIndex(m_box, row, imageIndex);

    // Selected rows get the bar colour. Otherwise, with odd/even colours on, row 0 is even and row
    // 3 is odd. Otherwise the control colour is used.
    int fill = box.Color();
    if (selected)
        fill = box.BarColor();
    else if (box.OddEvenColors())
        fill = row % 2 ? box.OddColor() : box.EvenColor();
    painter->save();
    QRect r = option.rect;
    painter->fillRect(r, ColorOfValue(fill));
    // Keeps the full row rectangle for the focus frame before r is shrunk below.
    const QRect whole = r;

    if (selected) {
        const QColor light = option.palette.color(QPalette::Light), dark = option.palette.color(QPalette::Dark);
        // tbsRaised draws the top and left edges in Dark and the bottom and right edges in Light;
        // the other bevel style uses the reverse.
        const QColor topLeft = box.BarStyle() == TAHListBox::tbsRaised ? dark : light;
        const QColor bottomRight = box.BarStyle() == TAHListBox::tbsRaised ? light : dark;
        if (box.BarStyle() == TAHListBox::tbsColor) {
            painter->setPen(ColorOfValue(box.BarColor()));
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            painter->setPen(topLeft);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.topLeft(), r.bottomLeft());
            painter->setPen(bottomRight);
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->drawLine(r.topRight(), r.bottomRight());
        }
    } else {
        // Unselected rows lose one pixel per side, matching the inside of a selected row's frame.
        r.adjust(1, 1, -1, -1);
    }

    const int offset = box.Offset();
    const bool left = box.Alignment() & Qt::AlignLeft, right = box.Alignment() & Qt::AlignRight;
    if (images) {
        const QSize size = images->Size();
        if (imageIndex >= 0 && imageIndex < images->Count()) {
            const int top = r.top() + r.height() / 2 - size.height() / 2;
            if (box.ImagePos() == TAHListBox::ipLeft)
                painter->drawPixmap(r.left() + offset, top, images->Image(imageIndex));
            else
                painter->drawPixmap(r.right() + 1 - offset - size.width(), top, images->Image(imageIndex));
            if (box.ImagePos() == TAHListBox::ipLeft)
                r.setLeft(r.left() + offset + size.width() + 3);
            else
                r.setRight(r.right() - offset - size.width() - 3);
        }
        // Example: a selected row at left 0, Offset 3, a 16-pixel image at ipLeft. The image is
        // drawn at x 3, the text starts at 3 + 16 + 3 = 22, and then +3 more (not +Offset, since
        // the image is on the left) gives 25.
        r.setLeft(r.left() + (left && box.ImagePos() == TAHListBox::ipRight ? offset : 3));
        r.setRight(r.right() - (right && box.ImagePos() == TAHListBox::ipLeft ? offset : 3));
    } else {
        // Centred text gets no offset on the left. The right edge always loses 1 pixel, and also
        // Offset when the text is right-aligned.
        if (left)
            r.setLeft(r.left() + offset);
        r.setRight(r.right() - (right ? offset + 1 : 1));
    }
    r.setBottom(r.bottom() - 1);

    // Selected or focused rows use the bar font and bar font colour; other rows use the control
    // font and the palette's Text colour.
    if (selected || focused) {
        painter->setFont(box.BarFont());
        painter->setPen(ColorOfValue(box.BarFontColor()));
    } else {
        painter->setFont(box.font());
        painter->setPen(option.palette.color(QPalette::Text));
    }
    // Only the horizontal alignment bits are kept; text is always vertically centred on one line
    // and clipped to r so it cannot spill over the image or frame.
    const Qt::Alignment h = box.Alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
    painter->setClipRect(r);
    painter->drawText(r, int(h | Qt::AlignVCenter | Qt::TextSingleLine), index.data(Qt::DisplayRole).toString());
    painter->setClipping(false);

    // The focus frame is drawn around the whole row only when the row is both focused and
    // selected; restore then undoes the font, pen and clip changes.
    if (focused && selected) {
        QStyleOptionFocusRect focus;
        focus.rect = whole;
        focus.state = QStyle::State_HasFocus;
        focus.backgroundColor = ColorOfValue(fill);
        box.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_box);
    }
    painter->restore();
}
