#pragma once
// The keyboard screen of a register whose PLU keys are PLU preset-code keys:
// a key holds a function code, and a PLU key holds the preset code (96 on
// the TEC registers) while the PLU itself is in the model's PLU preset
// table, one preset row per key of each level. Configured by a
// PresetKeyboardSpec (the model's functions, levels, row counts, the
// designer's sheets); the key map (KeyLayoutMap.h) loads and writes the keys.
//
// A main keyboard (level L, from 0) is the keyboard table's rows of that
// level in "Key" order (or "Number" order where the table has no "Key"),
// from the row numbered L * RowsPerLevel + 1; a view may instead read the
// rows in "Number" order from a row of its own, passing rows no key of it
// has (a raised keyboard). Functions offered: the blank
// function, the model's functions, and a PLU key per PLU ("PLU - <name>",
// or "PLU <code>" without a name) numbered PluKeyBase + the PLU code (or
// + the PLU's PluNumber where the model names PLUs by number). A keyboard
// row at position p (its "Number" less L * RowsPerLevel) up to
// PresetKeysPerLevel has the preset row L * PresetKeysPerLevel + p (moved by
// PresetRowShift; none where that is below 1), or, where the levels share a
// preset row per position, row p with the level's PLU in a column of its own.
//
// Where the levels share their functions, a function key written on one
// level is written at the same place on every level, and a PLU key too,
// with its preset row of that level, except where that place already holds
// a PLU preset-code key. The PK-2 keyboard is Pk2Keys preset rows from
// Pk2FirstRow on, each holding its PLU code (0: none).
//
//   PresetKeyboardScreen s(keyboard.OpenPrgTable(), &keyboard, kFs1450Keyboard);
//   s.Activate();                 // the PLU, preset and keyboard tables
//   s.OpenView(1, false);         // "Level 2" on Letter sheets; written back
//   s.OpenPk2();

#include "EcrPrgMntWidgets.h"
#include "KeyLayoutMap.h"

#include <span>

class QButtonGroup;
class QPushButton;
class QRadioButton;

// A designer sheet: the grids (columns x rows), the key and spacing lengths
// in inches (or centimetres) and the order the keys fill the grids.
struct KeyboardSheet {
    bool TwoGrids;
    int Cols1, Rows1, Cols2, Rows2;
    double KeyWidth, KeyHeight, GapX, GapY, Margin;
    bool Metric = false;
    bool ColumnMajor = true;
    bool Landscape = true;
};

// A button that opens a main keyboard: the level it shows and its sheets
// for "Size of Paper" Letter and the second paper. A view may read the rows
// in "Number" order from FirstRow, passing Keys rows of which Takes keeps
// those its keys have (n counts the rows passed, from 0).
struct PresetKeyboardView {
    const char* Button;
    const char* Caption;
    int Level;
    KeyboardSheet Letter, Ledger;
    int FirstRow = 0;          // 0: the level's first row in the keyboard's order
    int Keys = 0;              // rows read; 0: the keyboard's KeysShown
    bool (*Takes)(int n) = nullptr;
    // One key a row, each in a cell of its own: the keys another view shows
    // over two cells show as single keys here (KeyLayout::Hooks::SingleCells).
    bool SingleCells = false;
};

struct PresetKeyboardSpec {
    const char* KeyboardClass;
    const char* PresetClass;
    const char* PluClass;
    std::span<const KeyFunctionRow> Functions;      // the functions the models of a family share
    std::span<const KeyFunctionRow> ModelFunctions = {}; // and the model's own
    const char* ViewBox;                       // the group of the view buttons
    std::span<const PresetKeyboardView> Views;
    int Levels = 1;
    int RowsPerLevel = 255;        // keyboard rows of a level
    int KeysShown = 255;           // rows of a level handed to the designer
    int PresetKeysPerLevel = 154;  // keys of a level that have a preset row
    const char* KeyIndex = "Key";  // the order of a level's rows; nullptr: "Number"
    bool SharedFunctions = false;  // the levels share their function keys
    int Pk2FirstRow = 0;
    int Pk2Keys = 130;
    KeyboardSheet Pk2 = {};
    int PresetCode = 96;
    int64_t PluKeyBase = 9600;
    const char* PluCode = "PLU Code";
    const char* PluName = "PLU Name";
    const char* PluNumber = nullptr; // PLUs named by this field rather than by code
    int PresetRowShift = 0;          // added to a key's preset row
    // Functions made in code (numbered series), beside the rows above.
    void (*MoreFunctions)(KeyFunctionList& functions) = nullptr;
    const char* SecondPaper = "1 - 11 x 17 Sheet  ( Ledger )";
    // Levels that share one preset row per key position: the row numbered
    // by the position (up to PresetKeysPerLevel), the level's PLU in
    // PresetColumn with "%1" standing for the level (from 1).
    bool PresetRowPerPosition = false;
    const char* PresetColumn = "Code";
    // Codes another level keeps where it already holds the same one when
    // the levels share their functions (the preset code always does).
    std::span<const int64_t> KeptCodes = {};
    bool HasPk2 = true;
};

class PresetKeyboardScreen : public PrgCtrlScreen {
public:
    PresetKeyboardScreen(TableCursor& table, tEcrPrg* prg, const PresetKeyboardSpec& spec);
    ~PresetKeyboardScreen() override;

    // FormActivate: the model's PLU, PLU preset and keyboard tables.
    void Activate() override;
    bool Active() const { return m_keys != nullptr; }
    // The functions of a main keyboard, or of the PK-2 keyboard, sorted.
    void BuildFunctions(KeyFunctionList& functions, bool pk2 = false);
    // A view button: its keyboard through the designer, written back when it closes.
    void OpenView(int view, bool ledger);
    // btnPK2Click.
    void OpenPk2();
    // OK and Cancel alike: the layout was stored when the designer closed.
    void OkClick(int tag = 0) override;

    const PresetKeyboardSpec& Spec() const { return m_spec; }

private:
    KeyLayout::Hooks mainHooks(bool singleCells);
    KeyLayout::Hooks pk2Hooks();
    // The preset row of a keyboard row (0: none), and the preset table there.
    int presetRowOf(TableCursor& keyRow) const;
    QString presetColumnOf(TableCursor& keyRow) const;
    bool gotoPreset(int number);
    // The PLU named by a PLU key's number: its code (0: none), and back.
    int64_t pluCodeOfKey(int64_t number);
    int64_t keyOfPluCode(int64_t code);
    void closeTables();
    // The keyboard's order: its "Key" index, else "Number".
    QString keyOrder() const;

    const PresetKeyboardSpec& m_spec;
    TableCursor* m_plus = nullptr;
    TableCursor* m_presets = nullptr;
    TableCursor* m_keys = nullptr;
};

class TfrmPresetKeyboard : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TfrmPresetKeyboard(TableCursor& table, tEcrPrg* prg, const PresetKeyboardSpec& spec, QWidget* parent = nullptr);
    // Over a family's own screen (a PresetKeyboardScreen).
    explicit TfrmPresetKeyboard(std::unique_ptr<PresetKeyboardScreen> keys, QWidget* parent = nullptr);
    PresetKeyboardScreen& Keys() const { return *m_keys; }
    std::vector<QPushButton*> ViewButtons;
    QRadioButton* rbLetter;
    QRadioButton* rbLedger;        // the second paper
    QPushButton* btnPK2 = nullptr; // none without a PK-2 keyboard

private:
    PresetKeyboardScreen* m_keys;
};
