/*
 * Rebuilds a change program's own table from the model's PLU table and sale lists. Build reads the
 * PLU table row by row and appends a change row for each PLU that is due. It restamps the
 * "DtModified" of PLUs sent at sale prices or at a list's start or end, then remembers the build
 * time. MarkSent turns that time into the program's LastSnt, so Build must come first. A MarkSent
 * without a build uses the clock instead.
 */
#include "PluChangeBuilder.h"

#include "EcrModelUnit.h"
#include "PluSaleList.h"
#include "TableCursor.h"
#include "WallClock.h"

#include <algorithm>
#include <vector>

namespace PluChangeBuilderUnit {

// Takes a null program and closes only an active table, so the guard and the explicit close can
// both run.
void closeIfOpen(tEcrPrg* p)
{
    if (p && p->Table && p->Table->Active())
        p->Table->Close();
}

// A column of both tables, or none.
struct CopiedColumn {
    TableField* From;
    TableField* To;
};

} // namespace PluChangeBuilderUnit

// The system clock by default; SetClock replaces it.
PluChangeBuilder::PluChangeBuilder(tEcrPrg& program, const PluChangeSpec& spec)
    : m_program(program), m_spec(spec), m_now([] { return Now(); })
{
}

void PluChangeBuilder::Build()
{
    using PluChangeBuilderUnit::closeIfOpen;
    // The clock is read once, so every comparison and stamp in this build uses the same instant.
    const TDateTime now = m_now();
    const auto* model = As<tEcr>(m_program.Owner());
    const QString modelClass = model ? model->ClassName() : QString();
    std::vector<tEcrPrg*> programs;
    // A missing program throws before the own table is emptied, so its earlier rows survive.
    for (const QString& cls : m_spec.Programs(modelClass)) {
        tEcrPrg* p = tEcr::FindPrgByClass(model, cls);
        if (!p)
            throw Exception(
                QStringLiteral("The register model has no program %1 for the %2").arg(cls, m_program.PrgName()));
        programs.push_back(p);
    }
    if (programs.empty())
        throw Exception(QStringLiteral("The %1 names no PLU program").arg(m_program.PrgName()));
    tEcrPrg* plu = programs.front();
    tEcrPrg* sale = m_spec.SaleClass ? tEcr::FindPrgByClass(model, QLatin1String(m_spec.SaleClass)) : nullptr;

    TableCursor& own = m_program.OpenPrgTable();
    // Emptied up front: an exception later leaves only the rows appended so far.
    own.EmptyTable();
    // The latest send that carried PLU prices.
    qint64 sinceMs = DateTimeMs(m_program.LastSnt);
    // For example, an own LastSnt of 10:00 and a PLU program LastSnt of 10:05 give since = 10:05.
    for (tEcrPrg* p : programs)
        sinceMs = std::max(sinceMs, DateTimeMs(p->LastSnt));
    const TDateTime since = MsDateTime(sinceMs);
    const TDateTime stamp = SaleStamp(now, m_spec.Stamp);

    // The PLU and sale tables are closed again whatever happens.
    struct Closer {
        tEcrPrg* a;
        tEcrPrg* b;
        ~Closer()
        {
            closeIfOpen(a);
            closeIfOpen(b);
        }
    } closer{plu, sale};

    PluSale::Lists lists(m_spec.SaleCents);
    if (sale)
        lists.Load(sale->OpenPrgTable());
    // The lists live in memory, so the sale table closes at once; the guard's second close then
    // does nothing.
    closeIfOpen(sale);

    TableCursor& t = plu->OpenPrgTable();
    TableField& code = t.FieldByName(QLatin1String(m_spec.Code));
    TableField& price = t.FieldByName(QLatin1String(m_spec.Price));
    TableField& modified = t.FieldByName(QLatin1String(m_spec.Modified));
    TableField& ownPrice = own.FieldByName(QLatin1String(m_spec.ChangePrice));
    std::vector<PluChangeBuilderUnit::CopiedColumn> copied;
    for (const PluChangeColumn& c : m_spec.Columns)
        copied.push_back({&t.FieldByName(QLatin1String(c.From)), &own.FieldByName(QLatin1String(c.To))});
    // A "Number" already mapped by the spec is not added a second time.
    const bool namedNumber = std::any_of(m_spec.Columns.begin(), m_spec.Columns.end(),
                                         [](const PluChangeColumn& c) { return QLatin1String(c.To) == "Number"; });
    if (TableField* from = t.FindField(QStringLiteral("Number")); from && !namedNumber)
        if (TableField* to = own.FindField(QStringLiteral("Number")))
            copied.push_back({from, to});

    const bool once = m_spec.Rule == PluSaleRule::OnceAtBeginAndEnd;
    bool stampedNow = false;
    for (t.First(); !t.Eof(); t.Next()) {
        const QString text = PluSale::PluText(code.AsFloat());
        std::optional<int64_t> salePrice;
        if (!lists.Empty())
            salePrice = once ? lists.SalePriceBegunSince(text, since, now) : lists.SalePrice(text, now);
        // With no lists, both the sale price and the ended flag stay unset, so only "changed"
        // selects a row.
        const bool ended = !salePrice && !lists.Empty() && lists.EndedSince(text, since, now);
        // Not earlier than: a PLU modified at exactly 10:05:00.000 goes when since is
        // 10:05:00.000.
        const bool changed = DateTimeMs(modified.AsDateTime()) >= sinceMs;
        if (!salePrice && !changed && !ended)
            continue;
        own.Append();
        for (const PluChangeBuilderUnit::CopiedColumn& c : copied)
            c.To->SetValue(c.From->Value());
        // The sale price is held in cents, so 1299 is sent as 12.99.
        ownPrice.SetAsFloat(salePrice ? double(*salePrice) / 100 : price.AsFloat());
        own.Post();
        if (salePrice && !once) {
            // Taken again by the first build after the list has ended.
            t.Edit();
            modified.SetAsDateTime(stamp);
            t.Post();
        } else if (once && (salePrice || ended)) {
            // Changed now: its list began or ended.
            t.Edit();
            modified.SetAsDateTime(now);
            t.Post();
            stampedNow = true;
        }
    }
    // The PLUs stamped with the build's time went with it.
    m_built = stampedNow ? MsDateTime(DateTimeMs(now) + 1) : now;
    m_hasBuild = true;
    own.Close();
    // Reopened so the change table is left open on its first row for the send.
    m_program.OpenPrgTable();
}

TDateTime PluChangeBuilder::SaleStamp(TDateTime now, PluSaleStamp stamp)
{
    const qint64 ms = DateTimeMs(now);
    // For example, 10:13:42.500 gives 10:18:00.000 with WholeMinute and 10:18:42.500 with Exact.
    const qint64 from = stamp == PluSaleStamp::WholeMinute ? ms - ms % MsPerMinute : ms;
    return MsDateTime(from + 5 * MsPerMinute);
}

void PluChangeBuilder::MarkSent()
{
    // A PLU changed while the send ran goes with the next one.
    m_program.LastSnt = m_hasBuild ? m_built : m_now();
    // Cleared so that a second MarkSent without a new build falls back to the clock.
    m_hasBuild = false;
}
