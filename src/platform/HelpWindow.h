#pragma once
// The help window: one HTML page per help topic, installed with the
// programs in ProgramShareDir()/help ($RUVELLO_HELP_DIR overrides the
// folder). A topic "Setup__Machines" is the page "Setup__Machines.html";
// "Contents" is the table of contents. A help context number of the old
// help file maps to the topic of its screen. A topic without a page shows a
// page that names the topic and links to the contents.

#include <QString>
#include <QWidget>

class QTextBrowser;
class QPushButton;

// The folder of the help pages.
QString HelpFolder();
// The page of a topic (found without regard to case); empty when missing.
QString HelpTopicPage(const QString& topic);
// The topic of a help context; empty for an unknown context.
QString HelpContextTopic(int context);

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows the topic's page (or the page naming a missing topic).
    void ShowTopic(const QString& topic);
    // The topic shown last by ShowTopic or a link.
    const QString& CurrentTopic() const { return m_topic; }
    QTextBrowser* Browser() const { return m_browser; }

private:
    void showMissing(const QString& topic);

    QTextBrowser* m_browser;
    QPushButton *m_contents, *m_back, *m_forward, *m_close;
    QString m_topic;
};

// The program's one help window, created on first use, shown and raised on
// the topic. Asked from a modal dialog, it belongs to that dialog (a modal
// dialog blocks every other window).
THelpWindow* ShowHelpWindow(const QString& topic);
THelpWindow* ShowHelpContext(int context);
// The window when it exists (tests).
THelpWindow* ExistingHelpWindow();
