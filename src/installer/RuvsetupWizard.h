#pragma once
// The install wizard of Ruvsetup: a thin QWizard over TCorvaneInstall.
//
// Pages in order: the title page (TfrmBeforeInstallDialog, "Corvane
// Install"), Welcome, License, Readme, the settings of an earlier
// installation (a registry export, optional), Ready (its "Install" button
// runs the install) and the result. Nothing is changed before "Install":
// Cancel and the close box on any earlier page leave the machine as it was.

#include "CorvaneInstall.h"

#include <QWizard>
#include <QWizardPage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The title page: "Vantrel SYSTEMS" and "Corvane: TEC Full Install".
class TfrmBeforeInstallDialog : public QWizardPage {
    Q_OBJECT
public:
    explicit TfrmBeforeInstallDialog(QWidget* parent = nullptr);
    QLabel *lblCompany, *lblProduct;
};

class TfrmCorvaneInstall : public QWizard {
    Q_OBJECT
public:
    enum PageId { pgTitle, pgWelcome, pgLicense, pgReadme, pgSettings, pgReady, pgDone };

    explicit TfrmCorvaneInstall(TInstallPlaces places, QWidget* parent = nullptr);

    // The theme picture on the left of the pages.
    static QPixmap ThemeBitmap();
    // Whether "Install" has run, and what it reported.
    bool Installed() const { return m_installed; }
    bool InstallGood() const { return m_good; }
    const std::vector<TInstallMessage>& Messages() const { return m_messages; }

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
};
