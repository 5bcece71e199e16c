#include "ScreenFit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace ScreenFit {

QScreen* screenOf(const QWidget& window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// The frame the window manager put around a window; null before it is shown.
QMargins shownFrame(const QWidget& window)
{
    if (!window.isVisible())
        return {};
    const QRect frameRect = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frameRect.left(), client.top() - frameRect.top(), frameRect.right() - client.right(),
            frameRect.bottom() - client.bottom()};
}

// A shown window knows its frame; before that it will get the frame the
// program's other windows have, or else the usual one.
QMargins frameOf(const QWidget& window)
{
    if (const QMargins own = shownFrame(window); !own.isNull())
        return own;
    QMargins seen; // another kind of window's, when none of its own kind is shown
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window)
            continue;
        const QMargins frame = shownFrame(*other);
        if (!frame.isNull() && other->windowType() == window.windowType())
            return frame;
        if (seen.isNull())
            seen = frame;
    }
    return seen.isNull() ? kTypicalFrame : seen;
}

// The page put into a scroll area in its place in its parent's layout; false
// when it has no such place or scrolls already.
bool scrollPage(QWidget& page)
{
    QWidget* parent = page.parentWidget();
    if (!parent || !parent->layout())
        return false;
    if (parent->parentWidget() && qobject_cast<QScrollArea*>(parent->parentWidget()))
        return false; // the page is a scroll area's widget already
    auto* area = new QScrollArea(parent);
    area->setObjectName(page.objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // the controls keep their tab order; the focus scrolls them into view
    area->setWidgetResizable(true);
    QLayoutItem* was = parent->layout()->replaceWidget(&page, area);
    if (!was) {
        delete area;
        return false;
    }
    delete was;
    const bool shown = !page.isHidden();
    area->setWidget(&page);
    page.setVisible(shown);
    area->setVisible(true);
    // The control the focus moves to scrolls into view, also when it comes
    // from outside the page (Tab from the last button).
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    return true;
}

// Fits each window as it is shown by the program (not when the window
// system shows it again).
class OnScreenFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && !event->spontaneous() && isPlacedWindow(*w))
            fit(*w);
        return false;
    }

private:
    static bool isPlacedWindow(const QWidget& w)
    {
        const Qt::WindowType type = w.windowType();
        return w.isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
    }
    static void fit(QWidget& w)
    {
        if (w.testAttribute(Qt::WA_Moved)) {
            FitOnScreen(w);
        } else if (qobject_cast<QDialog*>(&w)) {
            // A dialog places itself over its parent as its show ends (with
            // a frame of its own estimate): kept within the screen after that.
            QMetaObject::invokeMethod(
                &w, [guard = QPointer<QWidget>(&w)] {
                    if (guard && guard->isVisible())
                        FitOnScreen(*guard);
                },
                Qt::QueuedConnection);
        } else if (QScreen* screen = screenOf(w)) {
            const QSize fitted = FittedGeometry(w.rect(), frameOf(w), screen->availableGeometry()).size();
            if (fitted != w.size())
                w.resize(fitted.expandedTo(w.minimumSize()));
        }
    }
};

} // namespace ScreenFit

QRect FittedGeometry(const QRect& wanted, const QMargins& frame, const QRect& available)
{
    const int width = std::min(wanted.width(), available.width() - frame.left() - frame.right());
    const int height = std::min(wanted.height(), available.height() - frame.top() - frame.bottom());
    QRect r(wanted.topLeft(), QSize(std::max(width, 1), std::max(height, 1)));
    const int minX = available.left() + frame.left();
    const int minY = available.top() + frame.top();
    const int maxX = available.right() - frame.right() - r.width() + 1;
    const int maxY = available.bottom() - frame.bottom() - r.height() + 1;
    r.moveTo(std::clamp(r.left(), minX, std::max(minX, maxX)), std::clamp(r.top(), minY, std::max(minY, maxY)));
    return r;
}

void FitOnScreen(QWidget& window)
{
    QScreen* screen = ScreenFit::screenOf(window);
    if (!screen)
        return;
    window.setGeometry(FittedGeometry(window.geometry(), ScreenFit::frameOf(window), screen->availableGeometry()));
}

void FitOnScreen(QWidget& window, QWidget& page)
{
    QScreen* screen = ScreenFit::screenOf(window);
    if (!screen)
        return;
    QWidget* scrolling = &page;
    for (QWidget* w : page.findChildren<QWidget*>())
        if (w->property(kScrollingPage).toBool()) {
            scrolling = w;
            break;
        }
    const QMargins frame = ScreenFit::frameOf(window);
    const QRect free = screen->availableGeometry();
    const QSize room(free.width() - frame.left() - frame.right(), free.height() - frame.top() - frame.bottom());
    if (QLayout* l = window.layout())
        l->activate();
    // A window not shown yet takes its layout's size when it is shown,
    // unless it was given one.
    const QSize base = window.isVisible() || window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    QSize wanted = base.expandedTo(window.minimumSizeHint());
    const bool wide = wanted.width() > room.width(), tall = wanted.height() > room.height();
    if ((wide || tall) && ScreenFit::scrollPage(*scrolling)) {
        // Room for the scroll bar across the side that still fits.
        const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
        if (wide)
            wanted.rheight() += bar;
        if (tall)
            wanted.rwidth() += bar;
        if (QLayout* l = window.layout()) {
            l->invalidate();
            l->activate();
        }
    }
    window.resize(wanted.boundedTo(room).expandedTo(window.minimumSize()));
    if (window.isVisible())
        FitOnScreen(window);
}

void FitColumnTitles(QTableView& view)
{
    QHeaderView* header = view.horizontalHeader();
    QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const auto fit = [header] {
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const int needed = header->sectionSizeHint(c);
            if (header->sectionSize(c) < needed)
                header->resizeSection(c, needed);
        }
    };
    fit();
    QObject::connect(model, &QAbstractItemModel::modelReset, header, fit);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, header, fit);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, header, fit);
}

void KeepWindowsOnScreen()
{
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new ScreenFit::OnScreenFilter(qApp);
    qApp->installEventFilter(installed);
}
