/*
 * Adapts a table cursor to a Qt table model. Rows are drawn by position from the cursor, and the
 * current row shows its pending values in Edit and Insert state. An edit goes through setData,
 * which moves the cursor to the edited row, puts it into Edit and writes the text through
 * WriteCell or the field's SetAsString. As the cursor's observer, the model keeps the row count
 * and state it last reported and turns cursor events into resets, layout changes, repaints or
 * CurrentRowMoved. ShowFieldColumns arranges a grid's columns by field name.
 */
#include "TableModel.h"

#include <QHeaderView>
#include <QTableView>

#include "UiServices.h"

TableModel::TableModel(TableCursor* cursor, QObject* parent) : QAbstractTableModel(parent), m_cursor(cursor)
{
    // The observer is registered before the count and state are cached, so that later events are
    // compared against matching values.
    if (m_cursor)
        m_cursor->AddObserver(this);
    m_shownRows = rowCount();
    if (m_cursor)
        m_state = m_cursor->State();
}

TableModel::~TableModel()
{
    // m_cursor is already null after a Destroyed event, so a cursor that is gone is not called.
    if (m_cursor)
        m_cursor->RemoveObserver(this);
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_cursor || !m_cursor->Active())
        return 0;
    // The new row of Insert state is not stored yet, so it adds one grid row to the cursor's
    // count.
    return m_cursor->RecordCount() + (m_cursor->State() == CursorState::Insert ? 1 : 0);
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_cursor || !m_cursor->Active())
        return 0;
    return m_cursor->FieldCount();
}

int TableModel::CurrentRow() const
{
    if (!m_cursor || !m_cursor->Active())
        return -1;
    if (m_cursor->State() == CursorState::Insert)
        return m_cursor->InsertPosition();
    // RecNo is 1-based and grid rows are 0-based.
    return m_cursor->RecNo() - 1;
}

QVariant TableModel::valueAt(int row, int column) const
{
    if (m_cursor->State() == CursorState::Insert) {
        // In Insert state, stored rows at and after the new row's place shift down by one. With
        // the new row at 3, grid row 3 shows the pending values and grid row 5 reads stored row 4.
        const int at = m_cursor->InsertPosition();
        if (row == at)
            return m_cursor->Fields(column).Value();
        return m_cursor->ValueAt(row > at ? row - 1 : row, column);
    }
    if (m_cursor->State() == CursorState::Edit && row == m_cursor->RecNo() - 1)
        return m_cursor->Fields(column).Value();
    return m_cursor->ValueAt(row, column);
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_cursor || !m_cursor->Active())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const FieldDef& f = m_cursor->Fields(index.column()).Def();
    const QVariant v = valueAt(index.row(), index.column());
    // The display role gives the field's formatted text. The edit role gives its plain string,
    // which setData compares typed text against.
    return role == Qt::DisplayRole ? FieldValue::DisplayText(f, v) : FieldValue::AsString(f, v);
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_cursor || !m_cursor->Active())
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_cursor->FieldCount() ? m_cursor->Fields(section).FieldName() : QVariant();
    // Vertical titles number the rows from 1.
    return section + 1;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // AutoInc fields are numbered by the table, so their cells are not offered for editing.
    if (m_cursor && m_cursor->Active() && m_cursor->Fields(index.column()).DataType() != FieldType::AutoInc)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_cursor || !m_cursor->Active())
        return false;
    const QString text = value.toString();
    // Comparing with the edit-role text means a cell that is opened and left unchanged neither
    // moves the cursor nor puts a row into Edit.
    if (text == data(index, Qt::EditRole).toString())
        return true; // nothing changed: the row is neither moved to nor edited
    try {
        // Moving away settles the pending change of the row left. A refused post throws, and it is
        // counted and shown like a refused text.
        if (index.row() != CurrentRow())
            SetCurrentRow(index.row());
        m_cursor->Edit();
        if (WriteCell) {
            if (WriteCell(index.column(), text))
                return true;
            ++m_refusedWrites;
            return false;
        }
        m_cursor->Fields(index.column()).SetAsString(text);
        return true;
    } catch (const Exception& e) {
        ++m_refusedWrites;
        Ui().ShowMessage(e.Message());
        return false;
    }
}

void TableModel::SetCurrentRow(int row)
{
    if (!m_cursor || !m_cursor->Active() || row == CurrentRow())
        return;
    int position = row;
    // While a new row is shown, the grid rows below it sit one past their stored position: with
    // the new row at 2, grid row 5 is stored row 4.
    if (m_cursor->State() == CursorState::Insert && row > m_cursor->InsertPosition())
        --position; // the new row stands above it, and is not a stored row
    // The record chosen, not its place: settling the pending change may
    // post a row that then takes its place in the order, and the record
    // shown in the row chosen moves with the rows around it.
    const TableBookmark chosen = m_cursor->BookmarkAt(position);
    // The bookmark is taken before the pending change is settled, while positions still match what
    // the grid showed. If that record is gone, the cursor falls back to the same position.
    m_cursor->CheckBrowseMode();
    if (chosen.Valid && m_cursor->BookmarkValid(chosen))
        m_cursor->GotoBookmark(chosen);
    else
        m_cursor->SetRecNo(position + 1);
}

void TableModel::CursorChanged(TableCursor&, CursorEvent event, int)
{
    switch (event) {
    case CursorEvent::FieldChanged: {
        // Only the current row's values changed, so only that row is repainted.
        const int row = CurrentRow();
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    case CursorEvent::Destroyed:
        // The cursor is gone, so the pointer is dropped and every later call sees no cursor.
        beginResetModel();
        m_cursor = nullptr;
        m_shownRows = 0;
        endResetModel();
        return;
    case CursorEvent::Opened:
    case CursorEvent::Closed:
        beginResetModel();
        m_shownRows = rowCount();
        // Opening or closing changes the columns as well as the rows, so a full reset is used
        // here.
        m_state = m_cursor->State();
        endResetModel();
        return;
    case CursorEvent::StateChanged: {
        // A row put into Edit shows what it showed.
        const CursorState was = std::exchange(m_state, m_cursor->State());
        // A row going from Browse into Edit shows the same values, so nothing is refreshed.
        if (was == CursorState::Browse && m_state == CursorState::Edit)
            return;
        break;
    }
    case CursorEvent::Scrolled:
        emit CurrentRowMoved(); // a move shows no new value
        return;
    case CursorEvent::RowsChanged: break;
    }
    // A row begun, settled, written or deleted: the rows are read again where
    // they stand. A reset would close the cell being typed into and lose the
    // grid's current cell, so the grid is only told that rows moved.
    const int rows = rowCount();
    // A changed count is reported as a layout change rather than a reset, and the new count is
    // kept for the next comparison. An unchanged count repaints every cell instead.
    if (rows != m_shownRows) {
        emit layoutAboutToBeChanged();
        m_shownRows = rows;
        emit layoutChanged();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    }
    emit CurrentRowMoved();
}

void ShowFieldColumns(QTableView& grid, const QStringList& fields, const QStringList& columns)
{
    QHeaderView* header = grid.horizontalHeader();
    // The first pass hides each logical column whose field is not listed. The second moves each
    // listed field's section to its place in the list. With fields A, B, C and columns C, A: B is
    // hidden, C goes to visual 0 and A to visual 1.
    for (int logical = 0; logical < fields.size(); ++logical)
        if (!columns.contains(fields.at(logical), Qt::CaseInsensitive))
            grid.setColumnHidden(logical, true);
    for (int visual = 0; visual < columns.size(); ++visual) {
        const int logical = int(fields.indexOf(columns.at(visual)));
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), visual);
    }
}
