#include "card/CardWrite.h"

#include "app/Database.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/ProgramFolder.h"
#include "app/RowSet.h"
#include "app/Operation.h"
#include "card/FileCopy.h"
#include "card/DiskSpace.h"
#include "app/ProgressWindow.h"
#include "project/FileNames.h"
#include "project/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kListedProblems = 15;

QString crlf() { return QStringLiteral("\r\n"); }

// The regular files of the folder's root whose names match `pattern`, without regard to case.
QStringList filesMatching(const QString& folder, const QString& pattern)
{
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

// A line of the diagnostic log, when the log is on.
void logLine(const QString& text)
{
    if (AppSettings.DebugLogging)
        WriteLog(text);
}

bool isLocalPlaylistFile(const QString& name) { return name.endsWith("_LOCAL_.m3u", Qt::CaseInsensitive); }

// Appends the line "test" to the card's test.txt (made when missing, never its folder): empty
// text when that worked, else the system's reason.
QString appendProbeLine(const QString& path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (file < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const QByteArray line = "test\r\n";
    const ssize_t written = ::write(file, line.constData(), size_t(line.size()));
    int error = written < 0 ? errno : written < line.size() ? ENOSPC : 0;
    if (::close(file) != 0 && !error)
        error = errno;
    return error ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

class CardWriter {
public:
    CardWriter(const CardWriteRequest& request, OperationHost& host)
        : m_request(request), m_host(host), m_progress(host.progress()), m_card(request.cardPath)
    {
    }

    CardWriteOutcome run();

private:
    bool probe();
    void copyDatabases();
    void copyProjectFiles();
    void copyPlaylistAndScheduleFiles();
    void copyReport();
    void planAnalyzer();
    bool planInputFiles();
    bool planRowFiles(const char* database, const QString& select);
    // The MP3 files of the inputs, the playlists and the schedules; false when one is missing.
    bool planAllMp3Files();
    void copyPlannedMp3Files() { copyNow(m_mp3Files); }
    void flushCard();
    CardWriteOutcome finish();
    void stopForMissingFile(const QString& path);

    // The project folder's entry of that name, in any case.
    QString projectPath(const QString& name) const { return ProjectFiles(m_request.projectFolder).path(name); }
    // The card's own entry of that name when it has one in another case, so a card folder on a
    // case-sensitive file system does not end up with two spellings of one file.
    QString cardPath(const QString& name) const
    {
        const QString existing = findEntryIgnoringCase(m_request.cardPath, name);
        return AddBackslash(m_request.cardPath) + (existing.isEmpty() ? name : existing);
    }
    // Copies the project folder's file `name` (any case) to `cardName`; a missing file counts as
    // a failure when `required`.
    void copyFixedFile(const QString& name, const QString& cardName, bool required);
    void copyNow(const QList<CopyPair>& pairs);
    void notOnCard(const QString& destination, const QString& reason);
    // The card is gone: the write copies nothing more, and what it copied went with the card.
    void cardWentAway(const QString& reason);
    void plan(const QString& source, const QString& cardName);
    void leaveOut(const QString& database, const QString& name, const QString& reason);
    void setStep(const QString& code, bool advance);

    const CardWriteRequest& m_request;
    OperationHost& m_host;
    ProgressWindow& m_progress;
    CardWriteOutcome m_outcome;
    QList<CopyPair> m_mp3Files;
    const CardRoot m_card;
    QString m_cardGone;      // why the card went away during the write; empty while it is there
    QStringList m_copied;    // the card files written so far
};

void CardWriter::setStep(const QString& code, bool advance)
{
    m_progress.setOperazione(GetString(code));
    if (advance)
        m_progress.Step(0, false);
}

bool CardWriter::probe()
{
    const QString probeFile = AddBackslash(m_request.cardPath) + "test.txt";
    const QString error = appendProbeLine(probeFile);
    yieldToEvents();
    if (!error.isEmpty()) {
        QFile::remove(probeFile);
        m_outcome.problems.append({AddBackslash(m_request.cardPath), error});
        m_host.notice(GetString("0040037"), GetString("0040048") + ". " + GetString("0040049"),
                          GetString("0140022"));
        return false;
    }
    QFile::remove(probeFile);
    yieldToEvents();
    return true;
}

void CardWriter::copyNow(const QList<CopyPair>& pairs)
{
    if (!m_cardGone.isEmpty()) {
        for (const CopyPair& pair : pairs)
            notOnCard(pair.destination, m_cardGone);
        return;
    }
    if (pairs.isEmpty())
        return;
    const CopyOutcome copied = CopyFilePairs(pairs, m_card, m_host);
    m_copied << copied.copied;
    if (!copied.cardGone.isEmpty())
        cardWentAway(copied.cardGone);
    for (const CopyFailure& failure : copied.failures) {
        notOnCard(failure.destination, failure.reason);
        logLine("Card write: " + failure.source + " -> " + failure.destination + ": " + failure.reason);
    }
}

void CardWriter::notOnCard(const QString& destination, const QString& reason)
{
    m_outcome.problems.append({ExtractFileName(destination), reason});
}

void CardWriter::cardWentAway(const QString& reason)
{
    m_cardGone = reason;
    logLine("Card write: the card " + m_request.cardPath + " has gone: " + reason);
    for (const QString& destination : std::exchange(m_copied, {}))
        notOnCard(destination, reason);
}

void CardWriter::copyFixedFile(const QString& name, const QString& cardName, bool required)
{
    const QString source = projectPath(name);
    if (!QFileInfo(source).isFile()) {
        if (required)
            m_outcome.problems.append({cardName, QObject::tr("the project folder holds no such file")});
        return;
    }
    copyNow({{source, cardPath(cardName)}});
}

void CardWriter::copyDatabases()
{
    if (m_request.releaseInputDatabase)
        m_request.releaseInputDatabase();
    setStep("0070014", false);
    for (const char* database : {kInputDatabase, kPlaylistDatabase, kSchedulerDatabase})
        copyFixedFile(database, database, false);
    if (m_request.reacquireInputDatabase)
        m_request.reacquireInputDatabase();
}

void CardWriter::copyProjectFiles()
{
    setStep("0070015", true);
    copyFixedFile(kDeviceFileName, kDeviceFileName, true);
    copyFixedFile(kProjectFileName, kProjectFileName, true);
}

void CardWriter::copyPlaylistAndScheduleFiles()
{
    setStep("0070016", true);
    const bool withoutLocalPlaylists = m_request.player.leavesLocalPlaylistsOffCard();
    QList<CopyPair> playlists;
    for (const QString& name : filesMatching(m_request.projectFolder, "*.m3u"))
        if (!(withoutLocalPlaylists && isLocalPlaylistFile(name)))
            playlists.append({projectPath(name), cardPath(name)});
    copyNow(playlists);
    if (withoutLocalPlaylists && m_cardGone.isEmpty()) {
        for (const QString& name : filesMatching(m_request.cardPath, "*_LOCAL_.m3u")) {
            QFile file(AddBackslash(m_request.cardPath) + name);
            if (!file.remove())
                m_outcome.problems.append({name, file.errorString()});
        }
    }
    copyFixedFile("PALIN.TXT", "PALIN.TXT", false);
    QList<CopyPair> schedules;
    for (const QString& name : filesMatching(m_request.projectFolder, "*.pal"))
        schedules.append({projectPath(name), cardPath(name)});
    copyNow(schedules);
}

void CardWriter::copyReport()
{
    setStep("0070017", true);
    QList<CopyPair> report;
    for (const char* pattern : {"*.htm", "*.jpg", "*.gif"})
        for (const QString& name : filesMatching(m_request.projectFolder, pattern))
            report.append({projectPath(name), cardPath(name)});
    copyNow(report);
}

void CardWriter::plan(const QString& source, const QString& cardName)
{
    const QString destination = cardPath(cardName);
    for (const CopyPair& planned : m_mp3Files)
        if (planned.source.compare(source, Qt::CaseInsensitive) == 0
            && planned.destination.compare(destination, Qt::CaseInsensitive) == 0)
            return;
    m_mp3Files.append({source, destination});
}

void CardWriter::leaveOut(const QString& database, const QString& name, const QString& reason)
{
    m_outcome.problems.append({database + ": " + name, reason, true});
    logLine("Card write: row of " + database + " left out: " + name + " (" + reason + ")");
}

void CardWriter::planAnalyzer()
{
    setStep("0070013", true);
    if (m_request.analyzer)
        plan(AddBackslash(m_request.programFolder) + "Analyzer.mp3", "Analyzer.mp3");
}

bool CardWriter::planInputFiles()
{
    if (!m_request.player.hasInputs())
        return true;
    // Each association has a card name of its own: a file used by two combinations goes to the
    // card twice, once under each name.
    return planRowFiles(kInputDatabase, "SELECT * FROM [List] ORDER BY [Pos] ASC");
}

bool CardWriter::planRowFiles(const char* database, const QString& select)
{
    if (!ProjectFiles(m_request.projectFolder).holds(database))
        return true;
    // A database that cannot be read names files that would be missing from the card unseen.
    const QString file = projectPath(database);
    DbConnection connection("card-write");
    const CardRowSources sources(m_request.projectFolder);
    RowSet rows;
    if (!connection.open(file) || !rows.open(connection, select)) {
        m_outcome.problems.append({ExtractFileName(file), connection.lastError().text(), true});
        return true;
    }
    for (rows.moveFirst(); rows.hasCurrentRow(); rows.moveNext()) {
        const QString alias = rows.value("Alias").toString();
        const QString fileName = rows.value("FileName").toString();
        if (!isUsableCardRow(alias, fileName)) {
            leaveOut(database, alias.isEmpty() ? fileName : alias,
                     QObject::tr("the card name or the file name is not a plain file name"));
            continue;
        }
        const QString source = sources.source(alias, rows.value("FilePath").toString(), fileName);
        if (source.isEmpty()) {
            // An input association is named by its file name, a playlist or schedule row by its path.
            const bool inputRow = QString(database) == kInputDatabase;
            stopForMissingFile(inputRow ? fileName : AddBackslash(rows.value("FilePath").toString()) + fileName);
            return false;
        }
        plan(source, alias);
        yieldToEvents();
    }
    return true;
}

bool CardWriter::planAllMp3Files()
{
    const QString everyRow = "SELECT * FROM [List] ORDER BY [NPlaylist],[Pos] ASC";
    if (!planInputFiles())
        return false;
    m_progress.Step(0, false);
    if (!planRowFiles(kPlaylistDatabase, everyRow))
        return false;
    m_progress.Step(0, false);
    return planRowFiles(kSchedulerDatabase, everyRow);
}

void CardWriter::stopForMissingFile(const QString& path)
{
    m_progress.setShown(false);
    m_outcome.status = CardWriteStatus::MissingFile;
    m_outcome.missingFile = path;
    m_host.notice(GetString("0070009"), GetString("0070019") + ":" + crlf() + path, GetString("0140022"), TextTone::Attention);
}

void CardWriter::flushCard()
{
    if (!m_cardGone.isEmpty())
        return;
    const QString error = flushFileSystem(m_request.cardPath);
    // A card that went away after the last copy took the files with it, flushed or not.
    if (const QString gone = m_card.goneBecause(); !gone.isEmpty())
        cardWentAway(gone);
    else if (!error.isEmpty())
        m_outcome.problems.append({AddBackslash(m_request.cardPath), error});
}

CardWriteOutcome CardWriter::finish()
{
    if (!m_outcome.problems.isEmpty()) {
        if (m_outcome.status == CardWriteStatus::Written)
            m_outcome.status = CardWriteStatus::Incomplete;
        QStringList notWritten, leftOut;
        for (const CardWriteProblem& problem : m_outcome.problems) {
            if (problem.rowLeftOut)
                leftOut << problem.name;
            else
                notWritten << problem.name + ": " + problem.reason;
        }
        const auto listed = [](QStringList names) {
            if (names.size() > kListedProblems)
                names = names.mid(0, kListedProblems) << "...";
            return names.join(crlf());
        };
        QStringList parts;
        if (!notWritten.isEmpty())
            parts << GetString("0070021") + ":" + crlf() + listed(notWritten);
        if (!leftOut.isEmpty())
            parts << GetString("0070022") + ":" + crlf() + listed(leftOut);
        if (!notWritten.isEmpty())
            parts << GetString("0040049");
        m_host.notice(GetString("0070020"), parts.join(crlf() + crlf()), GetString("0140022"), TextTone::Attention);
    } else if (m_outcome.status == CardWriteStatus::MissingFile) {
        // the missing-file notice has been shown
    } else if (m_host.cancelled()) {
        m_outcome.status = CardWriteStatus::Cancelled;
        m_host.notice(GetString("0070005"), GetString("0070007"), GetString("0140022"), TextTone::Attention);
    } else {
        m_host.notice(GetString("0070023"), GetString("0070024"), GetString("0140022"));
    }
    return m_outcome;
}

CardWriteOutcome CardWriter::run()
{
    m_host.resetCancel();
    if (!probe()) {
        m_outcome.status = CardWriteStatus::NotWritable;
        return m_outcome;
    }
    {
        HostBusy busy(m_host);
        m_progress.setOperazione(GetString("0070002"));
        m_progress.ProgMax = 7;
        m_progress.setShown(true);
        m_progress.Progresso(1);
        copyDatabases();
        copyProjectFiles();
        copyPlaylistAndScheduleFiles();
        copyReport();
        planAnalyzer();
        const bool planned = planAllMp3Files();
        m_progress.setShown(false);
        if (planned)
            copyPlannedMp3Files();
        flushCard();
    }
    yieldToEvents();
    return finish();
}

} // namespace

CardWriteRequest CardWriteRequest::forProject(const ProjectRecord& project, const QString& cardPath)
{
    CardWriteRequest request;
    request.projectFolder = project.ProjectFolder;
    request.cardPath = cardPath;
    request.player = PlayerModel::of(project);
    request.analyzer = project.Analyzer;
    request.programFolder = ::programFolder();
    return request;
}

bool isUsableCardRow(const QString& alias, const QString& fileName)
{
    // Every card name a row can have is an MP3 name: a row naming Config.txt or a database would
    // put its audio over that file of the card.
    return isMp3Name(alias) && isPlainFileName(alias) && isPlainFileName(fileName);
}

QStringList cardProjectFiles(const QString& projectFolder, const PlayerModel& player)
{
    const ProjectFiles files(projectFolder);
    QStringList names;
    for (const char* name : {kInputDatabase, kPlaylistDatabase, kSchedulerDatabase, kDeviceFileName, kProjectFileName})
        if (files.holds(name))
            names << ExtractFileName(files.path(name));
    for (const QString& name : filesMatching(projectFolder, "*.m3u"))
        if (!(player.leavesLocalPlaylistsOffCard() && isLocalPlaylistFile(name)))
            names << name;
    if (files.holds("PALIN.TXT"))
        names << ExtractFileName(files.path("PALIN.TXT"));
    for (const char* pattern : {"*.pal", "*.htm", "*.jpg", "*.gif"})
        names << filesMatching(projectFolder, pattern);
    return names;
}

CardRowSources::CardRowSources(const QString& projectFolder) : m_folder(projectFolder)
{
    const QStringList entries =
        QDir(projectFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        m_entries[entry.toLower()] << entry;
}

QString CardRowSources::inProjectFolder(const QString& name) const
{
    const QStringList entries = m_entries.value(name.toLower());
    return AddBackslash(m_folder) + (entries.isEmpty() || entries.contains(name) ? name : entries.first());
}

QString CardRowSources::source(const QString& alias, const QString& filePath, const QString& fileName) const
{
    // A project read back from a card holds its files under their card names, or, for the
    // inputs, under their own names again once the editor has opened it; a saved project may hold
    // copies of the input files under their own names.
    QStringList candidates;
    if (!alias.isEmpty())
        candidates << inProjectFolder(alias);
    if (!fileName.isEmpty())
        candidates << AddBackslash(filePath) + fileName << inProjectFolder(fileName);
    for (const QString& candidate : candidates)
        if (!ExtractFileName(candidate).isEmpty() && QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

OperationReport CardWriteOutcome::report() const
{
    using S = OperationReport::Status;
    OperationReport report;
    switch (status) {
    case CardWriteStatus::Written: report.status = S::Done; break;
    case CardWriteStatus::Cancelled: report.status = S::Cancelled; break;
    case CardWriteStatus::Incomplete: report.status = S::Incomplete; break;
    case CardWriteStatus::NotWritable:
    case CardWriteStatus::MissingFile: report.status = S::Failed; break;
    }
    if (!missingFile.isEmpty())
        report.add(OperationProblem::Kind::Missing, missingFile);
    for (const CardWriteProblem& problem : problems)
        report.add(problem.rowLeftOut ? OperationProblem::Kind::RowLeftOut : OperationProblem::Kind::NotCopied,
                   problem.name, problem.reason);
    return report;
}

CardWriteOutcome writeCard(const CardWriteRequest& request, OperationHost& host)
{
    return CardWriter(request, host).run();
}
