/*
 * Holds one editing run: a connection to a working copy of the project's playlist database, a
 * PlaylistDb on that connection, and a RowSet with the rows of the playlist numbered m_current.
 * Each edit checks its precondition, calls PlaylistDb, then requeries or moves the row set so the
 * grid follows the change. Every result passes through changed(), which sets m_modified once
 * anything succeeds; only open() and a successful commit() clear it. open() must come before any
 * edit. commit() and discard() close the row set before they touch the connection, and reopen()
 * follows a failed commit. The destructor runs discard().
 */
#include "playlist/PlaylistSession.h"

#include "app/Helpers.h"
#include "project/ProjectFiles.h"
#include "report/PlaylistReport.h"

#include <QFileInfo>

#include <QSqlError>

PlaylistSession::PlaylistSession(QString projectFolder, PlaylistLayout layout, PlaylistLimits limits)
    : m_projectFolder(std::move(projectFolder)), m_layout(layout), m_limits(limits)
{
}

PlaylistSession::~PlaylistSession() { discard(); }

// ---- the working copy ----

bool PlaylistSession::open()
{
    // A fresh copy holds no unsaved change, so the flag is cleared even when the open then fails.
    m_modified = false;
    return openPlaylistWorkingCopy(m_db, m_projectFolder);
}

PlaylistRefusal PlaylistSession::changed(PlaylistRefusal refusal)
{
    // Only None counts as done; any other refusal leaves the flag as it was.
    changed(refusal == PlaylistRefusal::None);
    return refusal;
}

bool PlaylistSession::changed(bool done)
{
    // The flag is sticky: a later failed step does not clear an earlier change.
    m_modified = m_modified || done;
    return done;
}

QString PlaylistSession::commit()
{
    m_rows.close();
    const QString error = commitPlaylistWorkingCopy(m_db, m_projectFolder);
    if (error.isEmpty())
        m_modified = false;
    return error;
}

bool PlaylistSession::reopen()
{
    // Opens the file directly rather than through open(), which would replace the working copy
    // with a fresh copy and lose the uncommitted changes.
    const bool opened = m_db.open(ProjectFiles(m_projectFolder).workingPlaylistDatabase());
    // Runs even when the open failed; m_current is kept, so the same playlist is read again.
    reload();
    return opened;
}

void PlaylistSession::discard()
{
    m_rows.close();
    closePlaylistWorkingCopy(m_db, m_projectFolder);
}

QString PlaylistSession::lastErrorText() const
{
    const QSqlError error = m_db.lastError();
    // Prefers the driver's own code; without one, the QSqlError type is used, so a statement error
    // with no native code reads "2:<text>".
    const QString number = error.nativeErrorCode().isEmpty() ? QString::number(int(error.type())) : error.nativeErrorCode();
    return number + ":" + error.text();
}

// ---- the playlist being edited ----

void PlaylistSession::choose(int n)
{
    m_current = n;
    reload();
}

void PlaylistSession::reload()
{
    // Releases the previous playlist's query before the row set is filled for m_current,
    // kNoPlaylist included.
    m_rows.close();
    m_playlists.openPlaylist(m_rows, m_current);
}

QString PlaylistSession::currentEntryPath() const
{
    if (!m_rows.hasCurrentRow())
        return {};
    return AddBackslash(m_rows.value("FilePath").toString()) + m_rows.value("FileName").toString();
}

PlaylistRefusal PlaylistSession::canAdd() const
{
    if (m_current == kNoPlaylist)
        return PlaylistRefusal::NoPlaylistChosen;
    // With a limit of 3, a playlist of 3 entries is refused and one of 2 is not.
    if (m_playlists.entryCount(m_current) >= m_limits.entries)
        return PlaylistRefusal::LimitReached;
    return PlaylistRefusal::None;
}

PlaylistRefusal PlaylistSession::addFile(const QString& folder, const QString& fileName)
{
    // The canAdd check comes first, so with no playlist chosen an empty name still reports
    // NoPlaylistChosen.
    if (const PlaylistRefusal refusal = canAdd(); refusal != PlaylistRefusal::None)
        return refusal;
    if (fileName.isEmpty())
        return PlaylistRefusal::NothingChosen;
    if (!m_playlists.appendEntry(m_current, {fileName, AddBackslash(folder)}))
        return PlaylistRefusal::WriteFailed;
    // The new entry goes at the end, so after the requery moveLast puts the row set on it.
    m_rows.requery();
    m_rows.moveLast();
    return changed(PlaylistRefusal::None);
}

PlaylistBulkAdd PlaylistSession::addFiles(const QList<PlaylistFile>& files, const std::function<void()>& betweenFiles)
{
    // Entries added while no named playlist is chosen would belong to no playlist.
    if (m_current == kNoPlaylist)
        return {PlaylistRefusal::NoPlaylistChosen, {}};
    // A full playlist is not refused here; it comes back in outcome.limitReached.
    const BulkAddOutcome outcome = addCompatibleFiles(m_playlists, m_current, files, betweenFiles, m_limits.entries);
    // Marked modified only when at least one entry was appended.
    changed(outcome.added > 0);
    return {PlaylistRefusal::None, outcome};
}

PlaylistRefusal PlaylistSession::removeCurrent()
{
    // isOpen is tested first because count and hasCurrentRow read the row set.
    if (!m_rows.isOpen() || m_rows.count() == 0 || !m_rows.hasCurrentRow())
        return PlaylistRefusal::NothingChosen;
    return changed(m_playlists.removeEntry(m_rows) ? PlaylistRefusal::None : PlaylistRefusal::WriteFailed);
}

PlaylistRefusal PlaylistSession::removeAll()
{
    if (m_rows.count() == 0)
        return PlaylistRefusal::NothingChosen;
    const bool emptied = m_playlists.emptyPlaylist(m_current);
    // Requeried whatever the result, so the rows match the database.
    m_rows.requery();
    return changed(emptied ? PlaylistRefusal::None : PlaylistRefusal::WriteFailed);
}

bool PlaylistSession::moveCurrent(int step) { return changed(m_playlists.moveEntry(m_rows, step)); }

bool PlaylistSession::moveEntry(int from, int to)
{
    // From and to are 1-based positions. After a move, the requery and moveTo(to) keep the moved
    // entry current.
    const bool moved = changed(m_playlists.moveEntryTo(m_current, from, to));
    if (moved) {
        m_rows.requery();
        m_rows.moveTo(to);
    }
    return moved;
}

bool PlaylistSession::shuffle()
{
    if (!m_rows.isOpen() || m_rows.count() == 0)
        return false;
    // Seeded from the clock, so each shuffle gives a different order.
    std::mt19937 engine = clockSeededEngine();
    const bool shuffled = changed(m_playlists.shufflePlaylist(m_current, engine));
    m_rows.moveFirst();
    m_rows.requery();
    return shuffled;
}

// ---- named playlists ----

PlaylistRefusal PlaylistSession::addNamedPlaylist(const QString& name)
{
    // Two playlists of one name would be one file on the card.
    if (m_playlists.FindNamedPlaylist(name) != -1)
        return PlaylistRefusal::NameTaken;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return PlaylistRefusal::NothingChosen;
    // The number is taken before the insert so it can be passed to choose, which makes the new,
    // empty playlist current.
    const int number = m_playlists.NextPlaylistNumber();
    if (!m_playlists.AddNamedPlaylist(trimmed, number))
        return PlaylistRefusal::WriteFailed;
    choose(number);
    return changed(PlaylistRefusal::None);
}

PlaylistRefusal PlaylistSession::removeCurrentPlaylist()
{
    if (m_current == kNoPlaylist)
        return PlaylistRefusal::NoPlaylistChosen;
    return changed(m_playlists.DeletePlaylist(m_current) ? PlaylistRefusal::None : PlaylistRefusal::WriteFailed);
}

int PlaylistSession::namedIndexOf(int n) const
{
    const QList<NamedPlaylist> names = namedPlaylists();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].number == n)
            return int(i);
    return 0;
}

QString PlaylistSession::writeReport()
{
    WritePlaylistReport(m_db, {m_projectFolder, m_layout, m_current}, kPlaylistReportName);
    const QString report = ProjectFiles(m_projectFolder).report(kPlaylistReportName);
    // Success is judged by the page existing, so a page left by an earlier report also counts.
    return QFileInfo::exists(report) ? report : QString();
}
