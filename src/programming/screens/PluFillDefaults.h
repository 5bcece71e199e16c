#pragma once
// The tools of the PLU grids that fill blank fields: the values a field
// gets (PluFieldValue), the fill-option choice and the "User Defined
// Defaults" dialog of a family, described by a table (PluFillDialogSpec)
// and run without its window by PluFillForm. The windows are in
// PluGridWindows.h; the grids reach them through IPluFillDialogs, which
// tests script.
//
//   const PluFillDialogSpec& spec = ...;          // the family's table
//   PluFillForm form(spec);                      // the shipped texts
//   form.SetValue("edtPrice", "10000");
//   form.Check();    // {"edtPrice", "Unit Price must be between $0.00 and $9,999.99"}
//   form.Defaults(); // what a fill gives each blank field, in field order

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

class TableCursor;

// A value a PLU field gets: a fixed value, one made from the row as it
// stands (a name made of the row's PLU number), or the screen's time.
struct PluFieldValue {
    QString Field;
    QVariant Value = {};
    std::function<QVariant(TableCursor& row)> Make = {};
    bool Now = false;
    QVariant Of(TableCursor& row) const { return Make ? Make(row) : Value; }
};

// One control of a user-defaults dialog.
struct PluFillControl {
    enum Kind { Edit, List, Check };
    QString Name;               // the component name ("edtDept")
    QString Label = {};         // shown before the control (a check box's own text)
    Kind What = Edit;
    QString Initial = {};       // an edit's text; a list's position; "1" a checked box
    int MaxLength = 0;          // an edit's length limit (0: none)
    QStringList Items = {};     // a list's items
    QString Group = {};         // the group box it stands in ("" none)
    QString Unit = {};          // a text after the control ("days", "%")
    bool Number = false;        // the edit's text must be a decimal number
};

// A check of the dialog's OK: the control's text as a number, between Low
// and High (NaN: no bound); only while the list WhenList stands at WhenIndex
// when one is named. A text that is no number fails the check too.
struct PluFillCheck {
    QString Control;
    double Low = std::nan("");
    double High = std::nan("");
    QString Message;
    QString WhenList = {};
    int WhenIndex = -1;
};

// Where a field's user-defined value comes from.
struct PluFillTarget {
    enum Source { Text, Position, Checked, Code, TextAndNumber, Fixed, RecordNumber, Now };
    QString Field;
    QString Control;
    Source From = Text;
    std::vector<int> Codes = {}; // Code: the code of each list position
    QVariant FixedValue = {};    // Fixed: the value whatever the dialog says
                                 // RecordNumber: the row's place in the table's order
                                 // Now: the screen's time (a stamp)
    QString AddNumber = {};      // TextAndNumber: the check box that adds the number ("" always)
};

struct PluFillDialogSpec {
    QString ClassName;                    // "TfrmEcrPrgTecSL9000FillPLU28"
    QString Caption = QStringLiteral("User Defined Defaults");
    std::vector<PluFillControl> Controls; // in the order they are shown
    std::vector<PluFillCheck> Checks;     // in the order OK runs them
    std::vector<PluFillTarget> Targets;   // in field order
    QString NumberField;                  // the PLU number TextAndNumber adds
    bool Centred = false;                 // opens centred on the screen
};

// The dialog without its window: the controls' values (texts; a list's
// position and a check box's state as "0"/"1"), its checks and the values
// it gives.
class PluFillForm {
public:
    explicit PluFillForm(const PluFillDialogSpec& spec);
    const PluFillDialogSpec& Spec() const { return *m_spec; }

    QString Value(const QString& control) const;
    void SetValue(const QString& control, const QString& value);
    const PluFillControl* Control(const QString& name) const;

    // btnOKClick: the first failing check as (control, message); nothing
    // when every check passes. An edit that must hold a number and holds
    // none fails with its check's message, or "<Label> must be a number".
    std::optional<std::pair<QString, QString>> Check() const;

    // The value each target gives, in field order.
    std::vector<PluFieldValue> Defaults() const;

    // A text as a decimal number ("." the point, an optional sign); nothing
    // for anything else, the empty text included.
    static std::optional<double> Number(const QString& text);

private:
    QVariant valueOf(const PluFillTarget& target, TableCursor& row) const;
    const PluFillDialogSpec* m_spec;
    std::vector<QString> m_values; // by control
};

// The dialogs of Fill Blanks; the application shows windows
// (PluGridWindows.h), tests answer from a script.
class IPluFillDialogs {
public:
    virtual ~IPluFillDialogs() = default;
    // The fill-option dialog "Fill blanks option": the chosen position (0
    // "Register Defaults", 1 "User Defined Defaults"); nothing when it was
    // closed otherwise than by OK.
    virtual std::optional<int> FillOption() = 0;
    // The user-defined defaults dialog over the form; true when it closed
    // with OK (its checks passed).
    virtual bool UserDefaults(PluFillForm& form) = 0;
};
// The dialogs in use (never null; without one installed both answer Cancel).
IPluFillDialogs& PluFillDialogs();
// Installs one (not owned); answers the one it replaces.
IPluFillDialogs* SetPluFillDialogs(IPluFillDialogs* dialogs);
