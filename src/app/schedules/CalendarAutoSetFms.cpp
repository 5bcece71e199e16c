// The windows of the calendar's automatic sets: the editor of a set
// (TfrmAutoSchedule) and the browser that steps through them (TAutoBrowser).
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

// ---- TfrmAutoSchedule ---------------------------------------------------------------------

TfrmAutoSchedule::TfrmAutoSchedule(AutoSetEditor& editor, QStringList& lines, QWidget* parent)
    : QDialog(parent), m_edit(editor), m_lines(lines)
{
    using namespace calendar_fm;
    setObjectName(QStringLiteral("frmAutoSchedule"));
    setWindowTitle(QStringLiteral("Auto Schedule options"));

    // The available schedules go in column 0, the add, remove and clear buttons in column 1, and
    // the current set in column 2.
    lstAllSchedules = listBox("lstAllSchedules", this);
    lstSchedulesInSet = listBox("lstSchedulesInSet", this);
    btnAdd = button("btnAdd", QStringLiteral(">"), this);
    btnRemove = button("btnRemove", QStringLiteral("<"), this);
    btnClear = button("btnClear", QStringLiteral("Clear"), this);
    btnAdd->setToolTip(QStringLiteral("Add the schedule to the set"));
    btnRemove->setToolTip(QStringLiteral("Take the schedule out of the set"));
    // The set list's right-click menu has one Delete entry, which acts like the "<" button.
    mnuSetPopup = new QMenu(this);
    QAction* del = mnuSetPopup->addAction(QStringLiteral("Delete"));
    lstSchedulesInSet->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position reported for a scroll area is in viewport coordinates, so it is mapped to
    // global coordinates from the viewport.
    connect(lstSchedulesInSet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuSetPopup->popup(lstSchedulesInSet->viewport()->mapToGlobal(p)); });

    auto* lists = new QGridLayout;
    lists->addWidget(caption(QStringLiteral("Available schedules:"), this), 0, 0);
    lists->addWidget(caption(QStringLiteral("Current set:"), this), 0, 2);
    lists->addWidget(lstAllSchedules, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAdd);
    middle->addWidget(btnRemove);
    middle->addWidget(btnClear);
    middle->addStretch();
    lists->addLayout(middle, 1, 1);
    lists->addWidget(lstSchedulesInSet, 1, 2);

    cbxStartDate = new QDateEdit(this);
    cbxEndDate = new QDateEdit(this);
    // Both dates use a calendar popup and show month/day/year without leading zeros.
    for (QDateEdit* d : {cbxStartDate, cbxEndDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    }
    cbxStartDate->setObjectName(QStringLiteral("cbxStartDate"));
    cbxEndDate->setObjectName(QStringLiteral("cbxEndDate"));
    auto* dates = new QGridLayout;
    QLabel* starting = caption(QStringLiteral("Starting date"), this);
    QLabel* ending = caption(QStringLiteral("Ending date"), this);
    starting->setBuddy(cbxStartDate); // a date refused is named by its label
    ending->setBuddy(cbxEndDate);
    dates->addWidget(starting, 0, 0);
    dates->addWidget(cbxStartDate, 0, 1);
    dates->addWidget(ending, 1, 0);
    dates->addWidget(cbxEndDate, 1, 1);

    auto* kinds = new QGroupBox(this);
    auto* kindsLayout = new QVBoxLayout(kinds);
    // These three radios share the parent group box, so checking one clears the others; the daily
    // radios below sit in their own panel and form a separate group.
    rgpDaily = new QRadioButton(QStringLiteral("Daily"), kinds);
    rgpWeekly = new QRadioButton(QStringLiteral("Weekly"), kinds);
    rgpMonthly = new QRadioButton(QStringLiteral("Monthly"), kinds);
    for (QRadioButton* r : {rgpDaily, rgpWeekly, rgpMonthly})
        kindsLayout->addWidget(r);
    kindsLayout->addStretch();

    auto* options = new QGroupBox(this);
    auto* opt = new QGridLayout(options);
    // Sunday comes first, so cbxDays[0] and Weekdays[0] stand for Sunday; each box is named "cbx"
    // plus its day, such as "cbxMonday".
    static const char* const dayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    auto* days = new QVBoxLayout;
    for (int i = 0; i < 7; ++i) {
        cbxDays[i] = new QCheckBox(QString::fromLatin1(dayNames[i]), options);
        cbxDays[i]->setObjectName(QStringLiteral("cbx") + QString::fromLatin1(dayNames[i]));
        days->addWidget(cbxDays[i]);
    }
    // The day boxes fill column 0 across all four option rows, and the daily, weekly and monthly
    // controls stack in column 1 beside them.
    opt->addLayout(days, 0, 0, 4, 1);
    m_dailyPanel = new QWidget(options);
    auto* daily = new QGridLayout(m_dailyPanel);
    daily->setContentsMargins(0, 0, 0, 0);
    rgpEveryday = new QRadioButton(QStringLiteral("Everyday"), m_dailyPanel);
    rgpWeekdays = new QRadioButton(QStringLiteral("Weekday"), m_dailyPanel);
    rgpEveryNDays = new QRadioButton(QStringLiteral("Every"), m_dailyPanel);
    spnNumDays = new QSpinBox(m_dailyPanel);
    // An interval of 2 to 99 days; a one-day step is covered by Everyday.
    spnNumDays->setRange(2, 99);
    lblDays = new QLabel(QStringLiteral("days"), m_dailyPanel);
    daily->addWidget(rgpEveryday, 0, 0, 1, 3);
    daily->addWidget(rgpWeekdays, 1, 0, 1, 3);
    daily->addWidget(rgpEveryNDays, 2, 0);
    daily->addWidget(spnNumDays, 2, 1);
    daily->addWidget(lblDays, 2, 2);
    opt->addWidget(m_dailyPanel, 0, 1);
    auto* weekly = new QHBoxLayout;
    lblEveryWeeks = new QLabel(QStringLiteral("Every"), options);
    spnNumWeeks = new QSpinBox(options);
    // Every 2 to 52 weeks.
    spnNumWeeks->setRange(2, 52);
    lblWeeks = new QLabel(QStringLiteral("weeks"), options);
    weekly->addWidget(lblEveryWeeks);
    weekly->addWidget(spnNumWeeks);
    weekly->addWidget(lblWeeks);
    opt->addLayout(weekly, 1, 1);
    auto* monthly = new QHBoxLayout;
    lblDate = new QLabel(QStringLiteral("Date"), options);
    spnDayOfMonth = new QSpinBox(options);
    // Day of the month 1 to 31.
    spnDayOfMonth->setRange(1, 31);
    monthly->addWidget(lblDate);
    monthly->addWidget(spnDayOfMonth);
    opt->addLayout(monthly, 2, 1);
    opt->setRowStretch(3, 1);

    btnOK = button("btnOK", QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = button("btnCancel", QStringLiteral("Cancel"), this);
    // A click on Cancel leaves the focus where it is: whatever a date shows,
    // Cancel closes without a check.
    btnCancel->setFocusPolicy(Qt::TabFocus);
    btnHelp = button("btnHelp", QStringLiteral("Help"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);

    auto* rule = new QHBoxLayout;
    rule->addWidget(kinds);
    rule->addWidget(options, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(lists, 1);
    main->addLayout(dates);
    main->addLayout(rule);
    main->addLayout(buttons);

    // Each wrapped action is ignored while showEditor is refilling the controls, copies the
    // controls into the editor first so values not yet read are kept, applies the change, and then
    // redraws everything from the editor's state.
    auto apply = [this](const std::function<void()>& change) {
        return [this, change] {
            if (m_showing)
                return;
            readControls();
            change();
            showEditor();
        };
    };
    // The current row of the available list picks the schedule to add; the current row of the set
    // list picks the one to remove.
    connect(btnAdd, &QPushButton::clicked, this, apply([this] { m_edit.Add(lstAllSchedules->currentRow()); }));
    connect(btnRemove, &QPushButton::clicked, this, apply([this] { m_edit.Remove(lstSchedulesInSet->currentRow()); }));
    connect(del, &QAction::triggered, this, apply([this] { m_edit.Remove(lstSchedulesInSet->currentRow()); }));
    connect(btnClear, &QPushButton::clicked, this, apply([this] { m_edit.Clear(); }));
    connect(rgpDaily, &QRadioButton::clicked, this, apply([this] { m_edit.ChooseKind(AutoSetEditor::Daily); }));
    connect(rgpWeekly, &QRadioButton::clicked, this, apply([this] { m_edit.ChooseKind(AutoSetEditor::Weekly); }));
    connect(rgpMonthly, &QRadioButton::clicked, this, apply([this] { m_edit.ChooseKind(AutoSetEditor::Monthly); }));
    connect(rgpEveryday, &QRadioButton::clicked, this, apply([this] { m_edit.ChooseDaily(AutoSetEditor::Everyday); }));
    connect(rgpWeekdays, &QRadioButton::clicked, this, apply([this] { m_edit.ChooseDaily(AutoSetEditor::Weekday); }));
    connect(rgpEveryNDays, &QRadioButton::clicked, this, apply([this] { m_edit.ChooseDaily(AutoSetEditor::EveryNDays); }));
    connect(btnOK, &QPushButton::clicked, this, &TfrmAutoSchedule::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("setup__cal_func_auto_sched_set")); });
    // Presses and moves on the available list's viewport go through eventFilter, which lets a
    // schedule be dragged into the set.
    lstAllSchedules->viewport()->installEventFilter(this);
    // The controls start out showing the editor's state.
    showEditor();
}

void TfrmAutoSchedule::readControls()
{
    // Only copies values into the editor; the dates and the chosen rule are checked in Accept.
    m_edit.StartDate = QDateToDateTime(cbxStartDate->date());
    m_edit.EndDate = QDateToDateTime(cbxEndDate->date());
    for (size_t i = 0; i < 7; ++i)
        m_edit.Weekdays[i] = cbxDays[i]->isChecked();
    m_edit.NumDays = spnNumDays->value();
    m_edit.NumWeeks = spnNumWeeks->value();
    m_edit.DayOfMonth = spnDayOfMonth->value();
}

void TfrmAutoSchedule::showEditor()
{
    // While this flag is set, any action raised by the setChecked and setValue calls below is
    // dropped by the apply wrapper.
    m_showing = true;
    calendar_fm::fill(lstAllSchedules, m_edit.AllSchedules);
    calendar_fm::fill(lstSchedulesInSet, m_edit.SetList);
    cbxStartDate->setDate(DateTimeToQDate(m_edit.StartDate));
    cbxEndDate->setDate(DateTimeToQDate(m_edit.EndDate));
    // The editor decides the chosen kind and daily option; the radios only mirror them.
    rgpDaily->setChecked(m_edit.ChosenKind() == AutoSetEditor::Daily);
    rgpWeekly->setChecked(m_edit.ChosenKind() == AutoSetEditor::Weekly);
    rgpMonthly->setChecked(m_edit.ChosenKind() == AutoSetEditor::Monthly);
    rgpEveryday->setChecked(m_edit.ChosenDaily() == AutoSetEditor::Everyday);
    rgpWeekdays->setChecked(m_edit.ChosenDaily() == AutoSetEditor::Weekday);
    rgpEveryNDays->setChecked(m_edit.ChosenDaily() == AutoSetEditor::EveryNDays);
    for (size_t i = 0; i < 7; ++i) {
        cbxDays[i]->setChecked(m_edit.Weekdays[i]);
        // Visibility and enabling of the day boxes follow the editor for the chosen kind.
        cbxDays[i]->setVisible(m_edit.WeekdaysShown());
        cbxDays[i]->setEnabled(m_edit.WeekdaysEnabled());
    }
    m_dailyPanel->setVisible(m_edit.DailyShown());
    spnNumDays->setValue(m_edit.NumDays);
    spnNumDays->setEnabled(m_edit.NumDaysEnabled());
    lblDays->setEnabled(m_edit.NumDaysEnabled());
    // The "Every N weeks" row shows or hides as a whole.
    for (QWidget* w : std::initializer_list<QWidget*>{lblEveryWeeks, spnNumWeeks, lblWeeks})
        w->setVisible(m_edit.WeeksShown());
    spnNumWeeks->setValue(m_edit.NumWeeks);
    lblDate->setVisible(m_edit.DayOfMonthShown());
    spnDayOfMonth->setVisible(m_edit.DayOfMonthShown());
    spnDayOfMonth->setValue(m_edit.DayOfMonth);
    m_showing = false;
}

void TfrmAutoSchedule::btnOKClick()
{
    // A date still being typed is read as it shows (OK by its key leaves the focus in it).
    if (!LeaveFocusedControl(*this))
        return;
    // The dialog closes only when Accept takes the values and writes them into the lines;
    // otherwise it stays open with what was entered.
    readControls();
    if (m_edit.Accept(m_lines))
        accept();
}

bool TfrmAutoSchedule::eventFilter(QObject* watched, QEvent* event)
{
    // Only the available list's viewport is handled here; every other object goes to the dialog's
    // default filter.
    if (watched != lstAllSchedules->viewport())
        return QDialog::eventFilter(watched, event);
    // The name is set only by a press over an item; for any other event, or a press on empty
    // space, it stays empty.
    QString name;
    if (event->type() == QEvent::MouseButtonPress)
        if (QListWidgetItem* item = lstAllSchedules->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            name = item->text();
    // Nothing is done while dragging; only the drop callback acts, and the result of trackDrag
    // decides whether the event is consumed.
    return calendar_fm::trackDrag(
        m_drag, lstAllSchedules, name, event, [](bool, const QPoint&) {},
        [this](const TCalendarDrag& drag, const QPoint& global) {
            QWidget* target = lstSchedulesInSet->viewport();
            // A drop counts only for a drag that really moved and was released inside the set
            // list's viewport.
            if (!drag.Moving || !target->rect().contains(target->mapFromGlobal(global)))
                return;
            // The controls are read first so that showEditor does not overwrite values not yet
            // read.
            readControls();
            // The dragged schedule is found by its name in the available list; indexOf gives -1
            // for a name not there.
            m_edit.Add(int(m_edit.AllSchedules.indexOf(drag.Name)), true);
            showEditor();
        });
}

// ---- TAutoBrowser -------------------------------------------------------------------------

TAutoBrowser::TAutoBrowser(QStringList& lines, const QStringList& allSchedules, TCalendarToday today,
                           TAutoSetEditorRun editor, QWidget* parent)
    : QDialog(parent), m_browser(lines, allSchedules, std::move(today), std::move(editor))
{
    using namespace calendar_fm;
    setObjectName(QStringLiteral("AutoBrowser"));
    setWindowTitle(QStringLiteral("Auto scheduled sets browser"));
    // The caption, tool buttons, set list and description take no focus, so they never receive the
    // arrow keys that keyPressEvent turns into moving between sets.
    edtCurrentSet = new QLineEdit(this);
    edtCurrentSet->setObjectName(QStringLiteral("edtCurrentSet"));
    edtCurrentSet->setReadOnly(true);
    edtCurrentSet->setFocusPolicy(Qt::NoFocus);
    btnPrev = new QToolButton(this);
    btnPrev->setArrowType(Qt::LeftArrow);
    btnPrev->setToolTip(QStringLiteral("Previous set"));
    btnNext = new QToolButton(this);
    btnNext->setArrowType(Qt::RightArrow);
    btnNext->setToolTip(QStringLiteral("Next set"));
    for (QToolButton* b : {btnPrev, btnNext})
        b->setFocusPolicy(Qt::NoFocus);
    lstSchedulesInSet = listBox("lstSchedulesInSet", this);
    lstSchedulesInSet->setFocusPolicy(Qt::NoFocus);
    // The full schedule list is filled but kept hidden.
    lstAllSchedules = listBox("lstAllSchedules", this);
    lstAllSchedules->addItems(allSchedules);
    lstAllSchedules->hide();
    mmoDescription = new QPlainTextEdit(this);
    mmoDescription->setObjectName(QStringLiteral("mmoDescription"));
    mmoDescription->setReadOnly(true);
    mmoDescription->setFocusPolicy(Qt::NoFocus);
    btnNew = button("btnNew", QStringLiteral("New"), this);
    btnEdit = button("btnEdit", QStringLiteral("Edit"), this);
    btnDelete = button("btnDelete", QStringLiteral("Delete"), this);
    btnClose = button("btnClose", QStringLiteral("Close"), this);
    btnHelp = button("btnHelp", QStringLiteral("Help"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(btnPrev);
    top->addWidget(edtCurrentSet, 1);
    top->addWidget(btnNext);
    auto* body = new QHBoxLayout;
    body->addWidget(lstSchedulesInSet, 1);
    body->addWidget(mmoDescription, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnEdit, btnDelete, btnClose, btnHelp})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(body, 1);
    auto* hint = new QLabel(QStringLiteral("Use the arrow keys to move between the sets, New to create a new set"), this);
    main->addWidget(hint);
    main->addLayout(buttons);

    // Each button calls the matching browser member through act.
    connect(btnPrev, &QToolButton::clicked, this, [this] { act(&AutoSetBrowser::Prev); });
    connect(btnNext, &QToolButton::clicked, this, [this] { act(&AutoSetBrowser::Next); });
    connect(btnNew, &QPushButton::clicked, this, [this] { act(&AutoSetBrowser::New); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { act(&AutoSetBrowser::Edit); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { act(&AutoSetBrowser::Delete); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("setup__cal_func_auto_sched_set")); });
    // The browser is opened before the first ShowSet, so the first display reflects the opened
    // state.
    m_browser.Open();
    ShowSet();
}

void TAutoBrowser::act(void (AutoSetBrowser::*op)())
{
    // Every action is followed by ShowSet, so the caption, lists, description and buttons are
    // redrawn from the browser afterwards.
    ScreenAction([this, op] { (m_browser.*op)(); });
    ShowSet();
}

void TAutoBrowser::ShowSet()
{
    edtCurrentSet->setText(m_browser.SetCaption());
    lstSchedulesInSet->clear();
    lstSchedulesInSet->addItems(m_browser.SetSchedules());
    QStringList description;
    // The description starts as an empty list and is filled only by the call made through
    // ScreenAction; it is shown one entry per line.
    ScreenAction([&] { description = m_browser.Description(); });
    mmoDescription->setPlainText(description.join(QLatin1Char('\n')));
    // The browser decides which of Next, Previous and Delete can be used for the current set.
    btnNext->setEnabled(m_browser.NextEnabled());
    btnPrev->setEnabled(m_browser.PrevEnabled());
    btnDelete->setEnabled(m_browser.DeleteEnabled());
}

void TAutoBrowser::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Left and Up step back a set, and Right and Down step forward, like the arrow buttons.
    case Qt::Key_Left:
    case Qt::Key_Up:
        act(&AutoSetBrowser::Prev);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        act(&AutoSetBrowser::Next);
        return;
    default:
        // Any other key, Escape and Enter among them, gets the dialog's usual handling.
        QDialog::keyPressEvent(event);
    }
}
