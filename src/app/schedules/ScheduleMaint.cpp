/*
 * Implements the schedule and scheduled-event editors as window-free classes, with dialogs that
 * mirror them. ScheduleEditor copies the schedule's fields and clones of its events, edits only
 * those copies, and writes them back into the tSchedule only when Accept passes its checks.
 * TfmScheduleMaint reads its widgets into the editor before Accept and redraws the list after
 * every action. SchedEventEditor holds machine and script ids as string lists plus indexes, with
 * -1 meaning none, and reloads the scripts whenever the machine changes. TfmSchedEventMaint
 * rebuilds both combo boxes from it.
 */
#include "ScheduleMaint.h"

#include "IdListDialog.h"
#include "InputGuards.h"
#include "ObjPerst.h"
#include "RuvelloApplication.h"
#include "ScreenAction.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// ---- ScheduleEditor -------------------------------------------------------

QStringList ScheduleEditor::ExportFileItems()
{
    return {QStringLiteral("Overwrite File"), QStringLiteral("Append To File"), QStringLiteral("Auto New (Date/Time)")};
}

QString ScheduleEditor::NoEventsMessage()
{
    return QStringLiteral(
        "This schedule contains no events.  You can not save a schedule with no events.  If you wish to delete this "
        "schedule, please click Cancel and delete the schedule from the schedule list window.");
}

QString ScheduleEditor::FixFileName(const QString& name)
{
    // Only the last four characters are compared. "a.TXT" and "b.csv" stay as they are, "report"
    // becomes "report.txt", and "data.text" becomes "data.text.txt".
    const QString ending = name.right(4);
    if (ending.compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0 ||
        ending.compare(QLatin1String(".csv"), Qt::CaseInsensitive) == 0)
        return name;
    return name + QStringLiteral(".txt");
}

ScheduleEditor::ScheduleEditor(tSchedule& schedule, const QStringList& idsInUse)
    : m_schedule(&schedule), m_ids(idsInUse)
{
    ScheduleId = schedule.ScheduleId;
    AutoExport = schedule.AutoExport;
    AutoReport = schedule.AutoReport;
    FileName = schedule.FileName;
    // AppendFile indexes the three Export File radio buttons, so a stored value out of range is
    // clamped: 5 becomes 2 and -1 becomes 0.
    AppendFile = std::clamp(schedule.AppendFile, 0, 2);
    // Events are numbered from 1. The editor works on its own clones, so a Cancel leaves the
    // schedule's events untouched.
    for (int i = 1; i <= schedule.EventCount(); ++i)
        m_events.push_back(CloneAs(schedule.Event(i)));
    // Sorted once at load so the starting order matches the order later inserts keep. No row is
    // selected yet.
    sortKeeping(nullptr);
}

void ScheduleEditor::sortKeeping(const tSchEvent* keep)
{
    // A stable sort keeps events whose list texts match, ignoring case, in their previous order.
    std::stable_sort(m_events.begin(), m_events.end(), [](const auto& a, const auto& b) {
        return a->GetListText().compare(b->GetListText(), Qt::CaseInsensitive) < 0;
    });
    if (!keep)
        return;
    // The sort moves the unique_ptrs but not the events, so the kept event is found again by
    // pointer and selected at its new row.
    for (size_t i = 0; i < m_events.size(); ++i)
        if (m_events[i].get() == keep)
            m_selected = int(i);
}

QStringList ScheduleEditor::Lines() const
{
    QStringList lines;
    for (const auto& e : m_events)
        lines << e->GetListText();
    return lines;
}

void ScheduleEditor::AddEvents()
{
    auto event = std::make_unique<tSchEvent>();
    // Each accepted event is stored, and a clone of it becomes the starting point of the next
    // dialog. The loop ends at the first dialog that returns false, and that last event is dropped
    // unsaved.
    while (EditSchEvent(*event)) {
        std::unique_ptr<tSchEvent> next = CloneAs(event.get());
        // The raw pointer is taken before the move so that sortKeeping can find the added event
        // and select it.
        const tSchEvent* added = event.get();
        m_events.push_back(std::move(event));
        sortKeeping(added);
        event = std::move(next);
    }
}

void ScheduleEditor::EditEvent()
{
    if (m_selected < 0)
        return;
    tSchEvent* event = m_events[size_t(m_selected)].get();
    // The event is edited in place. Only an accepted edit re-sorts, because its list text may have
    // changed.
    if (EditSchEvent(*event))
        sortKeeping(event);
}

void ScheduleEditor::DeleteEvent()
{
    if (m_selected < 0)
        return;
    // With 3 events and row 2 selected, deleting leaves 2 events and the selection moves to row 1.
    // Deleting row 0 of 3 keeps row 0, which is now the former second event.
    m_events.erase(m_events.begin() + m_selected);
    if (m_events.empty())
        m_selected = -1;
    else if (m_selected >= int(m_events.size()))
        m_selected = int(m_events.size()) - 1;
}

bool ScheduleEditor::Accept()
{
    // The id is cut to ScheduleIdLength characters before the checks, so the cut id is the one
    // checked and stored.
    const QString id = ScheduleId.left(ScheduleIdLength);
    if (m_events.empty()) {
        Ui().ShowMessage(NoEventsMessage());
        return false;
    }
    // A name that is only an extension (what an emptied box turns into) is no file name.
    const QString file = FileName.trimmed();
    // The file check applies only while Auto Export is ticked; with it off, any file name passes,
    // even an empty one.
    if (AutoExport && (file.isEmpty() || file.compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0 ||
                       file.compare(QLatin1String(".csv"), Qt::CaseInsensitive) == 0)) {
        Ui().ShowMessage(QStringLiteral("You must have a filename selected if you plan on using Auto Export."));
        return false;
    }
    // The schedule's current id is passed alongside the ids in use. Nothing in the schedule has
    // changed yet if any of these three checks fails.
    if (!IdAccepted(QStringLiteral("Schedule"), id, m_schedule->ScheduleId, m_ids))
        return false;
    tSchedule& s = *m_schedule;
    s.ScheduleId = id;
    s.AutoExport = AutoExport;
    s.AutoReport = AutoReport;
    s.FileName = FileName;
    s.AppendFile = AppendFile;
    // Old events are deleted from the highest number down, and then clones of the listed events
    // are added. The schedule ends in the list's sorted order while the editor keeps its own
    // copies.
    while (s.EventCount() > 0)
        s.DeleteEvent(s.EventCount());
    for (const auto& e : m_events)
        s.AddEvent(CloneAs(e.get()));
    return true;
}

// ---- TfmScheduleMaint -----------------------------------------------------

TfmScheduleMaint::TfmScheduleMaint(tSchedule& schedule, const QStringList& idsInUse, QWidget* parent)
    : QDialog(parent), m_editor(schedule, idsInUse)
{
    setObjectName(QStringLiteral("fmScheduleMaint"));
    setWindowTitle(ScheduleEditor::Caption());

    // Every widget starts from the editor's copied values, not from the schedule itself.
    edSchId = new QLineEdit(m_editor.ScheduleId, this);
    edSchId->setObjectName(QStringLiteral("edSchId"));
    edSchId->setMaxLength(ScheduleEditor::ScheduleIdLength);
    cbAutoExport = new QCheckBox(QStringLiteral("Auto Export"), this);
    cbAutoExport->setObjectName(QStringLiteral("cbAutoExport"));
    cbAutoExport->setChecked(m_editor.AutoExport);
    cbAutoReport = new QCheckBox(QStringLiteral("Auto Report (Auto Print)"), this);
    cbAutoReport->setObjectName(QStringLiteral("cbAutoReport"));
    cbAutoReport->setChecked(m_editor.AutoReport);
    edFileName = new QLineEdit(m_editor.FileName, this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    btnBrowse = new QPushButton(QStringLiteral("&Browse"), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    auto* exportFile = new QGroupBox(QStringLiteral("Export File"), this);
    auto* exportLayout = new QVBoxLayout(exportFile);
    const QStringList items = ScheduleEditor::ExportFileItems();
    for (int i = 0; i < 3; ++i) {
        rbExportFile[i] = new QRadioButton(items[i], exportFile);
        rbExportFile[i]->setObjectName(QStringLiteral("rbExportFile%1").arg(i));
        exportLayout->addWidget(rbExportFile[i]);
    }
    // AppendFile was clamped to 0..2 by the editor, so it always picks one of the three buttons.
    rbExportFile[m_editor.AppendFile]->setChecked(true);
    lbEvents = new QListWidget(this);
    lbEvents->setObjectName(QStringLiteral("lbEvents"));
    lbEvents->setMinimumSize(420, 200);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    lbEvents->setFont(fixed);

    btnAddEvent = NewButton(this, "btnAddEvent", QStringLiteral("&Add Event"));
    btnEditEvent = NewButton(this, "btnEditEvent", QStringLiteral("&Edit Event"));
    btnDeleteEvent = NewButton(this, "btnDeleteEvent", QStringLiteral("&Delete Event"));
    btnAccept = NewButton(this, "btnAccept", QStringLiteral("Accep&t"));
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("&Cancel"));
    btnHelp = NewButton(this, "btnHelp", QStringLiteral("&Help"));

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Schedule ID"), edSchId);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edFileName);
    fileRow->addWidget(btnBrowse);
    auto* options = new QGridLayout;
    options->addWidget(cbAutoExport, 0, 0);
    options->addWidget(cbAutoReport, 1, 0);
    options->addLayout(fileRow, 2, 0);
    options->addWidget(exportFile, 0, 1, 3, 1);
    auto* eventButtons = new QVBoxLayout;
    for (QPushButton* b : {btnAddEvent, btnEditEvent, btnDeleteEvent})
        eventButtons->addWidget(b);
    eventButtons->addStretch();
    auto* events = new QHBoxLayout;
    events->addWidget(lbEvents);
    events->addLayout(eventButtons);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {btnAccept, btnCancel, btnHelp})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addLayout(events);
    layout->addLayout(bottom);

    // Auto Export is the only field written through at once, because refresh needs it to enable or
    // disable the file controls. The other fields are read on Accept.
    connect(cbAutoExport, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.AutoExport = on;
        refresh();
    });
    // An emptied box becomes ".txt" here, which Accept then treats as having no file name.
    connect(edFileName, &QLineEdit::editingFinished, this,
            [this] { edFileName->setText(ScheduleEditor::FixFileName(edFileName->text())); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QString(), edFileName->text(), ScheduleEditor::ExportFilter());
        // A cancelled file dialog returns an empty path and leaves the box unchanged.
        if (!path.isEmpty())
            edFileName->setText(ScheduleEditor::FixFileName(path));
    });
    // Keeps the editor's selection in step with the list. SetSelected turns any row out of range,
    // such as -1 for an empty list, into -1.
    connect(lbEvents, &QListWidget::currentRowChanged, this, [this](int row) { m_editor.SetSelected(row); });
    connect(btnAddEvent, &QPushButton::clicked, this, [this] { act([this] { m_editor.AddEvents(); }); });
    connect(btnEditEvent, &QPushButton::clicked, this, [this] { act([this] { m_editor.EditEvent(); }); });
    connect(btnDeleteEvent, &QPushButton::clicked, this, [this] { act([this] { m_editor.DeleteEvent(); }); });
    connect(btnAccept, &QPushButton::clicked, this, &TfmScheduleMaint::btnAcceptClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Communicate__Schedule")); });
    refresh();
}

void TfmScheduleMaint::read()
{
    m_editor.ScheduleId = edSchId->text();
    m_editor.AutoExport = cbAutoExport->isChecked();
    m_editor.AutoReport = cbAutoReport->isChecked();
    m_editor.FileName = edFileName->text();
    for (int i = 0; i < 3; ++i)
        if (rbExportFile[i]->isChecked())
            m_editor.AppendFile = i;
}

void TfmScheduleMaint::refresh()
{
    // The file name box, Browse and the export radios follow the editor's Auto Export. The list is
    // redrawn from the editor's lines and selection.
    const bool files = m_editor.FileControlsEnabled();
    edFileName->setEnabled(files);
    btnBrowse->setEnabled(files);
    for (QRadioButton* rb : rbExportFile)
        rb->setEnabled(files);
    FillListWidget(*lbEvents, m_editor.Lines(), m_editor.Selected());
}

void TfmScheduleMaint::act(const std::function<void()>& work)
{
    // The editor action runs through ScreenAction, and the list is then redrawn, so new, edited or
    // deleted events and the moved selection show.
    ScreenAction(work);
    refresh();
}

void TfmScheduleMaint::btnAcceptClick()
{
    // The widgets are read into the editor first so that Accept checks what is shown. The dialog
    // closes with OK only when Accept returns true.
    read();
    if (ScreenCheck([&] { return m_editor.Accept(); }))
        done(mrOk);
}

// ---- SchedEventEditor -----------------------------------------------------

SchedEventEditor::SchedEventEditor(tSchEvent& event) : m_event(&event)
{
    LoadMachineIds(m_machines);
    Time = event.GetTimeOfDay();
    const QString machineId = event.GetMachineId();
    // Machine and script are held as indexes into id lists, and an id no longer in its list gives
    // -1.
    m_machine = int(m_machines.indexOf(machineId));
    // A deleted machine ends the constructor early. No scripts are loaded, and the script stays -1
    // with no second message.
    if (m_machine < 0 && !machineId.isEmpty()) {
        Ui().ShowMessage(machineId + QStringLiteral(" was deleted, select a new machine."));
        return;
    }
    loadScripts();
    const QString scriptId = event.GetScriptId();
    m_script = int(m_scripts.indexOf(scriptId));
    // The script message appears only when the machine was found. Without a machine the script
    // list is empty and the index is -1.
    if (m_script < 0 && m_machine >= 0 && !scriptId.isEmpty())
        Ui().ShowMessage(scriptId + QStringLiteral(" was deleted, select a new Script."));
}

void SchedEventEditor::loadScripts()
{
    // Clearing also drops the script choice, so any change of machine forgets the script. No
    // machine, or a machine whose GetEcr is null, leaves the list empty.
    m_scripts.clear();
    m_script = -1;
    if (m_machine < 0)
        return;
    std::unique_ptr<tMachine> machine = GetMachine(m_machines[m_machine]);
    if (machine && machine->GetEcr())
        ListScripts(m_scripts, machine->GetEcr());
}

void SchedEventEditor::ChooseMachine(int index)
{
    // Out-of-range indexes, including -1 from an empty combo box, become -1.
    m_machine = index >= 0 && index < m_machines.size() ? index : -1;
    loadScripts();
}

void SchedEventEditor::EditMachines()
{
    // The machine ids are reloaded after the machine list window, because machines may have been
    // added or deleted there. The current machine id is read from the old list before the reload.
    std::unique_ptr<tMachine> chosen = SelectMachine(0);
    const QString current = m_machine >= 0 ? m_machines[m_machine] : QString();
    LoadMachineIds(m_machines);
    // A machine chosen in the window wins, and its scripts load with no script chosen. Otherwise
    // the previous machine and script are looked up again by id, and each becomes -1 if it is
    // gone.
    if (chosen) {
        ChooseMachine(int(m_machines.indexOf(chosen->MachineId)));
    } else {
        // The script id is captured before ChooseMachine, because loadScripts clears both the
        // scripts and the choice.
        const int keep = m_script >= 0 ? m_script : -1;
        const QString script = keep >= 0 ? m_scripts[keep] : QString();
        ChooseMachine(int(m_machines.indexOf(current)));
        ChooseScript(int(m_scripts.indexOf(script)));
    }
}

void SchedEventEditor::EditScripts()
{
    if (m_machine < 0)
        return;
    std::unique_ptr<tMachine> machine = GetMachine(m_machines[m_machine]);
    if (!machine || !machine->GetEcr())
        return;
    const QString current = m_script >= 0 ? m_scripts[m_script] : QString();
    std::unique_ptr<tScrpt> chosen = SelectScript(machine.get(), machine->GetEcr(), 0);
    // The scripts are reloaded, since they may have changed in that window. A chosen script is
    // taken only when its model class matches this machine's ECR class; otherwise the earlier
    // script is found again by id.
    loadScripts();
    if (chosen && chosen->GetModelClass() == machine->GetEcr()->ClassType())
        ChooseScript(int(m_scripts.indexOf(chosen->ScrptID)));
    else
        ChooseScript(int(m_scripts.indexOf(current)));
}

bool SchedEventEditor::Accept()
{
    if (m_machine < 0) {
        Ui().ShowMessage(QStringLiteral("Machine must be specified"));
        return false;
    }
    if (m_script < 0) {
        Ui().ShowMessage(QStringLiteral("Script must be specified"));
        return false;
    }
    // Only the fraction of the day is stored. For example, 1.75, a date plus 18:00, stores 0.75.
    m_event->SetTimeOfDay(Time - std::floor(Time));
    m_event->SetMachineId(m_machines[m_machine]);
    m_event->SetScriptId(m_scripts[m_script]);
    return true;
}

// ---- TfmSchedEventMaint ---------------------------------------------------

namespace ScheduleMaintU {

// The "Time to Poll" picker: an AM/PM marker typed by its first letter is
// taken as the whole marker (the picker itself would wait for the second
// letter and keep the time it read before).
class SchedEventTimeEdit : public QTimeEdit {
public:
    using QTimeEdit::QTimeEdit;

protected:
    QValidator::State validate(QString& input, int& pos) const override
    {
        // If the marker was completed, the cursor moves forward by the characters added, so typing
        // continues after the marker.
        const QString completed = CompletedTimeText(input, locale().amText(), locale().pmText());
        if (completed != input) {
            pos += int(completed.size() - input.size());
            input = completed;
        }
        return QTimeEdit::validate(input, pos);
    }
};

} // namespace ScheduleMaintU

TfmSchedEventMaint::TfmSchedEventMaint(tSchEvent& event, QWidget* parent) : QDialog(parent), m_editor(event)
{
    setObjectName(QStringLiteral("fmSchedEventMaint"));
    setWindowTitle(SchedEventEditor::Caption());
    cbMachine = new QComboBox(this);
    cbMachine->setObjectName(QStringLiteral("cbMachine"));
    cbScript = new QComboBox(this);
    cbScript->setObjectName(QStringLiteral("cbScript"));
    for (QComboBox* c : {cbMachine, cbScript})
        c->setMinimumWidth(200);
    tpTime = new ScheduleMaintU::SchedEventTimeEdit(this);
    tpTime->setObjectName(QStringLiteral("tpTime"));
    // A 12-hour display with the locale's AM/PM marker, which SchedEventTimeEdit completes from
    // its first letter.
    tpTime->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    int h = 0, m = 0, s = 0, ms = 0;
    // Milliseconds are decoded but dropped, because the picker shows only seconds.
    DecodeTime(m_editor.Time, h, m, s, ms);
    tpTime->setTime(QTime(h, m, s));

    btnEditMachines = NewButton(this, "btnEditMachines", QStringLiteral("Edit &Machines"));
    btnEditScripts = NewButton(this, "btnEditScripts", QStringLiteral("Edit &Scripts"));
    btnAccept = NewButton(this, "btnAccept", QStringLiteral("Accep&t"));
    // A click on Accept leaves the focus in the picker, so a time it cannot
    // read is refused rather than put back to the last one it read.
    btnAccept->setFocusPolicy(Qt::TabFocus);
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("&Cancel"));
    // Nor does a click on Cancel take it: Cancel closes whatever the picker shows.
    btnCancel->setFocusPolicy(Qt::TabFocus);
    btnHelp = NewButton(this, "btnHelp", QStringLiteral("&Help"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Machine to Poll"), this), 0, 0);
    grid->addWidget(cbMachine, 0, 1);
    grid->addWidget(btnEditMachines, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Script to Use"), this), 1, 0);
    grid->addWidget(cbScript, 1, 1);
    grid->addWidget(btnEditScripts, 1, 2);
    auto* timeLabel = new QLabel(QStringLiteral("Time to Poll"), this);
    timeLabel->setBuddy(tpTime); // the time's refusal names it
    grid->addWidget(timeLabel, 2, 0);
    grid->addWidget(tpTime, 2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {btnAccept, btnCancel, btnHelp})
        bottom->addWidget(b);
    grid->addLayout(bottom, 3, 0, 1, 3);

    // A new machine changes the script list, so refresh rebuilds the script box with no script
    // chosen.
    connect(cbMachine, &QComboBox::activated, this, [this](int index) {
        m_editor.ChooseMachine(index);
        refresh();
    });
    // Choosing a script needs no refresh, because no other list depends on it.
    connect(cbScript, &QComboBox::activated, this, [this](int index) { m_editor.ChooseScript(index); });
    connect(btnEditMachines, &QPushButton::clicked, this, [this] {
        ScreenAction([this] { m_editor.EditMachines(); });
        refresh();
    });
    connect(btnEditScripts, &QPushButton::clicked, this, [this] {
        ScreenAction([this] { m_editor.EditScripts(); });
        refresh();
    });
    connect(btnAccept, &QPushButton::clicked, this, &TfmSchedEventMaint::btnAcceptClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Communicate__Schedule")); });
    refresh();
}

void TfmSchedEventMaint::refresh()
{
    // Signals are blocked while the boxes are cleared and refilled, so the rebuild sends nothing
    // to connected slots. An index of -1 leaves a box with no current item.
    const QSignalBlocker quietMachine(cbMachine), quietScript(cbScript);
    cbMachine->clear();
    cbMachine->addItems(m_editor.Machines());
    cbMachine->setCurrentIndex(m_editor.MachineIndex());
    cbScript->clear();
    cbScript->addItems(m_editor.Scripts());
    cbScript->setCurrentIndex(m_editor.ScriptIndex());
}

void TfmSchedEventMaint::btnAcceptClick()
{
    // The time as it shows, typed in part too; a text that is no time is
    // refused, not taken for the time the picker read last.
    if (!TakeShownDateTime(*tpTime))
        return;
    const QTime t = tpTime->time();
    // The date part is 0 and the milliseconds are 0, so Accept's fraction step keeps this value
    // unchanged.
    m_editor.Time = EncodeTime(t.hour(), t.minute(), t.second(), 0);
    if (ScreenCheck([&] { return m_editor.Accept(); }))
        done(mrOk);
}
