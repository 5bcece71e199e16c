// The 1350 reports: the block handling, the header row, and the records of
// each report type into its table.

#include "Tec1350Home.h"

#include "EcrCatalogue.h"
#include "ObjPerst.h"

namespace {

class Tec1350Test : public Tec1350Home {};

// IFNULL turns an empty poll type or area into '' and an empty date into the text 'null', so every
// field position stays in the joined row.
QString header1350Row(int id)
{
    return QStringLiteral("SELECT IFNULL(\"Poll Type\", '') || '|' || IFNULL(\"Polled Area\", '') || '|' || IFNULL(\"Ecr Date\", 'null') || '|' "
                          "|| \"Z Counter\" || '|' || \"Misc Info 1\" || '|' || \"Misc Info 2\" || '|' || \"Misc Info 3\" "
                          "|| '|' || \"Misc Data 2\" || '|' || \"EcrRptClass\" FROM AllPolls WHERE \"Poll Id\" = %1")
        .arg(id);
}

} // namespace

TEST_F(Tec1350Test, TheHeaderBlockFillsThePollRow)
{
    struct Case {
        Header1350 header;
        const char* row; // type|area|date|Z|info 1|info 2|info 3|data 2|class
        bool logged = false;
    };
    // The request letter picks type and area: '1' is X area 1, '3' Z area 1, 'A' X area 2 and 'C'
    // Z area 2, while 'B' stores neither. Two-digit years 24 and 89 become 20xx, and 90 and 99
    // become 19xx.
    const Case cases[] = {
        {{'C', 24, 3, 5, 7, 42}, "Z|AREA 2|2024-03-05|42|1234|200|7|Stand Alone Register|tEcrRptTec1350Dept"},
        {{'1', 99, 12, 31, 7, 42}, "X|AREA 1|1999-12-31|42|1234|200|7|Stand Alone Register|tEcrRptTec1350Dept"},
        {{'3', 0, 0x13, 0, 7, 42}, "Z|AREA 1|2000-01-01|42|1234|200|7|Stand Alone Register|tEcrRptTec1350Dept"},
        {{'A', 89, 2, 28, 7, 42}, "X|AREA 2|2089-02-28|42|1234|200|7|Stand Alone Register|tEcrRptTec1350Dept"},
        {{'B', 90, 1, 9, 7, 42}, "||1990-01-09|42|1234|200|7|Stand Alone Register|tEcrRptTec1350Dept"},
        // 31 April: no such day. The poll stays, without its date.
        {{'3', 24, 4, 31, 7, 42}, "Z|AREA 1|null|42|1234|200|7|Stand Alone Register|tEcrRptTec1350Dept", true},
    };
    auto& dept = report1350<tEcrRptTec1350Dept>(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const int id = save1350(dept, poll1350(c.header, {}));
        ASSERT_GT(id, 0);
        QStringList row = rows(header1350Row(id));
        ASSERT_EQ(row.size(), 1);
        // Only the date part is compared; the stored time of midnight is stripped off.
        row[0].replace(QStringLiteral(" 00:00:00.000"), QString());
        EXPECT_EQ(row[0].toStdString(), c.row);
        // Only the April 31 case adds a log entry, and each earlier case expects an empty log.
        EXPECT_EQ(dept.SaveLog.size(), c.logged ? 1 : 0);
    }
    // The message names the last poll saved, which is the invalid-date case.
    EXPECT_EQ(dept.SaveLog.value(0), QStringLiteral("Poll %1: the register's date 2024-04-31 does not exist; "
                                                    "\"Ecr Date\" is left empty.")
                                         .arg(dept.PollId));
}

TEST_F(Tec1350Test, TheEndBlockSetsTheZCounterOfAResetOnly)
{
    auto& dept = report1350<tEcrRptTec1350Dept>();
    for (int mode : {0, 1}) {
        dept.SetOpt(2, mode);
        // The end block carries 43. In reset mode (1) it replaces the header's Z counter of 42,
        // while a read keeps 42.
        const int id = save1350(dept, poll1350({}, {}, 43));
        EXPECT_EQ(zCounter(id), mode == 1 ? 43 : 42) << mode;
    }
    // A "$" block of a replay without its header touches no earlier poll.
    const int before = dept.PollId;
    QByteArray unmarked = header1350({});
    // Byte 4 is the marker; '0' there makes this header block unrecognised, so the replay has no
    // poll of its own.
    unmarked[4] = '0';
    // The save returns 0 for no poll, and the end block's 99 is written nowhere: the poll saved
    // before still reads 43.
    EXPECT_EQ(save1350(dept, {block1350({}), unmarked, end1350(99)}), 0);
    EXPECT_EQ(zCounter(before), 43);
}

TEST_F(Tec1350Test, BlockLengthsAreCheckedByTheRecordRule)
{
    auto& dept = report1350<tEcrRptTec1350Dept>();
    struct Case {
        int records;
        int extraBytes;
        const char* error; // nullptr: stored
    };
    // Department records are 16 bytes, and a block allows 224. So 14 records fit exactly, 15 give
    // 240, and one record with 3 extra bytes gives 19.
    const Case cases[] = {
        {14, 0, nullptr},
        {15, 0, "Block Size Mismatch, got: 240  expecting: 224"},
        {1, 3, "Block Size Mismatch, got: 19  expecting: 224"},
        {0, -1, "Block Size Mismatch, got: 9999  expecting: 224"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        QList<QByteArray> recs;
        for (int i = 0; i < c.records; ++i)
            recs << deptHeader1350(3, i + 1);
        QByteArray data = block1350(recs);
        // Extra bytes go inside the block at offset 25, and a negative count cuts bytes off its
        // end.
        if (c.extraBytes > 0)
            data.insert(25, QByteArray(c.extraBytes, '\0'));
        else if (c.extraBytes < 0)
            data.chop(-c.extraBytes);
        if (c.error) {
            const QStringList before = rows(QStringLiteral("SELECT COUNT(*) FROM tEcrRptTec1350Dept"));
            try {
                dept.SaveFromWorkFile(writeFile(poll1350({}, {data})));
                ADD_FAILURE() << "no error";
            } catch (const ERecMismatch& e) {
                EXPECT_EQ(e.Message().toStdString(), c.error);
            }
            // A failed save leaves PollId at 0 and adds no rows to the table.
            EXPECT_EQ(dept.PollId, 0);
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM tEcrRptTec1350Dept")), before);
        } else {
            const int id = save1350(dept, poll1350({}, {data}));
            EXPECT_EQ(of(QStringLiteral("SELECT COUNT(*) FROM tEcrRptTec1350Dept WHERE \"Poll Id\" = %1"), id),
                      QStringList{"14"});
        }
    }
}

TEST_F(Tec1350Test, BlocksWithoutTheMarkerAndTheFirstTwoBlocksGiveNoRows)
{
    auto& plu = report1350<tEcrRptTec1350PLU>();
    QByteArray unmarked = block1350({keyHeader1350(77), data1350(100, 100)});
    unmarked[4] = '0';
    QByteArray block1 = block1350({keyHeader1350(5), data1350(100, 100)});
    // The block before the header and the header block itself give no rows, and the unmarked block
    // is skipped. Only the last block's data record is stored.
    const int id = save1350(plu, {block1, header1350({}), unmarked, block1350({keyHeader1350(9), data1350(250, 300)})});
    EXPECT_EQ(of(QStringLiteral("SELECT \"Number\" || ' ' || \"Code\" || ' ' || \"Amt\" || ' ' || \"Item\" FROM "
                                "tEcrRptTec1350PLU WHERE \"Poll Id\" = %1"),
                 id),
              QStringList{"16 9 2.5 3.0"});
}

TEST_F(Tec1350Test, AHeaderBlockTooShortForItsFieldsFailsTheSave)
{
    auto& dept = report1350<tEcrRptTec1350Dept>();
    QByteArray shortHeader = header1350({}).left(20);
    try {
        dept.SaveFromWorkFile(writeFile({block1350({}), shortHeader}));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // A header block needs at least 28 bytes to be read, so a 20-byte header fails the save
        // and no poll is kept.
        EXPECT_EQ(e.Message(), "The report's header block is 20 bytes long; it needs at least 28.");
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AllPolls")), QStringList{"0"});
}

TEST_F(Tec1350Test, DepartmentRecordsAreRowsOfTheirKind)
{
    auto& dept = report1350<tEcrRptTec1350Dept>();
    const QByteArray customers = typed1350('1', {{1, QByteArray(1, char(0xFE))}, {12, bcd(4, true, 37)}});
    // A group record's amount is the 5 bytes from 6; the 6-byte field at 5 is not it.
    const QByteArray groupData = typed1350('1', {{5, QByteArray(1, char(0x99))}, {6, bcd(5, true, -1250)},
                                                 {11, bcd(5, true, 350)}});
    const QByteArray thirdCount = typed1350('1', {{4, QByteArray(1, char(0x8D))}, {6, bcd(5, true, 5)}});
    const QByteArray thirdData = typed1350('1', {{4, QByteArray(1, char(0x8E))}, {11, bcd(5, true, 250)}});
    // Amounts are BCD in hundredths: 123456 reads 1234.56. Rows are numbered 14 apart per block,
    // so the first block's 27..29 become 41.. in the second.
    const int id = save1350(dept, poll1350({}, {block1350({deptHeader1350(3, 12), customers, data1350(123456, 1250)}),
                                                block1350({deptHeader1350(2, 4), groupData, deptHeader1350(0x70, 9),
                                                           thirdCount, thirdData, typed1350('7', {})})}));
    // A group record's -1250 reads -12.5, and the final '7' record gets a row with no Data Type.
    EXPECT_EQ(of(QStringLiteral("SELECT \"Number\" || '|' || IFNULL(\"Code\", '') || '|' || IFNULL(\"GS Count\", '') "
                                "|| '|' || IFNULL(\"DP Amount\", '') || '|' || IFNULL(\"DP Count\", '') || '|' || "
                                "IFNULL(\"Data Type\", '') FROM tEcrRptTec1350Dept WHERE \"Poll Id\" = %1 ORDER BY "
                                "\"Number\""),
                 id),
              (QStringList{"27|||||0", "28|||||0", "29|12|37|1234.56|12|1", "41|||||0", "42|4||-12.5|4|2",
                           "43|||||0", "44|||||0", "45|9||5.0|2|3", "46|||||"}));
}

TEST_F(Tec1350Test, KeyedRecordsTakeTheirHeaderAcrossBlocksButNotAcrossPolls)
{
    auto& plu = report1350<tEcrRptTec1350PLU>();
    // Each data record takes the last key header read, even when it lies in an earlier block. Item
    // counts are hundredths too: 100 reads 1.0.
    const int first = save1350(plu, poll1350({}, {block1350({keyHeader1350(123), data1350(150, 100),
                                                             data1350(0, 200), keyHeader1350(456)}),
                                                  block1350({data1350(-75, 100)})}));
    const QString sql = QStringLiteral("SELECT \"Number\" || ' ' || \"Code\" || ' ' || \"Amt\" || ' ' || \"Item\" "
                                       "FROM tEcrRptTec1350PLU WHERE \"Poll Id\" = %1 ORDER BY \"Number\"");
    // Numbers advance 14 per block: the second block's first record is 15, fourteen after the
    // first block's record 1.
    EXPECT_EQ(of(sql, first), (QStringList{"2 123 1.5 1.0", "3 123 0.0 2.0", "15 456 -0.75 1.0"}));
    // The next poll starts with a data record: it has no PLU of its own yet.
    const int second = save1350(plu, poll1350({}, {block1350({data1350(999, 100), keyHeader1350(7), data1350(1, 100)})}));
    // The leading record with amount 999 has no key header yet in this poll and is not stored; the
    // key of 456 from the poll before is not reused.
    EXPECT_EQ(of(sql, second), QStringList{"3 7 0.01 1.0"});

    auto& hourly = report1350<tEcrRptTec1350Hourly>();
    const QByteArray slot = typed1350('1', {{5, bcd(6, true, 4550)}, {12, bcd(4, true, 6)}});
    // The first slot precedes any hour and is dropped. 1330 reads 13:30, and 2460 is no valid
    // time, so the slot after it is dropped and logged. 4550 reads 45.5.
    const int id = save1350(hourly, poll1350({}, {block1350({slot, keyHeader1350(1330), slot, keyHeader1350(2460), slot})}));
    EXPECT_EQ(of(QStringLiteral("SELECT \"Number\" || ' ' || \"Code\" || ' ' || \"Amt\" || ' ' || \"Cust Cnt\" FROM "
                                "tEcrRptTec1350Hourly WHERE \"Poll Id\" = %1"),
                 id),
              QStringList{"3 13:30:00.000 45.5 6"});
    EXPECT_EQ(hourly.SaveLog, QStringList{QStringLiteral("Poll %1: the hour 2460 in block 3 is no time of day; its "
                                                         "records are not stored.")
                                              .arg(id)});
}

TEST_F(Tec1350Test, PluByDepartmentTakesTheLinkedDepartmentFromThePluProgram)
{
    programTable("tEcrPrgTec1350PLU",
                 {{"Code", FieldType::Long}, {"Link Dept", FieldType::Long}, {"Name", FieldType::Alpha}},
                 {{123, 4, "APPLES"}, {456, 9, "PEARS"}});
    auto& plu = report1350<tEcrRptTec1350PLUByDept>();
    EXPECT_EQ(plu.RptName(), "PLU By Dept");
    EXPECT_EQ(report1350<tEcrRptTec1350PLU>().RptName(), "PLU");
    const int id = save1350(plu, poll1350({}, {block1350({keyHeader1350(456), data1350(100, 100), keyHeader1350(123),
                                                          data1350(200, 100), keyHeader1350(77), data1350(300, 100)})}));
    // Link Dept comes from the PLU program table; code 77 is not in it and gets 0.
    EXPECT_EQ(of(QStringLiteral("SELECT \"Link Dept\" || ' ' || \"Number\" || ' ' || \"Code\" FROM "
                                "tEcrRptTec1350PLUByDept WHERE \"Poll Id\" = %1 ORDER BY \"Link Dept\", \"Number\""),
                 id),
              (QStringList{"0 6 77", "4 4 123", "9 2 456"}));
}

namespace {

// A financial work area of `bytes` with total items at their offsets.
QByteArray financialArea1350(int bytes, std::initializer_list<std::pair<int, QByteArray>> items)
{
    // The area starts as all zeros, and each item overwrites its bytes at its offset.
    QByteArray area = zeros(bytes);
    for (const auto& [at, item] : items)
        area.replace(at, item.size(), item);
    return area;
}

// The area cut into data blocks of 224 bytes each.
QList<QByteArray> areaBlocks1350(const QByteArray& area)
{
    QList<QByteArray> out;
    // Cuts 224-byte slices: 1344 bytes make 6 blocks and 1120 make 5, and a last slice may be
    // shorter.
    for (int at = 0; at < area.size(); at += 224)
        out << block1350({area.mid(at, 224)});
    return out;
}

QByteArray grandTotal1350(int64_t amount)
{
    // 5 zero bytes, a 9-byte BCD amount and a 2-byte BCD field make 16 bytes, the same width as a
    // total item. 123456789012 reads 1234567890.12.
    return zeros(5) + bcd(9, true, amount) + bcd(2, true, 0);
}

const char* const kFinancialRow1350 =
    "SELECT IFNULL(\"GT Amount\", 'null') || '|' || IFNULL(\"GS Amount\", 'null') || '|' || IFNULL(\"GS Count\", "
    "'null') || '|' || IFNULL(\"NS Count\", 'null') || '|' || IFNULL(\"Ex Gst Amount\", 'null') || '|' || "
    "IFNULL(\"Check Id Amount\", 'null') || '|' || IFNULL(\"Cash Id Amount\", 'null') || '|' || IFNULL(\"GST Ex "
    "Amount\", 'null') || '|' || IFNULL(\"Vali Count\", 'null') FROM tEcrRptTec1350Financial WHERE \"Poll Id\" = %1";

} // namespace

TEST_F(Tec1350Test, TheFinancialRowIsReadFromTheGatheredBlocks)
{
    auto& fin = report1350<tEcrRptTec1350Financial>(0);
    // Daily offsets map items to columns. At 32, -5000 and 250 read GS -50.0 and 2.5; at 176, 77
    // reads Ex Gst 0.77; and the count 7 at 1168 reads Vali Count 7.
    const QByteArray daily = financialArea1350(
        1344, {{0, grandTotal1350(123456789012)}, {32, totalItem(-5000, 250)}, {80, totalItem(100, 350)},
               {176, totalItem(77, 0)}, {432, totalItem(1999, 0)}, {448, totalItem(300, 2)},
               {960, totalItem(88, 0)}, {1168, totalItem(0, 7)}});
    const QList<QByteArray> blocks = areaBlocks1350(daily);
    ASSERT_EQ(blocks.size(), 6);
    // One row, at block 8: its blocks 3 to 8 make it.
    const int id = save1350(fin, poll1350({}, blocks));
    EXPECT_EQ(of(QLatin1String(kFinancialRow1350), id),
              QStringList{"1234567890.12|-50.0|2.5|4|0.77|3.0|19.99|0.88|7"});
    // A poll that ends before block 8 keeps its header row and has no row.
    const int cut = save1350(fin, poll1350({}, blocks.mid(0, 5)));
    EXPECT_GT(cut, 0);
    // Five data blocks end before block 8, so the poll keeps its header row but no financial row.
    EXPECT_EQ(of(QStringLiteral("SELECT COUNT(*) FROM tEcrRptTec1350Financial WHERE \"Poll Id\" = %1"), cut),
              QStringList{"0"});

    // A periodic poll: row at block 7, without the daily-only totals.
    fin.SetOpt(1, 1);
    // The periodic area has its own offsets: GS sits at 0 rather than 32, and it is 1120 bytes, or
    // 5 blocks, ending at block 7.
    const QByteArray periodic = financialArea1350(1120, {{0, totalItem(4200, 100)}, {144, totalItem(12, 0)},
                                                         {400, totalItem(500, 0)}, {784, totalItem(33, 0)}});
    const int pid = save1350(fin, poll1350({'C'}, areaBlocks1350(periodic)));
    // Grand total, Check Id and Validation are daily-only and stay null in a periodic row.
    EXPECT_EQ(of(QLatin1String(kFinancialRow1350), pid), QStringList{"null|42.0|1.0|0|0.12|null|5.0|0.33|null"});
}

TEST_F(Tec1350Test, AShortFinancialBlockCarriesNoEarlierPollsBytes)
{
    auto& fin = report1350<tEcrRptTec1350Financial>(0);
    // 1120 = 5 × 224, so the item there opens the sixth data block, block 8 of the poll, and
    // Vali's count sits 48 bytes into that block.
    const QList<QByteArray> full = areaBlocks1350(financialArea1350(1344, {{1168, totalItem(0, 7)}, {1120, totalItem(5, 0)}}));
    save1350(fin, poll1350({}, full));
    // Block 8 of the next poll holds one item only: the rest of its slice is empty.
    QList<QByteArray> next = full.mid(0, 5);
    // The new block 8 holds one 16-byte item: Cur03 reads 0.06 and Vali reads 0, not the 7 from
    // the poll before.
    next << block1350({totalItem(6, 0)});
    const int id = save1350(fin, poll1350({}, next));
    EXPECT_EQ(of(QStringLiteral("SELECT \"Cur03 Amount\" || '|' || \"Vali Count\" FROM tEcrRptTec1350Financial "
                                "WHERE \"Poll Id\" = %1"),
                 id),
              QStringList{"0.06|0"});
}

TEST_F(Tec1350Test, ClerkRowsDailyFromTwoBlocksPeriodicOneABlock)
{
    // Block 3: clerk code at 4, then the items from 16; block 4 holds the rest.
    const auto clerkBlock = [](int code, int64_t gs, int64_t neg2) {
        QByteArray area = zeros(448);
        // The clerk code is a 1-byte BCD at offset 4 of the 448-byte, two-block area.
        area[4] = bcd(1, false, code)[0];
        area.replace(16, 16, totalItem(gs, 250));
        // Offset 16 + 13 × 16 = 224 is the first byte of the second slice, block 4.
        area.replace(16 + 13 * 16, 16, totalItem(neg2, 0)); // daily Neg2, in block 4
        return QList<QByteArray>{block1350({area.left(224)}), block1350({area.mid(224)})};
    };
    const QString sql = QStringLiteral("SELECT \"Number\" || '|' || \"Code\" || '|' || \"GS Amount\" || '|' || "
                                       "\"GS Count\" || '|' || IFNULL(\"Neg2 Amount\", 'null') FROM "
                                       "tEcrRptTec1350Clerk WHERE \"Poll Id\" = %1 ORDER BY \"Number\"");
    auto& clerk = report1350<tEcrRptTec1350Clerk>(0);
    const int daily = save1350(clerk, poll1350({}, clerkBlock(3, 1500, 725)));
    // A daily clerk row is made from blocks 3 and 4 together: GS 1500 reads 15.0, 250 reads 2.5,
    // and Neg2 725 reads 7.25.
    EXPECT_EQ(of(sql, daily), QStringList{"2|3|15.0|2.5|7.25"});

    clerk.SetOpt(1, 1);
    const QList<QByteArray> one = clerkBlock(4, 2000, 0), two = clerkBlock(6, 3000, 0);
    // A periodic poll takes one block per clerk, so two first halves give two rows. Neg2, which
    // lives in the second half, reads 0.0.
    const int periodic = save1350(clerk, poll1350({'C'}, {one[0], two[0]}));
    EXPECT_EQ(of(sql, periodic), (QStringList{"1|4|20.0|2.5|0.0", "2|6|30.0|2.5|0.0"}));
}

TEST_F(Tec1350Test, AMediaPollIsOneRowFromItsFirstRecord)
{
    const auto mediaBlock = [](int64_t first, int64_t cur4Count) {
        QByteArray r;
        for (int k = 0; k < 11; ++k)
            r += totalItem(k == 0 ? first : k * 100, k == 10 ? cur4Count : k);
        return block1350({r});
    };
    ASSERT_EQ(mediaBlock(0, 0).size(), 204);
    auto& media = report1350<tEcrRptTec1350Media>(0, 0);
    // Only the first block is read: 12345 reads 123.45, item 1's 100 reads 1.0, and the count 9 is
    // kept. The second block adds no row.
    const int id = save1350(media, poll1350({'1'}, {mediaBlock(12345, 9), mediaBlock(1, 1)}));
    EXPECT_EQ(of(QStringLiteral("SELECT \"Media Amount\" || '|' || \"Cash Id Amount\" || '|' || \"Cur4 Count\" FROM "
                                "tEcrRptTec1350Media WHERE \"Poll Id\" = %1"),
                 id),
              QStringList{"123.45|1.0|9"});
}

TEST_F(Tec1350Test, TheTypesAreRealRowsWithTheirCodesAndLetters)
{
    struct Case {
        const char* cls;
        const char* name;
        const char* code;
        const char* form;
        const char* dialog;
    };
    const Case cases[] = {
        {"tEcrRptTec1350Clerk", "Clerk", "\x0A", "TQrEcrRptTec1350Clerk", "TfmEcrRptOptTec1350Clerk"},
        {"tEcrRptTec1350Dept", "Dept", "\x03", "TQrEcrRptTec1350Dept", "TfmEcrRptOptTec1350"},
        {"tEcrRptTec1350Financial", "Financial", "\x07", "TQrEcrRptTec1350Financial", "TfmEcrRptOptTec1350"},
        {"tEcrRptTec1350Hourly", "Hourly", "\x06", "TQrEcrRptTec1350Hourly", "TfmEcrRptOptTec1350"},
        {"tEcrRptTec1350Media", "Media", ")", "TQrEcrRptTec1350Media", "TfmEcrRptOptTec1350"},
        {"tEcrRptTec1350PLU", "PLU", "\x05", "TQrEcrRptTec1350PLU", "TfmEcrRptOptTec1350PLU"},
        {"tEcrRptTec1350PLUByDept", "PLU By Dept", "\x05", "TQrEcrRptTec1350PLUByDept", "TfmEcrRptOptTec1350PLU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        auto* r = Report<tEcrRptTec1350>(QLatin1String(c.cls));
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(IsCatalogueClass(QLatin1String(c.cls)));
        EXPECT_EQ(r->RptName(), c.name);
        // Each type has its request code: PLU and PLU By Dept share one, and Media's is a
        // printable character.
        EXPECT_EQ(r->GetTecRptCode(), QLatin1String(c.code));
        ASSERT_NE(r->GetQrClass(), nullptr);
        EXPECT_EQ(r->GetQrClass()->ClassName(), c.form);
        ASSERT_NE(r->GetOptFrmClass(), nullptr);
        EXPECT_EQ(r->GetOptFrmClass()->ClassName(), c.dialog);
        const QStringList letters = {"1", "3", "A", "C"};
        for (int i = 0; i < 4; ++i) {
            // i runs through area i / 2 and mode i % 2, so the letters follow area 1 X, area 1 Z,
            // area 2 X, area 2 Z.
            r->SetOpt(1, i / 2);
            r->SetOpt(2, i % 2);
            EXPECT_EQ(r->RequestLetter(), letters[i]);
        }
        // Copies keep their class and options through the stream.
        std::unique_ptr<TObject> copy = CloneObject(r, StreamedEcrKey, model.get());
        EXPECT_EQ(copy->ClassName(), c.cls);
        // The last loop pass set option 1 to 1, so the streamed copy must also read 1.
        EXPECT_EQ(As<tEcrRpt>(copy.get())->GetOpt(1), 1);
    }
    // The department report is consolidated by its lists.
    auto& dept = report1350<tEcrRptTec1350Dept>();
    // Department rows are consolidated by Data Type and Code, with the GS count, amount and count
    // summed.
    EXPECT_EQ(dept.SQLGroupList, (QStringList{"Data Type", "Code"}));
    EXPECT_EQ(dept.SQLSumFieldsList, (QStringList{"GS Count", "DP Amount", "DP Count"}));
    EXPECT_EQ(dept.SQLFieldsList, (QStringList{"Code", "GS Count", "DP Amount", "DP Count", "Data Type"}));
}
