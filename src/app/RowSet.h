#pragma once
// An editable set of rows opened from a SELECT, as the editors keep one open while they show a
// table: exact count, a current row with 1-based position, begin (BOF) and end (EOF) states,
// first/last/next/previous, find, append, set fields, store, delete, re-query, fields by name.
//
// Rows are held by their key (the ID column) when the SELECT reads one table (no DISTINCT, JOIN,
// GROUP BY) and returns ID: a row is read again from the database each time it is reached, so a
// change made meanwhile by a statement shows. Such a row set is editable. Any other SELECT (joins,
// counts, DISTINCT) gives a read-only row set of the values read when it was opened. A row that
// a statement deleted stays in the set until the next re-query and reads as nulls (its ID kept).
// Values are bound to "?" placeholders in order; named placeholders are not supported.
//
// Field names are matched without regard to case. A null field reads as a null QVariant; an
// unknown field or a missing current row reads as an invalid (also null) QVariant.
//
// Failures are soft: a failed open leaves the row set closed and empty (BOF and EOF both true),
// a failed step changes nothing and returns false; DbConnection::lastError() tells why.

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include "app/SqlText.h"

class DbConnection;

class RowSet : public QObject {
    Q_OBJECT
public:
    explicit RowSet(QObject* parent = nullptr);
    ~RowSet() override;

    // Opens (closing first when open) and makes the first row current.
    bool open(DbConnection& connection, const QString& select, const QVariantList& values = {});
    // Drops a pending edit that was not stored. The connection's close() calls this too.
    void close();
    // Runs the SELECT again (storing a pending edit first): every change made through the
    // connection shows, and the first row is current.
    bool requery();
    bool isOpen() const { return m_connection != nullptr; }
    bool isEditable() const { return m_keyColumn >= 0; }

    // Exact, also right after an append (the new row counts as soon as it is added) or a delete.
    int count() const { return int(m_rows.size()); }
    // 1-based position of the current row; 0 when there is none (BOF or EOF).
    int position() const { return hasCurrentRow() ? m_index + 1 : 0; }
    bool hasCurrentRow() const { return m_index >= 0 && m_index < count(); }
    bool isBof() const { return count() == 0 || m_index < 0; }
    bool isEof() const { return count() == 0 || m_index >= count(); }

    // Moves store a pending edit first. Each returns whether a row is current afterwards.
    // moveNext from the last row reaches EOF, movePrevious from the first reaches BOF.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool moveTo(int position); // 1-based; an invalid position changes nothing

    // The first row from the current one on (the current row included; from the first row when at
    // BOF) that satisfies `criterion`, "field op value" as read by parseCriterion (for example
    // "ID=" + QString::number(id)). Not found, or a criterion that cannot be read or names an
    // unknown field: the row set stands at EOF and the result is false.
    bool find(const QString& criterion);

    const QStringList& fieldNames() const { return m_fields; }
    QVariant value(const QString& field) const;
    // Changes a field of the current row in memory; store() writes it. Only columns of the table
    // (not the key, not computed columns) of an editable row set can be set.
    bool setValue(const QString& field, const QVariant& value);
    // Adds an empty row at the end and makes it current; store() inserts it and reads its new ID.
    bool addNew();
    // Writes the pending edit of the current row (insert or update by key). On failure the edit is
    // dropped (a new row disappears, a changed row shows its stored values) and the result is false.
    bool store();
    bool isEditing() const { return m_editing; }
    // Deletes the current row from the table. The row that followed it becomes current (the new
    // last row when the last one was deleted): do not move on after a delete when walking rows.
    bool deleteCurrent();

    // The values of the row at a 1-based position, in fieldNames() order, read again when keyed
    // (the current row's pending edit included); empty for an invalid position.
    QVariantList rowAt(int position);

signals:
    void currentRowChanged(int position); // 0 when no row is current
    void rowsChanged();                   // rows were read, added, deleted or stored

private:
    bool readRows();
    bool rereadRow(qsizetype index);
    void setIndex(qsizetype index);
    void storePendingEdit();
    void dropPendingEdit();
    void resetState();
    int fieldIndex(const QString& field) const;

    DbConnection* m_connection = nullptr;
    QString m_select;
    QVariantList m_values;
    SelectShape m_shape;
    QString m_table;           // the table's name as the database spells it (editable sets)
    QStringList m_tableColumns;
    QStringList m_fields;
    int m_keyColumn = -1;      // index of ID in m_fields when the set is editable
    QList<QVariantList> m_rows;
    qsizetype m_index = 0;     // -1 BOF, count() EOF
    bool m_editing = false;
    bool m_newRow = false;
    QSet<int> m_changed;       // fields of the current row set since the last store
};
