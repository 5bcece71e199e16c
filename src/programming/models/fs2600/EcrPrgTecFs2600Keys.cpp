// The FS 2600's keys: the PLU codes the PLU and display keys call up on the
// five keyboard levels, and the keyboard's function codes.
//
// PLU Key/Display Key ("PH"): 930 codes of 7 bytes (BCD 7), level 1 keys 1
// to 186, then level 2 keys 1 to 186, ... level 5; code (L, k) is column
// "PLU/DisplayL" of the row numbered k. Sent 30 in the first block and 32 in
// each later one (30 blocks), received up to 33 a block.
//
// SFKC ("PA"): the 255 function codes (one byte each) of the key positions,
// sent from the rows numbered 1 to 255 (level 1) as 213 and 42. The table
// keeps the layout five times, row (L - 1) * 255 + p for position p of
// level L, with what the designer draws per key; a received code goes into
// all five levels, and a key whose code changed loses its title (the
// designer then shows its function's) unless the code is FF.
//
// Both tables keep their rows on a receive (only the codes change); a table
// that lacks some of its rows gets them back as new first, so every code
// lands on its key, and a code past the program's keys stops the receive.
// Both send by row number: a row that is missing is sent as code 0, so no
// code ever lands on another key.

#include "EcrPrgTecFs2600Rows.h"

#include "PrgDescribed.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"

#include <array>
#include <cmath>
#include <vector>

namespace Fs2600Keys {

using namespace PrgLayout;
using namespace Fs2600Prg;
using F = FieldType;

constexpr int kKeys = 186;
constexpr int kLevels = 5;
constexpr int kPositions = 255;
constexpr int kSecondBlock = kPositions - 213; // the keyboard's codes after the first block

// A program whose send is a fixed list of codes, taken from the table once
// at the first block and laid into blocks of Blocks().first codes, then
// Blocks().second, PrgRecSize() bytes each (BCD, one raw byte when 1).
class CodeProgram : public tEcrPrgTecDescribed {
public:
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;

    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) final
    {
        if (FirstDataBlk() - 1 > blockNo) {
            ++blockNo;
            return;
        }
        try {
            if (blockNo == FirstDataBlk() - 1) {
                m_codes = SendCodes(dataSet);
                m_next = 0;
            }
            fill(buf, blockNo, len);
        } catch (const std::exception& e) {
            len = 0;
            RaisePackError(dataSet, e);
        }
    }

protected:
    virtual std::vector<int64_t> SendCodes(TableCursor& table) const = 0;
    virtual std::pair<int, int> Blocks() const = 0;

private:
    void fill(TEcrBlockBuf& buf, int32_t& blockNo, int32_t& len)
    {
        if (m_next >= m_codes.size()) {
            len = 0;
            return;
        }
        const int size = PrgRecSize();
        len = RecOffset();
        const auto [first, later] = Blocks();
        const size_t n = std::min(m_codes.size() - m_next, size_t(blockNo == 0 ? first : later));
        for (size_t i = 0; i < n; ++i) {
            if (size == 1)
                buf[len + int(i)] = uint8_t(m_codes[m_next + i]); // the codes were checked to fit a byte
            else
                TecPrgCodec::BcdNumToBuf(buf, len + int(i) * size, uint8_t(size), false, m_codes[m_next + i]);
        }
        m_next += n;
        ++blockNo;
        len += int32_t(n) * size;
    }

    std::vector<int64_t> m_codes;
    size_t m_next = 0;
};

const PrgField kPluKeyFields[] = {
    Position(),
    Kept("PLU/Display1", F::Number),
    Kept("PLU/Display2", F::Number),
    Kept("PLU/Display3", F::Number),
    Kept("PLU/Display4", F::Number),
    Kept("PLU/Display5", F::Number),
};

const PrgField kSfkcFields[] = {
    Position(),
    Byte("Code", 0, F::Long),
    Kept("BtnType", F::Long),
    Kept("Title", F::Alpha, 50),
    Kept("Color", F::Long),
    Kept("FontName", F::Alpha, 50),
    Kept("FontColor", F::Long),
    Kept("FontSize", F::Long),
    Kept("FontBold", F::Logical),
    Kept("FontItalic", F::Logical),
    Kept("FontUnderline", F::Logical),
    Kept("FontStrikeOut", F::Logical),
    Kept("Picture", F::Blob),
};

// The digits of the numeric pad on every level.
constexpr std::array<const char*, kLevels * kPositions> padTitles()
{
    std::array<const char*, kLevels * kPositions> t{};
    for (int n = 1; n <= kLevels * kPositions; ++n) {
        switch ((n - 1) % kPositions + 1) {
        case 145: t[size_t(n - 1)] = "7"; break;
        case 146: t[size_t(n - 1)] = "4"; break;
        case 147: t[size_t(n - 1)] = "1"; break;
        case 148: t[size_t(n - 1)] = "0"; break;
        case 160: t[size_t(n - 1)] = "8"; break;
        case 161: t[size_t(n - 1)] = "5"; break;
        case 162: t[size_t(n - 1)] = "2"; break;
        case 175: t[size_t(n - 1)] = "9"; break;
        case 176: t[size_t(n - 1)] = "6"; break;
        case 177: t[size_t(n - 1)] = "3"; break;
        default: break;
        }
    }
    return t;
}
constexpr std::array<const char*, kLevels * kPositions> kPadTitles = padTitles();
const PrgDefault kSfkcDefaults[] = {
    {.Field = "Color", .Value = 16777215},
    {.Field = "FontSize", .Value = 8},
    {.Field = "FontName", .Text = "Arial"},
    {.Field = "Title", .PerRowText = kPadTitles},
};

} // namespace Fs2600Keys

class tEcrPrgTecFs2600PLUKey : public Fs2600Keys::CodeProgram {
    RUV_PRG_CLASS(tEcrPrgTecFs2600PLUKey)
    using CodeProgram::CodeProgram;

protected:
    // Code n of the stream (from 1) is key (n - 1) mod 186 + 1 of level
    // (n - 1) div 186 + 1.
    void TakeRecord(TableCursor& table, TEcrBlockBuf& buf, int, int pos) override
    {
        using namespace Fs2600Keys;
        const int n = RecvNumber() - 1;
        if (n >= kKeys * kLevels)
            throw Exception(QStringLiteral("%1: code %2 has no key; the program holds %3 codes (%4 keys on %5 levels).")
                                .arg(PrgName())
                                .arg(n + 1)
                                .arg(kKeys * kLevels)
                                .arg(kKeys)
                                .arg(kLevels));
        if (!FindRecvRow(table, n % kKeys + 1))
            return;
        table.Edit();
        table.FieldByName(column(n / kKeys + 1)).SetAsFloat(double(BcdNumFromBuf(buf, pos, 7, false)));
        table.Post();
    }

    // 30 codes, then 32 a block.
    std::pair<int, int> Blocks() const override
    {
        const int cap = MaxRecsInBlk(PrgDirection::Send);
        return {cap - 1, cap + 1};
    }
    // The 930 codes level by level; 0 for a key without its row or code.
    std::vector<int64_t> SendCodes(TableCursor& table) const override
    {
        using namespace Fs2600Keys;
        std::vector<int64_t> out(size_t(kKeys * kLevels), 0);
        TableField& number = table.FieldByName(QStringLiteral("Number"));
        std::array<TableField*, kLevels> levels{};
        for (int l = 1; l <= kLevels; ++l)
            levels[size_t(l - 1)] = &table.FieldByName(column(l));
        for (table.First(); !table.Eof(); table.Next()) {
            const int64_t k = number.AsInteger();
            if (k < 1 || k > kKeys)
                continue;
            for (int l = 0; l < kLevels; ++l)
                out[size_t(l * kKeys + k - 1)] = std::llround(levels[size_t(l)]->AsFloat());
        }
        return out;
    }

private:
    static QString column(int level) { return QStringLiteral("PLU/Display%1").arg(level); }
};

class tEcrPrgTecFs2600Sfkc : public Fs2600Keys::CodeProgram {
    RUV_PRG_CLASS(tEcrPrgTecFs2600Sfkc)
    using CodeProgram::CodeProgram;

protected:
    void TakeRecord(TableCursor& table, TEcrBlockBuf& buf, int, int pos) override
    {
        using namespace Fs2600Keys;
        const int position = RecvNumber();
        if (position > kPositions)
            throw Exception(QStringLiteral("%1: code %2 has no key position; the keyboard has %3.")
                                .arg(PrgName())
                                .arg(position)
                                .arg(kPositions));
        const int code = buf[pos];
        for (int level = 0; level < kLevels; ++level) {
            if (!FindRecvRow(table, level * kPositions + position))
                continue;
            TableField& own = table.FieldByName(QStringLiteral("Code"));
            if (!own.IsNull() && own.AsInteger() == code)
                continue;
            table.Edit();
            own.SetAsInteger(code);
            if (code != 0xFF)
                table.FieldByName(QStringLiteral("Title")).Clear();
            table.Post();
        }
    }

    // 213 codes, then 42.
    std::pair<int, int> Blocks() const override { return {MaxRecsInBlk(PrgDirection::Send) - 1, Fs2600Keys::kSecondBlock}; }
    // The codes of level 1; a code no byte holds stops the send.
    std::vector<int64_t> SendCodes(TableCursor& table) const override
    {
        using namespace Fs2600Keys;
        std::vector<int64_t> out(size_t(kPositions), 0);
        TableField& number = table.FieldByName(QStringLiteral("Number"));
        TableField& code = table.FieldByName(QStringLiteral("Code"));
        for (table.First(); !table.Eof(); table.Next()) {
            const int64_t p = number.AsInteger();
            if (p < 1 || p > kPositions)
                continue;
            const int64_t c = code.AsInteger();
            if (c < 0 || c > 0xFF)
                throw ERangeError(QStringLiteral("Code (%1) of key %2 is out of the register's range.").arg(c).arg(p));
            out[size_t(p - 1)] = c;
        }
        return out;
    }
};

namespace Fs2600Keys {

const PrgTypeRow kPluKey{.Class = "tEcrPrgTecFs2600PLUKey", .Name = "PLU Key/Display Key", .Code = "PH",
                         .RecSize = 7, .SendCap = 31, .RecvCap = 33, .Caps = kSRM,
                         .PrintForm = "TFrmEcrPrgTecFs2600PLUKeyQr", .DetailForm = "TfrmEcrPrgTecFs2600PLUKey",
                         .MaintForm = kGrid, .Fields = kPluKeyFields, .DefaultRows = kKeys * kLevels,
                         .Parent = kBase, .RecordCount = kKeys * kLevels, .Load = PrgLoad::UpdateByNumber,
                         .Make = &PrgClass<tEcrPrgTecFs2600PLUKey>};
const PrgTypeRow kSfkc{.Class = "tEcrPrgTecFs2600Sfkc", .Name = "SFKC", .Code = "PA", .RecSize = 1,
                       .SendCap = 214, .RecvCap = 229, .Caps = kSRM, .MaintForm = "TfrmEcrPrgTecFs2600Keyboard",
                       .Fields = kSfkcFields, .DefaultRows = kLevels * kPositions, .Defaults = kSfkcDefaults,
                       .Parent = kBase, .RecordCount = kPositions, .Load = PrgLoad::UpdateByNumber,
                       .Make = &PrgClass<tEcrPrgTecFs2600Sfkc>};

const PrgTypeRow* const kRows[] = {&kPluKey, &kSfkc};

} // namespace Fs2600Keys

Fs2600Prg::Rows Fs2600Prg::KeyRows()
{
    return Fs2600Keys::kRows;
}
