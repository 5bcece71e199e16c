// The MA 1535 system and report options: one row gathered from 12 (3)
// one-byte blocks, each byte two flag digits read plainly or inverted, the
// special digits, and a receive that ends early.

#include "Ma1535ProgramHome.h"

#include "models/ma1535/EcrPrgTecMA1535Rows.h"

namespace {

class Ma1535Options : public Ma1535ProgramHome {
protected:
    // The option row with every flag set to `on`.
    void SetAll(tEcrPrg& p, std::span<const Ma1535OptionFlag> flags, bool on)
    {
        SetRows(p, {[&](TableCursor& t) {
                    t.Fields(0).SetAsInteger(1);
                    for (const Ma1535OptionFlag& f : flags)
                        t.FieldByName(QLatin1String(f.Field)).SetAsBoolean(on);
                }});
    }
    QByteArray SentBytes(tEcrPrg& p)
    {
        QByteArray out;
        for (const QByteArray& b : Sent(p)) {
            EXPECT_EQ(b.size(), 1);
            out += b;
        }
        return out;
    }
    static QList<QByteArray> OneByteRecords(const QByteArray& bytes)
    {
        QList<QByteArray> out;
        for (char c : bytes)
            out << QByteArray(1, c);
        return out;
    }
    // The flags set in the table's row, by name; "no row" when there is none.
    QStringList SetFlags(tEcrPrg& p, std::span<const Ma1535OptionFlag> flags)
    {
        TableCursor& t = p.OpenPrgTable();
        QStringList out;
        if (t.RecordCount() != 1)
            out << QStringLiteral("rows: %1").arg(t.RecordCount());
        t.First();
        for (const Ma1535OptionFlag& f : flags)
            if (!t.Eof() && t.FieldByName(QLatin1String(f.Field)).AsBoolean())
                out << QLatin1String(f.Field);
        t.Close();
        return out;
    }
    QStringList AllNames(std::span<const Ma1535OptionFlag> flags)
    {
        QStringList out;
        for (const Ma1535OptionFlag& f : flags)
            out << QLatin1String(f.Field);
        return out;
    }
};

const char* const kSysAllClear = "77 77 00 64 00 77 00 07 01 70 00 70";
const char* const kSysAllSet = "00 00 77 07 77 00 77 70 76 07 17 07";

} // namespace

TEST_F(Ma1535Options, EveryFlagClearAndEveryFlagSetRoundTrip)
{
    tEcrPrg& sys = Prg("tEcrPrgTecMA1535SysOpt");
    tEcrPrg& rpt = Prg("tEcrPrgTecMA1535RptOpt");
    ASSERT_EQ(Ma1535::SystemOptionFlags().size(), 68u);
    ASSERT_EQ(Ma1535::ReportOptionFlags().size(), 12u);
    EXPECT_EQ(sys.PrgRecSize(), 1);
    EXPECT_EQ(rpt.PrgRecSize(), 1);
    struct Case {
        tEcrPrg* prg;
        std::span<const Ma1535OptionFlag> flags;
        bool on;
        const char* bytes;
    };
    const Case cases[] = {
        {&sys, Ma1535::SystemOptionFlags(), false, kSysAllClear},
        {&sys, Ma1535::SystemOptionFlags(), true, kSysAllSet},
        // Report byte 1's units digit repeats the tens digit's value 4.
        {&rpt, Ma1535::ReportOptionFlags(), false, "77 77 00"},
        {&rpt, Ma1535::ReportOptionFlags(), true, "00 00 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        SetAll(*c.prg, c.flags, c.on);
        EXPECT_EQ(SentBytes(*c.prg).toHex(' '), Hex(c.bytes).toHex(' '));
        Receive(*c.prg, OneByteRecords(Hex(c.bytes)));
        EXPECT_EQ(SetFlags(*c.prg, c.flags), c.on ? AllNames(c.flags) : QStringList());
        TableCursor& t = c.prg->OpenPrgTable();
        t.First();
        EXPECT_EQ(t.Fields(0).AsInteger(), 1);
        t.Close();
    }
}

TEST_F(Ma1535Options, TheSpecialDigitsFollowTheirOwnRules)
{
    tEcrPrg& sys = Prg("tEcrPrgTecMA1535SysOpt");
    const auto bytesWith = [&](const QByteArray& clear, int byte, uint8_t value) {
        QByteArray b = clear;
        b[byte - 1] = char(value);
        return b;
    };
    const QByteArray clear = Hex(kSysAllClear);
    struct Case {
        int byte;
        uint8_t received;
        QStringList set;  // the flags it sets
        uint8_t sentBack; // what that row sends as the byte
    };
    const Case cases[] = {
        // Byte 4: the high digit inverted without value 1, the low digit's value 4 always sent.
        {4, 0x00, {"PostIssueOK", "ChkDgtValid"}, 0x04},
        {4, 0x67, {"TwelweHour", "CshrEnterEach"}, 0x67},
        // Byte 6's high digit: the rate "for all time" only with the subtotal.
        {6, 0x47, {"ForCurrSBTLAllPrnt", "ForCurrChgAllPrnt"}, 0x47},
        {6, 0x07, {"ForCurrSBTLAllPrnt", "ForCurrChgAllPrnt", "ForCurrRateAllPrnt"}, 0x07},
        {6, 0x27, {"ForCurrSBTLAllPrnt", "ForCurrRateAllPrnt"}, 0x27},
        {6, 0x17, {"ForCurrChgAllPrnt"}, 0x57},
        {6, 0x37, {}, 0x77},
        // Byte 9's low digit: the date and register number inverted, the others plain.
        {9, 0x00, {"DateAndRegNoPrnt"}, 0x00},
        {9, 0x01, {}, 0x01},
        {9, 0x07, {"PwrOnOffPrnt", "CKeyCountPrnt"}, 0x07},
        // Byte 11: the high digit is "EURounding" alone.
        {11, 0x70, {"EURounding"}, 0x10},
        // A digit of 8 or 9 changes none of its flags.
        {9, 0x19, {"USEndorsFRChkComp"}, 0x11},
        {6, 0x97, {}, 0x77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("byte %1 = %2").arg(c.byte).arg(c.received, 2, 16).toStdString());
        Receive(sys, OneByteRecords(bytesWith(clear, c.byte, c.received)));
        EXPECT_EQ(SetFlags(sys, Ma1535::SystemOptionFlags()), c.set);
        EXPECT_EQ(SentBytes(sys).toHex(' '), bytesWith(clear, c.byte, c.sentBack).toHex(' '));
    }
    // Report byte 3: only "NotStockQTYPrnt", its low digit always 0.
    tEcrPrg& rpt = Prg("tEcrPrgTecMA1535RptOpt");
    Receive(rpt, OneByteRecords(Hex("77 77 17")));
    EXPECT_EQ(SetFlags(rpt, Ma1535::ReportOptionFlags()), QStringList{"NotStockQTYPrnt"});
    EXPECT_EQ(SentBytes(rpt), Hex("77 77 10"));
}

TEST_F(Ma1535Options, AReceiveThatEndsEarlyKeepsTheRowThereWasAndExtraBytesChangeNothing)
{
    tEcrPrg& sys = Prg("tEcrPrgTecMA1535SysOpt");
    // A new table is empty and sends nothing.
    EXPECT_TRUE(Sent(sys).empty());
    Receive(sys, OneByteRecords(Hex(kSysAllSet)));
    const QStringList all = AllNames(Ma1535::SystemOptionFlags());
    ASSERT_EQ(SetFlags(sys, Ma1535::SystemOptionFlags()), all);
    // 11 blocks: the receive fails, the row stays as it was.
    const TDateTime saved = sys.LastSvd;
    try {
        Receive(sys, OneByteRecords(Hex(kSysAllClear).left(11)));
        ADD_FAILURE() << "an incomplete receive succeeded";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Got 11 of the 12 bytes of System Options; the options are kept as they were");
    }
    EXPECT_EQ(SetFlags(sys, Ma1535::SystemOptionFlags()), all);
    EXPECT_EQ(sys.LastSvd, saved);
    // 13 blocks: the 13th changes nothing.
    Receive(sys, OneByteRecords(Hex(kSysAllClear) + Hex("00")));
    EXPECT_EQ(SetFlags(sys, Ma1535::SystemOptionFlags()), QStringList());
}

TEST_F(Ma1535Options, ASendNeverLeavesTheFirstRow)
{
    tEcrPrg& rpt = Prg("tEcrPrgTecMA1535RptOpt");
    SetRows(rpt, {[](TableCursor& t) {
                      t.Fields(0).SetAsInteger(1);
                      t.FieldByName("GTPrnt").SetAsBoolean(true);
                  },
                  [](TableCursor& t) { t.Fields(0).SetAsInteger(2); }});
    EXPECT_EQ(SentBytes(rpt), Hex("67 77 00"));
}
