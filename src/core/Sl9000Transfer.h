#pragma once
// What the SL 9000 scale's program types, report types and driver share.
//
// A frame of the scale as the driver stores it (one block of the work file):
//
//   0    SOH, "01", the block number (3 digits), STX
//   7    the reply: its kind ("3" read, "4" read and reset, ...), 2 bytes,
//        "00000", at 15 the job code (3 digits), at 18 the data length
//   21   the records
//   then on the frame that ends the transfer EM (0x19), then ETX and the BCC
//
// Program and report types read the records through one reader,
// Sl9000Block::RecordBytes: the record bytes of a frame of length L are
// L - 24 when EM stands at L - 3, else L - 23.

#include "EcrUnit.h"

#include <QString>

namespace Sl9000Block {
constexpr int HeaderLen = 21;   // the records start here
constexpr int TrailerLen = 2;   // ETX and the BCC
constexpr int EndMark = 0x19;   // EM, after the records of the last frame
constexpr int JobCodeAt = 15;   // the job code, 3 ASCII digits
constexpr int FrameLen = HeaderLen + TrailerLen;

// The record bytes of a stored frame of blockLen bytes (see above). A frame
// shorter than its 23 bytes of header and trailer raises ERecMismatch
// "Block of <n> bytes is shorter than the 23 bytes of a scale frame".
int32_t RecordBytes(const TEcrBlockBuf& buf, int32_t blockLen);
} // namespace Sl9000Block

// The class of the scale's PLU program for a model class, by the class name
// upper-cased: "TECRTECSL9000V10" the ROM 1.0 layout (tEcrPrgTecSL9000PLU),
// "TECRTECSL9000V23" the 2.3 one (tEcrPrgTecSL9000PLUV23), any other the
// 2.8 one (tEcrPrgTecSL9000PLUV28).
QString Sl9000PluClass(const QString& modelClass);

// What the SL 9000 driver asks of a scale program type beyond the TEC
// program interface (TecTransfer.h): the job code and the sent stamp come
// from ITecProgram; this tells the driver which program is the queue of
// PLUs to delete one by one.
class ISl9000Program {
public:
    virtual ~ISl9000Program() = default;
    // The PLU delete queue: a table of "Dept_Number" and "PLU_Number" rows
    // in send order. When the scale stops on one of its PLUs with error
    // digit 1, the driver removes the rows up to the stopped one from the
    // table and sets option 1 while rows remain; the type names itself as
    // the next program to send while its option 1 is 1.
    virtual bool PluDeleteQueue() const { return false; }
};
