/*
 * Shows a RowSet in a table view, reading each row from the row set the first time the view asks
 * for it and keeping it in m_cache until the next reset or refresh. Row-set signals (rows changed,
 * current row changed, destroyed) come in through setRowSet's connections. The view's current-row
 * signal comes in through bindView's connection. followCurrentRow and followView move the
 * selection and the row set's position toward each other, with m_syncing stopping each from
 * answering the other. The row set counts rows from 1 and the grid from 0: position 3 is grid row
 * 2.
 */
#include "app/ui/RowSetModel.h"

#include "app/RowSet.h"

#include <QItemSelectionModel>
#include <QTableView>

RowSetTableModel::RowSetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void RowSetTableModel::setRowSet(RowSet* rows)
{
    // Drops the old row set's connections first, so its signals no longer reach this model after a
    // rebind.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_rows = rows;
    if (rows) {
        m_connections << connect(rows, &RowSet::rowsChanged, this, &RowSetTableModel::followRows)
                      << connect(rows, &RowSet::currentRowChanged, this, &RowSetTableModel::followCurrentRow)
                      << connect(rows, &QObject::destroyed, this, &RowSetTableModel::reset);
    }
    reset();
}

void RowSetTableModel::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    reset();
}

void RowSetTableModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].caption = caption;
    m_shown = columnsToShow();
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QList<GridColumn> RowSetTableModel::columnsToShow() const
{
    // Explicit columns win; with none, every field of the row set is a column whose caption is its
    // own name.
    if (!m_columns.isEmpty() || !m_rows)
        return m_columns;
    QList<GridColumn> all;
    for (const QString& field : m_rows->fieldNames())
        all << GridColumn{field, field, {}};
    return all;
}

void RowSetTableModel::bindView(QTableView* view)
{
    m_view = view;
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view's selection drives the row set through followView; the connection lasts as long as
    // this model and the view's selection model.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { followView(current); });
    // Selects the row set's current row at once, so the grid starts on the same row.
    followCurrentRow(m_rows ? m_rows->position() : 0);
}

void RowSetTableModel::reset()
{
    beginResetModel();
    m_cache.clear();
    // Row count is taken once here; later changes to it are noticed by refresh and lead to another
    // reset.
    m_shownRows = m_rows ? m_rows->count() : 0;
    m_shown = columnsToShow();
    endResetModel();
    followCurrentRow(m_rows ? m_rows->position() : 0);
}

void RowSetTableModel::refresh()
{
    const QList<GridColumn> columns = columnsToShow();
    // Columns count as the same when their field names match in order; a changed caption or format
    // alone does not force a reset.
    bool sameColumns = columns.size() == m_shown.size();
    for (qsizetype i = 0; sameColumns && i < columns.size(); ++i)
        sameColumns = columns[i].field == m_shown[i].field;
    // A different row count, changed columns or no row set need a full reset; only then do rows
    // and selection get rebuilt.
    if (!m_rows || m_rows->count() != m_shownRows || !sameColumns) {
        reset();
        return;
    }
    // Same shape: the cache is dropped and every cell is redrawn in place, so the view keeps its
    // current row and scroll position.
    m_cache.clear();
    if (m_shownRows > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(m_shownRows - 1, columnCount() - 1), {Qt::DisplayRole});
}

// Rows added or deleted rebuild the grid; otherwise (a store, a re-query with as many rows) the
// values are shown again in place, which keeps the selection where it is.
void RowSetTableModel::followRows() { refresh(); }

void RowSetTableModel::followCurrentRow(int position)
{
    // Position 0 (or any out-of-range one) gives a row outside the grid, which clears the
    // selection below.
    const int row = position - 1;
    if (m_rows && row >= 0 && row < m_shownRows && columnCount() > 0) {
        // The row set has just read this row again; show what it read.
        m_cache.remove(row);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
    }
    // m_syncing stops the selection change made below from coming back through followView and
    // moving the row set again.
    if (!m_view || m_view->model() != this || m_syncing)
        return;
    m_syncing = true;
    QItemSelectionModel* selection = m_view->selectionModel();
    if (row >= 0 && row < m_shownRows && columnCount() > 0) {
        const QModelIndex target = index(row, 0);
        selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(target);
    } else {
        selection->clearSelection();
        selection->clearCurrentIndex();
    }
    m_syncing = false;
}

void RowSetTableModel::followView(const QModelIndex& current)
{
    // Skipped when the row set is already on that row, so selecting its own current row does not
    // make it read the row again.
    if (m_syncing || !m_rows || !current.isValid() || current.row() + 1 == m_rows->position())
        return;
    m_syncing = true;
    m_rows->moveTo(current.row() + 1);
    m_syncing = false;
}

int RowSetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shownRows; }

int RowSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant RowSetTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !m_rows || !index.isValid())
        return {};
    // A missing row is read once with rowAt (1-based) and kept, so scrolling back does not read it
    // again.
    auto cached = m_cache.find(index.row());
    if (cached == m_cache.end())
        cached = m_cache.insert(index.row(), m_rows->rowAt(index.row() + 1));
    if (index.column() >= m_shown.size())
        return {};
    const GridColumn& column = m_shown[index.column()];
    const QStringList& fields = m_rows->fieldNames();
    qsizetype field = -1;
    // Field names match without regard to case, so a column named "title" finds a field "Title";
    // an unknown field shows as an empty value.
    for (qsizetype i = 0; i < fields.size() && field < 0; ++i)
        if (fields[i].compare(column.field, Qt::CaseInsensitive) == 0)
            field = i;
    const QVariant value = field >= 0 && field < cached->size() ? cached->at(field) : QVariant();
    if (column.format)
        return column.format(value);
    return value.isNull() ? QString() : value.toString();
}

QVariant RowSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return section >= 0 && section < m_shown.size() ? QVariant(m_shown[section].caption) : QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RowSetTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
