#include "InputGuards.h"

#include "LeaveCheck.h"
#include "TickClock.h"
#include "UiServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

#include <memory>

QString UnstorableChars(const QString& text)
{
    QString chars;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t code = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                                  ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                  : char32_t(text.at(i).unicode());
        const qsizetype width = code > 0xFFFF ? 2 : 1;
        if (code > 0xFF) {
            const QString one = text.mid(i, width);
            if (!chars.contains(one))
                chars += one;
        }
        i += width - 1;
    }
    return chars;
}

QString QuotedChars(const QString& chars)
{
    QStringList quoted;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const qsizetype width = chars.at(i).isHighSurrogate() ? 2 : 1;
        const QString one = chars.mid(i, width);
        const ushort code = one.at(0).unicode();
        quoted << (code < 0x20 || (code >= 0x7F && code < 0xA0)
                       ? QStringLiteral("the control character %1").arg(code)
                       : QLatin1Char('"') + one + QLatin1Char('"'));
        i += width - 1;
    }
    return quoted.join(QStringLiteral(", "));
}

QString UnstorableMessage(const QString& field, const QString& chars)
{
    return QStringLiteral("%1 cannot hold %2: only characters of the Western European (Latin-1) set can be "
                          "stored. Please change the text.")
        .arg(field, QuotedChars(chars));
}

QString FieldEntryMessage(const QString& field, const QString& message)
{
    return field + QStringLiteral(": ") + message;
}

bool StorableText(const QString& field, const QString& text)
{
    const QString chars = UnstorableChars(text);
    if (chars.isEmpty())
        return true;
    Ui().MessageDlg(UnstorableMessage(field, chars), TMsgDlgType::mtWarning, mbOK, mrOk);
    return false;
}

QString UnfitTableNameChars(const QString& text)
{
    QString chars = UnstorableChars(text);
    for (QChar c : text)
        if ((c == QLatin1Char(';') || c == QLatin1Char('@') || c == QLatin1Char('"') || c.unicode() < 0x20 ||
             (c.unicode() >= 0x7F && c.unicode() < 0xA0)) &&
            !chars.contains(c))
            chars += c;
    return chars;
}

bool TableNameText(const QString& field, const QString& text)
{
    const QString chars = UnfitTableNameChars(text);
    if (chars.isEmpty())
        return true;
    Ui().MessageDlg(QStringLiteral("%1 cannot hold %2: it names the program tables. Please change the text.")
                        .arg(field, QuotedChars(chars)),
                    TMsgDlgType::mtWarning, mbOK, mrOk);
    return false;
}

QString StoredForm(const QString& text)
{
    return QString::fromLatin1(text.toLatin1());
}

// ---- ClickGuard -----------------------------------------------------------------

namespace {
TickClock* g_guardClock = nullptr;
QPointer<ClickGuard> g_restOfClick; // the hold of a choosing click, while it lasts

TickClock& guardClock()
{
    return g_guardClock ? *g_guardClock : SystemTickClock();
}
} // namespace

ClickGuard* ClickGuard::Install(QAbstractItemView& view)
{
    return new ClickGuard(*view.viewport(), false);
}

void ClickGuard::HoldRestOfClick()
{
    if (!g_restOfClick)
        g_restOfClick = new ClickGuard(*qApp, true);
    g_restOfClick->m_shownAt = guardClock().NowMs();
}

void ClickGuard::SetClock(TickClock* clock)
{
    g_guardClock = clock;
    // Its moment was read on the other clock.
    delete g_restOfClick.data();
}

int ClickGuard::HoldMs()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

ClickGuard::ClickGuard(QObject& watched, bool everywhere)
    : QObject(&watched), m_watched(&watched), m_everywhere(everywhere)
{
    m_watched->installEventFilter(this);
    if (!everywhere && static_cast<QWidget&>(watched).isVisible())
        m_shownAt = guardClock().NowMs();
}

bool ClickGuard::Holding() const
{
    return within(HoldMs());
}

bool ClickGuard::within(qint64 ms) const
{
    if (m_shownAt < 0)
        return false;
    const qint64 since = guardClock().NowMs() - m_shownAt;
    return since >= 0 && since < ms;
}

namespace {

// The program lost the activation to a window outside it: the window on
// top is made active again once the deactivation has run its course.
void takeActivationBack(QWidget& deactivated)
{
    QWidget* modal = QApplication::activeModalWidget();
    QPointer<QWidget> back = modal ? modal : &deactivated;
    QMetaObject::invokeMethod(
        qApp,
        [back] {
            if (back && back->isVisible() && !QApplication::activeWindow())
                back->activateWindow();
        },
        Qt::QueuedConnection);
}

} // namespace

bool ClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (m_everywhere ? !(watched->isWidgetType() || watched->isWindowType()) : watched != m_watched)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        if (!m_everywhere)
            m_shownAt = guardClock().NowMs();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press that belongs to the click that opened the window (or that
        // chose in the window before).
        m_swallowing = Holding();
        m_pressed = !m_swallowing;
        if (m_everywhere && !m_swallowing) {
            // The hold is over.
            if (g_restOfClick == this)
                g_restOfClick = nullptr;
            deleteLater();
        }
        return m_swallowing;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const bool swallow = m_swallowing;
        if (event->type() == QEvent::MouseButtonRelease)
            m_swallowing = m_pressed = false;
        return swallow;
    }
    case QEvent::WindowDeactivate:
        // The rest of the double click landed outside the program.
        if (m_everywhere && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            !QApplication::activeWindow() && within(2 * HoldMs()))
            takeActivationBack(*static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- leaving a control ------------------------------------------------------------

namespace {

bool g_focusingBack = false; // FocusBack is moving the focus

bool within(const QWidget& control, const QWidget* w)
{
    return w && (w == &control || control.isAncestorOf(w));
}

} // namespace

void WhenLeft(QWidget& control, const std::function<void()>& left)
{
    auto running = std::make_shared<bool>(false);
    // False when `left` refused: it put the focus back (FocusBack).
    const auto run = [left, running] {
        if (*running)
            return true;
        const int refusals = FocusBackCount();
        *running = true;
        left();
        *running = false;
        return FocusBackCount() == refusals;
    };
    QObject::connect(qApp, &QApplication::focusChanged, &control,
                     [&control, run](QWidget* old, QWidget* now) {
                         if (g_focusingBack || !within(control, old) || !now || within(control, now) ||
                             now->window() != control.window())
                             return;
                         run();
                     });
    // The keys of the window that save run it too, the focus left where it is.
    SetLeaveCheck(control, run);
}

void FocusBack(QWidget& control)
{
    CountFocusBack();
    g_focusingBack = true;
    QWidget* window = control.window();
    if (window->isVisible() && QApplication::activeWindow() != window)
        window->activateWindow();
    control.setFocus(Qt::OtherFocusReason);
    g_focusingBack = false;
}

// ---- date and time pickers ---------------------------------------------------------

namespace {

// Watches the events of every object of the program for the release of a
// click into a picker's text.
class ClickedSectionSelects : public QObject {
public:
    explicit ClickedSectionSelects(QObject& application) : QObject(&application)
    {
        application.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            if (auto* text = qobject_cast<QLineEdit*>(watched))
                if (auto* picker = qobject_cast<QDateTimeEdit*>(text->parent());
                    picker && !text->hasSelectedText() && picker->hasFocus())
                    // The press put the cursor into the section clicked, and
                    // made it the picker's current one.
                    picker->setSelectedSection(picker->currentSection());
        return QObject::eventFilter(watched, event);
    }
};

QPointer<ClickedSectionSelects> g_clickedSections;

} // namespace

void TypeOverClickedSections()
{
    if (!g_clickedSections)
        g_clickedSections = new ClickedSectionSelects(*qApp);
}

// ---- choosing lists ---------------------------------------------------------------

namespace {

class FirstArrowSelects : public QObject {
public:
    explicit FirstArrowSelects(QListWidget& list) : QObject(&list), m_list(list) { list.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_list && event->type() == QEvent::KeyPress && m_list.count() > 0 &&
            m_list.selectedItems().isEmpty()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                QListWidgetItem* line = m_list.currentItem() ? m_list.currentItem() : m_list.item(0);
                line->setSelected(true);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget& m_list;
};

} // namespace

void MakeChoosingList(QListWidget& list, QObject* context, const std::function<void(int row)>& choose)
{
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    ClickGuard* guard = ClickGuard::Install(list);
    new FirstArrowSelects(list);
    QObject::connect(&list, &QListWidget::itemSelectionChanged, context, [&list, choose, guard] {
        const QList<QListWidgetItem*> selected = list.selectedItems();
        if (selected.isEmpty())
            return;
        // A press chose: the window the choice opens, or the one below the
        // list, lies under the pointer, and the rest of the double click is
        // not for it.
        if (guard->Pressed())
            ClickGuard::HoldRestOfClick();
        choose(list.row(selected.first()));
    });
    // Enter on the line under the focus frame chooses it too.
    QObject::connect(&list, &QListWidget::itemActivated, context, [](QListWidgetItem* item) { item->setSelected(true); });
}
