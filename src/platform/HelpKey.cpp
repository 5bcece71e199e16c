/*
 * Routes F1 to a window's help. An application-wide event filter catches bare F1 presses and calls
 * ShowWindowHelp. That walks from the widget's window up through the windows that own it, clicking
 * the first shown and enabled Help button or opening the first class topic it finds, and falls
 * back to the contents. Class topics come from one process-wide table filled by
 * SetWindowHelpTopic.
 */
#include "HelpKey.h"

#include "HelpWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <utility>
#include <vector>

namespace HelpKeyUnit {

// Kept in insertion order, and each class name appears at most once, since SetWindowHelpTopic
// replaces an entry rather than adding a second.
std::vector<std::pair<QByteArray, QString>>& topics()
{
    static std::vector<std::pair<QByteArray, QString>> table;
    return table;
}

// The window's own Help button, shown and enabled.
QAbstractButton* helpButton(QWidget& window)
{
    // findChildren searches all descendants, so the window check skips Help buttons that belong to
    // dialogs parented to this window.
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>(QStringLiteral("btnHelp")))
        if (b->window() == &window && b->isVisibleTo(&window) && b->isEnabled())
            return b;
    return nullptr;
}

// The topic given for the window's class or one it derives from.
QString ownTopic(const QWidget& window)
{
    // The class loop is the outer one, so the most derived class with an entry wins, whatever the
    // order of the table.
    for (const QMetaObject* m = window.metaObject(); m; m = m->superClass())
        for (const auto& [cls, topic] : topics())
            if (cls == m->className())
                return topic;
    return {};
}

// The window a window belongs to.
QWidget* ownerWindow(const QWidget& window)
{
    QWidget* parent = window.parentWidget();
    return parent ? parent->window() : nullptr;
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only bare F1 counts: the keypad flag is masked off, and any other modifier such as Shift
        // lets the key through.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        ShowWindowHelp(*static_cast<QWidget*>(watched));
        // Returning true consumes the key, so the widget never sees it.
        return true;
    }
};

} // namespace HelpKeyUnit

void InstallHelpKey()
{
    // The pointer goes null if the filter is destroyed with the application object, so a later
    // call installs it again; without an application object nothing happens.
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new HelpKeyUnit::HelpKeyFilter(qApp);
    qApp->installEventFilter(installed);
}

void SetWindowHelpTopic(const char* className, const QString& topic)
{
    auto& table = HelpKeyUnit::topics();
    for (auto& entry : table)
        if (entry.first == className) {
            entry.second = topic;
            return;
        }
    table.emplace_back(QByteArray(className), topic);
}

QString WindowHelpTopic(const QWidget& window)
{
    for (const QWidget* w = window.window(); w; w = HelpKeyUnit::ownerWindow(*w))
        if (const QString topic = HelpKeyUnit::ownTopic(*w); !topic.isEmpty())
            return topic;
    return QStringLiteral("Contents");
}

void ShowWindowHelp(QWidget& widget)
{
    for (QWidget* w = widget.window(); w; w = HelpKeyUnit::ownerWindow(*w)) {
        if (QAbstractButton* help = HelpKeyUnit::helpButton(*w)) {
            help->click();
            return;
        }
        if (const QString topic = HelpKeyUnit::ownTopic(*w); !topic.isEmpty()) {
            ShowHelpWindow(topic);
            return;
        }
    }
    ShowHelpWindow(QStringLiteral("Contents"));
}
