#pragma once
// The program's answer to Ui(): plain message boxes with the texts as they
// stand, the progress window TfmSaveProgress and the wait window
// TfrmWaitMessage. Installed by the program's start-up.

#include "UiServices.h"

class QMessageBox;

class TUiWindows : public IUiServices {
public:
    void ShowMessage(const QString& text) override;
    int MessageDlg(const QString& text, TMsgDlgType type, int buttons, int defaultResult) override;
    std::unique_ptr<IProgress> OpenProgress(const QString& caption) override;
    std::unique_ptr<IWaitMessage> OpenWaitMessage(const QString& text) override;
};

// The caption a message dialog of that type carries: "Warning", "Error",
// "Information", "Confirm", or the program's name for a custom one.
QString MessageDlgCaption(TMsgDlgType type);
