// The FS 2600 forms as the user reaches them from a poll: printed on the
// printer, shown in the print preview and saved from there as a PDF.

#include "Fs2600FormHome.h"
#include "Poppler.h"
#include "ReportPreview.h"

#include <QApplication>
#include <QPrinterInfo>
#include <QTimer>

namespace {

const char* const kForms[] = {
    "tEcrRptTecFs2600Cashier",  "tEcrRptTecFs2600Financial", "tEcrRptTecFs2600Media",   "tEcrRptTecFs2600PLU",
    "tEcrRptTecFs2600PLUByDept", "tEcrRptTecFs2600PluGrp",   "tEcrRptTecFs2600PLUStck", "tEcrRptTecFs2600ClkDaily",
    "tEcrRptTecFs2600ClkPrdc",  "tEcrRptTecFs2600ClkWkly",   "tEcrRptTecFs2600Customer", "tEcrRptTecFs2600DayPart",
    "tEcrRptTecFs2600ComboTL",  "tEcrRptTecFs2600ComboHr",   "tEcrRptTecFs2600ComboDtl",
    "tEcrRptTecFs2600ChkwithSales", "tEcrRptTecFs2600ChkwoSales"};

// Runs `step` on the next modal window other than `other`, once it shows.
void onModal(std::function<void(QWidget*)> step, QWidget* other = nullptr)
{
    QTimer::singleShot(20, [step, other] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == other)
            onModal(step, other);
        else
            step(w);
    });
}

class Fs2600FormsOnScreen : public Fs2600FormHome {
protected:
    // Poll `id` of `r` previewed through Present, saved from the preview
    // window as a PDF and the window closed; the PDF's text.
    QString previewedText(tEcrRpt& r, int id)
    {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(id));
        bool shown = false;
        onModal([&](QWidget* w) {
            auto* preview = qobject_cast<ReportPreviewDialog*>(w);
            shown = preview != nullptr;
            if (preview)
                preview->Preview().SaveAs(pdf, ReportPreview::Format::Pdf);
            w->close();
        });
        r.Present(false, id);
        EXPECT_TRUE(shown);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(Fs2600FormsOnScreen, PrintingWithoutAPrinterSaysSo)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    for (const char* cls : kForms) {
        SCOPED_TRACE(cls);
        tEcrRptTec& r = form(cls);
        const int id = addRows({set({})});
        try {
            r.Present(true, id);
            ADD_FAILURE() << "printed without a printer";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("You have no printers installed."));
        }
    }
}

} // namespace
