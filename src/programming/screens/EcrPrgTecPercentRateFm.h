#pragma once
// The rate and tax table screen TfrmEcrPrgTecPercentRate: the one row of
// the percent, SI, exchange rate and tax table program on five pages, and
// its 99 break amounts ("Amount1" ... "Amount99") in a one-column grid. OK
// writes the edits and every amount whose cell was changed (an emptied cell
// stores 0) and posts the row once; Cancel writes nothing. A model whose
// table has other rate fields gives its own list of edits (the pages, boxes
// "Tax Table n" and the break amounts are laid out the same way).
//
//   PercentRateScreen s(prg.OpenPrgTable(), &prg);
//   s.Activate();
//   s.SetAmount(99, "12.50");
//   s.OkClick();              // "Amount99" := 12.50

#include "EcrPrgMntWidgets.h"

#include <QHash>
#include <array>
#include <functional>
#include <vector>

class QTabWidget;
class QTableWidget;

class PercentRateScreen : public PrgCtrlScreen {
public:
    static constexpr int AmountCount = 99;

    // An edit of a page: its page, group box ("" for none), label, field
    // and most characters (0: no limit).
    struct RateEdit {
        QString Page, Group, Caption, Field;
        int MaxLength = 0;
    };
    static const std::vector<RateEdit>& Edits();
    // The four tax tables' edits on the page "Tax Table", each table in its box.
    static void AddTaxTableEdits(std::vector<RateEdit>& edits);
    static QString AmountField(int k) { return QStringLiteral("Amount%1").arg(k); }

    // edits: the model's list, which outlives the screen.
    PercentRateScreen(TableCursor& table, tEcrPrg* prg, const std::vector<RateEdit>& edits = Edits())
        : PrgCtrlScreen(table, prg), m_edits(&edits)
    {
    }
    const std::vector<RateEdit>& PageEdits() const { return *m_edits; }

    // FormActivate: the row in edit state, every edit and amount loaded
    // (each field's own text form).
    void Activate() override;
    QString Text(const QString& field) const { return m_texts.value(field); }
    void SetText(const QString& field, const QString& text) { m_texts[field] = text; }
    // Grid row k (1 to 99).
    QString Amount(int k) const { return m_amounts.at(size_t(k - 1)); }
    void SetAmount(int k, const QString& text) { m_amounts.at(size_t(k - 1)) = text; }

    // btnOKClick: the edits and the changed amounts into the row, then the
    // base OK. A text that is no number is refused before the row is posted,
    // its message naming the edit ("+ % Rate: 'x' is not a valid floating
    // point value") or the break amount ("Break Amount 12: ..."); FocusField
    // is then its field.
    void OkClick(int tag = 0) override;
    QString FocusField;
    std::function<void(const QString& field)> OnRefused;
    // What a message calls a field: its edit's caption, or "Break Amount k".
    QString Caption(const QString& field) const;

private:
    // The text into the field (an empty text stores 0); false with the
    // message shown when the field takes no such value.
    bool store(const QString& field, const QString& text);
    const std::vector<RateEdit>* m_edits;
    QHash<QString, QString> m_texts, m_loadedTexts;
    std::array<QString, AmountCount> m_amounts, m_loaded;
};

class TfrmEcrPrgTecPercentRate : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecPercentRate(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    // A model's screen: its edits and the window's object name.
    TfrmEcrPrgTecPercentRate(TableCursor& table, tEcrPrg* prg, const std::vector<PercentRateScreen::RateEdit>& edits,
                             const QString& objectName, QWidget* parent = nullptr);
    PercentRateScreen& RateScreen() const { return *m_rate; }

    QTabWidget* Pages;
    QTableWidget* StringGrid1;
    // The edit of a field.
    QLineEdit* EditOf(const QString& field) const { return m_edits.value(field); }

private:
    void load();
    void save();
    PercentRateScreen* m_rate;
    QHash<QString, QLineEdit*> m_edits;
};
