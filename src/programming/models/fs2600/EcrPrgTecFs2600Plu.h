#pragma once
// The FS 2600's PLU programs beyond their rows (EcrPrgTecFs2600Plu.cpp).
//
// PLU ("P7", 67 bytes, 3 a block sent, 4 received):
//
//   0  PLU Code     BCD 7            44  Stock, SI 1, SI 2, -, Mod Entry, Modifier, Lock (bits 0-6)
//   7  PLU Name     text 16          45  Scale Entry, Manual Tare, Prt Canada, Combo, Code Shift
//   23 Link Dept    BCD 1            46  Preset 1 .. Preset 5 (bits 0-4)
//   24 Price 1..5   BCD 3 each,      47  Status 1 Tax 1 .. 4; 48 Status 2 Tax 1 .. 4
//                   cents            49  PLU Group; 51 Set Menu; 57 Tare; 58 Unit Wght (BCD 1)
//   39 Menu Table1..5  BCD 1 each    59  Stock Qty, 63 Min. Stock: signed BCD 4, hundredths
//
// A PLU an active sale list names goes at the list's price cut to the cent
// in place of "Price 1", and its "DtModified" moves to the send's time plus
// five minutes (PluChangeBuilder::SaleStamp), so the change programs send it
// again after the list. A receive stamps "DtModified" and "DtAdded" with its
// time and clears "DtDeleted".
//
// PLU Changes Only ("QN", 68 bytes: the PLU record and a zero byte) sends the
// change table the PLU change build makes (PluChangeBuilder) in transactions
// of at most 100 records. Option 6 holds the batch state the TEC driver
// reads through the send passes of ITecProgram:
//
//   0  no send under way: the next pass rebuilds the change table
//   2  the batch being sent is the last one
//   1  more rows wait: the driver sends another transaction
//
// A pass writes at most the table's first 100 rows into the send file (2 in
// the first block, 3 in each later one); when it wrote the 100th, the rows
// leave the table and option 6 becomes 1 when more are left, else 2. A send
// file written outside the driver's send (no pass begun) carries the first
// 100 rows and changes neither.
//
// PLU Price Change ("Pg", 23 bytes, 9 in the first block, 10 later): the
// code, the five prices and preset flags of the PLUs the change build takes,
// built anew before every send.

#include "PluChangeBuilder.h"
#include "PrgDescribed.h"

#include <optional>

class WallClock;

namespace Fs2600Prg {
// The clock of the PLU sends, receives and change builds; nullptr: the system's.
void SetClock(const WallClock* clock);
TDateTime ClockNow();
// The most records a transaction of PLU changes carries.
inline constexpr int kChangeBatch = 100;
} // namespace Fs2600Prg

class tEcrPrgTecFs2600PLUChange : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecFs2600PLUChange)
    explicit tEcrPrgTecFs2600PLUChange(const PrgTypeRow& row);

    // Rebuilds the change table and leaves it open on its first row.
    void BuildChangeTable() { m_changes.Build(); }
    // A pass with option 6 at 0 rebuilds the table and sets it to 2.
    void BeforeSendPass() override;
    // Option 6 at 1: set to 2, and the driver sends another transaction.
    bool AnotherSendPass() override;
    void SendEnded(bool sent) override;
    void MarkSent() override { m_changes.MarkSent(); }
    // The records of the transaction: those of the send file written for
    // it, else the table's rows up to a batch.
    int32_t PrgRecordCount() override;
    void WriteSendFile(const QString& fileName, bool isNew) override;
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;

private:
    void endBatch(TableCursor& dataSet);

    PluChangeBuilder m_changes;
    bool m_inSend = false;             // between the first pass and the end of a send
    int m_packed = 0;                  // rows in the send file being written
    std::optional<int32_t> m_fileRows; // rows of the last send file written
};

class tEcrPrgTecFs2600PLUPrstPrc : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecFs2600PLUPrstPrc)
    explicit tEcrPrgTecFs2600PLUPrstPrc(const PrgTypeRow& row);

    void BuildChangeTable() { m_changes.Build(); }
    void BeforeSendPass() override { BuildChangeTable(); }
    void MarkSent() override { m_changes.MarkSent(); }

private:
    PluChangeBuilder m_changes;
};
