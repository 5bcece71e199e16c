/*
 * Builds the log viewer dialog over its logic object: the grid, the fixed-font text pane and the
 * button row. Only when the logic reports the log open does it bind a table model over the log
 * cursor and show the chosen columns. The cursor is the shared state: grid selection, the
 * navigator buttons and table printing all move it. Each of these paths ends in ShowCurrent, which
 * syncs the grid selection to the cursor row and refills the pane from the logic's entry lines.
 */
#include "LogViewFm.h"

#include "ReportEngine.h"
#include "ReportOutput.h"
#include "ReportPreview.h"
#include "ScreenFit.h"
#include "TableModel.h"
#include "UiServices.h"
#include "ViewComLogLogic.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmViewComLog::TfrmViewComLog(QWidget* parent) : QDialog(parent), m_logic(std::make_unique<TViewComLogLogic>())
{
    setWindowTitle(QStringLiteral("View Comm Log"));
    grdTblLogs = new QTableView(this);
    grdTblLogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTblLogs->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTblLogs->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTblLogs->verticalHeader()->hide();
    mmoLog = new QPlainTextEdit(this);
    mmoLog->setReadOnly(true);
    mmoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* navigator = new QHBoxLayout;
    // Every tool button passes itself to navigate, which compares the pointer to pick the cursor
    // move.
    auto tool = [&](const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        navigator->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { navigate(b); });
        return b;
    };
    nbFirst = tool(QStringLiteral("|<"), QStringLiteral("First record"));
    nbPrior = tool(QStringLiteral("<"), QStringLiteral("Prior record"));
    nbNext = tool(QStringLiteral(">"), QStringLiteral("Next record"));
    nbLast = tool(QStringLiteral(">|"), QStringLiteral("Last record"));
    nbDelete = tool(QStringLiteral("-"), QStringLiteral("Delete record"));
    nbRefresh = tool(QStringLiteral("Refresh"), QStringLiteral("Refresh data"));
    navigator->addStretch();
    btnPrint = new QPushButton(QStringLiteral("Print Log"), this);
    btnPrintTable = new QPushButton(QStringLiteral("Print Table"), this);
    BtnExport = new QPushButton(QStringLiteral("Export &Log"), this);
    navigator->addWidget(btnPrint);
    navigator->addWidget(btnPrintTable);
    navigator->addWidget(BtnExport);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(grdTblLogs);
    split->addWidget(mmoLog);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(navigator);
    resize(760, 520);

    if (m_logic->IsOpen()) {
        TableCursor& log = m_logic->Log();
        m_model = new TableModel(&log, this);
        grdTblLogs->setModel(m_model);
        QHeaderView* header = grdTblLogs->horizontalHeader();
        const auto& columns = TViewComLogLogic::GridColumns();
        // All field columns are hidden first. Then the grid columns are shown, moved to their list
        // position and sized by the given width, or by content when the width is zero or less.
        for (int i = 0; i < log.FieldCount(); ++i)
            grdTblLogs->setColumnHidden(i, true);
        for (int pos = 0; pos < int(columns.size()); ++pos) {
            const int field = log.FieldByName(QLatin1String(columns[size_t(pos)].Field)).Index();
            grdTblLogs->setColumnHidden(field, false);
            // Earlier columns already hold visual positions 0 to pos-1, so the third entry (pos 2)
            // becomes the third visible section.
            header->moveSection(header->visualIndex(field), pos);
            if (columns[size_t(pos)].Width > 0)
                grdTblLogs->setColumnWidth(field, columns[size_t(pos)].Width);
            else
                grdTblLogs->resizeColumnToContents(field);
        }
        FitColumnTitles(*grdTblLogs); // the titles whole, whatever the widths above
        connect(grdTblLogs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    // A user selection moves the cursor to that row. When ShowCurrent set the
                    // selection from the cursor, the rows already match and the cursor is left
                    // alone.
                    if (current.isValid() && current.row() != m_model->CurrentRow())
                        m_model->SetCurrentRow(current.row());
                    mmoLog->setPlainText(m_logic->EntryLines().join(QLatin1Char('\n')));
                });
    }
    // Without an open log, every navigator and print button stays disabled.
    for (QWidget* w : {static_cast<QWidget*>(nbFirst), static_cast<QWidget*>(nbPrior), static_cast<QWidget*>(nbNext),
                       static_cast<QWidget*>(nbLast), static_cast<QWidget*>(nbDelete),
                       static_cast<QWidget*>(nbRefresh), static_cast<QWidget*>(btnPrint),
                       static_cast<QWidget*>(btnPrintTable), static_cast<QWidget*>(BtnExport)})
        w->setEnabled(m_logic->IsOpen());

    connect(btnPrint, &QPushButton::clicked, this,
            [this] { PrintLinesOnDefaultPrinter(m_logic->EntryLines(), mmoLog->font()); });
    connect(btnPrintTable, &QPushButton::clicked, this, &TfrmViewComLog::printTable);
    connect(BtnExport, &QPushButton::clicked, this, &TfrmViewComLog::exportLog);
    ShowCurrent();
}

TfrmViewComLog::~TfrmViewComLog() = default;

void TfrmViewComLog::ShowCurrent()
{
    if (m_model) {
        const int row = m_model->CurrentRow();
        // The current index is set only when it differs; the resulting currentRowChanged then
        // finds equal rows and only refills the pane. A negative row leaves the selection as it
        // is.
        if (row >= 0 && grdTblLogs->currentIndex().row() != row)
            grdTblLogs->setCurrentIndex(m_model->index(row, m_logic->Log().FieldByName(QStringLiteral("ID")).Index()));
    }
    mmoLog->setPlainText(m_logic->EntryLines().join(QLatin1Char('\n')));
}

void TfrmViewComLog::navigate(QToolButton* button)
{
    TableCursor& log = m_logic->Log();
    // An inactive cursor is not moved and the view is not refreshed.
    if (!log.Active())
        return;
    try {
        if (button == nbFirst)
            log.First();
        else if (button == nbPrior)
            log.Prior();
        else if (button == nbNext)
            log.Next();
        else if (button == nbLast)
            log.Last();
        else if (button == nbDelete) {
            // Delete asks first, with Cancel as the default, and only when the log has rows.
            if (log.RecordCount() > 0 &&
                Ui().MessageDlg(QStringLiteral("Delete record?"), TMsgDlgType::mtConfirmation, mbOK | mbCancel,
                                mrCancel) == mrOk)
                log.Delete();
        } else if (button == nbRefresh) {
            log.Refresh();
        }
    } catch (const std::exception& e) {
        Ui().ShowMessage(ExceptionMessage(e));
    }
    ShowCurrent();
}

void TfrmViewComLog::printTable()
{
    TableCursor& log = m_logic->Log();
    // Previewing the report moves the log cursor, so the position is bookmarked and restored. If
    // the bookmark cannot be reached, the cursor goes to the first row.
    const TableBookmark mark = log.GetBookmark();
    std::unique_ptr<Report> table = m_logic->LogTable();
    PreviewReport(*table, this);
    try {
        log.GotoBookmark(mark);
    } catch (const std::exception&) {
        log.First();
    }
    ShowCurrent();
}

void TfrmViewComLog::exportLog()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), QStringLiteral("LogExp.TXT"),
                                                QStringLiteral("Text files (*.TXT);;All files (*)"));
    if (path.isEmpty())
        return;
    // A name without an extension gets .TXT; a name with any other extension keeps it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".TXT");
    m_logic->ExportLog(path);
}
