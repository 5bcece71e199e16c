// The 1350's programs over a real line: the TEC driver on a pseudo-terminal
// whose far end is the simulated TEC register with the 1350's blocks. It logs
// on with "#", receives the clerks and sends the keyboard, then the PLU preset
// keys over the same connection.

#include "Tec1350LineHome.h"

namespace {

using Tec1350LineTest = Tec1350LineHome;

// A clerk record: BCD number, name in the register's character set.
QByteArray clerkRecord(int number, const QByteArray& name)
{
    return QByteArray(1, char((number / 1000 % 10) << 4 | number / 100 % 10)) +
           QByteArray(1, char((number / 10 % 10) << 4 | number % 10)) + name.leftJustified(8, char(0xA9));
}

} // namespace

TEST_F(Tec1350LineTest, LogsOnReceivesTheClerksAndSendsTheKeyboardWithItsPresetKeys)
{
    Reg().SetProgram("#", TecProgramReply("#", {QByteArray(24, char(0xA9))}, 7, PrgFramings::Tec1350.Header));
    link->driver.Start();
    ASSERT_EQ(link->Run(), MpmSuccessfull);
    EXPECT_EQ(link->driver.LogonPrg()->ClassName(), "tEcrPrgTec1350Default");
    ASSERT_FALSE(Reg().Commands().isEmpty());
    EXPECT_EQ(Reg().Commands()[0].code, "#");

    // Ten clerks in two blocks of 8 and 2: "ANN", "BO", ...
    QList<QByteArray> clerks;
    for (int n = 1; n <= 10; ++n)
        clerks << clerkRecord(n, n == 1 ? Hex("0B 18 18") : Hex("0C 7D") + char(n % 10));
    Reg().SetProgram("K", TecProgramReply("K", clerks, 8, PrgFramings::Tec1350.Header));
    ASSERT_EQ(Perform(tActnPrgRec::StaticClass(), Prg("tEcrPrgTec1350Clerk")), MpmSuccessfull);
    const std::vector<PrgRow> rows = PrgRows(Prg("tEcrPrgTec1350Clerk"));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], PrgRow({"1", "ANN     "}));
    EXPECT_EQ(rows[9], PrgRow({"10", "Bo0     "}));

    // The keyboard: its 129 codes in one block, then the 258 preset keys in three.
    TableCursor& k = Prg("tEcrPrgTec1350Sfkc").OpenPrgTable();
    for (k.First(); !k.Eof(); k.Next()) {
        k.Edit();
        k.FieldByName("Code").SetAsInteger(k.FieldByName("Number").AsInteger());
        k.Post();
    }
    k.Close();
    TableCursor& p = Prg("tEcrPrgTec1350PLUPreset").OpenPrgTable();
    p.Locate("Number", {2});
    p.Edit();
    p.FieldByName("Code").SetAsInteger(4321);
    p.Post();
    p.Close();
    ASSERT_EQ(Perform(tActnPrgSnd::StaticClass(), Prg("tEcrPrgTec1350Sfkc")), MpmSuccessfull);
    QByteArray keys;
    for (int n = 1; n <= 129; ++n)
        keys += char(n);
    EXPECT_EQ(DataRecords("^"), QList<QByteArray>({keys}));
    const QList<QByteArray> presets = DataRecords("\x1E");
    ASSERT_EQ(presets.size(), 3);
    EXPECT_EQ(presets[0].size(), 222);
    EXPECT_EQ(presets[1].size(), 222);
    EXPECT_EQ(presets[2].size(), 72);
    EXPECT_EQ(presets[0].left(4), Hex("00 00 43 21"));
    // The block headers carry the 1350's record counts; both programs are stamped.
    EXPECT_EQ(uint8_t(Reg().DataReceived("\x1E")[0][16]), 111);
    EXPECT_GT(Prg("tEcrPrgTec1350Sfkc").LastSnt, 0.0);
    EXPECT_GT(Prg("tEcrPrgTec1350PLUPreset").LastSnt, 0.0);
}
