#pragma once
// The MA 1535's PLU file and what belongs to it: the PLU program ("PLU", code
// 4), "PLU Changes Only" (the same record, sent from a change table built
// before every send), the PLU stock ("e"), PLU group names (")"), the PLUs of
// the cashier report ("5"), the PLU link table ("%") and the PC's own PLU
// sale lists. Every record travels one a block (the family's framing).
//
// The PLU record, 47 bytes (BCD unless said otherwise):
//
//   0  PLU Code      7 bytes, 14 digits     40  flag digits: tens Negative 1,
//   7  PLU Name      text 18                    HiCone 2, MandM 4; units
//   25 Price1..3     4 bytes each, cents        Scale 1, Manual Tare 2,
//   37 Tax1 1, Tax2 2, Tax3 4, Tax4 8,          FS Print 4
//      Food Stamp 16: the byte holds the    41  Halo (tens), Lalo (units), 0-9
//      decimal sum (all five: 0x31)         42  Link PLU1..3, 1 byte each
//   38 Group No    39 Link Dept No          45  Tare Table    46  Wt Code
//
// The table keeps "Number" (the record's place in the last receive) and the
// stamps "DtModified", "DtAdded" and "DtDeleted" besides.
//
// A PLU an active sale list names goes at the list's price (cut to the cent)
// in place of Price1, and its "DtModified" moves to the send's time plus five
// minutes (PluChangeBuilder::SaleStamp), so the change program sends it again
// once the list has ended. A receive stamps "DtModified" with its time.
//
// "PLU Changes Only" rebuilds its table before each send (PluChangeBuilder:
// PLUs changed since the last PLU or PLU change send, those on an active list
// at their sale price, those whose list ended since at their own price), holds
// the row count in option 6 until the send ends, sends every block with the
// counter 00 00 after a pause (IMa1535Program), and is stamped sent with its
// build time only when the whole send succeeded.
//
// The stock is 2n digits, a negative stock the digit 1 and 2n - 1 digits
// (Ma1535Codec.h): a stock is -9999.999 to 99999.999, less 10000 to
// 19999.999, which the register would read back negative (its first digit 1
// is the minus sign); any other is refused when packed and by the screens'
// packing check.

#include "Ma1535Transfer.h"
#include "PluChangeBuilder.h"
#include "PrgDescribed.h"

#include <span>

class WallClock;

namespace Ma1535 {
// The clock of the PLU sends, receives and change builds; nullptr: the system's.
void SetPluClock(const WallClock* clock);
TDateTime PluNow();
// The PLU rows and their side tables, parents first.
std::span<const PrgTypeRow* const> PluRows();
} // namespace Ma1535

class tEcrPrgTecMa1535PLUChange : public tEcrPrgTecDescribed, public IMa1535Program {
    RUV_PRG_CLASS(tEcrPrgTecMa1535PLUChange)
    explicit tEcrPrgTecMa1535PLUChange(const PrgTypeRow& row);

    // Rebuilds the change table and leaves it open on its first row.
    void BuildChangeTable() { m_changes.Build(); }
    // The build before a send; option 6 holds its row count until the send ends.
    void BeforeSendPass() override;
    void SendEnded(bool sent) override;
    void MarkSent() override { m_changes.MarkSent(); }
    bool UncountedBlocks() const override { return true; }

private:
    PluChangeBuilder m_changes;
};
