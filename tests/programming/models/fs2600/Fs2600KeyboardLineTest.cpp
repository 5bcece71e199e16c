// A keyboard laid out on the FS 2600's keyboard screen and sent through the
// real TEC driver on a pseudo-terminal to the simulated register: the
// keyboard's codes of level 1, then the PLU codes of the keys level by level.

#include "Fs2600LineHome.h"

#include "PresetKeyboard.h"
#include "ScriptedKeyboard.h"
#include "models/fs2600/EcrPrgTecFs2600KbdFm.h"

namespace {

class Fs2600KeyboardLine : public Fs2600LineHome {
protected:
    ScriptedKeyboard designer;
};

TEST_F(Fs2600KeyboardLine, AKeyboardEditedOnItsScreenGoesWithThePluCodesOfItsKeys)
{
    tEcrPrg& plus = Prg("tEcrPrgTecFs2600PLU");
    tEcrPrg& keyboard = Prg("tEcrPrgTecFs2600Sfkc");
    tEcrPrg& pluKeys = Prg("tEcrPrgTecFs2600PLUKey");
    {
        TableCursor& t = plus.OpenPrgTable();
        t.Append();
        t.FieldByName(QStringLiteral("PLU Code")).SetAsFloat(1234);
        t.FieldByName(QStringLiteral("PLU Name")).SetAsString(QStringLiteral("SODA"));
        t.Post();
    }
    designer.Steps.push_back([](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
        layout[4].second->FunctionIndex = FunctionTitled(f, QStringLiteral("PLU - SODA"));
        layout[5].second->FunctionIndex = FunctionTitled(f, QStringLiteral("VOID"));
        layout[179].second->FunctionIndex = FunctionTitled(f, QStringLiteral("Numeral"));
    });
    {
        PresetKeyboardScreen s(keyboard.OpenPrgTable(), &keyboard, Fs2600Kbd::Spec());
        s.Activate();
        s.OpenView(1, false); // "Level 2"
        s.OkClick();
    }
    for (tEcrPrg* p : {&plus, &keyboard, &pluKeys})
        if (p->Table)
            p->Table->Close();

    ASSERT_EQ(Perform(tActnPrgSnd::StaticClass(), keyboard), MpmSuccessfull);
    const QList<QByteArray> keys = link->reg.DataReceived("PA");
    ASSERT_EQ(keys.size(), 2);
    // Each code is its byte as it is (96 is 0x60, "Numeral" 0xFF).
    QByteArray first(213, '\0');
    first[4] = char(96);
    first[5] = char(74);
    first[179] = char(255);
    EXPECT_TRUE(keys[0].endsWith(first));
    EXPECT_TRUE(keys[1].endsWith(QByteArray(42, '\0')));

    ASSERT_EQ(Perform(tActnPrgSnd::StaticClass(), pluKeys), MpmSuccessfull);
    const QList<QByteArray> codes = link->reg.DataReceived("PH");
    ASSERT_EQ(codes.size(), 30);
    // Key 5 of level 1 is code 5; key 5 of level 2 is code 191, the first of the seventh block.
    QByteArray one(30 * 7, '\0');
    one.replace(4 * 7, 7, Hex("00 00 00 00 00 12 34"));
    EXPECT_TRUE(codes[0].endsWith(one));
    QByteArray seventh(32 * 7, '\0');
    seventh.replace(0, 7, Hex("00 00 00 00 00 12 34"));
    EXPECT_TRUE(codes[6].endsWith(seventh));
    EXPECT_TRUE(codes[5].endsWith(QByteArray(32 * 7, '\0')));
    EXPECT_NE(keyboard.LastSnt, 0);
    EXPECT_NE(pluKeys.LastSnt, 0);
}

} // namespace
