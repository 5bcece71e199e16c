#include "WindowTeardown.h"

#include <QCoreApplication>
#include <QWidget>

void EndWindowHandlers(QWidget& window)
{
    QCoreApplication* app = QCoreApplication::instance();
    QList<QObject*> parts = window.findChildren<QObject*>();
    parts.prepend(&window);
    for (QObject* part : parts) {
        // The window's own signals stay: whoever holds the window may wait
        // for them.
        if (part != &window && part->isWidgetType())
            part->blockSignals(true);
        if (app) {
            QObject::disconnect(app, nullptr, part, nullptr);
            app->removeEventFilter(part);
        }
    }
}
