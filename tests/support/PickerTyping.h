#pragma once
// Date and time pickers used as a user uses them: a click of its own into
// one section of a picker's text (the day of 12/20/2026, the minutes of a
// time), keys typed on the keyboard after it, buttons clicked with the
// mouse; and the rows of a program table set for them.

#include "ScreenClicks.h"
#include "SysUtils.h"
#include "TableCursor.h"
#include "WallClock.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>
#include <gtest/gtest.h>

// A value as a test message shows it.
inline std::string DateTimeText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// The value a picker holding `was` shows once `value` replaced the section.
inline QDateTime SectionReplaced(const QDateTimeEdit& picker, const QDateTime& was, QDateTimeEdit::Section section,
                                 int value)
{
    QDate d = was.date();
    QTime t = was.time();
    switch (section) {
    case QDateTimeEdit::YearSection:
        d = QDate(value, d.month(), d.day());
        break;
    case QDateTimeEdit::MonthSection:
        d = QDate(d.year(), value, d.day());
        break;
    case QDateTimeEdit::DaySection:
        d = QDate(d.year(), d.month(), value);
        break;
    case QDateTimeEdit::HourSection: {
        // On a 12-hour clock the marker stays as it was.
        const bool marked = picker.displayFormat().contains(QLatin1String("ap"), Qt::CaseInsensitive);
        t = QTime(marked ? (t.hour() >= 12 ? 12 : 0) + value % 12 : value, t.minute(), t.second());
        break;
    }
    case QDateTimeEdit::MinuteSection:
        t = QTime(t.hour(), value, t.second());
        break;
    case QDateTimeEdit::SecondSection:
        t = QTime(t.hour(), t.minute(), value);
        break;
    default:
        ADD_FAILURE() << "no digits for that section";
    }
    return QDateTime(d, t);
}

// The middle of the picker's section on the screen: the section's run of
// letters and digits in its text.
inline QPoint SectionPoint(QDateTimeEdit& picker, QDateTimeEdit::Section section)
{
    int index = -1;
    for (int i = 0; i < picker.sectionCount(); ++i)
        if (picker.sectionAt(i) == section)
            index = i;
    EXPECT_GE(index, 0) << "the picker shows no such section: " << picker.displayFormat().toStdString();
    auto* text = picker.findChild<QLineEdit*>();
    const QString shown = text->text();
    int run = -1, from = -1, to = int(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        const bool in = shown.at(i).isLetterOrNumber();
        if (in && (i == 0 || !shown.at(i - 1).isLetterOrNumber()) && ++run == index)
            from = i;
        if (!in && from >= 0) {
            to = i;
            break;
        }
    }
    EXPECT_GE(from, 0) << "no section " << index << " in '" << shown.toStdString() << "'";
    const QFontMetrics fm = text->fontMetrics();
    // The line's own margin of 2 pixels lies before the text.
    const int x = text->contentsRect().left() + text->textMargins().left() + 2 +
                  (fm.horizontalAdvance(shown.left(from)) + fm.horizontalAdvance(shown.left(to))) / 2;
    return text->mapToGlobal(QPoint(x, text->height() / 2));
}

// A click of its own (no part of a double click) at the point, then the
// keys on the keyboard: they reach the control with the focus in the
// active window.
inline void ClickAndType(QWidget& window, QPoint at, const QString& keys)
{
    int ms = int(QTest::lastMouseTimestamp) + 1000;
    ClickAt(at, ms);
    QTest::lastMouseTimestamp = ms + 1000;
    for (QChar c : keys)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

// A control clicked with the mouse, on its own: the window system moves the
// focus as the control's focus policy has it.
inline void ClickOn(QWidget& control)
{
    int ms = int(QTest::lastMouseTimestamp) + 1000;
    ClickAt(control.mapToGlobal(control.rect().center()), ms);
    QTest::lastMouseTimestamp = ms + 1000;
}

inline void ShowActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w); // the user clicks into it
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The names of the enabled pickers the window shows, sorted.
inline QStringList EnabledPickers(QWidget& window)
{
    QStringList names;
    for (QDateTimeEdit* picker : window.findChildren<QDateTimeEdit*>())
        if (picker->isEnabled() && !picker->isHidden())
            names << picker->objectName();
    names.sort();
    return names;
}

// Each row of the table as `fill` leaves it; a row made first when it has none.
inline void FillRows(TableCursor& t, const std::function<void(TableCursor&)>& fill)
{
    if (t.IsEmpty()) {
        t.Append();
        fill(t);
        t.Post();
    }
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        fill(t);
        t.Post();
    }
    t.First();
}

// The fields of these names the row has.
inline void SetInts(TableCursor& t, std::initializer_list<std::pair<const char*, int>> values)
{
    for (const auto& [name, value] : values)
        if (TableField* f = t.FindField(QLatin1String(name)))
            f->SetAsInteger(value);
}

// A stored time of day, on a day of no account.
inline QDateTime TimeOfDay(TDateTime moment)
{
    return QDateTime(QDate(2000, 1, 1), QTime::fromMSecsSinceStartOfDay(int(TimeOfDayMs(moment))));
}

inline TDateTime Moment(int y, int mo, int d, int h, int mi)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, 0, 0);
}

// The rows the program screens with pickers start from.
// The register's clock at that moment (the fields of the family's clock).
inline void FillClock(TableCursor& t, int y, int mo, int d, int h, int mi)
{
    FillRows(t, [=](TableCursor& r) {
        SetInts(r, {{"Year", y}, {"Month", mo}, {"Day", d}, {"Day of Week", 0}, {"Hour", h}, {"Minute", mi}, {"Second", 0}});
    });
}
// Every hourly slot at 00:00, none active.
inline void FillIdleSlots(TableCursor& t)
{
    FillRows(t, [](TableCursor& r) {
        if (TableField* f = r.FindField(QStringLiteral("Time")))
            f->SetAsDateTime(0.0);
        if (TableField* f = r.FindField(QStringLiteral("Active")))
            f->SetAsBoolean(false);
    });
}
// Sale list 1, "HOLIDAY", from `begin` to `end`.
inline void FillSaleList(TableCursor& t, TDateTime begin, TDateTime end)
{
    FillRows(t, [=](TableCursor& r) {
        r.FieldByName("List Num").SetAsInteger(1);
        r.FieldByName("List Name").SetAsString(QStringLiteral("HOLIDAY"));
        r.FieldByName("List Begin Date").SetAsDateTime(begin);
        r.FieldByName("List End Date").SetAsDateTime(end);
    });
}
// The row's times of day ("Start Time", "End Time", "Time") at `time`.
inline void FillTimes(TableCursor& t, TDateTime time)
{
    FillRows(t, [=](TableCursor& r) {
        for (const char* name : {"Start Time", "End Time", "Time"})
            if (TableField* f = r.FindField(QLatin1String(name)))
                f->SetAsDateTime(time);
    });
}
