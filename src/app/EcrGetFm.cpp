#include "EcrGetFm.h"

#include "InputGuards.h"
#include "ScreenFit.h"
#include "UiServices.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

int ChooserListHeight(int lines, int lineHeight, int listHeight)
{
    const int needed = lines * lineHeight;
    return needed < listHeight ? (lines + 1) * lineHeight : listHeight;
}

int ChooserWidth(int captionWidth, int widestLine)
{
    // The title bar's icon and buttons take about 140 pixels; the list its
    // frame, margins and a scroll bar.
    constexpr int titleBar = 140;
    constexpr int listFrame = 16 + 24;
    return std::max({TfmEcrGet::ClientWidth, captionWidth + titleBar, widestLine + listFrame});
}

TfmEcrGet::TfmEcrGet(const QString& caption, QWidget* parent) : QDialog(parent), lbMfgGet(new QListWidget(this))
{
    setObjectName(QStringLiteral("fmEcrGet"));
    setWindowTitle(caption);
    setFixedSize(ClientWidth, ClientHeight);
    lbMfgGet->setObjectName(QStringLiteral("lbMfgGet"));
    lbMfgGet->setGeometry(8, 8, ClientWidth - 16, ListHeight);
    lbMfgGet->setSelectionMode(QAbstractItemView::SingleSelection);
    lbMfgGet->setUniformItemSizes(true);
    ClickGuard::Install(*lbMfgGet);
    // A click or Enter chooses; the arrow keys only move the selection.
    connect(lbMfgGet, &QListWidget::itemClicked, this, [this] {
        // The next level, or the window below, lies under the pointer: the
        // second click of a double click is not for it.
        ClickGuard::HoldRestOfClick();
        lbMfgGetClick();
    });
    connect(lbMfgGet, &QListWidget::itemActivated, this, &TfmEcrGet::lbMfgGetClick);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false); // Enter in the list is its own
    connect(btnOK, &QPushButton::clicked, this, &TfmEcrGet::lbMfgGetClick);
}

void TfmEcrGet::AddItems(const QStringList& names)
{
    lbMfgGet->addItems(names);
}

void TfmEcrGet::showEvent(QShowEvent* event)
{
    // Wide enough for the caption and every line. Not moved yet: the dialog
    // places itself as its show goes on, and is kept within the screen after.
    const int width = ChooserWidth(fontMetrics().horizontalAdvance(windowTitle()), lbMfgGet->sizeHintForColumn(0));
    if (width != this->width()) {
        setFixedSize(width, ClientHeight);
        lbMfgGet->resize(width - 16, lbMfgGet->height());
    }
    QDialog::showEvent(event);
    if (const int count = lbMfgGet->count()) {
        const int lineHeight = lbMfgGet->sizeHintForRow(0);
        const int frame = 2 * lbMfgGet->frameWidth();
        const int inside = ChooserListHeight(count, lineHeight, lbMfgGet->height() - frame);
        lbMfgGet->resize(lbMfgGet->width(), inside + frame);
        lbMfgGet->setCurrentRow(count - 1);
    }
    // "OK" under the list at the right; the window as tall as they need.
    const QSize ok = btnOK->sizeHint();
    btnOK->setGeometry(this->width() - 8 - ok.width(), lbMfgGet->geometry().bottom() + 7, ok.width(), ok.height());
    setFixedSize(this->width(), std::max(ClientHeight, btnOK->geometry().bottom() + 9));
    FitOnScreen(*this);
}

void TfmEcrGet::lbMfgGetClick()
{
    if (m_chosen >= 0)
        return;
    // The selection moves before the current line does.
    const QList<QListWidgetItem*> selected = lbMfgGet->selectedItems();
    const int row = selected.isEmpty() ? lbMfgGet->currentRow() : lbMfgGet->row(selected.first());
    if (row < 0)
        return;
    m_chosen = row;
    done(mrOk);
}

int EcrChooserWindow::Choose(const QString& caption, const QStringList& items)
{
    TfmEcrGet fm(caption);
    fm.AddItems(items);
    return fm.exec() == mrOk ? fm.ChosenIndex() : -1;
}
