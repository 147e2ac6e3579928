#pragma once
// What the fuzz targets share: a broken promise stops the run, the fuzz input is taken apart
// into the pieces a target needs, every iteration works in a scratch folder of its own under /tmp,
// and no window or question can block.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// Aborts with `what` on stderr, so the fuzzer keeps the input as a crash.
void check(bool condition, const char* what);

// Once per process: a core application (the SQL driver is a plugin); warnings go nowhere.
void prepareFuzzProcess();
// An operation host whose notices go nowhere and whose questions are answered no, so that nothing
// waits for an answer.
class OperationHost;
OperationHost& quietHost();

// Takes the fuzz input apart front to back; past the end every piece is empty or zero.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_bytes(reinterpret_cast<const char*>(data), qsizetype(size)) {}
    bool atEnd() const { return m_at >= m_bytes.size(); }
    int byte();                               // 0..255
    QByteArray bytesUntil(char separator);    // up to the separator, which is consumed
    QString textUntil(char separator) { return QString::fromUtf8(bytesUntil(separator)); }
    QByteArray rest();

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

// A folder of its own under /tmp, removed with everything in it when the object goes (also names
// whose bytes do not decode, which a Qt listing would not see).
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

bool writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

// Every entry below `folder` (relative path, "/" after folders, "-> target" after links) with the
// bytes of each regular file: two equal snapshots mean nothing below was written.
QStringList snapshot(const QString& folder);

// A file of the repository (fixtures, templates): its path, and its bytes, read once.
QString sourcePath(const QString& relativePath);
QByteArray sourceFile(const QString& relativePath);

// One row of table [List] of a project database.
struct ListRow {
    int nPlaylist = 1;
    int pos = 1;
    QString fileName;
    QString filePath;
    QString alias;
};

// Creates the SQLite file `path` with the schema of a new project's databases and the rows.
bool makeProjectDatabase(const QString& path, const QList<ListRow>& rows);
