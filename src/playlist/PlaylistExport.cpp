/*
 * Carries out the save of the playlists. On an already open working copy, exportPlaylists
 * renumbers positions, writes the report, assigns card names, deletes the old playlist files,
 * optionally gathers the MP3 files into the project folder and writes the new playlist files,
 * collecting what was left undone into an OperationReport. PlaylistFiles gathers lines per output
 * file, merging names that differ only in case, and writes each file on its own.
 * savePlaylistsOfProject wraps that export in opening, committing and discarding a working copy.
 */
#include "playlist/PlaylistExport.h"

#include "app/Operation.h"

#include "app/AppState.h"
#include "app/Database.h"
#include "app/Language.h"
#include "app/TextFile.h"
#include "app/ProgressWindow.h"
#include "playlist/PlaylistDb.h"
#include "project/FileNames.h"
#include "project/ProjectFiles.h"
#include "report/PlaylistReport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

QString playlistAlias(int nPlaylist, int pos)
{
    // Example: playlist 12, position 45 gives P12-045.mp3.
    return "P" + PadWithZeros(QString::number(nPlaylist), 2) + "-" + PadWithZeros(QString::number(pos), 3) + ".mp3";
}

namespace {

// Identifies an entry's file: the same name in the same folder, compared exactly.
QString fileKey(const QString& folder, const QString& name) { return folder + QChar(0) + name; }
// Uses the stored FilePath as is, so it matches the key gather builds from the same unaltered
// folder text.
QString fileKey(const PlaylistRow& row) { return fileKey(row.filePath, row.fileName); }
QString sourceOf(const PlaylistRow& row) { return AddBackslash(row.filePath) + row.fileName; }

// Hidden files matching the filters are removed too.
void removeEntries(const QString& folder, const QStringList& nameFilters)
{
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(nameFilters, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(entry));
}

// These names are deleted before a single-form save and also declared, so each is rewritten, empty
// if there are no entries.
const QStringList kSingleFormFiles = {"PLAYLIST.TXT", "PLAYLIST.M3U", "PLAYLIST_LOCAL_.M3U"};

// The playlist files of one save, each with its lines in order (a file listed with no line is
// written empty). Names that differ only in case are one file, as on the card.
class PlaylistFiles {
public:
    // Registers the file with no lines, so write produces it even when nothing is added.
    void declare(const QString& name) { lines(name); }
    void add(const QString& name, const QString& line) { lines(name).append(line); }

    QStringList write(const QString& folder) const
    {
        QStringList failed;
        // Files are written in the order first named, each on its own; one that fails is returned
        // by name and the rest are still written.
        for (const QString& key : m_order) {
            const auto& [name, content] = m_files[key];
            if (!writeLinesAtomically(ProjectFiles(folder).path(name), content))
                failed << name;
        }
        return failed;
    }

private:
    QStringList& lines(const QString& name)
    {
        // Lowercased key with the first spelling kept: adding to "1.m3u" and then "1.M3U" fills
        // one file named "1.m3u".
        const QString key = name.toLower();
        if (!m_files.contains(key)) {
            m_order << key;
            m_files.insert(key, {name, {}});
        }
        return m_files[key].second;
    }
    QStringList m_order;
    QHash<QString, std::pair<QString, QStringList>> m_files;
};

// The files of the entries, in order, up to a Cancel in the progress window; the entries that name
// the project folder itself always count.
QList<GatherFile> filesToGather(const QList<PlaylistRow>& rows, const QString& projectFolder, OperationHost& host)
{
    ProgressWindow& progress = host.progress();
    progress.setOperazione(GetString("0070002"));
    // The bar runs over every row; Step comes before the Cancel check, so it shows the row being
    // considered.
    progress.ProgMax = progress.TotFile = int(rows.size());
    progress.IndiceFile = 0;
    progress.Progresso(0);
    progress.setShown(true);
    // Clears any earlier Cancel so it does not end this listing at once.
    host.resetCancel();
    QList<GatherFile> files;
    qsizetype listed = 0;
    for (; listed < rows.size(); ++listed) {
        progress.Step(int(listed) + 1, false);
        if (host.cancelled())
            break;
        files.append({rows[listed].fileName, rows[listed].filePath});
    }
    progress.setShown(false);
    // Rows from the cancelled one onward are kept only when their folder, after cleanPath, is the
    // project folder. Example: 10 rows and a Cancel at row 4 list rows 1 to 3 plus any of rows 4
    // to 10 already in the project folder.
    const QString projectDir = QDir::cleanPath(projectFolder);
    for (const PlaylistRow& row : rows.mid(listed))
        if (QDir::cleanPath(row.filePath) == projectDir)
            files.append({row.fileName, row.filePath});
    return files;
}

// Gathers the entries' files into the project folder and points the entries of every file that is
// there now at the project folder. Returns the file keys of those entries.
QSet<QString> gather(DbConnection& db, const QList<PlaylistRow>& rows, const QString& projectFolder,
                     OperationHost& host, OperationReport& report)
{
    const GatherPlan plan = planGathering(projectFolder, filesToGather(rows, projectFolder, host));
    for (const QString& path : plan.keptInPlace())
        report.add(OperationProblem::Kind::KeptInPlace, path);
    // Clears the Cancel of the listing, so the copy starts afresh.
    host.resetCancel();
    const CopyOutcome copied = plan.copy(host);
    for (const CopyFailure& failure : plan.notCopied(copied))
        report.add(OperationProblem::Kind::NotCopied, failure.source, failure.reason);

    QSet<QString> inProjectFolder;
    QList<QVariantList> moves;
    for (const GatherFile& file : plan.inProjectFolder(copied)) {
        // Values follow the placeholders: new folder, file name, old folder; every entry of that
        // file is repointed, in any playlist.
        moves.append({AddBackslash(projectFolder), file.fileName, file.folder});
        // The key uses the old folder, matching the rows the caller read before this update.
        inProjectFolder.insert(fileKey(file.folder, file.fileName));
    }
    db.executeEach("UPDATE [List] SET [FilePath]=? WHERE [FileName]=? AND [FilePath]=?", moves);
    return inProjectFolder;
}

void fillSingleForm(PlaylistFiles& files, const QList<PlaylistRow>& rows, const QSet<QString>& inProjectFolder)
{
    // All three are declared, so each is rewritten, empty when there are no rows.
    for (const QString& name : kSingleFormFiles)
        files.declare(name);
    for (const PlaylistRow& row : rows) {
        files.add("PLAYLIST.TXT", cardStem(row.alias));
        files.add("PLAYLIST.M3U", cardStem(row.alias));
        // A gathered file is listed by bare name, relative to the project folder; any other by its
        // full source path.
        files.add("PLAYLIST_LOCAL_.M3U", inProjectFolder.contains(fileKey(row)) ? row.fileName : sourceOf(row));
    }
}

void fillMultiForm(PlaylistFiles& files, const QList<PlaylistRow>& rows)
{
    // Files are made only for numbers that have entries; the earlier deletion of *.m3u removes the
    // files of numbers that have none now.
    for (const PlaylistRow& row : rows) {
        const QString n = QString::number(row.nPlaylist);
        files.add(n + ".m3u", cardStem(row.alias));
        files.add(n + "_LOCAL_.m3u", sourceOf(row));
    }
}

// Named playlists whose name cannot be a file name are not written and are reported.
void fillNamed(PlaylistFiles& files, const QList<PlaylistRow>& rows, QStringList& refused)
{
    for (const PlaylistRow& row : rows) {
        const QString name = row.descript + ".m3u";
        // A refused name is listed once however many entries it has, and its entries are skipped.
        if (!isUsableName(row.descript)) {
            if (!refused.contains(name))
                refused << name;
            continue;
        }
        // Lines use the card stem of the file name; in named mode Alias equals FileName anyway.
        files.add(name, cardStem(row.fileName));
    }
}

} // namespace

void assignAliases(const PlaylistDb& db, bool named)
{
    DbConnection& connection = db.connection();
    // Named mode sets Alias from FileName for every row in one statement.
    if (named) {
        connection.execute("UPDATE [List] SET [Alias]=[FileName]");
        return;
    }
    // Clears old aliases so no row keeps a stale name.
    connection.execute("UPDATE [List] SET [Alias]=NULL");
    QHash<QString, QString> aliasOfFile;
    QList<QVariantList> updates;
    // Rows come in playlist, then position order, so the first entry of a file fixes its alias for
    // all its entries. Example: one file at playlist 1 position 3 and playlist 2 position 1 gets
    // P01-003.mp3 both times. This needs positions renumbered first.
    for (const PlaylistRow& row : db.allRows()) {
        auto alias = aliasOfFile.constFind(fileKey(row));
        if (alias == aliasOfFile.constEnd())
            alias = aliasOfFile.insert(fileKey(row), playlistAlias(row.nPlaylist, row.pos));
        updates.append({*alias, row.id});
    }
    connection.executeEach("UPDATE [List] SET [Alias]=? WHERE [ID]=?", updates);
}

OperationReport exportPlaylists(DbConnection& db, const PlaylistExportSettings& settings, OperationHost& host)
{
    OperationReport report;
    // Without the database the playlist files would be rewritten empty: leave everything as it is.
    if (!db.isOpen()) {
        report.status = OperationReport::Status::Failed;
        report.add(OperationProblem::Kind::Unreachable, ProjectFiles(settings.projectFolder).playlistDatabase());
        return report;
    }
    const PlaylistLayout& layout = settings.layout;
    const PlaylistDb playlists(db);
    const QString folder = settings.projectFolder;
    ProgressWindow& progress = host.progress();

    progress.setOperazione(GetString("0070011"));
    progress.ProgMax = 4;
    progress.Step(0, false);
    // Renumbering comes first because the report and the aliases are built from positions.
    playlists.RenumberPositions();

    progress.setOperazione(GetString("0070003"));
    progress.Step(0, false);
    WritePlaylistReport(db, {folder, layout, settings.currentPlaylist}, kPlaylistReportName);

    progress.setOperazione(GetString("0070012"));
    progress.Step(0, false);
    // Aliases are assigned before the rows are read, so each row carries its new Alias.
    assignAliases(playlists, layout.named());
    progress.setShown(false);

    const QList<PlaylistRow> rows = layout.named() ? playlists.namedRows() : playlists.allRows();
    // Old files are deleted before writing, so a playlist that no longer has entries leaves no
    // stale file.
    if (layout.multi)
        removeEntries(folder, {"*.m3u"});
    else
        removeEntries(folder, kSingleFormFiles);

    // The question is asked only when there are entries.
    const bool gathering = !rows.isEmpty()
        && host.askYesNo(GetString("0050019"), GetString("0050020") + "\r\n" + GetString("0050023"));
    // Without gathering the set is empty, so every single-form _LOCAL_ line uses the full path.
    const QSet<QString> gathered = gathering ? gather(db, rows, folder, host, report) : QSet<QString>{};

    PlaylistFiles files;
    QStringList unwritten;
    if (!layout.multi)
        fillSingleForm(files, rows, gathered);
    else if (layout.named())
        fillNamed(files, rows, unwritten);
    else
        fillMultiForm(files, rows);
    // Refused named files and write failures are reported alike as NotWritten.
    unwritten << files.write(folder);
    for (const QString& name : unwritten)
        report.add(OperationProblem::Kind::NotWritten, name);
    // Any problem, KeptInPlace included, marks the save Incomplete.
    if (!report.problems.isEmpty())
        report.status = OperationReport::Status::Incomplete;
    return report;
}

OperationReport savePlaylistsOfProject(const PlaylistExportSettings& settings, OperationHost& host)
{
    const QString database = ProjectFiles(settings.projectFolder).playlistDatabase();
    DbConnection db("playlist-save");
    // A failed open still discards, so no partial working copy is left.
    if (!openPlaylistWorkingCopy(db, settings.projectFolder)) {
        closePlaylistWorkingCopy(db, settings.projectFolder);
        OperationReport report;
        report.status = OperationReport::Status::Failed;
        report.add(OperationProblem::Kind::Unreachable, database, QObject::tr("cannot be opened"));
        return report;
    }
    OperationReport report = exportPlaylists(db, settings, host);
    // The commit runs whatever the export reported, so the renumbering and aliases are saved even
    // when there are problems; close then releases the working copy.
    const QString commitError = commitPlaylistWorkingCopy(db, settings.projectFolder);
    closePlaylistWorkingCopy(db, settings.projectFolder);
    // A commit error turns the report Failed but keeps the export's problems.
    if (!commitError.isEmpty()) {
        report.status = OperationReport::Status::Failed;
        report.add(OperationProblem::Kind::NotWritten, database, commitError);
    }
    return report;
}
