#pragma once
// The "Database Message" window: a small tool window with one centred line
// of text that long loads show ("Opening Database... Please Wait",
// "Loading Scripts...", "Opening New Table... Please Wait"). It has no
// behaviour of its own; storage and the other layers reach it through
// Ui().OpenWaitMessage, which the application answers with this window.

#include "UiServices.h"

#include <QWidget>
#include <memory>

class QLabel;

class TfrmWaitMessage : public QWidget, public IWaitMessage {
    Q_OBJECT
public:
    explicit TfrmWaitMessage(QWidget* parent = nullptr);

    // Sets the text and, while the window is shown, paints it at once: the
    // load that shows the window does not return to the event loop.
    void SetText(const QString& text) override;

    // Creates the window with a text and shows it at the centre of the
    // screen, without waiting.
    static std::unique_ptr<TfrmWaitMessage> Open(const QString& text);

    QLabel* OpenMessage;
};
