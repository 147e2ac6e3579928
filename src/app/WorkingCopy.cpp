/*
 * Keeps one project database as a saved file and an editable working copy, always closing the
 * shared connection before it touches either file. open deletes any old working copy together with
 * its companions, under every letter case of its name, then copies the saved database, or the
 * fallback file, over the working path and reopens the connection there. commit copies the working
 * copy back over the saved file, and discard deletes it. Both copies go through
 * replaceDatabaseFile, which removes the destination's companions only once the new content is
 * fully written.
 */
#include "app/WorkingCopy.h"

#include "app/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>

namespace {

const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

bool isFileOrCompanion(const QString& entry, const QString& name)
{
    // Names are compared without regard to case, so an entry named "TMPPLAYLIST.MDB-WAL" counts as
    // a companion of "tmpPlaylist.mdb".
    if (entry.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (const char* suffix : kCompanionSuffixes)
        if (entry.compare(name + suffix, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Deletes `file` under every letter case of its name, and the companions of each.
void removeDatabaseFile(const QString& file)
{
    const QFileInfo info(file);
    const QDir folder = info.dir();
    // Hidden and System are included so that such entries are listed and deleted too.
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isFileOrCompanion(entry, info.fileName()))
            QFile::remove(folder.filePath(entry));
}

} // namespace

WorkingCopy::WorkingCopy(DbConnection& db, QString saved, QString working)
    : m_db(db), m_saved(std::move(saved)), m_working(std::move(working))
{
}

bool WorkingCopy::open(const QString& whenNoSaved)
{
    // The connection is closed before anything else, so even the early return below leaves it
    // closed.
    m_db.close();
    if (m_saved.isEmpty() || m_working.isEmpty())
        return false;
    removeDatabaseFile(m_working);
    // Suppose the saved file is missing and whenNoSaved is "template.mdb": the template is copied.
    // If whenNoSaved is empty, the missing saved path stays the source, replaceDatabaseFile
    // reports that it does not exist, and open returns false.
    const QString source = QFileInfo::exists(m_saved) || whenNoSaved.isEmpty() ? m_saved : whenNoSaved;
    // The connection is reopened only when the copy succeeded.
    return replaceDatabaseFile(source, m_working).isEmpty() && reopen();
}

bool WorkingCopy::reopen() { return !m_working.isEmpty() && m_db.open(m_working); }

QString WorkingCopy::commit()
{
    m_db.close();
    // A failed commit leaves the connection closed; reopen is how the caller goes on editing.
    if (!QFileInfo(m_working).isFile())
        return QObject::tr("the working copy %1 is missing").arg(m_working);
    return replaceDatabaseFile(m_working, m_saved);
}

void WorkingCopy::discard()
{
    m_db.close();
    if (!m_working.isEmpty())
        removeDatabaseFile(m_working);
}

QString replaceDatabaseFile(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.exists() ? in.errorString() : QObject::tr("the file %1 does not exist").arg(source);
    const QByteArray bytes = in.readAll();
    // readAll signals no failure by itself, so the device's error state is checked after it.
    if (in.error() != QFileDevice::NoError)
        return in.errorString();
    // A temporary file beside the destination, flushed to disk and renamed over it by commit().
    QSaveFile out(destination);
    // A short write counts as a failure. Returning here leaves both the destination and its
    // companions untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return out.errorString();
    removeDatabaseCompanions(destination);
    // When the rename fails, QSaveFile drops its temporary file and the destination keeps its old
    // content.
    if (!out.commit())
        return out.errorString();
    return {};
}

void removeDatabaseCompanions(const QString& file)
{
    for (const char* suffix : kCompanionSuffixes)
        QFile::remove(file + suffix);
}
