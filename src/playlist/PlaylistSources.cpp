#include "playlist/PlaylistSources.h"

#include "app/Helpers.h"
#include "app/TextFile.h"
#include "media/Mp3Info.h"
#include "playlist/PlaylistModes.h"
#include "project/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder a playlist line names, made absolute against the playlist's own folder.
QString lineFolder(const QString& line, const QString& playlistFolder)
{
    QString folder = ExtractFolder(line);
    if (folder.isEmpty())
        return AddBackslash(playlistFolder);
    if (QDir::separator() == '/')
        folder.replace('\\', '/');
    if (QDir::isRelativePath(folder))
        folder = AddBackslash(playlistFolder) + folder;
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
        if (line.isEmpty() || line.startsWith("#EXT"))
            continue;
        const QString name = ExtractFileName(line);
        if (!isMp3Name(name))
            continue;
        const QString folder = lineFolder(line, playlistFolder);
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

BulkAddOutcome addCompatibleFiles(const PlaylistDb& db, int n, const QList<PlaylistFile>& files,
                                  const std::function<void()>& betweenFiles, int limit)
{
    BulkAddOutcome outcome;
    const int held = db.entryCount(n);
    QList<PlaylistFile> accepted;
    for (const PlaylistFile& file : files) {
        if (held + accepted.size() >= limit) {
            outcome.limitReached = true;
            break;
        }
        if (IsPlayerCompatibleMp3(GetMp3Info(AddBackslash(file.filePath) + file.fileName)))
            accepted.append(file);
        if (betweenFiles)
            betweenFiles();
    }
    outcome.added = db.appendEntries(n, accepted);
    return outcome;
}
