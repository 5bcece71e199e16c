#pragma once
// The 1350's keyboard screen TfrmEcrPrgTec1350Keyboard ("Keyboard"), the
// maintenance screen of the keyboard and of its PLU preset keys. One
// keyboard, shown flat (112 positions, 16 x 7), raised (66 keys, 11 x 6) or
// as the optional PK-2 (130 PLU keys, 13 x 10), each opened in the keyboard
// designer and written back when the designer closes (KeyLayoutMap.h).
//
//   flat     the first 112 keyboard rows in "Key" order; Letter paper gives
//            two grids (10 x 7 and 6 x 7), Legal one of 16 x 7
//   raised   the rows "Number" 2 to 113 less the five after each of the first
//            five runs of eleven (13-17, 29-33, 45-49, 61-65, 77-81): 87
//            entries, the first 66 shown row by row, sizes in centimetres
//   PK-2     PLU preset rows 129 to 258
//
// A PLU key is the function "PLU - <name>" (or "PLU <code>") whose code is
// the PLU code + 9600; the keyboard row stores 96 and the PLU preset row
// "Number" - 1 the PLU code. On the PK-2 the code is the
// PLU code itself. A stored code no function has stays as it is while its
// key is left alone, and a picture removed in the designer is cleared.
//
//
// It is the shared preset-code keyboard (PresetKeyboard.h) with the 1350's
// tables: Tec1350KeyboardSpec().
//
//   Tec1350KeyboardScreen s(keyboard.OpenPrgTable(), &keyboard);
//   s.Activate();            // the PLU, preset and keyboard tables
//   s.DesignFlat();          // the designer, then the rows written back

#include "PresetKeyboard.h"

class QGroupBox;

const PresetKeyboardSpec& Tec1350KeyboardSpec();

class Tec1350KeyboardScreen : public PresetKeyboardScreen {
public:
    enum class Paper { Letter = 0, Legal = 1 };
    static constexpr int kFlatKeys = 112;
    static constexpr int kRaisedRowsPassed = 112;
    static constexpr int kPk2Keys = 130;
    static constexpr int kPk2FirstRow = 129;

    Tec1350KeyboardScreen(TableCursor& table, tEcrPrg* prg)
        : PresetKeyboardScreen(table, prg, Tec1350KeyboardSpec())
    {
    }

    Paper PaperSize = Paper::Letter;
    void DesignFlat() { OpenView(0, PaperSize == Paper::Legal); }
    void DesignRaised() { OpenView(1, false); }
    void DesignPk2() { OpenPk2(); }
    // Whether the raised keyboard takes the row passed n-th (from 0).
    static bool RaisedTakes(int n);
};

class TfrmEcrPrgTec1350Keyboard : public TfrmPresetKeyboard {
public:
    TfrmEcrPrgTec1350Keyboard(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);

    // The shared window's parts under their names on this screen.
    QGroupBox* pnlLevel;
    QPushButton* btnKeyboardFlat;
    QPushButton* btnRaised;
    QGroupBox* rgSize;
    QRadioButton* rbLegal;
    QGroupBox* pnlPK2;
};
