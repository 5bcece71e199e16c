#pragma once
// The print preview of a laid-out report: the pages on screen, from where the
// user prints them (the standard print dialog) or saves them as a PDF or a
// text file. ReportPreview holds what the window does and is tested without
// it; ReportPreviewDialog is the window.

#include "ReportPage.h"

#include <QPrintPreviewDialog>
#include <QString>

class QAction;
class QPrinter;
class Report;

class ReportPreview {
public:
    enum class Format { Pdf, Text };

    explicit ReportPreview(ReportDocument doc) : m_doc(std::move(doc)) {}
    const ReportDocument& Document() const { return m_doc; }

    // The window's caption: the report title, or "Print Preview".
    QString Caption() const;
    // Paints the pages on the printer of the preview or of the print dialog.
    void Paint(QPrinter* printer) const;

    // The save dialog's filter and the file name it proposes (the report
    // title, made safe for a file name).
    static QString Filter(Format format);
    QString SuggestedFileName(Format format) const;

    // Saves the pages; a name without an extension gets the format's. On
    // failure shows the error through Ui() and answers false; an earlier
    // file of that name is then left as it was.
    bool SaveAs(const QString& path, Format format) const;

private:
    ReportDocument m_doc;
};

class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(ReportDocument doc, QWidget* parent = nullptr);

    const ReportPreview& Preview() const { return m_preview; }
    QAction* SavePdfAction() const { return m_savePdf; }
    QAction* SaveTextAction() const { return m_saveText; }

private:
    void saveAs(ReportPreview::Format format);

    ReportPreview m_preview;
    QAction* m_savePdf = nullptr;
    QAction* m_saveText = nullptr;
};

// Lays the report out and shows its preview, modally.
void PreviewReport(Report& report, QWidget* parent = nullptr);
