// Streaming of register models and of their program and report objects:
// the exact layouts, the round trip of every model, and how a stored model
// whose lists no longer match its class is rebuilt.

#include "EcrClasses.h"
#include "ModelLibraries.h"
#include "EcrModelExpect.h"
#include "EcrModelUnit.h"
#include "FloatFormats.h"
#include "ObjPerst.h"

#include <gtest/gtest.h>

namespace {

class EcrStream : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelLibraries(); }
};

std::unique_ptr<tEcr> readModel(const QByteArray& bytes)
{
    std::unique_ptr<TObject> o = UnstreamObject(bytes);
    EXPECT_TRUE(o && o->Is<tEcr>());
    return std::unique_ptr<tEcr>(static_cast<tEcr*>(o.release()));
}

// Gives every program and report its own identifier, dates and options.
void stamp(tEcr& m)
{
    for (int i = 1; i <= m.PrgCount(); ++i) {
        tEcrPrg* p = m.Prg(i);
        if (i % 2)
            p->SetPrgId(QStringLiteral("Store%1").arg(i));
        p->SetLastMod(40000.25 + i);
        p->LastSvd = 40100.5 + i;
        p->LastSnt = 40200.75 + i;
        for (int k = 0; k < 10; ++k) {
            p->SetOpt(k, i * 100 + k - 50);
            p->SetOptNum(k, int64_t(i) * 1000000000LL + k * 40000);
        }
    }
    for (int i = 1; i <= m.RptCount(); ++i) {
        tEcrRpt* r = m.Rpt(i);
        r->LastRead = 41000.125 + i;
        for (int k = 0; k < 10; ++k) {
            r->SetOpt(k, i * 7 + k);
            r->SetOptNum(k, -int64_t(i) * 99999 - k);
        }
    }
}

void expectSamePrg(const tEcrPrg& a, const tEcrPrg& b)
{
    EXPECT_EQ(a.ClassName(), b.ClassName());
    EXPECT_EQ(a.GetPrgId(), b.GetPrgId());
    EXPECT_EQ(a.LastMod, b.LastMod);
    EXPECT_EQ(a.LastSvd, b.LastSvd);
    EXPECT_EQ(a.LastSnt, b.LastSnt);
    EXPECT_EQ(a.Opts, b.Opts);
    EXPECT_EQ(a.OptNums, b.OptNums);
}

void expectSameRpt(const tEcrRpt& a, const tEcrRpt& b)
{
    EXPECT_EQ(a.ClassName(), b.ClassName());
    EXPECT_EQ(a.LastRead, b.LastRead);
    EXPECT_EQ(a.Opts, b.Opts);
    EXPECT_EQ(a.OptNums, b.OptNums);
}

bool isFresh(const tEcrPrg& p)
{
    return p.PrgId.isEmpty() && p.LastMod == 0 && p.LastSvd == 0 && p.LastSnt == 0 &&
           p.Opts == std::array<int32_t, 10>{} && p.OptNums == std::array<int64_t, 10>{};
}

QByteArray ext(double v)
{
    const TExtended80 e = DoubleToExtended(v);
    return QByteArray(1, char(vaExtended)) + QByteArray(reinterpret_cast<const char*>(e.data()), 10);
}

QByteArray str(const char* s)
{
    return QByteArray(1, char(vaString)) + char(qstrlen(s)) + QByteArray(s);
}

QByteArray header(const char* cls)
{
    return QByteArray("TPF0") + str(cls) + QByteArray("\x01\x00", 2);
}

} // namespace

TEST_F(EcrStream, ProgramAndReportLayouts)
{
    tEcrPrg p;
    p.Create(nullptr);
    p.LastMod = 1.5;
    p.LastSvd = 2.25;
    p.LastSnt = 3;
    p.SetOptNum(0, 123456789012345LL);
    p.SetOptNum(9, -1);
    p.SetOpt(1, 1);
    p.SetOpt(7, 300);
    QByteArray want = header("tEcrPrg") + str("Default") + ext(1.5) + ext(2.25) + ext(3);
    for (int64_t v : p.OptNums)
        want += ext(double(v));
    for (int k = 0; k < 10; ++k)
        want += k == 7 ? QByteArray("\x03\x2C\x01", 3) : QByteArray(1, char(vaInt8)) + char(k == 1 ? 1 : 0);
    EXPECT_EQ(StreamObject(&p), want);

    tEcrRpt r;
    r.Create(nullptr);
    r.LastRead = 44000.5;
    r.SetOpt(2, 1);
    r.PrintAfterSave = true; // not streamed
    r.ExportFileName = QStringLiteral("x.txt");
    r.PollId = 17;
    QByteArray rwant = header("tEcrRpt") + ext(44000.5);
    for (int k = 0; k < 10; ++k)
        rwant += ext(0);
    for (int k = 0; k < 10; ++k)
        rwant += QByteArray(1, char(vaInt8)) + char(k == 2 ? 1 : 0);
    EXPECT_EQ(StreamObject(&r), rwant);

    std::unique_ptr<TObject> back = UnstreamObject(rwant);
    auto* rb = As<tEcrRpt>(back.get());
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->LastRead, 44000.5);
    EXPECT_EQ(rb->GetOpt(2), 1);
    EXPECT_FALSE(rb->PrintAfterSave);
    EXPECT_TRUE(rb->ExportFileName.isEmpty());
    EXPECT_EQ(rb->PollId, 0);
    EXPECT_EQ(rb->Owner(), nullptr); // read without a model
}

TEST_F(EcrStream, OptionNumbersOfOldAndDamagedStreams)
{
    // A stream written before option numbers existed goes straight from the
    // dates to the integer options.
    QByteArray old = header("tEcrPrg") + str("Store2") + ext(1) + ext(2) + ext(3);
    for (int k = 0; k < 10; ++k)
        old += QByteArray(1, char(vaInt8)) + char(k + 1);
    std::unique_ptr<TObject> o = UnstreamObject(old);
    auto* p = As<tEcrPrg>(o.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPrgId(), QStringLiteral("Store2"));
    EXPECT_EQ(p->OptNums, (std::array<int64_t, 10>{}));
    EXPECT_EQ(p->GetOpt(0), 1);
    EXPECT_EQ(p->GetOpt(9), 10);

    // An option number no 64-bit value can hold is refused, not wrapped.
    for (double bad : {1e30, -1e19, std::numeric_limits<double>::quiet_NaN()}) {
        QByteArray damaged = header("tEcrRpt") + ext(0) + ext(bad);
        for (int k = 0; k < 9; ++k)
            damaged += ext(0);
        for (int k = 0; k < 10; ++k)
            damaged += QByteArray(1, char(vaInt8)) + char(0);
        EXPECT_THROW(UnstreamObject(damaged), EReadError) << bad;
    }
}

TEST_F(EcrStream, EveryModelComesBackWithItsListsAndTheirState)
{
    for (const ExpectedModel& e : ExpectedModels()) {
        SCOPED_TRACE(e.Class);
        std::unique_ptr<tEcr> m = ModelOf(e.Class);
        stamp(*m);
        const QByteArray bytes = StreamObject(m.get());
        std::unique_ptr<tEcr> back = readModel(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ClassName(), QLatin1String(e.Class));
        EXPECT_EQ(back->Owner(), nullptr);

        if (e.Prgs.isEmpty()) {
            // A class that builds no programs comes back without a program
            // list, for the machine reader to rebuild; its reports as read.
            EXPECT_EQ(back->Prgs(), nullptr);
            ASSERT_NE(back->Rpts(), nullptr);
            EXPECT_EQ(back->RptCount(), 0);
            continue;
        }
        ASSERT_EQ(back->PrgCount(), m->PrgCount());
        ASSERT_EQ(back->RptCount(), m->RptCount());
        for (int i = 1; i <= m->PrgCount(); ++i) {
            expectSamePrg(*back->Prg(i), *m->Prg(i));
            EXPECT_EQ(back->Prg(i)->Owner(), back.get());
        }
        for (int i = 1; i <= m->RptCount(); ++i) {
            expectSameRpt(*back->Rpt(i), *m->Rpt(i));
            EXPECT_EQ(back->Rpt(i)->Owner(), back.get());
        }
        // Written again, the model gives the same bytes.
        EXPECT_EQ(StreamObject(back.get()), bytes);
    }
}

TEST_F(EcrStream, ModelLayoutIsItsTwoListsAsNestedObjects)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecSL9000V10");
    const QByteArray bytes = StreamObject(m.get());
    const QByteArray prgs = header("TArray") + str("tEcrPrg") + str("ComparePrgs") + QByteArray(1, char(vaInt8)) + char(11);
    EXPECT_TRUE(bytes.startsWith(header("tEcrTecSL9000V10") + prgs));
    EXPECT_TRUE(bytes.contains(header("TArray") + str("tEcrRpt") + str("CompareRpts") + QByteArray(1, char(vaInt8)) + char(5)));
}

TEST_F(EcrStream, StoredProgramsOfOtherClassesAreRebuiltKeepingMatchingState)
{
    // An FS 1450 whose stored program list holds the 37 programs of an
    // MA 1450: same count, other classes at several places.
    std::unique_ptr<tEcr> fs = ModelOf("tEcrTecFs1450");
    std::unique_ptr<tEcr> ma = ModelOf("tEcrTecMa1450");
    ASSERT_EQ(fs->PrgCount(), ma->PrgCount());
    stamp(*ma);
    tEcrPrg* limit = tEcr::FindPrgByClass(ma.get(), QStringLiteral("tEcrPrgTecLimitFunc"));
    tEcrPrg* sysOpt = tEcr::FindPrgByClass(ma.get(), QStringLiteral("tEcrPrgTecSystemOpt"));
    std::unique_ptr<TArray> replaced = fs->SetPrgs(ma->SetPrgs(nullptr));

    std::unique_ptr<tEcr> back = readModel(StreamObject(fs.get()));
    const ExpectedModel& want = ExpectedModels()[3];
    ASSERT_EQ(QLatin1String(want.Class), QStringLiteral("tEcrTecFs1450"));
    QStringList classes;
    for (int i = 1; i <= back->PrgCount(); ++i)
        classes << back->Prg(i)->ClassName();
    EXPECT_EQ(classes, want.Prgs);

    // Programs of a class the stored list had keep its identifier, dates and options.
    expectSamePrg(*tEcr::FindPrgByClass(back.get(), QStringLiteral("tEcrPrgTecLimitFunc")), *limit);
    expectSamePrg(*tEcr::FindPrgByClass(back.get(), QStringLiteral("tEcrPrgTecSystemOpt")), *sysOpt);
    // The FS 1450's own types start fresh; the MA 1450's are gone.
    tEcrPrg* dept = tEcr::FindPrgByClass(back.get(), QStringLiteral("tEcrPrgTecFs1450Dept"));
    ASSERT_NE(dept, nullptr);
    EXPECT_TRUE(isFresh(*dept));
    EXPECT_EQ(dept->GetPrgId(), QStringLiteral("Default"));
    EXPECT_EQ(tEcr::FindPrgByClass(back.get(), QStringLiteral("tEcrPrgTecCstmrFile")), nullptr);
    for (int i = 1; i <= back->PrgCount(); ++i)
        EXPECT_EQ(back->Prg(i)->Owner(), back.get());
}

TEST_F(EcrStream, StoredProgramListOfAnotherSizeIsRebuilt)
{
    // 36 stored programs where the class now builds 37.
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecFs1450");
    stamp(*m);
    std::unique_ptr<tEcr> original = ModelOf("tEcrTecFs1450");
    stamp(*original);
    m->Prgs()->DeleteKeepOrder(37);
    std::unique_ptr<tEcr> back = readModel(StreamObject(m.get()));
    ASSERT_EQ(back->PrgCount(), 37);
    for (int i = 1; i <= 36; ++i)
        expectSamePrg(*back->Prg(i), *original->Prg(i));
    EXPECT_EQ(back->Prg(37)->ClassName(), QStringLiteral("tEcrPrgTecSystemOpt"));
    EXPECT_TRUE(isFresh(*back->Prg(37)));
}

TEST_F(EcrStream, StoredReportsInAnotherOrderAreRebuiltKeepingTheirState)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecMa1650");
    stamp(*m);
    std::unique_ptr<tEcr> original = ModelOf("tEcrTecMa1650");
    stamp(*original);
    m->Rpts()->Swap(1, 2);
    std::unique_ptr<tEcr> back = readModel(StreamObject(m.get()));
    ASSERT_EQ(back->RptCount(), 13);
    for (int i = 1; i <= 13; ++i) {
        expectSameRpt(*back->Rpt(i), *original->Rpt(i));
        EXPECT_EQ(back->Rpt(i)->Owner(), back.get());
    }
    // The programs matched and were kept as stored.
    for (int i = 1; i <= back->PrgCount(); ++i)
        expectSamePrg(*back->Prg(i), *original->Prg(i));
}

TEST_F(EcrStream, UnreadableOrForeignListsAreReplacedByFreshOnes)
{
    // A program class that no longer exists makes the stored program list
    // unreadable (and the reports after it): the model still reads, fresh.
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecFs1450");
    stamp(*m);
    QByteArray bytes = StreamObject(m.get());
    const QByteArray name("tEcrPrgTecSetMenu");
    ASSERT_EQ(bytes.count(name), 1);
    bytes.replace(name, QByteArray("tEcrPrgTecSetMenX"));
    std::unique_ptr<tEcr> back = readModel(bytes);
    ASSERT_EQ(back->PrgCount(), 37);
    ASSERT_EQ(back->RptCount(), 12);
    for (int i = 1; i <= 37; ++i)
        EXPECT_TRUE(isFresh(*back->Prg(i))) << i;
    EXPECT_EQ(back->Rpt(1)->LastRead, 0);

    // A stored "program list" that holds reports is not taken for one.
    std::unique_ptr<tEcr> scale = ModelOf("tEcrTecSL9000V10");
    std::unique_ptr<tEcr> donor = ModelOf("tEcrTecSL9000V10");
    std::unique_ptr<TArray> programs = scale->SetPrgs(donor->SetRpts(nullptr));
    std::unique_ptr<tEcr> fixed = readModel(StreamObject(scale.get()));
    ASSERT_EQ(fixed->PrgCount(), 11);
    EXPECT_EQ(fixed->Prg(1)->ClassName(), QStringLiteral("tEcrPrgTecSL9000DateTime"));
}

TEST_F(EcrStream, ReadersTakeTheModelBeingReadAsOwnerAndRestoreTheContext)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTec1350");
    TComponent other;
    TObjectStream s;
    s.WriteObject(m.get());
    s.WriteObject(m->Prg(1));
    s.Rewind();
    s.SetContext(StreamedEcrKey, &other);
    std::unique_ptr<TObject> back = s.ReadObject();
    EXPECT_EQ(s.Context(StreamedEcrKey), &other);
    auto* ecr = As<tEcr>(back.get());
    ASSERT_NE(ecr, nullptr);
    EXPECT_EQ(ecr->Prg(4)->Owner(), ecr);
    // The next object read outside the model takes the caller's context again.
    std::unique_ptr<TObject> prg = s.ReadObject();
    EXPECT_EQ(static_cast<tEcrPrg*>(prg.get())->Owner(), &other);
    // Without a context a program read alone has no owner.
    std::unique_ptr<TObject> alone = UnstreamObject(StreamObject(m->Prg(1)));
    EXPECT_EQ(static_cast<tEcrPrg*>(alone.get())->Owner(), nullptr);
}
