/*
 * Turns a TXT or M3U list, a folder's file names, or dropped paths into PlaylistFile lists, each
 * holding a file name and a folder that ends in a separator. readPlaylistFile resolves every line
 * against the list's own folder through lineFolder. addCompatibleFiles analyses the files in
 * chunks sized to the room still left, so it never analyses more files than could still fit. It
 * appends the accepted files in one call at the end.
 */
#include "playlist/PlaylistSources.h"

#include "app/Helpers.h"
#include "app/TextFile.h"
#include "media/Mp3Batch.h"
#include "media/Mp3Info.h"
#include "playlist/PlaylistModes.h"
#include "project/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The folder a playlist line names, made absolute against the playlist's own folder.
QString lineFolder(const QString& line, const QString& playlistFolder)
{
    // A line without a folder names a file beside the playlist file.
    QString folder = ExtractFolder(line);
    if (folder.isEmpty())
        return AddBackslash(playlistFolder);
    // Turns Windows separators into '/', so QDir can tell relative paths from absolute ones.
    if (QDir::separator() == '/')
        folder.replace('\\', '/');
    if (QDir::isRelativePath(folder))
        folder = AddBackslash(playlistFolder) + folder;
    // cleanPath collapses "..", so "/m/lists/../x" becomes "/m/x". It also drops the trailing
    // separator, which AddBackslash then restores.
    return AddBackslash(QDir::cleanPath(folder));
}

} // namespace

std::optional<QList<PlaylistFile>> readPlaylistFile(const QString& path)
{
    const auto lines = readTextLines(path, kPlaylistFileSizeLimit);
    if (!lines)
        return std::nullopt;
    QList<PlaylistFile> files;
    const QString playlistFolder = QFileInfo(path).absolutePath();
    for (const QString& raw : *lines) {
        const QString line = raw.trimmed();
        // "#EXT" lines are M3U directives, not files.
        if (line.isEmpty() || line.startsWith("#EXT"))
            continue;
        const QString name = ExtractFileName(line);
        if (!isMp3Name(name))
            continue;
        const QString folder = lineFolder(line, playlistFolder);
        // Files that do not exist are left out without notice.
        if (QFileInfo(folder + name).isFile())
            files.append({name, folder});
    }
    return files;
}

QList<PlaylistFile> filesOfFolder(const QString& folder, const QStringList& names)
{
    QList<PlaylistFile> files;
    files.reserve(names.size());
    for (const QString& name : names)
        files.append({name, AddBackslash(folder)});
    return files;
}

QList<PlaylistFile> filesOfPaths(const QStringList& paths)
{
    QList<PlaylistFile> files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            files << filesOfFolder(info.absoluteFilePath(), mp3FilesIn(info.absoluteFilePath()));
        else if (info.isFile() && isMp3Name(info.fileName()))
            files.append({info.fileName(), AddBackslash(info.absolutePath())});
    }
    return files;
}

BulkAddOutcome addCompatibleFiles(const PlaylistDb& db, int n, const QList<PlaylistFile>& files,
                                  const std::function<void()>& betweenFiles, int limit)
{
    BulkAddOutcome outcome;
    // Clamped to zero, so a playlist already at or over the limit skips the loop and appends
    // nothing.
    const qsizetype room = std::max(0, limit - db.entryCount(n));
    QList<PlaylistFile> accepted;
    qsizetype next = 0;
    // Analysed on every core, a chunk at a time: as many files as there is room for, until the
    // playlist is full or every file has been looked at.
    while (accepted.size() < room && next < files.size()) {
        // With a room of 10, the first chunk holds 10 files; if 7 are accepted, the next chunk
        // holds 3, and so on until full or out of files.
        const QList<PlaylistFile> chunk = files.mid(next, room - accepted.size());
        QStringList paths;
        for (const PlaylistFile& file : chunk)
            paths << AddBackslash(file.filePath) + file.fileName;
        const QList<Mp3Info> infos = GetMp3Infos(paths, betweenFiles);
        for (qsizetype i = 0; i < chunk.size(); ++i)
            if (IsPlayerCompatibleMp3(infos[i]))
                accepted.append(chunk[i]);
        next += chunk.size();
    }
    // Set only when files were left unexamined; with a room of 5 and exactly 5 files, all
    // accepted, it stays false.
    outcome.limitReached = accepted.size() >= room && next < files.size();
    outcome.added = db.appendEntries(n, accepted);
    return outcome;
}
