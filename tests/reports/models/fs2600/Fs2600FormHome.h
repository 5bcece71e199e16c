#pragma once
// A fixture for the printed forms of the FS 2600 reports: an FS 2600 model,
// polls written into the report tables or replayed from block files, and
// the laid-out pages kept instead of printed.
//
//   tEcrRptTec& r = form("tEcrRptTecFs2600Media");
//   const int id = addRows({set({{"Cash Count", 2}}), set({...})});
//   BandLines(printed(r, id, true), {"DetailBand1", "ChildBand"});

#include "ReportOutput.h"
#include "TecReportHome.h"

#include <QDir>

// Sets fields by name; a field not named stays null.
inline RowFill set(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    return RowValues(values);
}

// The lines of each page's dump that start with one of `prefixes`, per page.
inline QList<QStringList> PageLines(const ReportDocument& doc, const QStringList& prefixes)
{
    QList<QStringList> pages;
    for (const QString& l : doc.Dump().split(QLatin1Char('\n'))) {
        if (l.startsWith(QStringLiteral("page ")))
            pages.append(QStringList());
        else if (!pages.isEmpty())
            for (const QString& p : prefixes)
                if (l.mid(2).startsWith(p)) {
                    pages.last() << l.mid(2);
                    break;
                }
    }
    return pages;
}

class Fs2600FormHome : public TecReportHome<> {
protected:
    void SetUp() override
    {
        TecReportHome<>::SetUp();
        model = CreateEcr(QStringLiteral("tEcrTecFs2600"), reg.get());
    }

    // The report of that class (one of the model's or one of its own), made
    // the report that addRows writes polls of.
    tEcrRptTec& form(const char* cls)
    {
        tEcrRpt* r = model->FindRptByClass(QLatin1String(cls));
        if (!r) {
            own.push_back(CreateEcrRpt(QLatin1String(cls), model.get()));
            r = own.back().get();
        }
        rpt = As<tEcrRptTec>(r);
        return *rpt;
    }

    // Replays the blocks into the report; the poll's id.
    int replay(tEcrRpt& r, const QList<QByteArray>& blocks)
    {
        r.SaveFromWorkFile(writeFile(blocks));
        return r.PollId;
    }

    // The document written as PDF and its first pages as PNG files under
    // the test binary folder (fs2600forms/<name>.pdf, <name>-<page>.png),
    // to be looked at; the PDF's size.
    qint64 writeOut(const ReportDocument& doc, const QString& name, int pngPages = 2)
    {
        const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/fs2600forms");
        QDir().mkpath(dir);
        const QString pdf = dir + QLatin1Char('/') + name + QStringLiteral(".pdf");
        WritePdf(doc, pdf);
        for (int p = 0; p < std::min(pngPages, doc.PageCount()); ++p)
            RenderPage(doc, p, 96).save(dir + QStringLiteral("/%1-%2.png").arg(name).arg(p + 1));
        return QFileInfo(pdf).size();
    }

    // Poll `id` printed without and with Zero Skip: at least `minPages`
    // pages, each headed by the page header with `title`; both written out.
    void checkPrintedPages(tEcrRpt& r, int id, const char* title, int minPages = 1)
    {
        const ReportDocument all = printed(r, id, false);
        ASSERT_GE(all.PageCount(), minPages);
        for (const QStringList& page : PageLines(all, {"TitleBand1"})) {
            ASSERT_EQ(page.size(), 1);
            EXPECT_TRUE(page[0].contains(QLatin1String(title))) << page[0].toStdString();
            EXPECT_TRUE(page[0].contains("Polled Register:"));
        }
        EXPECT_GT(writeOut(all, r.ClassName()), 0);
        EXPECT_GT(writeOut(printed(r, id, true), r.ClassName() + QStringLiteral("-zeroskip"), 1), 0);
    }

    // A form's poll as block files hold it, and what its pages show.
    struct Replayed {
        const char* cls;
        QList<QByteArray> blocks;
        const char* title;
        int minPages = 1;
    };
    // Each poll replayed into its report and checked by checkPrintedPages.
    void checkReplayed(std::initializer_list<Replayed> polls)
    {
        for (const Replayed& p : polls) {
            SCOPED_TRACE(p.cls);
            tEcrRptTec& r = form(p.cls);
            checkPrintedPages(r, replay(r, p.blocks), p.title, p.minPages);
        }
    }

    std::vector<std::unique_ptr<tEcrRpt>> own;
};

// A 16-byte record of type `type` with bytes put at offsets.
inline QByteArray typed(char type, const QList<std::pair<int, QByteArray>>& at = {})
{
    QByteArray r = with(zeros(16), 0, QByteArray(1, type));
    for (const auto& [offset, bytes] : at)
        r = with(r, offset, bytes);
    return r;
}

// A cashier as the register sends it: seven 224-byte parts, each in a
// block; `at` puts total items (part, slot) where part 1's slots count
// from offset 32.
inline QList<QByteArray> cashierBlocks(int code, const char* upper, const char* lower,
                                const QList<std::tuple<int, int, QByteArray>>& at)
{
    QList<QByteArray> parts;
    for (int i = 0; i < 7; ++i)
        parts << zeros(224);
    parts[0] = with(with(with(parts[0], 4, bcd(1, false, code)), 5, upper), 21, lower);
    for (const auto& [part, slot, item] : at)
        parts[part - 1] = with(parts[part - 1], (part == 1 ? 32 : 0) + (slot - 1) * 16, item);
    QList<QByteArray> blocks;
    for (const QByteArray& p : parts)
        blocks << recordBlock(p);
    return blocks;
}
