#pragma once
// The MA 1535's number encodings, shared by its reports and its programs.
//
// Report lines (BcdNumFromBuf, DigitsFromBuf):
//   - packed BCD, two digits a byte, nibbles above 9 counting as 10 to 15;
//   - signed: negative when the low nibble of the byte before the field is
//     1; a first byte 0x10 to 0x1F gives its low nibble alone;
//   - two bytes FF FF are 65535, signed or not;
//   - ASCII digits, each worth its value as a hexadecimal digit ("0" to
//     "9", "A" to "F", "a" to "f" as 10 to 15; any other character 0), the
//     number in tens ("1A" is 20).
//
// The PLU stock (StockFromBuf, StockToBuf): 2n decimal digits in n bytes; a
// negative value is the digit 1 followed by 2n - 1 digits of its magnitude
// (-5500 in 4 bytes: 10 00 55 00), a value of 0 or more its 2n digits. The
// reader takes a first digit 1 for the sign, so a positive value whose first
// digit is 1 is written as it is but reads back negative (12345678 as
// -2345678); FF FF is 65535 in a 2-byte field.

#include "EcrUnit.h"

namespace Ma1535Codec {

int64_t BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned);
int64_t DigitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len);

int64_t StockFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned);
// ERangeError for a value of more digits than the field holds (2n, or 2n - 1
// of a negative one's magnitude).
void StockToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, int64_t value);

} // namespace Ma1535Codec
