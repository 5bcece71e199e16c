/*
 * Builds the fixed-size "Database Message" tool window: one centred, word-wrapped label in a
 * 20-pixel font. Open sets the text, then centres, shows and paints the window before returning.
 */
#include "WaitMessage.h"

#include "WindowPlacement.h"

#include <QLabel>

TfrmWaitMessage::TfrmWaitMessage(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), OpenMessage(new QLabel(this))
{
    setObjectName(QStringLiteral("frmWaitMessage"));
    setWindowTitle(QStringLiteral("Database Message"));
    setFixedSize(266, 81);
    OpenMessage->setObjectName(QStringLiteral("OpenMessage"));
    OpenMessage->setGeometry(16, 8, 233, 65);
    OpenMessage->setAlignment(Qt::AlignCenter);
    OpenMessage->setWordWrap(true);
    QFont f = OpenMessage->font();
    f.setPixelSize(20);
    OpenMessage->setFont(f);
    // This default text is replaced both by Open and by SetText.
    OpenMessage->setText(QStringLiteral("Opening Database... Please Wait"));
}

void TfrmWaitMessage::SetText(const QString& text)
{
    OpenMessage->setText(text);
    if (isVisible())
        repaint();
}

std::unique_ptr<TfrmWaitMessage> TfrmWaitMessage::Open(const QString& text)
{
    auto w = std::make_unique<TfrmWaitMessage>();
    w->OpenMessage->setText(text);
    CentreOnScreen(*w);
    w->show();
    // Painted once so the text is on screen before the caller's load begins.
    w->repaint();
    return w;
}
