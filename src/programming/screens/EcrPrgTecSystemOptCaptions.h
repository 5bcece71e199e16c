#pragma once
// The register's own wording of the 47 system option bytes, per model: for
// each option a title, the captions of bits 1 (least significant) to 8 and
// the default-settings text. The FS 1650 table is whole; the other models
// list where they differ from it. A model name other than "Fs1450",
// "Ma1450" and "Fs1650" gets the "Ma1650" texts.

#include <QString>
#include <array>

struct SystemOptionText {
    QString Title;
    std::array<QString, 8> Bits;
    QString Default;
};

inline constexpr int kSystemOptions = 47;
using SystemOptionTexts = std::array<SystemOptionText, kSystemOptions>;

// The table of a model (by its ModelName); option n is entry n - 1.
SystemOptionTexts SystemOptionTextsOf(const QString& modelName);
