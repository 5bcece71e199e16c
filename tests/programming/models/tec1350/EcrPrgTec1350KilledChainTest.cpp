// The 1350's keyboard travels with its PLU preset keys: a queued receive of
// the keyboard is one job of two programs on the same line. Ruvello killed
// before the preset keys are stored leaves the job undone, and the next
// start records it as failed; once they are stored, as successful.

#include "KilledJobHome.h"
#include "PrgFraming.h"
#include "PrgTableRows.h"

namespace {

// Where the job is killed (the logon's save is the first passing), what the
// next start records, and the code of PLU preset row 3 then.
const KillCase kTec1350Kills[] = {
    {"AfterTheKeyboardsCommit", "program saved", 2, "Failed M1", "1111"},
    {"WhileThePresetKeysAreSaved", "program saving", 3, "Failed M1", "1111"},
    {"AfterThePresetKeysCommit", "program saved", 3, "Successful M1", "1234"},
};

class Tec1350KilledChain : public TecKilledJobHome, public testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override
    {
        TecKilledJobHome::SetUp();
        reg.SetCheckIncoming(false); // the program sends check byte 00 to the 1350
        const int header = PrgFramings::Tec1350.Header;
        reg.SetProgram("#", TecProgramReply("#", {QByteArray(24, char(0xA9))}, 7, header));
        // The register's keyboard, a PLU preset-code key (96) at position
        // 4; PLU 1234 in the third record of the preset keys.
        QList<QByteArray> keys(129, QByteArray(1, '\0'));
        keys[3] = QByteArray(1, char(96));
        reg.SetProgram("^", TecProgramReply("^", keys, 129, header));
        QList<QByteArray> presets(116, QByteArray(2, '\0'));
        presets[2] = Hex("12 34");
        reg.SetProgram("\x1E", TecProgramReply("\x1E", presets, 116, header));
    }
};

} // namespace

TEST_P(Tec1350KilledChain, TheKeyboardsJobIsStoredWithItsPresetKeysOnly)
{
    const KillCase& k = GetParam();
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTec1350");
    tEcrPrg& keyboard = *tEcr::FindPrgByClass(m->GetEcr(), "tEcrPrgTec1350Sfkc");
    tEcrPrg& presets = *tEcr::FindPrgByClass(m->GetEcr(), "tEcrPrgTec1350PLUPreset");
    ASSERT_TRUE(SetPrgFieldAt(presets, 3, "Code", 1111));
    std::unique_ptr<tActn> a = ReceiveAction(*m, "tEcrPrgTec1350Sfkc");

    EXPECT_EQ(RecordedAfterKill(k.where, k.nth, *m, *a), QStringList({k.recorded, "pending 0"}));
    EXPECT_EQ(PrgFieldAt(keyboard, 4, "Code"), "96");
    EXPECT_EQ(PrgFieldAt(presets, 3, "Code"), k.value);
}

INSTANTIATE_TEST_SUITE_P(Mends, Tec1350KilledChain, testing::ValuesIn(kTec1350Kills), KillCaseName);
