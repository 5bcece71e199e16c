// The print line name editors.

#include "PrintLineNames.h"

#include "Database.h"
#include "EcrPrgTecChecks.h"
#include "TableCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace PrintLineNamesUnit {

// Each piece is a start column from 0 and a width; for example {2, 4} in kA covers columns 3 to 6.
constexpr PrintLinePiece kA[] = {{0, 1}, {1, 1}, {2, 4}};
constexpr PrintLinePiece kB[] = {{0, 2}, {2, 2}, {4, 2}};
constexpr PrintLinePiece kC[] = {{0, 2}, {2, 1}, {3, 2}, {5, 1}};
constexpr PrintLinePiece kD[] = {{0, 4}, {4, 4}};

// Only trailing blanks are cut; leading blanks keep a later piece in its column.
QString trailingTrimmed(QString s)
{
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

} // namespace PrintLineNamesUnit

std::span<const PrintLinePiece> PrintLinePieces(PrintLineLayout layout)
{
    using namespace PrintLineNamesUnit;
    switch (layout) {
    case PrintLineLayout::A: return kA;
    case PrintLineLayout::B: return kB;
    case PrintLineLayout::C: return kC;
    case PrintLineLayout::D: return kD;
    // Whole, Skipped and any other value have no pieces.
    default: return {};
    }
}

// For layout B with width 12 and pieces "AB", "C", "EF", the text is "AB" plus 12 blanks. "C" goes
// in at 2, giving "ABC" and blanks, and "EF" goes in at 4. Cut to 12 and trimmed, this gives "ABC
// EF". Pieces beyond the layout's count are ignored.
QString JoinPrintLine(PrintLineLayout layout, const std::vector<QString>& pieces, int width)
{
    // The first piece, blanks to the name's width, then each later piece put
    // in at its column: a short piece leaves the later ones in their columns.
    const auto at = PrintLinePieces(layout);
    QString name = (pieces.empty() ? QString() : pieces[0]) + QString(width, QLatin1Char(' '));
    for (size_t k = 1; k < at.size() && k < pieces.size(); ++k)
        name.insert(std::min<qsizetype>(at[k].Start, name.size()), pieces[k]);
    return PrintLineNamesUnit::trailingTrimmed(name.left(width));
}

PrintLineNamesScreen::PrintLineNamesScreen(TableCursor& table, tEcrPrg* prg, const PrintLineSpec& spec)
    : PrgCtrlScreen(table, prg), m_spec(spec)
{
}

PrintLineLayout PrintLineNamesScreen::layoutOf(int row) const
{
    // The first entry naming the row wins; rows not listed are whole.
    for (const PrintLineRow& r : m_spec.Layouts)
        if (r.Row == row)
            return r.Layout;
    return PrintLineLayout::Whole;
}

void PrintLineNamesScreen::Activate()
{
    // The rows by their numbers, whatever order the table is in; the rows
    // are only read here (the base activation would put one into edit).
    TableCursor& t = Table();
    const QString nameField = QStringLiteral("Name");
    m_texts.clear();
    m_widths.clear();
    // Stops once every descriptor has its text, so rows beyond them are not read.
    for (int row = 1; row <= m_spec.Rows && int(m_texts.size()) < int(m_spec.Descriptors.size()); ++row) {
        const PrintLineLayout layout = layoutOf(row);
        if (layout == PrintLineLayout::Skipped)
            continue;
        // A missing row gives an empty name, which gives empty pieces.
        const QString name = FindNumberedRow(t, row) ? t.FieldByName(nameField).AsString() : QString();
        if (layout == PrintLineLayout::Whole) {
            m_texts.push_back(name);
            m_widths.push_back(m_spec.NameWidth);
            continue;
        }
        for (const PrintLinePiece& p : PrintLinePieces(layout)) {
            m_texts.push_back(name.mid(p.Start, p.Width));
            m_widths.push_back(p.Width);
        }
    }
    // Pads with empty texts of NameWidth when the rows give fewer than the descriptors, and cuts
    // off any excess from a split row that ran over.
    m_texts.resize(m_spec.Descriptors.size());
    m_widths.resize(m_spec.Descriptors.size(), m_spec.NameWidth);
    m_selected = 0;
}

void PrintLineNamesScreen::Select(int i)
{
    if (i >= 0 && i < Count())
        m_selected = i;
}

int PrintLineNamesScreen::Limit() const
{
    // With no descriptors there is no limit to report, so 0.
    return m_spec.Descriptors.empty() ? 0 : m_spec.Descriptors[size_t(m_selected)].Limit;
}

void PrintLineNamesScreen::SetText(const QString& text)
{
    // Text is cut to the place's width; for example, "ABC" typed into a piece of width 2 keeps
    // "AB".
    if (m_selected < Count())
        m_texts[size_t(m_selected)] = text.left(m_widths[size_t(m_selected)]);
}

void PrintLineNamesScreen::OkClick(int)
{
    TableCursor& t = Table();
    const QString nameField = QStringLiteral("Name");
    const bool written = Guarded([&] {
        Transaction tr(t.GetDatabase());
        size_t next = 0;
        // Texts are taken in the same row and piece order as Activate produced them, so each one
        // returns to its own place.
        for (int row = 1; row <= m_spec.Rows && next < m_texts.size(); ++row) {
            const PrintLineLayout layout = layoutOf(row);
            if (layout == PrintLineLayout::Skipped)
                continue;
            QString name;
            if (layout == PrintLineLayout::Whole) {
                name = m_texts[next++].left(m_spec.NameWidth);
            } else {
                std::vector<QString> pieces;
                for (size_t k = 0; k < PrintLinePieces(layout).size() && next < m_texts.size(); ++k)
                    pieces.push_back(m_texts[next++]);
                name = JoinPrintLine(layout, pieces, m_spec.NameWidth);
            }
            // A row whose name already matches is not written.
            if (FindNumberedRow(t, row) && t.FieldByName(nameField).AsString() == name)
                continue;
            EditNumberedRow(t, row);
            t.FieldByName(nameField).SetAsString(name);
            t.Post();
        }
        tr.Commit();
    });
    // Guarded reports failure as false. The pending edit is then cancelled and the screen stays
    // open.
    if (!written) {
        if (t.State() != CursorState::Browse)
            t.Cancel();
        return;
    }
    ModalResult = mrOk;
    RequestClose();
}

// ---- the window ----

TfrmPrintLineNames::TfrmPrintLineNames(TableCursor& table, tEcrPrg* prg, const PrintLineSpec& spec, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<PrintLineNamesScreen>(table, prg, spec), parent)
{
    m_names = static_cast<PrintLineNamesScreen*>(&Screen());
    setObjectName(QLatin1String(spec.ClassName).mid(1));
    auto* v = new QVBoxLayout(Body());
    lbxSysDescriptor = new QListWidget(Body());
    lbxSysDescriptor->setObjectName(QStringLiteral("lbxSysDescriptor"));
    lbxSysDescriptor->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const PrintLineDescriptor& d : spec.Descriptors)
        lbxSysDescriptor->addItem(QLatin1String(d.Text));
    v->addWidget(lbxSysDescriptor, 1);
    auto* group = new QGroupBox(QStringLiteral("Edit Current Descriptor"), Body());
    auto* g = new QHBoxLayout(group);
    edtDescriptor = new QLineEdit(group);
    edtDescriptor->setObjectName(QStringLiteral("edtDescriptor"));
    g->addWidget(edtDescriptor);
    v->addWidget(group);

    // The edit keeps its descriptor as it is typed, so a click elsewhere or OK finds it saved.
    connect(edtDescriptor, &QLineEdit::textEdited, this, [this](const QString& text) { m_names->SetText(text); });
    connect(lbxSysDescriptor, &QListWidget::currentRowChanged, this, [this](int i) { showItem(i); });
    LoadControls = [this] {
        // setCurrentRow would fire currentRowChanged; blocking it leaves showItem to run once,
        // below.
        const QSignalBlocker block(lbxSysDescriptor);
        lbxSysDescriptor->setCurrentRow(0);
        showItem(0);
    };
    resize(520, 460);
}

void TfrmPrintLineNames::showItem(int i)
{
    // Ignores -1, which a cleared list reports.
    if (i < 0 || i >= m_names->Count())
        return;
    m_names->Select(i);
    // A longer stored name shows whole; the limit only stops typing beyond it.
    edtDescriptor->setMaxLength(std::max<int>(m_names->Limit(), int(m_names->Text(i).size())));
    edtDescriptor->setText(m_names->Text(i));
}
