// The FS 2600's keyboard names no program to send or receive after it: its
// PLU keys are a program of their own. A queued receive of the keyboard is a
// job of one program, stored when the keyboard is: Ruvello killed before
// that commit leaves it failed at the next start, after it successful.

#include "KilledJobHome.h"
#include "PrgTableRows.h"

namespace {

// Where the job is killed (the logon's save is the first passing), what the
// next start records, and the code of key position 1 then.
const KillCase kFs2600Kills[] = {
    {"WhileTheKeyboardIsSaved", "program saving", 2, "Failed M1", "0"},
    {"AfterTheKeyboardsCommit", "program saved", 2, "Successful M1", "96"},
};

class Fs2600KilledKeyboard : public TecKilledJobHome, public testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override
    {
        TecKilledJobHome::SetUp();
        // The register's keyboard: a PLU key (96) at key position 1.
        QList<QByteArray> keys(255, QByteArray(1, '\0'));
        keys[0] = QByteArray(1, char(96));
        reg.SetProgram("PA", TecProgramReply("PA", keys, 229));
    }
};

} // namespace

TEST_P(Fs2600KilledKeyboard, TheKeyboardIsAJobOfItsOwn)
{
    const KillCase& k = GetParam();
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs2600");
    tEcrPrg& keyboard = *tEcr::FindPrgByClass(m->GetEcr(), "tEcrPrgTecFs2600Sfkc");
    std::unique_ptr<tActn> a = ReceiveAction(*m, "tEcrPrgTecFs2600Sfkc");

    EXPECT_EQ(RecordedAfterKill(k.where, k.nth, *m, *a), QStringList({k.recorded, "pending 0"}));
    for (int row : {1, 256, 511, 766, 1021}) // position 1 of the five levels
        EXPECT_EQ(PrgFieldAt(keyboard, row, "Code"), k.value) << row;
}

INSTANTIATE_TEST_SUITE_P(Mends, Fs2600KilledKeyboard, testing::ValuesIn(kFs2600Kills), KillCaseName);
