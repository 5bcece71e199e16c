#pragma once
// The keyboard screens of every model: the program each maintains and the
// buttons that open one of its keyboards in the designer.

#include "EcrPrgMntWidgets.h"
#include "EcrPrgUnit.h"
#include "PresetKeyboard.h"
#include "TableCursor.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A model's keyboard screen: the model, the program it maintains, the
// buttons that open a keyboard (beside the views and PK-2 of a preset
// keyboard), and whether a new machine has its keys: the MA 1535's come
// from the register (KeyboardRows makes stand-ins).
struct KeyboardScreen {
    const char* Model;
    const char* Program;
    std::vector<const char*> Buttons;
    bool NewMachineHasKeys = true;
};

inline const KeyboardScreen kKeyboardScreens[] = {
    {"tEcrTec1350", "tEcrPrgTec1350Sfkc", {}},
    {"tEcrTecFs1450", "tEcrPrgTecFs1450Sfkc", {}},
    {"tEcrTecMa1450", "tEcrPrgTecMa1450Sfkc", {}},
    {"tEcrTecFs1650", "tEcrPrgTecFs1650Sfkc", {}},
    {"tEcrTecMa1650", "tEcrPrgTecMa1650Sfkc", {}},
    {"tEcrTecFs2600", "tEcrPrgTecFs2600Sfkc", {}},
    {"tEcrTecMA1535", "tEcrPrgTecMA1535skfc", {"btnKeyboardOrd"}, false},
    {"tEcrTecSL9000V10", "tEcrPrgTecSL9000SpeedKey", {"btnSpeedKey1", "btnSpeedKey2"}},
};

// The buttons of the screen that open a keyboard in the designer.
inline std::vector<QPushButton*> KeyboardButtons(QDialog& screen, const KeyboardScreen& s)
{
    std::vector<QPushButton*> buttons;
    if (auto* preset = dynamic_cast<TfrmPresetKeyboard*>(&screen)) {
        buttons = preset->ViewButtons;
        if (preset->btnPK2)
            buttons.push_back(preset->btnPK2);
    }
    for (const char* name : s.Buttons)
        if (auto* b = screen.findChild<QPushButton*>(QLatin1String(name));
            b && std::find(buttons.begin(), buttons.end(), b) == buttons.end())
            buttons.push_back(b);
    return buttons;
}

// Rows "Number" 1 to `count` of a keyboard the register has not sent yet,
// each a key without a function, as a receive leaves them.
inline void KeyboardRows(tEcrPrg& keys, int count)
{
    TableCursor& t = keys.OpenPrgTable();
    for (int n = 1; n <= count; ++n) {
        t.Append();
        t.FieldByName(QStringLiteral("Number")).SetAsInteger(n);
        t.FieldByName(QStringLiteral("Code")).SetAsInteger(0);
        t.Post();
    }
}

// The keyboard program's screen over its table, shown and made active as
// the user clicks into it.
inline std::unique_ptr<QDialog> OpenKeyboardScreen(tEcrPrg& keys)
{
    TableCursor& t = keys.OpenPrgTable();
    t.First();
    std::unique_ptr<QDialog> w(CreatePrgScreen(keys.MaintFormClass()->ClassName(), t, &keys, nullptr));
    if (w) {
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    return w;
}
