#pragma once
// The print line name editors: a table of numbered names the register
// prints, shown as a list of descriptors, one per printed item. A row is
// skipped (no descriptor, never written), whole (one descriptor, the whole
// name) or split at fixed columns into several descriptors:
//
//   A  columns 1; 2; 3-6           B  1-2; 3-4; 5-6
//   C  1-2; 3; 4-5; 6              D  1-4; 5-8
//
// Descriptors go to the rows in order: rows 1 to Rows by "Number", a whole
// row taking the next descriptor, a split row one per piece. Each descriptor
// is edited within its own length; OK writes the rows back (a split row as
// its pieces at their columns, later pieces keeping their columns when an
// earlier one is shorter), only those that changed, creating a missing row
// with its number, all in one transaction. Configured by a PrintLineSpec
// per model.
//
//   PrintLineNamesScreen s(prg.OpenPrgTable(), &prg, spec);
//   s.Activate();                  // the descriptors from the rows
//   s.Select(7);  s.SetText("X");  // the eighth descriptor
//   s.OkClick();

#include "EcrPrgMntWidgets.h"

#include <span>
#include <vector>

class QLineEdit;
class QListWidget;

enum class PrintLineLayout : uint8_t { Whole, Skipped, A, B, C, D };

struct PrintLineDescriptor {
    const char* Text;
    int Limit; // characters the edit takes
};

struct PrintLineRow {
    int Row;
    PrintLineLayout Layout;
};

struct PrintLineSpec {
    const char* ClassName;
    int Rows;                                     // the rows edited, from 1
    std::span<const PrintLineRow> Layouts;        // rows not named are whole
    std::span<const PrintLineDescriptor> Descriptors;
    int NameWidth = 12;
};

// The pieces (first column from 0, width) of a layout.
struct PrintLinePiece {
    int Start, Width;
};
std::span<const PrintLinePiece> PrintLinePieces(PrintLineLayout layout);
// A split row's name made of its pieces' texts.
QString JoinPrintLine(PrintLineLayout layout, const std::vector<QString>& pieces, int width);

class PrintLineNamesScreen : public PrgCtrlScreen {
public:
    PrintLineNamesScreen(TableCursor& table, tEcrPrg* prg, const PrintLineSpec& spec);
    const PrintLineSpec& Spec() const { return m_spec; }

    // FormActivate: the descriptors from the rows (a missing row gives empty
    // ones), the first selected.
    void Activate() override;
    int Count() const { return int(m_texts.size()); }
    QString Text(int i) const { return m_texts[size_t(i)]; }
    int Selected() const { return m_selected; }
    // lbxSysDescriptorClick: the selected descriptor and its limit.
    void Select(int i);
    int Limit() const;
    // The edit's text becomes the selected descriptor's, cut to what its
    // place holds (a piece's width, a whole name's width).
    void SetText(const QString& text);
    // btnOKClick: the rows written, then close.
    void OkClick(int tag = 0) override;

private:
    PrintLineLayout layoutOf(int row) const;
    const PrintLineSpec& m_spec;
    std::vector<QString> m_texts;
    std::vector<int> m_widths; // of each descriptor's place in its row
    int m_selected = 0;
};

class TfrmPrintLineNames : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TfrmPrintLineNames(TableCursor& table, tEcrPrg* prg, const PrintLineSpec& spec, QWidget* parent = nullptr);
    PrintLineNamesScreen& Names() const { return *m_names; }
    QListWidget* lbxSysDescriptor;
    QLineEdit* edtDescriptor;

private:
    void showItem(int i);
    PrintLineNamesScreen* m_names;
};
