/*
 * Supplies KeyLayout hooks that split a PLU key between a keyboard row and a row of the preset
 * table. On load, a row holding the preset code takes as its function the PLU found in its preset
 * row, shifted by PluOffset. On write, any function code at or above PluOffset is stored as the
 * preset code, and AfterWrite writes the PLU, less the offset, into the preset row. The hooks
 * capture this object, so it must outlive the KeyLayout using them.
 */
#include "KeyPresetKeys.h"

#include "EcrPrgTecChecks.h"
#include "TableCursor.h"

#include <cmath>

namespace KeyPresetKeys {

int64_t wholeCode(const TableField& f)
{
    const double v = f.AsFloat();
    return std::isfinite(v) && std::fabs(v) < 9.2e18 ? int64_t(std::llround(v)) : 0;
}

} // namespace KeyPresetKeys

PluPresetKeys::PluPresetKeys(TableCursor& presets, PluPresetKeySpec spec) : m_presets(&presets), m_spec(std::move(spec))
{
}

// Without PresetRowOf no row has a preset position, and 0 means none.
int64_t PluPresetKeys::presetRow(TableCursor& keyRow) const
{
    if (!m_spec.PresetRowOf)
        return 0;
    return m_spec.PresetRowOf(KeyPresetKeys::wholeCode(keyRow.FieldByName(m_spec.NumberField)));
}

KeyLayout::Hooks PluPresetKeys::Hooks() const
{
    using KeyPresetKeys::wholeCode;
    KeyLayout::Hooks h;
    h.FunctionOf = [this](TableCursor& row, const KeyFunctionList& functions) {
        if (wholeCode(row.FieldByName(m_spec.CodeField)) != m_spec.PresetCode)
            return -1;
        const int64_t n = presetRow(row);
        // A row with no preset position, a preset number beyond int, or a missing preset row falls
        // back to the row's own code.
        if (n <= 0 || n > INT32_MAX || !FindNumberedRow(*m_presets, int(n)))
            return -1;
        const int64_t plu = wholeCode(m_presets->FieldByName(m_spec.CodeField));
        // A preset PLU of 1234 with offset 9600 gives function code 10834; a PLU of 0 or less
        // gives -1.
        return plu > 0 ? functions.IndexOfCode(plu + m_spec.PluOffset) : -1;
    };
    h.StoredCode = [this](int64_t code) { return code >= m_spec.PluOffset ? m_spec.PresetCode : code; };
    h.AfterWrite = [this](TableCursor& row, int64_t code) {
        // Codes below the offset are not PLU keys, so the preset row is left alone. Code 10834
        // writes 1234.
        if (code < m_spec.PluOffset)
            return;
        const int64_t n = presetRow(row);
        if (n <= 0 || n > INT32_MAX)
            return;
        EditNumberedRow(*m_presets, int(n));
        m_presets->FieldByName(m_spec.CodeField).SetValue(QVariant::fromValue<qint64>(code - m_spec.PluOffset));
        m_presets->Post();
    };
    return h;
}
