/*
 * Lays out the printed PLU report and its by-department variant. The base opens the names table
 * before it builds any band, so nameAndZeroSkip can fill each line's name label from that table.
 * The variant adds a department group. The group header resets two running subtotals, each detail
 * row adds its amount and item count to them in ten-thousandths, and the footer prints them. The
 * order header, then details, then footer is what keeps each subtotal to one department.
 */
#include "EcrRptTecPLUQr.h"

#include "SysFormat.h"

#include <cmath>

namespace {

// value * 10000 to the nearest integer, a half to the even neighbour.
int64_t tenThousandths(const QVariant& value)
{
    // For example, 12.345 becomes 123450. Summing whole numbers keeps the running subtotals exact
    // over many rows.
    return int64_t(std::nearbyint(FieldAsFloat(value) * 10000.0));
}

} // namespace

TQrEcrRptTecPLU::TQrEcrRptTecPLU(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    // The names table is opened first, because nameAndZeroSkip looks up every line's name in it.
    OpenNames();
    SetTitle(QStringLiteral("PLU Report"));
    AddPolledRegisterRow({.RegCaption = "Reg. No:"});

    AddColumnHeads({{"Code", 3.7}, {"Name", 29.1}, {"Link Dept", 60.9}, {"GS Amount", 92.6}, {"GS Item", 137.8}});

    DetailBand1->SetHeight(6.6);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 3.7, 1.0).SetBold();
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 29.6, 1.0);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("LinkDp"), 0, 1.0).RightIn(63, 73.8);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("GS Amt"), 0, 1.0).RightIn(96.8, 109.5);
    DetailBand1->AddField(QStringLiteral("QRDBText15"), QStringLiteral("GS Item"), 0, 1.0).RightIn(139.2, 152.2);

    SummaryBand1 = AddBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 7.1);
    SummaryBand1->AddLabel(QStringLiteral("QRLabel18"), QStringLiteral("Total"), 3.7, 1.0).SetBold();
    SummaryBand1->AddSum(QStringLiteral("QRExpr1"), QStringLiteral("GS Amt"), 0, 1.0).RightAt(109);
    SummaryBand1->AddSum(QStringLiteral("QRExpr2"), QStringLiteral("GS Item"), 0, 1.0).RightAt(151.9);
}

bool TQrEcrRptTecPLU::nameAndZeroSkip(ReportBand& band)
{
    const QVariant code = DataSource()->FieldValue(QStringLiteral("Code"));
    // The program's "PLU Code" is looked up with the code's digits.
    band.FindItem(QStringLiteral("lblName"))
        ->SetCaption(NameOf(code.isNull() ? QVariant() : QVariant(QString::number(qint64(code.toDouble()))),
                            QStringLiteral("PLU Name")));
    return !ZeroSkipped({"GS Amt", "GS Item"});
}

void TQrEcrRptTecPLU::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    printBand = nameAndZeroSkip(band);
    // This check comes after nameAndZeroSkip, so a code of 0 hides a line even when Zero Skip
    // would keep it.
    if (FieldAsFloat(DataSource()->FieldValue(QStringLiteral("Code"))) == 0)
        printBand = false; // a line without a PLU code never prints
}

TQrEcrRptTecPLUByDept::TQrEcrRptTecPLUByDept(tEcrRpt& owner) : TQrEcrRptTecPLU(owner)
{
    SetTitle(QStringLiteral("PLU by Dept Report"));
    // Only the by-department form gives the amount total a currency mask.
    SummaryBand1->FindItem(QStringLiteral("QRExpr1"))->SetMask(QStringLiteral("$###,###,###.00"));

    ReportGroup& g = AddGroup(QStringLiteral("qrDeptGroup"), 6.6, QStringLiteral("Department"));
    qrDeptGroup = g.Header;
    qrDeptGroup->BeforePrint = [this](ReportBand&, bool&) { qrDeptGroupBeforePrint(); };
    qrDeptGroup->AddLabel(QStringLiteral("QRLabel19"), QStringLiteral("Dept:"), 3.7, 1.0).SetBold();
    qrDeptGroup->AddField(QStringLiteral("QRDBText16"), QStringLiteral("Department"), 19.1, 1.0);

    qrDeptFooter = AddGroupFooter(g, QStringLiteral("qrDeptFooter"), 6.6);
    qrDeptFooter->BeforePrint = [this](ReportBand& band, bool&) { qrDeptFooterBeforePrint(band); };
    qrDeptFooter->AddLabel(QStringLiteral("qlblSubQty"), QString(), 0, 1.0).RightIn(93.4, 110.6);
    qrDeptFooter->AddLabel(QStringLiteral("qlblSubAmt"), QString(), 0, 1.0).RightIn(134.4, 152.4);
}

void TQrEcrRptTecPLUByDept::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    printBand = nameAndZeroSkip(band);
    // Amounts are added whether or not the line prints, so lines that Zero Skip hides still count
    // in the department subtotal.
    m_subAmount += tenThousandths(DataSource()->FieldValue(QStringLiteral("GS Amt")));
    m_subItems += tenThousandths(DataSource()->FieldValue(QStringLiteral("GS Item")));
}

void TQrEcrRptTecPLUByDept::qrDeptGroupBeforePrint()
{
    m_subAmount = 0;
    // The group header prints before the department's rows, so each subtotal starts from zero.
    m_subItems = 0;
}

void TQrEcrRptTecPLUByDept::qrDeptFooterBeforePrint(ReportBand& band)
{
    // qlblSubQty holds the amount and qlblSubAmt the item count.
    band.FindItem(QStringLiteral("qlblSubQty"))
        ->SetCaption(FloatToStrF(double(m_subAmount) * 0.0001, TFloatFormat::ffCurrency, 8, 2));
    band.FindItem(QStringLiteral("qlblSubAmt"))
        ->SetCaption(FloatToStrF(double(m_subItems) * 0.0001, TFloatFormat::ffFixed, 8, 2));
}
