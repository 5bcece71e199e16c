#pragma once
// The install wizard of Ruvsetup: a thin QWizard over TCorvaneInstall.
//
// Pages in order: the title page (TfrmBeforeInstallDialog, "Corvane
// Install"), the data divide (TDataDividePage, "Corvane Data Divide"),
// Welcome, License, Readme, the settings of an earlier installation (a
// registry export, optional), Ready (its "Install" button runs the install)
// and the result. Only the divide page's Next changes anything before
// "Install", and only when the shared alias names an old data folder:
// Cancel and the close box on any page before leave the machine as it was.

#include "CorvaneInstall.h"
#include "DataDivide.h"

#include <QWizard>
#include <QWizardPage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TfrmCorvaneInstall;

// The title page: "Vantrel SYSTEMS" and "Corvane: TEC Full Install".
class TfrmBeforeInstallDialog : public QWizardPage {
    Q_OBJECT
public:
    explicit TfrmBeforeInstallDialog(QWidget* parent = nullptr);
    QLabel *lblCompany, *lblProduct;
};

// The data divide page: its labels and help list; Next divides the folder
// of the shared alias (nothing when there is none) and goes on, whatever
// happened.
class TDataDividePage : public QWizardPage {
    Q_OBJECT
public:
    explicit TDataDividePage(TfrmCorvaneInstall* wizard);
    bool validatePage() override;
    QList<QLabel*> Labels;
    QListWidget* ListBox2 = nullptr;
    // Whether Next has divided (once per wizard).
    bool Divided() const { return m_divided; }

private:
    TfrmCorvaneInstall* m_wizard;
    bool m_divided = false;
};

class TfrmCorvaneInstall : public QWizard {
    Q_OBJECT
public:
    enum PageId { pgTitle, pgDivide, pgWelcome, pgLicense, pgReadme, pgSettings, pgReady, pgDone };

    explicit TfrmCorvaneInstall(TInstallPlaces places, QWidget* parent = nullptr);

    // The theme picture on the left of the pages.
    static QPixmap ThemeBitmap();
    // Whether "Install" has run, and what it reported.
    bool Installed() const { return m_installed; }
    bool InstallGood() const { return m_good; }
    const std::vector<TInstallMessage>& Messages() const { return m_messages; }
    // The divide's questions and messages: message boxes on this window
    // unless replaced (tests). Its messages also go to the result page.
    TDivideUser DivideUser;
    void AddMessage(const TInstallMessage& m) { m_divideMessages.push_back(m); }
    const std::vector<TInstallMessage>& DivideMessages() const { return m_divideMessages; }

    QCheckBox* cbxAccept = nullptr;
    QLineEdit* edtRegFile = nullptr;
    QLabel* lblRegProblem = nullptr;
    QLabel* lblReady = nullptr;
    QLabel* lblResult = nullptr;
    QPlainTextEdit* memResult = nullptr;

private:
    QWizardPage* textPage(const QString& title, const QString& html);
    QWizardPage* licensePage();
    QWizardPage* settingsPage();
    QWizardPage* readyPage();
    QWizardPage* donePage();
    void runInstall();

    TInstallPlaces m_places;
    bool m_installed = false;
    bool m_good = false;
    std::vector<TInstallMessage> m_messages;
    std::vector<TInstallMessage> m_divideMessages; // they never make the install fail
};
