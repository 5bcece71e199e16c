// The FS 1650's keyboard travels with its PLU preset codes: a queued receive
// of the keyboard is one job of two programs, received one after the other
// on the same line. Ruvello killed between the two commits leaves the new
// keyboard over the old preset codes; the next start records that job as
// failed, and as successful only once the preset codes were stored too.

#include "KilledJobHome.h"
#include "PrgTableRows.h"

namespace {

// Where the job is killed (the logon's save is the first passing), what the
// next start records, and the PLU preset code behind key position 1 then.
const KillCase kFs1650Kills[] = {
    {"AfterTheKeyboardsCommit", "program saved", 2, "Failed M1", "1111"},
    {"WhileThePresetCodesAreSaved", "program saving", 3, "Failed M1", "1111"},
    {"AfterThePresetCodesCommit", "program saved", 3, "Successful M1", "4321"},
};

class Fs1650KilledChain : public TecKilledJobHome, public testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override
    {
        TecKilledJobHome::SetUp();
        // The register's keyboard: a PLU preset-code key (96) at key position
        // 1, nothing elsewhere; PLU 4321 behind it.
        QList<QByteArray> keys(255, QByteArray(1, '\0'));
        keys[0] = QByteArray(1, char(96));
        reg.SetProgram("PA", TecProgramReply("PA", keys, 229));
        QList<QByteArray> presets(33, QByteArray(7, '\0'));
        presets[0] = Hex("00 00 00 00 00 43 21");
        reg.SetProgram("PH", TecProgramReply("PH", presets, 33));
    }
};

} // namespace

TEST_P(Fs1650KilledChain, TheKeyboardsJobIsStoredWithItsPresetCodesOnly)
{
    const KillCase& k = GetParam();
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
    tEcrPrg& keyboard = *tEcr::FindPrgByClass(m->GetEcr(), "tEcrPrgTecFs1650Sfkc");
    tEcrPrg& presets = *tEcr::FindPrgByClass(m->GetEcr(), "tEcrPrgTecFs1650PLUPreset");
    ASSERT_TRUE(SetPrgFieldAt(presets, 1, "Code", 1111));
    std::unique_ptr<tActn> a = ReceiveAction(*m, "tEcrPrgTecFs1650Sfkc");

    EXPECT_EQ(RecordedAfterKill(k.where, k.nth, *m, *a), QStringList({k.recorded, "pending 0"}));
    EXPECT_EQ(LastMessage(),
              QString(k.recorded).startsWith("Failed") ? "Ruvello ended while the event was running" : "");
    for (int row : {1, 256, 511}) // cell 1 of each level
        EXPECT_EQ(PrgFieldAt(keyboard, row, "Code"), "96") << row;
    EXPECT_EQ(PrgFieldAt(presets, 1, "Code"), k.value);
}

INSTANTIATE_TEST_SUITE_P(Mends, Fs1650KilledChain, testing::ValuesIn(kFs1650Kills), KillCaseName);
