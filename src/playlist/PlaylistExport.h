#pragma once
// Saving the playlists: every entry gets its card name (Alias), the playlist files the player reads
// are written into the project folder, and on request the MP3 files are gathered there too.
//
// Single form (one playlist): PLAYLIST.TXT and PLAYLIST.M3U list the card names without ".mp3";
// PLAYLIST_LOCAL_.M3U lists the files themselves. Multi form: n.m3u and n_LOCAL_.m3u per playlist
// number n; named playlists: <name>.m3u listing the file names. Every line ends in CR LF.

#include "app/Helpers.h"
#include "card/FileCopy.h"
#include "playlist/PlaylistModes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;
class PlaylistDb;
class OperationHost;

struct PlaylistExportSettings {
    QString projectFolder;
    PlaylistLayout layout; // the player's (PlayerModel::playlistLayout)
    int currentPlaylist = kSinglePlaylist; // the playlist the editor shows (the single form's report)
};

struct PlaylistExportResult {
    bool gathered = false;           // the gathering was asked for
    // Files left in their own folders because a different file of the same name is (or was first
    // copied) in the project folder: gathering them would make two files one.
    QStringList keptInPlace;
    QList<CopyFailure> notCopied;    // gathering copies that failed or were cancelled
    QStringList unwrittenFiles;      // playlist files that could not be written
    QString reportPath;              // Playlist.htm, empty when it was not written

    bool hasProblems() const { return !keptInPlace.isEmpty() || !notCopied.isEmpty() || !unwrittenFiles.isEmpty(); }
};

// "P" + two-digit playlist + "-" + three-digit position + ".mp3": P01-003.mp3.
QString playlistAlias(int nPlaylist, int pos);

// Gives every entry its card name: named playlists use the file name; otherwise each file (same
// FileName and FilePath) takes the alias of its first entry in playlist, then position order.
void assignAliases(const PlaylistDb& db, bool named);

// The save on the open working copy `db`: renumbering, report, aliases, playlist files and, when
// there is an entry and the host's question says yes, the gathering of the MP3 files into the
// project folder (entries whose file was gathered then point there). The caller commits the
// working copy afterwards.
PlaylistExportResult exportPlaylists(DbConnection& db, const PlaylistExportSettings& settings, OperationHost& host);

struct PlaylistSaveOutcome {
    PlaylistExportResult exported;
    QString commitError; // empty when playlist.mdb was saved
};

// The whole save of a project's playlists without the editor (the command line, a card write that
// wants fresh playlist files): a working copy of playlist.mdb, the export, the commit.
PlaylistSaveOutcome savePlaylistsOfProject(const PlaylistExportSettings& settings, OperationHost& host);
