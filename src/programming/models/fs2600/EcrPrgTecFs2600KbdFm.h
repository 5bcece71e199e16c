#pragma once
// The FS 2600's keyboard screen (TfrmEcrPrgTecFs2600Keyboard): the shared
// preset keyboard (PresetKeyboard.h) over the SFKC table, five levels of 255
// key positions, with the buttons of the five display keys.
//
// Position p of level L is the SFKC row (L - 1) * 255 + p. Positions 1 to
// 180 are the keys (12 columns of 15, numbered down each column), 181 to 185
// the display keys, 186 to 255 never shown. A PLU key is code 96 in its row
// and the PLU in column "PLU/DisplayL" of the PLU key row numbered p; a
// position without that row (255, and those whose row a receive left out)
// carries no PLU. An edit of one level is written into all five: another
// level keeps its own row where it already holds a PLU key (96) or a
// display key (210) there.

#include "PresetKeyboard.h"

#include <span>

namespace Fs2600Kbd {

inline constexpr int kDisplayKeys = 5;
inline constexpr int kFirstDisplayKey = 181;

// The register's key functions (the blank function and the PLU keys aside).
std::span<const KeyFunctionRow> Functions();
// The functions of a display key: the blank one and Functions(), sorted.
void BuildFunctions(KeyFunctionList& list);
const PresetKeyboardSpec& Spec();

} // namespace Fs2600Kbd

class TfrmEcrPrgTecFs2600Keyboard : public TfrmPresetKeyboard {
    Q_OBJECT
public:
    TfrmEcrPrgTecFs2600Keyboard(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    // btnDisplayClick: display key k (1 to 5) in its dialog, the keyboard
    // table on the key's row.
    void OpenDisplayKey(int k);

    std::vector<QPushButton*> DisplayButtons;
};

// The screens of the FS 2600's keys: keyboard, display key, PLU key.
void RegisterFs2600KeyScreens();
