#pragma once
// Field codecs: how a field's value lies in the register record. A codec is
// a named pair of functions, one reading the record into the field's column
// and one writing the column into the record, with the bytes it takes. The
// set is open: a family adds a codec by writing its two functions and
// registering it once (RegisterPrgCodec), and its rows name it. Registering
// a name twice stops start-up.
//
//   void readStock(const PrgFieldIO& io) { io.SetNumber(Ma1535Codec::StockFromBuf(io.Buf, io.At, io.Field.Width)); }
//   void writeStock(const PrgFieldIO& io) { Ma1535Codec::StockToBuf(io.Buf, io.At, io.Field.Width, io.Number()); }
//   RegisterPrgCodec({.Name = "ma1535.stock", .Bytes = kFieldWidth, .Read = readStock, .Write = writeStock});
//
// The generic codecs (the TEC program codec, TecPrgCodec.h):
//   position  not in the record: the record's place in the receive (less Arg)
//   kept      not in the record: kept on the PC, empty after a receive
//   bcd       packed BCD of Width bytes        sbcd   the same, signed (last low nibble)
//   bcdtext   packed BCD of Width bytes as a text of digits (numbers longer than 18 digits)
//   binnum    ASCII digits, Width bytes         expnum one-byte amount limit (truncating)
//   text      TEC text of Width bytes (code page 1252, '~' as 0x0E, space filled)
//   flag      bit Arg of the byte, added when set
//   bits      bits Arg .. Arg + Width - 1 of the two-digit ASCII number
//   byte      one raw byte, 0 to 255
//   date      BCD date of Width bytes in layout Arg; time   BCD time (hour * 100 + minute)
//   choice    a text kept as its one-byte code among the field's Choices
// Numbers pass through the column's scale: the record holds the column's
// value * Scale rounded half to even (integer columns as they are).

#include "PrgRow.h"

#include <QString>
#include <QVariant>

class TableCursor;
class TableField;
class tEcrPrgTec;

// One field of one record as a codec reads or writes it.
struct PrgFieldIO {
    TEcrBlockBuf& Buf;
    int At; // the field's first byte in the buffer
    const PrgField& Field;
    TableField& Column; // the field's column of the current row
    TableCursor& Row;   // the table on that row
    tEcrPrgTec& Prg;    // the program: its receive count, its date and time codecs

    // The column as the record's number: integer columns as they are, other
    // columns times Scale, rounded half to even on the value's decimal form.
    int64_t Number() const;
    // The record's number into the column (divided by Scale).
    void SetNumber(int64_t value) const;
    // The same at a scale the codec chooses (a field whose scale another
    // column of the row sets), for a column that is no integer column.
    int64_t NumberAt(int32_t scale) const;
    void SetNumberAt(int64_t value, int32_t scale) const;
    // The column Field.Ref names, of the same row.
    TableField& Ref() const;
};

// What a codec says of a field's value when the record cannot hold it
// exactly (the screens' packing check): the characters a text has no code
// for; empty when it holds it.
using PrgUnheldFn = QString (*)(const PrgFieldIO& io);

struct PrgCodec {
    static constexpr int kFieldWidth = -1;

    const char* Name;
    int Bytes = kFieldWidth;                   // the bytes a field takes: kFieldWidth the field's Width, 0 none
    void (*Read)(const PrgFieldIO&) = nullptr;  // record -> column
    void (*Write)(const PrgFieldIO&) = nullptr; // column -> record
    // Fields that share their bytes (flags of one byte): the fields of one
    // Share group may lie on the same bytes when their Claim masks are apart.
    const char* Share = nullptr;
    uint32_t (*Claim)(const PrgField&) = nullptr;
    PrgUnheldFn Unheld = nullptr;
    // The largest and smallest column values the record holds (a layout is
    // checked by writing and reading both back); nullptr: none to check.
    void (*Range)(const PrgField&, QVariant& largest, QVariant& smallest) = nullptr;
};

// Raised by a codec's Write for a value its bytes hold that the register
// would not take as it is: the message says why ("would read back as
// -2345.678: ..."), and the send's message puts the field and its value
// before it. Any other exception of a Write is told as a value out of the
// register's range.
class EPrgValueRefused : public ERangeError {
public:
    using ERangeError::ERangeError;
};

// Registers a codec under its name (the codec lives as long as the program).
// A name registered twice by another codec raises EPrgRegistration.
void RegisterPrgCodec(const PrgCodec& codec);
// The codec of a name, or nullptr.
const PrgCodec* FindPrgCodec(PrgCodecName name);
// The codec of a name; EPrgRegistration naming the field and the row when
// there is none.
const PrgCodec& PrgCodecOf(const PrgField& field, const char* rowClass);
// The bytes a field takes of its record.
int PrgFieldBytes(const PrgField& field, const PrgCodec& codec);

// A record's number as the field's column keeps it: an integer for an
// integer column, else the number over Scale (for a codec's Range).
QVariant PrgColumnValue(const PrgField& field, int64_t number);

// The values the record holds of a field, as a message gives them: "0 to
// 99", "0 to 99.9999" (the field's scale), "$0.00 to $9,999.99" for an
// amount; empty when the codec gives no numbers for its range.
QString PrgRangeText(const PrgField& field, const PrgCodec& codec);
// "<subject> is out of the register's range (0 to 99)." (without a range
// when the codec gives none).
QString PrgOutOfRangeMessage(const QString& subject, const PrgField& field, const PrgCodec& codec);

// The Range of a text codec whose characters include 'A' and '~': the
// field full of each.
void PrgTextRange(const PrgField& field, QVariant& largest, QVariant& smallest);

// Registers the generic codecs above; safe to call twice.
void RegisterGenericPrgCodecs();

// Raised when types, families or codecs cannot be registered (a class or a
// codec registered twice, a parent or codec that is not known): start-up
// stops with its message.
class EPrgRegistration : public Exception {
public:
    using Exception::Exception;
};
