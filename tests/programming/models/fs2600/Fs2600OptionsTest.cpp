// The FS 2600's print, message, option and set-menu programs, and the model
// as a whole: every program real, streamed and read back with the machine.

#include "Fs2600PrgHome.h"

#include "EcrCatalogue.h"
#include "MachineUnit.h"
#include "ObjPerst.h"

namespace {

// The fixture adds nothing of its own: each test works through the home's machine, its programs
// and its send and receive helpers.
class Fs2600Options : public Fs2600PrgHome {};

TEST_F(Fs2600Options, NewTablesGoOutInTheirBlocks)
{
    struct Case {
        const char* cls;
        std::vector<int> counts;
    };
    // Counts are records a block for a table as first made: PrtLineItem's 17 then 18s is one short
    // in the first block, and SystemOpt's 50 fit in one.
    const Case cases[] = {
        {"tEcrPrgTecFs2600PrtLineItem", {17, 18, 18, 18, 18, 18, 18, 18, 7}},
        {"tEcrPrgTecFs2600ReadResetRpt", {17, 18, 18, 18, 18, 18, 13}},
        {"tEcrPrgTecFs2600SetMenu", {8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1}},
        {"tEcrPrgTecFs2600RKP", {4, 5, 5, 5, 1}},
        {"tEcrPrgTecFs2600StrComMsg", {5, 4}},
        {"tEcrPrgTecFs2600SystemOpt", {50}},
        {"tEcrPrgTecFs2600RptPrtItem", {130}},
        {"tEcrPrgTecFs2600TendUp", {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        EXPECT_EQ(SentCounts(Prg(c.cls)), c.counts);
    }
    // SystemOpt's records are one byte each, so its fifty new records go out as 50 zero bytes.
    EXPECT_EQ(SendBlocks(Prg("tEcrPrgTecFs2600SystemOpt"))[0], Zeros(50));
    EXPECT_EQ(ColumnOf(Prg("tEcrPrgTecFs2600RcptPrtLogo"), "Number").size(), 504);
    // These three report a capability set of 0, though the logo table still holds its 504 rows.
    for (const char* never : {"tEcrPrgTecFs2600RcptPrtLogo", "tEcrPrgTecFs2600TendUp", "tEcrPrgTecFs2600PluStock"})
        EXPECT_EQ(Prg(never).PrgCapSet(), 0) << never;
}

TEST_F(Fs2600Options, RecordsHoldTheirFieldsAndComeBackAsSent)
{
    struct Case {
        const char* cls;
        std::vector<std::pair<const char*, QVariant>> values;
        const char* bytes; // the record, as hex
    };
    // Bit1 is the low bit and Bit8 the high one, so the two give 0x81; the RKP message fills 40
    // bytes with spaces before its 02 and 01 flags, and each of the set menu's seven codes takes
    // three BCD bytes.
    const Case cases[] = {
        {"tEcrPrgTecFs2600SystemOpt", {{"Bit1", true}, {"Bit8", true}}, "81"},
        {"tEcrPrgTecFs2600RKP",
         {{"Message 1", "HELLO"}, {"RKP2", true}, {"Print Color", true}},
         "48 45 4C 4C 4F 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
         "20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 02 01"},
        // "Status" in bit 1 both ways.
        {"tEcrPrgTecFs2600SetMenu",
         {{"Table No", 3}, {"Status", true}, {"Sub PLUs", 2}, {"PLU Code1", 123456}, {"PLU Code7", 999999}},
         "03 02 02 12 34 56 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 99 99 99"},
        {"tEcrPrgTecFs2600RptPrtItem", {{"Status", true}}, "01"},
        // Whole units both ways.
        {"tEcrPrgTecFs2600TendUp", {{"Price", 1234}}, "00 00 12 34"},
        {"tEcrPrgTecFs2600PrtLineItem", {{"Name", "TOTAL~"}}, "54 4F 54 41 4C 0E 20 20 20 20 20 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& p = Prg(c.cls);
        EditFirst(p, [&](TableCursor& t) {
            for (const auto& [field, value] : c.values)
                t.FieldByName(QLatin1String(field)).SetValue(value);
        });
        // Only the first record is compared: a new table's first block also carries its other
        // records, as SystemOpt's fifty do.
        const QByteArray record = SendBlocks(p)[0].left(p.PrgRecSize());
        EXPECT_EQ(HexOf(record), QLatin1String(c.bytes));
        // Texts come back with all their characters.
        const auto firstRow = [&] {
            PrgRow row = Rows(p).front();
            for (QString& cell : row)
                cell = cell.trimmed();
            return row;
        };
        const PrgRow before = firstRow();
        // Receiving the one record replaces the table, leaving one row whose fields must match
        // those sent.
        Receive(p, {record});
        EXPECT_EQ(Rows(p).size(), 1u);
        EXPECT_EQ(firstRow(), before);
    }
}

TEST_F(Fs2600Options, StoreMessagesAreReceivedFiveABlock)
{
    tEcrPrg& msg = Prg("tEcrPrgTecFs2600StrComMsg");
    QByteArray texts;
    for (int i = 1; i <= 6; ++i)
        texts += QByteArray("MESSAGE ").append(QByteArray::number(i)).leftJustified(40, ' ');
    // Six 40-byte texts in one block are refused; two blocks of five give ten rows numbered by
    // their running count, 1 to 10, though the texts repeat.
    EXPECT_THROW(Receive(msg, {texts}), ERecMismatch);
    Receive(msg, {texts.left(5 * 40), texts.left(5 * 40)});
    EXPECT_EQ(ColumnOf(msg, "Number"), QString("1 2 3 4 5 6 7 8 9 10").split(' '));
}

TEST_F(Fs2600Options, TheModelStreamsWithEveryProgramReal)
{
    tEcr& ecr = *machine->GetEcr();
    ASSERT_EQ(ecr.PrgCount(), 51);
    for (int i = 1; i <= ecr.PrgCount(); ++i) {
        EXPECT_FALSE(IsCatalogueClass(ecr.Prg(i)->ClassName())) << ecr.Prg(i)->ClassName().toStdString();
        // Option 5 set to each program's own index shows, after the round trip, that every program
        // came back in its place.
        ecr.Prg(i)->SetOpt(5, i);
    }
    ecr.Prg(1)->LastSnt = EncodeDate(2026, 12, 1);
    // The whole machine is streamed and read back; the last-sent stamp of program 1 must survive
    // too.
    std::unique_ptr<TObject> back = UnstreamObject(StreamObject(machine.get()));
    auto* m = dynamic_cast<tMachine*>(back.get());
    ASSERT_NE(m, nullptr);
    tEcr& read = *m->GetEcr();
    ASSERT_EQ(read.PrgCount(), 51);
    for (int i = 1; i <= read.PrgCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.Prg(i)->ClassName(), ecr.Prg(i)->ClassName());
        EXPECT_EQ(read.Prg(i)->GetOpt(5), i);
    }
    EXPECT_EQ(read.Prg(1)->LastSnt, EncodeDate(2026, 12, 1));
}

} // namespace
