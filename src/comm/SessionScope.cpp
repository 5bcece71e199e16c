/*
 * Keeps one process-wide registry of which session slots have code on the stack, which top-level
 * windows appeared while each slot was the innermost one, and which callbacks wait for a slot's
 * code to end. A scope's constructor installs the application-wide show filter once and pushes its
 * slot. Its destructor pops the innermost entry for that slot and, when no outer scope of the same
 * slot remains, posts that slot's waiters through the event loop. The filter files each newly
 * shown ordinary top-level window under the innermost running slot, and SessionDialogs prunes
 * destroyed entries as it reports the visible ones.
 */
#include "SessionScope.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// The property MarkSessionWindow sets to true; the show filter skips any window carrying it.
const char* const kSessionWindow = "ruvelloSessionWindow";

// Sees every top-level window that is shown and gives it to the innermost
// running session.
class ShowWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct Registry {
    // A slot may appear more than once when scopes of the same session nest; the last element
    // alone decides which session owns a newly shown window.
    std::vector<int> running; // the slots of the scopes on the stack, innermost last
    // Windows per slot in the order first seen; QPointer turns a destroyed window into null
    // instead of leaving a dangling pointer.
    std::map<int, QList<QPointer<QWidget>>> opened;
    struct Waiter {
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    // A multimap, so one slot can hold several callbacks, kept in the order they were added.
    std::multimap<int, Waiter> waiters;
    QPointer<ShowWatcher> watcher;
};

Registry& registry()
{
    static Registry r;
    return r;
}

void watchWindows()
{
    Registry& r = registry();
    // The filter is installed once, and only under a QApplication, since a core-only application
    // shows no widgets.
    if (r.watcher || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    r.watcher = new ShowWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(r.watcher);
}

bool ShowWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // The filter returns false on every path: it only observes, so the show event still reaches
    // the window.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    Registry& r = registry();
    if (r.running.empty())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Child widgets and the session's own marked window are skipped; only real top-level windows
    // are filed.
    if (!w->isWindow() || w->property(kSessionWindow).toBool())
        return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
        return false;
    QList<QPointer<QWidget>>& list = r.opened[r.running.back()];
    // A window hidden and shown again is already listed and is not added twice.
    for (const QPointer<QWidget>& known : list)
        if (known == w)
            return false;
    list.append(w);
    return false;
}

void runWaiters(int slot)
{
    Registry& r = registry();
    auto [from, to] = r.waiters.equal_range(slot);
    std::vector<Registry::Waiter> due;
    for (auto it = from; it != to; ++it)
        due.push_back(it->second);
    // The slot's waiters are removed before posting, so each callback is posted once; a waiter
    // whose context is already gone is dropped.
    r.waiters.erase(from, to);
    for (Registry::Waiter& w : due)
        if (w.context)
            QMetaObject::invokeMethod(w.context, std::move(w.fn), Qt::QueuedConnection);
}

} // namespace

TSessionScope::TSessionScope(int slot) : m_slot(slot)
{
    watchWindows();
    registry().running.push_back(slot);
}

TSessionScope::~TSessionScope()
{
    Registry& r = registry();
    // Scopes end in the reverse order they began.
    for (auto it = r.running.rbegin(); it != r.running.rend(); ++it)
        if (*it == m_slot) {
            // std::next(it).base() turns the reverse iterator into the forward iterator of the
            // same element, so the innermost entry for this slot is erased.
            r.running.erase(std::next(it).base());
            break;
        }
    // With two nested scopes of slot 3, the inner destructor finds 3 still running and leaves the
    // waiters; only the outer one posts them.
    if (!SessionCodeRunning(m_slot))
        runWaiters(m_slot);
}

bool SessionCodeRunning(int slot)
{
    const std::vector<int>& running = registry().running;
    return std::find(running.begin(), running.end(), slot) != running.end();
}

void WhenSessionCodeEnds(int slot, QObject* context, std::function<void()> fn)
{
    registry().waiters.emplace(slot, Registry::Waiter{context, std::move(fn)});
    // When the slot has no code on the stack, the callback is posted at once, but it still runs
    // later from the event loop and never inside this call.
    if (!SessionCodeRunning(slot))
        runWaiters(slot);
}

QList<QWidget*> SessionDialogs(int slot)
{
    Registry& r = registry();
    auto it = r.opened.find(slot);
    if (it == r.opened.end())
        return {};
    QList<QWidget*> out;
    QList<QPointer<QWidget>> kept;
    for (const QPointer<QWidget>& w : it->second) {
        if (!w)
            continue;
        kept.append(w);
        if (w->isVisible())
            out.append(w);
    }
    // Destroyed windows are dropped from the stored list, while hidden but living ones stay
    // listed.
    it->second = kept;
    return out;
}

void ForgetSessionDialogs(int slot)
{
    registry().opened.erase(slot);
}

void MarkSessionWindow(QWidget* window)
{
    if (window)
        window->setProperty(kSessionWindow, true);
}
