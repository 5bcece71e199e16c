/*
 * Defines the register families' framings as constant rows, plus the shared code that lays records
 * into blocks by them. FillFramedBlock first lets BeginSendBlock skip the blocks before the first
 * data block and rewind the cursor, then packs records up to SendLimit. TakeFramedBlock finds the
 * record area of a received block, either from the header, trailer and end mark or from the
 * family's own reader, and appends its records.
 */
#include "PrgFraming.h"

#include "EcrPrgTecDm.h"
#include "Sl9000Transfer.h"
#include "TableCursor.h"

namespace PrgFramings {
constinit const PrgFraming Tec{.Name = "TEC", .FirstHeader = 29, .Header = 23, .Trailer = 3};
constinit const PrgFraming Tec1650{.Name = "TEC 1650 messages", .FirstHeader = 29, .Header = 23, .Trailer = 3,
                                   .Send = PrgSendCount::ShortEvery};
constinit const PrgFraming Tec1350{.Name = "TEC 1350", .FirstHeader = 25, .Header = 25, .Trailer = 3,
                                   .Send = PrgSendCount::Capacity};
constinit const PrgFraming Fs2600{.Name = "FS 2600", .FirstHeader = 29, .Header = 23, .Trailer = 3,
                                  .Send = PrgSendCount::ShortThenCapacity};
constinit const PrgFraming Ma1535{.Name = "MA 1535", .Send = PrgSendCount::OneRecord, .Recv = PrgRecvCount::OneRecord};
constinit const PrgFraming Sl9000{.Name = "SL 9000", .FirstHeader = Sl9000Block::HeaderLen,
                                  .Header = Sl9000Block::HeaderLen, .Trailer = Sl9000Block::TrailerLen,
                                  .EndMark = Sl9000Block::EndMark, .Send = PrgSendCount::Capacity,
                                  .RecordBytes = &Sl9000Block::RecordBytes};
} // namespace PrgFramings

int PrgFraming::SendLimit(int capacity, int32_t blockNo) const
{
    int n = 0;
    switch (Send) {
    // Example with capacity 8: block 0 carries 7 records and each later block carries 9.
    case PrgSendCount::ShortThenOver: n = blockNo == 0 ? capacity - 1 : capacity + 1; break;
    case PrgSendCount::ShortEvery: n = capacity - 1; break;
    case PrgSendCount::ShortThenCapacity: n = blockNo == 0 ? capacity - 1 : capacity; break;
    case PrgSendCount::Capacity: n = capacity; break;
    case PrgSendCount::OneRecord: return 1;
    // SendEnds is checked first, so Blocks is only indexed for a block number inside the list.
    case PrgSendCount::Listed: n = SendEnds(blockNo) ? 0 : Blocks[size_t(blockNo)]; break;
    }
    // A limit of 0 means no limit: FillFramedBlock's loop counts i from 1 before comparing, so i
    // never equals 0 and the loop runs to the end of the table.
    return n > 0 ? n : 0;
}

void tEcrPrgTec::RaisePackError(TableCursor& row, const std::exception& why) const
{
    throw ETecPackError(QStringLiteral("Got Exception Converting Data, Aborting"),
                        QStringLiteral("%1, row %2: %3").arg(PrgName()).arg(row.RecNo()).arg(ExceptionMessage(why)));
}

bool tEcrPrgTec::BeginSendBlock(int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    // Blocks before the first data block carry nothing of the table.
    if (FirstDataBlk() - 1 > blockNo) {
        ++blockNo;
        return false;
    }
    // The cursor rewinds only on the block just before the first data block.
    if (FirstDataBlk() - 1 == blockNo)
        dataSet.First();
    if (dataSet.Eof()) {
        len = 0;
        return false;
    }
    return true;
}

void tEcrPrgTec::FillFramedBlock(const PrgFraming& framing, TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet,
                                 int32_t& len)
{
    if (!BeginSendBlock(blockNo, dataSet, len))
        return;
    // A Listed framing past its last block ends the send here, even when rows are left.
    if (framing.SendEnds(blockNo)) {
        len = 0;
        return;
    }
    len = RecOffset();
    try {
        const int limit = framing.SendLimit(MaxRecsInBlk(PrgDirection::Send), blockNo);
        int i = 0;
        do {
            // Each record's start is recomputed from i (RecOffset 4, size 10: record 2 starts at
            // 24), so however far RecToBuf moves pos never shifts the next record.
            int16_t pos = int16_t(len + i * PrgRecSize());
            RecToBuf(buf, dataSet, int16_t(i), pos);
            ++i;
            dataSet.Next();
        } while (!dataSet.Eof() && i != limit);
        // blockNo advances and len grows only once the whole block is packed.
        ++blockNo;
        len += i * PrgRecSize();
    } catch (const std::exception& e) {
        // No part of a program goes to the register: the whole send is given up.
        len = 0;
        RaisePackError(dataSet, e);
    }
}

void tEcrPrgTec::TakeFramedBlock(const PrgFraming& framing, TableCursor& table, TEcrBlockBuf& buf)
{
    if (framing.Recv == PrgRecvCount::OneRecord) {
        // Every block is one record at its start, whatever its number; what
        // follows the record (the check bytes) is not read, and a block too
        // short for the record is refused rather than read past its end.
        StartRecvBlock();
        const int32_t len = BlockLen - BlkExtraBytes();
        if (len < PrgRecSize())
            throw BlockSizeMismatch(len, PrgRecSize());
        AppendRecords(table, buf, 1, RecOffset());
        return;
    }
    if (BlockNo < FirstDataBlk() || BlockNo > LastDataBlk())
        return;
    StartRecvBlock();
    // The first block of a receive is numbered 1 and takes FirstHeader.
    const bool first = BlockNo == 1;
    const int header = first ? framing.FirstHeader : framing.Header;
    const int32_t len = BlockLen - BlkExtraBytes();
    const int32_t area = framing.RecordBytes ? framing.RecordBytes(buf, len)
                                             : FramedRecordBytes(buf, len, header, framing.Trailer, framing.EndMark);
    const int n = tEcrFnct::RecsInThisBlock(area, PrgRecSize(), MaxRecsInBlk(PrgDirection::Receive));
    AppendRecords(table, buf, n, header + RecOffset());
}
