// M3U and TXT playlist import on any playlist text, read from a folder that holds playable MP3
// files, files that are not MP3, a folder and links named like MP3 files, and a subfolder.
// "$ROOT" in the input stands for the scratch folder, so absolute lines reach the files too.
// Checked: every entry read names an existing file with a plain ".mp3" name, each comes from its
// own line in order and is exactly the file that line names; the bulk add then stores only those
// the player can play.
#include "FuzzSupport.h"

#include "app/Database.h"
#include "app/TextFile.h"
#include "media/Mp3Info.h"
#include "playlist/PlaylistDb.h"
#include "playlist/PlaylistSources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const kPlayable = "tests/fixtures/mp3/cbr128-plain.mp3";

void makeFolders(const ScratchFolder& scratch)
{
    const QByteArray mp3 = sourceFile(kPlayable);
    QDir(scratch.path()).mkpath("lists/sub");
    QDir(scratch.path()).mkpath("lists/dir.mp3");
    QDir(scratch.path()).mkpath("other");
    writeBytes(scratch.file("lists/a.mp3"), mp3);
    writeBytes(scratch.file("lists/B.MP3"), mp3);
    writeBytes(scratch.file("lists/sub/c.mp3"), mp3);
    writeBytes(scratch.file("lists/a b.mp3"), mp3);
    writeBytes(scratch.file("other/d.mp3"), mp3);
    writeBytes(scratch.file("lists/bad.mp3"), "not an MP3 file");
    writeBytes(scratch.file("lists/short.mp3"), mp3.left(600));
    writeBytes(scratch.file("lists/notes.txt"), mp3);
    QFile::link(scratch.file("other/d.mp3"), scratch.file("lists/link.mp3"));
    QFile::link(scratch.file("nowhere.mp3"), scratch.file("lists/dangling.mp3"));
}

// The file a line names: "\" and "/" separate folders, a relative line starts in the list's folder.
QString namedFile(QString line, const QString& listFolder)
{
    line = line.trimmed().replace('\\', '/');
    if (QDir::isRelativePath(line))
        line = listFolder + "/" + line;
    return QDir::cleanPath(line);
}

void checkEntries(const QList<PlaylistFile>& files, const QStringList& lines, const QString& listFolder)
{
    qsizetype line = 0;
    for (const PlaylistFile& file : files) {
        check(isPlainFileName(file.fileName), "a plain file name");
        check(file.fileName.endsWith(".mp3", Qt::CaseInsensitive), "an .mp3 name");
        check(file.filePath.endsWith('/') && QDir::isAbsolutePath(file.filePath), "an absolute folder");
        const QString path = file.filePath + file.fileName;
        check(QFileInfo(path).isFile(), "an existing file");
        while (line < lines.size() && namedFile(lines[line], listFolder) != QDir::cleanPath(path))
            ++line;
        check(line < lines.size(), "each entry is the file one line names, in order");
        ++line;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepareFuzzProcess();
    check(IsPlayerCompatibleMp3(GetMp3Info(sourcePath(kPlayable))), "a playable fixture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ScratchFolder scratch;
    makeFolders(scratch);
    QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    text.replace("$ROOT", QFile::encodeName(scratch.path()));
    const QString list = scratch.file("lists/list.m3u");
    check(writeBytes(list, text), "the list is written");

    const auto files = readPlaylistFile(list);
    check(files.has_value(), "the list reads");
    checkEntries(*files, readTextLines(list, kPlaylistFileSizeLimit).value_or(QStringList()), scratch.file("lists"));

    if (files->isEmpty())
        return 0;
    const QString database = scratch.file("playlist.mdb");
    check(makeProjectDatabase(database, {}), "an empty playlist database");
    DbConnection db(QStringLiteral("fuzz-m3u"));
    check(db.open(database), "the database opens");
    const PlaylistDb playlists(db);
    const BulkAddOutcome outcome = addCompatibleFiles(playlists, 1, *files);
    const QList<PlaylistRow> rows = playlists.playlistRows(1);
    check(outcome.added == rows.size() && rows.size() <= files->size(), "the rows added are counted");
    for (const PlaylistRow& row : rows)
        check(IsPlayerCompatibleMp3(GetMp3Info(row.filePath + row.fileName)), "only playable files are added");
    db.close();
    return 0;
}
