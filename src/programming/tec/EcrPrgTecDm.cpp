/*
 * Implements the TEC program base. Each field codec forwards to the matching TecPrgCodec function,
 * and sends and receives go through the framed-block helpers with the generic TEC framing.
 * Received records are counted in m_received. AppendRecords raises that count once per record, and
 * TakeRecord then appends, fills and posts a row, so BufToRec can read the record's place through
 * RecvNumber. StartRecvBlock sets the count back to zero at the first data block.
 */
#include "EcrPrgTecDm.h"

#include "EcrTecUnit.h"
#include "PrgFraming.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"

#include <QFile>

// ---- tEcrPrgTec -----------------------------------------------------------

uint16_t tEcrPrgTec::RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const
{
    // The framing of a later block: its header (23) and trailer (3).
    return tEcrPrg::RecsInThisBlock(len - PrgFramings::Tec.Header - PrgFramings::Tec.Trailer, recSize, maxRecs);
}

// The field codecs below have no logic of their own; each passes its arguments to the TecPrgCodec
// function of the same name.
int64_t tEcrPrgTec::BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned) const
{
    return TecPrgCodec::BcdNumFromBuf(buf, pos, len, isSigned);
}

void tEcrPrgTec::BcdNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned, int64_t value) const
{
    TecPrgCodec::BcdNumToBuf(buf, pos, len, isSigned, value);
}

int tEcrPrgTec::BitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count) const
{
    return TecPrgCodec::BitsFromBuf(buf, pos, firstBit, count);
}

void tEcrPrgTec::BitsToBuf(TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count, int value) const
{
    TecPrgCodec::BitsToBuf(buf, pos, firstBit, count, value);
}

bool tEcrPrgTec::BoolFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t bit) const
{
    return TecPrgCodec::BoolFromBuf(buf, pos, bit);
}

void tEcrPrgTec::BoolToBuf(TEcrBlockBuf& buf, int pos, uint8_t bit, bool value) const
{
    TecPrgCodec::BoolToBuf(buf, pos, bit, value);
}

void tEcrPrgTec::StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s) const
{
    TecPrgCodec::StrFromBuf(buf, pos, len, s);
}

void tEcrPrgTec::StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s) const
{
    TecPrgCodec::StrToBuf(buf, pos, len, s);
}

int64_t tEcrPrgTec::BinNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len) const
{
    return TecPrgCodec::BinNumFromBuf(buf, pos, len);
}

void tEcrPrgTec::BinNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, int64_t value) const
{
    TecPrgCodec::BinNumToBuf(buf, pos, len, value);
}

int64_t tEcrPrgTec::ExpNumFromBuf(const TEcrBlockBuf& buf, int pos) const
{
    return TecPrgCodec::ExpNumFromBuf(buf, pos);
}

void tEcrPrgTec::ExpNumToBuf(TEcrBlockBuf& buf, int pos, int64_t value) const
{
    TecPrgCodec::ExpNumToBuf(buf, pos, value);
}

// The owning model's block size divided by the record size, e.g. 240 bytes with 24-byte records
// gives 10. It is 0 when the owner is not a tEcrTec or the record size is 0, which also keeps the
// division from dividing by zero.
int16_t tEcrPrgTec::MaxRecsInBlk(PrgDirection) const
{
    const auto* model = As<tEcrTec>(Owner());
    if (!model || PrgRecSize() == 0)
        return 0;
    return int16_t(model->BlkMaxBytes() / PrgRecSize());
}

void tEcrPrgTec::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    FillFramedBlock(PrgFramings::Tec, buf, blockNo, dataSet, len);
}

// Only the first data block resets the count, so records in later blocks keep numbering on from
// the block before.
void tEcrPrgTec::StartRecvBlock()
{
    if (BlockNo == FirstDataBlk())
        m_received = 0;
}

void tEcrPrgTec::TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    TakeFramedBlock(PrgFramings::Tec, table, buf);
}

// Record i sits at firstPos + i * PrgRecSize, e.g. firstPos 23 with 10-byte records gives 23, 33,
// 43. The count goes up before the record is taken, so the first record sees RecvNumber 1.
void tEcrPrgTec::AppendRecords(TableCursor& table, TEcrBlockBuf& buf, int count, int firstPos)
{
    for (int i = 0; i < count; ++i) {
        ++m_received;
        TakeRecord(table, buf, i, firstPos + i * PrgRecSize());
    }
}

void tEcrPrgTec::TakeRecord(TableCursor& table, TEcrBlockBuf& buf, int index, int pos)
{
    // BufToRec advances the position it is given, so it gets a copy; AppendRecords works out each
    // record's position itself.
    int16_t at = int16_t(pos);
    table.Append();
    BufToRec(table, buf, int16_t(index), at);
    table.Post();
}

void tEcrPrgTec::WriteSendFile(const QString& fileName, bool isNew)
{
    // A call with isNew false is refused before any file is touched.
    if (!isNew)
        throw EInOutError(QStringLiteral("A TEC program is written to a new send file only"));
    try {
        WriteSendBlocks(fileName, true);
    } catch (const ETecPackError&) {
        // An earlier program's file of that name is no send file of this one.
        QFile::remove(fileName);
        throw;
    }
}

int32_t tEcrPrgTec::PrgRecordCount()
{
    if (!Table)
        return 0;
    // An open table is counted as it is; a closed one is opened for the count and closed again, so
    // it is left as it was found.
    if (Table->Active())
        return Table->RecordCount();
    TableCursor& t = OpenPrgTable();
    const int32_t n = t.RecordCount();
    t.Close();
    return n;
}

void tEcrPrgTec::MarkSent()
{
    LastSnt = Now();
}

