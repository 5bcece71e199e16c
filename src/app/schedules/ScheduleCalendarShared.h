#pragma once
// What the calendar's units share: whole days, the error box, names sorted
// as the lists show them.
#include "SysUtils.h"

#include <QStringList>

namespace schedule_calendar {

qint64 wholeDay(TDateTime dt);
void error(const QString& text);
QStringList sortedNames(QStringList names);

} // namespace schedule_calendar
