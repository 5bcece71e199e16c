#pragma once
// TAHListBox: the program's own list box, drawing its items itself through
// TAHListBoxDelegate. Every item has the same height (ItemHeight). The
// selected item is a "bar" in BarColor with a frame (BarStyle) written in
// BarFont; other items lie on the control colour, or alternately on
// EvenColor (items 0, 2, ...) and OddColor (1, 3, ...) when OddEvenColors
// is on. An item may carry an image of an image list on its left or right
// (ImagePos), asked for through OnGetImageIndex; Offset indents text and
// image. A focused item that is not selected is written in the bar font
// without bar or frame.
//
// Colours are 24-bit values with red in the low byte (blue * 65536 +
// green * 256 + red), as the calendar files keep them.

#include <QColor>
#include <QFont>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

// A colour value (red in the low byte) as a QColor, and back.
inline QColor ColorOfValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
inline int ValueOfColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Images of one size that list boxes draw beside their items; tells them
// when it changes.
class TAHImageList : public QObject {
    Q_OBJECT
public:
    explicit TAHImageList(QSize size, QObject* parent = nullptr) : QObject(parent), m_size(size) {}
    QSize Size() const { return m_size; }
    void SetSize(QSize size);
    int Count() const { return int(m_images.size()); }
    const QPixmap& Image(int index) const { return m_images.at(index); }
    void Add(const QPixmap& image);

signals:
    void changed();

private:
    QSize m_size;
    QList<QPixmap> m_images;
};

class TAHListBox : public QListWidget {
    Q_OBJECT
public:
    enum TBarStyle { tbsLowered, tbsRaised, tbsColor };
    enum TImagePos { ipLeft, ipRight };
    using TAHGetIndexEvent = std::function<void(TAHListBox* sender, int itemIndex, int& idx)>;

    explicit TAHListBox(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a); // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter
    int BarColor() const { return m_barColor; }
    void SetBarColor(int color);
    const QFont& BarFont() const { return m_barFont; }
    int BarFontColor() const { return m_barFontColor; }
    void SetBarFont(const QFont& font, int color);
    TBarStyle BarStyle() const { return m_barStyle; }
    void SetBarStyle(TBarStyle style);
    int EvenColor() const { return m_evenColor; }
    void SetEvenColor(int color);
    int OddColor() const { return m_oddColor; }
    void SetOddColor(int color);
    bool OddEvenColors() const { return m_oddEven; }
    void SetOddEvenColors(bool on);
    TAHImageList* Images() const { return m_images; }
    void SetImages(TAHImageList* images);
    TImagePos ImagePos() const { return m_imagePos; }
    void SetImagePos(TImagePos pos);
    int Offset() const { return m_offset; }
    void SetOffset(quint8 offset);
    // The control colour (the fill of unselected items without odd/even colours).
    int Color() const { return m_color; }
    void SetColor(int color);
    TAHGetIndexEvent OnGetImageIndex;

    int ItemHeight() const { return m_itemHeight; }
    // The height every item gets from the fonts and images.
    void UpdateItemHeight();
    // Repaint requests made by property changes (the whole control or an item).
    int RepaintCount() const { return m_repaints; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void repaintAll();
    void repaintSelected();

    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_barColor = 14084567;
    QFont m_barFont;
    int m_barFontColor = 255;
    TBarStyle m_barStyle = tbsLowered;
    int m_evenColor = 14803425;
    int m_oddColor = 13750737;
    bool m_oddEven = false;
    QPointer<TAHImageList> m_images;
    TImagePos m_imagePos = ipLeft;
    quint8 m_offset = 3;
    int m_color = 14084567;
    int m_itemHeight = 20;
    int m_repaints = 0;
};

class TAHListBoxDelegate : public QStyledItemDelegate {
public:
    explicit TAHListBoxDelegate(TAHListBox* box) : QStyledItemDelegate(box), m_box(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TAHListBox* m_box;
};
