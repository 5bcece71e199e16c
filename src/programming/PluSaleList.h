#pragma once
// PLU sale lists: timed sale prices kept on the PC. A list is a row of a PLU
// Sale program ("List Num", "List Name", "List Begin Date", "List End Date",
// "List Items"); while it runs, the PLU programs and the change builders of
// every family send its sale prices in place of the PLUs' preset prices.
//
// "List Items" holds text lines, each ended by CR LF: the item count, then
// four lines per item in the order the items were added:
//
//   3            the count ("0" for an empty list; a null blob reads as "0")
//   1234         item 1: the PLU code as the shortest decimal text
//   COFFEE       item 1: the PLU name
//   $1.99        item 1: the regular price
//   $1.49        item 1: the sale price
//   ...
//
// Prices are written in one fixed form (a leading "$", "." as the decimal
// point, no grouping) and read tolerantly: one leading currency sign is
// dropped and grouping commas are ignored. They are exact whole cents, never
// binary fractions.
//
//   PluSale::Lists lists;
//   lists.Load(saleProgram.OpenPrgTable());
//   if (auto cents = lists.SalePrice(PluSale::PluText(code), now)) ...

#include "SysUtils.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class TableCursor;
class tEcr;

namespace PluSale {

struct Item {
    QString Plu;     // the PLU code as text ("1234")
    QString Name;    // the PLU name
    QString Regular; // the regular price as written ("$1.99")
    QString Sale;    // the sale price as written ("$1.49")
    bool operator==(const Item&) const = default;
};

// The items of a "List Items" text; only whole items count (a text cut short
// keeps the items it holds). A count line that is no number names none.
std::vector<Item> ReadItems(const QByteArray& text);
QByteArray WriteItems(const std::vector<Item>& items);

// "$1.49" for 149 cents.
QString FormatPrice(int64_t cents);
// What the digits of a price beyond the cent do: refuse the price (the
// registers' lists: a price is whole cents), or drop out (the scale's lists
// send the cents of a longer price, its further digits cut off).
enum class BeyondCents : uint8_t { Refused, Dropped };

// The cents of a price text: one leading currency sign dropped, grouping
// commas ignored, at most two decimals (more only when they are zeros, or
// when `beyond` drops them). EConvertError "'%s' is not a valid floating
// point value" (the text after the sign) for anything else.
int64_t ParsePrice(const QString& text, BeyondCents beyond = BeyondCents::Refused);
// The PLU code as the lists write it: the shortest decimal text of the
// whole number ("1234").
QString PluText(double code);

// The lists of a PLU Sale table, in table order ("List Num").
class Lists {
public:
    // beyond: how the sale prices are read (ParsePrice).
    explicit Lists(BeyondCents beyond = BeyondCents::Refused) : m_beyond(beyond) {}
    // Reads every row of the table from its first on (the table stays open).
    void Load(TableCursor& table);
    // Reads the lists of the model's sale program of that class (none when
    // the model has no such program); its table is left open or closed as
    // it was.
    void LoadOfModel(const tEcr* model, const QString& saleClass);
    bool Empty() const { return m_lists.empty(); }

    // A list is active when it has begun and not ended: begin <= now <= end.
    // The sale price in cents of the first active list that names the PLU
    // (its first item naming it); nothing when none does.
    std::optional<int64_t> SalePrice(const QString& plu, TDateTime now) const;
    // The same of the active lists that began at or after `since` only.
    std::optional<int64_t> SalePriceBegunSince(const QString& plu, TDateTime since, TDateTime now) const;
    // True when a list naming the PLU ended at or after `since` and before
    // now, so its sale price may still be on the register.
    bool EndedSince(const QString& plu, TDateTime since, TDateTime now) const;

private:
    struct List {
        qint64 BeginMs = 0;
        qint64 EndMs = 0;
        std::vector<Item> Items;
        const Item* Find(const QString& plu) const;
    };
    std::vector<List> m_lists;
    BeyondCents m_beyond;
};

} // namespace PluSale
