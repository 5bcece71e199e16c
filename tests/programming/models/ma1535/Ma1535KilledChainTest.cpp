// The MA 1535's chained programs are one job each: "Miscellaneous Options"
// brings the five option programs after it, the keyboard its PLU preset
// keys, all received on the same line. Ruvello killed before the last
// program of a chain is stored leaves the job undone, and the next start
// records it as failed; once the last one is stored, as successful.

#include "KilledJobHome.h"
#include "Ma1535RegisterSim.h"
#include "PrgTableRows.h"
#include "TecText.h"
#include "models/ma1535/EcrPrgTecMA1535Kbd.h"

namespace {

// Where the option chain is killed (the logon saves nothing: the first
// passing is the first option program's), what the next start records, and
// the manager pass code of row 1 then.
const KillCase kMa1535OptionKills[] = {
    {"AsTheRoundingIsSaved", "program saving", 2, "Failed M1", "555"},
    {"AsThePassCodesAreSaved", "program saving", 6, "Failed M1", "555"},
    {"AfterThePassCodesCommit", "program saved", 6, "Successful M1", "123"},
};
// Where the keyboard's job is killed, what the next start records, and the
// PLU behind preset key 1 then.
const KillCase kMa1535KeyboardKills[] = {
    {"AsThePresetKeysAreSaved", "program saving", 2, "Failed M1", "11"},
    {"AfterThePresetKeysCommit", "program saved", 2, "Successful M1", "55"},
};

class Ma1535KilledChain : public KilledJobHome<Ma1535RegisterSim>, public testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override
    {
        KilledJobHome::SetUp();
        // The register's six options: food stamp 2, rounding 1, register
        // 1234, 11 line feeds, unit weight 10, pass codes 123 and 9876.
        reg.SetProgram('T', {Hex("02")}, 1);
        reg.SetProgram('G', {Hex("01")}, 1);
        reg.SetProgram('C', {Hex("12 34")}, 2);
        reg.SetProgram('F', {Hex("11")}, 1);
        reg.SetProgram('W', {Hex("10")}, 1);
        reg.SetProgram('9', {Hex("01 23"), Hex("98 76")}, 2);
        // Its keyboard, with RF and JF, a double key (9999) and PLU 55
        // behind preset key 1.
        QList<QByteArray> keys;
        for (const char* code : {"00 01", "00 02", "00 03", "00 04", "20 01", "99 99", "50 01"})
            keys << Hex(code);
        reg.SetProgram('\x07', keys, 2);
        reg.SetProgram('\'', {Hex("00 00 00 00 00 00 00"), Hex("00 00 00 00 00 00 55")}, 7);
        m = StoredMachine("tEcrTecMA1535");
    }
    tEcrPrg& Prg(const char* cls) { return *tEcr::FindPrgByClass(m->GetEcr(), QLatin1String(cls)); }

    std::unique_ptr<tMachine> m;
};

class Ma1535KilledOptions : public Ma1535KilledChain {};
class Ma1535KilledKeyboard : public Ma1535KilledChain {};

} // namespace

TEST_P(Ma1535KilledOptions, TheOptionsJobIsStoredWithTheLastOptionProgramOnly)
{
    const KillCase& k = GetParam();
    AddPrgRow(Prg("tEcrPrgTecMA1535MgrPassCode"), {{"Line Number", 1}, {"PassCode", 555}});
    std::unique_ptr<tActn> a = ReceiveAction(*m, "tEcrPrgTecMA1535MiscOpts");

    EXPECT_EQ(RecordedAfterKill(k.where, k.nth, *m, *a), QStringList({k.recorded, "pending 0"}));
    EXPECT_EQ(PrgFieldAt(Prg("tEcrPrgTecMA1535MiscOpts"), 1, "FoodStamp"), "2");
    EXPECT_EQ(PrgFieldAt(Prg("tEcrPrgTecMA1535MgrPassCode"), 1, "PassCode"), k.value);
}

TEST_P(Ma1535KilledKeyboard, TheKeyboardsJobIsStoredWithItsPresetKeysOnly)
{
    const KillCase& k = GetParam();
    AddPrgRow(Prg(Ma1535::kPresetClass), {{"PLU Key", 1}, {"PLU Code", 11}});
    std::unique_ptr<tActn> a = ReceiveAction(*m, "tEcrPrgTecMA1535skfc");

    EXPECT_EQ(RecordedAfterKill(k.where, k.nth, *m, *a), QStringList({k.recorded, "pending 0"}));
    EXPECT_EQ(PrgFieldAt(Prg("tEcrPrgTecMA1535skfc"), 5, "Code"), "9393"); // RF, before the fifth key
    EXPECT_EQ(PrgFieldAt(Prg(Ma1535::kPresetClass), 1, "PLU Code"), k.value);
}

INSTANTIATE_TEST_SUITE_P(Mends, Ma1535KilledOptions, testing::ValuesIn(kMa1535OptionKills), KillCaseName);
INSTANTIATE_TEST_SUITE_P(Mends, Ma1535KilledKeyboard, testing::ValuesIn(kMa1535KeyboardKills), KillCaseName);
