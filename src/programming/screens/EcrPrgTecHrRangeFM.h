#pragma once
// The Hourly Range screen TfrmEcrPrgTecHrRange: the 24 time slots of the
// register's hourly report, each a time with an "Active" box. The slots are
// the working copy; OK writes them into the rows numbered 1 to 24 (a missing
// row is created), times of day without a date part.

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"

#include <QTime>
#include <array>

class QCheckBox;
class QTimeEdit;

class HrRangeScreen : public PrgCtrlScreen {
public:
    static constexpr int kSlots = 24;
    using PrgCtrlScreen::PrgCtrlScreen;
    // FormActivate: the base activation, then every active row into its slot;
    // the other slots keep what they show.
    void Activate() override;
    // btnOKClick: every slot into its row, then close.
    void OkClick(int tag = 0) override;

    // Slots count from 1.
    QTime Time(int n) const { return m_slots[n - 1].Time; }
    bool Active(int n) const { return m_slots[n - 1].Active; }
    // DateTimePicker1Change: a changed time activates its slot.
    void SetTime(int n, const QTime& time);
    // chkActive1Click: the time stays.
    void SetActive(int n, bool active);
    // DateTimePicker1Exit: an active slot's time must be later than the
    // times of every slot before it, active or not; false with the message.
    bool ExitSlot(int n);
    // The slot refused last (0: none).
    int FocusSlot = 0;

private:
    struct Slot {
        QTime Time{0, 0};
        bool Active = false;
    };
    std::array<Slot, kSlots> m_slots{};
};

class TfrmEcrPrgTecHrRange : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecHrRange(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    ~TfrmEcrPrgTecHrRange() override;
    HrRangeScreen& Ranges() const { return *m_ranges; }

    QList<QTimeEdit*> Pickers;   // DateTimePicker1 ... DateTimePicker24
    QList<QCheckBox*> Actives;   // chkActive1 ... chkActive24

private:
    void showSlot(int n);
    HrRangeScreen* m_ranges;
};
