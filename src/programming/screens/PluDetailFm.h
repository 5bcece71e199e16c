#pragma once
// The PLU detail screen of the TEC families: the plain detail screen of a
// PLU row (EcrPrgTecPlainFM.h: edits and check boxes bound to fields, the
// checks of OK in order) with a code box that finds or begins a PLU, the
// new-row defaults of the family's grid and the "DtModified" stamp. A family
// gives a table (PluDetailSpec) and, where its screen derives values from
// the row or shows state of its own, a class derived from PluDetailScreen.
//
//   PluDetailScreen s(prg.OpenPrgTable(), &prg, spec);
//   s.Activate();
//   s.CodeEntered("123");   // PLU 123 in edit state, or a new row with code 123
//   s.SetText("Link-Dept", "0");
//   s.OkClick();             // "Linked Dept. Code must be between 1 and 60"
//
// Leaving the code box is an implicit save of the row being edited: the
// row passes OK's checks first, so a value OK refuses is never stored by
// typing another code. A new row is saved once it has a code; a stored row
// nobody changed is not saved again.

#include "EcrPrgTecPlainFM.h"
#include "PluFillDefaults.h"
#include "ScreenHooks.h"

#include <optional>
#include <vector>

class QHBoxLayout;
class TVantrelEdit;

struct PluDetailSpec {
    const PlainScreenDesc* Plain;       // the controls and the checks of OK
    QString Caption;                    // the window's title
    QString CodeField;                  // the code the box shows and finds
    QString BoxLabel;
    QString BoxMask;                    // "000000": the box takes that many digits
    QString BoxHigh;                    // the box's largest code
    QString NameField;                  // focused once the box found or began a PLU ("": the box keeps it)
    std::vector<PluFieldValue> NewRow;  // a new row's values after its code, in order
    QString ModifiedField = QStringLiteral("DtModified");
};

class PluDetailScreen : public PlainDetailScreen, private CursorObserver {
public:
    PluDetailScreen(TableCursor& table, tEcrPrg* prg, const PluDetailSpec& spec);
    ~PluDetailScreen() override;
    const PluDetailSpec& Spec() const { return *m_spec; }

    // FormActivate: the base (the row in edit state), the hooks, the box.
    void Activate() override;
    // The new-row and stamp hooks on the table (again when the window
    // becomes active after another screen on the table had its own), and off.
    void InstallHooks();
    void ReleaseHooks() { m_hooks.Release(); }

    // The code box: the current row's code.
    QString CodeText;
    // The box left with `typed` (or Enter in it; blank is 0). Nothing when the
    // code is the row's; a text that is no number is refused with a message,
    // nothing moved. Else a new row, or a changed one, passes OK's checks (false: it
    // stays current, with the check's message) and is saved when its code is
    // above 0, else dropped; then the row of the typed code is edited, or a
    // new row begun with it.
    bool CodeEntered(const QString& typed);

    // tblToUseNewRecord: the generic defaults, the code typed, then the
    // family's values in order.
    void NewRecord(TableCursor& table) override;
    // OK's checks in order, then what the screen derives (a row nobody changed
    // stays unchanged when it derives the values the row holds), then the
    // register's range of every control, then a code above 0 ("Field PLU Code
    // must be greater than 0", as the grid and Verify say).
    bool Validate() override;

    // The current row changed under the screen (the grid moved, the box
    // found another PLU): the window shows it again.
    std::function<void()> OnRowChanged;

protected:
    // After OK's checks passed: the values the screen derives from its own
    // state (false: refused, with its message and FocusField).
    virtual bool Derive(TableCursor& row);
    // The current row is shown: the screen's own state from it.
    virtual void Loaded(TableCursor& row);
    // A refusal of the screen's own: the message, then the focus on the field.
    bool RefuseField(const QString& field, const QString& message);
    // A change of the screen's own to the current row (Guarded), which it
    // does not take for the row moving under it.
    bool Quietly(const std::function<void()>& fn);

private:
    void CursorChanged(TableCursor& cursor, CursorEvent event, int field) override;
    void load();
    const PluDetailSpec* m_spec;
    ScreenHooks m_hooks;
    std::optional<double> m_newCode; // while the box begins a row
    bool m_listen = true;
};

// Binds a window's code box to its screen: leaving the box, or Enter in it
// (which goes no further, so the window never takes it for OK), gives the
// window's controls to the screen and enters the typed code; once another
// PLU is found or begun the focus goes to the control of the screen's name
// field.
// Nothing is entered while Cancel closes the window, nor when the box loses
// the focus to the control a refusal points at.
struct PluCodeBoxBinding {
    TVantrelEdit* Box;
    PluDetailScreen* Screen;
    std::function<bool(const QString& typed)> Enter;        // the screen's entry of the code
    std::function<void(const std::function<void()>&)> Act;  // the window's runner (exceptions shown)
    std::function<void()> SaveControls;
    std::function<QWidget*(const QString& field)> Control;  // the window's control of a field
};
void BindPluCodeBox(const PluCodeBoxBinding& b);

// The window: the code box on top, then the plain controls.
class TfrmPluDetail : public TfrmEcrPrgTecPlainDtl {
    Q_OBJECT
public:
    TfrmPluDetail(TableCursor& table, tEcrPrg* prg, const PluDetailSpec& spec, QWidget* parent = nullptr);
    ~TfrmPluDetail() override;
    PluDetailScreen& Detail() const { return *m_detail; }

    TVantrelEdit* edtPLUCode;
    // The row of the code box, where a family adds its buttons.
    QHBoxLayout* CodeRow = nullptr;

protected:
    // A screen of the family's own class over the same PluDetailSpec.
    TfrmPluDetail(std::unique_ptr<PluDetailScreen> screen, const PluDetailSpec& spec, QWidget* parent);
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The box shows the screen's code.
    void showCode();

private:
    void bind();
    PluDetailScreen* m_detail;
};
