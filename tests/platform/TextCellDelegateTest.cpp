// The grid delegate that draws plain text cells with one text layout: every
// cell looks exactly as Qt's own delegate draws it, under Qt's Fusion and
// Windows styles, left to right and right to left, selected or not, enabled
// or not; cells it leaves to Qt (too wide, the focused one, several lines)
// are Qt's; other styles are left to Qt entirely.

#include "TextCellDelegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCommonStyle>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableView>
#include <memory>

namespace {

// Counts the cells drawn on the delegate's own path.
class CountingDelegate : public TextCellDelegate {
public:
    using TextCellDelegate::TextCellDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (PaintPlainText(painter, opt))
            ++Own;
        else
            QStyledItemDelegate::paint(painter, option, index);
    }
    mutable int Own = 0;
};

struct Cell {
    const char* Text;
    Qt::Alignment Align;
};

// Rows of a grid: numbers, names, dates, text outside Latin-1, a text too
// wide for its column, trailing and leading spaces, two lines, empty, none.
const Cell kCells[][3] = {
    {{"12345", Qt::AlignRight | Qt::AlignVCenter}, {"Departments", {}}, {"13/12/2026 11:04", {}}},
    {{"7", Qt::AlignRight | Qt::AlignVCenter}, {"Übersicht Kasse", Qt::AlignCenter}, {"日本語のテキスト", {}}},
    {{"99999999999999999999999999", {}}, {"  padded  ", {}}, {"", {}}},
    {{"first\nsecond", {}}, {"Ä ☕ €", Qt::AlignRight | Qt::AlignBottom}, {"PLU00012", Qt::AlignTop}},
    {{"", {}}, {nullptr, {}}, {"Ende", {}}},
};

struct Grid {
    QStandardItemModel Model{int(std::size(kCells)), 3};
    QTableView View;

    Grid(QStyle* style, Qt::LayoutDirection direction)
    {
        for (int r = 0; r < Model.rowCount(); ++r)
            for (int c = 0; c < 3; ++c) {
                auto* item = kCells[r][c].Text ? new QStandardItem(QString::fromUtf8(kCells[r][c].Text))
                                               : new QStandardItem();
                if (kCells[r][c].Align)
                    item->setData(int(kCells[r][c].Align), Qt::TextAlignmentRole);
                Model.setItem(r, c, item);
            }
        View.setStyle(style);
        View.setLayoutDirection(direction);
        View.setModel(&Model);
        View.resize(480, 200);
        View.setColumnWidth(0, 90);
        View.setColumnWidth(1, 140);
        View.setColumnWidth(2, 200);
        View.setRowHeight(3, 36);
        View.setSelectionBehavior(QAbstractItemView::SelectRows);
        View.selectionModel()->select(Model.index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QImage Drawn(QAbstractItemDelegate* delegate)
    {
        View.setItemDelegate(delegate);
        return View.grab().toImage();
    }
};

struct Case {
    const char* Style;
    Qt::LayoutDirection Direction;
    bool Enabled;
};

TEST(TextCellDelegate, DrawsEveryCellAsQtDoes)
{
    const Case cases[] = {
        {"Fusion", Qt::LeftToRight, true},
        {"Fusion", Qt::RightToLeft, true},
        {"Fusion", Qt::LeftToRight, false},
        {"Windows", Qt::LeftToRight, true},
        {"Windows", Qt::RightToLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Style) + (c.Direction == Qt::RightToLeft ? " right to left" : "") +
                     (c.Enabled ? "" : " disabled"));
        std::unique_ptr<QStyle> style(QStyleFactory::create(c.Style));
        ASSERT_TRUE(style);
        ASSERT_TRUE(TextCellDelegate::DrawsLikeQt(style.get()));
        Grid grid(style.get(), c.Direction);
        grid.View.setEnabled(c.Enabled);
        QStyledItemDelegate qt;
        CountingDelegate own;
        const QImage expected = grid.Drawn(&qt);
        const QImage drawn = grid.Drawn(&own);
        grid.View.setItemDelegate(nullptr);
        // Thirteen cells are plain text that fits, empty or without data:
        // the too wide one and the two lines are left to Qt.
        EXPECT_EQ(own.Own, 13);
        EXPECT_TRUE(drawn == expected);
        if (drawn != expected)
            drawn.save(QStringLiteral(RUV_TEST_BINARY_DIR "/TextCellDelegate-%1.png").arg(c.Style));
        // Drawn again from the layouts it keeps, and with a column narrowed
        // (its texts laid out again in the new width; one no longer fits).
        EXPECT_TRUE(grid.Drawn(&own) == expected);
        grid.View.setColumnWidth(1, 100);
        own.Own = 0;
        EXPECT_TRUE(grid.Drawn(&own) == grid.Drawn(&qt));
        EXPECT_EQ(own.Own, 12);
        grid.View.setItemDelegate(nullptr);
    }
}

TEST(TextCellDelegate, TheFocusedCellIsQts)
{
    std::unique_ptr<QStyle> style(QStyleFactory::create("Fusion"));
    Grid grid(style.get(), Qt::LeftToRight);
    grid.View.setCurrentIndex(grid.Model.index(0, 1));
    grid.View.show();
    grid.View.activateWindow();
    grid.View.setFocus();
    QApplication::processEvents();
    if (!grid.View.hasFocus())
        GTEST_SKIP() << "the platform gives the grid no focus";
    QStyledItemDelegate qt;
    CountingDelegate own;
    const QImage expected = grid.Drawn(&qt);
    const QImage drawn = grid.Drawn(&own);
    grid.View.setItemDelegate(nullptr);
    EXPECT_EQ(own.Own, 12);
    EXPECT_TRUE(drawn == expected);
}

TEST(TextCellDelegate, MeasuresACellAsQtDoes)
{
    for (const char* name : {"Fusion", "Windows"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        Grid grid(style.get(), Qt::LeftToRight);
        grid.Model.setItem(2, 2, new QStandardItem(QStringLiteral("ends with spaces   ")));
        TextCellDelegate own;
        grid.View.setItemDelegate(&own);
        for (int r = 0; r < grid.Model.rowCount(); ++r)
            for (int c = 0; c < 3; ++c) {
                const QModelIndex cell = grid.Model.index(r, c);
                EXPECT_EQ(own.CellWidth(grid.View, cell, cell.data()), grid.View.sizeHintForIndex(cell).width())
                    << cell.data().toString().toStdString();
            }
        grid.View.setItemDelegate(nullptr);
    }
}

TEST(TextCellDelegate, OtherStylesAreLeftToQt)
{
    QCommonStyle common;
    QProxyStyle proxy(QStyleFactory::create("Fusion"));
    for (QStyle* style : {static_cast<QStyle*>(&common), static_cast<QStyle*>(&proxy)}) {
        SCOPED_TRACE(style->metaObject()->className());
        EXPECT_FALSE(TextCellDelegate::DrawsLikeQt(style));
        Grid grid(style, Qt::LeftToRight);
        CountingDelegate own;
        grid.Drawn(&own);
        grid.View.setItemDelegate(nullptr);
        EXPECT_EQ(own.Own, 0);
    }
}

} // namespace
