#pragma once
// The windows of the PLU grid tools (PluGridScreen.h, PluFillDefaults.h):
// the PLU grid TfrmPluGrid over a family's PluGridSpec, the fill-option
// dialog TEcrPrgTec1350PLUFillerOpt and the user-defined defaults dialog
// TfrmPluFillDefaults built from a PluFillDialogSpec.
//
// A family's grid window is TfrmPluGrid with its own table (a subclass only for
// behaviour of its own); RegisterPluGridWindows() (called by the families'
// screen registrations) installs the dialogs as PluFillDialogs().

#include "EcrPrgMntWidgets.h"
#include "PluGridScreen.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TVantrelEdit;

// The PLU grid: the generic grid, "&Listing Export" in the top panel, and
// below the grid the PLU number box, the descriptor box, "&Verify" and
// "&Fill Blanks" with their notes. Every activation of the window installs
// the grid's handlers again; closing it takes them off.
class TfrmPluGrid : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    TfrmPluGrid(TableCursor& table, tEcrPrg* prg, const PluGridSpec& spec, QWidget* parent = nullptr);
    PluGridScreen& PluScreen() const { return *m_plu; }

    QPushButton* btnInvtExp;
    QLabel* lblPLUNum;
    TVantrelEdit* edtPLU;
    QLabel* lblDesc;
    QLineEdit* edtDescriptor;
    QPushButton* btnVerify;
    QPushButton* btnFillBlanks;

protected:
    TfrmPluGrid(std::unique_ptr<PluGridScreen> screen, QWidget* parent);
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Runs a tool once the cell still open has given its text to the row
    // (a refused text: nothing runs), its failure shown, then shows where
    // the cursor is.
    void run(const std::function<void()>& fn);

private:
    void build();
    void showPlu();
    void showSearchBy();
    PluGridScreen* m_plu;
    bool m_showingPlu = false;
};

// "Fill blanks option": the radio group " Fill Options " with "Register
// Defaults" (selected) and "User Defined Defaults", and "OK".
class TEcrPrgTec1350PLUFillerOpt : public QDialog {
    Q_OBJECT
public:
    explicit TEcrPrgTec1350PLUFillerOpt(QWidget* parent = nullptr);
    // The position chosen.
    int ItemIndex() const;
    QRadioButton* rbRegister;
    QRadioButton* rbUser;
    QPushButton* btnOK;
};

// "User Defined Defaults" of a family, its controls from the form's table.
// OK runs the checks: a failing one shows its message and focuses its control.
class TfrmPluFillDefaults : public QDialog {
    Q_OBJECT
public:
    TfrmPluFillDefaults(PluFillForm& form, QWidget* parent = nullptr);
    void accept() override;
    // The control a dialog field names (QLineEdit, QComboBox, QCheckBox).
    QWidget* Control(const QString& name) const { return m_controls.value(name); }
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void save();
    PluFillForm* m_form;
    QHash<QString, QWidget*> m_controls;
};

// Installs the dialogs above as PluFillDialogs() (once).
void RegisterPluGridWindows();
