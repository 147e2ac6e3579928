/*
 * Helpers that every fuzz target links against. They cover stopping on a broken promise, a
 * process-wide core application, and a terminal host with its output thrown away. They also split
 * the fuzz input into pieces, give each iteration a temporary folder, and handle whole-file reads
 * and writes. They snapshot a folder tree and build SQLite project databases from the repository's
 * schema file. prepareFuzzProcess must run before anything that needs the application or the SQL
 * driver.
 */
#include "FuzzSupport.h"

#include "app/Operation.h"
#include "app/TerminalHost.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

void prepareFuzzProcess()
{
    // Static because QCoreApplication keeps references to argc and argv, which must outlive it; a
    // second call constructs nothing new.
    static int argc = 1;
    static char name[] = "orvel-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    setWarningReceiver([](const Prompt&) {});
}

OperationHost& quietHost()
{
    // The host writes into this string for the whole process, so each call empties it to keep it
    // from growing across iterations.
    static QString discarded;
    static QTextStream err(&discarded);
    static TerminalHost host(err, "orvel-fuzz", Answer::No);
    discarded.clear();
    return host;
}

int FuzzInput::byte()
{
    return atEnd() ? 0 : static_cast<unsigned char>(m_bytes[m_at++]);
}

QByteArray FuzzInput::bytesUntil(char separator)
{
    if (atEnd())
        return {};
    // Without a separator the piece runs to the end. With "ab\x1Fc" and m_at 0, the first call
    // gives "ab" and sets m_at to 3. The next call gives "c" and sets m_at to 5, which atEnd
    // accepts as past the end.
    qsizetype end = m_bytes.indexOf(separator, m_at);
    if (end < 0)
        end = m_bytes.size();
    const QByteArray piece = m_bytes.mid(m_at, end - m_at);
    m_at = end + 1;
    return piece;
}

QByteArray FuzzInput::rest()
{
    const QByteArray piece = atEnd() ? QByteArray() : m_bytes.mid(m_at);
    m_at = m_bytes.size();
    return piece;
}

ScratchFolder::ScratchFolder() : m_dir("/tmp/orvel-fuzz-XXXXXX")
{
    check(m_dir.isValid(), "a scratch folder under /tmp");
    // Qt's own removal is off so that only the destructor's remove_all deletes the folder.
    m_dir.setAutoRemove(false);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing, so a failed removal cannot
    // escape the destructor.
    std::filesystem::remove_all(QFile::encodeName(m_dir.path()).toStdString(), error);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure as well as a failed open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList snapshot(const QString& folder)
{
    // Listed from the file system itself: names whose bytes do not decode count too.
    namespace fs = std::filesystem;
    QStringList entries;
    std::error_code error;
    const fs::path root = QFile::encodeName(folder).toStdString();
    // Iteration stops at the first error, so an unreadable subtree gives a shorter list rather
    // than an exception.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        // The relative path is hex-encoded so any bytes compare exactly; "a" becomes "61".
        QString entry = QString::fromLatin1(QByteArray::fromStdString(path.lexically_relative(root).string()).toHex());
        std::error_code typeError;
        // symlink_status looks at the link itself, so a link is listed by its target and never
        // followed.
        const fs::file_status status = it->symlink_status(typeError);
        if (fs::is_symlink(status))
            entry += " -> " + QString::fromStdString(fs::read_symlink(path, typeError).string());
        else if (fs::is_directory(status))
            entry += "/";
        else
            entry += " " + QString::fromLatin1(readBytes(QFile::decodeName(QByteArray::fromStdString(path.string()))).toHex());
        entries << entry;
    }
    // Sorted so the iteration order of the file system does not affect equality.
    entries.sort();
    return entries;
}

QString sourcePath(const QString& relativePath) { return QStringLiteral(ORVEL_SOURCE_DIR "/") + relativePath; }

QByteArray sourceFile(const QString& relativePath)
{
    // A path that cannot be read is cached as empty bytes too and never retried.
    static QHash<QString, QByteArray> read;
    if (!read.contains(relativePath))
        read.insert(relativePath, readBytes(sourcePath(relativePath)));
    return read.value(relativePath);
}

bool makeProjectDatabase(const QString& path, const QList<ListRow>& rows)
{
    static const QStringList schema = [] {
        QStringList statements;
        for (const QString& line : QString::fromUtf8(sourceFile("resources/source.sql")).split('\n'))
            if (!line.trimmed().startsWith("--"))
                statements << line;
        // Comment lines are dropped first, then the text is cut at each ';' into statements.
        statements = statements.join('\n').split(';', Qt::SkipEmptyParts);
        statements.removeIf([](const QString& s) { return s.trimmed().isEmpty(); });
        return statements;
    }();
    bool made = true;
    {
        // The inner block destroys db and query before removeDatabase, which Qt needs in order to
        // drop the connection cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fuzz-maker");
        db.setDatabaseName(path);
        made = db.open();
        QSqlQuery query(db);
        // A scratch file needs no flush to the disk: one transaction, no sync.
        made = made && query.exec("PRAGMA synchronous = OFF") && db.transaction();
        for (const QString& statement : schema)
            made = made && query.exec(statement);
        for (const ListRow& row : rows) {
            // Once made is false, later prepares and execs are skipped.
            made = made && query.prepare("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath],[Alias]) VALUES (?,?,?,?,?)");
            query.addBindValue(row.nPlaylist);
            query.addBindValue(row.pos);
            query.addBindValue(row.fileName);
            query.addBindValue(row.filePath);
            query.addBindValue(row.alias);
            made = made && query.exec();
        }
        query.finish();
        // Commit is tried even after a failure so the transaction ends; the result stays false if
        // any step failed.
        made = db.commit() && made;
        db.close();
    }
    QSqlDatabase::removeDatabase("fuzz-maker");
    return made;
}
