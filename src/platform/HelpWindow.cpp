/*
 * Shows HTML help pages in one shared browser window. A topic becomes a file name in the help
 * folder, found exactly and then without regard to case; a topic with no page gets a generated
 * page instead. ShowHelpWindow keeps a single THelpWindow behind a guarded pointer, creates it on
 * first use and moves it under any active modal dialog so it stays usable, then loads the topic.
 * Links followed inside the browser update the current topic and the title through the browser's
 * source-change signal.
 */
#include "HelpWindow.h"

#include "Locations.h"
#include "ScreenFit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString HelpFolder()
{
    // An empty or unset variable means the folder under the program's share directory.
    const QString set = qEnvironmentVariable("RUVELLO_HELP_DIR");
    return set.isEmpty() ? ProgramShareDir() + QStringLiteral("/help") : QDir::cleanPath(set);
}

QString HelpTopicPage(const QString& topic)
{
    // A topic with a slash or backslash would name a path outside the help folder, so it never
    // maps to a page.
    if (topic.isEmpty() || topic.contains(QLatin1Char('/')) || topic.contains(QLatin1Char('\\')))
        return {};
    const QDir dir(HelpFolder());
    const QString exact = dir.filePath(topic + QStringLiteral(".html"));
    if (QFileInfo(exact).isFile())
        return exact;
    // On a case-sensitive file system this scan still finds "Setup__Machines.html" for the topic
    // "setup__machines"; the first listed match is taken.
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& p : pages)
        if (p.compare(topic + QStringLiteral(".html"), Qt::CaseInsensitive) == 0)
            return dir.filePath(p);
    return {};
}

QString HelpContextTopic(int context)
{
    switch (context) {
    case 48:
        return QStringLiteral("Setup__Machine_Editor");
    // Any other number has no topic. ShowHelpContext then asks for the topic "context N", which
    // shows the missing-topic page unless such a page exists.
    default:
        return {};
    }
}

// Qt::Window keeps it a top-level window even when it has a parent.
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help"));
    resize(720, 560);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("browser"));
    m_browser->setOpenExternalLinks(true);
    m_contents = new QPushButton(QStringLiteral("&Contents"), this);
    m_back = new QPushButton(QStringLiteral("&Back"), this);
    m_forward = new QPushButton(QStringLiteral("&Forward"), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_contents);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_contents, &QPushButton::clicked, this, [this] { ShowTopic(QStringLiteral("Contents")); });
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    // Runs for pages reached by links and history too, so CurrentTopic follows them: a local file
    // ".../Data__History.html" gives "Data__History". Other URLs leave the topic as it was.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        if (url.isLocalFile())
            m_topic = QFileInfo(url.toLocalFile()).completeBaseName();
        setWindowTitle(QStringLiteral("Help - ") + m_browser->documentTitle());
    });
}

void THelpWindow::ShowTopic(const QString& topic)
{
    const QString page = HelpTopicPage(topic);
    if (page.isEmpty()) {
        showMissing(topic);
        return;
    }
    m_browser->setSource(QUrl::fromLocalFile(page));
    // Set here as well, so the topic does not depend on the browser signalling a change.
    m_topic = QFileInfo(page).completeBaseName();
}

void THelpWindow::showMissing(const QString& topic)
{
    const QString contents = HelpTopicPage(QStringLiteral("Contents"));
    QString html = QStringLiteral("<html><head><title>%1</title></head><body><h2>Help topic not found</h2>"
                                  "<p>There is no help page for the topic \"%1\" in %2.</p>")
                       .arg(topic.toHtmlEscaped(), QDir::toNativeSeparators(HelpFolder()).toHtmlEscaped());
    // The link appears only when the contents page exists, so it never points at a missing file.
    if (!contents.isEmpty())
        html += QStringLiteral("<p><a href=\"%1\">Contents</a></p>").arg(QUrl::fromLocalFile(contents).toString());
    html += QStringLiteral("</body></html>");
    m_browser->setHtml(html);
    m_topic = topic;
    setWindowTitle(QStringLiteral("Help - ") + topic);
}

namespace HelpWindowUnit {
QPointer<THelpWindow>& window()
{
    // Goes null when the window is deleted, for instance together with the modal dialog that was
    // its parent, so the next request builds a new window.
    static QPointer<THelpWindow> w;
    return w;
}
} // namespace HelpWindowUnit

THelpWindow* ShowHelpWindow(const QString& topic)
{
    QPointer<THelpWindow>& w = HelpWindowUnit::window();
    // A modal dialog blocks every window but its own: asked from one, the
    // help window belongs to it, so it can be scrolled and its links used.
    QWidget* modal = QApplication::activeModalWidget();
    if (!w) {
        w = new THelpWindow(modal); // closing only hides it
        // Centred, and within a small screen (a netbook's) with its frame.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            w->move(screen->availableGeometry().center() - w->rect().center());
        FitOnScreen(*w);
    } else if (w->parentWidget() != modal) {
        const QRect placed = w->geometry();
        w->setParent(modal, Qt::Window);
        w->setGeometry(placed);
    }
    w->ShowTopic(topic);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

THelpWindow* ShowHelpContext(int context)
{
    const QString topic = HelpContextTopic(context);
    return ShowHelpWindow(topic.isEmpty() ? QStringLiteral("context %1").arg(context) : topic);
}

THelpWindow* ExistingHelpWindow()
{
    return HelpWindowUnit::window();
}
