#pragma once
// The SL 9000 ingredient screen TfrmEcrPrgTecSL9000Ingredient: all the
// ingredient lines of one department and PLU pair, shown 13 at a time
// ("Line 1" to "Line 13", a bold box each) over at least 38 lines, or every
// stored line of a pair that has more (up to the 99 its two-digit total
// holds). OK writes the pair's lines 1 to T (T the last line not empty, 1
// when all are), each with "Total_Number" T, and removes the pair's rows
// beyond T, in one transaction. Next shows the pair after this one, Prev
// the one before.
//
//   Sl9000IngredientScreen s(prg.OpenPrgTable(), &prg);
//   s.Activate();                       // the current row's pair
//   s.SetLine(4, QString());            // lines 4 and 5 emptied
//   s.SetLine(5, QString());
//   s.OkClick();                        // three rows, "Total_Number" 3

#include "EcrPrgMntWidgets.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QScrollBar;

class Sl9000IngredientScreen : public PrgDetailScreen {
public:
    static constexpr int kShown = 13;   // lines in the window
    static constexpr int kLines = 38;   // lines offered
    static constexpr int kMaxLines = 99; // a pair's most

    using PrgDetailScreen::PrgDetailScreen;

    // FormActivate: the current row's pair, its lines in key order.
    void Activate() override;
    int Dept() const { return m_dept; }
    double Plu() const { return m_plu; }
    // "Ingredients for Department 3, PLU 1021".
    QString CaptionText() const;

    // The lines (1-based) and their bold marks.
    int LineCount() const { return int(m_lines.size()); }
    QString Line(int n) const { return m_lines.value(n - 1); }
    bool Bold(int n) const { return m_bold.value(n - 1) == QLatin1String("1"); }
    void SetLine(int n, const QString& text);
    void SetBold(int n, bool bold);

    // The first line shown (the scroll bar's position), 1 to LineCount() - 12.
    int First() const { return m_first; }
    int LastFirst() const { return std::max(1, LineCount() - kShown + 1); }
    void ScrollTo(int first);

    // btnOKClick (also for Next and Prev): the lines into the table.
    void OkClick(int tag = 0) override;
    bool NextButtonClick() override;
    bool PrevButtonClick() override;

private:
    bool toPairStart();
    bool inPair();
    bool save();
    QStringList m_lines, m_bold;
    int m_dept = 0;
    double m_plu = 0;
    int m_first = 1;
    bool m_movedBack = false;
};

class TfrmEcrPrgTecSL9000Ingredient : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    TfrmEcrPrgTecSL9000Ingredient(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    ~TfrmEcrPrgTecSL9000Ingredient() override;
    Sl9000IngredientScreen& Ingredients() const { return *m_ing; }

    QGroupBox* pnlNames;
    QLabel* lblLine[Sl9000IngredientScreen::kShown];
    QLineEdit* edtLine[Sl9000IngredientScreen::kShown];
    QCheckBox* chkBold[Sl9000IngredientScreen::kShown];
    QScrollBar* ScrollBar1;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void load();
    void save();
    void showWindow();
    void scroll(int first);
    Sl9000IngredientScreen* m_ing;
    bool m_showing = false;
};
