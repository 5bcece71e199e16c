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
// model's PLU program, the sale lists and the last-sent stamps
// (BuildChangeTable):
//   - a PLU an active list names goes at its sale price, and its
//     "DtModified" becomes the build time, seconds dropped, plus 5 minutes;
//   - a PLU a list named that ended since the last send goes at its own
//     price, so no sale price stays on the register after its list;
//   - every other PLU goes when its "DtModified" is not earlier than the
//     LastSnt of this program, of the PLU program and of the PLU Changes
//     Only program (a blank stamp is zero).
// The PLU programs are those of the model's class: tEcrTecMa1650,
// tEcrTecFs1650 and tEcrTecMa1450 have their own, any other model the FS
// 1450's. LastSnt becomes the build time when the driver marks the send.
//
//   0  Code           BCD 7        10  Price Status   bit 7
//   7  Preset Price   BCD 3, cents 11  Whole Pkg Qty  BCD 1
//
// Percent/SI/Exchange Rate & Tax Table ("tEcrPrgTecPercentRate", code "QX")
// keeps one row that travels as two records: an 81-byte rate record in the
// first block and a 200-byte amount record in the next. Its row describes
// the two as one 281-byte record (the amount record from offset 81); the
// driver announces the first block as 1 record of 81 bytes and the next as
// 100 of 2 (101 in all), however often the program was sent or received.
//
//   0  PosPrct, NegPrct, SI 1, SI 2    BCD 3 each, x 10000
//   12 Exchange1 .. Exchange5          BCD 5 each, x 1000000
//   37 tax table n (11 bytes each): Acntr (byte), Bcntr (byte), DollAmt,
//      CentAmt, Aamt (BCD 2 each), Prct (BCD 3, x 10000)
//   81 Amount1 .. Amount99             BCD 2 each, cents
//   279 GST Rate                        BCD 2, x 100

#include "TecPrgDesc.h"

#include <functional>

namespace TecGeneric {

extern const TecPrgDesc kPLUSale;
extern const TecPrgDesc kPLUPrstPrc;
extern const TecPrgDesc kPercentRate;

// Never transferred: its records are empty.
class tEcrPrgTecPLUSale : public tEcrPrgTecDescribed {
    RUV_CLASS(tEcrPrgTecPLUSale, tEcrPrgTec)
    tEcrPrgTecPLUSale();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;
};

class tEcrPrgTecPLUPrstPrc : public tEcrPrgTecDescribed {
    RUV_CLASS(tEcrPrgTecPLUPrstPrc, tEcrPrgTec)
    tEcrPrgTecPLUPrstPrc();

    // Rebuilds the table (see above) and leaves it open on its first row.
    // A sale price that is no amount raises EConvertError; the rows built so
    // far stay. A model without its PLU or PLU Changes Only program raises.
    void BuildChangeTable();
    void BeforeSendPass() override { BuildChangeTable(); }
    // LastSnt := the time of the last build (now when none was made).
    void MarkSent() override;

    // The clock of the builds; the system's by default.
    void SetClock(std::function<TDateTime()> now) { m_now = std::move(now); }
    // The PLU program class and the PLU Changes Only class of a model class.
    static QString PluClassOf(const QString& modelClass);
    static QString PluChangeClassOf(const QString& modelClass);

private:
    std::function<TDateTime()> m_now;
    TDateTime m_built = 0;
    bool m_hasBuild = false;
};

class tEcrPrgTecPercentRate : public tEcrPrgTecDescribed {
    RUV_CLASS(tEcrPrgTecPercentRate, tEcrPrgTec)
    static constexpr int RateBytes = 81;
    static constexpr int AmountBytes = 200;
    tEcrPrgTecPercentRate();

    int16_t SendRecSize(int32_t blockNo) const override { return blockNo <= 1 ? RateBytes : 2; }
    int32_t PrgRecordCount() override { return 101; }
    // One row of zeros.
    void FillDefaults(TableCursor& table) override;
    // Block 0 the rate record of the current row, every later block the
    // amount record (the row moves on).
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;
    // Block 1 appends the row with its rates; a later block's first amount
    // record completes it.
    void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf) override;

private:
    TEcrBlockBuf m_received; // the row's two records as received
};

// Registers the three classes (before their rows are registered).
void RegisterPriceTypes();

} // namespace TecGeneric
