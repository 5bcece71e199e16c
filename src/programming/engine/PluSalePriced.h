#pragma once
// A PLU program whose full send carries sale prices (the families' "PLU"
// programs derive from it): while the send file is written, a PLU an active
// sale list of the model names goes at the list's price in place of its own
// (the BCD cents at PriceAt), and its "DtModified" moves to the send's time
// plus five minutes (PluChangeBuilder::SaleStamp, as Stamp says), so the
// change programs send it again once the list has ended. A receive stamps
// every row's "DtModified" with the receive's time (and, where the family
// keeps them, its "DtAdded" too, and clears its "DtDeleted": a received PLU
// is new).
//
//   const PluSalePricing kPricing{.SaleClass = "tEcrPrgTecMA1535PLUSale", .Code = "PLU Code",
//                                 .PriceAt = 25, .PriceWidth = 4, .Now = &Ma1535::PluNow};
//   class tEcrPrgTecMa1535PLU : public PluSalePriced {
//       RUV_PRG_CLASS(tEcrPrgTecMa1535PLU)
//       explicit tEcrPrgTecMa1535PLU(const PrgTypeRow& row) : PluSalePriced(row, kPricing) {}
//   };

#include "PluChangeBuilder.h"
#include "PluSaleList.h"
#include "PrgDescribed.h"

struct PluSalePricing {
    const char* SaleClass; // the model's PLU Sale program
    const char* Code;      // the PLU table's column the lists name
    int PriceAt;           // the price's offset in the record
    uint8_t PriceWidth;    // its BCD bytes, in cents
    TDateTime (*Now)();    // the family's clock
    PluSale::BeyondCents SaleCents = PluSale::BeyondCents::Dropped;
    PluSaleStamp Stamp = PluSaleStamp::WholeMinute;
    const char* Modified = "DtModified";
    const char* Added = nullptr;   // stamped at a receive too, when given
    const char* Deleted = nullptr; // cleared at a receive, when given
};

class PluSalePriced : public tEcrPrgTecDescribed {
public:
    PluSalePriced(const PrgTypeRow& row, const PluSalePricing& pricing);

    void WriteSendFile(const QString& fileName, bool isNew) override;
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;
    void BeginReceive(TableCursor& table) override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;

private:
    const PluSalePricing& m_pricing;
    const PluSale::Lists* m_lists = nullptr; // while the send file is written
    TDateTime m_now = 0;
};
