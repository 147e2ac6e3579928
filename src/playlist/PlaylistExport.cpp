#include "playlist/PlaylistExport.h"

#include "app/AppState.h"
#include "app/Database.h"
#include "app/Language.h"
#include "app/TextFile.h"
#include "card/ProgressWindow.h"
#include "playlist/PlaylistDb.h"
#include "report/PlaylistReport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

QString playlistAlias(int nPlaylist, int pos)
{
    return "P" + PadWithZeros(QString::number(nPlaylist), 2) + "-" + PadWithZeros(QString::number(pos), 3) + ".mp3";
}

namespace {

// Identifies an entry's file: the same name in the same folder, compared exactly.
QString fileKey(const PlaylistRow& row) { return row.filePath + QChar(0) + row.fileName; }
QString sourceOf(const PlaylistRow& row) { return AddBackslash(row.filePath) + row.fileName; }

QString withoutMp3(const QString& alias) { return alias.endsWith(".mp3") ? alias.chopped(4) : alias; }

void removeEntries(const QString& folder, const QStringList& nameFilters)
{
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(nameFilters, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(entry));
}

const QStringList kSingleFormFiles = {"PLAYLIST.TXT", "PLAYLIST.M3U", "PLAYLIST_LOCAL_.M3U"};

// The playlist files of one save, each with its lines in order (a file listed with no line is
// written empty). Names that differ only in case are one file, as on the card.
class PlaylistFiles {
public:
    void declare(const QString& name) { lines(name); }
    void add(const QString& name, const QString& line) { lines(name).append(line); }

    QStringList write(const QString& folder) const
    {
        QStringList failed;
        for (const QString& key : m_order) {
            const auto& [name, content] = m_files[key];
            if (!writeLinesAtomically(AddBackslash(folder) + name, content))
                failed << name;
        }
        return failed;
    }

private:
    QStringList& lines(const QString& name)
    {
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

// Which entries' files go into the project folder. A name there can hold one file only: the first
// file to claim a name (a file already there claims its own first) is copied, a different file
// with the same name later on stays where it is.
struct GatherPlan {
    struct Copy {
        QString source;
        QString destination;
        QString fileName;
        QString filePath;
    };
    QList<Copy> copies;
    QSet<QString> inProjectFolder; // file keys of entries whose file is in the project folder now
    QStringList keptInPlace;
};

bool isInFolder(const PlaylistRow& row, const QString& folder)
{
    return QDir::cleanPath(sourceOf(row)) == QDir::cleanPath(AddBackslash(folder) + row.fileName);
}

GatherPlan planGathering(const QList<PlaylistRow>& rows, const QString& projectFolder, ProgressWindow& progress)
{
    GatherPlan plan;
    QHash<QString, QString> claims; // lower-case file name -> file key of the file that has it
    for (const PlaylistRow& row : rows) {
        if (isInFolder(row, projectFolder)) {
            plan.inProjectFolder.insert(fileKey(row));
            claims.insert(row.fileName.toLower(), fileKey(row));
        }
    }
    progress.setOperazione(GetString("0070002"));
    progress.ProgMax = progress.TotFile = int(rows.size());
    progress.IndiceFile = 0;
    progress.Progresso(0);
    progress.setShown(true);
    OperationCancelled = false;
    QSet<QString> kept;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        progress.Step(int(i) + 1, false);
        if (OperationCancelled)
            break;
        const PlaylistRow& row = rows[i];
        const QString key = fileKey(row);
        if (plan.inProjectFolder.contains(key))
            continue;
        const auto claim = claims.constFind(row.fileName.toLower());
        if (claim == claims.constEnd() && isPlainFileName(row.fileName)) {
            claims.insert(row.fileName.toLower(), key);
            plan.copies.append({sourceOf(row), AddBackslash(projectFolder) + row.fileName, row.fileName, row.filePath});
        } else if ((claim == claims.constEnd() || *claim != key) && !kept.contains(key)) {
            kept.insert(key);
            plan.keptInPlace << sourceOf(row);
        }
    }
    progress.setShown(false);
    return plan;
}

// Copies the planned files and points the entries of each copied file at the project folder.
void gather(DbConnection& db, GatherPlan& plan, const QString& projectFolder, PlaylistExportResult& result)
{
    if (plan.copies.isEmpty())
        return;
    QString sources, destinations;
    for (const GatherPlan::Copy& copy : plan.copies) {
        sources += "|" + copy.source;
        destinations += "|" + copy.destination;
    }
    OperationCancelled = false;
    const CopyOutcome outcome = CopyFiles(sources, destinations);
    const QSet<QString> copied(outcome.copied.cbegin(), outcome.copied.cend());
    QHash<QString, QString> reasons;
    for (const CopyFailure& failure : outcome.failures)
        reasons.insert(failure.destination, failure.reason);
    QList<QVariantList> moves;
    for (const GatherPlan::Copy& copy : plan.copies) {
        if (copied.contains(copy.destination)) {
            moves.append({AddBackslash(projectFolder), copy.fileName, copy.filePath});
            plan.inProjectFolder.insert(copy.filePath + QChar(0) + copy.fileName);
        } else {
            result.notCopied.append({copy.source, copy.destination,
                                     reasons.value(copy.destination, QObject::tr("the copy was cancelled"))});
        }
    }
    db.executeEach("UPDATE [List] SET [FilePath]=? WHERE [FileName]=? AND [FilePath]=?", moves);
}

void fillSingleForm(PlaylistFiles& files, const QList<PlaylistRow>& rows, const GatherPlan& plan, bool gathered)
{
    for (const QString& name : kSingleFormFiles)
        files.declare(name);
    for (const PlaylistRow& row : rows) {
        files.add("PLAYLIST.TXT", withoutMp3(row.alias));
        files.add("PLAYLIST.M3U", withoutMp3(row.alias));
        const bool local = gathered && plan.inProjectFolder.contains(fileKey(row));
        files.add("PLAYLIST_LOCAL_.M3U", local ? row.fileName : sourceOf(row));
    }
}

void fillMultiForm(PlaylistFiles& files, const QList<PlaylistRow>& rows)
{
    for (const PlaylistRow& row : rows) {
        const QString n = QString::number(row.nPlaylist);
        files.add(n + ".m3u", withoutMp3(row.alias));
        files.add(n + "_LOCAL_.m3u", sourceOf(row));
    }
}

// Named playlists whose name cannot be a file name are not written and are reported.
void fillNamed(PlaylistFiles& files, const QList<PlaylistRow>& rows, QStringList& refused)
{
    for (const PlaylistRow& row : rows) {
        const QString name = row.descript + ".m3u";
        if (!isUsablePlaylistName(row.descript)) {
            if (!refused.contains(name))
                refused << name;
            continue;
        }
        files.add(name, QString(row.fileName).remove(".mp3", Qt::CaseSensitive));
    }
}

} // namespace

void assignAliases(const PlaylistDb& db, bool named)
{
    DbConnection& connection = db.connection();
    if (named) {
        connection.execute("UPDATE [List] SET [Alias]=[FileName]");
        return;
    }
    connection.execute("UPDATE [List] SET [Alias]=NULL");
    QHash<QString, QString> aliasOfFile;
    QList<QVariantList> updates;
    for (const PlaylistRow& row : db.allRows()) {
        auto alias = aliasOfFile.constFind(fileKey(row));
        if (alias == aliasOfFile.constEnd())
            alias = aliasOfFile.insert(fileKey(row), playlistAlias(row.nPlaylist, row.pos));
        updates.append({*alias, row.id});
    }
    connection.executeEach("UPDATE [List] SET [Alias]=? WHERE [ID]=?", updates);
}

PlaylistExportResult exportPlaylists(DbConnection& db, const PlaylistExportSettings& settings, ProgressWindow& progress,
                                     const GatherQuestion& askGather)
{
    PlaylistExportResult result;
    // Without the database the playlist files would be rewritten empty: leave everything as it is.
    if (!db.isOpen())
        return result;
    const PlaylistLayout layout = playlistLayout(settings.playerType, settings.playerMode);
    const PlaylistDb playlists(db);
    const QString folder = settings.projectFolder;

    progress.setOperazione(GetString("0070011"));
    progress.ProgMax = 4;
    progress.Step(0, false);
    playlists.RenumberPositions();

    progress.setOperazione(GetString("0070003"));
    progress.Step(0, false);
    result.reportPath = WritePlaylistReport(
        db, {folder, settings.playerType, settings.playerMode, settings.currentPlaylist}, "Playlist");

    progress.setOperazione(GetString("0070012"));
    progress.Step(0, false);
    assignAliases(playlists, layout.named());
    progress.setShown(false);

    const QList<PlaylistRow> rows = layout.named() ? playlists.namedRows() : playlists.allRows();
    if (layout.multi)
        removeEntries(folder, {"*.m3u"});
    else
        removeEntries(folder, kSingleFormFiles);

    result.gathered = !rows.isEmpty() && askGather && askGather();
    GatherPlan plan;
    if (result.gathered) {
        plan = planGathering(rows, folder, progress);
        result.keptInPlace = plan.keptInPlace;
        gather(db, plan, folder, result);
    }

    PlaylistFiles files;
    if (!layout.multi)
        fillSingleForm(files, rows, plan, result.gathered);
    else if (layout.named())
        fillNamed(files, rows, result.unwrittenFiles);
    else
        fillMultiForm(files, rows);
    result.unwrittenFiles << files.write(folder);
    return result;
}

PlaylistSaveOutcome savePlaylistsOfProject(const PlaylistExportSettings& settings, ProgressWindow& progress,
                                           const GatherQuestion& askGather)
{
    PlaylistSaveOutcome outcome;
    DbConnection db("playlist-save");
    if (!openPlaylistWorkingCopy(db, settings.projectFolder)) {
        outcome.commitError = QObject::tr("the playlist database %1 cannot be opened")
                                  .arg(savedPlaylistDatabase(settings.projectFolder));
        closePlaylistWorkingCopy(db, settings.projectFolder);
        return outcome;
    }
    outcome.exported = exportPlaylists(db, settings, progress, askGather);
    outcome.commitError = commitPlaylistWorkingCopy(db, settings.projectFolder);
    closePlaylistWorkingCopy(db, settings.projectFolder);
    return outcome;
}
