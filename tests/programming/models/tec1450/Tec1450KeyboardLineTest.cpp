// A keyboard laid out through its screen and sent through the real TEC
// driver on a pseudo-terminal to the simulated register: the keyboard's two
// blocks, then its PLU preset keys on the same connection.

#include "Tec1450Home.h"

#include "ActnUnit.h"
#include "PresetKeyboard.h"
#include "RecordingUi.h"
#include "ScriptedKeyboard.h"
#include "TecDriverLine.h"
#include "models/tec1450/EcrPrgTec1450Screens.h"

namespace {

using namespace Tec1450Test;

// Each test gets a fresh recording UI and a scripted keyboard designer whose queued step runs when
// the designer opens.
class KeyboardLine : public FamilyHome {
protected:
    RecordingUi ui;
    ScriptedKeyboard designer;
};

// Returns the index of the first function with exactly this title, or -1 when none matches.
int functionNamed(const TFunctionKeyList& f, const char* title)
{
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].first == QLatin1String(title))
            return int(i);
    return -1;
}

TEST_F(KeyboardLine, AKeyboardEditedOnItsScreenGoesWithItsPresetKeys)
{
    tMachine& m = machine("tEcrTecMa1450");
    addRow(prg("tEcrTecMa1450", "tEmyJvfOdgAj2981CHC"), {{"PLU Code", 1234.0}, {"PLU Name", "SODA"}});
    tEcrPrg& keyboard = prg("tEcrTecMa1450", "tEfiRezFdgMx3829Mxjp");
    // Cells 5 and 6 are layout entries 4 and 5; they become bytes 4 and 5 of the first keyboard
    // block: 96, the PLU preset-code key, for SODA and 74 for VOID.
    designer.Steps.push_back([](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
        layout[4].second->FunctionIndex = functionNamed(f, "PLU - SODA");
        layout[5].second->FunctionIndex = functionNamed(f, "VOID");
    });
    {
        // The inner block destroys the screen before the program's table is closed and the line is
        // started.
        PresetKeyboardScreen s(keyboard.OpenPrgTable(), &keyboard,
                               *Tec1450KeyboardSpec(QStringLiteral("TfrmEcrPrgTecMa1450Keyboard")));
        s.Activate();
        s.OpenView(1, false);
        s.OkClick();
    }
    keyboard.Table->Close();

    TecDriverLine link;
    link.Attach(m, Home());
    link.reg.AnswerCommands(true);
    link.reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
    link.driver.Start();
    // The start-up exchange must finish before the send action is performed; each Run drives the
    // line until it ends.
    ASSERT_EQ(link.Run(), MpmSuccessfull);
    std::unique_ptr<tActn> a = tActn::New(tActnPrgSnd::StaticClass(), &m, *m.GetEcr());
    static_cast<TProgramAction&>(*a).SetProgram(keyboard);
    link.driver.PerformAction(*a);
    ASSERT_EQ(link.Run(), MpmSuccessfull);

    const QList<QByteArray> keys = link.reg.DataReceived("PA");
    // 213 + 42 bytes carry the 255 key positions; endsWith allows for whatever the block carries
    // ahead of the codes.
    ASSERT_EQ(keys.size(), 2);
    QByteArray first(213, '\0');
    first[4] = char(96);
    first[5] = char(74);
    EXPECT_TRUE(keys[0].endsWith(first));
    EXPECT_TRUE(keys[1].endsWith(QByteArray(42, '\0')));

    const QList<QByteArray> presets = link.reg.DataReceived("PH");
    // The preset chain follows the keyboard on the same line; its first block holds 30 records of
    // 7 bytes, and SODA's record is the fifth, behind key position 5.
    ASSERT_EQ(presets.size(), 9);
    QByteArray records(30 * 7, '\0');
    records.replace(4 * 7, 7, Hex("00 00 00 00 00 12 34"));
    EXPECT_TRUE(presets[0].endsWith(records));
    EXPECT_NE(keyboard.LastSnt, 0);
    EXPECT_NE(prg("tEcrTecMa1450", "tEheMnmUcvUm8436ODXKasypm").LastSnt, 0);
}

} // namespace
