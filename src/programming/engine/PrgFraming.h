#pragma once
// How a family lays its records into blocks, as a row of its own.
//
// A received block, as the driver stores it:
//
//   0                  header: FirstHeader bytes in the first block of a
//                      program, Header in the others (+ RecOffset)
//   then               the records, PrgRecSize bytes each
//   then               EndMark, when the block ends the program (only where
//                      the framing has one; the byte is looked for just
//                      before the trailer)
//   last Trailer bytes (then BlkExtraBytes)
//
// The record area is a whole number of records, at most MaxRecsInBlk
// (Receive); otherwise ERecMismatch "Block Size Mismatch, got: <area>
// expecting: <record size * capacity>" (a block shorter than its frame
// counts 9999). A framing of one record a block (OneRecord) takes the
// record at the block's start and ignores what follows it; a block shorter
// than the record is a mismatch.
//
// A send block holds only the records, from RecOffset on; the driver frames
// it. How many go into each block (c = MaxRecsInBlk(Send); a count of 0 or
// less puts every row into one block):
//
//   ShortThenOver       block 0: c - 1, later blocks c + 1   generic TEC types
//   ShortEvery          every block c - 1                    1650 messages
//   ShortThenCapacity   block 0: c - 1, later blocks c       FS 2600
//   Capacity            every block c                        1350, SL 9000
//   OneRecord           one record a block                   MA 1535
//   Listed              block n: Blocks[n], no block after   1350 keyboard (129, 42)
//                       the last listed one (rows left over
//                       are not sent)
//
// A record that cannot be converted gives up the whole send (ETecPackError
// "Got Exception Converting Data, Aborting"; no send file is left).
//
// A family whose reports read the same frames gives the framing the reader
// they share (RecordBytes, in core); the record area is then what it says.

#include <cstdint>
#include <span>

class TEcrBlockBuf;

enum class PrgSendCount : uint8_t { ShortThenOver, ShortEvery, ShortThenCapacity, Capacity, OneRecord, Listed };
enum class PrgRecvCount : uint8_t { Whole, OneRecord };

struct PrgFraming {
    const char* Name;
    int16_t FirstHeader = 0; // bytes before the records in the first block received
    int16_t Header = 0;      // in every later block
    int16_t Trailer = 0;     // bytes after the records
    int16_t EndMark = -1;    // the byte that may end the last block's records; -1: none
    PrgSendCount Send = PrgSendCount::ShortThenOver;
    PrgRecvCount Recv = PrgRecvCount::Whole;
    std::span<const int16_t> Blocks = {}; // Listed: the records of each send block
    // The record bytes of a received block of that length, read by the
    // family's own reader; nullptr: from the numbers above.
    int32_t (*RecordBytes)(const TEcrBlockBuf& buf, int32_t blockLen) = nullptr;

    // The records a send block carries at most; 0: no limit.
    int SendLimit(int capacity, int32_t blockNo) const;
    // No send block of that number (counted from 0): the send ends before it.
    bool SendEnds(int32_t blockNo) const
    {
        return Send == PrgSendCount::Listed && (blockNo < 0 || size_t(blockNo) >= Blocks.size());
    }
};

// The framings of the register families.
namespace PrgFramings {
// The generic TEC types: 29 header bytes in block 1, 23 later, 3 trailing.
extern const PrgFraming Tec;
// The 1650 message types: as Tec received, one record short of the capacity in every sent block.
extern const PrgFraming Tec1650;
// The 1350: 25 header bytes in every block, 3 trailing; the capacity in every sent block.
extern const PrgFraming Tec1350;
// The FS 2600: as Tec received; one record short in the first sent block, the capacity later.
extern const PrgFraming Fs2600;
// The MA 1535: bare records, one a block either way.
extern const PrgFraming Ma1535;
// The SL 9000: 21 header bytes, 2 trailing, the end mark 0x19 in the last frame (read by
// Sl9000Block::RecordBytes, which its reports share); the capacity in every sent block.
extern const PrgFraming Sl9000;
} // namespace PrgFramings
