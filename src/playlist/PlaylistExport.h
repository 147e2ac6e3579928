#pragma once
// Saving the playlists: every entry gets its card name (Alias), the playlist files the player reads
// are written into the project folder, and on request the MP3 files are gathered there too.
//
// Single form (one playlist): PLAYLIST.TXT and PLAYLIST.M3U list the card names without ".mp3";
// PLAYLIST_LOCAL_.M3U lists the files themselves. Multi form: n.m3u and n_LOCAL_.m3u per playlist
// number n; named playlists: <name>.m3u listing the file names. Every line ends in CR LF.

#include "app/Helpers.h"
#include "app/Operation.h"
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

// "P" + two-digit playlist + "-" + three-digit position + ".mp3": P01-003.mp3.
QString playlistAlias(int nPlaylist, int pos);

// Gives every entry its card name: named playlists use the file name; otherwise each file (same
// FileName and FilePath) takes the alias of its first entry in playlist, then position order.
void assignAliases(const PlaylistDb& db, bool named);

// The save on the open working copy `db`: renumbering, report, aliases, playlist files and, when
// there is an entry and the host's question says yes, the gathering of the MP3 files into the
// project folder (entries whose file was gathered then point there). The caller commits the
// working copy afterwards. The report names what was left undone: files that stay in their own
// folders because a different file of the same name is (or was first copied) in the project
// folder (KeptInPlace), gathering copies that failed or were cancelled (NotCopied), playlist files
// that could not be written (NotWritten). Without an open database nothing is done (Failed).
OperationReport exportPlaylists(DbConnection& db, const PlaylistExportSettings& settings, OperationHost& host);

// The whole save of a project's playlists without the editor (the command line, a card write that
// wants fresh playlist files): a working copy of playlist.mdb, the export, the commit. A database
// that cannot be opened or saved makes the report Failed, naming playlist.mdb.
OperationReport savePlaylistsOfProject(const PlaylistExportSettings& settings, OperationHost& host);
