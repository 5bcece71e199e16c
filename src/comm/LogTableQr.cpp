/*
 * Builds the printed log table in its constructor: Letter portrait page setup, a title band with
 * the report title, the print date and time and the page number, then a column header band and a
 * detail band. Both bands are filled from the same column table, so each heading sits over its
 * values. Rows come from the data source wrapping the log cursor.
 */
#include "LogTableQr.h"

namespace {

// One printed column: its heading, the cursor field it prints, and its left edge.
struct Column {
    const char* head;
    const char* field;
    double left;
};

// Millimetres from the left margin; Letter portrait leaves 195.9 mm.
constexpr Column kColumns[] = {
    {"Number", "ID", 0},           {"Result", "Result", 13},         {"Machine ID", "MachineID", 33},
    {"Store #", "StoreNumber", 62}, {"Machine #", "MachineNumber", 74}, {"Comm Type", "CommType", 91},
    {"Start Time", "StartTime", 110}, {"End Time", "EndTime", 143},    {"Duration", "Duration", 176},
};
} // namespace

TQrLogTable::TQrLogTable(TableCursor& log) : m_rows(log)
{
    SetPage(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    SetTitle(QStringLiteral("Log Table"));
    SetFirstPageHeader(true);
    SetLastPageFooter(true);
    SetPrintIfEmpty(true);
    SetDataSource(&m_rows);
    SetFont(ReportFont{QStringLiteral("Arial"), 8});

    ReportBand* title = AddBand(BandKind::Title, QStringLiteral("TitleBand1"), 16);
    title->AddSystem(QStringLiteral("QRSysData1"), SystemData::ReportTitle, 0, 0).CenterOnBand().SetFontSize(14).SetBold();
    title->AddSystem(QStringLiteral("QRSysData2"), SystemData::DateTime, 0, 9);
    title->AddSystem(QStringLiteral("QRSysData3"), SystemData::PageNumber, 0, 9).SetCaption(QStringLiteral("Page ")).RightAt(BandWidth());

    ReportBand* heads = AddBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 6);
    ReportBand* detail = AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 4.5);
    // Each column gives a bold label and a field, named from the field name and placed at the same
    // left offset, so heads and values line up.
    for (const Column& c : kColumns) {
        heads->AddLabel(QStringLiteral("lbl") + QLatin1String(c.field), QLatin1String(c.head), c.left, 1).SetBold();
        detail->AddField(QStringLiteral("fld") + QLatin1String(c.field), QLatin1String(c.field), c.left, 0.5);
    }
    heads->AddLine(QStringLiteral("QRShape1"), 0, 5.5, BandWidth(), 5.5);
}
