#pragma once
// The generic TEC programs of prices and rates: the PLU sale lists, the PLU
// price change and the percent, SI, exchange rate and tax table program of
// the FS 1450, MA 1450, FS 1650 and MA 1650.
//
// PLU Sale ("tEcrPrgTecPLUSale") keeps the timed sale lists on the PC
// (PluSaleList.h); it is never transferred.
//
// PLU Price Change ("tEcrPrgTecPLUPrstPrc", code "Pg", 12-byte records, 18 a
// block) is sent only: before every send pass it rebuilds its table from the
// model's PLU program, the sale lists and the last-sent stamps with the PLU
// change build (engine/PluChangeBuilder.h, rule EverySend): the PLUs an
// active list names at their sale price, those of lists ended since the last
// send at their own, and every PLU changed since the latest LastSnt of this
// program, of the PLU program and of the PLU Changes Only program. The PLU
// programs are those of the model's class: tEcrTecMa1650, tEcrTecFs1650 and
// tEcrTecMa1450 have their own, any other model the FS 1450's. LastSnt
// becomes the build time when the driver marks the send.
//
//   0  Code           BCD 7        10  Price Status   bit 7
//   7  Preset Price   BCD 3, cents 11  Whole Pkg Qty  BCD 1
//
// Percent/SI/Exchange Rate & Tax Table ("tEcrPrgTecPercentRate", code "QX")
// keeps one row that travels as two records: an 81-byte rate record in the
// first block and a 200-byte amount record in the next. Its row describes
// the two as one 281-byte record sent a part a block (record size per block:
// 81, then 200); the driver announces the first block as 1 record of 81 bytes
// and the next as 100 of 2 (101 in all), however often the program was sent
// or received.
//
//   0  PosPrct, NegPrct, SI 1, SI 2    BCD 3 each, x 10000
//   12 Exchange1 .. Exchange5          BCD 5 each, x 1000000
//   37 tax table n (11 bytes each): Acntr (byte), Bcntr (byte), DollAmt,
//      CentAmt, Aamt (BCD 2 each), Prct (BCD 3, x 10000)
//   81 Amount1 .. Amount99             BCD 2 each, cents
//   279 GST Rate                        BCD 2, x 100

#include "PluChangeBuilder.h"
#include "PrgFieldSet.h"
#include "TecPrgDesc.h"

namespace TecGeneric {

// The four tax tables of a TEC rate record, 11 bytes each from `at` (the FS
// 2600's record has them too): "Acntr" n and "Bcntr" n (one binary byte
// each), "DollAmt" n, "CentAmt" n, "Aamt" n (BCD 2), "Prct" n (BCD 3, x 10000).
void AddTaxTables(PrgFieldSet& fields, int at);

extern const TecPrgDesc kPLUSale;
extern const TecPrgDesc kPLUPrstPrc;
extern const TecPrgDesc kPercentRate;

class tEcrPrgTecPLUPrstPrc : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecPLUPrstPrc)
    explicit tEcrPrgTecPLUPrstPrc(const PrgTypeRow& row = kPLUPrstPrc);

    // Rebuilds the table (see above) and leaves it open on its first row.
    // A sale price that is no amount raises EConvertError; the rows built so
    // far stay. A model without its PLU or PLU Changes Only program raises.
    void BuildChangeTable() { m_changes.Build(); }
    void BeforeSendPass() override { BuildChangeTable(); }
    // LastSnt := the time of the last build (now when none was made).
    void MarkSent() override { m_changes.MarkSent(); }

    // The clock of the builds; the system's by default.
    void SetClock(std::function<TDateTime()> now) { m_changes.SetClock(std::move(now)); }
    // The PLU program class and the PLU Changes Only class of a model class.
    static QString PluClassOf(const QString& modelClass);
    static QString PluChangeClassOf(const QString& modelClass);

private:
    PluChangeBuilder m_changes;
};

} // namespace TecGeneric
