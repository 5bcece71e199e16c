// The MA 1535 program types on a real line: the MA 1535 driver on a
// pseudo-terminal with the simulated register at the far end. The option
// chain goes out on one connection, each program stamped sent once the
// register has it; a cashier table and the system options come back; and a
// queued receive runs through the session into the cashier table.

#include "Ma1535ProgramHome.h"

#include "Ma1535LineHome.h"
#include "ActnUnit.h"
#include "ComCtrlFmU.h"
#include "SessionLineHome.h"
#include "TecDriverLine.h"

namespace {

// The six option programs in the order the register receives them; the test sends only the first,
// yet expects all six to go out in this order (T, G, C, F, W, 9) and each one's LastSnt to be
// stamped.
const char* const kChain[] = {"tEcrPrgTecMA1535MiscOpts", "tEcrPrgTecMA1535RoundOpts", "tEcrPrgTecMA1535RegNo",
                              "tEcrPrgTecMA1535LineFeed", "tEcrPrgTecMA1535GenWtUnit", "tEcrPrgTecMA1535MgrPassCode"};

class Ma1535Line : public Ma1535LineOf<Ma1535ProgramHome> {
protected:
    // One row of a one-value table.
    void SetValue(const char* cls, const char* field, const QList<int>& values)
    {
        // Each value becomes one fill that writes line number i + 1 into field 0 and the value
        // into the named field, so {123, 9876} gives rows (1, 123) and (2, 9876). The fills run
        // later, inside SetRows, so the lambda has to copy i; captured by reference, every row
        // would read i after the loop has ended.
        std::vector<std::function<void(TableCursor&)>> rows;
        for (int i = 0; i < values.size(); ++i)
            rows.push_back([=](TableCursor& t) {
                t.Fields(0).SetAsInteger(i + 1);
                t.FieldByName(QLatin1String(field)).SetAsInteger(values[i]);
            });
        SetRows(Prg(cls), rows);
    }
};

} // namespace

TEST_F(Ma1535Line, TheOptionChainIsSentOnOneConnectionAndEachProgramStampedSent)
{
    SetValue("tEcrPrgTecMA1535MiscOpts", "FoodStamp", {2});
    SetValue("tEcrPrgTecMA1535RoundOpts", "RoundOpt", {1});
    SetValue("tEcrPrgTecMA1535RegNo", "RegNo", {1234});
    SetValue("tEcrPrgTecMA1535LineFeed", "Line Feed No", {11});
    SetValue("tEcrPrgTecMA1535GenWtUnit", "UnitWt", {10});
    SetValue("tEcrPrgTecMA1535MgrPassCode", "PassCode", {123, 9876});
    // Each program's register code and record size. The sizes match the bytes sent: 1234 goes as
    // the two bytes 12 34, and each pass code is its own two-byte record.
    const struct {
        char code;
        int size;
    } codes[] = {{'T', 1}, {'G', 1}, {'C', 2}, {'F', 1}, {'W', 1}, {'9', 2}};
    for (const auto& c : codes)
        link->reg.SetProgram(c.code, {}, c.size);

    ASSERT_EQ(Run(tActnPrgSnd::StaticClass(), Prg(kChain[0])), MpmSuccessfull);
    EXPECT_EQ(link->owner.Messages.size(), 2) << "the logon's, then one for the whole chain";
    QStringList requests;
    // A send request shows in the trace as "< SENDREQ " followed by the program code; that prefix
    // is ten characters long, so mid(10) leaves just the code, such as "T".
    for (const QString& t : link->reg.Trace())
        if (t.startsWith(QLatin1String("< SENDREQ")))
            requests << t.mid(10);
    EXPECT_EQ(requests, QStringList({"T", "G", "C", "F", "W", "9"}));
    // Each value's decimal digits travel as hex digits, so FoodStamp 2 goes as 02 and RegNo 1234
    // as 12 34.
    EXPECT_EQ(link->reg.DataReceived('T'), QList<QByteArray>{Hex("02")});
    EXPECT_EQ(link->reg.DataReceived('G'), QList<QByteArray>{Hex("01")});
    EXPECT_EQ(link->reg.DataReceived('C'), QList<QByteArray>{Hex("12 34")});
    EXPECT_EQ(link->reg.DataReceived('F'), QList<QByteArray>{Hex("11")});
    EXPECT_EQ(link->reg.DataReceived('W'), QList<QByteArray>{Hex("10")});
    EXPECT_EQ(link->reg.DataReceived('9'), (QList<QByteArray>{Hex("01 23"), Hex("98 76")}));
    for (const char* cls : kChain)
        EXPECT_GT(Prg(cls).LastSnt, 0) << cls;
    // This is the MachineNumber 3 that Ma1535ProgramHome::SetUp gives the machine.
    EXPECT_EQ(link->reg.LastMachine(), 3);
}

TEST_F(Ma1535Line, ACashierTableAndTheSystemOptionsComeBackFromTheRegister)
{
    // A cashier record is the name padded to 18 characters plus eight bytes, 26 in all, which
    // matches the record size of 26 given to SetProgram. The expected row shows how ANN's bytes
    // are read: 01 23 becomes "123", 45 becomes "45", 02 50 becomes "2.5" and 01 becomes "1".
    const QByteArray ann = QByteArray("ANN").leftJustified(18, ' ') + Hex("01 23 45 02 50 01 14 01");
    const QByteArray bob = QByteArray("BOB").leftJustified(18, ' ') + Hex("00 07 00 00 00 00 00 00");
    link->reg.SetProgram('\x02', {ann, bob}, 26);
    ASSERT_EQ(Run(tActnPrgRec::StaticClass(), Prg("tEcrPrgTecMA1535Cashier")), MpmSuccessfull);
    const std::vector<PrgRow> rows = Rows(Prg("tEcrPrgTecMA1535Cashier"));
    ASSERT_EQ(rows.size(), 2u);
    // Only the first six fields are compared here, and only the first three of BOB's row below.
    EXPECT_EQ(rows[0].mid(0, 6), (PrgRow{"1", QStringLiteral("ANN").leftJustified(18, QLatin1Char(' ')), "123", "45",
                                         "2.5", "1"}));
    EXPECT_EQ(rows[1].mid(0, 3), (PrgRow{"2", QStringLiteral("BOB").leftJustified(18, QLatin1Char(' ')), "7"}));
    EXPECT_GT(Prg("tEcrPrgTecMA1535Cashier").LastSvd, 0);

    // Twelve one-byte blocks make the one row of the system options.
    QList<QByteArray> bytes;
    for (const char* b : {"77", "77", "00", "64", "00", "77", "00", "07", "01", "70", "00", "71"})
        bytes << Hex(b);
    // A record size of 1 makes each of the twelve bytes its own record.
    link->reg.SetProgram('\x18', bytes, 1);
    ASSERT_EQ(Run(tActnPrgRec::StaticClass(), Prg("tEcrPrgTecMA1535SysOpt")), MpmSuccessfull);
    TableCursor& t = Prg("tEcrPrgTecMA1535SysOpt").OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_TRUE(t.FieldByName("UnitWtForScale").AsBoolean());
    EXPECT_FALSE(t.FieldByName("DatePrnt").AsBoolean());
    t.Close();
}

namespace {

// The session-line home with the simulated register; the model libraries are registered so that
// NewMachine can create the "tEcrTecMA1535" model.
class Ma1535Session : public SessionLineHome<Ma1535RegisterSim> {
protected:
    void SetUp() override
    {
        SessionLineHome::SetUp();
        RegisterModelLibraries();
    }
};

} // namespace

TEST_F(Ma1535Session, AQueuedReceiveFillsTheCashierTable)
{
    std::unique_ptr<tMachine> m = NewMachine("M1", "Direct to COM1", "tEcrTecMA1535");
    m->SwitchType = "None";
    m->SwitchNumber = 0;
    Store(*m);
    reg.SetProgram('\x02', {QByteArray("CAROL").leftJustified(18, ' ') + Hex("00 42 00 00 00 00 00 00")}, 26);
    tEcrPrg& cashier = *tEcr::FindPrgByClass(m->GetEcr(), QStringLiteral("tEcrPrgTecMA1535Cashier"));
    std::unique_ptr<tActn> a = tActn::New(tActnPrgRec::StaticClass(), m.get(), *m->GetEcr());
    static_cast<TProgramAction&>(*a).SetProgram(cashier);
    // RunQueued gives the job's recorded outcome; on failure the register trace is printed so the
    // exchange can be seen.
    ASSERT_EQ(RunQueued(*m, *a), "Successful") << reg.Trace().join('|').toStdString();
    // The session's first request is for program code 0x02, the cashier table.
    EXPECT_EQ(reg.Trace().first(), "< REQ \x02");
    // Fields that the record's trailing zeros leave unset read back as "0" and "False", and the
    // bytes 00 42 read back as "42".
    EXPECT_EQ(PrgRows(cashier), (std::vector<PrgRow>{{"1", QStringLiteral("CAROL").leftJustified(18, QLatin1Char(' ')),
                                                      "42", "0", "0", "0", "False", "False", "False", "False",
                                                      "False", "False", "0"}}));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}
