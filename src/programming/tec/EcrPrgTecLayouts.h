#pragma once
// The record layouts of the generic TEC programs (EcrPrgTecTypes.h holds
// their rows): clock and hourly ranges, names, amount limits, customers,
// department prices, rounding tables, function keys, key status, combination
// reports, in-line transmission, link PLUs, system options, report print
// items, terminals, set menus, tare weights, messages and slip lines.
//
// Most are plain rows. What a row says besides its fields:
//   Endorsement, Tare-Unit Weight, Non-Taxable Amount Limit, Slip Print
//   Line Number    keyed on a value of the record: the index on the first
//                  field is not unique, so equal records are two rows, kept
//                  and sent in the order received
//   Drawer Warning Time, Amount Limit for Function Key, and the four above
//                  one default row of zeros (the tare code 1)
//   Foreign Currency Rounding 1 and 2
//                  a value at or above the table's limit is FF, and FF reads
//                  100 (the codec "tec.bcdlimit", limit 10 and 100)
// A type whose record is more than its fields has a class of its own here:
//   Date/Time      sends the PC's clock unless "Computer" is 1; a new table
//                  holds the clock's date and time
//   Hourly Range   an inactive range is FF FF on the line
//   Endorsement    each record ends in the byte 0x14

#include "TecPrgDesc.h"

#include <span>

class WallClock;

namespace TecGeneric {

extern const std::span<const TecPrgField> kCashierNameFields;
extern const std::span<const TecPrgField> kComboRptFields;
extern const std::span<const TecPrgField> kNumberedNameFields; // "Number", "Name" Alpha 12
// The PLU sale lists' table (PluSaleList.h), kept on the PC only.
extern const std::span<const TecPrgField> kPluSaleFields;
extern const std::span<const TecPrgField> kCstmrFileFields;
extern const std::span<const TecPrgField> kDateTimeFields;
extern const std::span<const TecPrgField> kDptPrstPrcFields;
extern const std::span<const TecPrgField> kDrwrWarngFields;
extern const std::span<const TecPrgField> kEndorsmtFields;
extern const std::span<const TecPrgField> kFuncKeyFields;
extern const std::span<const TecPrgField> kFrCurRd1Fields;
extern const std::span<const TecPrgField> kFrCurRd2Fields;
extern const std::span<const TecPrgField> kHrRangeFields;
extern const std::span<const TecPrgField> kInlineTransFields;
extern const std::span<const TecPrgField> kKeyStatusFields; // also System Options
extern const std::span<const TecPrgField> kLimitFuncFields;
extern const std::span<const TecPrgField> kLinkPLUFields;
extern const std::span<const TecPrgField> kMediaWarngFields;
extern const std::span<const TecPrgField> kNegAmtLimitFields;
extern const std::span<const TecPrgField> kNonTaxQtyFields;
extern const std::span<const TecPrgField> kPLUGrpFields;
extern const std::span<const TecPrgField> kRptPrtItemFields;
extern const std::span<const TecPrgField> kSalesPersonFields;
extern const std::span<const TecPrgField> kSetMenuFields;
extern const std::span<const TecPrgField> kSlipPrtFields;
extern const std::span<const TecPrgField> kStrComMsgFields;
extern const std::span<const TecPrgField> kTareWghtFields;
extern const std::span<const TecPrgField> kTermConctFields;

// The classes of the types above that have one, for their rows' Make.
extern const PrgClassMaker kDateTimeClass;
extern const PrgClassMaker kHrRangeClass;
// The print line names: the editor of the owning model's (the MA 1650, MA 1450
// and FS 1650 have their own, every other model takes the FS 1450's).
extern const PrgClassMaker kPrtLineItemClass;
extern const PrgClassMaker kEndorsmtClass;

// The hourly ranges of the TEC registers: a row's "Time" as BCD hour * 100 +
// minute while it is "Active", else FF and the register's second byte (FF
// on these registers, 00 on the 1350); a record that begins with FF is an
// inactive range at 00:00. "Number" is the record's place.
class TecHourlyRanges : public tEcrPrgTecDescribed {
public:
    TecHourlyRanges(const PrgTypeRow& row, uint8_t inactiveSecondByte);
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;

private:
    uint8_t m_inactive;
};

// Registers the family's own codec ("tec.bcdlimit").
void RegisterTecGenericCodecs();

// The clock Date/Time sends and fills a new table from; nullptr: the
// system's. Tests set a clock of their own.
void SetTecDateTimeClock(const WallClock* clock);

} // namespace TecGeneric
