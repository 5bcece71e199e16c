#pragma once
// The PLU change build every family's change programs share ("PLU Changes
// Only", "PLU Price Change"): before each send the program's own table (the
// change table) is rebuilt from the model's PLU table and its PLU sale lists
// (PluSaleList.h). A family configures it with a PluChangeSpec: which PLU
// program and sale program of the model to read, whose last sends count, the
// PLU table's code, price and stamp columns, and the columns a change row
// copies.
//
// Which PLUs go (rule EverySend, the generic TEC price change):
//   - a PLU an active list names goes at its sale price, and its
//     "DtModified" becomes the build time plus 5 minutes (SaleStamp; the
//     seconds dropped first unless the settings' Stamp is Exact; 23:57 gives
//     00:02 of the next day), so it is taken again by the first build after
//     its list has ended;
//   - a PLU a list named that ended since the last send goes at its own
//     price, so no sale price stays on the register after its list;
//   - every other PLU goes when its "DtModified" is not earlier than the
//     latest LastSnt of the change program and of the programs the settings
//     names (a blank stamp is zero).
// Rule OnceAtBeginAndEnd (the FS 1650 and MA 1650): the sale price goes once,
// at the first build after the list began (since the last send), the own
// price once at the first build after it ended; the "DtModified" of such a
// PLU becomes the build time.
//
// Change rows copy the columns the settings list, and "Number" wherever both tables
// have one (two PLUs with one code both build). The send is stamped with
// the build's time (MarkSent), and only when the whole send has succeeded:
// a PLU changed while it ran goes with the next one. When the build stamped
// PLUs with its own time, the send's stamp lies a millisecond after it, so
// that they count as sent (nothing else edits a PLU while a build runs).
//
//   PluChangeBuilder b(*this, kSpec);
//   b.Build();       // the change table rebuilt, open on its first row
//   b.MarkSent();    // LastSnt := the time of that build

#include "EcrPrgUnit.h"
#include "PluSaleList.h"

#include <QStringList>
#include <functional>
#include <span>

struct PluChangeColumn {
    const char* From; // of the PLU table
    const char* To;   // of the change table
};

enum class PluSaleRule : uint8_t { EverySend, OnceAtBeginAndEnd };

// How far ahead the "DtModified" of a PLU sent at a sale price moves.
enum class PluSaleStamp : uint8_t {
    WholeMinute, // the time with its seconds dropped, plus 5 minutes
    Exact,       // the time plus 5 minutes (1/288 of a day), to the millisecond
};

struct PluChangeSpec {
    // The PLU program of a model class first, then the programs whose last
    // sends count besides the change program's own.
    QStringList (*Programs)(const QString& modelClass);
    const char* SaleClass;    // the PLU Sale program; none on the model: no sale prices
    const char* Code;         // PLU table: the code the lists name
    const char* Price;        // PLU table: the price a sale price replaces
    const char* ChangePrice;  // change table: the price sent
    std::span<const PluChangeColumn> Columns; // copied besides the price
    const char* Modified = "DtModified";
    PluSaleRule Rule = PluSaleRule::EverySend;
    // How a sale price's digits beyond the cent are read.
    PluSale::BeyondCents SaleCents = PluSale::BeyondCents::Refused;
    // The stamp of a PLU sent at a sale price under rule EverySend.
    PluSaleStamp Stamp = PluSaleStamp::WholeMinute;
};

class PluChangeBuilder {
public:
    PluChangeBuilder(tEcrPrg& program, const PluChangeSpec& spec);

    // Rebuilds the change table (see above) and leaves it open on its first
    // row. A sale price that is no amount raises EConvertError; the rows
    // built so far stay. A model without the PLU program raises.
    void Build();
    // LastSnt of the change program := the time of the last build (now when
    // there was none).
    void MarkSent();
    // The clock of the builds; the system's by default.
    void SetClock(std::function<TDateTime()> now) { m_now = std::move(now); }
    // The "DtModified" a PLU sent at its sale price gets: `now` plus 5
    // minutes, its seconds dropped first when `stamp` says so.
    static TDateTime SaleStamp(TDateTime now, PluSaleStamp stamp);

private:
    tEcrPrg& m_program;
    const PluChangeSpec& m_spec;
    std::function<TDateTime()> m_now;
    TDateTime m_built = 0;
    bool m_hasBuild = false;
};
