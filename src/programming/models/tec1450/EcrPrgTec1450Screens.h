#pragma once
// The screens and print forms of the family's department, message and
// additional programs (EcrPrgTec1450Types.h):
//
// - the department detail screens TfrmEcrPrgTecFs1450Dept, ...Ma1450Dept,
//   ...Fs1650Dept and ...Ma1650Dept, the remote kitchen printer
//   TfrmEcrPrgTecFs1650RKP, the barcode flag TfrmEcrPrgTecMa1650BarcodFlag,
//   the negative card check TfrmEcrPrgTecMa1650NegCardChk and the MA 1650
//   non-taxable limit TfrmEcrPrgTecMa1650NonTax: plain screens (the controls
//   and checks of Tec1450PlainScreens());
// - the age limits TfrmEcrPrgTecMa1650AgeLimit: cigarettes in the first row
//   of the table, alcohol in the second;
// - the upper-row messages TfrmEcrPrgTec1650DsplyUpRow: a text per register
//   condition, each the "Message" of the row with its number;
// - the list print forms of the departments, PLUs, messages and additional
//   programs.

#include "EcrPrgTecPlainFM.h"

#include <QStringList>
#include <span>
#include <vector>

class QLineEdit;
class QListWidget;

// The family's plain screens, and the one of a class name (null for none).
std::span<const PlainScreenDesc> Tec1450PlainScreens();
const PlainScreenDesc* FindTec1450PlainScreen(const QString& className);

// The age limits: the "Limit" of the table's first two rows in key order.
class AgeLimitScreen : public PrgCtrlScreen {
public:
    using PrgCtrlScreen::PrgCtrlScreen;
    // FormActivate: the two limits into their texts (empty for a missing row).
    void Activate() override;
    // btnOKClick: both limits written (a missing row is added after the last),
    // then close. A text that is not a number of at most two digits is
    // refused: "<label> must be a number from 0 to 99".
    void OkClick(int tag = 0) override;

    QString Cigarettes; // edtLim1
    QString Alcohol;    // edtLim2
    // 1 or 2 after a refusal; the window focuses that edit.
    int FocusLimit = 0;
    std::function<void(int limit)> OnRefused;
};

// The upper-row messages, edited by condition.
class DsplyUpRowScreen : public PrgCtrlScreen {
public:
    DsplyUpRowScreen(TableCursor& table, tEcrPrg* prg);
    // The register conditions listed and the row number each edits: on the
    // MA 1650 rows 1 to 5 and 14 to 25, on the FS 1650 rows 1 to 8.
    const QStringList& Conditions() const { return m_conditions; }
    const std::vector<int>& Rows() const { return m_rows; }

    // FormActivate: every text from its row (empty for a missing row), the
    // first condition selected.
    void Activate() override;
    // A condition chosen: the text being edited is kept for the one before.
    void Select(int index);
    int Selected() const { return m_selected; }
    // The text of the selected condition (edtDescriptor).
    QString Text() const { return Texts.value(m_selected); }
    void SetText(const QString& text);
    // btnOKClick: every text into its row (a missing row is created), all
    // at once, then close. A text the register or the table cannot hold is
    // refused with its message and that condition selected.
    void OkClick(int tag = 0) override;

    QStringList Texts;
    std::function<void()> OnSelected;

private:
    QStringList m_conditions;
    std::vector<int> m_rows;
    int m_selected = 0;
};

class TfrmEcrPrgTecMa1650AgeLimit : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecMa1650AgeLimit(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    AgeLimitScreen& Limits() const { return *m_limits; }
    QLineEdit* edtLim1;
    QLineEdit* edtLim2;

private:
    AgeLimitScreen* m_limits;
};

class TfrmEcrPrgTec1650DsplyUpRow : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTec1650DsplyUpRow(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    DsplyUpRowScreen& Messages() const { return *m_messages; }
    QListWidget* lbxSysDescriptor;
    QLineEdit* edtDescriptor;

protected:
    // Loaded when shown, not when the window comes back from being minimized.
    void showEvent(QShowEvent* e) override;

private:
    void showSelected();
    DsplyUpRowScreen* m_messages;
};

// Registers the family's screens and print forms.
void RegisterTec1450Screens();

// The keyboard screens of the four models (EcrPrgTec1450KeyboardFm.cpp):
// the keyboard settings of a screen class name (null for none), and their registration.
struct PresetKeyboardSpec;
const PresetKeyboardSpec* Tec1450KeyboardSpec(const QString& screenClass);
void RegisterTec1450Keyboards();

// The PLU grids of the four models (EcrPrgTec1450PluGrd.cpp): the grid settings
// of a grid class name (null for none), and their registration.
struct PluGridSpec;
const PluGridSpec* Tec1450PluGridSpec(const QString& gridClass);
void RegisterTec1450PluGrids();

// The print line name editors of the four models (EcrPrgTec1450PrtLineFm.cpp).
struct PrintLineSpec;
const PrintLineSpec* Tec1450PrintLineSpec(const QString& screenClass);
void RegisterTec1450PrintLines();
