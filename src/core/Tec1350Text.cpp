/*
 * Converts between the register's one-byte character codes and Qt text. Reading uses a 256-entry
 * table that is built at compile time: it starts all blank, then gets its digit and letter ranges,
 * then the named entries. Writing goes through CodeOf, which checks the same ranges, special-cases
 * two characters and then searches the named entries marked as written. StrToBuf drops characters
 * that have no code and pads the field with the blank code. UnheldChars reports those characters
 * through the shared CharsWithout.
 */
#include "Tec1350Text.h"

#include "TecPrgCodec.h"

#include <array>

namespace Tec1350TextUnit {

// An entry with Written false only shapes reading. CodeOf skips it, so a character listed at two
// codes is written at the code whose entry is writable.
struct Named {
    uint8_t Code;
    char16_t Char;
    bool Written = true; // false: only read so
};

// Codes 37 to 224 with a character of their own.
constexpr Named kNamed[] = {
    {37, u'$'},    {38, 0x00A3},  {39, 0x00A5},  {40, u'<'},    {41, u'>'},    {42, u'{'},    {43, u'|'},
    {44, u'}'},    {49, u'+'},    {50, 0x00C4},  {51, 0x00CB},  {52, 0x00D6},  {53, 0x00C9},  {54, 0x00EB},
    {55, 0x00EF},  {56, 0x00EE},  {57, 0x00F4},  {58, 0x00FB},  {59, 0x00E0},  {60, 0x00EC},  {61, 0x00D8},
    {62, 0x00A2},  {63, 0x00F7},  {64, u'\\'},   {67, 0x00AF},  {72, 0x00BD},  {73, 0x00BC},  {78, u'['},
    {79, u']'},    {81, 0x00D7},  {85, u';'},    {86, u'^'},    {87, u'_'},    {88, u'`'},    {89, 0x00B0},
    {90, u'\'', false},           {91, u'"'},    {99, u'-'},    {100, u','},   {101, u'.'},   {102, u':'},
    {103, 0x2019}, {104, u'\\', false},          {105, u'#'},   {106, u'*'},   {108, u'&'},   {109, u'!'},
    {137, u'+', false},           {138, 0x00F8}, {139, u'='},   {142, 0x00DC}, {143, 0x00C6}, {144, 0x0152},
    {145, 0x00C5}, {146, 0x00D1}, {147, u'%'},   {149, u'?'},   {150, 0x00E4}, {151, 0x00F6}, {152, 0x00FC},
    {153, 0x00E6}, {154, 0x0153}, {155, 0x00E5}, {156, 0x00F1}, {157, 0x00DF}, {158, 0x00D0}, {159, 0x00F0},
    {160, 0x00E2}, {161, 0x00EA}, {162, 0x00C7}, {163, 0x00E9}, {164, 0x00E8}, {165, 0x00FA}, {166, 0x00E1},
    {167, 0x00ED}, {168, 0x00F3}, {169, u' '},   {170, u'('},   {171, u')'},   {224, u'~'},
};

// The code whose named entry is the space, used to pad written fields.
constexpr uint8_t kBlank = 169;

// The character of every code.
constexpr std::array<char16_t, 256> makeChars()
{
    // Every code starts as a space, so codes that no range or entry covers read blank.
    std::array<char16_t, 256> c{};
    for (int i = 0; i < 256; ++i)
        c[size_t(i)] = u' ';
    for (int i = 0; i <= 9; ++i)
        c[size_t(i)] = char16_t(u'0' + i);
    // Code 10 becomes 64 ('@') and code 36 becomes 90 ('Z').
    for (int i = 10; i <= 36; ++i)
        c[size_t(i)] = char16_t(i + 54);
    // Code 111 becomes 97 ('a') and code 136 becomes 122 ('z').
    for (int i = 111; i <= 136; ++i)
        c[size_t(i)] = char16_t(i - 14);
    for (const Named& n : kNamed)
        c[n.Code] = n.Char;
    return c;
}
constexpr std::array<char16_t, 256> kChars = makeChars();

} // namespace Tec1350TextUnit

namespace Tec1350Text {

int CodeOf(char32_t c)
{
    using namespace Tec1350TextUnit;
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    // This mirrors the read range: 'A' (65) minus 54 gives 11. The next branch maps 'a' (97) plus
    // 14 to 111.
    if (c >= U'@' && c <= U'Z')
        return int(c - 54);
    if (c >= U'a' && c <= U'z')
        return int(c + 14);
    // These two are decided before the table search, so the read-only entries never win for them.
    if (c == U'\'')
        return 103;
    if (c == U'/')
        return 104;
    for (const Named& n : kNamed)
        if (n.Written && n.Char == c)
            return n.Code;
    return -1;
}

void StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s)
{
    TEcrBlockBuf::Check(pos, len);
    s.clear();
    s.reserve(len);
    // A zero byte reads '0' because code 0 is the first digit.
    for (int i = 0; i < len; ++i)
        s.append(QChar(Tec1350TextUnit::kChars[buf[pos + i]]));
}

void StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s)
{
    TEcrBlockBuf::Check(pos, len);
    int at = 0;
    // Unencodable characters are skipped without taking a byte. With len 4 and the text "AB", then
    // a rejected character, then "C", the field becomes 11, 12, 13, 169.
    for (qsizetype i = 0; i < s.size() && at < len; ++i) {
        const int code = CodeOf(s.at(i).unicode());
        if (code >= 0)
            buf[pos + at++] = uint8_t(code);
    }
    for (; at < len; ++at)
        buf[pos + at] = Tec1350TextUnit::kBlank;
}

QString UnheldChars(const QString& text)
{
    return TecPrgCodec::CharsWithout(text, CodeOf);
}

} // namespace Tec1350Text
