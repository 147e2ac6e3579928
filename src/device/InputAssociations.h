#pragma once
// The input file associations of a project: table [List] of inputcfg.mdb, one row per input
// combination (Pos 1..255) with the MP3 file's name and folder, its card name (Alias, "5.mp3")
// and NPlaylist 1. The player configuration editor edits a working copy of inputcfg.mdb
// (tmpInputcfg.mdb beside it) through one connection and row set; only the project's Save puts
// the copy in place of inputcfg.mdb, so the card write always sends the saved associations.

#include "app/Database.h"
#include "app/RowSet.h"

#include <QList>
#include <QString>
#include <optional>

struct InputAssociation {
    int pos = 0;
    QString fileName;
    QString filePath; // the folder, with a trailing separator
    QString alias;

    // FileName and Alias can be joined to a folder without leaving it (isPlainFileName). A row
    // that fails is never used to build a path.
    bool hasPlainNames() const;
    // "5.mp3 (name)": how a message names the row.
    QString describe() const;
};

class InputAssociations {
public:
    static constexpr const char* kSelect = "SELECT * FROM [List] ORDER BY [Pos] ASC";

    InputAssociations();
    ~InputAssociations();
    InputAssociations(const InputAssociations&) = delete;
    InputAssociations& operator=(const InputAssociations&) = delete;

    // Connects to the folder's inputcfg.mdb (any case) itself and opens the row set: for reading
    // the saved associations. False when the file is missing or is not a database; the
    // associations then stay closed.
    bool open(const QString& projectFolder);
    // The same on a working copy: an old working copy is replaced by a fresh copy of inputcfg.mdb,
    // which is opened. Only commit() changes inputcfg.mdb then.
    bool openWorkingCopy(const QString& projectFolder);
    // Closes the row set and opens it again with its query (before the save and the report).
    bool reopen();
    // Puts the working copy in place of inputcfg.mdb (replaced by rename, whole at every moment)
    // and opens the working copy again. Returns an empty text, or why it failed: inputcfg.mdb is
    // then as it was and the working copy, open again, still holds every change.
    QString commit();
    // Closes the row set and the connection and deletes the working copy, if there is one;
    // inputcfg.mdb stays as it was. Ending the associations does this too.
    void discard();
    // Row set first, then the connection; the working copy stays for open() to replace.
    void close();
    bool isOpen() const { return m_db.isOpen() && m_rows.isOpen(); }
    QString databaseFile() const { return m_db.file(); } // the working copy, when there is one
    QString savedFile() const { return m_saved; }

    // The association of a combination; the row set then stands on its row (or at its end).
    std::optional<InputAssociation> find(int combination);
    // Stores `fileName` in `folder` for the combination: the combination's row is reused when there
    // is one, else a row is appended. The row set is re-read and stands on its last row.
    bool store(int combination, const QString& fileName, const QString& folder);
    // Deletes the combination's row; false only when that failed (no row is nothing to delete).
    bool remove(int combination);
    // Every row in Pos order.
    QList<InputAssociation> rows();

    // The last failure: the database's error number and description.
    int lastErrorNumber() const;
    QString lastErrorText() const;

private:
    InputAssociation current() const;
    bool fail(const QString& text);
    bool openRows();

    DbConnection m_db;
    RowSet m_rows;
    QString m_saved;    // inputcfg.mdb
    QString m_working;  // its working copy; empty when inputcfg.mdb itself is open
    QString m_ownError; // a failure found before any statement ran
};
