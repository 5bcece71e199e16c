// FS 2600 programs over a real serial line (a pseudo-terminal) with the
// simulated TEC register: received into their tables through the TEC driver
// and sent back byte for byte, with the record counts the driver announces.

#include "Fs2600LineHome.h"

namespace {

class Fs2600PrgLine : public Fs2600LineHome {
protected:
    std::optional<tMpMessage> perform(TClassRef kind, tEcrPrg& p) { return Perform(kind, p); }
    // What the register received of the program's last send: the records of
    // each data block, and the record counts its headers announce (the first
    // block's count and the total, then each later block's count).
    struct Sent {
        QList<QByteArray> records;
        QList<int> announced;
        int total = 0;
    };
    Sent received(const QByteArray& code, const std::vector<QByteArray>& file)
    {
        Sent s;
        const QList<QByteArray> all = link->reg.DataReceived(code);
        EXPECT_GE(size_t(all.size()), file.size());
        const QList<QByteArray> data = all.mid(all.size() - qsizetype(file.size()));
        for (qsizetype i = 0; i < data.size() && size_t(i) < file.size(); ++i) {
            const QByteArray& block = file[size_t(i)];
            EXPECT_TRUE(data[i].endsWith(block)) << i;
            const qsizetype head = data[i].size() - block.size();
            s.records << block;
            if (i == 0) {
                s.announced << uint8_t(data[i][head - 7]);
                s.total = uint8_t(data[i][head - 2]) * 256 + uint8_t(data[i][head - 1]);
            } else {
                s.announced << uint8_t(data[i][head - 2]) * 256 + uint8_t(data[i][head - 1]);
            }
        }
        return s;
    }
};

QByteArray department(int code, const char* name, uint8_t flags)
{
    QByteArray r(33, '\0');
    r[0] = char((code / 10) * 16 + code % 10);
    r.replace(3, 16, QByteArray(name).leftJustified(16, ' '));
    r[22] = char(flags & 0x07);
    r[23] = char(flags & 0xF0);
    r[27] = 0x44; // 50.00
    return r;
}

} // namespace

TEST_F(Fs2600PrgLine, CustomersComeFromTheRegisterAndGoBackAsTheyCame)
{
    // Eleven customers, six a block as the register sends them.
    QList<QByteArray> records;
    for (int i = 1; i <= 11; ++i)
        records << CustomerRecord(100 + i, QByteArray("CUSTOMER ") + QByteArray::number(i), i * 2500, i % 5);
    link->reg.SetProgram("pQ", TecProgramReply("pQ", records, 6));
    tEcrPrg& p = Prg("tEcrPrgTecFs2600Cstmr");
    ASSERT_EQ(perform(tActnPrgRec::StaticClass(), p), MpmSuccessfull);
    const std::vector<PrgRow> rows = Rows(p);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], PrgRow({"101", "CUSTOMER 1      ", "25", "1"}));
    EXPECT_EQ(rows[10], PrgRow({"111", "CUSTOMER 11     ", "275", "1"}));

    // Sent back: four, five and two a block, the same records.
    const std::vector<QByteArray> file = SendBlocks(p);
    ASSERT_EQ(perform(tActnPrgSnd::StaticClass(), p), MpmSuccessfull);
    const Sent s = received("pQ", file);
    EXPECT_EQ(s.announced, QList<int>({4, 5, 2}));
    EXPECT_EQ(s.total, 11);
    EXPECT_EQ(s.records.join(), records.join());
    EXPECT_GT(p.LastSnt, 0);
}

TEST_F(Fs2600PrgLine, DepartmentsComeFromTheRegisterAndGoBackAsTheyCame)
{
    QList<QByteArray> records;
    for (int i = 1; i <= 20; ++i)
        records << department(i, i % 2 ? "GROCERY" : "DELI\x0E" "2", uint8_t(i * 37));
    link->reg.SetProgram("P5", TecProgramReply("P5", records, 7));
    tEcrPrg& p = Prg("tEcrPrgTecFs2600Dept");
    ASSERT_EQ(perform(tActnPrgRec::StaticClass(), p), MpmSuccessfull);
    EXPECT_EQ(ColumnOf(p, "Number").size(), 20);
    EXPECT_EQ(ColumnOf(p, "Number").back(), "20");
    EXPECT_EQ(ColumnOf(p, "Name")[1], "DELI~2          ");
    EXPECT_EQ(ColumnOf(p, "HALO")[19], "50");
    // The model's group list (data exchange) reads the received departments.
    QStringList groups;
    machine->GetEcr()->GetGroupList(groups);
    ASSERT_EQ(groups.size(), 21);
    EXPECT_EQ(groups[0], "20");
    EXPECT_EQ(groups[1], "1\tGROCERY         ");

    const std::vector<QByteArray> file = SendBlocks(p);
    ASSERT_EQ(perform(tActnPrgSnd::StaticClass(), p), MpmSuccessfull);
    const Sent s = received("P5", file);
    EXPECT_EQ(s.announced, QList<int>({6, 7, 7}));
    EXPECT_EQ(s.total, 20);
    EXPECT_EQ(s.records.join(), records.join());
}

TEST_F(Fs2600PrgLine, TheRateTableIsAnnouncedAsOneRateRecordAndNinetyNineAmounts)
{
    tEcrPrg& p = Prg("tEcrPrgTecFs2600PercentRate");
    QByteArray rates(99, '\0'), amounts(198, '\0');
    rates[0] = 0x08;
    rates[1] = 0x25;
    amounts[0] = 0x12;
    amounts[1] = 0x34;
    link->reg.SetProgram("QX", TecProgramReply("QX", {rates, amounts}, 1));
    ASSERT_EQ(perform(tActnPrgRec::StaticClass(), p), MpmSuccessfull);
    EXPECT_EQ(ColumnOf(p, "Prct 1"), QStringList{"8.25"});
    EXPECT_EQ(ColumnOf(p, "Amount1"), QStringList{"12.34"});
    for (int send = 0; send < 2; ++send) {
        const std::vector<QByteArray> file = SendBlocks(p);
        ASSERT_EQ(perform(tActnPrgSnd::StaticClass(), p), MpmSuccessfull);
        const Sent s = received("QX", file);
        EXPECT_EQ(s.announced, QList<int>({1, 99}));
        EXPECT_EQ(s.total, 100);
        EXPECT_EQ(s.records, QList<QByteArray>({rates, amounts}));
    }
}
