// Program and report types built on the bases stream like the bases: a copy
// read in the context of a model belongs to that model and keeps its program
// set, dates and options; a stream written before option numbers existed
// reads as zeros for them.

#include "BaseTestTypes.h"
#include "FloatFormats.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Gives the stream form of an extended value: the vaExtended tag followed by the 10 bytes of the
// 80-bit float that DoubleToExtended makes from v.
QByteArray ext(double v)
{
    const TExtended80 e = DoubleToExtended(v);
    return QByteArray(1, char(vaExtended)) + QByteArray(reinterpret_cast<const char*>(e.data()), 10);
}

// Gives a short string value: the vaString tag, one length byte taken from s.size(), then the
// bytes themselves.
QByteArray str(const QByteArray& s)
{
    return QByteArray(1, char(vaString)) + char(s.size()) + s;
}

// Gives a one-byte integer value: the vaInt8 tag, then v written as a single char.
QByteArray int8(int v)
{
    return QByteArray(1, char(vaInt8)) + char(v);
}

// Reads one object with the model set under StreamedEcrKey in the stream context; the checks below
// expect an object read this way to be owned by that model.
std::unique_ptr<TObject> readInModel(const QByteArray& bytes, tEcr* model)
{
    TObjectStream s(bytes);
    s.SetContext(StreamedEcrKey, model);
    return s.ReadObject();
}

} // namespace

TEST(EcrBaseStream, TypesRoundTripWithAndWithoutOptionNumbers)
{
    RegisterBaseTestTypes();
    TestRegister reg;
    tEcrPrgTestItem& items = reg.Items();
    items.SetPrgId("Store2");
    items.SetLastMod(45000.5);
    items.LastSvd = 45001.25;
    items.LastSnt = 45002.75;
    tEcrRptTestMedia& media = reg.Media();
    media.LastRead = 45003.125;
    // Items get options 10..19 and media 20..29, so options read into the wrong object would not
    // compare equal.
    for (int k = 0; k < 10; ++k) {
        items.SetOpt(k, 10 + k);
        media.SetOpt(k, 20 + k);
    }

    for (bool withOptionNumbers : {true, false}) {
        SCOPED_TRACE(withOptionNumbers ? "with option numbers" : "without option numbers");
        for (int k = 0; k < 10; ++k) {
            // Item option numbers such as 9000000000 lie past the 32-bit range and media ones are
            // zero or negative, so a round trip only passes if the full 64-bit values are carried.
            items.SetOptNum(k, withOptionNumbers ? 9000000000LL * (k + 1) : 0);
            media.SetOptNum(k, withOptionNumbers ? -k : 0);
        }
        // What an older stream holds: no option numbers at all.
        QByteArray itemBytes = QByteArray("TPF0") + str("tEcrPrgTestItem") + QByteArray("\x01\x00", 2) + str("Store2") +
                               ext(45000.5) + ext(45001.25) + ext(45002.75);
        QByteArray mediaBytes = QByteArray("TPF0") + str("tEcrRptTestMedia") + QByteArray("\x01\x00", 2) + ext(45003.125);
        // With option numbers, the hand-built bytes are replaced by what the current writer gives;
        // without them, the old layout is completed by ten int8 options per object and nothing
        // after, so the reader must yield the zero option numbers set just above.
        if (withOptionNumbers) {
            itemBytes = StreamObject(&items);
            mediaBytes = StreamObject(&media);
        } else {
            for (int k = 0; k < 10; ++k) {
                itemBytes += int8(10 + k);
                mediaBytes += int8(20 + k);
            }
        }

        // The same model is passed for both reads, so both copies must end up owned by it.
        std::unique_ptr<TObject> p = readInModel(itemBytes, reg.Model.get());
        auto* prg = As<tEcrPrgTestItem>(p.get());
        ASSERT_NE(prg, nullptr);
        EXPECT_EQ(prg->Owner(), reg.Model.get());
        EXPECT_EQ(prg->GetPrgId(), "Store2");
        // The program's table name joins its program id and class name with a dot.
        EXPECT_EQ(prg->DataTableName(), "Store2.tEcrPrgTestItem");
        EXPECT_EQ(prg->LastMod, items.LastMod);
        EXPECT_EQ(prg->LastSvd, items.LastSvd);
        EXPECT_EQ(prg->LastSnt, items.LastSnt);
        EXPECT_EQ(prg->Opts, items.Opts);
        EXPECT_EQ(prg->OptNums, items.OptNums);
        // Only the settings are copied; the read copy has no open table even though the source
        // may.
        EXPECT_EQ(prg->Table, nullptr) << "a copy opens a table of its own";

        std::unique_ptr<TObject> r = readInModel(mediaBytes, reg.Model.get());
        auto* rpt = As<tEcrRptTestMedia>(r.get());
        ASSERT_NE(rpt, nullptr);
        EXPECT_EQ(rpt->Owner(), reg.Model.get());
        EXPECT_EQ(rpt->DataTableName(), "TestMedia");
        EXPECT_EQ(rpt->LastRead, media.LastRead);
        EXPECT_EQ(rpt->Opts, media.Opts);
        EXPECT_EQ(rpt->OptNums, media.OptNums);
        // PollId is not in the stream, so a read report starts at 0.
        EXPECT_EQ(rpt->PollId, 0);

        // Written again, both give the current layout.
        EXPECT_EQ(StreamObject(prg), StreamObject(&items));
        // Both layouts must write back byte for byte the same as the source objects, so an old
        // stream is upgraded to the current one.
        EXPECT_EQ(StreamObject(rpt), StreamObject(&media));
    }
}
