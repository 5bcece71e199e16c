// The TEC report base and the department report: block files replayed into
// the poll table and the report table, the field readers, the poll header,
// the block size check, and the replayed poll printed.

#include "EcrReportForms.h"
#include "EcrRptOptFrmU.h"
#include "EcrRptQr.h"
#include "EcrRptTec.h"
#include "EcrRptTecDeptQr.h"
#include "GlobalValues.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "TecReportHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTemporaryDir>

namespace {


using TecReportTest = TecReportHome<tEcrRptTecDept>;


} // namespace

TEST_F(TecReportTest, DepartmentPollReplaysIntoItsHeaderAndRows)
{
    // Option 3 on, with bits 1, 3 and 10 of option 7 (2 + 8 + 1024), makes the register list
    // Master, 3 and 10. It is stored below as Misc Data 2, with three spaces after each name.
    rpt->SetOpt(3, 1);
    rpt->SetOpt(7, 2 + 8 + 1024);
    rpt->SaveFromWorkFile(writeFile(departmentPoll(4321)));
    ASSERT_NE(rpt->PollId, 0);
    // SaveLog gathers warnings such as an impossible register date, so a well-formed poll leaves
    // it empty.
    EXPECT_TRUE(rpt->SaveLog.isEmpty()) << rpt->SaveLog.join('\n').toStdString();

    EXPECT_EQ(rows("SELECT count(*) FROM AllPolls"), QStringList{"1"});
    // OpenAllPolls hands back one shared cursor, so it is positioned with Locate before each read.
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {rpt->PollId}));
    const auto f = [&](const char* name) { return polls.FieldByName(name).AsString(); };
    EXPECT_EQ(f("EcrRptClass"), "tEcrRptTecDept");
    EXPECT_EQ(f("Report Name"), "Department");
    EXPECT_EQ(f("EcrClass"), "tEcrTecFs1650");
    EXPECT_EQ(f("Machine Id"), "REG-01");
    EXPECT_EQ(polls.FieldByName("Ecr Date").AsDateTime(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(f("Poll Type"), "X") << "R: a periodic read";
    EXPECT_EQ(f("Polled Area"), "AREA 2");
    EXPECT_EQ(polls.FieldByName("Z Counter").AsInteger(), 4321) << "the end block's counter";
    EXPECT_EQ(polls.FieldByName("Misc Info 1").AsInteger(), 123);
    EXPECT_EQ(polls.FieldByName("Misc Info 2").AsInteger(), 200);
    EXPECT_EQ(polls.FieldByName("Misc Info 3").AsInteger(), 4);
    // Bytes 16 to 39 up to the first zero byte (the register number's).
    EXPECT_EQ(polls.FieldByName("Misc Data 1").AsBytes(),
              QByteArray("ABCD") + bcd(2, false, 2024) + bcd(1, false, 3) + bcd(1, false, 5) + "EFG");
    EXPECT_EQ(f("Misc Data 2"), "Master   3   10   ");
    EXPECT_TRUE(polls.FieldByName("Misc Data 3").IsNull());

    // One row per record, numbered from 13 in the poll; the code follows the
    // last department or group line.
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Number\" || ' ' || \"Code\" || ' ' || \"Data Type\" FROM tEcrRptTecDept "
                                  "WHERE \"Poll Id\" = %1 ORDER BY \"Number\"")
                       .arg(rpt->PollId)),
              (QStringList{"13 5 0", "14 5 3", "15 5 1", "16 5 2", "17 5 7", "18 5 8", "19 7 0", "20 7 3", "27 1007 9",
                           "28 1007 10", "29 1007 11", "30 1007 13"}));
    TableCursor t(Data(), "tEcrRptTecDept");
    t.Open();
    // FindKey here takes the poll id, the record number and the code, in that order, so each
    // lookup below names one record of the poll.
    ASSERT_TRUE(t.FindKey({rpt->PollId, 13, 5}));
    EXPECT_DOUBLE_EQ(t.FieldByName("GS Amount").AsFloat(), 1234.56);
    EXPECT_DOUBLE_EQ(t.FieldByName("GS Count").AsFloat(), 3.0) << "GS count in hundredths";
    ASSERT_TRUE(t.FindKey({rpt->PollId, 14, 5}));
    EXPECT_DOUBLE_EQ(t.FieldByName("RTN Amount").AsFloat(), -12.5);
    ASSERT_TRUE(t.FindKey({rpt->PollId, 15, 5}));
    // Record 15, of data type 1, fills GS2 Count only; its GS Amount stays null rather than 0.
    EXPECT_TRUE(t.FieldByName("GS Amount").IsNull());
    EXPECT_EQ(t.FieldByName("GS2 Count").AsInteger(), 7);
    ASSERT_TRUE(t.FindKey({rpt->PollId, 16, 5}));
    EXPECT_EQ(t.FieldByName("Disc Count").AsInteger(), 123) << "123.45 kept whole in a long integer field";
    ASSERT_TRUE(t.FindKey({rpt->PollId, 27, 1007}));
    EXPECT_EQ(t.FieldByName("GP Code").AsInteger(), 7);
    ASSERT_TRUE(t.FindKey({rpt->PollId, 29, 1007}));
    EXPECT_EQ(t.FieldByName("MGP Code").AsInteger(), 3);
    ASSERT_TRUE(t.FindKey({rpt->PollId, 30, 1007}));
    EXPECT_EQ(t.FieldByName("Reset Amount").AsInteger(), 2) << "2.50 rounds half to even";
    EXPECT_EQ(t.FieldByName("Reset Count").AsInteger(), 9);
}

// A data block wraps its records in 33 bytes of frame. The inserted byte turns this block's 64
// bytes of records (four of 16) into 65. The 224 in the message is the full records part, 14
// records of 16 bytes.
TEST_F(TecReportTest, BlockOfTheWrongSizeLeavesNoPoll)
{
    QList<QByteArray> blocks = departmentPoll(1);
    blocks[2].insert(30, '\0'); // one byte too many
    try {
        rpt->SaveFromWorkFile(writeFile(blocks));
        FAIL() << "no mismatch";
    } catch (const ERecMismatch& e) {
        EXPECT_EQ(e.Message(), "Block Size Mismatch, got: 65  expecting: 224");
    }
    // The failed replay also drops the header it had already taken, leaving no poll id and no row
    // in either table.
    EXPECT_EQ(rpt->PollId, 0);
    EXPECT_EQ(rows("SELECT count(*) FROM AllPolls"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM tEcrRptTecDept"), QStringList{"0"});

    // 34 bytes: one byte of records.
    try {
        // A block of 34 bytes leaves 34 - 33 = 1 byte of records, which is the figure named in the
        // message.
        rpt->SaveFromWorkFile(writeFile({headerBlock({}), QByteArray(34, '1')}));
        FAIL() << "no mismatch";
    } catch (const ERecMismatch& e) {
        EXPECT_EQ(e.Message(), "Block Size Mismatch, got: 1  expecting: 224");
    }
    EXPECT_EQ(rows("SELECT count(*) FROM AllPolls"), QStringList{"0"});
}

// The second poll's records are numbered 13 to 16 in order, counting the two unknown ones even
// though they store nothing, so department 6 lands at 16. The returns line has no department line
// before it in this poll, so it gets code 0 rather than the first poll's 5.
TEST_F(TecReportTest, EachPollStartsAfreshAndSkipsUnknownRecords)
{
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock({dept(5, 100, 100)})}));
    const int first = rpt->PollId;
    // A returns line before any department line, and two records of no known
    // kind (which would repeat one key if they were stored).
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), dataBlock({record('1', 0, 'c', 100, 100), record('9', 0, 0, 1, 1),
                                                                 record('9', 0, 0, 2, 2), dept(6, 1, 1)})}));
    ASSERT_NE(rpt->PollId, first);
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Number\" || ' ' || \"Code\" || ' ' || \"Data Type\" FROM tEcrRptTecDept "
                                  "WHERE \"Poll Id\" = %1 ORDER BY \"Number\"")
                       .arg(rpt->PollId)),
              (QStringList{"13 0 3", "16 6 0"}))
        << "the code of the last poll does not carry over";
}

// Each case replays a poll made of the header block alone under options 2, 1 and 7. All three are
// set in every case because options stay on the report from one iteration to the next.
TEST_F(TecReportTest, HeaderRulesForTypeAreaAndDate)
{
    struct Case {
        char letter;
        int mode, area, regs; // options 2, 1, 7
        Header date;
        const char* type;
        const char* polled;
        QVariant ecrDate; // null: left empty
    };
    const Case cases[] = {
        {'R', 1, 0, 2, {'R', 2024, 3, 5}, "X", "AREA 2", EncodeDate(2024, 3, 5)}, // the echoed letter wins
        {'V', 0, 0, 2, {'V', 0, 0, 0}, "Z", "AREA 2", EncodeDate(1, 1, 1)},
        {'X', 0, 0, 2, {'X', 0, 13, 0}, "X", "AREA 1", EncodeDate(1, 1, 1)},
        {'?', 1, 0, 3, {'?', 2023, 4, 32}, "Z", "AREA 3", EncodeDate(2023, 4, 1)},
        {'?', 0, 1, 3, {'?', 2023, 4, 30}, "X", "AREA 4", EncodeDate(2023, 4, 30)},
        {'?', 0, 1, 2, {'?', 2023, 4, 30}, "X", "X", EncodeDate(2023, 4, 30)}, // no area rule: the type
        {'Z', 0, 0, 2, {'Z', 1998, 2, 30}, "Z", "AREA 1", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + c.polled);
        rpt->SetOpt(2, c.mode);
        rpt->SetOpt(1, c.area);
        rpt->SetOpt(7, c.regs);
        // The header's date fields come from the case, and its letter is overwritten with the
        // case's letter.
        Header h = c.date;
        h.letter = c.letter;
        rpt->SaveFromWorkFile(writeFile({headerBlock(h)}));
        ASSERT_NE(rpt->PollId, 0) << "the poll is kept";
        TableCursor& polls = tEcrRpt::OpenAllPolls();
        ASSERT_TRUE(polls.Locate("Poll Id", {rpt->PollId}));
        EXPECT_EQ(polls.FieldByName("Poll Type").AsString(), c.type);
        EXPECT_EQ(polls.FieldByName("Polled Area").AsString(), c.polled);
        // A null expected date marks 1998-02-30, which does not exist: the date column stays null
        // and SaveLog carries one line naming the poll. By contrast, 2023-04-32 in another case is
        // still stored, as 2023-04-01.
        if (c.ecrDate.isNull()) {
            EXPECT_TRUE(polls.FieldByName("Ecr Date").IsNull());
            EXPECT_EQ(rpt->SaveLog, QStringList{QStringLiteral("Poll %1: the register's date 1998-02-30 does not "
                                                               "exist; \"Ecr Date\" is left empty.")
                                                    .arg(rpt->PollId)});
        } else {
            EXPECT_DOUBLE_EQ(polls.FieldByName("Ecr Date").AsDateTime(), c.ecrDate.toDouble());
        }
    }
}

TEST_F(TecReportTest, ClearDataOnlyStoresNothingAndForeignBlocksAreIgnored)
{
    // Mode 1 with option 5 set is the reset that only clears the register's data: the replay
    // stores neither a poll nor rows, and PollId stays 0.
    rpt->SetOpt(2, 1);
    rpt->SetOpt(5, 1);
    rpt->SaveFromWorkFile(writeFile(departmentPoll(1)));
    EXPECT_EQ(rpt->PollId, 0);
    EXPECT_EQ(rows("SELECT count(*) FROM AllPolls"), QStringList{"0"});

    rpt->SetOpt(5, 0);
    QByteArray foreign = dataBlock({dept(9, 1, 1)}, 'E', 77);
    // Byte 4 set to '0' marks the block as not report data, so its 'E' kind and Z counter 77 are
    // not taken. BlockKind keeps 'X' from the block after it, and only department 8 is stored.
    foreign[4] = '0';
    rpt->SaveFromWorkFile(writeFile({headerBlock({}), foreign, dataBlock({dept(8, 1, 1)}, 'X')}));
    EXPECT_EQ(rpt->BlockKind, "X") << "the ignored block left no trace";
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Code\" FROM tEcrRptTecDept WHERE \"Poll Id\" = %1").arg(rpt->PollId)),
              QStringList{"8"});

    // Records whose header block was not report data belong to no poll: the
    // replay fails and keeps nothing.
    QByteArray noHeader = headerBlock({});
    // The same byte on the header block leaves the data block after it with no poll to belong to,
    // so the replay throws and names block 2.
    noHeader[4] = '0';
    try {
        rpt->SaveFromWorkFile(writeFile({noHeader, dataBlock({dept(8, 1, 1)})}));
        FAIL() << "records without a header were taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Report data in block 2 came without the report's header block.");
    }
    EXPECT_EQ(rows("SELECT count(*) FROM tEcrRptTecDept WHERE \"Poll Id\" = 0"), QStringList{"0"});

    // A poll of one block whose kind is "E": the whole header, no records.
    QByteArray only = headerBlock({'X', 2024, 1, 2, 9, 55});
    // Byte 12 is the block kind. Marking the header 'E' makes it the end block as well, so its own
    // Z counter 55 is stored, along with its fifth value as Misc Info 3.
    only[12] = 'E';
    rpt->SaveFromWorkFile(writeFile({only}));
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {rpt->PollId}));
    EXPECT_EQ(polls.FieldByName("Z Counter").AsInteger(), 55);
    EXPECT_EQ(polls.FieldByName("Misc Info 3").AsInteger(), 9);
}

// The end block's Z counter must go to the poll its header opened, found by that poll's id, not to
// whichever row the shared poll cursor stands on.
TEST_F(TecReportTest, EndBlockUpdatesItsOwnPollWhereverThePollTableStands)
{
    // Another poll's header, for the shared poll table to wander to.
    rpt->SaveFromWorkFile(writeFile({headerBlock({'X', 2024, 1, 1, 1, 11})}));
    const int other = rpt->PollId;

    TableCursor rowsTable;
    rpt->OpenRptTable(rowsTable);
    TEcrBlockBuf buf;
    // feed drives ProcessBlock one block at a time. It sets BlockNo and BlockLen on the report and
    // loads the block into one reused buffer, so the shared cursor can be moved between two
    // blocks.
    const auto feed = [&](int blockNo, const QByteArray& block) {
        rpt->BlockNo = blockNo;
        rpt->BlockLen = int32_t(block.size());
        buf.Load(block);
        rpt->ProcessBlock(rowsTable, buf);
    };
    feed(1, headerBlock({'X', 2024, 1, 1, 1, 22}));
    const int mine = rpt->PollId;
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {other})); // a screen moved the shared cursor
    feed(2, dataBlock({}, 'E', 99));
    ASSERT_TRUE(polls.Locate("Poll Id", {mine}));
    EXPECT_EQ(polls.FieldByName("Z Counter").AsInteger(), 99);
    ASSERT_TRUE(polls.Locate("Poll Id", {other}));
    // The other poll keeps its counter 11, since the end block wrote only to the poll its own
    // header opened.
    EXPECT_EQ(polls.FieldByName("Z Counter").AsInteger(), 11);
}

TEST_F(TecReportTest, FieldReadersAndTheRequest)
{
    TEcrBlockBuf b;
    const auto put = [&](int pos, std::initializer_list<int> bytes) {
        for (int v : bytes)
            b[pos++] = uint8_t(v);
    };
    put(0, {0x00, 0x00, 0x00, 0x12, 0x34, 0x5D});
    // The last nibble is the sign: 0xD makes the digits 12345 negative, while 0xC leaves the 100
    // read from 00 00 00 10 0 positive.
    EXPECT_EQ(rpt->BcdNumFromBuf(b, 0, 6, true), -12345);
    put(0, {0x00, 0x00, 0x00, 0x10, 0x0C});
    EXPECT_EQ(rpt->BcdNumFromBuf(b, 0, 5, true), 100);
    put(0, {0x12, 0x3F});
    EXPECT_EQ(rpt->BcdNumFromBuf(b, 0, 2, true), 123) << "only 0xD is negative";
    put(0, {0xFF, 0xFF});
    // Four 0xF nibbles give 15*1000 + 15*100 + 15*10 + 15 = 16665.
    EXPECT_EQ(rpt->BcdNumFromBuf(b, 0, 2, false), 16665) << "nibbles count with their value";
    put(0, {0x24, 0x03, 0x05});
    // The last argument picks the byte order: 0 reads 24 03 05 as year, month, day, and 2 reads it
    // as day, month, year. The year is taken as is, 24 rather than 2024.
    EXPECT_EQ(rpt->DateFromBuf(b, 0, 3, 0), EncodeDate(24, 3, 5)) << "no century";
    EXPECT_EQ(rpt->DateFromBuf(b, 0, 3, 2), EncodeDate(5, 3, 24));
    put(0, {0, 0, 0});
    EXPECT_EQ(rpt->DateFromBuf(b, 0, 3, 0), 0);
    put(0, {'A', 0, 0x7E, 0xFD});
    QString s;
    rpt->StrFromBuf(b, 0, 4, s);
    EXPECT_EQ(s, QString::fromLatin1("A\0~\xFD", 4)) << "copied unchanged";

    struct Letter {
        int area, mode;
        const char* letter;
    };
    // Option 1 chooses between the pairs X/Z and R/V, and option 2 picks the first or second of
    // the pair. The department report's code is "5".
    for (const Letter l : {Letter{0, 0, "X"}, Letter{0, 1, "Z"}, Letter{1, 0, "R"}, Letter{1, 1, "V"}}) {
        rpt->SetOpt(1, l.area);
        rpt->SetOpt(2, l.mode);
        EXPECT_EQ(rpt->RequestLetter() + rpt->TecRptCode(), QLatin1String(l.letter) + QStringLiteral("5"));
    }

    rpt->SetOpt(3, 0);
    rpt->SetOpt(7, 0x1FFFE);
    // With option 3 off the list reads "Stand Alone Register" here, even though option 7 sets bits
    // 1 to 16.
    EXPECT_EQ(rpt->RegisterList(), "Stand Alone Register");
    rpt->SetOpt(3, 1);
    const QString all = rpt->RegisterList();
    // Bits 1 to 16 give 88 characters: "Master   " is 9, "Backup Master   " is 16, registers 3 to
    // 9 take 4 each for 28, and registers 10 to 16 take 5 each for 35.
    EXPECT_EQ(all.size(), 88);
    EXPECT_TRUE(all.startsWith("Master   Backup Master   3   4   "));
    EXPECT_TRUE(all.endsWith("15   16   "));
    rpt->SetOpt(7, 0);
    // With no bits set, the list is empty even with option 3 on.
    EXPECT_EQ(rpt->RegisterList(), "");
}

TEST_F(TecReportTest, DepartmentTypeDeclarations)
{
    EXPECT_EQ(rpt->RptName(), "Department");
    EXPECT_EQ(rpt->RptCode(), 42);
    // 16-byte records, 14 to a block, make up the 224-byte records part that the size check
    // expects.
    EXPECT_EQ(rpt->PrgRecSize(), 16);
    EXPECT_EQ(rpt->CountWidth, 5);
    EXPECT_EQ(rpt->AmountWidth, 6);
    EXPECT_EQ(rpt->GetMaxRecsInBlk(), 14);
    EXPECT_EQ(rpt->GetOptFrmClass()->ClassName(), "TfmEcrRptOptTec");
    EXPECT_EQ(rpt->GetQrClass()->ClassName(), "TQrEcrRptTecDept");
    // Consolidation groups by Code and Data Type and sums 27 fields. The field list holds 29 names
    // and starts with GP Code and MGP Code, which are not summed.
    EXPECT_EQ(*rpt->SQLGroupList, (QStringList{"Code", "Data Type"}));
    ASSERT_EQ(rpt->SQLSumFieldsList->size(), 27);
    EXPECT_EQ(rpt->SQLSumFieldsList->first(), "GS Amount");
    EXPECT_EQ(rpt->SQLSumFieldsList->last(), "Reset Count");
    EXPECT_FALSE(rpt->SQLSumFieldsList->contains("GP Code"));
    EXPECT_EQ(rpt->SQLFieldsList->mid(0, 3), (QStringList{"GP Code", "MGP Code", "GS Amount"}));
    EXPECT_EQ(rpt->SQLFieldsList->size(), 29);

    std::unique_ptr<tEcr> fs1450 = CreateEcr(QStringLiteral("tEcrTecFs1450"), nullptr);
    // The FS 1450 model gives the department report a dialog class of its own, unlike the
    // financial report, which gets TfmEcrRptOptTec on both models its test tries.
    EXPECT_EQ(fs1450->FindRptByClass("tEcrRptTecDept")->GetOptFrmClass()->ClassName(), "TfmEcrRptOptTec1450");
    // A stored report reads back as the real type.
    std::unique_ptr<tEcrRpt> copy = CloneAs<tEcrRpt>(static_cast<tEcrRpt*>(rpt));
    EXPECT_NE(As<tEcrRptTecDept>(copy.get()), nullptr);
}

TEST_F(TecReportTest, ReplayedPollPrintsWithItsDepartmentNamesAndAsPdf)
{
    // The model's department program table, of the shape the program has.
    OpenProgDatabase();
    tEcrPrg* prg = tEcr::FindPrgByClass(model.get(), QStringLiteral("tEcrPrgTecFs1650Dept"));
    ASSERT_NE(prg, nullptr);
    TableDef names(prg->DataTableName());
    // CheckTable brings the program database's names table to this shape: Code as a long primary
    // key and a 16-character Name.
    names.AddField("Code", FieldType::Long).AddField("Name", FieldType::Alpha, 16).AddIndex("", "Code",
                                                                                          IndexOption::Primary);
    SchemaEngine::CheckTable(OpenDatabase(prg->DataBaseName()), names);
    TableCursor n(prg->DataBaseName(), prg->DataTableName());
    n.Open();
    for (auto [code, name] : {std::pair{5, "PRODUCE"}, std::pair{7, "DELI"}}) {
        n.Append();
        n.FieldByName("Code").SetAsInteger(code);
        n.FieldByName("Name").SetAsString(QLatin1String(name));
        n.Post();
    }

    rpt->SaveFromWorkFile(writeFile(departmentPoll(4321)));

    KeptForms kept;
    // ZeroSkipFlag is global: the first Present runs with Zero Skip on and false, the second with
    // it off and true. kept.Printed records that argument for each document, and the flag ends
    // false.
    ZeroSkipFlag = true;
    rpt->Present(false, rpt->PollId);
    ZeroSkipFlag = false;
    rpt->Present(true, rpt->PollId);
    std::vector<std::string> dumps;
    for (const ReportDocument& doc : kept.Docs)
        dumps.push_back(BandLines(doc, {"DetailBand1"}));

    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(kept.Printed, (std::vector<bool>{false, true}));
    // With Zero Skip on, department 7's lines, all zero, are left out. With it off, they print as
    // $0.00 and 0.
    EXPECT_EQ(dumps[0], "DetailBand1: 5 | PRODUCE | GS | $1,234.56 | 3\n"
                        "DetailBand1 [frame T]: RTN | ($12.50) | 1\n"
                        "DetailBand1 [frame T]: Totals | $1,234.56 | 3\n"
                        "DetailBand1: Negative Totals | ($2.50) | 1\n");
    EXPECT_EQ(dumps[1], "DetailBand1: 5 | PRODUCE | GS | $1,234.56 | 3\n"
                        "DetailBand1 [frame T]: RTN | ($12.50) | 1\n"
                        "DetailBand1 [frame T]: Totals | $1,234.56 | 3\n"
                        "DetailBand1: Negative Totals | ($2.50) | 1\n"
                        "DetailBand1: 7 | DELI | GS | $0.00 | 0\n"
                        "DetailBand1 [frame T]: RTN | $0.00 | 0\n");

    // The PDF is made from the last document, the one printed with Zero Skip off, so DELI's zero
    // line appears in its text.
    const QString pdf = dir.filePath("dept.pdf");
    WritePdf(kept.Docs.back(), pdf);
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Z Counter:\\s+4321"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("5\\s+PRODUCE\\s+GS\\s+\\$1,234\\.56\\s+3"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("7\\s+DELI\\s+GS\\s+\\$0\\.00\\s+0"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Polled Register:\\s+Stand Alone Register"))));
}

TEST_F(TecReportTest, OptionDialogThroughTheReport)
{
    // OptNums[0] is set to 1 so the test can see whether closing the dialog clears it.
    rpt->OptNums[0] = 1;
    // The installed dialogs: Accept writes and answers true; Cancel neither.
    for (const bool accept : {false, true}) {
        // singleShot(0) fires once MntRptOpts has opened its modal dialog and entered that
        // dialog's event loop. It selects the second rgArea item, then closes the dialog with
        // Accept or Cancel. A failing ASSERT inside the lambda ends only the lambda.
        QTimer::singleShot(0, [accept] {
            auto* fm = qobject_cast<TfmEcrRptOpt*>(QApplication::activeModalWidget());
            ASSERT_NE(fm, nullptr);
            EXPECT_EQ(fm->windowTitle(), "Department");
            EXPECT_NE(fm->Group("rgConsolidate"), nullptr);
            fm->Item("rgArea", 1)->click();
            (accept ? fm->btnAccept : fm->btnCancel)->click();
        });
        EXPECT_EQ(rpt->MntRptOpts(), accept);
        EXPECT_EQ(rpt->GetOpt(1), accept ? 1 : 0) << "only Accept writes";
        EXPECT_EQ(rpt->OptNums[0], accept ? 0 : 1) << "the range is cleared by Accept only";
    }
}
