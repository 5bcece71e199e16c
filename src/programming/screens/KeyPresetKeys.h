#pragma once
// PLU keys of a main keyboard kept in two tables: the keyboard row holds the
// register's "PLU Preset-code Keys" code and the PLU is in the row of the PLU
// preset table that belongs to the key position. The designer offers a PLU
// as one function whose code is the PLU code plus an offset; these hooks
// (KeyLayout::Hooks, KeyLayoutMap.h) turn it into the two rows and back.
//
//   PluPresetKeys presets(presetTable, {.PresetRowOf = [](int64_t n) { return n - 1; }});
//   KeyLayout keys(functions, {}, presets.Hooks());
//
// A preset code of 0, or one no offered PLU has, shows the keyboard row's own
// code (the "PLU Preset-code Keys" function). Codes are 64-bit throughout.

#include "KeyLayoutMap.h"

#include <QString>
#include <cstdint>
#include <functional>

class TableCursor;

struct PluPresetKeySpec {
    int64_t PresetCode = 96;    // the keyboard's code of a PLU preset key
    int64_t PluOffset = 9600;   // a function code from here on is a PLU key
    // The "Number" of the preset row of a keyboard row (by the keyboard
    // row's "Number"); 0 or less: the position has none.
    std::function<int64_t(int64_t keyNumber)> PresetRowOf;
    QString CodeField = QStringLiteral("Code");
    QString NumberField = QStringLiteral("Number");
};

class PluPresetKeys {
public:
    PluPresetKeys(TableCursor& presets, PluPresetKeySpec spec);
    // Load: the PLU key of a preset keyboard row. Write-back: a PLU key is
    // stored as the preset code, its PLU in the position's preset row.
    KeyLayout::Hooks Hooks() const;

private:
    int64_t presetRow(TableCursor& keyRow) const;
    TableCursor* m_presets;
    PluPresetKeySpec m_spec;
};
