#pragma once
// One run of the playlist editor: the working copy of playlist.mdb, the playlist being edited
// (its rows as an editable row set) and the editor's rules: entries only go to a chosen playlist
// and never beyond the limit, a named playlist's name is free, positions stay 1..n. An operation
// that is refused changes nothing and says why; the screen turns that into its message.

#include "app/Database.h"
#include "app/RowSet.h"
#include "playlist/PlaylistDb.h"
#include "playlist/PlaylistModes.h"
#include "playlist/PlaylistSources.h"

#include <QString>
#include <functional>

enum class PlaylistRefusal {
    None,
    NoPlaylistChosen, // a named layout without any named playlist: there is nothing to add to
    LimitReached,     // the playlist already holds the limit's entries
    NameTaken,        // another named playlist has this name (names compare without regard to case)
    NothingChosen,    // no file, no entry or a blank name: nothing to do
    WriteFailed,      // the database refused the change (its error is on connection())
};

struct PlaylistLimits {
    int entries = kPlaylistLimit;
};

struct PlaylistBulkAdd {
    PlaylistRefusal refusal = PlaylistRefusal::None;
    BulkAddOutcome outcome;
};

class PlaylistSession {
public:
    PlaylistSession(QString projectFolder, PlaylistLayout layout, PlaylistLimits limits = {});
    // Ends the run: the working copy is deleted (after a commit it is no longer needed).
    ~PlaylistSession();
    PlaylistSession(const PlaylistSession&) = delete;
    PlaylistSession& operator=(const PlaylistSession&) = delete;

    // ---- the working copy ----
    // Replaces an old working copy by a fresh copy of playlist.mdb and opens it.
    bool open();
    // Closes the row set and the connection and saves the working copy over playlist.mdb. Returns
    // an empty text, or why it failed: the working copy then holds every change (see reopen).
    QString commit();
    // Opens the working copy again after a commit that failed, on the same playlist.
    bool reopen();
    // Closes everything and deletes the working copy; playlist.mdb stays as it was.
    void discard();
    bool isOpen() const { return m_db.isOpen(); }
    // Whether the working copy holds a change that playlist.mdb does not: an entry or a named
    // playlist added, removed or moved since it was opened or last committed.
    bool isModified() const { return m_modified; }
    // The database's last error as "<number>:<description>".
    QString lastErrorText() const;
    DbConnection& connection() { return m_db; }
    const PlaylistDb& playlists() const { return m_playlists; }
    QString projectFolder() const { return m_projectFolder; }
    const PlaylistLayout& layout() const { return m_layout; }

    // ---- the playlist being edited ----
    int current() const { return m_current; }
    // Edits playlist `n` (kNoPlaylist: none) and reads its rows.
    void choose(int n);
    // Reads the rows of the current playlist again; the row set stands on its first row.
    void reload();
    RowSet& rows() { return m_rows; }
    int entryCount() const { return m_rows.isOpen() ? m_rows.count() : 0; }
    // The file of the current row, folder and name joined; empty without a current row.
    QString currentEntryPath() const;

    // Whether an entry could be added now: NoPlaylistChosen or LimitReached, else None.
    PlaylistRefusal canAdd() const;
    // Appends `fileName` of `folder` at the end; the row set then stands on it.
    PlaylistRefusal addFile(const QString& folder, const QString& fileName);
    // Appends the files the player can play, in order, up to the limit (see addCompatibleFiles),
    // and reads the rows again.
    PlaylistBulkAdd addFiles(const QList<PlaylistFile>& files, const std::function<void()>& betweenFiles = {});
    // Deletes the current row; positions are renumbered.
    PlaylistRefusal removeCurrent();
    // Deletes every entry of the current playlist.
    PlaylistRefusal removeAll();
    // Swaps the current entry with the previous (-1) or next (+1) one; it stays current.
    bool moveCurrent(int step);
    // Moves the entry at row `from` to row `to` (1-based); the rows between close up and the moved
    // entry is current.
    bool moveEntry(int from, int to);
    // Gives the entries a random order.
    bool shuffle();

    // ---- named playlists ----
    QList<NamedPlaylist> namedPlaylists() const { return m_playlists.FillNamedPlaylists(); }
    // Adds a named playlist (blanks around the name dropped) with the next free number and
    // chooses it.
    PlaylistRefusal addNamedPlaylist(const QString& name);
    // Deletes the current playlist's entries and its name.
    PlaylistRefusal removeCurrentPlaylist();
    // Where playlist `n` stands in namedPlaylists(); 0 when it is not there.
    int namedIndexOf(int n) const;

    // Writes the report Playlist.htm and returns the page to show (an older page when there is
    // no entry now), or empty text when there is none.
    QString writeReport();

private:
    QString m_projectFolder;
    PlaylistLayout m_layout;
    PlaylistLimits m_limits;
    DbConnection m_db{"playlist"};
    PlaylistDb m_playlists{m_db};
    RowSet m_rows;
    int m_current = kSinglePlaylist;
    bool m_modified = false;

    PlaylistRefusal changed(PlaylistRefusal refusal);
    bool changed(bool done);
};
