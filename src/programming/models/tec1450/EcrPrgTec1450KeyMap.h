#pragma once
// Where the register's key positions stand on the keyboard screens of the
// FS 1450, MA 1450, FS 1650 and MA 1650, and which table rows hold them.
//
// The register numbers its key positions 1 to 255; the screens draw a level
// as 154 cells, seven to a column, numbered column by column. The FS 1450,
// MA 1450 and FS 1650 lay 145 keys on them, nine of them double keys: a key
// of cap type 2 covers the cell below it as well, one of cap type 1 the cell
// to its right (seven further on); a covered cell has cap type -1. The
// MA 1650 has 154 single keys. Positions 155 to 255 lie beyond the shown
// cells, at cells 155 to 255.
//
// Keyboard rows ("Number"): the FS 1450, MA 1450 and MA 1650 number them by
// key position, the FS 1650 by cell; the FS models keep three levels
// (255 rows each), the MA models one. The FS 1650's keyboard sends cells 155
// to 255 at positions 146 to 246 and 0 at positions 247 to 255; the cells a
// double key covers are never sent.
//
// PLU preset rows: 154 a level (the preset key of keyboard row n on level L,
// counted from 0, is row 154 * L + n), then the 130 keys of the PK-2 keyboard.

#include "EcrPrgTec1450Types.h"

#include <array>
#include <cstdint>

namespace Tec1450Keys {

using Tec1450::Model;

inline constexpr int kPositions = 255;   // key positions (and keyboard rows) of a level
inline constexpr int kCells = 154;       // cells a level shows
inline constexpr int kPk2Keys = 130;     // keys of the PK-2 keyboard
inline constexpr int kPresetCode = 96;   // the code of a PLU preset-code key
inline constexpr int64_t kPluKeyBase = 9600; // a function number from here on is a PLU key

namespace Detail {
struct Span {
    int FirstPosition, LastPosition, FirstCell;
};
// Position ranges of positions 1 to 154 and their first cells.
inline constexpr Span kCommon[] = {
    {1, 99, 1},     {100, 100, 100}, {101, 102, 102}, {103, 103, 104}, {104, 105, 106}, {106, 111, 109},
    {112, 112, 108}, {113, 126, 116}, {127, 127, 130}, {128, 128, 132}, {129, 138, 134}, {139, 141, 148},
    {142, 145, 144}, {146, 146, 101}, {147, 147, 105}, {148, 148, 115}, {149, 149, 131}, {150, 150, 133},
    {151, 154, 151},
};
inline constexpr Span kMa1650[] = {
    {1, 99, 1},      {100, 102, 101}, {103, 105, 105}, {106, 126, 109}, {127, 127, 131}, {128, 138, 133},
    {139, 145, 148}, {146, 146, 100}, {147, 147, 104}, {148, 148, 108}, {149, 149, 130}, {150, 150, 132},
    {151, 154, 144},
};
template <size_t N> constexpr std::array<int16_t, kPositions + 1> cells(const Span (&spans)[N])
{
    std::array<int16_t, kPositions + 1> out{};
    for (int p = 1; p <= kPositions; ++p)
        out[size_t(p)] = int16_t(p);
    for (const Span& s : spans)
        for (int p = s.FirstPosition; p <= s.LastPosition; ++p)
            out[size_t(p)] = int16_t(s.FirstCell + p - s.FirstPosition);
    return out;
}
inline constexpr auto kCommonCells = cells(kCommon);
inline constexpr auto kMa1650Cells = cells(kMa1650);
} // namespace Detail

// The cell of a key position (1 to 255) on the model's screens.
constexpr int CellOfPosition(Model m, int position)
{
    if (position < 1 || position > kPositions)
        return 0;
    return m == Tec1450::Ma1650 ? Detail::kMa1650Cells[size_t(position)] : Detail::kCommonCells[size_t(position)];
}

// The key position of a cell; 0 for none.
constexpr int PositionOfCell(Model m, int cell)
{
    for (int p = 1; p <= kPositions; ++p)
        if (CellOfPosition(m, p) == cell)
            return p;
    return 0;
}

// The cap type of a cell: 2 and 1 for the double keys, -1 for the cells
// they cover, 0 for every other cell (the MA 1650 has no double keys).
constexpr int CapOfCell(Model m, int cell)
{
    if (m == Tec1450::Ma1650)
        return 0;
    switch (cell) {
    case 100: case 104: case 130: case 132: return 2;
    case 108: case 144: case 145: case 146: case 147: return 1;
    case 101: case 105: case 115: case 131: case 133: case 151: case 152: case 153: case 154: return -1;
    default: return 0;
    }
}

constexpr bool ThreeLevels(Model m) { return m == Tec1450::Fs1450 || m == Tec1450::Fs1650; }
constexpr int Levels(Model m) { return ThreeLevels(m) ? 3 : 1; }
// Keyboard rows are numbered by cell (the FS 1650) rather than by key position.
constexpr bool RowsByCell(Model m) { return m == Tec1450::Fs1650; }

// The keyboard row within a level that carries key position p in a send or
// receive; 0 where the position carries no row (the FS 1650's 247 to 255).
constexpr int RowOfPosition(Model m, int position)
{
    if (position < 1 || position > kPositions)
        return 0;
    if (!RowsByCell(m))
        return position;
    if (position <= 145)
        return CellOfPosition(m, position);
    return position <= 246 ? position + 9 : 0;
}

// The cell a keyboard row within its level (1 to 255) stands for.
constexpr int CellOfRow(Model m, int row) { return RowsByCell(m) ? row : CellOfPosition(m, row); }

// PLU preset rows of the model's table, the first PK-2 row.
constexpr int PresetRows(Model m) { return Levels(m) * kCells + kPk2Keys; }
constexpr int FirstPk2Row(Model m) { return Levels(m) * kCells + 1; }
// The PLU preset row of keyboard row n (1 to 255) on level L (from 0); 0 for
// rows beyond the shown cells.
constexpr int PresetRowOf(int level, int row) { return row >= 1 && row <= kCells ? level * kCells + row : 0; }

} // namespace Tec1450Keys
