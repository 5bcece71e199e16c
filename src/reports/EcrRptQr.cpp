/*
 * The constructor builds the shared page header from a table of label and field pairs bound to the
 * poll row source, while detail bands read the rows source; SetTables must point both sources at
 * cursors before a run. Derived forms then extend the title band through the helpers:
 * AddPolledRegisterRow adds a fourth header row and replaces the title handler with one that runs
 * the base relabelling and then sets the consolidation markers. ZeroSkipped tests whatever row the
 * rows source stands on when it is called, so it belongs in band handlers during printing.
 */
#include "EcrRptQr.h"

#include "EcrRptTec.h"

TQrEcrRpt::TQrEcrRpt(tEcrRpt& owner) : m_owner(&owner)
{
    // The global flag is copied once here, so a later change to ZeroSkipFlag does not reach a form
    // that already exists.
    ZeroSkip = ZeroSkipFlag;
    SetDataSource(&m_rows);

    TitleBand1 = AddBand(BandKind::PageHeader, QStringLiteral("TitleBand1"), 26.2);
    TitleBand1->BeforePrint = [this](ReportBand& band, bool& print) { TitleBand1BeforePrint(band, print); };
    ReportBand* h = TitleBand1;
    h->AddSystem(QStringLiteral("QRSysData1"), SystemData::ReportTitle, 0, 1.1).CenterOnBand().SetFontSize(18);
    h->AddLabel(QStringLiteral("QRLabel10"), QStringLiteral("Date Printed:"), 4.2, 1.6);
    h->AddSystem(QStringLiteral("QRSysData2"), SystemData::DateTime, 25.4, 1.6);
    h->AddLabel(QStringLiteral("QRLabel12"), QStringLiteral("Page:"), 168.5, 1.6);
    h->AddSystem(QStringLiteral("QRSysData4"), SystemData::PageNumber, 179.4, 1.6);

    struct HeaderValue {
        const char* Label;
        const char* Caption;
        const char* Text;
        const char* Field;
        double LabelLeft, TextLeft, Top;
    };
    const HeaderValue values[] = {
        {"QRLabel1", "Machine ID:", "QRDBText3", "Machine Id", 4.2, 33.9, 10.1},
        {"QRLabel2", "Store Number:", "QRDBText1", "Store Number", 4.2, 33.9, 15.3},
        {"QRLabel5", "Machine Number:", "QRDBText2", "Machine Number", 4.2, 33.9, 20.6},
        {"QRLabel3", "Polled Date:", "QRDBText6", "Poll Date", 74.1, 95.8, 10.1},
        {"QRLabel4", "ECR Date:", "QRDBText4", "Ecr Date", 74.1, 95.8, 15.3},
        {"QRLabel6", "Z Counter:", "QRDBText5", "Z Counter", 74.1, 95.8, 20.6},
        {"QRLabel7", "Totalizer:", "QRDBText9", "Data Type", 141.8, 158.8, 10.1},
        {"QRLabel8", "Type:", "QRDBText7", "Poll Type", 141.8, 158.8, 15.3},
        {"QRLabel9", "Area:", "QRDBText8", "Polled Area", 141.8, 158.8, 20.6},
    };
    for (const HeaderValue& v : values) {
        h->AddLabel(QLatin1String(v.Label), QLatin1String(v.Caption), v.LabelLeft, v.Top);
        // Header fields take the poll row source rather than the form's main data source, so they
        // keep showing the poll's header while the detail band steps through the rows.
        h->AddField(QLatin1String(v.Text), QLatin1String(v.Field), v.TextLeft, v.Top).SetDataSource(&m_pollRow);
    }

    ColumnHeaderBand1 = AddBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 11.4);
    DetailBand1 = AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 13.2);
}

void TQrEcrRpt::SetTables(TableCursor* pollRow, TableCursor* rows)
{
    m_pollRow.SetCursor(pollRow);
    m_rows.SetCursor(rows);
}

bool TQrEcrRpt::HasRows()
{
    return m_rows.First();
}

bool TQrEcrRpt::ZeroSkipped(std::initializer_list<const char*> fields) const
{
    QStringList names;
    for (const char* f : fields)
        names << QLatin1String(f);
    return ZeroSkipped(names);
}

bool TQrEcrRpt::ZeroSkipped(const QStringList& fields) const
{
    // With Zero Skip off, no field is read at all.
    if (!ZeroSkip)
        return false;
    // The first field that is neither null nor 0 ends the test; an empty field list returns true,
    // so that line is always left out while Zero Skip is on.
    for (const QString& f : fields)
        if (!FieldIsNullOrZero(m_rows.FieldValue(f)))
            return false;
    return true;
}

int TQrEcrRpt::PollMiscInfo3() const
{
    const QVariant v = m_pollRow.FieldValue(QStringLiteral("Misc Info 3"));
    // Null maps to 0, so only a stored -1 counts as consolidated data.
    return v.isNull() ? 0 : v.toInt();
}

void TQrEcrRpt::TitleBand1BeforePrint(ReportBand& band, bool&)
{
    // Any other value, null included, leaves the captions and positions exactly as the constructor
    // built them.
    if (PollMiscInfo3() != -1)
        return;
    const std::pair<const char*, const char*> captions[] = {
        {"QRLabel1", "First Store:"},   {"QRLabel2", "Last Store:"}, {"QRLabel5", "First Machine:"},
        {"QRLabel6", "Last Machine:"}, {"QRLabel3", "First Date:"}, {"QRLabel4", "Last Date:"},
    };
    for (auto [item, caption] : captions)
        band.FindItem(QLatin1String(item))->SetCaption(QLatin1String(caption));
    // 370 screen units: clear of the longer captions.
    for (const char* item : {"QRDBText6", "QRDBText4", "QRDBText5"})
        band.FindItem(QLatin1String(item))->SetLeft(97.9);
}

void TQrEcrRpt::AddConsolidationMarkers(double consol2Left, double consolLeft, double top)
{
    TitleBand1->AddLabel(QStringLiteral("lblConsol2"), QStringLiteral("CONSOLIDATION"), consol2Left, top)
        .SetEnabled(false);
    TitleBand1->AddLabel(QStringLiteral("lblConsol"), QStringLiteral("Consolidated Data"), consolLeft, top)
        .SetBold()
        .SetEnabled(false);
}

void TQrEcrRpt::SetConsolidationMarkers()
{
    const QString area = m_pollRow.FieldValue(QStringLiteral("Polled Area")).toString();
    // Both markers are set again each time the handler runs, so a page of a poll that is not
    // consolidated switches them back off.
    TitleBand1->FindItem(QStringLiteral("lblConsol"))
        ->SetEnabled(area == QLatin1String("AREA 3") || area == QLatin1String("AREA 4"));
    TitleBand1->FindItem(QStringLiteral("lblConsol2"))->SetEnabled(PollMiscInfo3() == -1);
}

void TQrEcrRpt::OpenNames()
{
    // For an owner that is not a tEcrRptTec, m_names is left as it was (empty on the first call),
    // so tblDesc can be null; m_names owns the table and tblDesc is only a view of it.
    if (const auto* rpt = As<tEcrRptTec>(m_owner))
        m_names = rpt->OpenNamesTable();
    tblDesc = m_names.get();
}

QString TQrEcrRpt::NameOf(const QVariant& key, const QString& nameField) const
{
    return NameFromTable(tblDesc, key, nameField);
}

void TQrEcrRpt::AddPolledRegisterRow(const PolledRegisterRow& row)
{
    constexpr double top = 25.9;
    TitleBand1->SetHeight(31.5);
    if (row.Framed)
        TitleBand1->SetFrame(FrameAll);
    // With RegCaption given, the totalizer slot shows the register number from "Misc Info 3"
    // instead of "Data Type".
    if (row.RegCaption) {
        TitleBand1->FindItem(QStringLiteral("QRLabel7"))->SetCaption(QLatin1String(row.RegCaption));
        TitleBand1->FindItem(QStringLiteral("QRDBText9"))->SetFieldName(QStringLiteral("Misc Info 3"));
    }
    TitleBand1->AddLabel(QLatin1String(row.Label), QStringLiteral("Polled Register:"), 4.2, top);
    TitleBand1->AddField(QLatin1String(row.List), QStringLiteral("Misc Data 2"), 33.9, top).SetDataSource(&m_pollRow);
    TitleBand1->AddField(QLatin1String(row.ListMore), QStringLiteral("Misc Data 3"), 86.5, top)
        .SetDataSource(&m_pollRow);
    AddConsolidationMarkers(33.9, 158.8, top);
    // This replaces the constructor's handler rather than adding to it, and it calls the base
    // first so the consolidated captions and moved fields are in place before the markers are set.
    TitleBand1->BeforePrint = [this](ReportBand& band, bool& print) {
        TitleBand1BeforePrint(band, print);
        SetConsolidationMarkers();
    };
}

void TQrEcrRpt::AddColumnHeads(std::initializer_list<ColumnHead> heads, bool underline)
{
    ColumnHeaderBand1->SetHeight(7.1);
    // Numbering starts at 13, after the header's QRLabel1 to QRLabel12; three heads, for example,
    // become QRLabel13, QRLabel14 and QRLabel15.
    int n = 13;
    for (const ColumnHead& h : heads)
        ColumnHeaderBand1->AddLabel(QStringLiteral("QRLabel%1").arg(n++), QLatin1String(h.Caption), h.Left, 1.0)
            .SetBold()
            .SetUnderline(underline);
}
