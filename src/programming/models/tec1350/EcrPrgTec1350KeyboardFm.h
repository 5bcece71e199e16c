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
// "Number" - 1 the PLU code (KeyPresetKeys.h). On the PK-2 the code is the
// PLU code itself. A stored code no function has stays as it is while its
// key is left alone, and a picture removed in the designer is cleared.
//
//   Tec1350KeyboardScreen s(keyboard.OpenPrgTable(), &keyboard);
//   s.Activate();            // the PLU, preset and keyboard tables
//   s.DesignFlat();          // the designer, then the rows written back

#include "EcrPrgMntWidgets.h"
#include "KeyLayoutMap.h"

namespace EcrPrgTec1350KeyboardFm {
struct Keyboard;
}
class QGroupBox;
class QPushButton;
class QRadioButton;

class Tec1350KeyboardScreen : public PrgCtrlScreen {
public:
    enum class Paper { Letter = 0, Legal = 1 };
    static constexpr int kFlatKeys = 112;
    static constexpr int kRaisedRowsPassed = 112;
    static constexpr int kPk2Keys = 130;
    static constexpr int kPk2FirstRow = 129;

    using PrgCtrlScreen::PrgCtrlScreen;
    ~Tec1350KeyboardScreen() override;

    // FormActivate: the PLU, PLU preset and keyboard tables, the keyboard in
    // "Key" order.
    void Activate() override;
    // The functions of the flat and raised keyboards (with the PLU keys), or
    // of the PK-2 (the blank function and the PLU keys), sorted.
    void BuildFunctions(KeyFunctionList& functions, bool pk2 = false);

    Paper PaperSize = Paper::Letter;
    void DesignFlat();
    void DesignRaised();
    void DesignPk2();
    // Whether the raised keyboard takes the row passed n-th (from 0).
    static bool RaisedTakes(int n);

    // OK and Cancel alike: the layout was stored when the designer closed.
    void OkClick(int tag = 0) override;

private:
    void openTables();
    void designMain(const EcrPrgTec1350KeyboardFm::Keyboard& shape,
                    const std::function<void(KeyLayout&, TableCursor&)>& load);
    void closeTables();
    TableCursor* m_plus = nullptr;
    TableCursor* m_presets = nullptr;
    TableCursor* m_keys = nullptr;
};

class TfrmEcrPrgTec1350Keyboard : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TfrmEcrPrgTec1350Keyboard(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    Tec1350KeyboardScreen& Keys() const { return *m_keys; }

    QGroupBox* pnlLevel;
    QPushButton* btnKeyboardFlat;
    QPushButton* btnRaised;
    QGroupBox* rgSize;
    QRadioButton* rbLetter;
    QRadioButton* rbLegal;
    QGroupBox* pnlPK2;
    QPushButton* btnPK2;

private:
    Tec1350KeyboardScreen* m_keys;
};
