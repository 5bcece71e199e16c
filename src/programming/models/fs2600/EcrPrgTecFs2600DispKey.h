#pragma once
// The FS 2600's display-key dialog (TfrmEcrPrgTecFs2600DisplayKey), opened
// by the keyboard screen on the SFKC row of a display key (181 to 185): the
// key's function and, for a "DISPLAY" or "PLU Preset-code Keys" key, its PLU
// on each of the five levels (the PLU key row numbered as the key). The
// function goes into the key's row of every level, so that a later edit of
// any keyboard level, which copies its display keys to the others, keeps it.
//
// A stored code that no function has selects no type; OK then leaves the
// code and title as they are.

#include "EcrPrgTecFs2600PluKey.h"
#include "KeyLayoutMap.h"

#include <memory>

class QComboBox;
class QGroupBox;

class Fs2600DisplayKeyScreen : public PrgCtrlScreen {
public:
    using PrgCtrlScreen::PrgCtrlScreen;
    // FormActivate: the row into edit state, the functions, the PLU choices
    // and the key's PLU codes of the five levels.
    void Activate() override;

    const KeyFunctionList& Types() const { return *m_types; }
    // The chosen function (-1: none, the stored code has no function).
    int TypeIndex() const { return m_type; }
    void SetType(int index) { m_type = index; }
    // Whether the chosen function carries PLUs (its level boxes are shown).
    bool LevelsShown() const;
    int Position() const { return m_position; }
    int64_t StoredCode() const { return m_stored; }
    const Fs2600Kbd::PluKeyChoices& Choices() const { return m_choices; }
    QString CodeText(int level) const { return m_codes[size_t(level - 1)]; }
    void SetCodeText(int level, const QString& text) { m_codes[size_t(level - 1)] = text; }

    // btnOKClick: the function into the SFKC row; with a PLU-carrying type
    // the five codes into the key's PLU key row. A code box that holds no
    // PLU code is refused with its message and nothing is written.
    void OkClick(int tag = 0) override;

private:
    std::unique_ptr<KeyFunctionList> m_types = std::make_unique<KeyFunctionList>();
    int m_type = -1;
    int m_position = 0;
    int64_t m_stored = 0;
    Fs2600Kbd::PluKeyChoices m_choices;
    std::array<QString, Fs2600Kbd::kLevels> m_codes;
};

class TfrmEcrPrgTecFs2600DisplayKey : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TfrmEcrPrgTecFs2600DisplayKey(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    Fs2600DisplayKeyScreen& Key() const { return *m_key; }

    QComboBox* edtType;
    QGroupBox* GroupBox2;
    Fs2600PluKeyLevels* Levels;

private:
    void onTypeChange();
    Fs2600DisplayKeyScreen* m_key;
};
