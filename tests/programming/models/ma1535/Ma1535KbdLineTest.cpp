// The MA 1535 keyboard and its PLU preset keys on a real line: the MA 1535
// driver on a pseudo-terminal with the simulated register at the far end.
// One send or receive of the keyboard carries the preset keys after it on
// the same connection; an empty keyboard still sends its preset keys.

#include "Ma1535KeyboardHome.h"

#include "Ma1535LineHome.h"

namespace {

using Ma1535KeyboardFixture::Bcd;
using Ma1535KeyboardFixture::RegisterKeys;

class Ma1535KbdLine : public Ma1535LineOf<Ma1535KeyboardFixture::KeyboardHome> {
protected:
    QStringList Requests(const char* kind)
    {
        QStringList out;
        for (const QString& t : link->reg.Trace())
            if (t.startsWith(QLatin1String(kind)))
                out << t.mid(int(strlen(kind)));
        return out;
    }

};

QList<QByteArray> keyRecords(const QList<int>& codes)
{
    QList<QByteArray> out;
    for (int c : codes)
        out << Bcd(c, 2);
    return out;
}

TEST_F(Ma1535KbdLine, TheKeyboardGoesOutWithItsPresetKeysOnOneConnection)
{
    // A double PLU key stored by the screen at rows 24 and 25, its PLU in preset row 22.
    TableCursor& t = Keyboard().OpenPrgTable();
    for (int n : {24, 25}) {
        ASSERT_TRUE(t.FindKey({n}));
        t.Edit();
        t.FieldByName("Code").SetAsInteger(3096);
        t.FieldByName("BtnType").SetAsInteger(n == 24 ? 1 : -1);
        t.Post();
    }
    t.Close();
    ReceivePresets(Ma1535KeyboardFixture::PresetCodes({{11, 789}, {22, 12345678901234}}));
    link->reg.SetProgram('\x07', {}, 2);
    link->reg.SetProgram('\'', {}, 7);

    ASSERT_EQ(Run(tActnPrgSnd::StaticClass(), Keyboard()), MpmSuccessfull);
    EXPECT_EQ(Requests("< SENDREQ "), (QStringList{"\x07", "'"}));
    QList<int> expected = RegisterKeys();
    expected[21] = 9999;
    expected[22] = 3096;
    EXPECT_EQ(link->reg.DataReceived('\x07'), keyRecords(expected));
    const QList<QByteArray> presets = link->reg.DataReceived('\'');
    ASSERT_EQ(presets.size(), 116);
    EXPECT_EQ(presets[11], Bcd(789, 7));
    EXPECT_EQ(presets[22], Bcd(12345678901234, 7));
    EXPECT_GT(Keyboard().LastSnt, 0);
    EXPECT_GT(Presets().LastSnt, 0);
}

TEST_F(Ma1535KbdLine, AnEmptyKeyboardStillSendsThePresetKeys)
{
    SetRows(Keyboard(), {});
    link->reg.SetProgram('\x07', {}, 2);
    link->reg.SetProgram('\'', {}, 7);
    ASSERT_EQ(Run(tActnPrgSnd::StaticClass(), Keyboard()), MpmSuccessfull);
    // Nothing of the keyboard to send: the register is asked for the presets only.
    EXPECT_EQ(Requests("< SENDREQ "), (QStringList{"'"}));
    EXPECT_EQ(link->reg.DataReceived('\'').size(), 116);
}

TEST_F(Ma1535KbdLine, TheKeyboardAndItsPresetKeysComeBackTogether)
{
    SetRows(Keyboard(), {});
    SetRows(Presets(), {});
    link->reg.SetProgram('\x07', keyRecords({1, 2, 3, 4, 2001, 9999, 5001}), 2);
    link->reg.SetProgram('\'', {Bcd(0, 7), Bcd(55, 7)}, 7);
    ASSERT_EQ(Run(tActnPrgRec::StaticClass(), Keyboard()), MpmSuccessfull);
    EXPECT_EQ(Requests("< REQ "), (QStringList{"\x07", "'"}));
    QStringList codes;
    for (const PrgRow& r : Rows(Keyboard()))
        codes << r[1];
    EXPECT_EQ(codes, (QStringList{"1", "2", "3", "4", "9393", "9494", "2001", "9999", "5001"}));
    EXPECT_EQ(Rows(Presets()), (std::vector<PrgRow>{{"0", "0"}, {"1", "55"}}));
}

} // namespace
