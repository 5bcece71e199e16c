/*
 * Builds the schedule runner window over a RunningSchedule and keeps its list in step with it. The
 * runner is reparented to the window, and the window deletes itself on close, so closing it also
 * frees the runner. Each changed signal from the runner calls refresh, which resizes the list to
 * the runner's item count and rewrites every row. Print passes the runner's lines and the list's
 * font to the default-printer helper.
 */
#include "ScheduleFm.h"

#include "ReportOutput.h"
#include "RunningSchedule.h"
#include "UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmSchedule::TfmSchedule(RunningSchedule* run, QWidget* parent) : QWidget(parent), m_run(run)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Schedule"));
    // Ties the runner's lifetime to the window: Cancel or any other close deletes the window and,
    // as its child, the runner.
    run->setParent(this);

    lbSchedule = new QListWidget(this);
    lbSchedule->setSelectionMode(QAbstractItemView::NoSelection);
    lbSchedule->setFocusPolicy(Qt::StrongFocus);
    QFont mono = lbSchedule->font();
    mono.setFamily(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    lbSchedule->setFont(mono);

    auto* caption = new QLabel(QStringLiteral("Next Poll in: "), this);
    lbNextPollTime = new QLabel(this);
    btnPrint = new QPushButton(QStringLiteral("&Print"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(caption);
    bottom->addWidget(lbNextPollTime, 1);
    bottom->addWidget(btnPrint);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbSchedule, 1);
    layout->addLayout(bottom);
    resize(560, 260);

    connect(run, &RunningSchedule::changed, this, &TfmSchedule::refresh);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(btnPrint, &QPushButton::clicked, this, &TfmSchedule::print);
    // The first fill; after this the list changes only on the runner's changed signal.
    refresh();
}

QColor TfmSchedule::StatusColor(int status)
{
    // Status values outside 1 to 4 fall back to black, the same as status 0.
    switch (status) {
    case 0:
        return Qt::black;
    case 1:
        return QColor(0, 0, 255);
    case 2:
        return QColor(0, 128, 0);
    case 3:
        return QColor(128, 0, 0);
    case 4:
        return QColor(255, 0, 0);
    default:
        return Qt::black;
    }
}

void TfmSchedule::refresh()
{
    const int n = m_run->ItemCount();
    // Items are reused, not rebuilt: surplus rows go from the end and missing rows are appended
    // empty before all rows are rewritten. For example, 5 rows and a count of 3 delete rows 4 and
    // 3.
    while (lbSchedule->count() > n)
        delete lbSchedule->takeItem(lbSchedule->count() - 1);
    while (lbSchedule->count() < n)
        lbSchedule->addItem(QString());
    for (int i = 0; i < n; ++i) {
        QListWidgetItem* item = lbSchedule->item(i);
        item->setText(m_run->ItemText(i));
        item->setForeground(StatusColor(m_run->ItemStatus(i)));
        // Rows other than the selected one get the palette base, so a row that was highlighted
        // before loses its yellow.
        item->setBackground(i == m_run->SelectedIndex() ? QBrush(Qt::yellow) : lbSchedule->palette().base());
    }
    // A negative index means no next event, so nothing is scrolled.
    if (m_run->SelectedIndex() >= 0)
        lbSchedule->scrollToItem(lbSchedule->item(m_run->SelectedIndex()));
    lbNextPollTime->setText(m_run->NextPollTime());
}

void TfmSchedule::print()
{
    PrintLinesOnDefaultPrinter(m_run->Lines(), lbSchedule->font());
}
