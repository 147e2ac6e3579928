#pragma once
// A project read back from a memory card holds its MP3 files under their card names. When the
// editor opens such a project it gives them their own names back, inside the project folder.

#include "device/InputAssociations.h"

#include <QList>
#include <QString>
#include <QStringList>

struct NameRestore {
    int renamed = 0;
    QStringList skipped; // rows whose names are not plain file names, as messages name them
};

// For every association in Pos order renames <folder>/Alias to <folder>/FileName. A missing file
// or a target that exists in any case is passed over; a row whose names are not plain or whose
// Alias is not an ".mp3" name is skipped.
NameRestore restoreInputFileNames(const QString& projectFolder, const QList<InputAssociation>& rows);

// Renames the files of the first playlist of the folder's playlist.mdb from their card names to
// their own names. Nothing happens when the database is missing or cannot be read.
NameRestore restorePlaylistFileNames(const QString& projectFolder);

// The folder's playlist.mdb can be read for those renames (true when the folder has none).
bool playlistNamesReadable(const QString& projectFolder);
