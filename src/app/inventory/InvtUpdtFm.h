#pragma once
// The inventory interface's windows, thin views over their behaviours
// (InvtUpdt.h):
//   TfrmInvtUpdt    "Corvane Interface To Pellham Inventory": the file in a
//                   read-only box, "Select Poll" and "Change File"; shown
//                   without waiting by the dispatcher's exports command,
//                   one window at a time, freed when it closes;
//   TfrmChangeFile  "Change File Name": the file's name, "Browse", OK, Cancel;
//   TfrmSelectPoll  "Select Poll": the polls still to hand over, OK,
//                   "Update All", Cancel;
//   InvtUpdtWindows the dialogs of these windows and the save dialog.

#include "InvtUpdt.h"

#include <QDialog>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TableModel;

// The real windows of the interface's dialogs.
class InvtUpdtWindows : public IInvtUpdtDialogs {
public:
    InvtUpdtWindows(QWidget* parent, IInvtFileName& setting) : m_parent(parent), m_setting(setting) {}
    bool BrowseFile(QString& fileName) override;
    void ChangeFile() override;
    void SelectPoll(const QString& fileName) override;

private:
    QWidget* m_parent;
    IInvtFileName& m_setting;
};

class TfrmInvtUpdt : public QWidget {
    Q_OBJECT
public:
    // The window over the given file name and dialogs (nullptr: the
    // setting and the real windows). Check Created() before showing it.
    explicit TfrmInvtUpdt(QWidget* parent = nullptr, IInvtFileName* setting = nullptr,
                          IInvtUpdtDialogs* dialogs = nullptr);
    ~TfrmInvtUpdt() override;

    // FormCreate's answer: false when no file was chosen and the window is to close.
    bool Created() const { return m_created; }
    InvtUpdtForm& Form() { return *m_form; }

    // The exports command: brings up the one window, or makes it; a window
    // without a file is freed at once.
    static void Execute(QWidget* parent);
    // The window the command shows, or nullptr.
    static TfrmInvtUpdt* Current();

    QLineEdit* edtOutFile;
    QPushButton* btnOutput;
    QPushButton* Button1;

private:
    void showFile();

    std::unique_ptr<IInvtFileName> m_ownSetting;
    std::unique_ptr<InvtUpdtWindows> m_windows;
    std::unique_ptr<InvtUpdtForm> m_form;
    bool m_created = false;
};

class TfrmChangeFile : public QDialog {
    Q_OBJECT
public:
    TfrmChangeFile(IInvtFileName& setting, IInvtUpdtDialogs& dialogs, QWidget* parent = nullptr);

    ChangeFileForm& Form() { return m_form; }

    QLineEdit* edtOutFile;
    QPushButton* btnBrowse;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();

private:
    ChangeFileForm m_form;
};

class TfrmSelectPoll : public QDialog {
    Q_OBJECT
public:
    // FormCreate: the tables opened and the polls listed.
    TfrmSelectPoll(const QString& fileName, IInvtFileName& setting, IInvtUpdtDialogs& dialogs,
                   QWidget* parent = nullptr);
    ~TfrmSelectPoll() override;

    TdmInvtUpdate& Dm() { return *m_dm; }

    QLabel* lblFile;
    QTableView* DBGrid1;
    QPushButton* btnOk;
    QPushButton* Button1;
    QPushButton* btnCancel;

private:
    // The grid on the cursor's current row.
    void showCurrent();

    std::unique_ptr<TdmInvtUpdate> m_dm;
    TableModel* m_model = nullptr;
};

// Attaches the window to the dispatcher's exports command. Safe to call twice.
void RegisterInventoryScreens();
