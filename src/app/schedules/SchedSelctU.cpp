/*
 * Backs the schedule picker. ScheduleList holds the stored schedule ids and runs add, edit,
 * duplicate and delete, each storing through editAndStore before the shown list is updated. In
 * choose mode it also turns the chosen run item and its time box into a loaded schedule with
 * RunMode and RunOffset set. TfmSchedSelct lays out the id list, its buttons and a "Run Schedule
 * As" group of four radio items, two of them with a hh:mm box. Focus entering a box, or a click on
 * a radio, goes through chooseItem, which keeps RunItem, the checked radio and the box colours in
 * step.
 */
#include "SchedSelctU.h"

#include "EcrPickers.h"
#include "OdbMisc.h"
#include "ReportPreview.h"
#include "RuvelloApplication.h"
#include "ScheduleQr.h"
#include "ScreenAction.h"
#include "UiServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

// ---- ScheduleList ---------------------------------------------------------

ScheduleList::ScheduleList(int mode) : m_mode(mode)
{
    QStringList ids;
    LoadScheduleList(ids);
    SetIds(ids);
}

QStringList ScheduleList::RunItems()
{
    // Items 2 and 3 keep a gap of spaces where the dialog places a time box; the dialog splits on
    // that gap.
    return {QStringLiteral("Run as scheduled"), QStringLiteral("Run as list now"),
            QStringLiteral("Run as list in               hrs"),
            QStringLiteral("Run with scheduled intervals in               hrs")};
}

QString ScheduleList::FixTimeText(const QString& text)
{
    // Every space becomes a zero, one for one, so the length is unchanged: " 2: 5" becomes
    // "02:05".
    return QString(text).replace(QLatin1Char(' '), QLatin1Char('0'));
}

TDateTime ScheduleList::TimeOfBox(const QString& text)
{
    // Trimmed before the zero fill, so outer spaces are dropped rather than turned into digits: "
    // 1: 5" becomes "1:05", which gives 1 hour 5 minutes.
    const QString t = FixTimeText(text.trimmed());
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    bool okHour = false, okMinute = false;
    const int hour = colon > 0 && colon <= 2 ? t.left(colon).toInt(&okHour) : -1;
    const QString minutes = colon >= 0 ? t.mid(colon + 1) : QString();
    // The hour takes one or two digits before the colon and the minutes exactly two; "12:5" fails
    // because its minutes have one digit. The error message quotes the text as typed.
    const int minute = minutes.size() == 2 ? minutes.toInt(&okMinute) : -1;
    if (!okHour || !okMinute || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return EncodeTime(hour, minute, 0, 0);
}

bool ScheduleList::editAndStore(tSchedule& schedule, const std::function<void()>& store)
{
    // The handler tells a key violation (a duplicate id) apart from other store failures; the
    // result decides whether Add and Edit update the list.
    return EditUntilStored([&] { return schedule.Edit(Ids()); }, store, [&](const Exception& e) {
        Ui().MessageDlg(dynamic_cast<const EOdbKeyViolation*>(&e) ? QStringLiteral("This Schedule Id is already in use.")
                                                                   : StoreFailedText(schedule.ScheduleId, e.Message()),
                        TMsgDlgType::mtError, mbOK, mrOk);
    });
}

void ScheduleList::addEdited(tSchedule& schedule)
{
    if (editAndStore(schedule, [&] { InsertSchedule(schedule); }))
        ListNew(schedule.ScheduleId);
}

void ScheduleList::Add()
{
    tSchedule schedule;
    addEdited(schedule);
}

void ScheduleList::Edit()
{
    if (Selected() < 0)
        return;
    const QString oldId = SelectedId();
    std::unique_ptr<tSchedule> schedule = LoadScheduleById(oldId);
    if (!schedule)
        return;
    const bool stored = editAndStore(*schedule, [&] {
        // A false from RewriteSchedule becomes an Exception, so it takes the same failure path as
        // a thrown store error.
        if (!RewriteSchedule(oldId, *schedule))
            throw Exception(QStringLiteral("Schedule %1 is no longer stored").arg(oldId));
    });
    if (stored)
        ReplaceSelected(schedule->ScheduleId, true);
}

void ScheduleList::Duplicate()
{
    if (Selected() < 0)
        return;
    std::unique_ptr<tSchedule> copy = LoadScheduleById(SelectedId());
    if (!copy)
        return;
    // The copy starts with no id, so storing it inserts a new schedule rather than overwriting the
    // original.
    copy->ScheduleId.clear();
    addEdited(*copy);
}

void ScheduleList::Delete()
{
    if (Selected() < 0)
        return;
    DeleteSchedule(SelectedId());
    RemoveSelected();
}

bool ScheduleList::Choose()
{
    if (!ChooseMode() || Selected() < 0)
        return false;
    TDateTime offset = 0;
    // Items 0 and 1 keep offset 0. A bad time in the used box throws before any schedule is
    // loaded.
    if (RunItem == 2)
        offset = TimeOfBox(ListTime);
    else if (RunItem == 3)
        offset = TimeOfBox(SchedTime);
    std::unique_ptr<tSchedule> schedule = LoadScheduleById(SelectedId());
    if (!schedule)
        return false;
    // RunMode takes the item index unchanged.
    schedule->RunMode = RunItem;
    schedule->RunOffset = offset;
    m_chosen = std::move(schedule);
    return true;
}

bool ScheduleList::DoubleClick()
{
    // In choose mode a double-click chooses; otherwise it edits and never closes the dialog.
    if (ChooseMode())
        return Choose();
    Edit();
    return false;
}

std::unique_ptr<Report> ScheduleList::Listing() const
{
    return std::make_unique<TQrSchedule>(Ids());
}

// ---- TfmSchedSelct --------------------------------------------------------

TfmSchedSelct::TfmSchedSelct(int mode, QWidget* parent)
    : TIdListDialog(m_list, QStringLiteral("fmSchedSelct"), ScheduleList::Caption(), parent), m_list(mode)
{
    btnSelect = AddSelect();
    btnAdd = AddOperation("btnAdd", QStringLiteral("&Add"), {}, &IIdList::Add);
    btnEdit = AddOperation("btnEdit", QStringLiteral("&Edit"), {}, &IIdList::Edit);
    btnDuplicate = AddOperation("btnDuplicate", QStringLiteral("D&uplicate"), {}, &IIdList::Duplicate);
    btnDelete = AddOperation("btnDelete", QStringLiteral("&Delete"), {}, &IIdList::Delete);
    btnPrint = AddListing("btnPrint", QStringLiteral("&View/Print List"));
    btnHelp = AddHelp(QStringLiteral("Communicate__Schedule"));
    btnCancel = AddCancel();
    // Select only works in choose mode.
    btnSelect->setEnabled(m_list.ChooseMode());

    rgRunAs = new QGroupBox(QStringLiteral("Run Schedule As"), this);
    rgRunAs->setObjectName(QStringLiteral("rgRunAs"));
    runItems = new QButtonGroup(this);
    auto* rows = new QVBoxLayout(rgRunAs);
    std::vector<QHBoxLayout*> rowOf;
    const QStringList items = ScheduleList::RunItems();
    for (int i = 0; i < items.size(); ++i) {
        // Items 2 and 3 have a time box in the gap of their text: "... in [00:00] hrs".
        const QStringList parts = items[i].split(QRegularExpression(QStringLiteral(" {3,}")));
        auto* radio = new QRadioButton(parts.first(), rgRunAs);
        radio->setObjectName(QStringLiteral("rbRunAs%1").arg(i));
        // The button id equals the item index, which chooseItem stores as RunItem.
        runItems->addButton(radio, i);
        auto* row = new QHBoxLayout;
        row->addWidget(radio);
        rows->addLayout(row);
        rowOf.push_back(row);
    }
    runItems->button(0)->setChecked(true);
    auto timeBox = [this](const char* name, const QString& text) {
        auto* box = new QLineEdit(text, rgRunAs);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(5);
        box->setFixedWidth(48);
        // Allows up to two digits or spaces on each side of a colon, within the five-character
        // limit.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,2}:[0-9 ]{0,2}")), box));
        // The filter lets focus entering a box choose its run item.
        box->installEventFilter(this);
        return box;
    };
    edtListTime = timeBox("edtListTime", m_list.ListTime);
    edtSchedTime = timeBox("edtSchedTime", m_list.SchedTime);
    for (auto [row, box] : {std::pair{rowOf[2], edtListTime}, std::pair{rowOf[3], edtSchedTime}}) {
        row->addWidget(box);
        row->addWidget(new QLabel(QStringLiteral("hrs"), rgRunAs));
    }
    for (QHBoxLayout* row : rowOf)
        row->addStretch();
    Below()->addWidget(rgRunAs);

    IdList()->setMinimumHeight(120);
    if (m_list.ChooseMode()) {
        // Without choose mode the run-as group is hidden and the window made shorter.
        setFixedHeight(377);
    } else {
        rgRunAs->hide();
        setFixedHeight(269);
    }
    // Sets the initial box colours to match item 0.
    chooseItem(0);

    for (QLineEdit* box : {edtListTime, edtSchedTime})
        connect(box, &QLineEdit::textEdited, this, [box](const QString& text) {
            const int caret = box->cursorPosition();
            // textEdited fires only for user edits, so this setText does not call back into
            // itself; the one-for-one replacement keeps the caret position valid.
            box->setText(ScheduleList::FixTimeText(text));
            box->setCursorPosition(caret);
        });
    // textChanged also fires on programmatic text, so the list always holds what the boxes show.
    connect(edtListTime, &QLineEdit::textChanged, this, [this](const QString& t) { m_list.ListTime = t; });
    connect(edtSchedTime, &QLineEdit::textChanged, this, [this](const QString& t) { m_list.SchedTime = t; });
    connect(runItems, &QButtonGroup::idClicked, this, &TfmSchedSelct::chooseItem);
    Refresh();

    // Half the main window's top and left.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMainMenu") && w->isVisible()) {
            move(w->x() / 2, w->y() / 2);
            break;
        }
}

void TfmSchedSelct::chooseItem(int item)
{
    m_list.RunItem = item;
    // Needed when the call comes from a box getting focus rather than from a radio click.
    if (QAbstractButton* b = runItems->button(item))
        b->setChecked(true);
    // The chosen box takes the window colour, the other the button face.
    const QPalette p = palette();
    edtListTime->setStyleSheet(QStringLiteral("background:%1").arg(
        (item == 2 ? p.color(QPalette::Base) : p.color(QPalette::Button)).name()));
    edtSchedTime->setStyleSheet(QStringLiteral("background:%1").arg(
        (item == 3 ? p.color(QPalette::Base) : p.color(QPalette::Button)).name()));
}

bool TfmSchedSelct::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == edtListTime)
            chooseItem(2);
        else if (watched == edtSchedTime)
            chooseItem(3);
    }
    // The focus event is passed on, not consumed, so the box still takes focus.
    return TIdListDialog::eventFilter(watched, event);
}

