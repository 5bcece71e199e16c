#pragma once
// The controls the calendar's windows build alike: captions, buttons, list
// boxes and the drag of a name out of a list.
#include "CalendarFM.h"

#include <QString>
#include <QStringList>
#include <functional>

class QEvent;
class QLabel;
class QPoint;
class QPushButton;
class QWidget;
class TAHListBox;

namespace calendar_fm {

QLabel* caption(const QString& text, QWidget* parent);
QPushButton* button(const char* name, const QString& text, QWidget* parent);
TAHListBox* listBox(const char* name, QWidget* parent);
void fill(TAHListBox* list, const QStringList& names);
// The mouse on a drag source: a press starts, a release ends the drag; true
// when the drag swallowed the event. `release` gets the drag at its end.
bool trackDrag(TCalendarDrag& drag, QWidget* source, const QString& name, QEvent* event,
               const std::function<void(bool moving, const QPoint& global)>& move,
               const std::function<void(const TCalendarDrag&, const QPoint& global)>& release);

} // namespace calendar_fm
