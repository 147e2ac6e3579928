/*
 * Wraps a named Qt SQL connection to an SQLite file that already exists. open() refuses files
 * without the SQLite header and probes the schema before it marks the connection open. run() is
 * the shared prepare, bind and execute step behind execute(), queryValue() and queryRows().
 * executeEach() prepares its statement once and wraps it in a transaction. Every failure ends up
 * in m_lastError. RowSet objects register through attach() and detach(), so close() can shut them
 * before it removes the connection.
 */
#include "app/Database.h"

#include "app/RowSet.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// These are the 16 bytes every SQLite file starts with, including the final zero byte. The
// explicit length keeps that zero, which the C-string constructor would otherwise stop before.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

// Only a file that already carries SQLite's header is opened: the engine would otherwise create
// a missing file, and it takes an empty file for an empty database.
bool looksLikeSqliteFile(const QString& file)
{
    QFile f(file);
    // A folder, a missing file or a file that cannot be opened for reading counts as not SQLite.
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    return f.read(kSqliteHeader.size()) == kSqliteHeader;
}

int nextSerial()
{
    // Each connection gets a distinct number, so two connections with the same purpose never share
    // a Qt connection name. For example, the first two "playlist" connections become "playlist#1"
    // and "playlist#2".
    static int serial = 0;
    return ++serial;
}

} // namespace

DbConnection::DbConnection(const QString& purpose)
    : m_name(purpose + "#" + QString::number(nextSerial()))
{
}

DbConnection::~DbConnection() { close(); }

bool DbConnection::open(const QString& file)
{
    // Closing first lets open() be called again on a live connection to switch files.
    close();
    // The path is recorded even when opening fails, so file() names the last file tried.
    m_file = file;
    if (!looksLikeSqliteFile(file)) {
        fail("not an existing database file: " + file);
        return false;
    }
    bool ok = false;
    {
        // The handle lives only in this block, so it is destroyed before removeDatabase() drops
        // the named connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(file);
        ok = db.open();
        if (ok) {
            // The header alone does not prove a readable database.
            QSqlQuery probe(db);
            // This counts the schema entries, which fails on a file that has a valid header but a
            // damaged body.
            ok = probe.exec("SELECT COUNT(*) FROM sqlite_master");
            if (!ok)
                m_lastError = probe.lastError();
        } else {
            m_lastError = db.lastError();
        }
        if (!ok)
            db.close();
    }
    if (!ok) {
        // On any failure the name is unregistered, so a later open() can add it again.
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    m_open = true;
    return true;
}

void DbConnection::close()
{
    // Row sets are closed newest first. The loop ends only because each close() removes its set
    // through detach().
    while (!m_rowSets.isEmpty())
        m_rowSets.last()->close();
    if (!m_open)
        return;
    m_open = false;
    {
        // Passing false fetches the existing handle without trying to open it.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool DbConnection::run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (!m_open) {
        fail("connection not open");
        return false;
    }
    // A fresh query bound to this connection replaces whatever the caller passed in. Forward-only
    // mode stops Qt from caching the rows already read.
    query = QSqlQuery(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        m_lastError = query.lastError();
        return false;
    }
    // Values bind in order to the "?" placeholders.
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        m_lastError = query.lastError();
        return false;
    }
    return true;
}

bool DbConnection::execute(const QString& sql, const QVariantList& values)
{
    QSqlQuery query;
    return run(query, sql, values);
}

QVariant DbConnection::queryValue(const QString& sql, const QVariantList& values, const QString& field)
{
    QSqlQuery query;
    if (!run(query, sql, values) || !query.next())
        return {};
    // A field name that is not in the result gives a null value, just like an empty result.
    const int index = query.record().indexOf(field);
    return index < 0 ? QVariant() : query.value(index);
}

QList<QVariantList> DbConnection::queryRows(const QString& sql, const QVariantList& values)
{
    QSqlQuery query;
    if (!run(query, sql, values))
        return {};
    const int columns = query.record().count();
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        rows << row;
    }
    // An error that appears while stepping through rows discards the rows already read.
    if (query.lastError().type() != QSqlError::NoError) {
        m_lastError = query.lastError();
        return {};
    }
    return rows;
}

int DbConnection::executeEach(const QString& sql, const QList<QVariantList>& valueLists)
{
    if (!m_open) {
        fail("connection not open");
        return 0;
    }
    QSqlDatabase db = database();
    // If no transaction can be started, the statements still run, but each one is written
    // separately.
    const bool inTransaction = db.transaction();
    int succeeded = 0;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.prepare(sql)) {
            for (const QVariantList& values : valueLists) {
                for (int i = 0; i < values.size(); ++i)
                    query.bindValue(i, values[i]);
                if (query.exec())
                    ++succeeded;
                else
                    m_lastError = query.lastError();
                // finish() releases the previous result before the next execution.
                query.finish();
            }
        } else {
            m_lastError = query.lastError();
        }
    }
    // A failed commit rolls everything back and returns 0, even though statements reported
    // success.
    if (inTransaction && !db.commit()) {
        m_lastError = db.lastError();
        db.rollback();
        return 0;
    }
    return succeeded;
}

QSqlDatabase DbConnection::database() const { return QSqlDatabase::database(m_name, false); }

void DbConnection::attach(RowSet* rows)
{
    if (!m_rowSets.contains(rows))
        m_rowSets << rows;
}

void DbConnection::detach(RowSet* rows) { m_rowSets.removeAll(rows); }

void DbConnection::fail(const QString& text)
{
    // Failures that are not the engine's own are marked ConnectionError and carry no driver text.
    m_lastError = QSqlError(text, {}, QSqlError::ConnectionError);
}

QString dbTimeText(int hours, int minutes)
{
    // dbTimeText(7, 5) gives "07:05:00". Seconds are always written as 00.
    return QString("%1:%2:00").arg(hours, 2, 10, QChar('0')).arg(minutes, 2, 10, QChar('0'));
}

QString dbTimeText(const QTime& time)
{
    // An invalid time gives a null text, not "00:00:00".
    return time.isValid() ? dbTimeText(time.hour(), time.minute()) : QString();
}

QTime timeFromDb(const QVariant& value)
{
    if (value.isNull())
        return {};
    // Seconds are parsed too, so "07:05:30" reads back as 07:05:30.
    return QTime::fromString(value.toString(), "HH:mm:ss");
}
