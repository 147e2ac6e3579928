/*
 * RowSet keeps all rows of a SELECT in memory and walks them with a current index. When the select
 * reads one table that has the key column, it also edits, appends and deletes through that table.
 * open runs the select through readRows, attaches itself to the connection and goes to the first
 * row. Every move first stores a pending edit, then rereads the new current row by its key. Edits
 * gather in m_changed until store writes them as one INSERT or UPDATE. Positions given to moveTo
 * and rowAt are 1-based.
 */
#include "app/RowSet.h"

#include "app/Database.h"

#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

int indexIgnoringCase(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

RowSet::RowSet(QObject* parent) : QObject(parent) {}

RowSet::~RowSet()
{
    // Signals are blocked so that close emits nothing to receivers while the object is being
    // destroyed.
    const QSignalBlocker quiet(this);
    close();
}

bool RowSet::open(DbConnection& connection, const QString& select, const QVariantList& values)
{
    // Any earlier set is closed first. On failure the connection pointer is cleared and the state
    // reset without any signal.
    close();
    m_connection = &connection;
    m_select = select;
    m_values = values;
    if (!readRows()) {
        m_connection = nullptr;
        resetState();
        return false;
    }
    // The set attaches to the connection only after its rows were read.
    connection.attach(this);
    emit rowsChanged();
    setIndex(0);
    return true;
}

void RowSet::close()
{
    // Closing a set that is not open emits nothing.
    if (!isOpen())
        return;
    m_connection->detach(this);
    m_connection = nullptr;
    resetState();
    emit rowsChanged();
    emit currentRowChanged(0);
}

void RowSet::resetState()
{
    m_select.clear();
    m_values.clear();
    m_shape = {};
    m_table.clear();
    m_tableColumns.clear();
    m_fields.clear();
    m_keyColumn = -1;
    m_rows.clear();
    m_index = 0;
    m_editing = m_newRow = false;
    m_changed.clear();
}

bool RowSet::requery()
{
    if (!isOpen())
        return false;
    // The pending edit is stored before rereading, so it is not lost. A failed reread empties the
    // rows but leaves the set attached to its connection.
    storePendingEdit();
    const bool ok = readRows();
    if (!ok)
        m_rows.clear();
    emit rowsChanged();
    setIndex(0);
    return ok;
}

bool RowSet::readRows()
{
    QSqlQuery query;
    if (!m_connection->run(query, m_select, m_values))
        return false;
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << query.value(i);
        rows << row;
    }
    // An error while fetching leaves the earlier rows untouched and records the error on the
    // connection.
    if (query.lastError().type() != QSqlError::NoError) {
        m_connection->m_lastError = query.lastError();
        return false;
    }
    m_fields = fields;
    m_rows = rows;
    m_editing = m_newRow = false;
    m_changed.clear();

    // Editable only when the rows can be found again by their key in one table.
    m_keyColumn = -1;
    m_table.clear();
    m_tableColumns.clear();
    m_shape = analyseSelect(m_select);
    // A select over several tables, or over a name that cannot be quoted, still opens, but without
    // a table to edit.
    if (!m_shape.singleTable || quoteIdentifier(m_shape.tableName).isEmpty())
        return true;
    const QSqlDatabase db = m_connection->database();
    const QStringList tables = db.tables();
    // The table is matched without regard to case, and the database's own spelling is kept for
    // later SQL.
    const int table = indexIgnoringCase(tables, m_shape.tableName);
    if (table < 0)
        return true;
    const QSqlRecord columns = db.record(tables[table]);
    for (int i = 0; i < columns.count(); ++i)
        m_tableColumns << columns.fieldName(i);
    // m_keyColumn comes from the select's fields. It stays -1 when the select leaves out the key
    // column, even if the table has one.
    if (indexIgnoringCase(m_tableColumns, kRowKeyField) >= 0 && quoteIdentifier(tables[table]).size() > 0) {
        m_table = tables[table];
        m_keyColumn = fieldIndex(kRowKeyField);
    }
    return true;
}

bool RowSet::rereadRow(qsizetype index)
{
    if (!isEditable() || index < 0 || index >= count())
        return false;
    QVariantList& row = m_rows[index];
    const QVariant key = row[m_keyColumn];
    if (key.isNull())
        return false; // an appended row not stored yet
    // The row select keeps only the values of its own placeholders, followed by the key. For
    // example, with one placeholder and values {x, y}, it runs with {x, key}.
    QVariantList values = m_values.mid(0, m_shape.placeholdersInRowSelect);
    values << key;
    const QString sql = m_shape.rowSelect + " WHERE " + quoteIdentifier(m_table) + "." + quoteIdentifier(kRowKeyField) + "=?";
    QSqlQuery query;
    if (!m_connection->run(query, sql, values))
        return false;
    const bool found = query.next();
    // The key column is kept. Every other field is overwritten.
    for (int i = 0; i < row.size(); ++i)
        if (i != m_keyColumn)
            row[i] = found ? query.value(i) : QVariant(); // a row deleted meanwhile reads as nulls
    return found;
}

void RowSet::setIndex(qsizetype index)
{
    // The index runs from -1 (before the first row) to count (after the last). An empty set always
    // stands at 0.
    m_index = count() == 0 ? 0 : std::clamp<qsizetype>(index, -1, count());
    if (hasCurrentRow())
        rereadRow(m_index);
    emit currentRowChanged(position());
}

bool RowSet::moveFirst()
{
    if (!isOpen())
        return false;
    storePendingEdit();
    setIndex(0);
    return hasCurrentRow();
}

bool RowSet::moveLast()
{
    if (!isOpen())
        return false;
    storePendingEdit();
    setIndex(count() - 1);
    return hasCurrentRow();
}

bool RowSet::moveNext()
{
    if (isEof())
        return false;
    storePendingEdit();
    setIndex(m_index + 1);
    return hasCurrentRow();
}

bool RowSet::movePrevious()
{
    if (isBof())
        return false;
    storePendingEdit();
    setIndex(m_index - 1);
    return hasCurrentRow();
}

bool RowSet::moveTo(int position)
{
    if (!isOpen() || position < 1 || position > count())
        return false;
    // Storing can fail and drop a new row, which shrinks the set, so the position is checked
    // again.
    storePendingEdit();
    if (position > count())
        return false;
    setIndex(position - 1);
    return true;
}

bool RowSet::find(const QString& criterion)
{
    if (!isOpen())
        return false;
    storePendingEdit();
    // The search starts at the current row, or at 0 when before the first, and rereads each row it
    // tests. An unknown field, or no match, leaves the set after the last row.
    const auto parsed = parseCriterion(criterion);
    const int field = parsed ? fieldIndex(parsed->field) : -1;
    if (field >= 0) {
        for (qsizetype i = std::max<qsizetype>(m_index, 0); i < count(); ++i) {
            rereadRow(i);
            if (criterionHolds(*parsed, m_rows[i][field])) {
                setIndex(i);
                return true;
            }
        }
    }
    setIndex(count());
    return false;
}

int RowSet::fieldIndex(const QString& field) const { return indexIgnoringCase(m_fields, field); }

QVariant RowSet::value(const QString& field) const
{
    const int index = fieldIndex(field);
    if (!hasCurrentRow() || index < 0)
        return {};
    return m_rows[m_index][index];
}

bool RowSet::setValue(const QString& field, const QVariant& value)
{
    const int index = fieldIndex(field);
    // The key column and fields that are not columns of the table, such as computed ones, cannot
    // be set.
    if (!isEditable() || !hasCurrentRow() || index < 0 || index == m_keyColumn
        || indexIgnoringCase(m_tableColumns, m_fields[index]) < 0)
        return false;
    m_rows[m_index][index] = value;
    m_changed.insert(index);
    m_editing = true;
    return true;
}

bool RowSet::addNew()
{
    if (!isEditable())
        return false;
    storePendingEdit();
    // An appended row starts as all nulls. The index is set directly, without a reread, since the
    // row has no key yet.
    m_rows << QVariantList(m_fields.size());
    m_editing = m_newRow = true;
    m_changed.clear();
    m_index = count() - 1;
    emit rowsChanged();
    emit currentRowChanged(position());
    return true;
}

bool RowSet::store()
{
    // With no edit pending, the result only tells whether the set is open.
    if (!m_editing)
        return isOpen();
    const QVariantList& row = m_rows[m_index];
    // Sorting the changed fields keeps the order of columns and values the same.
    QList<int> changed = m_changed.values();
    std::sort(changed.begin(), changed.end());
    QStringList columns;
    QVariantList values;
    for (int index : changed) {
        // Each column takes the table's own spelling of its name.
        columns << quoteIdentifier(m_tableColumns[indexIgnoringCase(m_tableColumns, m_fields[index])]);
        values << row[index];
    }
    const QString table = quoteIdentifier(m_table);
    const QString key = quoteIdentifier(kRowKeyField);
    QSqlQuery query;
    bool ok = true;
    if (m_newRow) {
        // A new row with no field set is inserted with the table's defaults.
        const QString sql = columns.isEmpty()
            ? "INSERT INTO " + table + " DEFAULT VALUES"
            : "INSERT INTO " + table + " (" + columns.join(',') + ") VALUES (" + QStringList(columns.size(), "?").join(',') + ")";
        ok = m_connection->run(query, sql, values);
        if (ok)
            m_rows[m_index][m_keyColumn] = query.lastInsertId();
    } else if (!columns.isEmpty()) {
        values << row[m_keyColumn];
        // For example, columns a and b give "UPDATE t SET a=?,b=? WHERE key=?", with the key as
        // the last value.
        const QString sql = "UPDATE " + table + " SET " + columns.join("=?,") + "=? WHERE " + key + "=?";
        ok = m_connection->run(query, sql, values);
        // When no row is affected, the row has left the table, and this counts as a failure.
        if (ok && query.numRowsAffected() != 1) {
            m_connection->fail("the row is no longer in the table");
            ok = false;
        }
    }
    if (!ok) {
        // A failed store drops the edit: a new row leaves the set, and a changed row is reread
        // from the table.
        dropPendingEdit();
        emit rowsChanged();
        emit currentRowChanged(position());
        return false;
    }
    m_editing = m_newRow = false;
    m_changed.clear();
    // The row is read back, so it shows what the table now holds.
    rereadRow(m_index);
    emit rowsChanged();
    return true;
}

void RowSet::storePendingEdit()
{
    if (m_editing)
        store();
}

void RowSet::dropPendingEdit()
{
    if (!m_editing)
        return;
    // The flag is saved because it decides between removing and rereading after the flags are
    // cleared.
    const bool newRow = m_newRow;
    m_editing = m_newRow = false;
    m_changed.clear();
    if (newRow)
        m_rows.removeAt(m_index); // the row set now stands at EOF
    else
        rereadRow(m_index);
}

bool RowSet::deleteCurrent()
{
    if (!isEditable() || !hasCurrentRow())
        return false;
    if (m_newRow) {
        // A row that was never stored needs no DELETE.
        dropPendingEdit(); // never stored: it only has to leave the set
    } else {
        QSqlQuery query;
        const QString sql = "DELETE FROM " + quoteIdentifier(m_table) + " WHERE " + quoteIdentifier(kRowKeyField) + "=?";
        if (!m_connection->run(query, sql, {m_rows[m_index][m_keyColumn]}))
            return false;
        m_editing = false;
        m_changed.clear();
        m_rows.removeAt(m_index);
    }
    emit rowsChanged();
    // The index now points at the row after the removed one, or at the new last row when the last
    // one went.
    setIndex(std::min<qsizetype>(m_index, count() - 1));
    return true;
}

QVariantList RowSet::rowAt(int position)
{
    if (position < 1 || position > count())
        return {};
    const qsizetype index = position - 1;
    // The row being edited is not reread, since that would overwrite its unsaved values.
    if (!(m_editing && index == m_index))
        rereadRow(index);
    return m_rows[index];
}
