#pragma once
// The MA 1535's keyboard screen TfrmEcrPrgTecMa1535Keyboard ("Keyboard"):
// "View/Edit Keyboard" opens the keyboard rows in the keyboard designer on
// one grid of 15 x 6 keys (row by row, 0.45 inch keys, landscape) and writes
// the layout back when the designer closes (KeyLayoutMap.h).
//
// Functions offered: the register's fixed key codes, a department key for
// each department ("Dept - <name>", "Dept <n>" without a name; every number
// up to 99 the table lacks as "Dept <n>"), the media keys (the first always
// "AT/TL"), and, while "Insert PLUs" is checked, a PLU key per PLU ("PLU -
// <name>", "PLU <code>") whose code is kPluKeyBase + the PLU code. The
// generic "PLU Preset" (3096) stands for a PLU preset key whose PLU is not
// offered.
//
// The layout: the 118 keyboard rows, one entry each. A received 9999 before
// a key shows that key as a double key at the 9999's place and its second
// half at the key's own row. The 23 fixed positions keep their rows (only a
// picture is stored). A PLU preset key keeps its PLU in the PLU preset row
// of its position: "PLU Key" = "Number" - 3, or "Number" - 2 for a double
// key; the keyboard row stores 3096 and the preset row the PLU code of the
// key's function. The generic "PLU Preset" leaves the preset row's code as
// it is; a missing preset row is skipped. A stored code no function has
// stays as it is while its key is left alone.
//
// On the way back the layout is made into keys the register can hold: a
// cell without a key is a position without function (9999), a double key
// needs its second position free of fixed keys (else it is a single key).
//
//   Ma1535KeyboardScreen s(keyboard.OpenPrgTable(), &keyboard);
//   s.Activate();          // the PLU, media, department, preset and keyboard tables
//   s.InsertPlus = false;  // chkPLU
//   s.ViewEditKeyboard();  // the designer, then the rows written back

#include "EcrPrgMntWidgets.h"
#include "KeyLayoutMap.h"

class QCheckBox;
class QPushButton;

class Ma1535KeyboardScreen : public PrgCtrlScreen {
public:
    static constexpr int kCols = 15;
    static constexpr int kRows = 6;
    // PLU keys in the function list: this plus the PLU code (14 digits).
    static constexpr int64_t kPluKeyBase = 100'000'000'000'000;

    using PrgCtrlScreen::PrgCtrlScreen;
    ~Ma1535KeyboardScreen() override;

    // FormActivate: the five tables, the keyboard in "Number" order.
    void Activate() override;
    bool Active() const { return m_keys != nullptr; }
    // The function list as it stands, sorted by title.
    void BuildFunctions(KeyFunctionList& functions);
    // btnKeyboardOrdClick.
    void ViewEditKeyboard();
    // OK and Cancel alike: the layout was stored when the designer closed.
    void OkClick(int tag = 0) override;

    // Whether layout position i (from 0) is one of the register's fixed keys.
    static bool FixedPosition(int i);

    bool InsertPlus = true;

private:
    KeyLayout::Hooks hooks();
    // The preset row of a keyboard row ("PLU Key"), -1 for none; true when
    // the preset table stands on it.
    int presetKeyOf(TableCursor& keyRow) const;
    bool gotoPreset(TableCursor& keyRow);
    // The layout made into keys the register can hold.
    void registerKeys(KeyLayout& keys, const KeyFunctionList& functions);
    void closeTables();

    TableCursor* m_plus = nullptr;
    TableCursor* m_media = nullptr;
    TableCursor* m_depts = nullptr;
    TableCursor* m_presets = nullptr;
    TableCursor* m_keys = nullptr;
};

class TfrmEcrPrgTecMa1535Keyboard : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TfrmEcrPrgTecMa1535Keyboard(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    Ma1535KeyboardScreen& Keys() const { return *m_keys; }
    QPushButton* btnKeyboardOrd;
    QCheckBox* chkPLU;

private:
    Ma1535KeyboardScreen* m_keys;
};

// Registers the window under its class name.
void RegisterMa1535KeyboardScreen();
