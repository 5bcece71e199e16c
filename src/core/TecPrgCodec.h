#pragma once
// The field encodings of TEC program records. Program types read and write
// their records with these; they differ from the function object's base
// codec in text padding, the byte that stands for '~', the bit groups (held
// in a two-digit ASCII number) and the flag writer, and they add ASCII
// decimal numbers and one-byte amount limits.
//
// Every writer touches only the bytes of its field and raises ERangeError for
// a value that does not fit it.

#include "EcrUnit.h"

namespace TecPrgCodec {

int64_t BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned);
void BcdNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned, int64_t value);
// ASCII decimal digits; a character that is not a digit counts as 0.
int64_t BinNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len);
// Left-padded with '0'; negative values and values wider than the field are refused.
void BinNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, int64_t value);
// One byte: high nibble = leading digit - 1, low nibble = digit count.
int64_t ExpNumFromBuf(const TEcrBlockBuf& buf, int pos);
void ExpNumToBuf(TEcrBlockBuf& buf, int pos, int64_t value);
// Space-filled; '~' is the byte 0x0E; reading takes all len bytes.
void StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s);
void StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s);
bool BoolFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t bit);
// True adds the bit's weight (the block builder starts from a zeroed buffer); False leaves the byte.
void BoolToBuf(TEcrBlockBuf& buf, int pos, uint8_t bit, bool value);
// A group of bits of the two-digit ASCII number at pos.
int BitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count);
void BitsToBuf(TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count, int value);

} // namespace TecPrgCodec
