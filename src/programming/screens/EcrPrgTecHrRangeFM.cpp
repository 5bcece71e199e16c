// The hourly ranges screen TfrmEcrPrgTecHrRange (EcrPrgTecHrRangeFM.h).

#include "EcrPrgTecHrRangeFM.h"

#include "EcrPrgTecPlainFM.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "InputGuards.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>

#include <cmath>

void HrRangeScreen::Activate()
{
    // The base activation runs first. Only rows that exist and are active overwrite their slot;
    // the other slots keep their current time and state.
    PrgCtrlScreen::Activate();
    TableCursor& t = Table();
    for (int n = 1; n <= kSlots; ++n) {
        if (!FindNumberedRow(t, n) || !t.FieldByName("Active").AsBoolean())
            continue;
        const TDateTime at = t.FieldByName("Time").AsDateTime();
        // The fractional part of the stored date-time is the time of day. It is rounded rather
        // than truncated so that 0.499999 still gives 12:00. The modulo turns a value that rounds
        // to a full day into 00:00. For example, 0.25 gives 21600 seconds, which is 06:00.
        const int secs = int(std::llround((at - std::floor(at)) * 86400.0)) % 86400;
        m_slots[n - 1] = {QTime(0, 0).addSecs(secs), true};
    }
}

void HrRangeScreen::SetTime(int n, const QTime& time)
{
    // Setting a time always marks its slot active, even if the slot was switched off.
    m_slots[n - 1] = {time, true};
}

void HrRangeScreen::SetActive(int n, bool active)
{
    m_slots[n - 1].Active = active;
}

bool HrRangeScreen::ExitSlot(int n)
{
    // FocusSlot is cleared on every exit, so it names only the latest refusal.
    FocusSlot = 0;
    if (!Active(n))
        return true;
    // The check compares against every earlier slot, inactive ones included. For example, slot 3
    // at 08:00 is refused if slot 1 holds 09:00. An inactive slot at 00:00 never blocks a later
    // time.
    for (int k = n - 1; k >= 1; --k) {
        if (Time(k) >= Time(n)) {
            Ui().ShowMessage(QStringLiteral("Time must be greater than previous times."));
            FocusSlot = n;
            return false;
        }
    }
    return true;
}

void HrRangeScreen::OkClick(int)
{
    // All 24 rows are written, inactive slots too, with no order check; the order is checked only
    // when a picker is left. Each time is stored as a fraction of a day: 06:00 is 21600000 /
    // 86400000 = 0.25.
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    for (int n = 1; n <= kSlots; ++n) {
        EditNumberedRow(t, n);
        t.FieldByName("Time").SetAsDateTime(Time(n).msecsSinceStartOfDay() / 86400000.0);
        t.FieldByName("Active").SetAsBoolean(Active(n));
        t.Post();
    }
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

TfrmEcrPrgTecHrRange::TfrmEcrPrgTecHrRange(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<HrRangeScreen>(table, prg), parent)
{
    m_ranges = static_cast<HrRangeScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecHrRange"));
    auto* grid = new QGridLayout(Body());
    // Twelve rows per column, each column taking three grid columns. For example, slot 13 is at
    // row 0, columns 3 to 5.
    constexpr int kRows = HrRangeScreen::kSlots / 2;
    for (int n = 1; n <= HrRangeScreen::kSlots; ++n) {
        const int row = (n - 1) % kRows, col = (n - 1) / kRows * 3;
        auto* picker = new QTimeEdit(Body());
        picker->setObjectName(QStringLiteral("DateTimePicker%1").arg(n));
        picker->setDisplayFormat(QStringLiteral("hh:mm"));
        auto* box = new QCheckBox(QStringLiteral("Active"), Body());
        box->setObjectName(QStringLiteral("chkActive%1").arg(n));
        auto* label = new QLabel(QStringLiteral("Time Slot%1").arg(n), Body());
        label->setBuddy(picker); // a time refused is named by its label
        grid->addWidget(label, row, col);
        grid->addWidget(picker, row, col + 1);
        grid->addWidget(box, row, col + 2);
        Pickers << picker;
        Actives << box;
        HrRangeScreen* r = m_ranges;
        // A typed time goes straight into the screen, which activates the slot. showSlot then
        // ticks the box and gives the picker the active colour.
        connect(picker, &QTimeEdit::timeChanged, this, [this, r, n](const QTime& t) {
            r->SetTime(n, t);
            showSlot(n);
        });
        // Leaving the picker for another control checks the slot's order
        // (its message box taking the focus leaves nothing).
        WhenLeft(*picker, [this, r, n] {
            // A refused time puts the focus back on this picker.
            if (!r->ExitSlot(n))
                FocusBack(*Pickers[n - 1]);
        });
        connect(box, &QCheckBox::clicked, this, [this, r, n](bool on) {
            r->SetActive(n, on);
            showSlot(n);
        });
    }
    LoadControls = [this] {
        for (int n = 1; n <= HrRangeScreen::kSlots; ++n)
            showSlot(n);
    };
    // Every slot is inactive, 00:00 and grey until the rows are loaded.
    LoadControls();
}

TfrmEcrPrgTecHrRange::~TfrmEcrPrgTecHrRange()
{
    SilenceControls(*this);
}

void TfrmEcrPrgTecHrRange::showSlot(int n)
{
    QTimeEdit* picker = Pickers[n - 1];
    {
        // Signals are blocked here because setting the time would otherwise fire timeChanged. That
        // would call SetTime and mark an inactive slot active on every refresh.
        const QSignalBlocker block(picker);
        picker->setTime(m_ranges->Time(n));
    }
    Actives[n - 1]->setChecked(m_ranges->Active(n));
    // An active slot's picker has the window colour (the edits' white), an
    // inactive one button-face grey a shade darker: many styles make the
    // button face as light as the dialog around it.
    QPalette pal = picker->palette();
    pal.setColor(QPalette::Base, m_ranges->Active(n) ? palette().color(QPalette::Base)
                                                     : palette().color(QPalette::Button).darker(115));
    picker->setPalette(pal);
}
