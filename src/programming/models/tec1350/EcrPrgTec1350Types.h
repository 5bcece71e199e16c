#pragma once
// The program types of the TEC 1350 (rows in EcrPrgTec1350Types.cpp). Every
// one but the PLU sale lists derives from the family base tEcrPrgTec1350 and
// takes its framing and character set (EcrPrgTec1350Dm.h).
//
//   class                    name                        code  bytes  per block   caps
//   tEcrPrgTec1350Cash       Cash Key Price              92    9      1           S R M
//   tEcrPrgTec1350CaTax      Non-Taxable Amount Limit    86    2      1           S R M
//   tEcrPrgTec1350Clerk      Clerk                       'K'   10     8           S R M
//   tEcrPrgTec1350DateTime   Date/Time                   02    6      1           S M
//   tEcrPrgTec1350DP         Department                  1A    18     12          S R M
//   tEcrPrgTec1350Financial  Financial Report Name       0E    8      28 / 29     S R M
//   tEcrPrgTec1350FrCur      Foreign Currency            'X'   5      4           S R M
//   tEcrPrgTec1350GP         Group                       10    9      15          S R M
//   tEcrPrgTec1350HrRange    Hourly Range Table          'L'   2      24          S R M
//   tEcrPrgTec1350Other      Other                       'y'   15     1           S R M
//   tEcrPrgTec1350PLU        PLU                         'm'   20     10 / 11     S R M
//   tEcrPrgTec1350PLUPreset  PLU Preset Code             1E    2      111 / 116   (after the keyboard)
//   tEcrPrgTec1350PLUPrice   PLU Price Change            0A    5      45          S, not in Send All
//   tEcrPrgTec1350PrctRate   Percent Rate                '['   3      2           S R M
//   tEcrPrgTec1350PLUSale    PLU Sale                    -     -      -           M (kept on the PC)
//   tEcrPrgTec1350PrtLine    Print Line Item Name        0F    8      25          S R M
//   tEcrPrgTec1350Sfkc       Keyboard                    '^'   1      129 + 42    S R M
//   tEcrPrgTec1350StrComMsg  Store/Commercial Message    '#'   24     7           S R M
//   tEcrPrgTec1350SystemOpt  System Options              '1'   1      30          S R M
//   tEcrPrgTec1350Tax        Tax Table                   85    160    1           S R M
//   (per block: sent / received where they differ)
//
// Numbers are unsigned packed BCD, text the 1350's character set. The types
// whose records carry no number of their own (Financial, FrCur, HrRange,
// PrctRate, PrtLine, StrComMsg, SystemOpt) keep one row per item, "Number"
// its place: a receive numbers the rows 1, 2, 3, ... as the records come.
//
// Behaviour of their own:
//   Date/Time   "Computer" 0 sends the PC's clock at the moment the send
//               file is written; any other value, and none (a new table,
//               which holds the moment it was made), sends the row.
//   Hourly      an inactive range is FF 00 on the line; FF read is inactive.
//   PLU         a PLU an active sale list names goes at its sale price; a
//               received PLU is stamped "DtModified" and "DtAdded" now and
//               "DtDeleted" the zero date-time.
//   Keyboard    one code a key position: 129 codes in the first block, 42
//               more in a second, no more (positions past 171 stay on the
//               PC); the PLU preset keys go next over the same line. Both
//               receive into their rows by "Number" (a position without its
//               row is skipped), keeping how the designer shows each key; a
//               received keyboard code that differs from the row's clears
//               its title, and the cap types of the keys that span two
//               positions are set.
//   Price chg   rebuilt before every send (engine/PluChangeBuilder.h): the
//               PLUs on sale at their sale price, those of lists ended since
//               the last send at their own, and every PLU changed since the
//               last send of this program and of the PLU program.
//   Tax Table   three taxes' pointers into one pool of 64 break amounts
//               (EcrPrgTec1350Tax.h).

#include "PluChangeBuilder.h"
#include "PrgDescribed.h"

#include <optional>
#include <span>

class WallClock;

namespace Tec1350 {

// The designer's cap type of a keyboard position that a key spanning two
// positions takes ("BtnType": 2 Dual Vertical at 43; 1 Dual Horizontal at 47,
// 60, 95, 111 and 127; -1, covered by its neighbour, at 16, 17 and 30 to 33);
// nothing for the other positions.
constexpr std::optional<int> KeyCapAt(int position)
{
    switch (position) {
    case 16:
    case 17:
    case 30:
    case 31:
    case 32:
    case 33: return -1;
    case 43: return 2;
    case 47:
    case 60:
    case 95:
    case 111:
    case 127: return 1;
    default: return std::nullopt;
    }
}

// The rows, in the order of registration.
std::span<const PrgTypeRow* const> Types();

// The clock of the 1350 types (the Date/Time send and table, the PLU
// receive stamps, the sale prices and the price change builds); nullptr:
// the system's. Tests set a clock of their own.
void SetClock(const WallClock* clock);
TDateTime ClockNow();

// The classes of the types with behaviour of their own, for their rows.
extern const PrgClassMaker kDateTimeClass;
extern const PrgClassMaker kHrRangeClass;
extern const PrgClassMaker kPluClass;
extern const PrgClassMaker kPluPriceClass;
extern const PrgClassMaker kKeyboardClass;

} // namespace Tec1350

// The PLU price change program.
class tEcrPrgTec1350PLUPrice : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTec1350PLUPrice)
    explicit tEcrPrgTec1350PLUPrice(const PrgTypeRow& row);

    // Rebuilds the change table and leaves it open on its first row. A sale
    // price that is no amount raises EConvertError.
    void BuildChangeTable() { m_changes.Build(); }
    void BeforeSendPass() override { BuildChangeTable(); }
    // LastSnt := the time of the last build.
    void MarkSent() override { m_changes.MarkSent(); }

private:
    PluChangeBuilder m_changes;
};
