/*
 * Builds the installer wizard, runs the install from it and reports the result. The constructor
 * registers by id a title page, a divide page, text pages, a license page whose Next waits for the
 * accept box, a settings page that checks an optional registry export, a commit page and a result
 * page. The divide page splits a shared data folder once. It records each of its messages through
 * the wizard's AddMessage and shows warnings and errors in message boxes through DivideUser. The
 * commit page calls runInstall, which runs Configure and, when an export is given, Migrate, then
 * merges the divide and install messages into the result page.
 */
#include "RuvsetupWizard.h"

#include "Locations.h"
#include "RegFile.h"
#include "SysUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace RuvsetupWizardUnit {

// Uses a fixed pixel size, so these labels do not scale with the wizard's point-sized font.
QFont arial(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The format is forced to rich text so that the HTML is always rendered instead of guessed by Qt's
// automatic detection.
QLabel* wrapped(const QString& html, QWidget* parent)
{
    auto* l = new QLabel(html, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::RichText);
    return l;
}

// Passed to the page through QLatin1String, so the text must stay within Latin-1.
const char* kLicense =
    "<p><b>Licence agreement</b></p>"
    "<p>Corvane TEC (the program Ruvello and its installer Ruvsetup) is licensed to the shop that bought it, "
    "for use on the computers of that shop. You may make copies for backup. You may not sell, rent or lend "
    "the program to others.</p>"
    "<p>The program is supplied as it is. Vantrel SYSTEMS is not liable for lost sales data or for "
    "register settings changed by programs sent from it; keep backups of your data folders and print your "
    "register programs before you change them.</p>";

const char* kReadme =
    "<p>After the install, start <b>Corvane TEC</b> from the applications menu. The help files "
    "(<b>CV Help Files</b>, or Help - Contents in the program) describe each screen.</p>"
    "<p>For setting up your registers, communication ports and modems, see the owner's manual that came "
    "with your system, chapter <i>Getting started</i>.</p>"
    "<p>Your data stays in the data folders chosen by the install; an earlier data folder that is in use "
    "is kept.</p>";

// Only warnings and errors get a prefix. Information lines appear bare in the result text.
QString typeName(TMsgDlgType t)
{
    switch (t) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Warning: ");
    case TMsgDlgType::mtError:
        return QStringLiteral("Error: ");
    default:
        return {};
    }
}

} // namespace RuvsetupWizardUnit

// The stretches above and below keep the two labels centred vertically as well as horizontally.
TfrmBeforeInstallDialog::TfrmBeforeInstallDialog(QWidget* parent) : QWizardPage(parent)
{
    setObjectName(QStringLiteral("frmBeforeInstallDialog"));
    lblCompany = new QLabel(QStringLiteral("Vantrel SYSTEMS"), this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblCompany->setFont(RuvsetupWizardUnit::arial(21));
    lblCompany->setStyleSheet(QStringLiteral("color: navy"));
    lblProduct = new QLabel(QStringLiteral("Corvane: TEC Full Install"), this);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    lblProduct->setFont(RuvsetupWizardUnit::arial(21));
    lblProduct->setStyleSheet(QStringLiteral("color: red"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(lblCompany, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(lblProduct, 0, Qt::AlignHCenter);
    layout->addStretch();
}

// Shows one bold label per line from PageLabels and the HelpLines in a list. The list can be
// neither selected nor focused, so it acts as static text. Its minimum size keeps the unwrapped
// lines readable.
TDataDividePage::TDataDividePage(TfrmCorvaneInstall* wizard) : QWizardPage(wizard), m_wizard(wizard)
{
    setObjectName(QStringLiteral("DataDivide"));
    setTitle(QStringLiteral("Corvane Data Divide"));
    auto* layout = new QVBoxLayout(this);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPixelSize(14);
    bold.setBold(true);
    for (const QString& text : TDataDivide::PageLabels()) {
        auto* l = new QLabel(text, this);
        l->setFont(bold);
        Labels << l;
        layout->addWidget(l);
    }
    layout->addSpacing(8);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->addItems(TDataDivide::HelpLines());
    ListBox2->setMinimumSize(393, 209);
    ListBox2->setStyleSheet(QStringLiteral("QListWidget { background: palette(button); color: red; font-weight: bold; }"));
    ListBox2->setSelectionMode(QAbstractItemView::NoSelection);
    ListBox2->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(ListBox2, 1);
}

// The flag is set before any work. A second Next after going Back does not divide again, even when
// the first try failed. The page always returns true, so it never blocks the wizard.
bool TDataDividePage::validatePage()
{
    if (m_divided)
        return true;
    m_divided = true;
    bool makers = false;
    QString shared;
    try {
        // If finding the folder throws, the error is recorded as a warning and shared stays empty,
        // so the page then treats it as a first install.
        shared = TCorvaneInstall::SharedAliasFolder(&makers);
    } catch (const Exception& e) {
        m_wizard->AddMessage({TMsgDlgType::mtWarning, e.Message()});
    }
    // No shared alias: a first install, nothing to divide.
    if (shared.isEmpty() || !QFileInfo(shared).isDir())
        return true;
    // The message handler is replaced on a copy, so the wizard's own DivideUser is unchanged. The
    // original handler is captured by value before it is overwritten. Information is only
    // recorded, while warnings and errors are also shown.
    TDivideUser user = m_wizard->DivideUser;
    const auto show = user.Message;
    user.Message = [this, show](TMsgDlgType type, const QString& text) {
        m_wizard->AddMessage({type, text});
        if (show && type != TMsgDlgType::mtInformation)
            show(type, text);
    };
    // The root is derived from the shared folder and the makers flag returned by
    // SharedAliasFolder.
    TDataDivide divide(shared, TDataDivide::DivideRoot(shared, makers), user);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    divide.BDE();
    QApplication::restoreOverrideCursor();
    return true;
}

TfrmCorvaneInstall::TfrmCorvaneInstall(TInstallPlaces places, QWidget* parent)
    : QWizard(parent), m_places(std::move(places))
{
    using namespace RuvsetupWizardUnit;
    setObjectName(QStringLiteral("frmCorvaneInstall"));
    setWindowTitle(QStringLiteral("Corvane Install"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoCancelButtonOnLastPage);
    setOption(QWizard::NoBackButtonOnLastPage);
    // The watermark is drawn in code rather than loaded from a file; see ThemeBitmap.
    setPixmap(QWizard::WatermarkPixmap, ThemeBitmap());
    setFont(QFont(QStringLiteral("Arial"), 10)); // a point size: the page titles are derived from it
    setButtonText(QWizard::BackButton, QStringLiteral("< Previous"));
    setButtonText(QWizard::NextButton, QStringLiteral("Next >"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Cancel"));
    setButtonText(QWizard::CommitButton, QStringLiteral("Install"));
    setButtonText(QWizard::FinishButton, QStringLiteral("Finish"));
    setMinimumSize(680, 460); // the divide page's lines are not wrapped

    setPage(pgTitle, new TfrmBeforeInstallDialog(this));
    setPage(pgDivide, new TDataDividePage(this));
    // Returns true only for Yes; No, or closing the box, answers false.
    DivideUser.ConfirmBackup = [this](const QString& q) {
        return QMessageBox::question(this, QStringLiteral("Confirm"), q, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    // A three-way answer in which the default button is No, so pressing Enter never replaces
    // anything. YesToAll is passed on so that the caller can stop asking.
    DivideUser.ConfirmReplace = [this](const QString& q) {
        const auto a = QMessageBox::question(this, QStringLiteral("Confirm"), q,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll,
                                             QMessageBox::No);
        return a == QMessageBox::Yes ? TDivideUser::Yes : a == QMessageBox::YesToAll ? TDivideUser::YesToAll
                                                                                        : TDivideUser::No;
    };
    // Errors get a critical box and every other type, information included, gets a warning box.
    // The divide page's wrapper passes only warnings and errors to this handler.
    DivideUser.Message = [this](TMsgDlgType type, const QString& text) {
        if (type == TMsgDlgType::mtError)
            QMessageBox::critical(this, QStringLiteral("Error"), text);
        else
            QMessageBox::warning(this, QStringLiteral("Warning"), text);
    };
    setPage(pgWelcome,
            textPage(QStringLiteral("Welcome"),
                     QStringLiteral("<p>Welcome to the Corvane: TEC Full Install.</p>"
                                    "<p>This install prepares Corvane TEC on this computer: it sets up the data "
                                    "folders and their aliases, removes shortcuts and empty folders of earlier "
                                    "editions, and moves the settings of an earlier installation.</p>"
                                    "<p>Press Next to continue, or Cancel to leave without changing anything.</p>")));
    setPage(pgLicense, licensePage());
    setPage(pgReadme, textPage(QStringLiteral("Readme"), QLatin1String(kReadme)));
    setPage(pgSettings, settingsPage());
    setPage(pgReady, readyPage());
    setPage(pgDone, donePage());
    // The wizard starts on the title page whatever the page ids are.
    setStartId(pgTitle);

    // The first page has no way back.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // Back is hidden on the start page and on the result page, because the install has already
        // run by then.
        if (QAbstractButton* back = button(QWizard::BackButton))
            back->setVisible(id != startId() && id != pgDone);
        // Focusing Next lets Enter move on. The check on visibility skips the last page, where
        // Next is not shown.
        if (QAbstractButton* next = button(QWizard::NextButton); next && next->isVisible())
            next->setFocus();
    });
}

QPixmap TfrmCorvaneInstall::ThemeBitmap()
{
    QPixmap pm(136, 340);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(128, 128, 255));
    g.setColorAt(1, QColor(16, 16, 96));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    p.setFont(RuvsetupWizardUnit::arial(22, true));
    p.drawText(QRect(0, 24, pm.width(), 40), Qt::AlignHCenter, QStringLiteral("Corvane"));
    p.setFont(RuvsetupWizardUnit::arial(16, true));
    p.drawText(QRect(0, 58, pm.width(), 30), Qt::AlignHCenter, QStringLiteral("TEC"));
    p.setFont(RuvsetupWizardUnit::arial(11));
    p.drawText(QRect(0, pm.height() - 30, pm.width(), 20), Qt::AlignHCenter, QStringLiteral("Vantrel SYSTEMS"));
    return pm;
}

// A page with a word-wrapped rich-text label and a stretch below it, so that short text stays at
// the top.
QWizardPage* TfrmCorvaneInstall::textPage(const QString& title, const QString& html)
{
    auto* page = new QWizardPage(this);
    page->setTitle(title);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(RuvsetupWizardUnit::wrapped(html, page));
    layout->addStretch();
    return page;
}

// The local subclass is needed because registerField is protected. The trailing asterisk in
// "accept*" makes the field mandatory, so QWizard keeps Next disabled until the box is checked.
// The constructor stores the new box in cbxAccept through the reference before the layout below
// uses it.
QWizardPage* TfrmCorvaneInstall::licensePage()
{
    // Next only once the agreement is accepted.
    class LicensePage : public QWizardPage {
    public:
        LicensePage(QWidget* parent, QCheckBox*& accept) : QWizardPage(parent)
        {
            accept = new QCheckBox(QStringLiteral("I &accept the licence agreement"), this);
            accept->setObjectName(QStringLiteral("cbxAccept"));
            registerField(QStringLiteral("accept*"), accept);
        }
    };
    auto* page = new LicensePage(this, cbxAccept);
    page->setTitle(QStringLiteral("License"));
    auto* text = new QTextBrowser(page);
    text->setHtml(QLatin1String(RuvsetupWizardUnit::kLicense));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addWidget(cbxAccept);
    return page;
}

// validatePage trims the path and accepts an empty box, which means there is no earlier
// installation. Otherwise it reads the export only to check it, shows any error in the red label
// and stays on the page. The read result is dropped, and runInstall reads the file again.
QWizardPage* TfrmCorvaneInstall::settingsPage()
{
    // Validates the chosen export before the wizard moves on.
    class SettingsPage : public QWizardPage {
    public:
        explicit SettingsPage(TfrmCorvaneInstall* w) : QWizardPage(w), m_w(w) {}
        bool validatePage() override
        {
            const QString path = m_w->edtRegFile->text().trimmed();
            m_w->lblRegProblem->clear();
            if (path.isEmpty())
                return true;
            try {
                ReadRegistryExport(QDir::fromNativeSeparators(path));
                return true;
            } catch (const Exception& e) {
                m_w->lblRegProblem->setText(e.Message());
                return false;
            }
        }

    private:
        TfrmCorvaneInstall* m_w;
    };
    auto* page = new SettingsPage(this);
    page->setTitle(QStringLiteral("Settings of an earlier installation"));
    edtRegFile = new QLineEdit(page);
    edtRegFile->setObjectName(QStringLiteral("edtRegFile"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), page);
    lblRegProblem = new QLabel(page);
    lblRegProblem->setObjectName(QStringLiteral("lblRegProblem"));
    lblRegProblem->setWordWrap(true);
    lblRegProblem->setStyleSheet(QStringLiteral("color: red"));
    // A cancelled dialog returns an empty name, and the box then keeps its text. Chosen files are
    // shown with native separators, and both page classes convert them back before use.
    connect(browse, &QPushButton::clicked, this, [this, page] {
        const QString f = QFileDialog::getOpenFileName(page, QStringLiteral("Registry export"), QDir::homePath(),
                                                       QStringLiteral("Registry exports (*.reg);;All files (*)"));
        if (!f.isEmpty())
            edtRegFile->setText(QDir::toNativeSeparators(f));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(edtRegFile);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(RuvsetupWizardUnit::wrapped(
        QStringLiteral("<p>Settings of an earlier Corvane installation that were exported from the registry "
                       "(a <b>.reg</b> file of the key HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS) are moved "
                       "into the settings files. The export itself is not changed.</p>"
                       "<p>Leave the box empty when there is no earlier installation.</p>"),
        page));
    layout->addLayout(row);
    layout->addWidget(lblRegProblem);
    layout->addStretch();
    return page;
}

// initializePage rebuilds the summary each time the page is entered, so a path changed after going
// Back is shown. The paths are HTML-escaped so that characters such as < or & appear literally.
QWizardPage* TfrmCorvaneInstall::readyPage()
{
    class ReadyPage : public QWizardPage {
    public:
        explicit ReadyPage(TfrmCorvaneInstall* w) : QWizardPage(w), m_w(w) {}
        void initializePage() override
        {
            const QString reg = m_w->edtRegFile->text().trimmed();
            m_w->lblReady->setText(
                QStringLiteral("<p>Press Install to set up:</p><ul><li>the data folders below <b>%1</b></li>"
                               "<li>the alias map <b>%2</b></li><li>%3</li></ul>")
                    .arg(DataDir().toHtmlEscaped(), AliasMapFile().toHtmlEscaped(),
                         reg.isEmpty() ? QStringLiteral("no earlier settings to move")
                                       : QStringLiteral("the settings of <b>%1</b>").arg(reg.toHtmlEscaped())));
        }
        // The install runs when Install is pressed. Always returning true takes the wizard to the
        // result page even when the install failed; that page reports the outcome.
        bool validatePage() override
        {
            m_w->runInstall();
            return true;
        }

    private:
        TfrmCorvaneInstall* m_w;
    };
    auto* page = new ReadyPage(this);
    page->setTitle(QStringLiteral("Ready to install"));
    // As a commit page it labels its button Install, and QWizard allows no going back past it once
    // it is left.
    page->setCommitPage(true);
    lblReady = RuvsetupWizardUnit::wrapped(QString(), page);
    lblReady->setObjectName(QStringLiteral("lblReady"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblReady);
    layout->addStretch();
    return page;
}

QWizardPage* TfrmCorvaneInstall::donePage()
{
    auto* page = new QWizardPage(this);
    page->setTitle(QStringLiteral("Corvane Install"));
    lblResult = new QLabel(page);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    memResult = new QPlainTextEdit(page);
    memResult->setObjectName(QStringLiteral("memResult"));
    memResult->setReadOnly(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblResult);
    layout->addWidget(memResult);
    return page;
}

// m_messages is cleared first so that a second run starts empty. Migrate is written before && so
// that it runs even when Configure failed. Divide messages only set the warning flag, while any
// install error also marks the run as failed. The headline picks failure first, then warnings,
// then success. Example: Configure and Migrate succeed and the divide reported one warning, so the
// result reads installed with warnings to read.
void TfrmCorvaneInstall::runInstall()
{
    m_messages.clear();
    TCorvaneInstall install(m_places, [this](const TInstallMessage& m) { m_messages.push_back(m); });
    m_good = install.Configure();
    const QString reg = edtRegFile->text().trimmed();
    if (!reg.isEmpty())
        m_good = install.Migrate(QDir::fromNativeSeparators(reg)) && m_good;
    // m_installed is set whatever the outcome, because the install has been tried by this point.
    m_installed = true;
    bool warned = false;
    QStringList lines;
    for (const TInstallMessage& m : m_divideMessages) {
        warned = warned || m.Type == TMsgDlgType::mtWarning || m.Type == TMsgDlgType::mtError;
        lines << QStringLiteral("Divide: ") + RuvsetupWizardUnit::typeName(m.Type) + m.Text;
    }
    for (const TInstallMessage& m : m_messages) {
        warned = warned || m.Type == TMsgDlgType::mtWarning || m.Type == TMsgDlgType::mtError;
        m_good = m_good && m.Type != TMsgDlgType::mtError;
        lines << RuvsetupWizardUnit::typeName(m.Type) + m.Text;
    }
    lblResult->setText(!m_good  ? QStringLiteral("The installation did not complete. See the messages below.")
                       : warned ? QStringLiteral("Corvane TEC is installed. Please read the warnings below.")
                                : QStringLiteral("Corvane TEC has been installed successfully."));
    memResult->setPlainText(lines.join(QLatin1Char('\n')));
}
