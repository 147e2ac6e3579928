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

bool PlaylistSession::open() { return openPlaylistWorkingCopy(m_db, m_projectFolder); }

QString PlaylistSession::commit()
{
    m_rows.close();
    return commitPlaylistWorkingCopy(m_db, m_projectFolder);
}

bool PlaylistSession::reopen()
{
    const bool opened = m_db.open(ProjectFiles(m_projectFolder).workingPlaylistDatabase());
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
    if (m_playlists.entryCount(m_current) >= m_limits.entries)
        return PlaylistRefusal::LimitReached;
    return PlaylistRefusal::None;
}

PlaylistRefusal PlaylistSession::addFile(const QString& folder, const QString& fileName)
{
    if (const PlaylistRefusal refusal = canAdd(); refusal != PlaylistRefusal::None)
        return refusal;
    if (fileName.isEmpty())
        return PlaylistRefusal::NothingChosen;
    if (!m_playlists.appendEntry(m_current, {fileName, AddBackslash(folder)}))
        return PlaylistRefusal::WriteFailed;
    m_rows.requery();
    m_rows.moveLast();
    return PlaylistRefusal::None;
}

PlaylistBulkAdd PlaylistSession::addFiles(const QList<PlaylistFile>& files, const std::function<void()>& betweenFiles)
{
    // Entries added while no named playlist is chosen would belong to no playlist.
    if (m_current == kNoPlaylist)
        return {PlaylistRefusal::NoPlaylistChosen, {}};
    return {PlaylistRefusal::None, addCompatibleFiles(m_playlists, m_current, files, betweenFiles, m_limits.entries)};
}

PlaylistRefusal PlaylistSession::removeCurrent()
{
    if (!m_rows.isOpen() || m_rows.count() == 0 || !m_rows.hasCurrentRow())
        return PlaylistRefusal::NothingChosen;
    return m_playlists.removeEntry(m_rows) ? PlaylistRefusal::None : PlaylistRefusal::WriteFailed;
}

PlaylistRefusal PlaylistSession::removeAll()
{
    if (m_rows.count() == 0)
        return PlaylistRefusal::NothingChosen;
    const bool emptied = m_playlists.emptyPlaylist(m_current);
    m_rows.requery();
    return emptied ? PlaylistRefusal::None : PlaylistRefusal::WriteFailed;
}

bool PlaylistSession::moveCurrent(int step) { return m_playlists.moveEntry(m_rows, step); }

bool PlaylistSession::shuffle()
{
    if (!m_rows.isOpen() || m_rows.count() == 0)
        return false;
    std::mt19937 engine = clockSeededEngine();
    const bool shuffled = m_playlists.shufflePlaylist(m_current, engine);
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
    const int number = m_playlists.NextPlaylistNumber();
    if (!m_playlists.AddNamedPlaylist(trimmed, number))
        return PlaylistRefusal::WriteFailed;
    choose(number);
    return PlaylistRefusal::None;
}

PlaylistRefusal PlaylistSession::removeCurrentPlaylist()
{
    if (m_current == kNoPlaylist)
        return PlaylistRefusal::NoPlaylistChosen;
    return m_playlists.DeletePlaylist(m_current) ? PlaylistRefusal::None : PlaylistRefusal::WriteFailed;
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
    return QFileInfo::exists(report) ? report : QString();
}
