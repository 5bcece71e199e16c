/*
 * Presents a laid-out ReportDocument in a print preview dialog that paints through PrintDocument
 * and adds Save as PDF and Save as Text actions. ReportPreview owns the document and turns output
 * Exceptions into messages via Ui(). The dialog only sets up the printer, runs the file dialogs
 * and extends the tool bar. PreviewReport lays the report out and runs the dialog modally.
 */
#include "ReportPreview.h"

#include "ReportEngine.h"
#include "ReportOutput.h"
#include "UiServices.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>

namespace {
QString suffix(ReportPreview::Format format)
{
    return format == ReportPreview::Format::Pdf ? QStringLiteral("pdf") : QStringLiteral("txt");
}
} // namespace

QString ReportPreview::Caption() const
{
    return m_doc.Title.isEmpty() ? QStringLiteral("Print Preview") : m_doc.Title;
}

void ReportPreview::Paint(QPrinter* printer) const
{
    if (!printer)
        return;
    try {
        PrintDocument(m_doc, *printer);
    } catch (const Exception& e) {
        Ui().ShowMessage(e.Message());
    }
}

QString ReportPreview::Filter(Format format)
{
    return format == Format::Pdf ? QStringLiteral("PDF files (*.pdf)") : QStringLiteral("Text files (*.txt)");
}

QString ReportPreview::SuggestedFileName(Format format) const
{
    QString base = m_doc.Title.trimmed();
    // Characters not allowed in Windows file names become '_'; for example, "Sales 1/2" becomes
    // "Sales 1_2.pdf".
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("Report");
    return base + QLatin1Char('.') + suffix(format);
}

bool ReportPreview::SaveAs(const QString& path, Format format) const
{
    QString target = path;
    // The suffix is added only when the path has none: "out" becomes "out.pdf", while "out.v2" is
    // kept as it is.
    if (QFileInfo(target).suffix().isEmpty())
        target += QLatin1Char('.') + suffix(format);
    try {
        if (format == Format::Pdf)
            WritePdf(m_doc, target);
        else
            WriteText(m_doc, target);
        return true;
    } catch (const Exception& e) {
        Ui().ShowMessage(e.Message());
        return false;
    }
}

ReportPreviewDialog::ReportPreviewDialog(ReportDocument doc, QWidget* parent)
    : QPrintPreviewDialog(parent), m_preview(std::move(doc))
{
    setWindowTitle(m_preview.Caption());
    // The printer is given full-page mode and the paper layout before the first paint, so the
    // preview pages match what PaintDocument sets up.
    printer()->setFullPage(true);
    printer()->setPageLayout(m_preview.Document().PaperLayout());
    printer()->setDocName(m_preview.Document().Title);
    // The dialog asks for a repaint whenever the preview refreshes, and each request paints the
    // whole document again.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { m_preview.Paint(p); });

    m_savePdf = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Save as PDF..."), this);
    m_saveText = new QAction(style()->standardIcon(QStyle::SP_FileIcon), tr("Save as Text..."), this);
    connect(m_savePdf, &QAction::triggered, this, [this] { saveAs(ReportPreview::Format::Pdf); });
    connect(m_saveText, &QAction::triggered, this, [this] { saveAs(ReportPreview::Format::Text); });

    // The preview's own tool bar takes the two actions after its print button.
    QToolBar* bar = findChild<QToolBar*>();
    // If the dialog has no tool bar, a new one is added to its layout so the save actions remain
    // reachable.
    if (!bar) {
        bar = new QToolBar(this);
        if (layout())
            layout()->addWidget(bar);
    }
    bar->addSeparator();
    bar->addAction(m_savePdf);
    bar->addAction(m_saveText);
    resize(900, 700);
}

void ReportPreviewDialog::saveAs(ReportPreview::Format format)
{
    const QString caption = format == ReportPreview::Format::Pdf ? tr("Save as PDF") : tr("Save as Text");
    const QString path = QFileDialog::getSaveFileName(this, caption, m_preview.SuggestedFileName(format),
                                                      ReportPreview::Filter(format));
    // An empty path means the user cancelled, so nothing is written.
    if (!path.isEmpty())
        m_preview.SaveAs(path, format);
}

void PreviewReport(Report& report, QWidget* parent)
{
    ReportPreviewDialog dlg(report.Layout(), parent);
    dlg.exec();
}
