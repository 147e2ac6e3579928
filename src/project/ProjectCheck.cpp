/*
 * Checks a project folder for what would stop a card write or make the player play other than
 * planned. checkProject builds a ProjectChecker whose run() reads the project record first and
 * stops there when the folder is no project. Otherwise it loads the rows of the input, playlist
 * and scheduler databases into m_rows and runs the file, card-name, playlist, schedule and
 * optional card-space checks over them in that order. Each check appends CheckProblems through
 * add(), which drops repeats. The free functions turn a problem into text or a stable key, and
 * runCheckCommand parses the command line, runs the check and prints one line per problem.
 */
#include "project/ProjectCheck.h"

#include "app/Database.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ProgramFolder.h"
#include "app/RowSet.h"
#include "card/CardWrite.h"
#include "card/DiskSpace.h"
#include "media/DurationCache.h"
#include "media/JsonText.h"
#include "project/PlayerModel.h"
#include "project/ProjectFiles.h"
#include "project/ProjectLoading.h"
#include "schedule/ScheduleDb.h"
#include "schedule/ScheduleOverlaps.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTextStream>

namespace {

using Kind = CheckProblem::Kind;

// A database row that names an MP3 file for the card.
struct NamedFile {
    // The database the row came from: it says where a problem lies and tells playlist rows from
    // scheduler rows.
    QString database;
    int list = 0; // NPlaylist: the playlist, or the schedule's day
    QString alias;
    QString fileName;
    QString filePath;
    // Filled by CardRowSources::source from the alias, path and name after the row is read.
    QString source; // the file the card write copies; empty when there is none
};

// Day 0 is the schedule for every day and has its own text; days 1 to 7 take their weekday names.
QString dayText(int day) { return day == 0 ? GetString("9700018") : dayName(day); }

// An invalid start shows as "--:--", so a segment can still be named when its time cannot be read.
QString segmentText(int day, const QTime& start)
{
    return dayText(day) + " " + (start.isValid() ? start.toString("HH:mm") : QStringLiteral("--:--"));
}

// fraction(130, 128) gives "130 / 128".
QString fraction(qint64 count, qint64 limit) { return QString::number(count) + " / " + QString::number(limit); }

class ProjectChecker {
public:
    ProjectChecker(const QString& folder, DurationCache& analyses, const QString& cardPath)
        : m_folder(folder), m_analyses(analyses), m_cardPath(cardPath)
    {
    }

    // The input database is read only for a player with inputs. The playlist and scheduler
    // databases are read whenever the folder holds them, so their rows take part in the file,
    // card-name and card checks. Playlist and schedule limits are checked only for the databases
    // the player uses.
    QList<CheckProblem> run()
    {
        // A folder that is no project yields that one problem and nothing more.
        if (!readProject())
            return m_problems;
        if (m_player.hasInputs())
            readRows(kInputDatabase, "SELECT * FROM [List] ORDER BY [Pos] ASC");
        readRows(kPlaylistDatabase, "SELECT * FROM [List] ORDER BY [NPlaylist],[Pos] ASC");
        readRows(kSchedulerDatabase, "SELECT * FROM [List] ORDER BY [NPlaylist],[Pos] ASC");
        checkFiles();
        checkCardNames();
        if (m_player.databases().contains(kPlaylistDatabase))
            checkPlaylists();
        if (m_player.hasSchedule())
            checkSchedule();
        // An empty card path skips the space check.
        if (!m_cardPath.isEmpty())
            checkCard();
        return m_problems;
    }

private:
    void add(Kind kind, const QString& where, const QString& subject, const QString& detail = {})
    {
        const CheckProblem problem{kind, where, subject, detail};
        // Whole problems are compared, so the same file in many rows of one database is reported
        // once. The search is linear in the problems found so far.
        if (!m_problems.contains(problem)) // a file in many rows is named once
            m_problems.append(problem);
    }

    bool readProject()
    {
        const ProjectCheck opened = openProjectFolder(m_folder, m_project);
        // A missing folder names the project file as its subject; any other failure names the file
        // openProjectFolder reports missing.
        if (opened == ProjectCheck::NoFolder) {
            add(Kind::NotAProject, m_folder, QString(kProjectFileName));
            return false;
        }
        if (opened != ProjectCheck::Opened) {
            add(Kind::NotAProject, m_folder, missingFileName(opened));
            return false;
        }
        m_player = PlayerModel::of(m_project);
        // An unknown type is reported but the check goes on; hasInputs() is then false, so no
        // input rows are read.
        if (!m_player.isKnown())
            add(Kind::UnknownPlayer, kProjectFileName, QString::number(m_project.PlayerType));
        return true;
    }

    void readRows(const char* database, const QString& select)
    {
        const ProjectFiles files(m_folder);
        // A database the folder does not hold is skipped without a problem.
        if (!files.holds(database))
            return;
        DbConnection connection("check");
        const CardRowSources sources(m_folder);
        RowSet rows;
        // On an open or select failure the database is not added to m_readable, so checkPlaylists
        // and checkSchedule skip it.
        if (!connection.open(files.path(database)) || !rows.open(connection, select)) {
            add(Kind::DatabaseUnreadable, database, files.path(database), connection.lastError().text());
            return;
        }
        for (rows.moveFirst(); rows.hasCurrentRow(); rows.moveNext()) {
            NamedFile row{database, rows.value("NPlaylist").toInt(), rows.value("Alias").toString(),
                          rows.value("FileName").toString(), rows.value("FilePath").toString(), {}};
            row.source = sources.source(row.alias, row.filePath, row.fileName);
            m_rows.append(row);
        }
        // Marked readable only once every row has been read.
        m_readable << database;
    }

    void checkFiles()
    {
        QStringList sources;
        QSet<QString> seen;
        // Each row gives at most one outcome: an unusable card name, a missing source, or its
        // source queued once for analysis in first-seen order.
        for (const NamedFile& row : std::as_const(m_rows)) {
            if (!isUsableCardRow(row.alias, row.fileName)) {
                // The subject is the alias, or the file name when the row has no alias.
                add(Kind::CardNameNotPlain, row.database, row.alias.isEmpty() ? row.fileName : row.alias);
            } else if (row.source.isEmpty()) {
                // As the card write names a missing file: an input by its name, other rows by their path.
                add(Kind::MissingFile, row.database,
                    row.database == kInputDatabase ? row.fileName : AddBackslash(row.filePath) + row.fileName);
            } else if (!seen.contains(row.source)) {
                seen.insert(row.source);
                sources << row.source;
            }
        }
        const QList<Mp3Info> infos = m_analyses.infos(sources);
        QSet<QString> refused;
        // infos[i] is taken to belong to sources[i], so infos() must answer in the order it is
        // asked.
        for (qsizetype i = 0; i < sources.size(); ++i)
            if (!IsPlayerCompatibleMp3(infos[i]))
                refused.insert(sources[i]);
        // Every row whose source was refused is reported; add() merges the rows of one database
        // that share a source.
        for (const NamedFile& row : std::as_const(m_rows))
            if (refused.contains(row.source))
                add(Kind::RefusedFile, row.database, row.source);
        // Analyzer.mp3 is only tested to exist, not for player compatibility.
        if (m_project.Analyzer && !QFileInfo(analyzerFile()).isFile())
            add(Kind::MissingFile, kProjectFileName, analyzerFile());
    }

    QString analyzerFile() const { return AddBackslash(programFolder()) + "Analyzer.mp3"; }

    // A card name holds one file: the rows that give it may name one file in several ways.
    void checkCardNames()
    {
        // Lower-case card name to file identity. The analyzer claims "analyzer.mp3" first, so a
        // row with that alias that names another file is reported.
        QHash<QString, QString> fileOfName;
        if (m_project.Analyzer)
            fileOfName.insert(QStringLiteral("analyzer.mp3"), sameFile(analyzerFile()));
        for (const NamedFile& row : std::as_const(m_rows)) {
            if (!isUsableCardRow(row.alias, row.fileName))
                continue;
            // A row without a source is compared by its path and name, so missing files can clash
            // as well.
            const QString file = sameFile(row.source.isEmpty() ? AddBackslash(row.filePath) + row.fileName : row.source);
            const QString name = row.alias.toLower();
            const auto known = fileOfName.constFind(name);
            // For example "Jingle.mp3" and "jingle.MP3" share the key "jingle.mp3"; if their files
            // differ, the later row is reported.
            if (known == fileOfName.constEnd())
                fileOfName.insert(name, file);
            else if (*known != file)
                add(Kind::CardNameTwice, row.database, row.alias);
        }
    }

    static QString sameFile(const QString& path)
    {
        // The canonical path resolves links and dot segments but is empty for a file that does not
        // exist; the cleaned path then stands in, so two spellings of one missing file can still
        // differ.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
    }

    void checkPlaylists()
    {
        if (!m_readable.contains(kPlaylistDatabase))
            return;
        // Rows are counted per NPlaylist; a playlist without rows is never looked at.
        QMap<int, int> entries;
        for (const NamedFile& row : std::as_const(m_rows))
            if (row.database == kPlaylistDatabase)
                ++entries[row.list];
        const QSet<int> numbers = playlistNumbers();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            if (!numbers.contains(it.key()))
                add(Kind::UnknownPlaylist, kPlaylistDatabase, QString::number(it.key()));
            if (it.value() > kPlaylistLimit)
                add(Kind::PlaylistTooLong, kPlaylistDatabase, QString::number(it.key()), fraction(it.value(), kPlaylistLimit));
        }
    }

    // The playlist numbers the player's chooser reaches (the names of [HEAD] for named playlists).
    QSet<int> playlistNumbers() const
    {
        const PlaylistLayout layout = m_player.playlistLayout();
        QSet<int> numbers;
        // One playlist: its number only. Named playlists: the distinct numbers in [HEAD]; if the
        // database will not open, the set stays empty and every counted playlist is reported as
        // unknown. Otherwise each chooser item maps to its number.
        if (!layout.multi) {
            numbers.insert(kSinglePlaylist);
        } else if (layout.named()) {
            DbConnection connection("check");
            if (connection.open(ProjectFiles(m_folder).playlistDatabase()))
                for (const QVariantList& row : connection.queryRows("SELECT DISTINCT [NScheduler] FROM [HEAD]"))
                    numbers.insert(row.value(0).toInt());
        } else {
            for (int item = 0; item < chooserTexts(layout.chooser).size(); ++item)
                numbers.insert(playlistNumberForItem(layout.chooser, item));
        }
        return numbers;
    }

    void checkSchedule()
    {
        if (!m_readable.contains(kSchedulerDatabase))
            return;
        ScheduleDb db("check");
        if (!db.open(ProjectFiles(m_folder).schedulerDatabase()))
            return;
        const ScheduleForm form = m_player.scheduleForm();
        const QList<TimedSegment> segments = timedSegments(db, m_folder, m_analyses);
        QMap<int, int> segmentsOfDay, spotsOfDay;
        // Segments are counted per day from the timed segments, spots per NPlaylist from the
        // scheduler rows.
        for (const TimedSegment& segment : segments)
            ++segmentsOfDay[segment.day];
        for (const NamedFile& row : std::as_const(m_rows))
            if (row.database == kSchedulerDatabase)
                ++spotsOfDay[row.list];
        for (auto it = segmentsOfDay.cbegin(); it != segmentsOfDay.cend(); ++it) {
            // A per-weekday form allows days 1 to 7, any other form only day 0.
            const bool dayOfForm = form.perWeekday ? it.key() >= 1 && it.key() <= 7 : it.key() == 0;
            if (!dayOfForm)
                add(Kind::UnknownDay, kSchedulerDatabase, QString::number(it.key()));
            if (it.value() > form.segmentLimit)
                add(Kind::TooManySegments, kSchedulerDatabase, dayText(it.key()), fraction(it.value(), form.segmentLimit));
        }
        for (auto it = spotsOfDay.cbegin(); it != spotsOfDay.cend(); ++it)
            if (it.value() > kMaxSpotsPerDay)
                add(Kind::TooManySpots, kSchedulerDatabase, dayText(it.key()), fraction(it.value(), kMaxSpotsPerDay));
        QHash<qlonglong, TimedSegment> byId;
        for (const TimedSegment& segment : segments) {
            // Keyed by segment id so checkSpotPlaces can name a segment; a repeated id keeps the
            // last segment.
            byId.insert(segment.id, segment);
            // A start fails when it is invalid or when allowedStart would move it: a Panel segment
            // at 01:15 would become 00:15, so it is reported.
            if (!segment.start.isValid() || form.allowedStart(segment.start) != segment.start)
                add(Kind::StartNotAllowed, kSchedulerDatabase, segmentText(segment.day, segment.start));
        }
        checkSpotPlaces(db, byId);
        for (const ScheduleOverlap& overlap : findOverlaps(segments)) {
            // The next segment's day is named only when it falls on another day.
            const QString next = (overlap.nextDay != overlap.day ? dayText(overlap.nextDay) + " " : QString())
                               + overlap.nextStart.toString("HH:mm");
            add(Kind::Overlap, kSchedulerDatabase, segmentText(overlap.day, overlap.start),
                GetString("9700019") + " " + overlap.spotsEnd.toString("HH:mm:ss") + ", " + GetString("9700020") + " " + next);
        }
    }

    // Each segment's spots at places 1..n without gaps, n at most 8.
    void checkSpotPlaces(ScheduleDb& db, const QHash<qlonglong, TimedSegment>& segments)
    {
        // Per segment: the row count, the distinct places, the lowest and the highest place.
        const QList<QVariantList> places = db.connection().queryRows(
            "SELECT [IDSched],COUNT(*),COUNT(DISTINCT [Pos]),MIN([Pos]),MAX([Pos]) FROM [List] GROUP BY [IDSched]");
        for (const QVariantList& row : places) {
            const int count = row.value(1).toInt();
            // Places are 1..n without gaps or repeats exactly when the distinct count and the
            // highest place both equal the count and the lowest is 1. Places 1,2,4 have count 3
            // but highest 4; 1,1,2 have only 2 distinct; both are reported, as is any count above
            // kSpotPlaces.
            if (row.value(2).toInt() == count && row.value(3).toInt() == 1 && row.value(4).toInt() == count
                && count <= kSpotPlaces)
                continue;
            // value() returns a default-constructed TimedSegment for an id the segments lack, and
            // that segment's day and start name the problem.
            const TimedSegment segment = segments.value(row.value(0).toLongLong());
            add(Kind::SpotPlaces, kSchedulerDatabase, segmentText(segment.day, segment.start));
        }
    }

    // What the write puts on the card against the card's free space; a file the write replaces
    // gives its room back.
    void checkCard()
    {
        // Anything but an existing folder cannot be measured.
        if (!QFileInfo(m_cardPath).isDir()) {
            add(Kind::CardNotMeasured, m_cardPath, m_cardPath);
            return;
        }
        const double freeKb = GetDiskSpace(m_cardPath);
        QHash<QString, QString> copies; // card name (lower case) -> source
        // Keyed by lower-case card name, so a later entry with the same name replaces an earlier
        // one: project files first, then the analyzer, then the rows.
        for (const QString& name : cardProjectFiles(m_folder, m_player))
            copies.insert(name.toLower(), AddBackslash(m_folder) + name);
        if (m_project.Analyzer)
            copies.insert(QStringLiteral("analyzer.mp3"), analyzerFile());
        for (const NamedFile& row : std::as_const(m_rows))
            if (!row.source.isEmpty() && isUsableCardRow(row.alias, row.fileName))
                copies.insert(row.alias.toLower(), row.source);
        qint64 needed = 0;
        for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
            needed += QFileInfo(it.value()).size();
            // A file already on the card under that name, in any case, gives its size back:
            // copying 5 MB over a 3 MB file counts 2 MB.
            const QString onCard = findEntryIgnoringCase(m_cardPath, it.key());
            if (!onCard.isEmpty())
                needed -= QFileInfo(AddBackslash(m_cardPath) + onCard).size();
        }
        // Bytes become kilobytes to match GetDiskSpace. The need is rounded to the nearest
        // kilobyte for display, while the free space is cut down to a whole kilobyte.
        const double neededKb = double(needed) / 1024.0;
        if (neededKb > freeKb)
            add(Kind::CardTooSmall, m_cardPath, m_project.ProjectName,
                QString::number(qint64(neededKb + 0.5)) + " " + GetString("9700022") + ", "
                    + QString::number(qint64(freeKb)) + " " + GetString("9700023"));
    }

    QString m_folder;
    DurationCache& m_analyses;
    QString m_cardPath;
    ProjectRecord m_project;
    PlayerModel m_player;
    QList<NamedFile> m_rows;
    QSet<QString> m_readable;
    QList<CheckProblem> m_problems;
};

const char* messageCode(Kind kind)
{
    // Each kind has its own message code for GetString; the empty code after the switch is for a
    // value outside the enum.
    switch (kind) {
    case Kind::NotAProject: return "9700001";
    case Kind::UnknownPlayer: return "9700002";
    case Kind::DatabaseUnreadable: return "9700003";
    case Kind::MissingFile: return "9700004";
    case Kind::RefusedFile: return "9700005";
    case Kind::CardNameNotPlain: return "9700006";
    case Kind::CardNameTwice: return "9700007";
    case Kind::PlaylistTooLong: return "9700008";
    case Kind::UnknownPlaylist: return "9700009";
    case Kind::UnknownDay: return "9700010";
    case Kind::TooManySegments: return "9700011";
    case Kind::TooManySpots: return "9700012";
    case Kind::SpotPlaces: return "9700013";
    case Kind::StartNotAllowed: return "9700014";
    case Kind::Overlap: return "9700015";
    case Kind::CardNotMeasured: return "9700016";
    case Kind::CardTooSmall: return "9700017";
    }
    return "";
}

void appendField(std::string& out, const char* key, const QString& value)
{
    // Writes a leading comma, so another field must already be open. The key goes in without
    // escaping, and only the value passes through appendJsonString.
    out += ",\"";
    out += key;
    out += "\":";
    appendJsonString(out, value.toStdString());
}

} // namespace

QList<CheckProblem> checkProject(const QString& folder, DurationCache& analyses, const QString& cardPath)
{
    return ProjectChecker(folder, analyses, cardPath).run();
}

QString describeCheckProblem(const CheckProblem& problem)
{
    // The text reads "where: message", then ": subject" and " (detail)" when they are present.
    QString text = problem.where + ": " + GetString(messageCode(problem.kind));
    if (!problem.subject.isEmpty())
        text += ": " + problem.subject;
    if (!problem.detail.isEmpty())
        text += " (" + problem.detail + ")";
    return text;
}

const char* checkProblemKey(CheckProblem::Kind kind)
{
    // These keys do not depend on the chosen language, unlike the message text.
    switch (kind) {
    case Kind::NotAProject: return "not-a-project";
    case Kind::UnknownPlayer: return "unknown-player";
    case Kind::DatabaseUnreadable: return "database-unreadable";
    case Kind::MissingFile: return "missing-file";
    case Kind::RefusedFile: return "refused-file";
    case Kind::CardNameNotPlain: return "card-name-not-plain";
    case Kind::CardNameTwice: return "card-name-twice";
    case Kind::PlaylistTooLong: return "playlist-too-long";
    case Kind::UnknownPlaylist: return "unknown-playlist";
    case Kind::UnknownDay: return "unknown-day";
    case Kind::TooManySegments: return "too-many-segments";
    case Kind::TooManySpots: return "too-many-spots";
    case Kind::SpotPlaces: return "spot-places";
    case Kind::StartNotAllowed: return "start-not-allowed";
    case Kind::Overlap: return "overlap";
    case Kind::CardNotMeasured: return "card-not-measured";
    case Kind::CardTooSmall: return "card-too-small";
    }
    return "";
}

int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const char* usage = "usage: orvel check PROJECT_FOLDER [--card CARD_FOLDER] [--json]";
    QString project, card;
    bool json = false, withCard = false;
    // --json may come anywhere, and --card takes the next argument once. A second --card, a --card
    // at the end, any other dash argument, an empty argument or a second folder prints the usage
    // and returns 2.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--card" && i + 1 < args.size() && !withCard) {
            withCard = true;
            card = args[++i];
        } else if (args[i].startsWith('-') || !project.isEmpty() || args[i].isEmpty()) {
            err << usage << '\n';
            return 2;
        } else {
            project = args[i];
        }
    }
    if (project.isEmpty()) {
        err << usage << '\n';
        return 2;
    }
    // card stays null without --card, so only the project is tested then.
    for (const QString& folder : {project, card}) {
        if (!folder.isNull() && !QFileInfo(folder).isDir()) {
            err << "orvel check: " << folder << " is not a folder\n" << usage << '\n';
            return 2;
        }
    }
    // The language is chosen before any message is looked up.
    chooseLanguage();
    // Absolute, cleaned paths, so the problems name whole folders.
    const QString projectFolder = QDir::cleanPath(QFileInfo(project).absoluteFilePath());
    const QString cardFolder = withCard ? QDir::cleanPath(QFileInfo(card).absoluteFilePath()) : QString();
    const QList<CheckProblem> problems = checkProject(projectFolder, DurationCache::shared(), cardFolder);
    for (const CheckProblem& problem : problems) {
        if (json) {
            std::string line = "{\"kind\":";
            appendJsonString(line, checkProblemKey(problem.kind));
            appendField(line, "where", problem.where);
            appendField(line, "subject", problem.subject);
            appendField(line, "detail", problem.detail);
            appendField(line, "message", describeCheckProblem(problem));
            out << QString::fromStdString(line) << "}\n";
        } else {
            out << "orvel check: " << describeCheckProblem(problem) << '\n';
        }
    }
    // In JSON mode a clean project prints nothing at all.
    if (problems.isEmpty() && !json)
        out << GetString("9700021") << '\n';
    out.flush();
    // 0 when nothing was found, 1 when there are problems; bad usage has already returned 2.
    return problems.isEmpty() ? 0 : 1;
}
