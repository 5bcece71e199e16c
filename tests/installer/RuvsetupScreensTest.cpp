// The help window over the installed pages, and the install wizard, offscreen.
#include "HelpWindow.h"
#include "InstallHome.h"
#include "RuvsetupWizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBrowser>

namespace {

// The pages are read from the source tree, so these tests need no install.
const QString kHelp = QStringLiteral(RUV_TEST_SOURCE_DIR "/../src/installer/share/help");

class Help : public ::testing::Test {
protected:
    // Every window in the tests finds its pages through this variable; unsetting it in TearDown
    // keeps a value set inside a test, such as /nonexistent, from reaching the next test.
    void SetUp() override { qputenv("RUVELLO_HELP_DIR", kHelp.toLocal8Bit()); }
    void TearDown() override { qunsetenv("RUVELLO_HELP_DIR"); }
};

} // namespace

TEST_F(Help, EveryTopicOfTheScreensOpensItsOwnPage)
{
    // The last topic is the one that context number 48 maps to; the check after the loop pins it
    // to Setup__Machine_Editor.
    const QStringList topics = {"Contents",
                                "Communicate__Schedule",
                                "Communicate__Script",
                                "Setup__Machines",
                                "setup__calendar_index",
                                "setup__cal_func_show_browser",
                                "setup__cal_func_auto_sched_set",
                                "Maintain__Programs",
                                "Maintain__Keyboard",
                                "Data__History",
                                "Data__Polled_Data",
                                "Communicate__Log",
                                "Setup__Preferences",
                                "Setup__Inventory",
                                HelpContextTopic(48)};
    THelpWindow w;
    QStringList titles;
    for (const QString& topic : topics) {
        SCOPED_TRACE(topic.toStdString());
        // A topic without a page of its own would show the missing-page text, which still carries
        // a title, so each topic is first checked to have a page.
        ASSERT_FALSE(HelpTopicPage(topic).isEmpty());
        w.ShowTopic(topic);
        EXPECT_EQ(w.CurrentTopic(), topic);
        const QString title = w.Browser()->documentTitle();
        EXPECT_FALSE(title.isEmpty());
        // Titles collected so far must not repeat, which shows that no two topics fall back to the
        // same page.
        EXPECT_FALSE(titles.contains(title)) << "a page of its own";
        titles << title;
    }
    EXPECT_EQ(HelpContextTopic(48), "Setup__Machine_Editor");
    // The picture is taken at a fixed size on the Contents page, so its layout can be compared
    // from one run to the next.
    w.resize(720, 560);
    w.ShowTopic("Contents");
    w.show();
    EXPECT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/HelpWindow.png")));
}

TEST_F(Help, EveryLinkAndPictureOfThePagesIsThere)
{
    // The first group captures the value of every href and src attribute; each value, read
    // relative to the help folder, must name an existing file, so a value with an anchor or query
    // part would count as missing.
    const QRegularExpression href(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    for (const QString& page : QDir(kHelp).entryList({"*.html"})) {
        const QString text = QString::fromUtf8(InstallHome::Read(kHelp + "/" + page));
        for (auto m = href.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(kHelp + "/" + target)) << page.toStdString() << " -> " << target.toStdString();
        }
        // Every page except Contents.html itself must link back to Contents.
        EXPECT_TRUE(text.contains("href=\"Contents.html\"") || page == "Contents.html") << page.toStdString();
    }
}

TEST_F(Help, AMissingPageNamesTheTopic)
{
    THelpWindow w;
    w.ShowTopic("Setup__No_Such_Window");
    EXPECT_TRUE(w.Browser()->toPlainText().contains("There is no help page for the topic \"Setup__No_Such_Window\""));
    EXPECT_EQ(w.CurrentTopic(), "Setup__No_Such_Window");
    // A context number with no topic gives an empty string.
    EXPECT_EQ(HelpContextTopic(12), "");
    // With the help folder pointing nowhere, even Contents has no page, and the message must still
    // name the topic in quotes.
    qputenv("RUVELLO_HELP_DIR", "/nonexistent");
    w.ShowTopic("Contents");
    EXPECT_TRUE(w.Browser()->toPlainText().contains("\"Contents\""));
}

TEST_F(Help, TheProgramsWindowIsReusedAndFollowsLinks)
{
    // ShowHelpWindow and ShowHelpContext share one window, so the call with context 48 hands back
    // the window from the first call and moves it to the Machine Editor topic.
    THelpWindow* first = ShowHelpWindow("Contents");
    EXPECT_EQ(ShowHelpContext(48), first);
    EXPECT_EQ(first->CurrentTopic(), "Setup__Machine_Editor");
    // What a click on a link of the page does.
    first->Browser()->setSource(first->Browser()->source().resolved(QUrl("Setup__Machines.html")));
    EXPECT_EQ(first->CurrentTopic(), "Setup__Machines");
    first->Browser()->backward();
    EXPECT_EQ(first->CurrentTopic(), "Setup__Machine_Editor");
    first->close();
}

TEST_F(Help, AskedFromAModalDialogTheWindowBelongsToIt)
{
    // An application-modal dialog blocks other windows, so a help window asked for while it is
    // shown must be made a child of the dialog to be usable.
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    THelpWindow* w = ShowHelpContext(48);
    EXPECT_EQ(w->parentWidget(), &dialog);
    // Even with the dialog as its parent, the help window stays a top-level window, not a widget
    // inside the dialog.
    EXPECT_TRUE(w->isWindow());
    dialog.hide();
    // Once the dialog is hidden, the next request reuses the same window, takes it back out from
    // under the dialog and leaves it shown.
    EXPECT_EQ(ShowHelpWindow("Contents"), w) << "the same window";
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
    w->close();
}

// ---- the wizard ---------------------------------------------------------------------

class Wizard : public InstallHome {
protected:
    void SetUp() override
    {
        // The home is set up before the wizard, which is built on Places(); TearDown destroys the
        // wizard before it tears the home down, in the reverse order.
        InstallHome::SetUp();
        w = std::make_unique<TfrmCorvaneInstall>(Places());
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        InstallHome::TearDown();
    }
    QAbstractButton* Button(QWizard::WizardButton b) const { return w->button(b); }
    void Render(const QString& name) const
    {
        EXPECT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/") + name));
    }
    // Goes forward to the page, accepting the licence on the way.
    void GoTo(int id)
    {
        // Next stays disabled on the licence page until the box is ticked, so the box is ticked on
        // the way through; a page that does not change after next() fails the test instead of
        // looping forever.
        while (w->currentId() != id) {
            if (w->currentId() == TfrmCorvaneInstall::pgLicense)
                w->cbxAccept->setChecked(true);
            const int was = w->currentId();
            w->next();
            ASSERT_NE(w->currentId(), was) << "stuck on page " << was;
        }
    }
    std::unique_ptr<TfrmCorvaneInstall> w;
};

TEST_F(Wizard, PagesInOrderWithoutAWayBackFromTheFirst)
{
    using W = TfrmCorvaneInstall;
    // The first page carries the maker and product names, and it has no Back button.
    EXPECT_EQ(w->windowTitle(), "Corvane Install");
    EXPECT_EQ(w->currentId(), W::pgTitle);
    auto* title = qobject_cast<TfrmBeforeInstallDialog*>(w->currentPage());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->lblCompany->text(), "Vantrel SYSTEMS");
    EXPECT_EQ(title->lblProduct->text(), "Corvane: TEC Full Install");
    EXPECT_FALSE(Button(QWizard::BackButton)->isVisible());
    EXPECT_EQ(Button(QWizard::NextButton)->text(), "Next >");
    EXPECT_EQ(Button(QWizard::BackButton)->text(), "< Previous");
    EXPECT_EQ(Button(QWizard::CancelButton)->text(), "Cancel");
    Render("RuvsetupTitle.png");

    QList<int> seen = {w->currentId()};
    // The walk stops on the ready page; the page before the licence is accepted must keep Next
    // disabled, and every page reached after the first shows Back.
    while (w->currentId() != W::pgReady) {
        if (w->currentId() == W::pgLicense) {
            EXPECT_FALSE(Button(QWizard::NextButton)->isEnabled()) << "not before the licence is accepted";
            w->cbxAccept->setChecked(true);
            EXPECT_TRUE(Button(QWizard::NextButton)->isEnabled());
        }
        w->next();
        EXPECT_TRUE(Button(QWizard::BackButton)->isVisible());
        seen << w->currentId();
        Render(QStringLiteral("RuvsetupPage%1.png").arg(w->currentId()));
    }
    EXPECT_EQ(seen, QList<int>({W::pgTitle, W::pgDivide, W::pgWelcome, W::pgLicense, W::pgReadme, W::pgSettings, W::pgReady}));
    // On the ready page the commit button is labelled Install, and going back from there writes
    // nothing to the home.
    EXPECT_EQ(Button(QWizard::CommitButton)->text(), "Install");
    w->back();
    EXPECT_EQ(w->currentId(), W::pgSettings);
    EXPECT_TRUE(Tree().empty()) << "nothing is written before Install";
}

TEST_F(Wizard, CancelAndTheCloseBoxOnAnyPageChangeNothing)
{
    // Page ids from pgTitle to pgReady are walked as consecutive integers, each closed once by
    // Cancel and once by the close box.
    for (int page = TfrmCorvaneInstall::pgTitle; page <= TfrmCorvaneInstall::pgReady; ++page) {
        for (const bool closeBox : {false, true}) {
            // A wizard that has been rejected cannot be reused, so each case gets a new one;
            // assigning to w destroys the previous wizard.
            w = std::make_unique<TfrmCorvaneInstall>(Places());
            w->show();
            GoTo(page);
            if (closeBox)
                w->close();
            else
                Button(QWizard::CancelButton)->click();
            EXPECT_EQ(w->result(), QDialog::Rejected);
            EXPECT_FALSE(w->Installed());
        }
    }
    // Across all these cases the home must stay empty.
    EXPECT_TRUE(Tree().empty());
}

TEST_F(Wizard, InstallSetsUpTheFoldersAndMovesTheSettings)
{
    const QString reg = Home() + "/old settings.reg";
    // The file name holds a space, and the export sets Zero Skip to "0" under the Reports key of
    // CV_TEC_DATA.
    Write(reg, "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\CV_TEC_DATA\\Reports]\r\n"
               "\"Zero Skip\"=\"0\"\r\n");
    GoTo(TfrmCorvaneInstall::pgSettings);
    w->edtRegFile->setText(Home() + "/missing.reg");
    w->next();
    // A path that cannot be read keeps the wizard on the settings page and puts the reason in
    // lblRegProblem.
    EXPECT_EQ(w->currentId(), TfrmCorvaneInstall::pgSettings) << "a file that cannot be read stops here";
    EXPECT_TRUE(w->lblRegProblem->text().startsWith("Cannot read the registry export"));
    w->edtRegFile->setText(reg);
    w->next();
    ASSERT_EQ(w->currentId(), TfrmCorvaneInstall::pgReady);
    EXPECT_TRUE(w->lblReady->text().contains("old settings.reg"));
    // Next on the ready page runs the install and lands on the done page, where Back and Cancel
    // are hidden.
    w->next();
    ASSERT_EQ(w->currentId(), TfrmCorvaneInstall::pgDone);
    EXPECT_TRUE(w->Installed());
    EXPECT_TRUE(w->InstallGood());
    EXPECT_EQ(w->lblResult->text(), "Corvane TEC has been installed successfully.");
    EXPECT_FALSE(Button(QWizard::BackButton)->isVisible());
    EXPECT_FALSE(Button(QWizard::CancelButton)->isVisible());
    Render("RuvsetupDone.png");
    EXPECT_EQ(Alias("CV_TEC_DATA"), Data() + "/CV_TEC_DATA");
    // The read is given a default of true, so reading false shows that the value "0" from the
    // export was written into ipte424.cgr.
    EXPECT_FALSE(IniFile(Home() + "/ipte424.cgr").ReadBool("Reports", "Zero Skip", true));
    EXPECT_TRUE(w->memResult->toPlainText().contains("Settings of CV_TEC_DATA written"));
}
