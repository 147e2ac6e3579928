#pragma once
// An editor edits a copy of a saved project database (tmpPlaylist.mdb beside playlist.mdb) and
// only its Save puts the copy in place of the saved file; Cancel throws the copy away.
//
// SQLite keeps the unfinished work of a connection in companion files beside the database:
// <file>-journal, <file>-wal and <file>-shm. A companion left behind by a process that was killed
// is applied to whatever file of that name is opened next, even a different database. So a
// database file is never created, copied over or replaced without removing its companions first.

#include <QString>

class DbConnection;

class WorkingCopy {
public:
    // `saved` is the saved database, `working` the working copy's path; an entry of the working
    // copy's folder whose name differs from it only in letter case is the same file.
    WorkingCopy(DbConnection& db, QString saved, QString working);

    // Removes an old working copy with its companions, copies the saved database to the working
    // copy (`whenNoSaved` instead when there is no saved database; nothing when that is empty
    // too) and opens the connection on it.
    bool open(const QString& whenNoSaved = {});
    // Opens the connection on the working copy again (after a commit that failed).
    bool reopen();
    // Closes the connection and puts the working copy in place of the saved database (see
    // replaceDatabaseFile). Returns an empty text, or the reason it failed: the saved database
    // is then as it was and the working copy is kept.
    QString commit();
    // Closes the connection and deletes the working copy with its companions.
    void discard();

    QString savedFile() const { return m_saved; }
    QString workingFile() const { return m_working; }

private:
    DbConnection& m_db;
    QString m_saved;
    QString m_working;
};

// Copies the database `source` over `destination`: its companions are removed, the copy is written
// beside it, flushed to disk and renamed over it, so `destination` is whole at every moment, the
// old file or the new one. Returns an empty text, or the reason it failed.
QString replaceDatabaseFile(const QString& source, const QString& destination);
// Deletes the companions of a database file (the file itself stays).
void removeDatabaseCompanions(const QString& file);
