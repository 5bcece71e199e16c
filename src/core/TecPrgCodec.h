#pragma once
// The field encodings of TEC program records. Program types read and write
// their records with these; they differ from the function object's base
// codec in text padding, the byte that stands for '~', the bit groups (held
// in a two-digit ASCII number) and the flag writer, and they add ASCII
// decimal numbers and one-byte amount limits.
//
// Register text is one byte a character in the Windows ANSI code page (code
// page 1252): 0x80 is the euro sign. The five bytes the code page leaves
// undefined read as the control characters of their value and are written
// back as they came.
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
// One byte: high nibble = leading digit - 1, low nibble = digit count. The
// writer keeps the leading digit as it stands (567 is 0x43, read back 500).
int64_t ExpNumFromBuf(const TEcrBlockBuf& buf, int pos);
void ExpNumToBuf(TEcrBlockBuf& buf, int pos, int64_t value);
// The same byte with the leading digit rounded half to even, as the FS 2600
// writes its limits: 5000 is 0x44, 2500 is 0x14, 15000 is 0x15 (read back
// 20000) and 95000 is 0x95 (the digit 10: read back 100000); values of up
// to 15 digits.
void ExpNumRoundedToBuf(TEcrBlockBuf& buf, int pos, int64_t value);
// Space-filled; '~' is the byte 0x0E; reading takes all len bytes. A
// character the code page has no byte for is written as '?'.
void StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s);
void StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s);
// The characters of a text (each once, in order) that have no byte in the
// code page; empty when the register can hold the whole text.
QString UnheldChars(const QString& text);
// One character of the code page: its byte, or -1.
int Cp1252Byte(char32_t c);
// The characters of a text (each once, in order) that codeOf gives no code
// (-1) for.
QString CharsWithout(const QString& text, int (*codeOf)(char32_t));
bool BoolFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t bit);
// True adds the bit's weight (the block builder starts from a zeroed buffer); False leaves the byte.
void BoolToBuf(TEcrBlockBuf& buf, int pos, uint8_t bit, bool value);
// A group of bits of the two-digit ASCII number at pos.
int BitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count);
void BitsToBuf(TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count, int value);

} // namespace TecPrgCodec
