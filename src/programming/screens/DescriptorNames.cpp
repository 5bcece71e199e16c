// Name tables edited as a list of descriptors.

#include "DescriptorNames.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "UiServices.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace DescriptorNames {

// A width of 0 marks a whole row: Activate copies the full name into one item and OkClick writes
// that one text unsplit.
constexpr DescriptorScreen::Piece kWhole[] = {{0, 0}};
// Each pair is a start column counted from 0 and a width, so kA takes column 0, column 1 and
// columns 2 to 5 of the name.
constexpr DescriptorScreen::Piece kA[] = {{0, 1}, {1, 1}, {2, 4}};
constexpr DescriptorScreen::Piece kB[] = {{0, 2}, {2, 2}, {4, 2}};
// Example: the name "AB@CDE" loads as "AB", "@", "CD" and "E".
constexpr DescriptorScreen::Piece kC[] = {{0, 2}, {2, 1}, {3, 2}, {5, 1}};
constexpr DescriptorScreen::Piece kD[] = {{0, 4}, {4, 4}};

} // namespace DescriptorNames

DescriptorScreen::DescriptorScreen(TableCursor& table, tEcrPrg* prg, const DescriptorBook& book)
    : PrgCtrlScreen(table, prg), m_book(&book)
{
    // One empty text per book item, so Count() is the item count and an item's index is its place
    // in the book.
    for (int i = 0; i < int(book.Items.size()); ++i)
        m_texts << QString();
}

std::span<const DescriptorScreen::Piece> DescriptorScreen::Pieces(NameLayout layout)
{
    using namespace DescriptorNames;
    switch (layout) {
    // An empty span makes Activate give the row no item and OkClick skip it, so the row is neither
    // read nor written.
    case NameLayout::Skipped: return {};
    case NameLayout::A: return kA;
    case NameLayout::B: return kB;
    case NameLayout::C: return kC;
    case NameLayout::D: return kD;
    case NameLayout::Whole: break;
    }
    // Whole, and any value not listed above, falls through to the single unsplit piece.
    return kWhole;
}

NameLayout DescriptorScreen::layoutOf(int row) const
{
    // The first entry with the row's number decides; a row with no entry is whole.
    for (const DescriptorRowLayout& l : m_book->Layouts)
        if (l.Number == row)
            return l.Layout;
    return NameLayout::Whole;
}

QString DescriptorScreen::Caption(int item) const
{
    return item >= 0 && item < Count() ? QString::fromLatin1(m_book->Items[size_t(item)].Text) : QString();
}

int DescriptorScreen::Limit(int item) const
{
    return item >= 0 && item < Count() ? m_book->Items[size_t(item)].Limit : 0;
}

void DescriptorScreen::SetText(int item, const QString& text)
{
    // An index outside the items is ignored; the text is cut to the item's Limit.
    if (item >= 0 && item < Count())
        m_texts[item] = text.left(Limit(item));
}

void DescriptorScreen::Activate()
{
    TableCursor& t = Table();
    t.CheckBrowseMode();
    const QString field = QLatin1String(m_book->Field);
    int item = 0;
    // Items are handed out in row order; once every item has a text the walk stops, so later rows
    // are not read.
    for (int row = 1; row <= m_book->Rows && item < Count(); ++row) {
        const NameLayout layout = layoutOf(row);
        // A row that FindNumberedRow does not find loads as an empty name, so each of its pieces
        // loads empty.
        const QString name = layout != NameLayout::Skipped && FindNumberedRow(t, row) ? t.FieldByName(field).AsString()
                                                                                        : QString();
        for (const Piece& p : Pieces(layout)) {
            if (item >= Count())
                break;
            // Example: layout B over "ABCDEF" gives "AB", "CD" and "EF"; a name shorter than a
            // piece gives a shorter or empty text.
            m_texts[item++] = p.Width ? name.mid(p.Start, p.Width) : name;
        }
    }
    Selected = 0;
}

void DescriptorScreen::OkClick(int)
{
    TableCursor& t = Table();
    const QString field = QLatin1String(m_book->Field);
    Transaction tr(t.GetDatabase());
    int item = 0;
    for (int row = 1; row <= m_book->Rows && item < Count(); ++row) {
        const std::span<const Piece> pieces = Pieces(layoutOf(row));
        if (pieces.empty())
            continue;
        QString name;
        // A whole row consumes exactly one item, a split row one per piece, matching the order
        // Activate used.
        if (pieces.front().Width == 0) {
            name = m_texts[item++];
        } else {
            // Each piece at its column, a shorter one padded with blanks.
            for (const Piece& p : pieces) {
                // If the items run out partway through a row, its remaining pieces get empty text.
                const QString text = item < Count() ? m_texts[item++] : QString();
                // leftJustified pads up to the piece's column and never cuts, so layout C with
                // "A", "@", "CD", "E" builds "A", then "A @", then "A @CD", then "A @CDE".
                name = name.leftJustified(p.Start, QLatin1Char(' ')) + text;
            }
        }
        EditNumberedRow(t, row);
        // The built name is cut to the book's Width before it is stored.
        t.FieldByName(field).SetAsString(name.left(m_book->Width));
        t.Post();
    }
    // The commit comes only after every row has been posted; a throw before this line skips it.
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmDescriptorNames::TfrmDescriptorNames(TableCursor& table, tEcrPrg* prg, const DescriptorBook& book,
                                         QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<DescriptorScreen>(table, prg, book), parent)
{
    // The base owns the screen; the cast holds because the constructor has just passed it a
    // DescriptorScreen.
    m_names = static_cast<DescriptorScreen*>(&Screen());
    auto* row = new QHBoxLayout(Body());
    lbxSysDescriptor = new QListWidget(Body());
    lbxSysDescriptor->setObjectName(QStringLiteral("lbxSysDescriptor"));
    for (int i = 0; i < m_names->Count(); ++i)
        lbxSysDescriptor->addItem(m_names->Caption(i));
    // Wide enough for the longest caption plus a margin.
    lbxSysDescriptor->setMinimumWidth(lbxSysDescriptor->sizeHintForColumn(0) + 24);
    row->addWidget(lbxSysDescriptor, 1);
    auto* box = new QGroupBox(QStringLiteral("Edit Current Descriptor"), Body());
    auto* v = new QVBoxLayout(box);
    edtDescriptor = new QLineEdit(box);
    edtDescriptor->setObjectName(QStringLiteral("edtDescriptor"));
    v->addWidget(edtDescriptor);
    v->addStretch();
    row->addWidget(box);

    connect(lbxSysDescriptor, &QListWidget::currentRowChanged, this, [this](int item) {
        // currentRowChanged sends -1 when there is no current row; that case leaves the selection
        // as it is.
        if (item >= 0)
            select(item);
    });
    connect(edtDescriptor, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_names->SetText(m_names->Selected, text); });
    LoadControls = [this] {
        // Signals are blocked so setting the row does not run select through the handler; select
        // is called directly just after.
        const QSignalBlocker block(lbxSysDescriptor);
        lbxSysDescriptor->setCurrentRow(m_names->Selected);
        select(m_names->Selected);
    };
    SaveControls = [this] { m_names->SetText(m_names->Selected, edtDescriptor->text()); };
    resize(620, 420);
}

void TfrmDescriptorNames::select(int item)
{
    m_names->Selected = item;
    // Never below 1, because Limit answers 0 for an index outside the items.
    edtDescriptor->setMaxLength(std::max(1, m_names->Limit(item)));
    edtDescriptor->setText(m_names->Text(item));
}
