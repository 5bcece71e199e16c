#pragma once
// The model chooser TfmEcrGet: one level of the register model choice
// (manufacturer, model or ROM version), a sorted list of candidate names
// under the caption "Select Manufacturer", "Select Model" or "Select ROM
// Version". The last line is selected when the window opens; the arrow
// keys move the selection, and a click on a line, Enter or "OK" chooses
// the selected line and closes the window with OK.
//
// tEcr::SelectModel builds the candidates, hands their names over in
// display order and, after the window closes, keeps the chosen candidate
// (asking it for the next level) and frees the others: installed as the
// IEcrChooser, this window shows each level.

#include "EcrPickers.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The list's height: a list taller than its lines shrinks to (lines + 1)
// line heights; a fuller list keeps its height.
int ChooserListHeight(int lines, int lineHeight, int listHeight);
// The window's width: at least ClientWidth, and enough for its caption in
// the title bar (beside the window's buttons) and for its widest line.
int ChooserWidth(int captionWidth, int widestLine);

class TfmEcrGet : public QDialog {
    Q_OBJECT
public:
    // Client area of the window (its narrowest) and the list's height in it.
    static constexpr int ClientWidth = 191, ClientHeight = 156;
    static constexpr int ListHeight = 140;

    explicit TfmEcrGet(const QString& caption, QWidget* parent = nullptr);

    // One line per candidate, in display order.
    void AddItems(const QStringList& names);
    // The line clicked, or -1 while none is.
    int ChosenIndex() const { return m_chosen; }

    QListWidget* lbMfgGet;
    QPushButton* btnOK;

    // A line was clicked, or Enter or OK pressed: remember the selected
    // line and close with OK.
    void lbMfgGetClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_chosen = -1;
};

// The chooser that tEcr::SelectModel uses once installed: shows TfmEcrGet
// modally and answers the line clicked.
class EcrChooserWindow : public IEcrChooser {
public:
    int Choose(const QString& caption, const QStringList& items) override;
};
