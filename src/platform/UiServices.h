#pragma once
// What storage, sessions, drivers and long operations may ask of the user
// interface. They never open a window themselves: they call these services,
// which the application implements with real windows and tests replace.
// Without an installed implementation a headless one logs and answers with
// each call's default.

#include <QString>
#include <QStringList>
#include <memory>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : int { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64 };
// Modal results, as the old dialogs returned them.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// A percentage meter shown while a long operation runs ("Save Progress").
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetPercent(int percent) = 0; // 0..100
};

// A small window with one line of text ("Database Message").
class IWaitMessage {
public:
    virtual ~IWaitMessage() = default;
    virtual void SetText(const QString& text) = 0;
};

class IUiServices {
public:
    virtual ~IUiServices() = default;
    // A modal message with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // A modal question; answers one of the modal results. `defaultResult` is
    // what an unattended run answers.
    virtual int MessageDlg(const QString& text, TMsgDlgType type, int buttons, int defaultResult) = 0;
    // Shown until the returned object is freed.
    virtual std::unique_ptr<IProgress> OpenProgress(const QString& caption) = 0;
    virtual std::unique_ptr<IWaitMessage> OpenWaitMessage(const QString& text) = 0;
};

// The services in use; never null.
IUiServices& Ui();
// Installs an implementation (not owned); nullptr restores the headless one.
void SetUiServices(IUiServices* services);

// The headless implementation: messages go to the log, questions get their default.
class HeadlessUi : public IUiServices {
public:
    void ShowMessage(const QString& text) override;
    int MessageDlg(const QString& text, TMsgDlgType type, int buttons, int defaultResult) override;
    std::unique_ptr<IProgress> OpenProgress(const QString& caption) override;
    std::unique_ptr<IWaitMessage> OpenWaitMessage(const QString& text) override;
};
