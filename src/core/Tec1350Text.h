#pragma once
// The TEC 1350's own character set, by which every 1350 program text field is
// written and read: one byte a character, 169 the register's blank.
//
//   0 .. 9      '0' .. '9'          10 .. 36   '@', 'A' .. 'Z'
//   111 .. 136  'a' .. 'z'          225 .. 255 blank
//   37 .. 110 and 137 .. 224: punctuation, currency signs and accented
//   letters of the Windows ANSI code page ('$' 37, 'Ä' 50, '’' 103, 'é' 163,
//   '(' 170, '~' 224, ...); the codes the set gives no character read blank.
//
// Reading and writing differ in four places: code 90 reads as an apostrophe
// but an apostrophe is written as 103 (read back as ’); code 104 reads as a
// backslash but a backslash is written as 64 and a slash as 104; code 137
// reads as '+', which is written as 49.

#include "EcrUnit.h"

namespace Tec1350Text {

// Exactly len bytes, each one character; a zero byte reads '0'.
void StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s);
// The codes of the text's characters from the field's start, the rest of the
// field 169; a character the set has no code for is left out (those after
// it move up), as are characters past the field's end.
void StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s);
// The characters of a text (each once, in order) the set has no code for.
QString UnheldChars(const QString& text);
// The code of a character, or -1.
int CodeOf(char32_t c);

} // namespace Tec1350Text
