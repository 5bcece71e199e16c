/*
 * Builds a fixed-size tool window that holds one percentage bar. Open creates the window, centres
 * it, shows it and paints it before returning. Callers then feed it values through SetPercent
 * while their work runs.
 */
#include "SaveProgress.h"

#include "WindowPlacement.h"

#include <QProgressBar>

TfmSaveProgress::TfmSaveProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      OvcMSaveProgress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("fmSaveProgress"));
    setWindowTitle(QStringLiteral("Save Progress"));
    setFixedSize(223, 76);
    OvcMSaveProgress->setObjectName(QStringLiteral("OvcMSaveProgress"));
    OvcMSaveProgress->setGeometry(11, 26, 200, 24);
    OvcMSaveProgress->setRange(0, 100);
    OvcMSaveProgress->setValue(0);
    OvcMSaveProgress->setTextVisible(true);
    // %p shows the value as a percentage of the 0..100 range, so 42 reads "42%".
    OvcMSaveProgress->setFormat(QStringLiteral("%p%"));
    OvcMSaveProgress->setAlignment(Qt::AlignCenter);
    // Lime for the part done, the window colour for the rest.
    OvcMSaveProgress->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: palette(window); "
                                                   "color: black; }"
                                                   "QProgressBar::chunk { background: #00ff00; }"));
}

void TfmSaveProgress::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TfmSaveProgress::SetPercent(int percent)
{
    // qBound clamps the value: -5 becomes 0 and 130 becomes 100.
    OvcMSaveProgress->setValue(qBound(0, percent, 100));
    if (isVisible())
        repaint();
}

int TfmSaveProgress::Percent() const
{
    return OvcMSaveProgress->value();
}

std::unique_ptr<TfmSaveProgress> TfmSaveProgress::Open(const QString& caption)
{
    auto w = std::make_unique<TfmSaveProgress>();
    w->SetCaption(caption);
    CentreOnScreen(*w);
    w->show();
    // Painting once here puts the window on screen before the caller's long work starts, without
    // passing through the event loop.
    w->repaint();
    return w;
}
