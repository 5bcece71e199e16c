#pragma once
// The PLUs of the FS 2600's PLU and display keys, level by level: the choice
// lists both key screens offer (a code box and a name box per level that
// follow each other), and the PLU key screen (TfrmEcrPrgTecFs2600PLUKey, the
// detail screen of the "PLU Key/Display Key" grid), which stores the code of
// each level in "PLU/Display1" to "PLU/Display5" of its row.

#include "EcrPrgMntWidgets.h"

#include <QStringList>
#include <array>
#include <optional>

class QComboBox;
class tEcr;

namespace Fs2600Kbd {

inline constexpr int kLevels = 5;

// Codes "0" and each PLU's code, names "" and each PLU's name, in the PLU
// table's order: entry 0 is no PLU.
class PluKeyChoices {
public:
    // From the model's PLU program (its table is left open, on its first row).
    void Load(const tEcr* model);
    const QStringList& Codes() const { return m_codes; }
    const QStringList& Names() const { return m_names; }
    // The entry of a code box's text; 0 for a text no PLU has.
    int IndexOf(const QString& codeText) const;

private:
    QStringList m_codes, m_names;
};

// A PLU code typed into a code box: a whole number of up to 14 digits (an
// empty box is 0); nothing for any other text.
std::optional<double> PluKeyCode(const QString& text);
// The message for a code box whose text is no PLU code.
QString PluKeyCodeRefusal(int level, const QString& text);
// The text a code box shows for a stored code.
QString PluKeyCodeText(double code);

} // namespace Fs2600Kbd

// The five levels' code and name boxes with the pairing of both screens.
class Fs2600PluKeyLevels : public QObject {
    Q_OBJECT
public:
    // Makes the boxes in a grid under the labels "Keyboard Level", "PLU
    // Code", "PLU Name" in `box`.
    explicit Fs2600PluKeyLevels(QWidget* box);
    void SetChoices(const Fs2600Kbd::PluKeyChoices& choices);
    // Shows the code (text) of a level and its name.
    void Show(int level, const QString& codeText);
    QString CodeText(int level) const;
    // After a code or name box changed and its partner followed.
    std::function<void(int level)> Changed;

    std::array<QComboBox*, Fs2600Kbd::kLevels> Codes{};
    std::array<QComboBox*, Fs2600Kbd::kLevels> Names{};

private:
    void codeChanged(int level);
    void nameChanged(int level);
    const Fs2600Kbd::PluKeyChoices* m_choices = nullptr;
    bool m_pairing = false;
};

class Fs2600PluKeyScreen : public PrgDetailScreen {
public:
    using PrgDetailScreen::PrgDetailScreen;
    // FormActivate: the row into edit state and the PLU choice lists.
    void Activate() override;
    const Fs2600Kbd::PluKeyChoices& Choices() const { return m_choices; }
    // The text of code box `level` (1 to 5) for the row.
    QString CodeText(int level) const;
    // A code box's text: stored in the level's field when it is a PLU code
    // (refused at OK otherwise).
    void SetCodeText(int level, const QString& text);
    // Every code box holds a PLU code; else its message and false.
    bool Validate() override;

private:
    Fs2600Kbd::PluKeyChoices m_choices;
    std::array<QString, Fs2600Kbd::kLevels> m_typed;
};

class TfrmEcrPrgTecFs2600PLUKey : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    TfrmEcrPrgTecFs2600PLUKey(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    Fs2600PluKeyScreen& Keys() const { return *m_keys; }
    Fs2600PluKeyLevels* Levels;

private:
    Fs2600PluKeyScreen* m_keys;
};
