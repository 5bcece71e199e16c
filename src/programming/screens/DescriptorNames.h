#pragma once
// Name tables edited as a list of descriptors, one edit at a time: the print
// line names of the registers (several short symbols packed into one name at
// fixed columns, some rows unused) and, as the simple case, the financial
// report names (one descriptor a row). A DescriptorBook describes a model's
// table: the rows edited, the name's width, the descriptors in list order
// with the characters each may take, and the rows that are not one whole
// name:
//
//   layout   pieces (first column, width)
//   A        1/1, 2/1, 3/4
//   B        1/2, 3/2, 5/2
//   C        1/2, 3/1, 4/2, 6/1
//   D        1/4, 5/4
//
// Descriptors go to the rows in order: a whole row takes one, a split row
// one per piece, a skipped row none. Rows are found by their "Number" (a
// missing row loads empty and is created by OK); OK writes every row it
// edits in one transaction, a split row as its pieces each at its column
// (a shorter piece padded with blanks), and leaves skipped rows and the rows
// after the book's last as they are.
//
//   DescriptorScreen s(prg.OpenPrgTable(), &prg, book);
//   s.Activate();
//   s.SetText(6, "@");          // "Unit Price Symbol"
//   s.OkClick();

#include "EcrPrgMntWidgets.h"

#include <QStringList>
#include <span>

class QListWidget;
class QLineEdit;

enum class NameLayout { Whole, Skipped, A, B, C, D };

struct DescriptorItem {
    const char* Text;
    int Limit; // characters the edit takes
};

struct DescriptorRowLayout {
    int Number;
    NameLayout Layout;
};

struct DescriptorBook {
    int Rows;                                    // rows 1 .. Rows are edited
    int Width;                                   // characters of a name
    std::span<const DescriptorItem> Items;       // in list order
    std::span<const DescriptorRowLayout> Layouts = {}; // rows that are not whole
    const char* Field = "Name";
};

class DescriptorScreen : public PrgCtrlScreen {
public:
    DescriptorScreen(TableCursor& table, tEcrPrg* prg, const DescriptorBook& book);

    // FormActivate (the base activation is not run): the descriptors from
    // the rows, item 0 selected.
    void Activate() override;
    // btnOKClick: the rows rebuilt and written, then close.
    void OkClick(int tag = 0) override;

    int Count() const { return int(m_texts.size()); }
    QString Caption(int item) const;
    int Limit(int item) const;
    QString Text(int item) const { return m_texts.value(item); }
    // The text kept for an item, cut to its limit.
    void SetText(int item, const QString& text);
    int Selected = 0;

    // The columns (from 0) and widths of the pieces of a layout.
    struct Piece {
        int Start, Width;
    };
    static std::span<const Piece> Pieces(NameLayout layout);

private:
    NameLayout layoutOf(int row) const;
    const DescriptorBook* m_book;
    QStringList m_texts;
};

// The window: the list of descriptors and the group "Edit Current
// Descriptor" with its edit; what is typed is kept for the selected item.
class TfrmDescriptorNames : public TFrmEcrPrgMntCtrl {
public:
    TfrmDescriptorNames(TableCursor& table, tEcrPrg* prg, const DescriptorBook& book, QWidget* parent = nullptr);
    DescriptorScreen& Names() const { return *m_names; }
    QListWidget* lbxSysDescriptor;
    QLineEdit* edtDescriptor;

private:
    void select(int item);
    DescriptorScreen* m_names;
};
