// The SL 9000 report types: frames of the scale's replies into poll header
// rows and report rows, the frames refused, the job codes by mode, and the
// names their forms print.

#include "Sl9000Home.h"

#include "Failure.h"

namespace {

// The fields are fixed-width digit runs of 2, 6, 8 and 8 characters, so each hourly record is 24
// bytes; eight of them make the 192-byte block that the size errors below expect.
QByteArray hourlyRecord(int period, int packages, int grams, int cents)
{
    return Digits(period, 2) + Digits(packages, 6) + Digits(grams, 8) + Digits(cents, 8);
}
// The fields are 4, 6, 6, 8 and 8 digits, so a PLU record is 32 bytes. Seven of them make 224, and
// the package field starts at byte 10, after department and PLU.
QByteArray pluRecord(int dept, int plu, int packages, int grams, int cents)
{
    return Digits(dept, 4) + Digits(plu, 6) + Digits(packages, 6) + Digits(grams, 8) + Digits(cents, 8);
}
// The fields are 2, 6, 6 and 8 digits, so a vendor record is 22 bytes; ten make 220 and eleven
// make 242, the two numbers of the vendor size error.
QByteArray vendorRecord(int vendor, int customers, int packages, int cents)
{
    return Digits(vendor, 2) + Digits(customers, 6) + Digits(packages, 6) + Digits(cents, 8);
}
// Concatenates n copies of the record; an n of zero or less gives an empty array.
QByteArray times(const QByteArray& record, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += record;
    return out;
}

class Sl9000ReportsTest : public Sl9000Home {
protected:
    // Looks the report up by class name and sets option 2, the mode. With 0 the job is the read
    // ("831" for hourly) and with 1 the reset; the tests rely on the pointer being found, since it
    // is not checked.
    template <class T> T& Rpt(const char* cls, int mode = 0)
    {
        T* r = Report<T>(QLatin1String(cls));
        r->SetOpt(2, mode);
        return *r;
    }
    // Writes the frames to a work file and replays them into the report. A successful save leaves
    // the new poll's id in PollId, which the tests expect to be greater than 0.
    int Save(tEcrRpt& r, const QList<QByteArray>& frames)
    {
        r.SaveFromWorkFile(writeFile(frames));
        return r.PollId;
    }
    // Joins poll type, polled area, report class and machine id with blanks, e.g. "X AREA 1
    // tEcrRptTecSL9000Hourly REG-01".
    QStringList Header(int id)
    {
        return rows(QStringLiteral("SELECT \"Poll Type\" || ' ' || \"Polled Area\" || ' ' || \"EcrRptClass\" || ' ' || "
                                   "\"Machine Id\" FROM AllPolls WHERE \"Poll Id\" = %1")
                        .arg(id));
    }
    // The rows of poll `id`, each its columns' numbers joined by blanks, sorted as text.
    QStringList Rows(const char* table, const QStringList& columns, int id)
    {
        QStringList printed;
        // printf('%g') drops trailing zeros, so a stored 1.50 prints "1.5" and a whole 20.0 prints
        // "20". The expected strings depend on this.
        for (const QString& c : columns)
            printed << QStringLiteral("printf('%g', \"%1\")").arg(c);
        QStringList out = rows(QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"Poll Id\" = %3")
                                   .arg(printed.join(QStringLiteral(" || ' ' || ")), QLatin1String(table))
                                   .arg(id));
        // A text sort puts "11 ..." before "2 ...", which is why the vendor rows are expected in
        // the order 1, 11, 2.
        out.sort();
        return out;
    }
    int Count(const char* table, int id)
    {
        return rows(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"Poll Id\" = %2").arg(QLatin1String(table)).arg(id))
            .value(0)
            .toInt();
    }
    // Counts polls of every id, so a failed save can be checked to have added none.
    int Polls() { return rows("SELECT count(*) FROM AllPolls").value(0).toInt(); }
};

} // namespace

TEST_F(Sl9000ReportsTest, AnHourlyFrameGivesItsRowsAndTheResetJobSaysZ)
{
    auto& hourly = Rpt<tEcrRptTecSL9000Hourly>("tEcrRptTecSL9000Hourly");
    const QStringList columns = {"Period", "Package", "Weight", "Amount"};
    const struct {
        const char* job;
        const char* header;
    } cases[] = {{"831", "X AREA 1 tEcrRptTecSL9000Hourly REG-01"}, {"931", "Z AREA 3 tEcrRptTecSL9000Hourly REG-01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        // Grams and cents are stored in thousandths and hundredths: 1500 g reads Weight 1.5 and
        // 1234 cents reads Amount 12.34. Likewise 1 g reads 0.001 and 5 cents reads 0.05.
        const int id = Save(hourly, {ScaleFrame(hourlyRecord(10, 12, 1500, 1234) + hourlyRecord(11, 0, 1, 5), true, 1,
                                                c.job)});
        ASSERT_GT(id, 0);
        EXPECT_EQ(Header(id), QStringList({c.header}));
        EXPECT_EQ(Rows("tEcrRptTecSL9000Hourly", columns, id), QStringList({"10 12 1.5 12.34", "11 0 0.001 0.05"}));
    }
    // The job code field of spaces reads 0: a read.
    QByteArray blank = ScaleFrame(hourlyRecord(1, 1, 1, 1), true, 1, "831");
    // The three bytes at 15 are where this frame carries its job code; spaces there read as 0,
    // which the header shows as a read of area 1.
    blank.replace(15, 3, "   ");
    EXPECT_EQ(Header(Save(hourly, {blank})).value(0).left(8), "X AREA 1");
    // The request job by option 2.
    EXPECT_EQ(hourly.GetTecRptCode(), "831");
    hourly.SetOpt(2, 1);
    EXPECT_EQ(hourly.GetTecRptCode(), "931");
}

TEST_F(Sl9000ReportsTest, FramesHoldWholeRecordsUpToTheirTypesBlock)
{
    auto& hourly = Rpt<tEcrRptTecSL9000Hourly>("tEcrRptTecSL9000Hourly");
    QByteArray eight;
    for (int h = 0; h < 8; ++h)
        eight += hourlyRecord(h, h, h, h);
    // 215 bytes is 8 × 24 bytes of records plus the 23 bytes that a frame without the EM flag
    // adds, the same 23 as the empty frame below.
    const QByteArray full = ScaleFrame(eight, false, 1, "831");
    ASSERT_EQ(full.size(), 215);
    // The first frame is full and the second, flagged and numbered 2, adds one more record, so the
    // poll holds 8 + 1 = 9 rows.
    const int id = Save(hourly, {full, ScaleFrame(hourlyRecord(8, 1, 1, 1), true, 2, "831")});
    EXPECT_EQ(Count("tEcrRptTecSL9000Hourly", id), 9);

    const int before = Polls();
    // Nine records take 9 × 24 = 216 bytes, above the 192 allowed, and 216 + 23 = 239.
    const QByteArray nine = ScaleFrame(eight + hourlyRecord(9, 9, 9, 9), false, 1, "831");
    ASSERT_EQ(nine.size(), 239);
    EXPECT_EQ(FailureOf([&] { Save(hourly, {nine}); }), "Block Size Mismatch, got: 216  expecting: 192");
    // A record not whole, a frame shorter than its header, a key twice: no poll kept.
    EXPECT_EQ(FailureOf([&] { Save(hourly, {ScaleFrame(hourlyRecord(1, 1, 1, 1) + "7", true, 1, "831")}); }),
              "Block Size Mismatch, got: 25  expecting: 192");
    // Eight bytes cannot hold the 23 bytes of frame header, so the save fails before any record is
    // read.
    EXPECT_EQ(FailureOf([&] { Save(hourly, {QByteArray("\x01" "01000\x02" "3", 8)}); }),
              "Block of 8 bytes is shorter than the 23 bytes of a scale frame");
    // Period 4 appears twice in one frame. The test requires only that some failure is reported,
    // not its wording.
    EXPECT_FALSE(FailureOf([&] {
                     Save(hourly, {ScaleFrame(hourlyRecord(4, 1, 1, 1) + hourlyRecord(4, 2, 2, 2), true, 1, "831")});
                 }).isEmpty());
    // None of the three failing saves above left a poll behind.
    EXPECT_EQ(Polls(), before);

    // A PLU frame of 7 records with EM (248 bytes); frames of no record: the header alone.
    auto& plu = Rpt<tEcrRptTecSL9000PLU>("tEcrRptTecSL9000PLU");
    QByteArray seven;
    for (int i = 1; i <= 7; ++i)
        seven += pluRecord(1, i, i, 0, 100 * i);
    // Seven PLU records of 32 bytes make 224 bytes, plus 24 for a frame that carries the EM flag,
    // giving 248.
    ASSERT_EQ(ScaleFrame(seven, true, 1, "812").size(), 248);
    EXPECT_EQ(Count("tEcrRptTecSL9000PLU", Save(plu, {ScaleFrame(seven, true, 1, "812")})), 7);
    for (bool em : {false, true}) {
        // A frame with no records is the header alone: 23 bytes, or 24 with the EM flag. Job "912"
        // is stored as a reset of area 3.
        const QByteArray empty = ScaleFrame({}, em, 1, "912", '4');
        ASSERT_EQ(empty.size(), em ? 24 : 23);
        const int id0 = Save(plu, {empty});
        EXPECT_EQ(Header(id0).value(0).left(8), "Z AREA 3");
        EXPECT_EQ(Count("tEcrRptTecSL9000PLU", id0), 0);
    }
}

TEST_F(Sl9000ReportsTest, PluAndVendorRowsReadTheirLayouts)
{
    auto& plu = Rpt<tEcrRptTecSL9000PLU>("tEcrRptTecSL9000PLU");
    // A field of spaces reads 0; letters A to F read as hexadecimal digits.
    QByteArray odd = pluRecord(2, 15, 3, 2500, 12);
    // Bytes 10 to 15 are the package field. "    1A" reads as 20: the spaces count 0, then 1 × 10
    // plus the letter's digit value 10.
    odd.replace(10, 6, "    1A");
    // The row expected second, "15 2 20 2.5 0.12", comes from the modified record in frame 2.
    const int id = Save(plu, {ScaleFrame(pluRecord(1, 12345, 7, 1500, 1234), false, 1, "812"),
                              ScaleFrame(odd, true, 2, "812")});
    EXPECT_EQ(Rows("tEcrRptTecSL9000PLU", {"PLU_Number", "Dept_Number", "Package", "Weight", "Amount"}, id),
              QStringList({"12345 1 7 1.5 12.34", "15 2 20 2.5 0.12"}));
    // Mark-down and rewrap read the same record into whole counts.
    for (const char* cls : {"tEcrRptTecSL9000MkDown", "tEcrRptTecSL9000Rewrap"}) {
        SCOPED_TRACE(cls);
        // Mode 1 selects the reset job, and GetTecRptCode supplies whichever code that mode uses,
        // so the frame carries the job the report itself would request.
        auto& r = Rpt<tEcrRptTecSL9000>(cls, 1);
        const int rid = Save(r, {ScaleFrame(pluRecord(3, 44, 2, 750, 399), true, 1, r.GetTecRptCode().toLatin1())});
        // Only PLU number, packages and amount are compared; the 750 grams of the record is not
        // among the columns checked.
        EXPECT_EQ(Rows(cls, {"PLU_Number", "Package", "Amount"}, rid), QStringList({"44 2 3.99"}));
        EXPECT_EQ(Header(rid).value(0).left(8), "Z AREA 3");
    }

    // Vendors: each row numbered in the poll, ten to a block.
    auto& vendor = Rpt<tEcrRptTecSL9000Vendor>("tEcrRptTecSL9000Vendor");
    // Counts run through the poll, ten slots to a block: frame 1's rows are numbered 1 and 2, and
    // frame 2's first row is 11. Cents become amounts, so 2000 reads 20 and 350 reads 3.5.
    const int vid = Save(vendor, {ScaleFrame(vendorRecord(3, 10, 20, 2000) + vendorRecord(7, 1, 2, 350), false, 1, "832"),
                                  ScaleFrame(vendorRecord(99, 5, 5, 500), true, 2, "832")});
    EXPECT_EQ(Rows("tEcrRptTecSL9000Vendor", {"Count", "Vendor_Number", "Customer", "Package", "Amount"}, vid),
              QStringList({"1 3 10 20 20", "11 99 5 5 5", "2 7 1 2 3.5"}));
    // A full block of ten holds no more.
    EXPECT_EQ(FailureOf([&] { Save(vendor, {ScaleFrame(times(vendorRecord(1, 1, 1, 1), 11), true, 1, "832")}); }),
              "Block Size Mismatch, got: 242  expecting: 220");
}

TEST_F(Sl9000ReportsTest, NamesComeFromThePluProgramOfTheScalesRomAndTheVendorProgram)
{
    for (const char* m : {"tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28"}) {
        SCOPED_TRACE(m);
        // The names program of a PLU-kind report is looked up through the model in use, so each
        // model is switched in before the reports are fetched.
        UseModel(m);
        auto& plu = Rpt<tEcrRptTecSL9000>("tEcrRptTecSL9000Rewrap");
        EXPECT_EQ(plu.NamesProgramClass(), Sl9000PluClass(QLatin1String(m)));
        // Vendor reports name a fixed program class in every model, and hourly reports name none.
        EXPECT_EQ(Rpt<tEcrRptTecSL9000>("tEcrRptTecSL9000Vendor").NamesProgramClass(), "tEcrPrgTecSL9000Vendor");
        EXPECT_EQ(Rpt<tEcrRptTecSL9000>("tEcrRptTecSL9000Hourly").NamesProgramClass(), "");
    }
    // Without a model no names program: names print "Undefined".
    tEcrRptTecSL9000PLU alone;
    // A report built on its own has no model behind it, so it gives an empty class, as the hourly
    // report does.
    EXPECT_EQ(alone.NamesProgramClass(), "");
}
