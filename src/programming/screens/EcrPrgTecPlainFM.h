#pragma once
// The plain screens of the generic TEC programs: forms of edits bound to the
// fields of the program table, with at most range checks on OK. Each screen
// is a row of PlainScreens(): its controls (label, field, longest text, group
// box) and its checks. Detail screens are the grid's one-row screen, control
// screens the program's maintenance screen.
//
//   PlainCtrlScreen s(prg.OpenPrgTable(), &prg, *FindPlainScreen("TfrmEcrPrgTecNonTax"));
//   s.Activate();
//   s.SetText("Amount", "100.00");   // what the edit holds
//   s.OkClick();                     // the check's message; FocusField "Amount"

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"
#include "EcrPrgTecChecks.h"

#include <QMap>
#include <memory>
#include <span>

class QBoxLayout;
namespace EcrPrgTecPlainFM {
class PlainControls;
}

// One control: an edit (or a check box "True"/"False", or a drop-down list
// whose item index is the field's value) bound to a field.
struct PlainControl {
    const char* Label;
    const char* Field;
    int MaxLen = 0;             // 0: the field's own size
    const char* Group = nullptr; // the group box it stands in
    const char* Name = nullptr;  // the edit's name when the screen's code uses it
    bool Check = false;
    std::span<const char* const> Items = {}; // a list's items; a list with none chosen is refused
    bool ReadOnly = false;                    // shown, not edited (a received row's number)
    bool ItemText = false;                    // the list stores its chosen item's text, not its index
    bool TimeOfDay = false;                   // a time picker (hours and minutes) for a time field
};

struct PlainScreenDesc {
    const char* Class;
    bool Detail; // the grid's detail screen, else the maintenance screen
    std::span<const PlainControl> Controls;
    std::span<const FieldBounds> Checks;
};

std::span<const PlainScreenDesc> PlainScreens();
// The amount limit screen's controls: the ten media keys and the common
// department limits, for a model whose screen has more.
std::span<const PlainControl> TecLimitFuncControls();
const PlainScreenDesc* FindPlainScreen(const QString& className);

// The texts typed and the checks of a plain screen, over either base.
class PlainRow {
public:
    // prg: the program whose record rounds the numbers typed (may be null).
    explicit PlainRow(const PlainScreenDesc& desc, tEcrPrg* prg = nullptr) : m_desc(&desc), m_prg(prg) {}
    const PlainScreenDesc& Desc() const { return *m_desc; }
    // The text of a field's control, written into the row before the checks.
    void SetText(const QString& field, const QString& text) { m_pending.insert(field, text); }
    void DropTexts() { m_pending.clear(); }
    // Writes the texts into the row (in edit state), numbers rounded as the
    // program's record keeps them; false with the message shown (naming the
    // field's label) when a text cannot be stored or converted.
    bool ApplyTexts(TableCursor& row);
    // The texts, then the checks in order; false with the first failure's message shown.
    bool Check(TableCursor& row);
    // Whether the register takes the row's value of every control, in their
    // order (the program's record packs each as a send does); false with
    // "<label> is out of the register's range (0 to 99)." (or, for a text with
    // characters the register has no code for, "<label> cannot hold ...")
    // shown for the first that it does not take. A program whose record is
    // not described passes.
    bool FitsRecord(TableCursor& row, tEcrPrg* prg);
    // The field whose control gets the focus after a refusal.
    QString FocusField;
    std::function<void(const QString& field)> OnRefused;
    // The user left the control of a field for another control and the
    // texts went into the row: a window's own check of that field (one
    // message at most, after the row's own).
    std::function<void(const QString& field)> OnLeft;

private:
    bool refuse(const QString& field, const QString& message);
    QString labelOf(const QString& field) const;
    const PlainScreenDesc* m_desc;
    tEcrPrg* m_prg;
    QMap<QString, QString> m_pending;
};

template <class Base> class PlainScreenOf : public Base, public PlainRow {
public:
    PlainScreenOf(TableCursor& table, tEcrPrg* prg, const PlainScreenDesc& desc) : Base(table, prg), PlainRow(desc, prg)
    {
    }
    void Activate() override
    {
        DropTexts();
        Base::Activate();
    }
    bool Validate() override { return Check(this->Table()) && FitsRecord(this->Table(), this->Prg()); }
    bool CanClose() override
    {
        if (this->CloseRequested()) {
            DropTexts(); // Cancel, or OK after the row was stored: nothing typed is left to write
            return Base::CanClose();
        }
        return ApplyTexts(this->Table()) && Base::CanClose();
    }
};
using PlainCtrlScreen = PlainScreenOf<PrgCtrlScreen>;
using PlainDetailScreen = PlainScreenOf<PrgDetailScreen>;

// Ends the handlers of a form (EndWindowHandlers): a window calls it first
// thing in its destructor, so that controls losing the focus while they are
// taken down do not reach the screen's behaviour, which is gone by then.
void SilenceControls(QWidget& form);

// The windows: the controls laid out in the order of the row, in their group boxes.
class TfrmEcrPrgTecPlainCtrl : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecPlainCtrl(TableCursor& table, tEcrPrg* prg, const PlainScreenDesc& desc, QWidget* parent = nullptr);
    ~TfrmEcrPrgTecPlainCtrl() override { SilenceControls(*this); }
    PlainCtrlScreen& Plain() const { return *m_plain; }

private:
    PlainCtrlScreen* m_plain;
};

class TfrmEcrPrgTecPlainDtl : public TFrmEcrPrgMntCtrlDtl {
public:
    TfrmEcrPrgTecPlainDtl(TableCursor& table, tEcrPrg* prg, const PlainScreenDesc& desc, QWidget* parent = nullptr);
    ~TfrmEcrPrgTecPlainDtl() override { SilenceControls(*this); }
    PlainDetailScreen& Plain() const { return *m_plain; }
    using MakeAbove = std::function<void(QWidget* body, QBoxLayout* top)>;
    // The control bound to a field (null for a field the screen does not show).
    QWidget* FieldControl(const QString& field) const;

protected:
    // A detail screen with behaviour of its own over the plain controls of
    // its description. `above` makes the screen's own controls in the body's
    // top layout before the plain ones, so they come first in the tab order.
    TfrmEcrPrgTecPlainDtl(std::unique_ptr<PlainDetailScreen> screen, QWidget* parent, const MakeAbove& above = {});
    // The body's top layout: a screen adds controls below the plain ones here.
    QBoxLayout* TopLayout() const;

private:
    PlainDetailScreen* m_plain;
    std::shared_ptr<EcrPrgTecPlainFM::PlainControls> m_controls;
};

// Registers plain screens under their class names (a model family's rows
// live as long as the program).
void RegisterPlainScreens(std::span<const PlainScreenDesc> screens);
// Registers every screen of the generic TEC programs in this folder that is
// not a grid: the plain ones and those with code of their own.
void RegisterTecGenericScreens();
