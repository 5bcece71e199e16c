/*
 * Builds and runs the schedule calendar window: TfrmCalendar lays out the grid, lists, menus and
 * buttons, and hands each user action to the CalendarScreen through act, which runs it via
 * ScreenAction and then has Refresh redraw every widget from the screen's state. Mouse events on
 * the grid and both list viewports pass through eventFilter, which uses trackDrag and the shared
 * m_drag record to tell clicks from drags and to feed drops back to the screen. ExecuteCalendar
 * creates the ScheduleCalendar and CalendarScreen, opens the calendar, shows the dialog modally,
 * then closes the calendar and copies its lines into the caller's lists. The load time is read
 * from the settings when the dialog is built and written back in done.
 */
#include "CalendarFM.h"
#include "CalendarFmControls.h"

#include "AHListBox.h"
#include "AppMenus.h"
#include "GlobalValues.h"
#include "IniFile.h"
#include "LeaveCheck.h"
#include "RuvelloApplication.h"
#include "ScreenAction.h"
#include "WallClock.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace calendar_fm {

// Settings section and key of the load time, read by the constructor and written by done.
const QString kSection = QStringLiteral("CalendarFiles");
const QString kStartTime = QStringLiteral("Start Time");

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    return l;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

TAHListBox* listBox(const char* name, QWidget* parent)
{
    auto* l = new TAHListBox(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont bar = l->font();
    l->SetBarFont(bar, 255);
    return l;
}

// When the list already holds the same texts in the same order it is left untouched, keeping its
// selection and scroll position; otherwise it is rebuilt and the previous current entry is
// reselected by its text, or none is current if that text is gone.
void fill(TAHListBox* list, const QStringList& names)
{
    const QString current = list->currentItem() ? list->currentItem()->text() : QString();
    if (list->count() == names.size()) {
        bool same = true;
        for (int i = 0; i < names.size() && same; ++i)
            same = list->item(i)->text() == names[i];
        if (same)
            return;
    }
    list->clear();
    list->addItems(names);
    const qsizetype at = names.indexOf(current);
    if (at >= 0)
        list->setCurrentRow(int(at));
}

// The mouse on a drag source: a press starts, a release ends the drag; true
// when the drag swallowed the event. `release` gets the drag at its end.
bool trackDrag(TCalendarDrag& drag, QWidget* source, const QString& name, QEvent* event,
               const std::function<void(bool moving, const QPoint& global)>& move,
               const std::function<void(const TCalendarDrag&, const QPoint& global)>& release)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false; // no mouse event
    auto* e = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (e->button() != Qt::LeftButton)
            return false;
        // A press only records where the drag may start and returns false, so the widget still
        // handles the press itself, for example by selecting a list entry.
        drag = {source, name, e->globalPosition().toPoint(), false};
        return false;
    case QEvent::MouseMove:
        // Moves while another widget's drag is recorded, or without the left button, are left
        // alone.
        if (drag.Source != source || !(e->buttons() & Qt::LeftButton))
            return false;
        // Until the pointer has moved startDragDistance in Manhattan length, this is still a
        // click: with a distance of 10, a move of (4, 3) sums to 7 and does not start a drag.
        if (!drag.Moving && (e->globalPosition().toPoint() - drag.Start).manhattanLength() < QApplication::startDragDistance())
            return false;
        // The override cursor is pushed once per drag and popped on release, or by the destructor
        // if the window closes mid-drag.
        if (!drag.Moving)
            QApplication::setOverrideCursor(Qt::DragMoveCursor);
        drag.Moving = true;
        move(true, e->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease: {
        if (drag.Source != source || e->button() != Qt::LeftButton)
            return false;
        // The record is cleared before release runs, so the callback works on a copy and a new
        // press can start a fresh drag.
        const TCalendarDrag ended = drag;
        drag = {};
        if (ended.Moving)
            QApplication::restoreOverrideCursor();
        release(ended, e->globalPosition().toPoint());
        // A plain click is not swallowed, so the widget's own click handling still runs.
        return ended.Moving;
    }
    default:
        return false;
    }
}

} // namespace calendar_fm

// ---- TfrmCalendar -------------------------------------------------------------------------

TfrmCalendar::TfrmCalendar(CalendarScreen& screen, QWidget* parent) : QDialog(parent), m_screen(screen)
{
    using namespace calendar_fm;
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Schedule Calendar"));

    // The schedule list.
    lstSchedules = listBox("lstSchedules", this);
    lstSchedules->addItems(screen.Calendar().ScheduleNames);
    lstSchedules->setFixedWidth(150);

    // The grid with its month captions and the day list over it.
    gridArea = new QWidget(this);
    // Row 0 holds the weekday headings; day cells start at row 1, which is where Refresh starts.
    grdCalendarDays = new QTableWidget(CalendarPageLayout::Rows, CalendarPageLayout::Columns, gridArea);
    grdCalendarDays->setObjectName(QStringLiteral("grdCalendarDays"));
    grdCalendarDays->horizontalHeader()->hide();
    grdCalendarDays->verticalHeader()->hide();
    grdCalendarDays->horizontalHeader()->setDefaultSectionSize(CalendarPageLayout::CellWidth);
    grdCalendarDays->verticalHeader()->setDefaultSectionSize(CalendarPageLayout::RowHeight);
    grdCalendarDays->horizontalHeader()->setMinimumSectionSize(1);
    grdCalendarDays->verticalHeader()->setMinimumSectionSize(1);
    grdCalendarDays->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdCalendarDays->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdCalendarDays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCalendarDays->setSelectionMode(QAbstractItemView::NoSelection);
    grdCalendarDays->setFrameShape(QFrame::NoFrame);
    grdCalendarDays->setFixedWidth(CalendarPageLayout::Columns * CalendarPageLayout::CellWidth + 1);
    grdCalendarDays->setTextElideMode(Qt::ElideNone);
    grdCalendarDays->setWordWrap(false);
    QFont small = grdCalendarDays->font();
    small.setPointSize(8);
    grdCalendarDays->setFont(small);
    static const char* const headings[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int r = 0; r < CalendarPageLayout::Rows; ++r)
        for (int c = 0; c < CalendarPageLayout::Columns; ++c) {
            auto* item = new QTableWidgetItem(r == 0 ? QString::fromLatin1(headings[c]) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled);
            // In the heading row Sunday, column 0, is drawn red.
            if (r == 0) {
                item->setBackground(QApplication::palette().color(QPalette::Button));
                if (c == 0)
                    item->setForeground(Qt::red);
            }
            grdCalendarDays->setItem(r, c, item);
        }
    // Four month captions float over the grid; Refresh moves, shows or hides them, and they let
    // the mouse through to the cells beneath.
    for (int i = 0; i < 4; ++i) {
        pnlMonthName[i] = new QLabel(gridArea);
        pnlMonthName[i]->setObjectName(QStringLiteral("pnlMonthName%1").arg(i + 1));
        pnlMonthName[i]->setAlignment(Qt::AlignCenter);
        pnlMonthName[i]->setAutoFillBackground(true);
        QPalette p = pnlMonthName[i]->palette();
        p.setColor(QPalette::Window, Qt::yellow);
        p.setColor(QPalette::WindowText, Qt::black);
        pnlMonthName[i]->setPalette(p);
        pnlMonthName[i]->setGeometry(0, 0, CalendarPageLayout::Columns * CalendarPageLayout::CellWidth,
                                     CalendarPageLayout::RowHeight - 1);
        pnlMonthName[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The day list is a child of gridArea so that it can lie over the grid cells; it stays hidden
    // until the screen shows it.
    lstSchedulesOnDay = listBox("lstSchedulesOnDay", gridArea);
    lstSchedulesOnDay->resize(120, 88);
    lstSchedulesOnDay->hide();
    gridArea->setFixedWidth(CalendarPageLayout::Columns * CalendarPageLayout::CellWidth + 1);

    // Menus.
    mnuDaySchedPopup = new QMenu(this);
    mnuDayCut = mnuDaySchedPopup->addAction(QStringLiteral("Cut"));
    mnuDayCopy = mnuDaySchedPopup->addAction(QStringLiteral("Copy"));
    mnuDayPaste = mnuDaySchedPopup->addAction(QStringLiteral("Paste"));
    mnuDaySchedPopup->addSeparator();
    mnuDayDelete = mnuDaySchedPopup->addAction(QStringLiteral("Delete"));
    mnuDaySchedPopup->addSeparator();
    mnuDayAuto = mnuDaySchedPopup->addAction(QStringLiteral("Auto schedule this set"));
    mnuGridPopup = new QMenu(this);
    mnuGridCut = mnuGridPopup->addAction(QStringLiteral("Cut"));
    mnuGridCopy = mnuGridPopup->addAction(QStringLiteral("Copy"));
    mnuGridPaste = mnuGridPopup->addAction(QStringLiteral("Paste"));
    mnuGridPopup->addSeparator();
    mnuGridColor = mnuGridPopup->addAction(QStringLiteral("Set color scheme"));

    // Load time and buttons.
    edtLoadTime = new QTimeEdit(this);
    edtLoadTime->setObjectName(QStringLiteral("edtLoadTime"));
    edtLoadTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    // The start time is stored as a TDateTime float; only its time-of-day part sets the editor.
    const TDateTime start = OpenSettings(kSection)->ReadFloat(kStartTime, 0);
    edtLoadTime->setTime(QTime::fromMSecsSinceStartOfDay(int(TimeOfDayMs(start))));
    btnClear = button("btnClear", QStringLiteral("Clear"), this);
    btnExit = button("btnExit", QStringLiteral("Exit"), this);
    btnPrev = button("btnPrev", QStringLiteral("<< Prev"), this);
    btnNext = button("btnNext", QStringLiteral("Next >>"), this);
    btnShowBrowser = button("btnShowBrowser", QStringLiteral("Show browser"), this);
    btnAutoSets = button("btnAutoSets", QStringLiteral("Auto scheduled sets"), this);
    btnHelp = button("btnHelp", QStringLiteral("Help"), this);

    // The colour scheme browser.
    pnlColorBrowser = new QGroupBox(QStringLiteral("Color scheme browser"), this);
    pnlColorBrowser->setObjectName(QStringLiteral("pnlColorBrowser"));
    pnlColorScheme = new QLabel(pnlColorBrowser);
    pnlColorScheme->setObjectName(QStringLiteral("pnlColorScheme"));
    pnlColorScheme->setAlignment(Qt::AlignCenter);
    lstColorsSchedules = listBox("lstColorsSchedules", pnlColorBrowser);
    shpColor = new QLabel(pnlColorBrowser);
    shpColor->setObjectName(QStringLiteral("shpColor"));
    shpColor->setFixedSize(40, 40);
    shpColor->setAutoFillBackground(true);
    shpColor->setFrameShape(QFrame::Box);
    auto tool = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(pnlColorBrowser);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    btnPrevSet = tool("btnPrevSet", QStringLiteral("<"), QStringLiteral("Previous set"));
    btnDeleteSet = tool("btnDeleteSet", QStringLiteral("Delete"), QStringLiteral("Delete set"));
    btnChangeColor = tool("btnChangeColor", QStringLiteral("Color"), QStringLiteral("Change color"));
    btnNextSet = tool("btnNextSet", QStringLiteral(">"), QStringLiteral("Next set"));
    btnBrowserHelp = tool("btnBrowserHelp", QStringLiteral("Help"), QString());
    auto* browser = new QVBoxLayout(pnlColorBrowser);
    browser->addWidget(pnlColorScheme);
    auto* swatch = new QHBoxLayout;
    swatch->addWidget(lstColorsSchedules, 1);
    swatch->addWidget(shpColor, 0, Qt::AlignTop);
    browser->addLayout(swatch, 1);
    auto* browserButtons = new QHBoxLayout;
    for (QToolButton* b : {btnPrevSet, btnDeleteSet, btnChangeColor, btnNextSet, btnBrowserHelp})
        browserButtons->addWidget(b);
    browser->addLayout(browserButtons);
    pnlColorBrowser->setFixedWidth(250);

    auto* left = new QVBoxLayout;
    left->addWidget(caption(QStringLiteral("Schedule List"), this));
    left->addWidget(lstSchedules, 0, Qt::AlignTop);
    left->addStretch();
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {btnPrev, btnNext, btnClear, btnShowBrowser, btnAutoSets, btnHelp, btnExit}) {
        b->setAutoDefault(false); // Enter clears nothing
        right->addWidget(b);
    }
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(gridArea, 0, Qt::AlignTop);
    top->addLayout(right);
    top->addWidget(pnlColorBrowser);
    auto* time = new QHBoxLayout;
    QLabel* loadTime = caption(QStringLiteral("Time For Calendar To Load Schedules:"), this);
    loadTime->setBuddy(edtLoadTime); // a time refused is named by its label
    time->addWidget(loadTime);
    time->addWidget(edtLoadTime);
    time->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(time);

    // What the controls do.
    connect(btnClear, &QPushButton::clicked, this, [this] { act([this] { m_screen.Clear(); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNext, &QPushButton::clicked, this, [this] { act([this] { m_screen.Next(); }); });
    connect(btnPrev, &QPushButton::clicked, this, [this] { act([this] { m_screen.Prev(); }); });
    connect(btnShowBrowser, &QPushButton::clicked, this, [this] { act([this] { m_screen.ToggleBrowser(); }); });
    connect(btnAutoSets, &QPushButton::clicked, this, [this] { act([this] { openAutoBrowser(); }); });
    // Help only shows a topic and changes no screen state, so it bypasses act.
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("setup__calendar_index")); });
    connect(btnBrowserHelp, &QToolButton::clicked, this,
            [] { ShowHelpTopic(QStringLiteral("setup__cal_func_show_browser")); });
    connect(btnPrevSet, &QToolButton::clicked, this, [this] { act([this] { m_screen.BrowserPrev(); }); });
    connect(btnNextSet, &QToolButton::clicked, this, [this] { act([this] { m_screen.BrowserNext(); }); });
    connect(btnDeleteSet, &QToolButton::clicked, this, [this] { act([this] { m_screen.BrowserDelete(); }); });
    connect(btnChangeColor, &QToolButton::clicked, this, [this] { act([this] { m_screen.BrowserChangeColor(); }); });
    connect(mnuDayCopy, &QAction::triggered, this, [this] { act([this] { m_screen.DayCopy(dayListChoice()); }); });
    connect(mnuDayCut, &QAction::triggered, this, [this] { act([this] { m_screen.DayCut(dayListChoice()); }); });
    connect(mnuDayDelete, &QAction::triggered, this, [this] { act([this] { m_screen.DayDelete(dayListChoice()); }); });
    connect(mnuDayPaste, &QAction::triggered, this, [this] { act([this] { m_screen.DayPaste(); }); });
    connect(mnuDayAuto, &QAction::triggered, this,
            [this] { act([this] { m_screen.AutoScheduleThisSet(m_editor, RunEditor); }); });
    connect(mnuGridCopy, &QAction::triggered, this, [this] { act([this] { m_screen.GridCopy(); }); });
    connect(mnuGridCut, &QAction::triggered, this, [this] { act([this] { m_screen.GridCut(); }); });
    connect(mnuGridPaste, &QAction::triggered, this, [this] { act([this] { m_screen.GridPaste(); }); });
    connect(mnuGridColor, &QAction::triggered, this, [this] { act([this] { m_screen.GridSetColorScheme(); }); });
    // Arrow keys move over the days; the day reached is selected.
    connect(grdCalendarDays, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // DayAt is negative for cells without a day, such as the heading row, so moving onto those
        // selects nothing.
        if (m_screen.DayAt(column, row) >= 0)
            act([this, row, column] { m_screen.SelectDay(column, row); });
    });
    // Mouse events of item views arrive at their viewports, so the filter sits on those rather
    // than on the views.
    for (QWidget* w : {grdCalendarDays->viewport(), lstSchedules->viewport(), lstSchedulesOnDay->viewport()})
        w->installEventFilter(this);

    // Runs the set editor as a modal dialog and reports whether it was accepted; both the day menu
    // and the browser of automatic sets use it.
    RunEditor = [this](AutoSetEditor& editor, QStringList& lines) {
        TfrmAutoSchedule fm(editor, lines, this);
        return fm.exec() == QDialog::Accepted;
    };
    RunBrowser = [](TAutoBrowser& browser) { browser.exec(); };

    // Opening.
    m_screen.Activate();
    Refresh();
}

TfrmCalendar::~TfrmCalendar()
{
    // The calendar outlives this dialog in ExecuteCalendar, so its SchemesChanged callback is
    // cleared here.
    m_screen.Calendar().SchemesChanged = nullptr;
    // A drag still moving when the dialog goes away pops the cursor that trackDrag pushed.
    if (m_drag.Moving)
        QApplication::restoreOverrideCursor();
}

void TfrmCalendar::act(const std::function<void()>& work)
{
    // Refresh follows every action so the widgets always mirror the screen's state.
    ScreenAction(work);
    Refresh();
}

void TfrmCalendar::openAutoBrowser()
{
    ScheduleCalendar& cal = m_screen.Calendar();
    // The browser edits cal.AutoSetLines in place, and asks the calendar for today's date each
    // time a new set is made.
    TAutoBrowser browser(cal.AutoSetLines, cal.ScheduleNames, [&cal] { return cal.Today(); }, RunEditor, this);
    RunBrowser(browser);
    // Called after the browser closes, whatever was changed in it.
    m_screen.AutoSetsChanged();
}

QString TfrmCalendar::dayListChoice() const
{
    QListWidgetItem* item = lstSchedulesOnDay->currentItem();
    // Empty when the list has no current entry or its current entry is not selected.
    return item && item->isSelected() ? item->text() : QString();
}

QPoint TfrmCalendar::CellAt(const QPoint& globalPos) const
{
    // The day list lies over the grid: a point on it is not on a day.
    if (lstSchedulesOnDay->isVisible() && lstSchedulesOnDay->rect().contains(lstSchedulesOnDay->mapFromGlobal(globalPos)))
        return {-1, -1};
    const QPoint p = grdCalendarDays->viewport()->mapFromGlobal(globalPos);
    if (!grdCalendarDays->viewport()->rect().contains(p))
        return {-1, -1};
    // columnAt and rowAt also give -1 beyond the last column or row.
    return {grdCalendarDays->columnAt(p.x()), grdCalendarDays->rowAt(p.y())};
}

QPoint TfrmCalendar::CellCentre(int column, int row) const
{
    // The centre is in the grid viewport's coordinates.
    return grdCalendarDays->visualRect(grdCalendarDays->model()->index(row, column)).center();
}

void TfrmCalendar::Refresh()
{
    const CalendarPageLayout& layout = m_screen.Layout();
    grdCalendarDays->setFixedHeight(layout.GridHeight);
    gridArea->setFixedHeight(layout.GridHeight);
    lstSchedules->setFixedHeight(layout.GridHeight - 16);
    for (int r = 1; r < CalendarPageLayout::Rows; ++r)
        for (int c = 0; c < CalendarPageLayout::Columns; ++c) {
            QTableWidgetItem* item = grdCalendarDays->item(r, c);
            const int day = layout.Day[size_t(r)][size_t(c)];
            // Cells whose Day is negative stay blank; the others show their day of the month.
            item->setText(day < 0 ? QString() : QString::number(layout.DayOfMonth[size_t(r)][size_t(c)]));
            item->setBackground(ColorOfValue(m_screen.CellColor(c, r)));
        }
    for (int i = 0; i < 4; ++i) {
        // At most four captions are shown; labels beyond the layout's captions are hidden.
        if (size_t(i) < layout.Captions.size()) {
            const CalendarPageLayout::Caption& cap = layout.Captions[size_t(i)];
            pnlMonthName[i]->setText(cap.Text);
            // Each caption covers the row named by its Row, placed at that row's viewport
            // position.
            pnlMonthName[i]->move(0, grdCalendarDays->rowViewportPosition(cap.Row));
            pnlMonthName[i]->show();
            pnlMonthName[i]->raise();
        } else {
            pnlMonthName[i]->hide();
        }
    }
    calendar_fm::fill(lstSchedulesOnDay, m_screen.DayList());
    if (m_screen.DayListShown()) {
        const QPoint cell = m_screen.SelectedCell();
        {
            // The arrow keys go on from the selected day.
            const QSignalBlocker quiet(grdCalendarDays);
            grdCalendarDays->setCurrentCell(cell.y(), cell.x());
        }
        QPoint pos = CalendarPageLayout::DayListPos(cell.x(), cell.y());
        // Keep the list inside the grid.
        pos.setX(std::min(pos.x(), gridArea->width() - lstSchedulesOnDay->width()));
        // The max with 0 keeps the top of the list at 0 when the list is taller than the grid.
        pos.setY(std::min(pos.y(), std::max(0, layout.GridHeight - lstSchedulesOnDay->height())));
        lstSchedulesOnDay->move(pos);
        lstSchedulesOnDay->show();
        lstSchedulesOnDay->raise();
    } else {
        lstSchedulesOnDay->hide();
    }
    btnPrev->setEnabled(m_screen.PrevEnabled());

    pnlColorBrowser->setVisible(m_screen.BrowserShown());
    btnShowBrowser->setText(m_screen.BrowserShown() ? QStringLiteral("Hide browser") : QStringLiteral("Show browser"));
    pnlColorScheme->setText(m_screen.BrowserCaption());
    calendar_fm::fill(lstColorsSchedules, m_screen.BrowserSchedules());
    QPalette p = shpColor->palette();
    p.setColor(QPalette::Window, ColorOfValue(m_screen.BrowserColor()));
    shpColor->setPalette(p);
    btnPrevSet->setEnabled(m_screen.BrowserPrevEnabled());
    btnNextSet->setEnabled(m_screen.BrowserNextEnabled());
    btnDeleteSet->setEnabled(m_screen.BrowserEditEnabled());
    btnChangeColor->setEnabled(m_screen.BrowserEditEnabled());
}

bool TfrmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    // Double clicks are included so a double click on the grid can be swallowed below.
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
        event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
    if (!mouse)
        return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QMouseEvent*>(event);
    QWidget* source = nullptr;
    CalendarScreen::DragSource kind = CalendarScreen::DragSource::Grid;
    TAHListBox* list = nullptr;
    if (watched == grdCalendarDays->viewport()) {
        source = grdCalendarDays;
    } else if (watched == lstSchedules->viewport()) {
        source = list = lstSchedules;
        kind = CalendarScreen::DragSource::ScheduleList;
    } else if (watched == lstSchedulesOnDay->viewport()) {
        source = list = lstSchedulesOnDay;
        kind = CalendarScreen::DragSource::DayList;
    } else {
        return QDialog::eventFilter(watched, event);
    }

    // A right press opens a menu only on the grid or the day list; on the schedule list it reaches
    // the list itself.
    if (event->type() == QEvent::MouseButtonPress && e->button() == Qt::RightButton) {
        if (source == grdCalendarDays) {
            const QPoint cell = CellAt(e->globalPosition().toPoint());
            bool menu = false;
            // GridMenuAt, run through act, decides whether this cell has a menu; the enabled
            // states are set before the popup opens.
            act([&] { menu = m_screen.GridMenuAt(cell.x(), cell.y()); });
            if (menu) {
                const bool copy = m_screen.GridMenuCopyEnabled();
                mnuGridCut->setEnabled(copy);
                mnuGridCopy->setEnabled(copy);
                mnuGridColor->setEnabled(copy);
                mnuGridPopup->popup(e->globalPosition().toPoint());
            }
            return true;
        }
        if (source == lstSchedulesOnDay) {
            // The entry under the pointer becomes current first, so the menu commands act on it
            // through dayListChoice. Paste stays enabled in every case.
            if (QListWidgetItem* item = list->itemAt(e->position().toPoint()))
                list->setCurrentItem(item);
            const bool any = m_screen.DayMenuItemsEnabled();
            for (QAction* a : {mnuDayCut, mnuDayCopy, mnuDayDelete, mnuDayAuto})
                a->setEnabled(any);
            mnuDayPaste->setEnabled(true);
            mnuDaySchedPopup->popup(e->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick)
        return source == grdCalendarDays; // a second click on a day selects it again, nothing more

    QString name;
    // Only list entries carry a name; a drag from the grid has an empty name.
    if (event->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
        // A left press on the schedule list closes the open day list.
        if (source == lstSchedules)
            act([this] { m_screen.HideDayList(); });
        if (list)
            if (QListWidgetItem* item = list->itemAt(e->position().toPoint()))
                name = item->text();
    }
    const bool swallowed = calendar_fm::trackDrag(
        m_drag, source, name, event,
        [this, kind](bool, const QPoint& global) {
            const QPoint cell = CellAt(global);
            const bool accepts = m_screen.AcceptsDrop(cell.x(), cell.y());
            if (accepts && m_screen.DayListShown() && kind == CalendarScreen::DragSource::DayList)
                act([this, kind] { m_screen.DragEntered(kind); });
            QApplication::changeOverrideCursor(accepts ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        },
        [this, kind](const TCalendarDrag& drag, const QPoint& global) {
            const QPoint cell = CellAt(global);
            // On the grid a release without movement still goes to Drop, so a plain click on a day
            // is delivered the same way.
            if (kind != CalendarScreen::DragSource::Grid && !drag.Moving)
                return; // a click in a list chooses its entry
            act([&] { m_screen.Drop(kind, drag.Name, cell.x(), cell.y()); });
        });
    // The grid is never dragged by Qt itself: every press of it is ours.
    return swallowed || (source == grdCalendarDays && event->type() != QEvent::MouseMove);
}

void TfrmCalendar::mousePressEvent(QMouseEvent* event)
{
    // A press on the dialog itself, outside the filtered views, closes the day list before the
    // normal handling.
    act([this] { m_screen.HideDayList(); });
    QDialog::mousePressEvent(event);
}

void TfrmCalendar::done(int result)
{
    // Exit, Escape and the close box end here alike, and store the time
    // as it shows, typed in part too; a text that is no time keeps the
    // window open.
    if (!LeaveFocusedControl(*this))
        return;
    const QTime t = edtLoadTime->time();
    // Hours, minutes and seconds are kept; milliseconds are stored as 0.
    const TDateTime start = EncodeTime(t.hour(), t.minute(), t.second(), 0);
    OpenSettings(calendar_fm::kSection)->WriteFloat(calendar_fm::kStartTime, start);
    QDialog::done(result);
}

// ---- the calendar run -----------------------------------------------------------------------

void ExecuteCalendar(QStringList& calendar, const QStringList& scheduleIds, QStringList& colors, QStringList& autoSets,
                     QWidget* owner)
{
    // The calendar gets the current time from Now and random numbers in the range [0, bound) from
    // the global generator.
    ScheduleCalendar cal(calendar, scheduleIds, colors, autoSets, [] { return Now(); },
                         [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); });
    cal.Open();
    // Offers the colour dialog over the active window, or the owner when none is active; a
    // cancelled dialog returns nullopt and leaves the colour unchanged.
    CalendarScreen screen(cal, [owner](int current) -> std::optional<int> {
        const QColor c = QColorDialog::getColor(ColorOfValue(current), QApplication::activeWindow() ? QApplication::activeWindow() : owner);
        if (!c.isValid())
            return std::nullopt;
        return ValueOfColor(c);
    });
    {
        // The dialog lives in its own scope so it is destroyed, clearing SchemesChanged, before
        // the calendar is closed.
        TfrmCalendar fm(screen, owner);
        fm.exec();
    }
    cal.Close();
    // The caller's lists are replaced after Close however the dialog ended, whether by Exit,
    // Escape or the close box.
    calendar = cal.CalendarLines;
    colors = cal.ColorLines;
    autoSets = cal.AutoSetLines;
}

void RegisterCalendarScreens()
{
    // ExecuteCalendar is registered as the function that opens the calendar window.
    RegisterCalendarWindow(&ExecuteCalendar);
}
