// The generic TEC report types: block files replayed into the poll header
// and the report rows, a short last block included, and a second poll on
// the same report object that takes nothing over from the first.

#include "EcrRptTecCrdtCard.h"
#include "EcrRptTecCustomer.h"
#include "EcrRptTecGroup.h"
#include "EcrRptTecHourly.h"
#include "EcrRptTecMedia.h"
#include "EcrRptTecPLU.h"
#include "EcrRptTecPluGrp.h"
#include "EcrRptTecSalesPerson.h"
#include "EcrReportForms.h"
#include "GlobalValues.h"
#include "SysFormat.h"
#include "TecReportHome.h"

namespace {

// Replays block files into each generic TEC report and reads the stored rows back poll by poll to
// check row numbering, field values, null fields and the Z counter. Each test builds a header
// block and data blocks with the fixture's builders, calls SaveFromWorkFile, takes the new PollId
// and reads that poll through dump. A second SaveFromWorkFile on the same report object must give
// a new poll whose rows take nothing from the first, while count shows the first poll's rows still
// stored. Bad input throws ERecMismatch or EConvertError, and a failing poll leaves no AllPolls
// row and a PollId of 0.
class GenericReportTest : public TecReportHome<> {
protected:
    // The rows of a poll in the table's primary order, each as its fields'
    // texts joined by blanks ("-" for null).
    QStringList dump(tEcrRpt& rpt, int pollId, const QStringList& fields)
    {
        // The same pollId is both low and high bound, so the cursor walks only that poll's rows,
        // in the table's key order.
        TableCursor t(GetDataAlias(), rpt.DataTableName());
        t.Open();
        t.SetRange({pollId}, {pollId});
        QStringList out;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList values;
            for (const QString& f : fields)
                values << (t.FieldByName(f).IsNull() ? QStringLiteral("-") : t.FieldByName(f).AsString());
            out << values.join(QLatin1Char(' '));
        }
        return out;
    }
    int count(const QString& table, int pollId)
    {
        // Counts one poll's rows in SQL; names are double-quoted because tables and fields such as
        // "Poll Id" hold blanks.
        return rows(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"Poll Id\" = %2").arg(table).arg(pollId))
            .first()
            .toInt();
    }
};

} // namespace

TEST_F(GenericReportTest, GroupPoll)
{
    auto* rpt = Report<tEcrRptTecGroup>("tEcrRptTecGroup");
    // group(2, …) stores Data Type 0 and group(1, …) type 1; amounts and counts are in hundredths,
    // so 123456 and 1250 become 1234.56 and 12.5. The '1' record stores type 2 and the "6" record
    // type 3.
    QList<QByteArray> full = {group(2, 7, 123456, 1250), group(1, 3, 500, 100), record('1', 0, 0, 99900, 4200),
                              with(zeros(16), 0, "6") + QByteArray(), record('9', 0, 0, 1, 1), record('9', 0, 0, 2, 2)};
    // bcd(3, false, 42) at offset 13 is what row 18 keeps as Reg Num 42.
    full[3].replace(13, 3, bcd(3, false, 42));
    // Pads block 1 to 14 records with zero GP groups 20 to 27.
    for (int code = 20; full.size() < 14; ++code)
        full << group(2, code, 0, 0);
    // The end block is short: four records, tagged 'E' with counter 99.
    rpt->SaveFromWorkFile(writeFile({headerBlock({'Z', 2024, 3, 5, 4, 11}), dataBlock(full),
                                     dataBlock({group(2, 8, -100, 100), group(2, 9, 0, 0), record('1', 0, 0, 5, 5),
                                                record('9', 0, 0, 0, 0)},
                                               'E', 99)}));
    const int first = rpt->PollId;
    ASSERT_NE(first, 0);
    const QStringList fields = {"Number", "Data Type", "GP Code", "GP GS Amount", "GP GS Count",
                                "GP TL Amount", "GP TL Count", "Reg Num"};
    const QStringList got = dump(*rpt, first, fields);
    // 12 is block 1's 14 records less its two '9' records; 3 is the end block's four less its '9'.
    ASSERT_EQ(got.size(), 12 + 3) << "the two records of no known type are not stored";
    EXPECT_EQ(got.mid(0, 4), (QStringList{"15 0 7 1234.56 12.5 - - -", "16 1 3 5 1 - - -", "17 2 - - - 999 42 -",
                                          "18 3 - - - - - 42"}));
    // Numbers follow record position, 15 plus the index: group 20 sits at index 6, so 21, and 19
    // and 20 stay unused. Block 2 starts at 15 + 14 = 29.
    EXPECT_EQ(got[4], "21 0 20 0 0 - - -") << "the numbers of the dropped records stay free";
    // The short end block numbers its rows on from 29 as a full one would.
    EXPECT_EQ(got.mid(12), (QStringList{"29 0 8 -1 1 - - -", "30 0 9 0 0 - - -", "31 2 - - - 0.05 0.05 -"}));
    EXPECT_EQ(zCounter(first), 11) << "the end block leaves the counter of block 1";

    // The second poll restarts numbering at 15 and takes no rows from the first, which keeps its
    // 15 rows.
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock({group(2, 5, 100, 100), record('9', 0, 0, 0, 0)}, 'E', 3)}));
    ASSERT_NE(rpt->PollId, first);
    EXPECT_EQ(dump(*rpt, rpt->PollId, fields), QStringList{"15 0 5 1 1 - - -"});
    EXPECT_EQ(count("tEcrRptTecGroup", first), 15);
}

// ---- hourly ----

TEST_F(GenericReportTest, HourlyPoll)
{
    auto* rpt = Report<tEcrRptTecHourly>("tEcrRptTecHourly");
    QList<QByteArray> m, x;
    // Seven pairs for 9:00 to 15:00: at h = 9 the amount of 9000 hundredths stores 90, 90 items
    // store 0.9 and the counter 9.
    for (int h = 9; h < 16; ++h)
        m << slot(h * 100, h * 1000, h * 10, h);
    // Six pairs at half past with no amount; with the odd record these make 13 records.
    for (int h = 16; h < 22; ++h)
        x << slot(h * 100 + 30, 0, 250, 1);
    x << record('1', 0, 0, 9, 9); // a thirteenth record: half a pair, not read
    // A reset pair reads its counter from the record after it (here an odd
    // one); the end block's last record holds the Z counter where the slot
    // pair reads nothing.
    QList<QByteArray> reset = slot(800, 100, 100, 1);
    // The record after the reset pair carries the BCD value 17 at offset 9, stored as row 72's
    // Reset Cnt with every other field null.
    reset << record('6', 0, 0, 0, 0) << record('2', 0, 0, 0, 0) << with(zeros(16), 9, bcd(2, true, 17));
    QList<QByteArray> end = slot(1330, 500, 0, 2) + slot(1400, 100, 100, 1);
    // Each data block numbers from 15 + 14 × (position − 1), the "D" blocks that store nothing
    // included: the third starts at 43, the fifth at 71 and the sixth at 85.
    rpt->SaveFromWorkFile(writeFile({headerBlock({'X', 2024, 3, 5, 4, 11}), hourlyBlock(m, "0000M"),
                                     hourlyBlock({record('1', 0, 0, 1, 1)}, "D0000"), hourlyBlock(x, "0000X"),
                                     hourlyBlock({zeros(25)}, "D000S"), hourlyBlock(reset, "0000X"),
                                     hourlyBlock(end, "0000E", 77)}));
    const int first = rpt->PollId;
    ASSERT_NE(first, 0);
    const QStringList fields = {"Number", "Code", "GS Amt", "GS Item", "GS Ctr", "Reset Cnt"};
    const QStringList got = dump(*rpt, first, fields);
    // Seven M pairs, six X pairs, the reset block's slot and reset rows, and the end block's two
    // slots.
    ASSERT_EQ(got.size(), 7 + 6 + 2 + 2) << "a \"D\" block holds no pair; 13 records make 6 rows";
    const auto at = [](int h, int m) { return TimeToStr(EncodeTime(h, m, 0, 0)); };
    EXPECT_EQ(got[0], QStringLiteral("15 %1 90 0.9 9 -").arg(at(9, 0)));
    EXPECT_EQ(got[6], QStringLiteral("21 %1 150 1.5 15 -").arg(at(15, 0)));
    EXPECT_EQ(got[7], QStringLiteral("43 %1 0 2.5 1 -").arg(at(16, 30))) << "the fourth block numbers from 43";
    EXPECT_EQ(got.mid(13), (QStringList{QStringLiteral("71 %1 1 1 1 -").arg(at(8, 0)), QStringLiteral("72 - - - - 17"),
                                        QStringLiteral("85 %1 5 0 2 -").arg(at(13, 30)),
                                        QStringLiteral("86 %1 1 1 1 -").arg(at(14, 0))}));
    // For this report the end block's 77 replaces the header's 11.
    EXPECT_EQ(zCounter(first), 77);

    // A reset pair that ends the block finds no counter after it: 0.
    QList<QByteArray> last = slot(800, 1, 1, 1);
    last << record('6', 0, 0, 0, 0) << record('2', 0, 0, 0, 0);
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), hourlyBlock(last, "0000M")}));
    ASSERT_NE(rpt->PollId, first);
    // Row 15 is the slot with no Reset Cnt; row 16 is the reset pair with 0.
    EXPECT_EQ(dump(*rpt, rpt->PollId, {"Number", "Reset Cnt"}), (QStringList{"15 -", "16 0"}));

    // An impossible time fails the poll, and nothing of it is kept.
    const int polls = rows("SELECT count(*) FROM AllPolls").first().toInt();
    // 2460 asks for hour 24; EncodeTime's EConvertError comes out of SaveFromWorkFile.
    try {
        rpt->SaveFromWorkFile(writeFile({headerBlock({}), hourlyBlock(slot(2460, 1, 1, 1), "0000M")}));
        ADD_FAILURE() << "hour 24 was taken";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }
    // After the failure AllPolls has as many rows as before and PollId is 0.
    EXPECT_EQ(rows("SELECT count(*) FROM AllPolls").first().toInt(), polls);
    EXPECT_EQ(rpt->PollId, 0);
}

// ---- PLU and PLU by department ----

namespace {

// A header with Z counter 11, a full block of seven PLU pairs with codes 1000 to 1006, and an end
// block with counter 55 holding the given number of link 3 pairs plus one odd record.
QList<QByteArray> pluPoll(int pairs)
{
    QList<QByteArray> full, part;
    for (int i = 0; i < 7; ++i)
        full << plu(i + 1, 1000 + i, 100 * i, 50 * i);
    for (int i = 0; i < pairs; ++i)
        part << plu(3, i == 0 ? 12345 : 98765432109876 - i, 150, 250);
    part << record('1', 0, 0, 1, 1); // an odd last record: not read
    return {headerBlock({'Z', 2024, 3, 5, 4, 11}), dataBlock(full), dataBlock(part, 'E', 55)};
}

} // namespace

TEST_F(GenericReportTest, PluPoll)
{
    auto* rpt = Report<tEcrRptTecPLU>("tEcrRptTecPLU");
    rpt->SaveFromWorkFile(writeFile(pluPoll(6)));
    const int first = rpt->PollId;
    const QStringList fields = {"Number", "Code", "LinkDp", "GS Amt", "GS Item"};
    const QStringList got = dump(*rpt, first, fields);
    ASSERT_EQ(got.size(), 7 + 6);
    EXPECT_EQ(got.mid(0, 2), (QStringList{"15 1000 1 0 0", "16 1001 2 1 0.5"}));
    EXPECT_EQ(got.mid(7, 2), (QStringList{"29 12345 3 1.5 2.5", "30 98765432109875 3 1.5 2.5"}))
        << "a 14-digit code is kept exactly";
    // 55 comes from the end block, not from the header's 11.
    EXPECT_EQ(zCounter(first), 55);

    // Every record pair is a row, whatever its first byte says.
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock(plu(9, 77, 100, 100))}));
    EXPECT_EQ(dump(*rpt, rpt->PollId, fields), QStringList{"15 77 9 1 1"});

    // 15 records are more than a block holds.
    EXPECT_THROW(rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock(QList<QByteArray>(15, zeros(16)))})),
                 ERecMismatch);
}

TEST_F(GenericReportTest, PluByDeptPollTakesTheDepartmentFromThePluProgram)
{
    auto* rpt = Report<tEcrRptTecPLUByDept>("tEcrRptTecPLUByDept");
    const QStringList fields = {"Department", "Number", "Code", "LinkDp", "GS Amt"};

    // No PLU program table yet: every PLU is stored under department 0.
    rpt->SaveFromWorkFile(writeFile(pluPoll(2)));
    const int first = rpt->PollId;
    ASSERT_NE(first, 0);
    // Seven rows from the full block and two from the end block of pluPoll(2).
    EXPECT_EQ(count("tEcrRptTecPLUByDept", first), 9);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT \"Department\" FROM \"tEcrRptTecPLUByDept\" WHERE \"Poll Id\" = %1")
                       .arg(first)),
              QStringList{"0"});

    programTable("tEcrPrgTecFs1650PLU",
                 {{"PLU Code", FieldType::Alpha}, {"PLU Name", FieldType::Alpha}, {"Link-Dept", FieldType::Long}},
                 {{"12345", "APPLES", 7}, {"1002", "PEARS", 2}});
    rpt->SaveFromWorkFile(writeFile(pluPoll(2)));
    const QStringList got = dump(*rpt, rpt->PollId, fields);
    ASSERT_EQ(got.size(), 9);
    // In department order: the PLUs not in the program, then 1002, then
    // 12345 under department 7 whatever its own link says.
    EXPECT_EQ(got.first(), "0 15 1000 1 0");
    // 1002 keeps its own link 3 in LinkDp and its number 17 but is stored under department 2 from
    // the program.
    EXPECT_EQ(got.mid(7), (QStringList{"2 17 1002 3 2", "7 29 12345 3 1.5"}));
    EXPECT_EQ(rpt->RptName(), "PLU By Dept.");
    EXPECT_EQ(rpt->GetTecRptCode(), "7");
}

// ---- media and all media ----

TEST_F(GenericReportTest, MediaPoll)
{
    auto* rpt = Report<tEcrRptTecMedia>("tEcrRptTecMedia");
    // A fourth block is not read, whatever it holds.
    rpt->SaveFromWorkFile(writeFile({headerBlock({'Z', 2024, 3, 5, 4, 11}), recordBlock(mediaRecord(1, 14)),
                                     recordBlock(mediaRecord(15, 28), 'E', 0), QByteArray(40, '1')}));
    const int first = rpt->PollId;
    ASSERT_EQ(count("tEcrRptTecMedia", first), 1);
    // Item n of mediaRecord stores amount n.nn and count n; these columns read items 1, 12, 15,
    // 22, 23, 27 and 28.
    EXPECT_EQ(dump(*rpt, first, {"Media Amount", "Media Count", "Cash Id Amount", "Misc Id Amount", "Misc Id Count",
                                 "FdStmp Chg Amount", "PB tl Amount", "Cur04 Amount", "Cur05 Count"}),
              QStringList{"1.01 1 12.12 15.15 15 22.22 23.23 27.27 28"});
    EXPECT_EQ(zCounter(first), 11) << "the end block (counter 0) leaves the counter of block 1";
    TableDef def;
    rpt->DefineTable(def);
    // 55 fields, with no Cash Id Count among them.
    EXPECT_EQ(def.Fields.size(), 55);
    EXPECT_EQ(def.FieldIndex(QStringLiteral("Cash Id Count")), -1);

    // A short record fills its slot in part: the rest reads as zeros, not as
    // the first poll's items.
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), recordBlock(mediaRecord(1, 2)), recordBlock(mediaRecord(15, 28))}));
    // Cash Amount is item 2 of the short record; the two Chg columns read 0 instead of the first
    // poll's values, and Misc Id still comes from block 3's item 15.
    EXPECT_EQ(dump(*rpt, rpt->PollId, {"Cash Amount", "Chg Amount", "Chg Count", "Misc Id Amount"}),
              QStringList{"2.02 0 0 15.15"});

    // Without block 3 there is no row; the header stays.
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), recordBlock(mediaRecord(1, 14))}));
    EXPECT_NE(rpt->PollId, 0);
    EXPECT_EQ(count("tEcrRptTecMedia", rpt->PollId), 0);
    EXPECT_THROW(rpt->SaveFromWorkFile(writeFile({headerBlock({}), QByteArray(32, '1')})), ERecMismatch);
}

TEST_F(GenericReportTest, AllMediaPoll)
{
    auto* rpt = Report<tEcrRptTecAllMedia>("tEcrRptTecAllMedia");
    // Media amount 1234.56 with count 42, a cash id amount of 5000 hundredths (50), and the BCD
    // value 7 at offset 13 stored as Reg No.
    const QByteArray rec = record('0', 0, 0, 123456, 42) + record('0', 0, 0, 5000, 0) +
                           with(zeros(16), 13, bcd(3, true, 7));
    // A second data block would repeat the poll's one row: only the first counts.
    rpt->SaveFromWorkFile(writeFile({headerBlock({'Z', 2024, 3, 5, 4, 11}), recordBlock(rec),
                                     recordBlock(record('0', 0, 0, 1, 1) + zeros(32), 'E', 99)}));
    const int first = rpt->PollId;
    const QStringList fields = {"Media Amount", "Media Count", "CashId Amount", "Reg No"};
    EXPECT_EQ(dump(*rpt, first, fields), QStringList{"1234.56 42 50 7"});
    // The second block is also the end block, with counter 99, yet the header's 11 stays.
    EXPECT_EQ(zCounter(first), 11);

    // One data block that is the end block.
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), recordBlock(record('0', 0, 0, 100, 1) + zeros(32), 'E', 5)}));
    ASSERT_NE(rpt->PollId, first);
    // 100 hundredths gives 1 with count 1; cash id and register read 0 from the zero records.
    EXPECT_EQ(dump(*rpt, rpt->PollId, fields), QStringList{"1 1 0 0"});
}

// ---- PLU group ----

TEST_F(GenericReportTest, PluGroupPollStoresTheNamesOfItsTime)
{
    programTable("tEcrPrgTecPLUGrp", {{"Number", FieldType::Long}, {"Name", FieldType::Alpha}}, {{5, "FRUIT"}});
    auto* rpt = Report<tEcrRptTecPluGrp>("tEcrRptTecPluGrp");
    // Group 5 with 123.45 and 2.5, group 6 with items only, a totals record stored as Data Type 0,
    // a "6" record whose 0x25 is stored as Reset Cnt 25 with type 1, and a '9' that is not stored.
    QList<QByteArray> full = {record('3', 0, 5, 12345, 250, true), record('3', 0, 6, 0, 100, true),
                              record('1', 0, 0, 99900, 4200), record('6', 0, 0x25, 0, 0), record('9', 0, 0, 1, 1)};
    // Pads to a full block with groups 45 to 53, 40 plus the list's size at the time.
    while (full.size() < 14)
        full << record('3', 0, 40 + int(full.size()), 0, 0, true);
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock(full), dataBlock({record('3', 0, 5, 1, 1, true), record('9', 0, 0, 0, 0)}, 'E', 8)}));
    const int first = rpt->PollId;
    const QStringList fields = {"Number", "Code", "Name", "Amount", "Item", "Grp Amt", "Grp Item", "Reset Cnt",
                                "Data Type"};
    const QStringList got = dump(*rpt, first, fields);
    // 13 rows from block 1, whose '9' is not stored, and one from the end block.
    ASSERT_EQ(got.size(), 13 + 1);
    EXPECT_EQ(got.mid(0, 4), (QStringList{"15 5 FRUIT 123.45 2.5 - - - 2", "16 6 Undefined 0 1 - - - 2",
                                          "17 - - - - 999 42 - 0", "18 - - - - - - 25 1"}));
    EXPECT_EQ(got.last(), "29 5 FRUIT 0.01 0.01 - - - 2");
    // 8 is the end block's counter.
    EXPECT_EQ(zCounter(first), 8);

    // Renamed in the program: the next poll has the new name, the stored one keeps its own.
    const tEcrPrg* prg = tEcr::FindPrgByClass(model.get(), QStringLiteral("tEcrPrgTecPLUGrp"));
    TableCursor names(prg->DataBaseName(), prg->DataTableName());
    names.Open();
    // Renames group 5 in the PLU group program's own table between the two polls.
    ASSERT_TRUE(names.FindKey({5}));
    names.Edit();
    names.FieldByName("Name").SetAsString("PRODUCE");
    names.Post();
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock({record('3', 0, 5, 1, 1, true)})}));
    EXPECT_EQ(dump(*rpt, rpt->PollId, {"Name"}), QStringList{"PRODUCE"});
    EXPECT_EQ(dump(*rpt, first, {"Name"}).first(), "FRUIT");
}

// ---- credit card ----

TEST_F(GenericReportTest, CreditCardPoll)
{
    auto* rpt = Report<tEcrRptTecCrdtCard>("tEcrRptTecCrdtCard");
    // The second record, starting with "6", has the BCD value 3 at offset 11 and 42 at offset 13,
    // stored as Reset Cnt 3 and Reg No 42.
    QList<QByteArray> full = {company(1, 12345, 7), with(with(with(zeros(16), 0, "6"), 11, bcd(2, true, 3)), 13,
                                                         bcd(3, true, 42))};
    // Pads to 14 records with companies 2 to 13 at zero.
    while (full.size() < 14)
        full << company(int(full.size()), 0, 0);
    // A short block after a full one numbers on without reusing a number.
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock(full),
                                     dataBlock({company(1, 100, 1), company(2, 0, 0), company(3, -250, 2), full[1]},
                                               'E', 6)}));
    const int first = rpt->PollId;
    const QStringList fields = {"Number", "Code", "GS Amt", "GS Ctr", "Reset Cnt", "Reg No", "Data Type"};
    const QStringList got = dump(*rpt, first, fields);
    ASSERT_EQ(got.size(), 18);
    // Credit card rows number from 13 plus the index: index 1 is 14, and block 2 starts at 13 + 14
    // = 27.
    EXPECT_EQ(got.mid(0, 2), (QStringList{"13 1 123.45 7 - - 1", "14 - - - 3 42 0"}));
    // -250 hundredths stores -2.5, and full[1] repeated gives a second reset row, 30.
    EXPECT_EQ(got.mid(14), (QStringList{"27 1 1 1 - - 1", "28 2 0 0 - - 1", "29 3 -2.5 2 - - 1", "30 - - - 3 42 0"}));
    EXPECT_EQ(zCounter(first), 6);

    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock({company(4, 5, 5)})}));
    // A new poll restarts numbering at 13.
    EXPECT_EQ(dump(*rpt, rpt->PollId, {"Number", "Code"}), QStringList{"13 4"});
}

// ---- customer ----

TEST_F(GenericReportTest, CustomerPoll)
{
    auto* rpt = Report<tEcrRptTecCustomer>("tEcrRptTecCustomer");
    QList<QByteArray> full = {customer(123456), charged(2500), customer(7), record('9', 0, 0, 1, 1)};
    // Pads with customers 104, 106, 108, 110 and 112, each followed by a zero amount.
    while (full.size() < 14)
        full << customer(100 + full.size()) << charged(0);
    // The end block ends on a customer record whose amount never comes.
    rpt->SaveFromWorkFile(writeFile({headerBlock({'Z', 2024, 3, 5, 4, 11}), dataBlock(full),
                                     dataBlock({customer(900), charged(-100), customer(901)}, 'E', 0)}));
    const int first = rpt->PollId;
    const QStringList fields = {"Number", "Code", "GS Amt", "Data Type"};
    const QStringList got = dump(*rpt, first, fields);
    ASSERT_EQ(got.size(), 7 + 2);
    // Customer 7's partner is a '9' record, so its row has no amount and Data Type 0.
    EXPECT_EQ(got.mid(0, 3), (QStringList{"14 123456 25 1", "16 7 - 0", "18 104 0 1"}));
    EXPECT_EQ(got.mid(7), (QStringList{"28 900 -1 1", "29 901 - -"})) << "the half-made row with its number is kept";
    EXPECT_EQ(zCounter(first), 0) << "the end block's counter";

    // A block with an odd count in the middle of a poll: its half-made row
    // is kept, and the next block starts rows of its own.
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock({customer(5), charged(100), customer(6)}),
                                     dataBlock({customer(8), charged(300)})}));
    // Block 1's three records give rows 14 and 15; block 2 starts at 28.
    EXPECT_EQ(dump(*rpt, rpt->PollId, fields), (QStringList{"14 5 1 1", "15 6 - -", "28 8 3 1"}));
    EXPECT_EQ(rpt->RptCode(), 0);
    // With default options the request letter is "X"; the declarations test sets options 1 and 2
    // and gets "V".
    EXPECT_EQ(rpt->RequestLetter() + rpt->TecRptCode(), "XW");
}

// ---- salesperson ----

TEST_F(GenericReportTest, SalespersonPoll)
{
    auto* rpt = Report<tEcrRptTecSalesPerson>("tEcrRptTecSalesPerson");
    rpt->SaveFromWorkFile(writeFile(
        {headerBlock({}),
         dataBlock({record('3', 0, 5, 10000, 300, true), total(0x84, 9000, 300), total(0x86, 9500, 300),
                    total(0x85, 1, 1), salesReset(4, 42)}),
         dataBlock({total(0x63, -500, 100), record('3', 0, 6, 200, 100, true), record('9', 0, 0, 0, 0)}, 'E', 21)}));
    const int first = rpt->PollId;
    const QStringList fields = {"Number",      "Code",    "GS Amt",   "GS Item",   "NS Amt",    "NS Item",
                                "NS tax Amt",  "NS tax Item", "RTN Amt", "RTN Item", "Reset Ctr", "Reg No",
                                "Data Type"};
    // Salesperson rows number from 1: the 0x85 total at index 3 leaves 4 unused and block 2 starts
    // at 15. Data Type is 0 for GS, 1 for NS, 2 for NS with tax, 3 for RTN and 4 for the reset;
    // -500 stores -5.
    EXPECT_EQ(dump(*rpt, first, fields),
              (QStringList{"1 5 100 3 0 0 0 0 0 0 - - 0", "2 5 0 0 90 3 0 0 0 0 - - 1", "3 5 0 0 0 0 95 3 0 0 - - 2",
                           "5 5 - - - - - - - - 4 42 4", "15 5 0 0 0 0 0 0 -5 1 - - 3",
                           "16 6 2 1 0 0 0 0 0 0 - - 0"}))
        << "a total of kind 0x85 is not stored; the code carries across blocks";
    EXPECT_EQ(zCounter(first), 21);

    // A total before the poll's first header belongs to no salesperson of an earlier poll.
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock({total(0x84, 100, 100)})}));
    // With no '3' record before it, the total is stored under code 0.
    EXPECT_EQ(dump(*rpt, rpt->PollId, {"Number", "Code", "Data Type"}), QStringList{"1 0 1"});
}

// ---- what every type declares ----

TEST_F(GenericReportTest, Declarations)
{
    struct Case {
        const char* cls;
        const char* name;
        int code;
        const char* request; // after the letter
        const char* form;
        const char* options; // Fs1650
        const char* options1450;
        QStringList group, sum;
    };
    // Per type the expected name, code, request code, form and option dialogs, then its SQL group
    // and sum lists, empty where the report sets none.
    const Case cases[] = {
        {"tEcrRptTecGroup", "Group", 42, "4", "TQrEcrRptTecGroup", "TfmEcrRptOptTecX", "TfmEcrRptOptTec1450",
         {"GP Code", "Data Type"}, {"GP TL Amount", "GP GS Amount", "GP GS Count"}},
        {"tEcrRptTecHourly", "Hourly", 42, "C", "TQrEcrRptTecHourly", "TfmEcrRptOptTecDaily", "TfmEcrRptOptTec1450",
         {}, {}},
        {"tEcrRptTecPLU", "PLU", 42, "7", "TQrEcrRptTecPLU", "TfmEcrRptOptTecPLU", "TfmEcrRptOptTec1450PLU", {}, {}},
        {"tEcrRptTecPLUByDept", "PLU By Dept.", 42, "7", "TQrEcrRptTecPLUByDept", "TfmEcrRptOptTecPLU",
         "TfmEcrRptOptTec1450PLU", {}, {}},
        {"tEcrRptTecMedia", "Media", 42, "B", "TQrEcrRptTecMedia", "TfmEcrRptOptTecDailyX", "TfmEcrRptOptTec1450",
         {}, {}},
        {"tEcrRptTecAllMedia", "All Media Sales", 42, "G", "TQrEcrRptTecAllMedia", "TfmEcrRptOptTecDailyX",
         "TfmEcrRptOptTec1450", {}, {}},
        {"tEcrRptTecPluGrp", "PLU Group", 42, "J", "TQrEcrRptTecPLUGrp", "TfmEcrRptOptTec", "TfmEcrRptOptTec1450",
         {"Code", "Name", "Data Type"}, {"Amount", "Item"}},
        {"tEcrRptTecCrdtCard", "Credit", 42, "F", "TQrEcrRptTecCrdtCard", "TfmEcrRptOptTec", "TfmEcrRptOptTec1450",
         {"Code", "Data Type"}, {"GS Amt", "GS Ctr"}},
        {"tEcrRptTecCustomer", "Customer", 0, "W", "TQrEcrRptTecCustomer", "TfmEcrRptOptTecCustomer",
         "TfmEcrRptOptTecCustomer", {"Code", "Data Type", "Number"}, {"GS Amt"}},
        {"tEcrRptTecSalesPerson", "Salesperson", 42, "E", "TQrEcrRptTecSalesperson", "TfmEcrRptOptTecDaily",
         "TfmEcrRptOptTec1450", {"Code", "Data Type"},
         {"GS Amt", "GS Item", "NS Amt", "NS Item", "NS Tax Amt", "NS Tax Item", "RTN Amt", "RTN Item"}},
    };
    // The FS 1450 model is only searched for its own option dialogs.
    std::unique_ptr<tEcr> fs1450 = CreateEcr(QStringLiteral("tEcrTecFs1450"), nullptr);
    const auto className = [](TClassRef c) { return c ? c->ClassName() : QStringLiteral("(none)"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRptTec* r = Report<tEcrRptTec>(c.cls);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->RptName(), QLatin1String(c.name));
        EXPECT_EQ(r->RptCode(), c.code);
        // Options 1 and 2 on make the request letter "V", so group's request reads "V4".
        r->SetOpt(1, 1);
        r->SetOpt(2, 1);
        EXPECT_EQ(r->RequestLetter() + r->TecRptCode(), QStringLiteral("V") + QLatin1String(c.request));
        EXPECT_EQ(className(r->GetQrClass()), QLatin1String(c.form));
        EXPECT_EQ(className(r->GetOptFrmClass()), QLatin1String(c.options));
        // FindRptByClass gives null for types the FS 1450 does not create, and the dialog check is
        // skipped.
        if (tEcrRpt* r1450 = fs1450->FindRptByClass(QLatin1String(c.cls))) {
            // The FS 1450's own dialogs of PLU reports are not there yet.
            const QString want = QLatin1String(c.options1450);
            // When no option form is registered under the 1450 name, the report has no dialog,
            // read here as "(none)".
            EXPECT_EQ(className(r1450->GetOptFrmClass()), OptFormClass(want) ? want : QStringLiteral("(none)"));
        }
        // value_or makes an unset list compare as empty, matching the {} cases.
        EXPECT_EQ(r->SQLGroupList.value_or(QStringList()), c.group);
        EXPECT_EQ(r->SQLSumFieldsList.value_or(QStringList()), c.sum);
        // SQLFieldsList is dereferenced only for types that have a group list.
        if (!c.group.isEmpty()) {
            // The fields list: the grouped columns and the summed ones.
            for (const QString& f : c.group + c.sum)
                EXPECT_TRUE(r->SQLFieldsList->contains(f)) << f.toStdString();
        }
        // A stored report reads back as its own type.
        std::unique_ptr<tEcrRpt> copy = CloneAs<tEcrRpt>(static_cast<tEcrRpt*>(r));
        // CloneAs stores and reads the report back; the copy must have the same streamable class.
        EXPECT_EQ(copy->ClassType(), r->ClassType());
        // Its table has the field names of its lists.
        TableDef def;
        r->DefineTable(def);
        for (const QString& f : c.group + c.sum)
            EXPECT_GE(def.FieldIndex(f), 0) << f.toStdString();
    }
}
