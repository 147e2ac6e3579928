#pragma once
// The playlist report Playlist.htm: every playlist with its files, under a head per playlist.

#include "playlist/PlaylistModes.h"

#include <QString>

class DbConnection;

struct PlaylistReportScope {
    QString projectFolder;
    PlaylistLayout layout;   // the player's (PlayerModel::playlistLayout)
    int currentPlaylist = 1; // the single form reports the playlist the editor shows
};

// Writes <projectFolder>/<name>.htm from the playlist database open on `db` and returns its path.
// When there is no entry nothing is written (an older page stays) and the result is empty text.
QString WritePlaylistReport(DbConnection& db, const PlaylistReportScope& scope, const QString& name = "Playlist");
