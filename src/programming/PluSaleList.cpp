/*
 * Reads and writes sale-list items as a count line followed by four lines per item, and handles
 * prices as whole cents. Lists loads dated lists from a table's rows; SalePrice and
 * SalePriceBegunSince return the parsed sale price from the first list, in load order, whose span
 * holds the moment and that names the PLU. EndedSince asks whether a list naming the PLU ended
 * within a window. All moments are compared as whole milliseconds through DateTimeMs.
 */
#include "PluSaleList.h"

#include "EcrModelUnit.h"
#include "TableCursor.h"
#include "WallClock.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace PluSale {

std::vector<Item> ReadItems(const QByteArray& text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    // Stripping the CR reads both CRLF and LF text.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    bool ok = false;
    const int count = lines.isEmpty() ? 0 : lines.front().trimmed().toInt(&ok);
    std::vector<Item> items;
    // A first line that is no number, or that is zero or less, gives no items.
    if (!ok || count <= 0)
        return items;
    const int whole = int((lines.size() - 1) / 4);
    // Only whole groups of four lines count, and lines beyond the count are ignored: a count of 3
    // with 9 following lines gives 2 items.
    const int n = std::min(count, whole);
    items.reserve(size_t(n));
    for (int k = 0; k < n; ++k) {
        const qsizetype at = 1 + 4 * qsizetype(k);
        items.push_back({lines[at], lines[at + 1], lines[at + 2], lines[at + 3]});
    }
    return items;
}

QByteArray WriteItems(const std::vector<Item>& items)
{
    // Always CRLF, with the count taken from the vector, in the layout ReadItems reads.
    QString text = QString::number(items.size()) + QStringLiteral("\r\n");
    for (const Item& it : items)
        for (const QString* line : {&it.Plu, &it.Name, &it.Regular, &it.Sale})
            text += *line + QStringLiteral("\r\n");
    return text.toUtf8();
}

QString FormatPrice(int64_t cents)
{
    // Negating in unsigned arithmetic keeps the lowest int64 value from overflowing; -5 gives
    // "$-0.05".
    const uint64_t magnitude = cents < 0 ? uint64_t(0) - uint64_t(cents) : uint64_t(cents);
    return QStringLiteral("$%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

namespace {
// A comma followed by exactly three digits, then the end, a comma or the point.
bool isGroupComma(const QString& s, qsizetype comma)
{
    // For "1,234.50" the comma at 1 qualifies; "1,23" and "1,2345" do not.
    for (qsizetype k = comma + 1; k <= comma + 3; ++k)
        if (k >= s.size() || !s[k].isDigit())
            return false;
    const qsizetype after = comma + 4;
    return after == s.size() || s[after] == QLatin1Char(',') || s[after] == QLatin1Char('.');
}
} // namespace

int64_t ParsePrice(const QString& text, BeyondCents beyond)
{
    QString s = text.trimmed();
    // One leading currency sign, whatever the desktop's currency.
    if (!s.isEmpty() && !s[0].isDigit() && s[0] != QLatin1Char('.') && s[0] != QLatin1Char('-') &&
        s[0] != QLatin1Char('+'))
        s = s.mid(1).trimmed();
    const auto invalid = [&s] {
        return EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    };
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        negative = s[i++] == QLatin1Char('-');
    int64_t whole = 0;
    int digits = 0;
    for (; i < s.size() && s[i] != QLatin1Char('.'); ++i) {
        if (s[i] == QLatin1Char(',') && digits > 0 && isGroupComma(s, i))
            continue; // grouping: "1,234.50", never a decimal comma
        // Whole digits are capped at 15, so whole * 100 stays well inside int64.
        if (!s[i].isDigit() || s[i].digitValue() < 0 || digits >= 15)
            throw invalid();
        whole = whole * 10 + s[i].digitValue();
        ++digits;
    }
    int64_t cents = 0;
    int decimals = 0;
    if (i < s.size()) {
        for (++i; i < s.size(); ++i) {
            if (!s[i].isDigit() || s[i].digitValue() < 0)
                throw invalid();
            const int d = s[i].digitValue();
            // Decimals past the second are ignored; a non-zero one throws when beyond cents are
            // refused. "1.500" gives 150 either way.
            if (decimals < 2)
                cents = cents * 10 + d;
            else if (d != 0 && beyond == BeyondCents::Refused)
                throw invalid(); // not a whole number of cents
            ++decimals;
            ++digits;
        }
    }
    // "$", "-" and "." hold no digits and are refused.
    if (digits == 0)
        throw invalid();
    // "1.5" scales 5 cents to 50, giving 150.
    for (; decimals < 2; ++decimals)
        cents *= 10;
    const int64_t value = whole * 100 + cents;
    return negative ? -value : value;
}

QString PluText(double code)
{
    // Values beyond the range of llround, or non-finite ones, are printed unrounded; 1234.0 gives
    // "1234".
    if (!std::isfinite(code) || std::fabs(code) > 9.2e18)
        return QString::number(code);
    return QString::number(std::llround(code));
}

const Item* Lists::List::Find(const QString& plu) const
{
    // The first match wins; the pointer stays valid only while Items is unchanged.
    for (const Item& it : Items)
        if (it.Plu == plu)
            return &it;
    return nullptr;
}

void Lists::Load(TableCursor& table)
{
    m_lists.clear();
    TableField& begin = table.FieldByName(QStringLiteral("List Begin Date"));
    TableField& end = table.FieldByName(QStringLiteral("List End Date"));
    TableField& items = table.FieldByName(QStringLiteral("List Items"));
    for (table.First(); !table.Eof(); table.Next()) {
        List l;
        l.BeginMs = DateTimeMs(begin.AsDateTime());
        l.EndMs = DateTimeMs(end.AsDateTime());
        // A null item field, or one that reads no items, leaves the list out.
        if (!items.IsNull())
            l.Items = ReadItems(items.AsBytes());
        if (!l.Items.empty())
            m_lists.push_back(std::move(l));
    }
}

void Lists::LoadOfModel(const tEcr* model, const QString& saleClass)
{
    m_lists.clear();
    // A null model, or no program of that class, leaves the lists empty.
    tEcrPrg* sale = model ? tEcr::FindPrgByClass(model, saleClass) : nullptr;
    if (!sale)
        return;
    // The table is closed again only if it was closed before loading.
    const bool wasOpen = sale->Table && sale->Table->Active();
    Load(sale->OpenPrgTable());
    if (!wasOpen)
        sale->Table->Close();
}

std::optional<int64_t> Lists::SalePrice(const QString& plu, TDateTime now) const
{
    const qint64 at = DateTimeMs(now);
    for (const List& l : m_lists) {
        // Both ends are inclusive; a sale text that does not parse makes ParsePrice throw
        // EConvertError.
        if (l.BeginMs > at || l.EndMs < at)
            continue;
        if (const Item* it = l.Find(plu))
            return ParsePrice(it->Sale, m_beyond);
    }
    return std::nullopt;
}

std::optional<int64_t> Lists::SalePriceBegunSince(const QString& plu, TDateTime since, TDateTime now) const
{
    const qint64 from = DateTimeMs(since), at = DateTimeMs(now);
    for (const List& l : m_lists) {
        // Also skips lists that began before `since`.
        if (l.BeginMs > at || l.EndMs < at || l.BeginMs < from)
            continue;
        if (const Item* it = l.Find(plu))
            return ParsePrice(it->Sale, m_beyond);
    }
    return std::nullopt;
}

bool Lists::EndedSince(const QString& plu, TDateTime since, TDateTime now) const
{
    const qint64 from = DateTimeMs(since), at = DateTimeMs(now);
    for (const List& l : m_lists)
        if (l.BeginMs <= l.EndMs && l.EndMs >= from && l.EndMs < at && l.Find(plu))
            return true;
    return false;
}

} // namespace PluSale
