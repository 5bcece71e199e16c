#pragma once
// Report options and the option dialogs.
//
// Every report object carries ten integer options (Opts) and ten option
// numbers (OptNums). For a TEC report they mean:
//   Opts 1  area: 0 daily, 1 periodic (GT)
//   Opts 2  mode: 0 read (X), 1 reset (Z)
//   Opts 3  registers: 0 stand-alone, 1 in line behind a master (IRC)
//   Opts 4  consolidate: 0 register reports only, 1 register and
//           consolidate, 2 consolidated report only
//   Opts 5  Z report: 0 clear data and create report, 1 clear data only
//   Opts 6  employees still checked in: 0 cancel the reset, 1 clear anyway
//   Opts 7  register set: bit n is the register with T/M ID n (bit 1 the
//           master, bit 2 the backup master), bit 0 asks for the
//           consolidated report too; a stand-alone register is 2
//   OptNums 0  0 all, 1 a range (PLU, customer) or one floating cashier
//   OptNums 1, 2  From and To (or the cashier code), whole numbers
// The dialogs never touch Opts 0, 8, 9 nor OptNums 3 to 9.
//
// ReportOptions is what a dialog does, without the window: its groups as
// data (captions, items, selection, shown or hidden, enabled), the click
// rules that change the layout, loading from the report's options and
// writing them back. TfmEcrRptOpt is the window over it; each dialog class
// (TfmEcrRptOptTec, ...) is that window over its own behaviour.
//
// Accept checks every field first and writes only when all are valid: a
// number field that holds anything but digits shows "<text> is not a valid
// number." (once per bad character), writes nothing and leaves the dialog
// open. Cancel, and the window's close control, write nothing. Opening a
// dialog writes nothing either; the dialogs that have no range of their own
// clear the report's range (OptNums 0 to 2) when Accept writes.

#include "EcrRptUnit.h"
#include "UiServices.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A radio group of a dialog. A group without items is not on the dialog.
struct OptRadioGroup {
    OptRadioGroup(QString name, QString caption) : Name(std::move(name)), Caption(std::move(caption)) {}
    QString Name;
    QString Caption;
    QStringList Items;
    int ItemIndex = 0;
    int Columns = 1;
    bool Visible = true;
    bool Enabled = true;

    bool Exists() const { return !Items.isEmpty(); }
    // The index kept inside the items (0 when out of range).
    void Select(int index) { ItemIndex = index >= 0 && index < Items.size() ? index : 0; }
};

// The "T/M ID" group: boxes "cb01" ("Master"), "cb02" ("Backup Master") and
// "cb03" to "cb16"; box n stands for bit n of option 7.
struct OptRegisterGroup {
    static constexpr int Boxes = 16;
    bool Exists = false;
    bool Visible = true;
    std::array<bool, Boxes + 1> Ticked{}; // 1-based

    static QString BoxName(int box);    // "cb01"
    static QString BoxCaption(int box); // "Master", "Backup Master", "03" .. "16"
    // The bits of the ticked boxes.
    int32_t Bits() const;
};

// An edit of a number group, with its label.
struct OptEdit {
    QString Name;      // "edtFrom"
    QString LabelName; // "lblFrom"
    QString Label;     // "From"
    QString Text;
    int MaxLength = 0;
};

// A group of number edits ("PLU Range", "Customer Range", "Cashier").
struct OptNumberGroup {
    QString Name;
    QString Caption;
    bool Visible = true;
    std::vector<OptEdit> Edits;

    bool Exists() const { return !Edits.empty(); }
};

class ReportOptions {
public:
    explicit ReportOptions(tEcrRpt& owner);
    virtual ~ReportOptions() = default;
    ReportOptions(const ReportOptions&) = delete;
    ReportOptions& operator=(const ReportOptions&) = delete;

    // The dialog class this behaviour belongs to.
    virtual QString ClassName() const { return QStringLiteral("TfmEcrRptOpt"); }
    static QString DefaultCaption() { return QStringLiteral("Report Options"); }

    tEcrRpt& Owner() const { return *m_owner; }

    OptRadioGroup rgMode{QStringLiteral("rgMode"), QStringLiteral("Mode")};
    OptRadioGroup rgArea{QStringLiteral("rgArea"), QStringLiteral("Area to Poll")};
    OptRadioGroup rgType{QStringLiteral("rgType"), QStringLiteral("Type of Registers")};
    OptRegisterGroup gbRegisters;
    OptRadioGroup rgConsolidate{QStringLiteral("rgConsolidate"), QStringLiteral("Consolidate")};
    OptRadioGroup rgZReport{QStringLiteral("rgZReport"), QStringLiteral("Z Report Options")};
    OptRadioGroup rgRange{QStringLiteral("rgRange"), QStringLiteral("Range")};
    OptNumberGroup gbRange; // gbPluRange, gbCusRange or gbCashRange
    OptRadioGroup rgCancel{QStringLiteral("rgCancel"),
                           QStringLiteral("If Not All Employees Are Checked Out (Register Will Not Send Report)")};

    // Every radio group, in the order the dialog shows them.
    std::vector<OptRadioGroup*> RadioGroups();

    // Sets the groups from the owner's options (run once by the dialog).
    virtual void LoadOptions() {}

    // What the user does. Each runs the handler bound to the control.
    void ClickItem(OptRadioGroup& group, int index);
    void TickRegister(int box, bool ticked);
    void SetEditText(int edit, const QString& text);

    // "Accept": checks every field, then writes the options and closes with
    // OK; an invalid field writes nothing and keeps the dialog open.
    void btnAcceptClick();
    // "Cancel" (and the close control): closes with Cancel, writes nothing.
    void btnCancelClick() { m_modalResult = mrCancel; }
    // mrNone while open, then mrOk or mrCancel.
    int ModalResult() const { return m_modalResult; }
    // The edit a refused Accept puts the focus on (-1: none); ValidateFields sets it.
    int FocusEdit = -1;

protected:
    // Writes the groups into the owner's options; runs only with valid fields.
    virtual void SaveOptions() {}
    // Shows a message for every bad character of the number fields; true
    // when every field is valid.
    virtual bool ValidateFields() { return true; }

    // A group's item was chosen: runs the handler the dialog binds to that
    // group (none in the base).
    virtual void GroupClicked(OptRadioGroup& /*group*/) {}
    // A box of the T/M ID group changed.
    virtual void cbOnChange(int /*box*/, bool /*ticked*/) {}

    // Option helpers.
    int32_t Opt(int i) const { return m_owner->GetOpt(i); }
    void SetOpt(int i, int32_t v) { m_owner->SetOpt(i, v); }
    // OptNums 0 to 2 := 0.
    void ClearRange();
    // Area, mode, type and Z option from options 1, 2, 3 and 5, and back
    // (only the groups the dialog has).
    void LoadCommon();
    // As LoadCommon, but a stored value beyond a group's items selects its
    // last item (the 1450 dialogs).
    void LoadCommonOrLast();
    void SaveCommon();
    // Ticks the boxes whose bits option 7 holds, each through cbOnChange.
    void TickFromRegisterSet();
    // The range or cashier: rgRange from OptNums 0, the edits from OptNums 1
    // and 2 as decimal text.
    void LoadRange();
    // With the second range item chosen, scans every edit (each bad
    // character shows its message); true when all are valid.
    bool ValidateRange();
    // First item: OptNums 0 to 2 := 0. Second: OptNums 0 := 1, then each
    // edit's number into OptNums 1, 2; OptNums without an edit := 0.
    void SaveRange();

    // The scan of a number field: digits make the value; any other character
    // shows "<text> is not a valid number." and marks the field invalid.
    static bool ScanNumber(const QString& text, int64_t& value);

private:
    tEcrRpt* m_owner;
    int m_modalResult = mrNone;
};

// The option dialog: the base form "Report Options" with the groups of its
// behaviour in panel pnlMain and "Accept", "Cancel", "Help" in pnlFunctions.
// Every control follows the behaviour; the window holds no rules.
class TfmEcrRptOpt : public QDialog {
    Q_OBJECT
public:
    // Builds the window over the behaviour and loads the options.
    explicit TfmEcrRptOpt(std::unique_ptr<ReportOptions> behaviour, QWidget* parent = nullptr);
    // The base dialog: no groups, Accept closes with OK.
    explicit TfmEcrRptOpt(tEcrRpt& owner, QWidget* parent = nullptr);
    ~TfmEcrRptOpt() override;

    ReportOptions& Options() const { return *m_options; }

    QWidget* pnlMain = nullptr;
    QWidget* pnlFunctions = nullptr;
    QPushButton* btnAccept = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

    // The control of a group or box by its component name, or null.
    QGroupBox* Group(const QString& name) const;
    QAbstractButton* Item(const QString& group, int index) const;
    QCheckBox* Box(int box) const;
    QLineEdit* Edit(int edit) const;

    void btnAcceptClick();
    void btnCancelClick();
    void reject() override;

private:
    void build();
    void addRadioGroup(OptRadioGroup& g);
    void sync();

    std::unique_ptr<ReportOptions> m_options;
    struct RadioControls {
        OptRadioGroup* Group;
        QGroupBox* Box;
        QButtonGroup* Buttons;
    };
    std::vector<RadioControls> m_radios;
    QGroupBox* m_registers = nullptr;
    std::array<QCheckBox*, OptRegisterGroup::Boxes + 1> m_boxes{};
    QGroupBox* m_range = nullptr;
    std::vector<QLabel*> m_labels;
    std::vector<QLineEdit*> m_edits;
    bool m_syncing = false;
};

// The marker class that means "no option dialog": tEcrRpt::MntRptOpts shows
// nothing for it and answers true.
class TfmEcrRptOptNone : public TfmEcrRptOpt {
    Q_OBJECT
public:
    using TfmEcrRptOpt::TfmEcrRptOpt;
};

// The option dialogs by class name ("TfmEcrRptOpt", "TfmEcrRptOptTec", ...,
// "TfmEcrRptOptTec1450"). "TfmEcrRptOptNone" and unknown names give nothing.
QStringList OptionDialogClassNames();
// A model family's dialog under its class name (safe to call twice).
using OptionsMaker = std::function<std::unique_ptr<ReportOptions>(tEcrRpt&)>;
void RegisterOptionDialog(const QString& formClass, OptionsMaker make);
std::unique_ptr<ReportOptions> CreateReportOptions(const QString& formClass, tEcrRpt& owner);
std::unique_ptr<TfmEcrRptOpt> CreateOptionDialog(const QString& formClass, tEcrRpt& owner, QWidget* parent = nullptr);
