// Machines: the stream layout and round trip, the machine store (copies,
// cache, program set ids, writing back), the list of all machines, and a
// stored model that cannot be read.

#include "Failure.h"
#include "ObjPerst.h"
#include "PollingHome.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

namespace {

class Machines : public PollingHome {};

// Every field gets a distinct value, including a non-ASCII character and a machine number above 16
// bits, so a dropped or reordered field shows up in the comparisons.
std::unique_ptr<tMachine> fullMachine()
{
    auto m = std::make_unique<tMachine>();
    m->MachineId = QStringLiteral("Main Street 4");
    m->CommPort = QStringLiteral("Direct to COM 2");
    m->BaudRate = 38400;
    m->ROMVersion = QStringLiteral("2.3");
    m->StoreNumber = 41;
    m->MachineNumber = 70000;
    m->DialStr = QStringLiteral("1-800-555-0199");
    m->ProgramID = QStringLiteral("Summer");
    m->Contact1 = QStringLiteral("Ann");
    m->Contact2 = QStringLiteral("Bo\xe9");
    m->SwitchNumber = 255;
    m->Address = QStringLiteral("4 Main Street");
    m->State = QStringLiteral("OR");
    m->City = QStringLiteral("Salem");
    m->Currency = 200;
    m->Zip = 97301;
    m->Phone = QStringLiteral("503-555-0100");
    m->Fax = QStringLiteral("503-555-0101");
    m->SwitchType = QStringLiteral("4 Port");
    return m;
}

// Only the plain fields are compared; each test checks the model on its own.
void expectSameFields(const tMachine& a, const tMachine& b)
{
    EXPECT_EQ(a.MachineId, b.MachineId);
    EXPECT_EQ(a.CommPort, b.CommPort);
    EXPECT_EQ(a.BaudRate, b.BaudRate);
    EXPECT_EQ(a.ROMVersion, b.ROMVersion);
    EXPECT_EQ(a.StoreNumber, b.StoreNumber);
    EXPECT_EQ(a.MachineNumber, b.MachineNumber);
    EXPECT_EQ(a.DialStr, b.DialStr);
    EXPECT_EQ(a.ProgramID, b.ProgramID);
    EXPECT_EQ(a.Contact1, b.Contact1);
    EXPECT_EQ(a.Contact2, b.Contact2);
    EXPECT_EQ(a.SwitchNumber, b.SwitchNumber);
    EXPECT_EQ(a.Address, b.Address);
    EXPECT_EQ(a.State, b.State);
    EXPECT_EQ(a.City, b.City);
    EXPECT_EQ(a.Currency, b.Currency);
    EXPECT_EQ(a.Zip, b.Zip);
    EXPECT_EQ(a.Phone, b.Phone);
    EXPECT_EQ(a.Fax, b.Fax);
    EXPECT_EQ(a.SwitchType, b.SwitchType);
}

// Unstreams the bytes and hands back ownership as a tMachine after checking the object's class.
std::unique_ptr<tMachine> readMachine(const QByteArray& bytes)
{
    std::unique_ptr<TObject> o = UnstreamObject(bytes);
    EXPECT_TRUE(o && o->Is<tMachine>());
    return std::unique_ptr<tMachine>(static_cast<tMachine*>(o.release()));
}

} // namespace

TEST_F(Machines, StreamHoldsTheFieldsInStreamOrderThenTheModel)
{
    std::unique_ptr<tMachine> m = fullMachine();
    TObjectStream os;
    TMemoryStream expected;
    // The expected bytes are built by hand with the same writer: a signature, the class name, a
    // word, then every field in the order the stream keeps.
    TObjectWriter w(os, expected);
    w.WriteSignature();
    w.WriteString("tMachine");
    w.WriteWord(1);
    w.WriteString(m->MachineId);
    w.WriteString(m->CommPort);
    w.WriteInteger(m->BaudRate);
    w.WriteString(m->ROMVersion);
    w.WriteInteger(m->StoreNumber);
    w.WriteInteger(m->MachineNumber);
    w.WriteString(m->DialStr);
    w.WriteString(m->ProgramID);
    w.WriteString(m->Contact1);
    w.WriteString(m->Contact2);
    w.WriteInteger(m->SwitchNumber);
    w.WriteString(m->Address);
    w.WriteString(m->State);
    w.WriteString(m->City);
    w.WriteInteger(m->Currency);
    w.WriteInteger(m->Zip);
    w.WriteString(m->Phone);
    w.WriteString(m->Fax);
    w.WriteString(m->SwitchType);
    // With no model set, the model slot holds its own signature followed by a nil object name.
    w.WriteSignature(); // no model yet
    w.WriteString("*NilObject*");
    // Comparing hex text makes a mismatch readable in the failure output.
    EXPECT_EQ(StreamObject(m.get()).toHex(' '), expected.Bytes().toHex(' '));
}

TEST_F(Machines, EveryFieldAndTheModelSurviveTheTable)
{
    std::unique_ptr<tMachine> m = fullMachine();
    // Changing a program id and a report option shows that the model's contents are stored, not
    // just its class.
    m->SetEcr(CreateEcr("tEcrTecMa1650", nullptr));
    m->GetEcr()->Prg(2)->SetPrgId("Own");
    m->GetEcr()->Rpt(1)->SetOpt(3, 77);
    Store(*m);
    CloseMachineFile(); // read back from the file, not from the cache

    std::unique_ptr<tMachine> back = GetMachine(m->MachineId);
    ASSERT_TRUE(back);
    expectSameFields(*m, *back);
    ASSERT_TRUE(back->GetEcr());
    EXPECT_EQ(back->GetEcr()->ClassName(), "tEcrTecMa1650");
    EXPECT_EQ(back->GetEcr()->Owner(), back.get()) << "the machine owns its model";
    EXPECT_EQ(back->GetEcr()->Prg(2)->GetPrgId(), "Own");
    EXPECT_EQ(back->GetEcr()->Rpt(1)->GetOpt(3), 77);
    EXPECT_FALSE(back->ModelUnreadable());

    // A report reaches the machine's values through its owner chain.
    const tEcrRpt* rpt = back->GetEcr()->Rpt(1);
    // The report's owner is the model, and the model's owner is the machine.
    const auto* owner = As<tMachine>(rpt->Owner()->Owner());
    ASSERT_EQ(owner, back.get());
    EXPECT_EQ(owner->StoreNumber, 41);
    EXPECT_EQ(owner->MachineNumber, 70000);
}

TEST_F(Machines, CurrencyOutsideAByteFailsTheRead)
{
    std::unique_ptr<tMachine> m = fullMachine();
    m->Currency = 255;
    QByteArray bytes = StreamObject(m.get());
    // 255 still reads back, so only values past a byte are refused.
    EXPECT_EQ(readMachine(bytes)->Currency, 255);
    // Currency is the integer after "Salem": 255 is written as a 16-bit value.
    const qsizetype at = bytes.indexOf("Salem") + 5;
    // Checking the value marker makes sure the patch hits Currency's bytes.
    ASSERT_EQ(uint8_t(bytes[at]), uint8_t(vaInt16));
    bytes[at + 1] = char(0x00);
    // The bytes are low first, so 0x00 then 0x01 gives 256, one past a byte.
    bytes[at + 2] = char(0x01); // 256
    EXPECT_EQ(FailureOf([&] { UnstreamObject(bytes); }), "Range check error");
}

TEST_F(Machines, GetMachineHandsOutCopiesAndServesTheLastOneFromTheCache)
{
    Store(*NewMachine("REG1"));
    Store(*NewMachine("REG2"));
    std::unique_ptr<tMachine> a = GetMachine("REG1");
    ASSERT_TRUE(a);
    // The table loses the machine; the cache still answers for it.
    Data().Exec("DELETE FROM \"Machine\" WHERE \"MachineId\" = 'REG1'");
    std::unique_ptr<tMachine> b = GetMachine("REG1");
    ASSERT_TRUE(b);
    EXPECT_NE(a.get(), b.get());
    // Each call builds a new object with its own model.
    EXPECT_NE(a->GetEcr(), b->GetEcr());
    expectSameFields(*a, *b);
    a->StoreNumber = 99;
    // The held value stays 12, the value NewMachine stored.
    EXPECT_EQ(GetMachine("REG1")->StoreNumber, 12) << "a copy changes nothing held";

    EXPECT_FALSE(GetMachine("reg2")) << "letter case counts, in the cache and in the index";
    // Looking up REG2 replaces REG1 in the cache, which answers only for the last machine fetched.
    EXPECT_TRUE(GetMachine("REG2"));
    EXPECT_FALSE(GetMachine("REG1")) << "the cache moved on; the table has no REG1";
    EXPECT_FALSE(GetMachine("nobody"));
}

TEST_F(Machines, ProgramsWithoutProgramSetTakeTheMachinesProgramId)
{
    struct Case {
        const char* programId;
        const char* ownId;       // program 1 keeps its own id
        const char* othersRead;  // what the other programs read
    };
    // Program 1 keeps its own id in both cases; the others read the machine's program set id, or
    // "Default" when it is empty.
    const Case cases[] = {
        {"Summer", "Own", "Summer"},
        {"", "Own", "Default"},
    };
    for (const Case& c : cases) {
        // Each case starts from a closed file and an empty table, so REG1 from the first case does
        // not linger.
        CloseMachineFile();
        if (Data().TableExists("Machine"))
            Data().Exec("DELETE FROM \"Machine\"");
        std::unique_ptr<tMachine> m = NewMachine("REG1");
        m->ProgramID = QString::fromLatin1(c.programId);
        m->GetEcr()->Prg(1)->SetPrgId(c.ownId);
        Store(*m);
        std::unique_ptr<tMachine> got = GetMachine("REG1");
        ASSERT_TRUE(got);
        tEcr* ecr = got->GetEcr();
        // At least three programs means the loop checks more than one program.
        ASSERT_GT(ecr->PrgCount(), 2);
        EXPECT_EQ(ecr->Prg(1)->GetPrgId(), c.ownId) << c.programId;
        for (int i = 2; i <= ecr->PrgCount(); ++i)
            EXPECT_EQ(ecr->Prg(i)->GetPrgId(), c.othersRead) << c.programId << " program " << i;
    }
}

TEST_F(Machines, UpdateWritesTheMachineBackOnlyOverItsOwnRecord)
{
    Store(*NewMachine("REG1"));
    Store(*NewMachine("REG2"));
    std::unique_ptr<tMachine> m = GetMachine("REG1");
    // LastSnt sits inside the model, so reading it back shows the model was written too.
    m->GetEcr()->Prg(1)->LastSnt = 45000.5;
    m->DialStr = "555-0123";
    EXPECT_TRUE(m->Update());
    // Closing the file makes the next read come from the table.
    CloseMachineFile();
    std::unique_ptr<tMachine> back = GetMachine("REG1");
    EXPECT_EQ(back->DialStr, "555-0123");
    EXPECT_EQ(back->GetEcr()->Prg(1)->LastSnt, 45000.5);

    // Renamed meanwhile: nothing is written, REG2 keeps its own values.
    const QByteArray reg2 = StoredBlob("Machine", "MachineId", "REG2");
    m->MachineId = "REG9";
    // Update finds its record by MachineId; REG9 has none, so it returns false and adds no row.
    EXPECT_FALSE(m->Update());
    EXPECT_EQ(StoredBlob("Machine", "MachineId", "REG2"), reg2);
    EXPECT_EQ(RowCount("Machine"), 2);
}

TEST_F(Machines, TwoHundredFiftyMachinesListWhole)
{
    QStringList stored;
    // The ids are zero-padded and stored in descending order, so a text sort matches numeric order
    // and the result cannot depend on insertion order.
    for (int i = 250; i >= 1; --i) {
        stored << QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
        Store(*NewMachine(stored.last()));
    }
    stored.sort();
    // The list starts non-empty to show LoadMachineList replaces its contents.
    QStringList list{"left over"};
    LoadMachineList(list);
    EXPECT_EQ(list, stored);
}

TEST_F(Machines, AnUnreadableRecordIsLeftOutReportedAndKept)
{
    RecordingUi ui;
    for (const char* id : {"A", "B", "C"})
        Store(*NewMachine(id));
    // Changing the class name in B's stored bytes makes the record unreadable.
    const QByteArray damaged = Patched(StoredBlob("Machine", "MachineId", "B"), "tMachine", "tMachinX");
    SetStoredBlob("Machine", "MachineId", "B", damaged);
    CloseMachineFile();

    QStringList list;
    LoadMachineList(list);
    EXPECT_EQ(list, QStringList({"A", "C"}));
    ASSERT_EQ(ui.Messages.size(), 1);
    // The single message lists B on its own line with the reason.
    EXPECT_TRUE(ui.Messages[0].contains("\nB (Class not registered)")) << ui.Messages[0].toStdString();
    // The unreadable record is neither deleted nor rewritten.
    EXPECT_EQ(RowCount("Machine"), 3);
    EXPECT_EQ(StoredBlob("Machine", "MachineId", "B"), damaged);
}

TEST_F(Machines, ATableThatCannotBeReadIsACorruptList)
{
    Store(*NewMachine("A"));
    // Without its table the whole list fails instead of coming back empty.
    Data().Exec("ALTER TABLE \"Machine\" RENAME TO \"Gone\"");
    QStringList list;
    const QString failure = FailureOf([&] { LoadMachineList(list); });
    EXPECT_TRUE(failure.startsWith("This Machine List is corrupt.")) << failure.toStdString();
}

TEST_F(Machines, ADamagedModelLoadsButIsNeverWrittenBack)
{
    Store(*NewMachine("REG1"));
    // The model's class name is the damage.
    const QByteArray damaged = Patched(StoredBlob("Machine", "MachineId", "REG1"), "tEcrTecFs1650", "tEcrTecFs9999");
    SetStoredBlob("Machine", "MachineId", "REG1", damaged);
    CloseMachineFile();

    std::unique_ptr<tMachine> m = GetMachine("REG1");
    ASSERT_TRUE(m);
    // The fields still read; the model falls back to a bare tEcr with no programs and no reports.
    expectSameFields(*NewMachine("REG1"), *m);
    ASSERT_TRUE(m->GetEcr());
    EXPECT_EQ(m->GetEcr()->ClassName(), "tEcr");
    EXPECT_EQ(m->GetEcr()->PrgCount(), 0);
    EXPECT_EQ(m->GetEcr()->RptCount(), 0);
    EXPECT_TRUE(m->ModelUnreadable());
    EXPECT_TRUE(GetMachine("REG1")->ModelUnreadable()) << "copies keep the mark";

    // Both ways of writing back refuse while the machine is marked.
    EXPECT_THROW(m->Update(), EMachineModelUnreadable);
    tMachineFile& f = OpenMachineFile();
    f.SetObject(m.get());
    ASSERT_TRUE(f.Find());
    f.SetObject(m.get());
    EXPECT_THROW(UpdateMachineFromFile(f), EMachineModelUnreadable);
    EXPECT_EQ(StoredBlob("Machine", "MachineId", "REG1"), damaged) << "the stored model bytes stay";

    // Once the user chose a model again the machine is written.
    m->SetEcr(CreateEcr("tEcrTecFs1450", nullptr));
    EXPECT_TRUE(m->Update());
    CloseMachineFile();
    std::unique_ptr<tMachine> back = GetMachine("REG1");
    EXPECT_EQ(back->GetEcr()->ClassName(), "tEcrTecFs1450");
    // Choosing a new model clears the mark.
    EXPECT_FALSE(back->ModelUnreadable());
}

TEST_F(Machines, AStoredModelWithoutProgramsIsRebuiltByItsClass)
{
    std::unique_ptr<tMachine> m = NewMachine("REG1", "COM1", "tEcrTec");
    // The model's programs come from its class on reading, not from the stream.
    std::unique_ptr<tMachine> back = readMachine(StreamObject(m.get()));
    ASSERT_TRUE(back->GetEcr());
    EXPECT_EQ(back->GetEcr()->ClassName(), "tEcrTec");
    EXPECT_NE(back->GetEcr()->Prgs(), nullptr) << "the class's constructor gave it its (empty) lists";
    EXPECT_EQ(back->GetEcr()->Owner(), back.get());
}
