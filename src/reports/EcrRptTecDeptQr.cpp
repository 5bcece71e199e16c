/*
 * Lays out and drives the printed department report. The kKinds table is used twice. The
 * constructor places an amount field and a count field for every kind, all disabled.
 * DetailBand1BeforePrint finds the line's kind by Data Type, applies Zero Skip to its pair,
 * enables only that pair, shows the code and name on department lines and sets the frame line. The
 * report's BeforePrint resets the code and the frame at the start of each run, and departmentName
 * looks the code up in tblDesc.
 */
#include "EcrRptTecDeptQr.h"

#include "EcrPrgUnit.h"
#include "EcrRptTec.h"

namespace {

// The four printed kinds: data type, the caption of lblDataType, the pair
// of items shown (their fields are the Zero Skip test, amount first), and
// the frame line above the line (-1: as the line before left it).
struct PrintedKind {
    int DataType;
    const char* Caption;
    const char* Amount;
    const char* Count;
    const char* AmountField;
    const char* CountField;
    int TopLine;
};

const PrintedKind kKinds[] = {
    {0, "GS", "lblGSAmount", "lblGSCount", "GS Amount", "GS Count", -1},
    {3, "RTN", "lblRTNAmount", "lblRTNCount", "RTN Amount", "RTN Count", 1},
    {7, "Totals", "lblDPAmount", "lblDPCount", "DP Amount", "DP Count", 1},
    {8, "Negative Totals", "lblNegDPAmount", "lblNegDPCount", "Neg DP Amount", "Neg DP Count", 0},
};

} // namespace

TQrEcrRptTecDept::TQrEcrRptTecDept(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    OpenNames();
    SetTitle(QStringLiteral("Department Report"));
    BeforePrint = [this](Report&) { QrEcrRptTecDeptBeforePrint(); };

    AddPolledRegisterRow({.RegCaption = "Reg. No:", .Framed = true});

    AddColumnHeads({{"Amount", 97.6}, {"Number of Items", 151.6}});
    ColumnHeaderBand1->SetFrame(FrameAll);

    DetailBand1->SetHeight(6.6);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    DetailBand1->AddField(QStringLiteral("lblCode"), QStringLiteral("Code"), 2.6, 1.0).SetBold();
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 15.1, 1.0);
    DetailBand1->AddLabel(QStringLiteral("lblDataType"), QString(), 48.9, 1.0).SetBold();
    // All four pairs share one position, with amounts right-aligned at 111.4 and counts at 179.3.
    // Enabling exactly one pair per line keeps them from printing over each other.
    for (const PrintedKind& k : kKinds) {
        DetailBand1->AddField(QLatin1String(k.Amount), QLatin1String(k.AmountField), 0, 1.0)
            .RightAt(111.4)
            .SetEnabled(false);
        DetailBand1->AddField(QLatin1String(k.Count), QLatin1String(k.CountField), 0, 1.0)
            .RightAt(179.3)
            .SetEnabled(false);
    }
}

void TQrEcrRptTecDept::QrEcrRptTecDeptBeforePrint()
{
    DetailBand1->FindItem(QStringLiteral("lblCode"))->SetEnabled(true);
    DetailBand1->SetFrame(FrameNone);
}

void TQrEcrRptTecDept::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    // Starts as false, so every early return leaves the line out.
    printBand = false;
    const QVariant type = DataSource()->FieldValue(QStringLiteral("Data Type"));
    if (type.isNull())
        return;
    const PrintedKind* kind = nullptr;
    // The data types are distinct, so at most one kind matches. A type such as 5 matches none, and
    // the line is not printed.
    for (const PrintedKind& k : kKinds)
        if (k.DataType == type.toInt())
            kind = &k;
    if (!kind || ZeroSkipped({kind->AmountField, kind->CountField}))
        return;
    printBand = true;

    const bool department = kind->DataType == 0;
    ReportItem* name = band.FindItem(QStringLiteral("lblName"));
    if (department)
        name->SetCaption(departmentName());
    band.FindItem(QStringLiteral("lblCode"))->SetEnabled(department);
    name->SetEnabled(department);
    band.FindItem(QStringLiteral("lblDataType"))->SetCaption(QLatin1String(kind->Caption));
    for (const PrintedKind& k : kKinds) {
        band.FindItem(QLatin1String(k.Amount))->SetEnabled(&k == kind);
        band.FindItem(QLatin1String(k.Count))->SetEnabled(&k == kind);
    }
    // Department lines have TopLine -1 and keep the frame of the line before them. A department
    // line after an RTN line still draws FrameTop. The first line of a run draws none, because
    // QrEcrRptTecDeptBeforePrint cleared the frame.
    if (kind->TopLine >= 0)
        band.SetFrame(kind->TopLine ? FrameTop : FrameNone);
}

QString TQrEcrRptTecDept::departmentName()
{
    QString caption;
    // With no names table, or with the table closed, the caption stays empty and the line prints
    // Undefined.
    if (tblDesc && tblDesc->Active()) {
        const QVariant code = DataSource()->FieldValue(QStringLiteral("Code"));
        // Prefers a "Dept Code" field and falls back to "Code". If neither field exists, the
        // lookup is skipped and the line prints Undefined.
        const QString field = tblDesc->FindField(QStringLiteral("Dept Code")) ? QStringLiteral("Dept Code")
                                                                               : QStringLiteral("Code");
        // A department table keyed on "Number" is searched through its index on "Code".
        if (tblDesc->FindField(field) && FindByIndexedField(*tblDesc, field, code))
            caption = tblDesc->FieldByName("Name").AsString();
    }
    return caption.isEmpty() ? QStringLiteral("Undefined") : caption;
}
