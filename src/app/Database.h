#pragma once
// The project databases (inputcfg.mdb, playlist.mdb, scheduler.mdb and the editors' working copies)
// are SQLite files reached through Qt SQL. Every editor owns one DbConnection on its own file and
// closes it, row sets first, when it closes. Nothing here opens a transaction and no statement is
// left running: every stored change is in the file as soon as the call returns, so the file can be
// copied at any time. Values always travel as bound parameters ("?"), never inside the SQL text.
// Rows are read through a RowSet (RowSet.h); queryValue() reads a single value, queryRows() reads
// every row of a SELECT at once. executeEach() is for bulk changes: it runs one statement for many
// sets of values inside one transaction, committed before it returns.

#include <QList>
#include <QSqlError>
#include <QString>
#include <QTime>
#include <QVariant>

class QSqlDatabase;
class QSqlQuery;
class RowSet;

// The ID column that identifies a row of [List] and [HEAD].
inline constexpr const char* kRowKeyField = "ID";

class DbConnection {
public:
    // `purpose` names the connection ("playlist", "inputs"...); a serial number keeps names unique.
    explicit DbConnection(const QString& purpose = QStringLiteral("db"));
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens an existing SQLite file. A missing file (never created here), a folder, or a file that
    // is not a SQLite database leaves the connection closed and returns false.
    bool open(const QString& file);
    // Closes every row set opened on this connection, then the connection. Harmless when closed.
    void close();
    bool isOpen() const { return m_open; }
    QString file() const { return m_file; }
    QString name() const { return m_name; }

    // Runs one statement that returns no rows. False when closed or when the statement fails.
    bool execute(const QString& sql, const QVariantList& values = {});
    // The field of the first row a SELECT returns; null when there is no row or the query fails.
    QVariant queryValue(const QString& sql, const QVariantList& values, const QString& field);
    // The values of every row a SELECT returns, in column order; empty when it fails (see lastError).
    QList<QVariantList> queryRows(const QString& sql, const QVariantList& values = {});
    // Runs `sql`, prepared once, for each list of values, all inside one transaction that is
    // committed before the call returns (one write to the file instead of one per statement).
    // A failing statement is skipped and the others go on. Returns the number that succeeded.
    int executeEach(const QString& sql, const QList<QVariantList>& valueLists);

    // The last failure of a statement on this connection or its row sets (nativeErrorCode() holds
    // the engine's error number, text() the description).
    QSqlError lastError() const { return m_lastError; }

private:
    friend class RowSet;
    // Prepares, binds and runs `sql`; the query is finished by its owner going out of scope.
    bool run(QSqlQuery& query, const QString& sql, const QVariantList& values);
    QSqlDatabase database() const;
    void attach(RowSet* rows);
    void detach(RowSet* rows);
    void fail(const QString& text);

    QString m_name;
    QString m_file;
    bool m_open = false;
    QList<RowSet*> m_rowSets;
    QSqlError m_lastError;
};

// Start times are stored as text "HH:MM:00", which sorts and compares like the time itself.
QString dbTimeText(int hours, int minutes);
QString dbTimeText(const QTime& time);
// An invalid time gives a null text.
// The stored text back as a time; an invalid QTime for null or malformed text.
QTime timeFromDb(const QVariant& value);
