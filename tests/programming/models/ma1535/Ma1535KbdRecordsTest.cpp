// The MA 1535 keyboard and its PLU preset keys on the line: key codes
// received with RF and JF added as rows 5 and 6, sent back without them, a
// double key sent as 9999 before its code, and the 14-digit PLU codes of the
// preset keys.

#include "Ma1535ProgramHome.h"

#include "models/ma1535/EcrPrgTecMA1535Kbd.h"
#include "Failure.h"

namespace {

// Packs a key code into two BCD bytes: its decimal digits, left-padded with zeros to four, are
// read by Hex as hex digits, so 7 becomes 00 07 and 2001 becomes 20 01.
QByteArray code2(int c)
{
    return Hex(QByteArray::number(c).rightJustified(4, '0').constData());
}

// Makes one two-byte record for each code, in the order given, which is the shape Receive takes
// and Sent gives back.
QList<QByteArray> codes(std::initializer_list<int> list)
{
    QList<QByteArray> out;
    for (int c : list)
        out << code2(c);
    return out;
}

class Ma1535Keyboard : public Ma1535ProgramHome {
protected:
    tEcrPrg& keyboard() { return Prg("tEcrPrgTecMA1535skfc"); }
    tEcrPrg& presets() { return Prg(Ma1535::kPresetClass); }
    // Keyboard rows of (code, BtnType), numbered from 1.
    void SetKeys(const QList<std::pair<int, int>>& keys)
    {
        std::vector<std::function<void(TableCursor&)>> rows;
        for (int i = 0; i < keys.size(); ++i)
            rows.push_back([=](TableCursor& t) {
                t.FieldByName("Number").SetAsInteger(i + 1);
                t.FieldByName("Code").SetAsInteger(keys[i].first);
                t.FieldByName("BtnType").SetAsInteger(keys[i].second);
            });
        SetRows(keyboard(), rows);
    }
    // Sent gives a std::vector; copying it into a QList lets it be compared directly with what
    // codes() builds.
    QList<QByteArray> SentCodes()
    {
        const std::vector<QByteArray> blocks = Sent(keyboard());
        return QList<QByteArray>(blocks.begin(), blocks.end());
    }
};

TEST_F(Ma1535Keyboard, ReceivedKeysGetRfAndJfAtFiveAndSixAndGoBackUnchanged)
{
    // Seven codes come in and nine rows result: RF (9393) and JF (9494) are put in as rows 5 and
    // 6, so 2001 lands on row 7.
    Receive(keyboard(), codes({1, 2, 3, 4, 2001, 9999, 5001}));
    const std::vector<PrgRow> rows = Rows(keyboard());
    ASSERT_EQ(rows.size(), 9u);
    const int expected[] = {1, 2, 3, 4, 9393, 9494, 2001, 9999, 5001};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Number, Code, BtnType, Title, Color, FontName, FunctionName, FontColor, FontSize
        EXPECT_EQ(rows[size_t(i)].mid(0, 9), (PrgRow{QString::number(i + 1), QString::number(expected[i]), "", "",
                                                     "16777215", "Arial", "", "", "8"}));
    }
    // The send leaves out RF and JF, so the codes go back exactly as they were received.
    EXPECT_EQ(SentCodes(), codes({1, 2, 3, 4, 2001, 9999, 5001}));

    // A second receive starts its count again.
    Receive(keyboard(), codes({7, 8}));
    EXPECT_EQ(Rows(keyboard()).size(), 2u) << "fewer than five keys add neither RF nor JF";
    EXPECT_EQ(Rows(keyboard())[1].mid(0, 2), (PrgRow{"2", "8"}));
}

TEST_F(Ma1535Keyboard, TheSendPutsTheMarkerBeforeADoubleKeyAndLeavesOutWhatTheRegisterHasNot)
{
    // Each key is a (code, BtnType) pair. BtnType 1 followed by -1 is a double key, which goes out
    // once as 9999 and then its code; the key with BtnType 2 still goes out as its plain code,
    // with no marker.
    const struct {
        const char* what;
        QList<std::pair<int, int>> keys;
        QList<QByteArray> sent;
    } cases[] = {
        {"a double key", {{1018, 1}, {1018, -1}}, codes({9999, 1018})},
        {"RF, JF and a shape the register does not have",
         {{1, 0}, {9393, 0}, {9494, 0}, {103, 2}, {3096, 1}, {3096, -1}, {5, 0}},
         codes({1, 103, 9999, 3096, 5})},
        {"an empty keyboard", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetKeys replaces the whole table, so no case inherits rows from the one before it.
        SetKeys(c.keys);
        EXPECT_EQ(SentCodes(), c.sent);
    }
}

TEST_F(Ma1535Keyboard, ACodeTheRegisterCannotHoldGivesUpTheWholeSend)
{
    // 10000 has five digits and does not fit in two BCD bytes, so the whole send is dropped and no
    // file is left, even though 1 and 2 would fit.
    SetKeys({{1, 0}, {10000, 0}, {2, 0}});
    const QString path = File("send.ecr");
    ExpectError<ETecPackError>([&] { keyboard().WriteSendFile(path, true); }, "Got Exception Converting Data, Aborting");
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Ma1535Keyboard, PresetKeysCarryWholeFourteenDigitPluCodesAndFollowTheKeyboard)
{
    // Each preset is seven BCD bytes, which is 14 digits; the rows are numbered from 0 in the
    // order received.
    Receive(presets(), {Hex("12 34 56 78 90 12 34"), Hex("00 00 00 00 00 00 07")});
    EXPECT_EQ(Rows(presets()), (std::vector<PrgRow>{{"0", "12345678901234"}, {"1", "7"}}));
    const std::vector<QByteArray> sent = Sent(presets());
    EXPECT_EQ(QList<QByteArray>(sent.begin(), sent.end()),
              (QList<QByteArray>{Hex("12 34 56 78 90 12 34"), Hex("00 00 00 00 00 00 07")}));

    // The keyboard's send goes on to the presets. The presets have an empty capability set and
    // nothing after them, so they are sent only behind the keyboard.
    EXPECT_EQ(keyboard().NextPrgToSend(), presets().ClassType());
    EXPECT_EQ(keyboard().PrgName(), "Keyboard (SFKC)");
    EXPECT_EQ(keyboard().PrgCode(), 7);
    EXPECT_EQ(keyboard().PrgCapSet(), EcrPrgSend | EcrPrgReceive | EcrPrgMaint);
    EXPECT_EQ(presets().PrgName(), "PLU Preset");
    EXPECT_EQ(presets().PrgCode(), 39);
    EXPECT_EQ(presets().PrgCapSet(), tEcrPrgCapSet(0)) << "offered nowhere by itself";
    EXPECT_EQ(presets().NextPrgToSend(), nullptr);
}

} // namespace
