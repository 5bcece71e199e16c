// The keyboard ("Keyboard", "PA") and PLU preset key ("PLU Preset Code",
// "PH") programs of the FS 1450, MA 1450, FS 1650 and MA 1650.
//
// Keyboard: one code byte a key position, 255 positions sent as 213 codes,
// then 42; a receive of up to 229 codes a block updates the rows in place
// (the keyboard screens' captions and looks stay), on the FS models in all
// three levels. PLU preset keys: the 14-digit PLU code of each key in 7 BCD
// bytes, 30 records in the first sent block and 32 in the others; a receive
// updates the row of each record's place. The keyboard names its PLU preset
// program as the one the driver sends or receives next on the same line.

#include "EcrPrgTec1450KeyMap.h"
#include "TableCursor.h"
#include "TecPrgDesc.h"

#include <vector>

namespace Tec1450KeysUnit {

using namespace PrgLayout;
using namespace Tec1450;
using namespace Tec1450Keys;
using F = FieldType;

constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;

// How the keyboard screens show a key, kept on the PC only.
#define RUV_1450_KEY_LOOK                                                                                             \
    Kept("BtnType", F::Long), Kept("Title", F::Alpha, 50), Kept("Color", F::Long), Kept("FontName", F::Alpha, 50),   \
        Kept("FontColor", F::Long), Kept("FontSize", F::Long), Kept("FontBold", F::Logical),                          \
        Kept("FontItalic", F::Logical), Kept("FontUnderline", F::Logical), Kept("FontStrikeOut", F::Logical),         \
        Kept("Picture", F::Blob)
constexpr PrgField kKeyedFields[] = {Position(), Kept("Key", F::Long), Byte("Code", 0, F::Long), RUV_1450_KEY_LOOK};
constexpr PrgField kCellFields[] = {Position(), Byte("Code", 0, F::Long), RUV_1450_KEY_LOOK};
// PLU codes of up to 14 digits: a number column holds every one of them.
constexpr PrgField kPresetFields[] = {Position(), Bcd("Code", 0, 7, F::Number), RUV_1450_KEY_LOOK};
#undef RUV_1450_KEY_LOOK

constexpr PrgIndex kKeyIndexes[] = {{.Name = "Key", .Fields = "Key", .Unique = true}};

// "Key" (the cell each row is drawn in) and "BtnType" of the default rows.
template <Model M> constexpr auto keysOfRows()
{
    std::array<int32_t, size_t(kPositions * Levels(M))> out{};
    for (int level = 0; level < Levels(M); ++level)
        for (int row = 1; row <= kPositions; ++row)
            out[size_t(level * kPositions + row - 1)] = CellOfRow(M, row) + level * kPositions;
    return out;
}
template <Model M> constexpr auto capsOfRows()
{
    std::array<int32_t, size_t(kPositions * Levels(M))> out{};
    for (int level = 0; level < Levels(M); ++level)
        for (int row = 1; row <= kPositions; ++row)
            out[size_t(level * kPositions + row - 1)] = CapOfCell(M, CellOfRow(M, row));
    return out;
}
constexpr auto kFs1450Keys = keysOfRows<Fs1450>();
constexpr auto kMa1450Keys = keysOfRows<Ma1450>();
constexpr auto kMa1650Keys = keysOfRows<Ma1650>();
constexpr auto kFs1450Caps = capsOfRows<Fs1450>();
constexpr auto kMa1450Caps = capsOfRows<Ma1450>();
constexpr auto kFs1650Caps = capsOfRows<Fs1650>();

#define RUV_1450_LOOK_DEFAULTS                                                                                        \
    {.Field = "Color", .Value = 0xFFFFFF}, {.Field = "FontSize", .Value = 8}, {.Field = "FontName", .Text = "Arial"}
constexpr PrgDefault kFs1450Defaults[] = {
    {.Field = "Key", .PerRow = kFs1450Keys}, {.Field = "BtnType", .PerRow = kFs1450Caps}, RUV_1450_LOOK_DEFAULTS};
constexpr PrgDefault kMa1450Defaults[] = {
    {.Field = "Key", .PerRow = kMa1450Keys}, {.Field = "BtnType", .PerRow = kMa1450Caps}, RUV_1450_LOOK_DEFAULTS};
constexpr PrgDefault kFs1650Defaults[] = {{.Field = "BtnType", .PerRow = kFs1650Caps}, RUV_1450_LOOK_DEFAULTS};
constexpr PrgDefault kMa1650Defaults[] = {{.Field = "Key", .PerRow = kMa1650Keys}, RUV_1450_LOOK_DEFAULTS};
constexpr PrgDefault kPresetDefaults[] = {RUV_1450_LOOK_DEFAULTS};
#undef RUV_1450_LOOK_DEFAULTS

// 213 codes, then 42: the 255 key positions of one level.
constexpr int16_t kKeyboardBlocks[] = {213, 42};
constinit const PrgFraming kKeyboardFraming{.Name = "TEC 1450 keyboard", .FirstHeader = 29, .Header = 23,
                                            .Trailer = 3, .Send = PrgSendCount::Listed, .Blocks = kKeyboardBlocks};

} // namespace Tec1450KeysUnit

namespace Tec1450 {

// The keyboard of a model: its codes go by key position from the rows of the
// first level, and a receive writes each code into the position's row of
// every level.
class KeyboardProgram : public tEcrPrgTecDescribed {
public:
    KeyboardProgram(const PrgTypeRow& row, Model model) : tEcrPrgTecDescribed(row), m_model(model) {}

    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override
    {
        if (!BeginSendBlock(blockNo, dataSet, len))
            return;
        const PrgFraming& framing = Framing();
        if (framing.SendEnds(blockNo)) {
            len = 0;
            return;
        }
        if (blockNo == 0)
            m_codes = codesByPosition(dataSet);
        int first = 0;
        for (int32_t b = 0; b < blockNo; ++b)
            first += framing.SendLimit(MaxRecsInBlk(PrgDirection::Send), b);
        const int n = framing.SendLimit(MaxRecsInBlk(PrgDirection::Send), blockNo);
        len = RecOffset();
        for (int i = 0; i < n; ++i)
            buf[len + i] = m_codes[size_t(first + i)];
        len += n;
        ++blockNo;
    }

    void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf) override
    {
        // Rows are found by "Number", whatever order a screen left the table in.
        if (!table.IndexName().isEmpty())
            table.SetIndexName(QString());
        if (BlockNo == 1)
            setCapTypes(table);
        tEcrPrgTecDescribed::TakeRecvBlock(table, buf);
    }

protected:
    // A code that differs from a row's clears its caption (the screens then
    // show the function's title); the same code leaves the row alone. A
    // position beyond the keyboard's, or without its row, is skipped.
    void TakeRecord(TableCursor& table, TEcrBlockBuf& buf, int, int pos) override
    {
        using namespace Tec1450Keys;
        const int row = RowOfPosition(m_model, RecvNumber());
        if (row == 0)
            return;
        const int code = buf[pos];
        for (int level = 0; level < Levels(m_model); ++level) {
            if (!table.FindKey({row + level * kPositions}))
                continue;
            TableField& own = table.FieldByName(QStringLiteral("Code"));
            if (!own.IsNull() && own.AsInteger() == code)
                continue;
            table.Edit();
            own.SetAsInteger(code);
            table.FieldByName(QStringLiteral("Title")).Clear();
            table.Post();
        }
    }

private:
    // The code each key position (1 .. 255) carries, from the first level's rows.
    std::vector<uint8_t> codesByPosition(TableCursor& t)
    {
        using namespace Tec1450Keys;
        std::vector<uint8_t> byRow(kPositions + 1, 0);
        try {
            if (!t.IndexName().isEmpty())
                t.SetIndexName(QString());
            const QString number = QStringLiteral("Number"), code = QStringLiteral("Code");
            for (t.First(); !t.Eof(); t.Next()) {
                const int n = t.FieldByName(number).AsInteger();
                if (n >= 1 && n <= kPositions)
                    byRow[size_t(n)] = uint8_t(t.FieldByName(code).AsInteger() & 0xFF);
            }
            t.First();
        } catch (const std::exception& e) {
            RaisePackError(t, e);
        }
        std::vector<uint8_t> out;
        for (int p = 1; p <= kPositions; ++p) {
            const int row = RowOfPosition(m_model, p);
            out.push_back(row ? byRow[size_t(row)] : 0);
        }
        return out;
    }

    // The cells of the double keys, and those they cover, get their cap
    // type in every level, whatever a screen stored there.
    void setCapTypes(TableCursor& t)
    {
        using namespace Tec1450Keys;
        const QString btnType = QStringLiteral("BtnType");
        for (int cell = 1; cell <= kCells; ++cell) {
            const int cap = CapOfCell(m_model, cell);
            if (cap == 0)
                continue;
            const int row = RowsByCell(m_model) ? cell : PositionOfCell(m_model, cell);
            for (int level = 0; level < Levels(m_model); ++level) {
                if (!t.FindKey({row + level * kPositions}))
                    continue;
                TableField& f = t.FieldByName(btnType);
                if (!f.IsNull() && f.AsInteger() == cap)
                    continue;
                t.Edit();
                f.SetAsInteger(cap);
                t.Post();
            }
        }
    }

    Model m_model;
    std::vector<uint8_t> m_codes;
};

} // namespace Tec1450

#define RUV_TEC1450_KEYBOARD(cls, model)                                                                              \
    class cls : public Tec1450::KeyboardProgram {                                                                     \
        RUV_PRG_CLASS(cls)                                                                                            \
        explicit cls(const PrgTypeRow& row) : Tec1450::KeyboardProgram(row, Tec1450::model) {}                        \
    };
RUV_TEC1450_KEYBOARD(tEcrPrgTecFs1450Sfkc, Fs1450)
RUV_TEC1450_KEYBOARD(tEcrPrgTecMa1450Sfkc, Ma1450)
RUV_TEC1450_KEYBOARD(tEcrPrgTecFs1650Sfkc, Fs1650)
RUV_TEC1450_KEYBOARD(tEcrPrgTecMa1650Sfkc, Ma1650)
#undef RUV_TEC1450_KEYBOARD

namespace Tec1450KeysUnit {

constexpr PrgTypeRow keyboard(const char* cls, const char* screen, const char* parent, const char* preset,
                              std::span<const PrgField> fields, std::span<const PrgDefault> defaults, Model m,
                              const PrgClassMaker* make)
{
    const bool keyed = !RowsByCell(m);
    return {.Class = cls, .Name = "Keyboard", .Code = "PA", .RecSize = 1, .SendCap = 214, .RecvCap = 229,
            .Caps = kSRM, .MaintForm = screen, .Fields = fields, .DefaultRows = int16_t(kPositions * Levels(m)),
            .Defaults = defaults, .Indexes = keyed ? std::span<const PrgIndex>(kKeyIndexes) : std::span<const PrgIndex>(),
            .Parent = parent, .Framing = &kKeyboardFraming,
            // The FS models announce one level, whatever the table holds.
            .RecordCount = ThreeLevels(m) ? kPositions : -1, .Load = PrgLoad::UpdateByNumber, .Next = preset,
            .Make = make};
}
constexpr PrgTypeRow preset(const char* cls, const char* screen, const char* parent, Model m)
{
    return {.Class = cls, .Name = "PLU Preset Code", .Code = "PH", .RecSize = 7, .SendCap = 31, .RecvCap = 33,
            .Caps = 0, .MaintForm = screen, .Fields = kPresetFields, .DefaultRows = int16_t(PresetRows(m)),
            .Defaults = kPresetDefaults, .Parent = parent, .Load = PrgLoad::UpdateByNumber};
}

constexpr PrgTypeRow kFs1450Sfkc = keyboard("tEcrPrgTecFs1450Sfkc", "TfrmEcrPrgTecFs1450Keyboard", "tEcrPrgTecFs1450",
                                            "tEcrPrgTecFs1450PLUPreset", kKeyedFields, kFs1450Defaults, Fs1450,
                                            &PrgClass<tEcrPrgTecFs1450Sfkc>);
constexpr PrgTypeRow kMa1450Sfkc = keyboard("tEcrPrgTecMa1450Sfkc", "TfrmEcrPrgTecMa1450Keyboard", "tEcrPrgTecMa1450",
                                            "tEcrPrgTecMa1450PLUPreset", kKeyedFields, kMa1450Defaults, Ma1450,
                                            &PrgClass<tEcrPrgTecMa1450Sfkc>);
constexpr PrgTypeRow kFs1650Sfkc = keyboard("tEcrPrgTecFs1650Sfkc", "TfrmEcrPrgTecFs1650Keyboard", "tEcrPrgTecFs1650",
                                            "tEcrPrgTecFs1650PLUPreset", kCellFields, kFs1650Defaults, Fs1650,
                                            &PrgClass<tEcrPrgTecFs1650Sfkc>);
constexpr PrgTypeRow kMa1650Sfkc = keyboard("tEcrPrgTecMa1650Sfkc", "TfrmEcrPrgTecMa1650Keyboard", "tEcrPrgTecMa1650",
                                            "tEcrPrgTecMa1650PLUPreset", kKeyedFields, kMa1650Defaults, Ma1650,
                                            &PrgClass<tEcrPrgTecMa1650Sfkc>);
constexpr PrgTypeRow kFs1450Preset =
    preset("tEcrPrgTecFs1450PLUPreset", "TfrmEcrPrgTecFs1450Keyboard", "tEcrPrgTecFs1450", Fs1450);
constexpr PrgTypeRow kMa1450Preset =
    preset("tEcrPrgTecMa1450PLUPreset", "TfrmEcrPrgTecMa1450Keyboard", "tEcrPrgTecMa1450", Ma1450);
constexpr PrgTypeRow kFs1650Preset =
    preset("tEcrPrgTecFs1650PLUPreset", "TfrmEcrPrgTecFs1650Keyboard", "tEcrPrgTecFs1650", Fs1650);
constexpr PrgTypeRow kMa1650Preset =
    preset("tEcrPrgTecMa1650PLUPreset", "TfrmEcrPrgTecMa1650Keyboard", "tEcrPrgTecMa1650", Ma1650);

const PrgTypeRow* const kKeyTypes[] = {&kFs1450Sfkc,   &kMa1450Sfkc,   &kFs1650Sfkc,   &kMa1650Sfkc,
                                       &kFs1450Preset, &kMa1450Preset, &kFs1650Preset, &kMa1650Preset};

} // namespace Tec1450KeysUnit

namespace Tec1450 {
std::span<const PrgTypeRow* const> Tec1450KeyTypes()
{
    return Tec1450KeysUnit::kKeyTypes;
}
} // namespace Tec1450
