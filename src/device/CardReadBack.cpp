#include "device/CardReadBack.h"

#include "app/Database.h"
#include "app/Helpers.h"
#include "app/RowSet.h"
#include "playlist/PlaylistExport.h"
#include "project/FileNames.h"
#include "project/ProjectFolder.h"

#include <QFile>

namespace {

// Renames `from` to `to` inside `folder`. Both names are matched without regard to case, as the
// program names one file "Config.cfg" and "config.cfg": a target that exists in any case is kept.
bool renameInFolder(const QString& folder, const QString& from, const QString& to)
{
    const QString existing = findEntryIgnoringCase(folder, from);
    if (existing.isEmpty() || existing == to)
        return false;
    const QString taken = findEntryIgnoringCase(folder, to);
    if (!taken.isEmpty() && taken != existing)
        return false;
    return QFile::rename(AddBackslash(folder) + existing, AddBackslash(folder) + to);
}

// Opens the folder's playlist.mdb on the rows of its first playlist. False when the file is
// missing or is not a playlist database.
bool openFirstPlaylist(const QString& projectFolder, DbConnection& db, RowSet& rows)
{
    const ProjectFiles files(projectFolder);
    return files.holds(kPlaylistDatabase) && db.open(files.playlistDatabase())
        && rows.open(db, "SELECT * FROM [List] WHERE [NPlaylist]=? ORDER BY [NPlaylist],[Pos] ASC", {1});
}

} // namespace

NameRestore restoreInputFileNames(const QString& projectFolder, const QList<InputAssociation>& rows)
{
    NameRestore result;
    for (const InputAssociation& row : rows) {
        // Only MP3 files get their names back: an alias naming Config.txt or a database would
        // take that file out of the project.
        if (!row.hasPlainNames() || !isMp3Name(row.alias)) {
            result.skipped << row.describe();
            continue;
        }
        if (renameInFolder(projectFolder, row.alias, row.fileName))
            ++result.renamed;
    }
    return result;
}

NameRestore restorePlaylistFileNames(const QString& projectFolder)
{
    NameRestore result;
    DbConnection db(QStringLiteral("readback"));
    RowSet rows;
    if (!openFirstPlaylist(projectFolder, db, rows))
        return result;
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
        const int playlist = rows.value("NPlaylist").toInt();
        const int position = rows.value("Pos").toInt();
        const QString fileName = rows.value("FileName").toString();
        if (!isPlainFileName(fileName)) {
            result.skipped << playlistAlias(playlist, position) + " (" + fileName + ")";
            continue;
        }
        if (renameInFolder(projectFolder, playlistAlias(playlist, position), fileName))
            ++result.renamed;
    }
    return result;
}

bool playlistNamesReadable(const QString& projectFolder)
{
    if (!ProjectFiles(projectFolder).holds(kPlaylistDatabase))
        return true;
    DbConnection db(QStringLiteral("readback"));
    RowSet rows;
    return openFirstPlaylist(projectFolder, db, rows);
}
