#include "InputGuards.h"

#include "LeaveCheck.h"
#include "TickClock.h"
#include "UiServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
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
                         // A check of the same move may have put the focus back.
                         if (g_focusingBack || !within(control, old) || !now || within(control, now) ||
                             now->window() != control.window() || within(control, QApplication::focusWidget()))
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

QString ControlName(const QWidget& control)
{
    for (const QLabel* label : control.window()->findChildren<QLabel*>())
        if (label->buddy() == &control) {
            // "&Time:" reads "Time"; "&&" is an ampersand.
            QString name = label->text();
            name.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
            name = name.trimmed();
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            return name.trimmed();
        }
    return control.accessibleName();
}

QString CompletedTimeText(const QString& typed, const QString& am, const QString& pm)
{
    static const QRegularExpression marked(QStringLiteral("^(.*\\d\\s*)(\\S+)\\s*$"));
    const QRegularExpressionMatch m = marked.match(typed);
    if (!m.hasMatch())
        return typed;
    const QString marker = m.captured(2);
    const bool ofAm = am.startsWith(marker, Qt::CaseInsensitive);
    const bool ofPm = pm.startsWith(marker, Qt::CaseInsensitive);
    if (ofAm == ofPm)
        return typed; // neither, or both: it reads as it stands
    return m.captured(1) + (ofPm ? pm : am);
}

namespace {

// The picker's display format with every number that shows two digits read
// with one or two ("MM/dd/yyyy" reads as "M/d/yyyy", "hh:mm AP" as
// "h:m AP"); quoted text is left as it is.
QString typedFormat(const QString& format)
{
    QString read;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            read += c;
            continue;
        }
        qsizetype run = 1;
        while (!quoted && i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (!quoted && run == 2 && QStringLiteral("dMhHms").contains(c))
            read += c;
        else
            read += format.mid(i, run);
        i += run - 1;
    }
    return read;
}

QString pickerKind(const QDateTimeEdit& picker)
{
    const QDateTimeEdit::Sections shown = picker.displayedSections();
    const bool date = shown.testAnyFlags(QDateTimeEdit::DateSections_Mask);
    const bool time = shown.testAnyFlags(QDateTimeEdit::TimeSections_Mask);
    return date && time ? QStringLiteral("date and time") : date ? QStringLiteral("date") : QStringLiteral("time");
}

QLineEdit* pickerLine(const QDateTimeEdit& picker)
{
    return picker.findChild<QLineEdit*>();
}

} // namespace

std::optional<QDateTime> ShownDateTime(const QDateTimeEdit& picker)
{
    const QString text = picker.text();
    if (!picker.specialValueText().isEmpty() && text == picker.specialValueText())
        return picker.minimumDateTime();
    const QLocale locale = picker.locale();
    const QString shown = CompletedTimeText(text, locale.amText(), locale.pmText());
    const QDateTime read = locale.toDateTime(shown, typedFormat(picker.displayFormat()));
    if (!read.isValid())
        return std::nullopt;
    // A date picker keeps its time of day, a time picker its day.
    const QDateTimeEdit::Sections sections = picker.displayedSections();
    QDateTime value = picker.dateTime();
    if (sections.testAnyFlags(QDateTimeEdit::DateSections_Mask))
        value.setDate(read.date());
    if (sections.testAnyFlags(QDateTimeEdit::TimeSections_Mask))
        value.setTime(read.time());
    if (!value.isValid() || value < picker.minimumDateTime() || value > picker.maximumDateTime())
        return std::nullopt;
    return value;
}

namespace {

// Refuses the text a picker showed: told once; then the focus back in the
// picker, and its text as the user left it, in the section being typed (the
// picker put back its last value as the message took the focus, and as the
// focus came back; it reads a section in part only where the user types).
void refuseShownText(QDateTimeEdit& picker, const QString& text, int cursor, QDateTimeEdit::Section section)
{
    const QString name = ControlName(picker);
    const QString message = QStringLiteral("'%1' is not a valid %2").arg(text, pickerKind(picker));
    QPointer<QDateTimeEdit> alive(&picker);
    Ui().ShowMessage(name.isEmpty() ? message : FieldEntryMessage(name, message));
    if (!alive)
        return;
    FocusBack(picker);
    if (QLineEdit* line = pickerLine(picker); line && line->text() != text) {
        picker.setCurrentSection(section);
        line->setText(text);
        line->setCursorPosition(cursor);
    }
}

} // namespace

bool TakeShownDateTime(QDateTimeEdit& picker)
{
    if (const std::optional<QDateTime> shown = ShownDateTime(picker)) {
        if (*shown != picker.dateTime())
            picker.setDateTime(*shown);
        return true;
    }
    const QLineEdit* line = pickerLine(picker);
    refuseShownText(picker, picker.text(), line ? line->cursorPosition() : 0, picker.currentSection());
    return false;
}

namespace {

// Watches the events of every object of the program: the release of a
// click into a picker's text, Enter in a picker, and a picker left.
class DateTimePickerGuard : public QObject {
public:
    explicit DateTimePickerGuard(QObject& application) : QObject(&application)
    {
        application.installEventFilter(this);
        // Connected before any window's own hooks on leaving a control: a
        // picker refused is not left.
        connect(qApp, &QApplication::focusChanged, this, &DateTimePickerGuard::focusMoved);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return QObject::eventFilter(watched, event); // the window's own, before its widget's
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (m_swallowRelease) {
                m_swallowRelease = false;
                return true;
            }
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                if (auto* text = qobject_cast<QLineEdit*>(watched))
                    if (auto* picker = qobject_cast<QDateTimeEdit*>(text->parent());
                        picker && !text->hasSelectedText() && picker->hasFocus())
                        // The press put the cursor into the section clicked, and
                        // made it the picker's current one.
                        picker->setSelectedSection(picker->currentSection());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The press that left a picker whose text was refused: it has
            // given the focus, and does nothing else (nor does its release).
            m_swallowRelease = m_swallowPress;
            if (std::exchange(m_swallowPress, false))
                return true;
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                if (auto* picker = qobject_cast<QDateTimeEdit*>(watched))
                    // Refused: Enter goes no further.
                    return !TakeShownDateTime(*picker);
            break;
        }
        case QEvent::FocusOut:
            if (auto* picker = qobject_cast<QDateTimeEdit*>(watched))
                left(*picker, static_cast<QFocusEvent*>(event)->reason());
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The picker loses the focus, before it reads its text itself.
    void left(QDateTimeEdit& picker, Qt::FocusReason reason)
    {
        QWidget* now = QApplication::focusWidget();
        const bool toAnotherControl = !g_focusingBack && reason != Qt::ActiveWindowFocusReason &&
                                      reason != Qt::PopupFocusReason && now && !within(picker, now) &&
                                      now->window() == picker.window();
        if (!toAnotherControl)
            return;
        if (const std::optional<QDateTime> shown = ShownDateTime(picker)) {
            if (*shown != picker.dateTime())
                picker.setDateTime(*shown);
            return;
        }
        // Refused once the focus has moved (focusMoved).
        const QLineEdit* line = pickerLine(picker);
        m_refused = &picker;
        m_text = picker.text();
        m_cursor = line ? line->cursorPosition() : 0;
        m_section = picker.currentSection();
        m_byClick = reason == Qt::MouseFocusReason;
    }

    void focusMoved(QWidget* old, QWidget*)
    {
        if (!m_refused || old != m_refused.data())
            return;
        QPointer<QDateTimeEdit> picker = std::exchange(m_refused, nullptr);
        const bool byClick = m_byClick;
        refuseShownText(*picker, m_text, m_cursor, m_section);
        // The press that moved the focus comes next.
        m_swallowPress = byClick;
    }

    QPointer<QDateTimeEdit> m_refused; // left with a text it cannot read
    QString m_text;
    int m_cursor = 0;
    QDateTimeEdit::Section m_section = QDateTimeEdit::NoSection;
    bool m_byClick = false;
    bool m_swallowPress = false;
    bool m_swallowRelease = false;
};

QPointer<DateTimePickerGuard> g_pickerGuard;

} // namespace

void GuardDateTimePickers()
{
    if (!g_pickerGuard)
        g_pickerGuard = new DateTimePickerGuard(*qApp);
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
