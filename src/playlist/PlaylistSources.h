#pragma once
#include "app/Helpers.h"
// Where playlist entries come from: the MP3 files of a folder and the lines of a TXT or M3U
// playlist file, and the bulk add that takes only the files the player can play.

#include "playlist/PlaylistDb.h"
#include "playlist/PlaylistModes.h"

#include <QList>
#include <QString>
#include <optional>
#include <QStringList>
#include <functional>


// The entries of a TXT or M3U playlist file, in order: each line is trimmed; empty lines and lines
// starting with "#EXT" are dropped, and so is a line that does not name an existing ".mp3" file.
// A relative line is taken from the playlist file's folder; "\" and "/" both separate folders, so
// lists written on Windows read here too. A line is only ever used as the path of one file.
// nullopt when the file cannot be read (or is larger than any playlist a player could take a
// start from: kPlaylistFileSizeLimit).
inline constexpr qint64 kPlaylistFileSizeLimit = 64 * 1024 * 1024;
std::optional<QList<PlaylistFile>> readPlaylistFile(const QString& path);

// The files `names` of `folder`, in order.
QList<PlaylistFile> filesOfFolder(const QString& folder, const QStringList& names);

// The MP3 files that `paths` name (files and folders dropped from a file manager), in order: a file
// as it is, a folder's MP3 files in name order (not those of its subfolders). Anything else is left
// out.
QList<PlaylistFile> filesOfPaths(const QStringList& paths);

struct BulkAddOutcome {
    int added = 0;
    bool limitReached = false; // a file was reached while the playlist held the limit's entries
};

// Analyses the files (on every core) and appends to playlist `n`, in order, those the player can
// play, until the playlist holds `limit` entries. `betweenFiles` runs between the analyses of a few
// files (the editor yields to the event loop there, so its wait indicator blinks).
BulkAddOutcome addCompatibleFiles(const PlaylistDb& db, int n, const QList<PlaylistFile>& files,
                                  const std::function<void()>& betweenFiles = {}, int limit = kPlaylistLimit);
