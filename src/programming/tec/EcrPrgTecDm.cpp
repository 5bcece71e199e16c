#include "EcrPrgTecDm.h"

#include "EcrTecUnit.h"
#include "ObjPerst.h"
#include "TableCursor.h"
#include "TableDefs.h"
#include "TecPrgCodec.h"
#include "UiServices.h"

bool PrgSendingFlag = false;

namespace {
// Framing bytes RecsInThisBlock takes off a block: the header of a later
// block (23) and the trailer (3).
constexpr int32_t kBlockFraming = 26;
// Where the records start in the first block of a program and in the others.
constexpr int kFirstBlockHeader = 29;
constexpr int kBlockHeader = 23;
// The first block's header is this much longer than the others'.
constexpr int32_t kFirstBlockExtra = kFirstBlockHeader - kBlockHeader;
} // namespace

// ---- tEcrPrgTec -----------------------------------------------------------

uint16_t tEcrPrgTec::RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const
{
    return tEcrPrg::RecsInThisBlock(len - kBlockFraming, recSize, maxRecs);
}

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

int16_t tEcrPrgTec::MaxRecsInBlk() const
{
    const auto* model = As<tEcrTec>(Owner());
    if (!model || PrgRecSize() == 0)
        return 0;
    return int16_t(model->BlkMaxBytes() / PrgRecSize());
}

void tEcrPrgTec::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    // Blocks before the first data block carry nothing of the table.
    if (FirstDataBlk() - 1 > blockNo) {
        ++blockNo;
        return;
    }
    if (FirstDataBlk() - 1 == blockNo)
        dataSet.First();
    if (dataSet.Eof()) {
        len = 0;
        return;
    }
    len = RecOffset();
    PrgSendingFlag = true;
    try {
        const int limit = blockNo == 0 ? MaxRecsInBlk() : MaxRecsInBlk() + 2;
        int i = 0;
        for (;;) {
            int16_t pos = int16_t(len + i * PrgRecSize());
            RecToBuf(buf, dataSet, int16_t(i), pos);
            ++i;
            dataSet.Next();
            // A limit of 1 or less never ends a block on the count.
            if (dataSet.Eof() || i == limit - 1)
                break;
        }
        ++blockNo;
        len += i * PrgRecSize();
    } catch (const std::exception&) {
        // The send file ends before the block that could not be built.
        Ui().ShowMessage(QStringLiteral("Got Exception Converting Data, Aborting"));
        len = 0;
    }
}

void tEcrPrgTec::TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (BlockNo < FirstDataBlk() || BlockNo > LastDataBlk())
        return;
    PrgSendingFlag = false;
    const bool first = BlockNo == 1;
    const int32_t area = BlockLen - BlkExtraBytes() - (first ? kFirstBlockExtra : 0);
    const int n = RecsInThisBlock(area, PrgRecSize(), MaxRecsInBlk());
    AppendRecords(table, buf, n, (first ? kFirstBlockHeader : kBlockHeader) + RecOffset());
}

void tEcrPrgTec::AppendRecords(TableCursor& table, TEcrBlockBuf& buf, int count, int firstPos)
{
    for (int i = 0; i < count; ++i) {
        int16_t pos = int16_t(firstPos + i * PrgRecSize());
        table.Append();
        BufToRec(table, buf, int16_t(i), pos);
        table.Post();
    }
}

void tEcrPrgTec::WriteSendFile(const QString& fileName, bool)
{
    WriteSendBlocks(fileName, true);
}

int32_t tEcrPrgTec::PrgRecordCount()
{
    if (!Table)
        return 0;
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

// ---- the logon programs ---------------------------------------------------

QString tEcrPrgTecDefault::PrgName() const
{
    return QStringLiteral("Opening Communications");
}

void tEcrPrgTecDefault::DefineTable(TableDef& def) const
{
    def.AddField(QStringLiteral("Number"), FieldType::Long);
    def.AddIndex(QString(), QStringLiteral("Number"), IndexOption::Primary);
}

void tEcrPrgTecDefault::BufToRec(TableCursor& table, TEcrBlockBuf&, int16_t, int16_t&)
{
    // Only the exchange matters: the register's date and time are not read.
    table.FieldByName(QStringLiteral("Number")).SetAsInteger(1);
}

QString tEcrPrgTec1350Default::PrgName() const
{
    return QStringLiteral("Opening Communications");
}

void tEcrPrgTec1350Default::DefineTable(TableDef& def) const
{
    def.AddField(QStringLiteral("Number"), FieldType::Long);
    def.AddField(QStringLiteral("Message"), FieldType::Alpha, 24);
    def.AddIndex(QString(), QStringLiteral("Number"), IndexOption::Primary);
}

void tEcrPrgTec1350Default::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    table.FieldByName(QStringLiteral("Number")).SetAsInteger((BlockNo - 1) * MaxRecsInBlk() + recIndex + 1);
    QString message;
    StrFromBuf(buf, pos, uint8_t(PrgRecSize()), message);
    table.FieldByName(QStringLiteral("Message")).SetAsString(message);
    pos = int16_t(pos + PrgRecSize());
}

void tEcrPrgTec1350Default::TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (BlockNo < FirstDataBlk() || BlockNo > LastDataBlk())
        return;
    PrgSendingFlag = false;
    // Every block of the 1350 has the same 25-byte header: 2 bytes less than
    // the framing RecsInThisBlock takes off.
    const int n = RecsInThisBlock(BlockLen - 2 - BlkExtraBytes(), PrgRecSize(), MaxRecsInBlk());
    AppendRecords(table, buf, n, HeaderLen + RecOffset());
}

void RegisterTecPrograms()
{
    RegisterStreamable<tEcrPrgTecDefault>({ReadEcrPrg}, {WriteEcrPrg});
    RegisterStreamable<tEcrPrgTec1350Default>({ReadEcrPrg}, {WriteEcrPrg});
}
