#pragma once
// The playlists of a project live in playlist.mdb: table [List] holds one row per entry (NPlaylist,
// Pos from 1 without gaps, FileName, FilePath with a trailing separator, Alias set by each save),
// table [HEAD] the names of the named playlists (Descript) with the number each stands for
// (NScheduler). The editor works on a working copy, tmpPlaylist.mdb, made when it opens and saved
// over playlist.mdb only by Save.

#include <QList>
#include <QString>
#include <random>

class DbConnection;
class RowSet;

struct PlaylistFile {
    QString fileName; // with extension, without folder
    QString filePath; // the folder, with a trailing separator
};

// One entry as the save and the report read it.
struct PlaylistRow {
    qlonglong id = 0;
    int nPlaylist = 0;
    int pos = 0;
    QString fileName;
    QString filePath;
    QString alias;
    QString descript; // the playlist's name (named playlists only)
};

struct NamedPlaylist {
    QString name;
    int number = 0;
    bool operator==(const NamedPlaylist&) const = default;
};

class PlaylistDb {
public:
    explicit PlaylistDb(DbConnection& db) : m_db(db) {}
    DbConnection& connection() const { return m_db; }

    // The rows of playlist `n` in position order, as the editor's editable row set.
    bool openPlaylist(RowSet& rows, int n) const;
    int entryCount(int n) const;
    // Number of entries of playlist `n` + 1; 1 when it cannot be read.
    int NextPosition(int n) const;

    // Appends one entry at the end of playlist `n` (Alias null).
    bool appendEntry(int n, const PlaylistFile& file) const;
    // Appends the files in order at the end of playlist `n` in one write; returns how many were added.
    int appendEntries(int n, const QList<PlaylistFile>& files) const;
    // Deletes every entry of playlist `n`.
    bool emptyPlaylist(int n) const;
    // Deletes the current row of `rows` and renumbers, so the positions stay 1..n.
    bool removeEntry(RowSet& rows) const;
    // Swaps the current entry of `rows` with the previous (step -1) or next (step +1) one; nothing
    // on the first row going up or the last going down. The moved entry stays current.
    bool moveEntry(RowSet& rows, int step) const;
    // Moves the entry at place `from` of playlist `n` (1-based, in position order) to place `to`;
    // the entries between close up and the positions become 1..count.
    bool moveEntryTo(int n, int from, int to) const;
    // Gives the entries of playlist `n` a random order: positions become a permutation of 1..count.
    bool shufflePlaylist(int n, std::mt19937& engine) const;
    // Makes the positions of every playlist 1, 2, ... n in their present order.
    void RenumberPositions() const;
    // How many different playlist numbers the entries carry.
    int CountPlaylists() const;

    // Every entry in playlist, then position order.
    QList<PlaylistRow> allRows() const;
    // The entries of playlist `n` in position order.
    QList<PlaylistRow> playlistRows(int n) const;
    // The entries of the named playlists, by name, then position; entries of a playlist without a
    // name are left out.
    QList<PlaylistRow> namedRows() const;

    // Named playlists (Replay mode 9). Names compare without regard to case.
    QList<NamedPlaylist> FillNamedPlaylists() const; // sorted by name
    // The number of the playlist with this name (surrounding blanks ignored); -1 when there is
    // none or the name is blank.
    int FindNamedPlaylist(const QString& name) const;
    // The highest number of a named playlist + 1; 1 when there is none.
    int NextPlaylistNumber() const;
    bool AddNamedPlaylist(const QString& name, int number) const;
    // Deletes the entries of playlist `n` and its name.
    bool DeletePlaylist(int n) const;

private:
    DbConnection& m_db;
};

// A random engine seeded from the clock (and the system's entropy source), one per shuffle.
std::mt19937 clockSeededEngine();

// ---- the working copy ----

// Replaces the working copy (any spelling of its name, with the journal files of an interrupted
// session) by a fresh copy of playlist.mdb and opens `db` on it.
bool openPlaylistWorkingCopy(DbConnection& db, const QString& projectFolder);
// Closes `db` and saves the working copy over playlist.mdb by writing beside it and renaming, so
// playlist.mdb is never missing or half written. Returns an empty text, or why it failed (the
// working copy is then kept and playlist.mdb is as it was).
QString commitPlaylistWorkingCopy(DbConnection& db, const QString& projectFolder);
// Closes `db` and deletes the working copy; playlist.mdb is left as it was.
void closePlaylistWorkingCopy(DbConnection& db, const QString& projectFolder);
