/*
 * Builds the combo total, combo hourly, combo detail and check-track report layouts, and registers
 * each under its class name. The total and hourly forms only bind fields. The detail form reads
 * the whole table once at the start of each print run to collect each row's discount and the run
 * totals. It then matches each printed row to the row after it by a running row index, and fills
 * the summary from the totals. The check-track forms switch items on or off per row according to
 * "Data Type".
 */
#include "models/fs2600/EcrRptTecFs2600ComboQr.h"

#include "EcrReportForms.h"
#include "EcrRptTec.h"
#include "ReportData.h"
#include "SysFormat.h"
#include "SysUtils.h"

#include <cmath>
#include <vector>

namespace Fs2600ComboForms {
namespace {

constexpr double kTextTop = 1.0;

int64_t tenThousandths(const QVariant& value)
{
    return value.isNull() ? 0 : int64_t(std::nearbyint(FieldAsFloat(value) * 10000.0));
}

// Rounds to the nearest integer, with null read as 0. So a null "Number" counts as even, and a
// null "Data Type" counts as kind 0.
int wholeNumber(const QVariant& value)
{
    return value.isNull() ? 0 : int(std::lround(FieldAsFloat(value)));
}

} // namespace
} // namespace Fs2600ComboForms

// ---- combo totals and hours -------------------------------------------------------------

TQrEcrRptTecFs2600ComboTL::TQrEcrRptTecFs2600ComboTL(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Combo Total Report", "Reg No.:")
{
    using Fs2600ComboForms::kTextTop;
    TitleBand1->SetFrame(FrameLeft | FrameRight | FrameBottom);
    AddColumnHeads({{"Register No", 4.2}, {"Amount", 59.3}, {"Counter", 97.9}, {"Discount Amt", 134.4}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(7.1);
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Reg No"), 4.2, kTextTop);
    // The amount, counter and discount pass a left of 0 and are right-aligned at the given edges
    // through RightAt.
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Amount"), 0, kTextTop).RightAt(77.8);
    DetailBand1->AddField(QStringLiteral("QRDBText14"), QStringLiteral("Counter"), 0, kTextTop).RightAt(113.0);
    DetailBand1->AddField(QStringLiteral("QRDBText15"), QStringLiteral("Combo Disc"), 0, kTextTop).RightAt(154.5);
}

TQrEcrRptTecFs2600ComboHr::TQrEcrRptTecFs2600ComboHr(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Combo Hourly Range", nullptr)
{
    TitleBand1->SetFrame(FrameLeft | FrameRight | FrameBottom);
    AddColumnHeads({{"Amount", 25.4}, {"Counter", 59.8}, {"Discount Amt", 94.2}, {"Reset Count", 128.6},
                    {"Register No", 163.0}});
    ColumnHeaderBand1->SetHeight(11.4);
    ColumnHeaderBand1->SetFrame(FrameAll);
    // The table keeps no discount, reset count or register number: those
    // columns stay blank.
    DetailBand1->SetHeight(13.2);
    DetailBand1->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Amount"), 25.4, 4.5);
    DetailBand1->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Counter"), 60.3, 4.5);
}

// ---- combo detail ----------------------------------------------------------------------

TQrEcrRptTecFs2600ComboDtl::TQrEcrRptTecFs2600ComboDtl(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Combo Detail Report", "Reg No:")
{
    using Fs2600ComboForms::kTextTop;
    // Runs once per print run, before any band prints. It resets the row index and the totals,
    // then walks every row of the table. It keeps each row's discount in table order and sums the
    // amount and count of every row, combo or not. Without a table nothing is collected, so no
    // detail line prints and all totals stay 0.
    BeforePrint = [this](Report&) {
        m_discounts.clear();
        m_row = 0;
        m_discTotal = 0;
        m_amountTotal = 0;
        m_countTotal = 0;
        if (TableCursor* t = TheTable())
            for (t->First(); !t->Eof(); t->Next()) {
                m_discounts.push_back(t->FieldByName("Detail Disc Amount").Value());
                m_amountTotal += Fs2600ComboForms::tenThousandths(t->FieldByName("Detail Amount").Value());
                m_countTotal += Fs2600ComboForms::tenThousandths(t->FieldByName("Detail Count").Value());
            }
    };
    AddColumnHeads({{"Code", 8.5}, {"Amount", 50.8}, {"Counter", 94.7}, {"Discount Amt", 140.5}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(5.3);
    DetailBand1->AddField(QStringLiteral("dbcode"), QStringLiteral("Code"), 0, kTextTop).RightAt(17.5);
    DetailBand1->AddField(QStringLiteral("dbdtlamt"), QStringLiteral("Detail Amount"), 0, kTextTop).RightAt(64.0);
    DetailBand1->AddField(QStringLiteral("dbdtlcnt"), QStringLiteral("Detail Count"), 0, kTextTop).RightAt(108.2);
    DetailBand1->AddLabel(QStringLiteral("DiscAmt"), QString(), 0, kTextTop).RightAt(163.2);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };

    // The summary shows the run's totals. Amount and count cover every row, while the discount
    // covers only the combo rows that reached the discount step.
    SummaryBand1 = AddBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 5.3);
    SummaryBand1->SetFrame(FrameTop);
    SummaryBand1->AddLabel(QStringLiteral("QRLabel18"), QStringLiteral("Total"), 8.7, kTextTop).SetBold();
    ReportItem& amount = SummaryBand1->AddLabel(QStringLiteral("QRExpr1"), QString(), 0, kTextTop).RightAt(64.0);
    ReportItem& count = SummaryBand1->AddLabel(QStringLiteral("QRExpr2"), QString(), 0, kTextTop).RightAt(108.2);
    ReportItem& disc = SummaryBand1->AddLabel(QStringLiteral("DiscTotal"), QString(), 0, kTextTop).RightAt(163.2);
    // For example, an amount total of 12345000 ten-thousandths prints "$1234.5". FloatToStr gives
    // no fixed decimals and no thousands separators.
    SummaryBand1->BeforePrint = [this, &amount, &count, &disc](ReportBand&, bool&) {
        const auto general = [](int64_t tenThousandths) { return FloatToStr(double(tenThousandths) / 10000.0); };
        amount.SetCaption(QStringLiteral("$") + general(m_amountTotal));
        count.SetCaption(general(m_countTotal));
        disc.SetCaption(QStringLiteral("$") + general(m_discTotal));
    };
}

void TQrEcrRptTecFs2600ComboDtl::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    using namespace Fs2600ComboForms;
    // The index is taken and advanced before any early return, so it keeps pace with the table
    // order that the report's BeforePrint walked. Each detail row has to pass here once, in that
    // order.
    const size_t row = m_row++;
    // Zero Skip is decided first but only hides the line; the discount below is still added to the
    // total.
    printBand = !ZeroSkipped({"Detail Amount", "Detail Count", "Detail Disc Amount"});
    // A combo row (odd "Number", -1 among them) carries the discount of the
    // row after it; discount rows and a combo row without one never print.
    const bool combo = wholeNumber(DataSource()->FieldValue(QStringLiteral("Number"))) % 2 != 0;
    // The last row has no following row to take a discount from. For example, with Numbers 1 and
    // 2, row 0 gets the discount of row 1, and row 1, being even, never prints.
    if (!combo || row + 1 >= m_discounts.size()) {
        printBand = false;
        return;
    }
    const QVariant disc = m_discounts[row + 1];
    // A null discount leaves the column blank and adds 0 to the total.
    band.FindItem(QStringLiteral("DiscAmt"))->SetCaption(disc.isNull() ? QString() : FloatToStr(FieldAsFloat(disc)));
    m_discTotal += tenThousandths(disc);
}

// ---- check track ----------------------------------------------------------------------

TQrEcrRptTecFs2600CheckTrack::TQrEcrRptTecFs2600CheckTrack(tEcrRpt& owner, const char* title)
    : TQrEcrRptTecFs2600(owner, title, nullptr)
{
    using Fs2600ComboForms::kTextTop;
    AddColumnHeads({{"GS Amount", 84.1}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(7.1);
    ReportItem& code = DetailBand1->AddField(QStringLiteral("dbCode"), QStringLiteral("Code"), 3.7, kTextTop);
    ReportItem& upper =
        DetailBand1->AddField(QStringLiteral("dbUpper"), QStringLiteral("Upper Name"), 0, kTextTop).RightAt(44.7);
    ReportItem& lower = DetailBand1->AddField(QStringLiteral("dbLower"), QStringLiteral("Lower Name"), 44.5, kTextTop);
    ReportItem& gs = DetailBand1->AddField(QStringLiteral("dbGS"), QStringLiteral("GS"), 0, kTextTop).RightAt(103.2);
    DetailBand1->BeforePrint = [this, &code, &upper, &lower, &gs](ReportBand&, bool& print) {
        // Rounded "Data Type": kind 0 shows the code and both names, and kind 1 shows only the GS
        // amount. A null type reads as 0 and so prints as a name line.
        const int kind = Fs2600ComboForms::wholeNumber(DataSource()->FieldValue(QStringLiteral("Data Type")));
        const bool names = kind == 0;
        const bool amount = kind == 1;
        code.SetEnabled(names);
        upper.SetEnabled(names);
        lower.SetEnabled(names);
        gs.SetEnabled(amount);
        // Name lines print even under Zero Skip. Amount lines print only when ZeroSkipped lets
        // "GS" through. Rows of any other kind never print.
        print = names || (amount && !ZeroSkipped({"GS"}));
    };
}

TQrEcrRptTecFs2600ChkwithSales::TQrEcrRptTecFs2600ChkwithSales(tEcrRpt& owner)
    : TQrEcrRptTecFs2600CheckTrack(owner, "Check Track with Sales")
{
}

TQrEcrRptTecFs2600ChkwoSales::TQrEcrRptTecFs2600ChkwoSales(tEcrRpt& owner)
    : TQrEcrRptTecFs2600CheckTrack(owner, "Check Track without Sales")
{
}

void RegisterTecFs2600ComboForms()
{
    // Maps each class name to the factory that builds that form.
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ComboTL"), &MakeFs2600Form<TQrEcrRptTecFs2600ComboTL>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ComboHr"), &MakeFs2600Form<TQrEcrRptTecFs2600ComboHr>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ComboDtl"), &MakeFs2600Form<TQrEcrRptTecFs2600ComboDtl>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ChkwithSales"), &MakeFs2600Form<TQrEcrRptTecFs2600ChkwithSales>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600ChkwoSales"), &MakeFs2600Form<TQrEcrRptTecFs2600ChkwoSales>);
}
