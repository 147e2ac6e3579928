/*
 * Runs the schedule save in a fixed order on an open ScheduleDb: report, renumbering, card names,
 * reading the rows, writing the schedule files, optional gathering, and the commit. The order
 * matters: renumbering and aliases must be in the database before readExportRows, so that the rows
 * carry places 1..n and card names. Each step that fails adds a problem to one OperationReport
 * instead of stopping the save, and only the final commit decides between Failed and Incomplete.
 */
#include "schedule/ScheduleExport.h"

#include "app/Operation.h"

#include "app/Database.h"
#include "app/Language.h"
#include "app/RowSet.h"
#include "app/TextFile.h"
#include "app/ProgressWindow.h"
#include "project/FileNames.h"
#include "project/ProjectFiles.h"
#include "report/ScheduleReport.h"
#include "media/DurationCache.h"
#include "schedule/ScheduleDb.h"
#include "schedule/ScheduleOverlaps.h"

#include <algorithm>

namespace {

// One step for each setOperazione/Step pair in exportSchedule.
constexpr int kExportSteps = 5;

// An unreadable start time is written as 00:00.
QString hoursAndMinutes(const QTime& time) { return time.isValid() ? time.toString("HH:mm") : QStringLiteral("00:00"); }

// The file counter n/m of the progress window, advanced once per row walked.
void countRows(ProgressWindow& progress, qsizetype rows)
{
    // Zero rows leaves the counter at 0/0.
    progress.TotFile = int(rows);
    progress.IndiceFile = 0;
    for (qsizetype i = 0; i < rows; ++i)
        progress.IncrementaContatoreFile();
}

void gatherFiles(ScheduleDb& db, const ScheduleExportOptions& options, const QList<ExportRow>& rows,
                 OperationHost& host, OperationReport& report)
{
    ProgressWindow& progress = host.progress();
    countRows(progress, rows.size());
    QList<GatherFile> files;
    for (const ExportRow& row : rows)
        files.append({row.fileName, row.filePath});
    const GatherPlan plan = planGathering(options.projectFolder, files);
    for (const QString& file : plan.keptInPlace())
        report.add(OperationProblem::Kind::KeptInPlace, file);
    // The progress window is hidden while the copy runs and shown again afterwards.
    progress.setShown(false);
    const CopyOutcome copied = plan.copy(host);
    for (const CopyFailure& failure : plan.notCopied(copied))
        report.add(OperationProblem::Kind::NotCopied, failure.source, failure.reason);
    progress.setShown(true);

    // AddBackslash gives the trailing separator that setSpot stores, so the new FilePath matches
    // paths written elsewhere.
    const QString projectDir = AddBackslash(options.projectFolder);
    DbConnection& connection = db.connection();
    ScheduleTransaction transaction(connection);
    // Only files now in the project folder are repointed, matched by name and old folder, all in
    // one transaction.
    for (const GatherFile& file : plan.inProjectFolder(copied))
        connection.execute("UPDATE [List] SET [FilePath]=? WHERE [FileName]=? AND [FilePath]=?",
                           {projectDir, file.fileName, file.folder});
    transaction.commit();
}

} // namespace

// Four digits at least; rightJustified does not truncate, so 10000 gives "FILE10000.mp3".
QString scheduleAlias(int number) { return "FILE" + QString::number(number).rightJustified(4, '0') + ".mp3"; }

bool assignAliases(DbConnection& db)
{
    ScheduleTransaction transaction(db);
    // Every alias is cleared first, so a pair that no longer occurs keeps no stale name and rows
    // without a file name stay null.
    bool ok = db.execute("UPDATE [List] SET Alias=NULL");
    RowSet rows;
    // Each step runs even after an earlier failure; ok only gathers the results.
    ok = rows.open(db, "SELECT DISTINCT [FileName],[FilePath] FROM [List] WHERE [FileName] IS NOT NULL") && ok;
    struct Pair {
        QVariant fileName;
        QVariant filePath;
    };
    QList<Pair> pairs;
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext())
        pairs.append({rows.value("FileName"), rows.value("FilePath")});
    // File names in ascending order without regard to case; the exact name, then the folder, only
    // settle the order of names that compare equal that way.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        const QString nameA = a.fileName.toString();
        const QString nameB = b.fileName.toString();
        if (const int order = nameA.compare(nameB, Qt::CaseInsensitive); order != 0)
            return order < 0;
        // Example: "b.mp3", "a.mp3" and "A.mp3" sort as "A.mp3", "a.mp3", "b.mp3", since 'A' sorts
        // before 'a', and get FILE0001 to FILE0003.
        return std::pair(nameA, a.filePath.toString()) < std::pair(nameB, b.filePath.toString());
    });
    int number = 0;
    // Every row of a pair, in any segment or day, gets the same name, so a file used many times
    // becomes one card file.
    for (const Pair& pair : pairs)
        ok = db.execute("UPDATE [List] SET Alias=? WHERE [Filename]=? AND [FilePath]=?",
                        {scheduleAlias(++number), pair.fileName, pair.filePath})
          && ok;
    return transaction.commit() && ok;
}

QList<ExportRow> readExportRows(DbConnection& db)
{
    RowSet rows;
    QList<ExportRow> result;
    // The inner join leaves out spots whose segment no longer exists.
    if (!rows.open(db, "SELECT [HEAD].[StartTime],[List].[NPlaylist],[List].[IDSched],[List].[Pos],[List].[FileName],"
                       "[List].[FilePath],[List].[Alias] FROM [List] INNER JOIN [HEAD] ON [HEAD].[ID]=[LIST].[IDSched] "
                       "ORDER BY [List].[NPlaylist],[HEAD].[StartTime],[List].[IDSched],[List].[Pos] ASC"))
        return result;
    result.reserve(rows.count());
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext())
        result.append({timeFromDb(rows.value("StartTime")), rows.value("NPlaylist").toInt(),
                       rows.value("IDSched").toLongLong(), rows.value("Pos").toInt(), rows.value("FileName").toString(),
                       rows.value("FilePath").toString(), rows.value("Alias").toString()});
    return result;
}

QStringList scheduleFileNames(const ScheduleForm& form)
{
    if (!form.perWeekday)
        return {"PALIN.TXT"};
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names << QString::number(day) + ".pal";
    return names;
}

QMap<QString, QStringList> scheduleFileLines(const QList<ExportRow>& rows, const ScheduleForm& form)
{
    const QStringList files = scheduleFileNames(form);
    // The file of a day: per weekday the weekday's own file, else PALIN.TXT for day 0. The editor
    // never makes segments of a day that the form does not have; such rows go nowhere.
    const auto fileOfDay = [&](int day) -> QString {
        if (form.perWeekday)
            return day >= 1 && day <= 7 ? files[day - 1] : QString();
        return day == 0 ? files.first() : QString();
    };

    QMap<QString, QStringList> lines;
    // operator[] inserts an empty list, so every file of the form is present and written even when
    // no segment falls on its day.
    for (const QString& file : files)
        lines[file];
    QString buffer;
    int bufferDay = 0;
    // Segment IDs are positive, so the first row's flush finds the buffer empty and adds nothing.
    qlonglong previousSegment = 0;
    const auto flush = [&] {
        const QString file = fileOfDay(bufferDay);
        if (!buffer.isEmpty() && !file.isEmpty())
            lines[file] << buffer;
        buffer.clear();
    };
    for (const ExportRow& row : rows) {
        if (row.segment != previousSegment)
            flush();
        previousSegment = row.segment;
        // A segment's first spot starts its line with the start time and fixes the day that the
        // line is filed under.
        if (buffer.isEmpty()) {
            bufferDay = row.day;
            buffer = hoursAndMinutes(row.startTime);
        }
        // Example: spots FILE0001.mp3 and FILE0003.mp3 at 08:00 give
        // "08:00\tFILE0001\t\tFILE0003\t".
        buffer += "\t" + cardStem(row.alias) + "\t";
    }
    // The last segment has no following row to trigger its flush.
    flush();
    return lines;
}

QStringList writeScheduleFiles(const QString& projectFolder, const ScheduleForm& form, const QList<ExportRow>& rows)
{
    QStringList unwritten;
    const QMap<QString, QStringList> files = scheduleFileLines(rows, form);
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        // A failed file does not stop the remaining ones from being written.
        if (!writeLinesAtomically(ProjectFiles(projectFolder).path(file.key()), file.value()))
            unwritten << file.key();
    }
    return unwritten;
}

OperationReport exportSchedule(ScheduleDb& db, const ScheduleExportOptions& options, OperationHost& host)
{
    OperationReport report;
    ProgressWindow& progress = host.progress();
    DbConnection& connection = db.connection();

    progress.setOperazione(GetString("0140030"));
    progress.ProgMax = kExportSteps;
    progress.setShown(true);
    progress.Step(0, false);
    const QList<ScheduleOverlap> overlaps = scheduleOverlaps(db, options.projectFolder, DurationCache::shared());
    // The page uses the spot places as they are before renumbering, and a page that fails does not
    // stop the save.
    if (WriteScheduleReport(connection, options.projectFolder, options.form, kScheduleReportName, GetString("0140029"),
                            overlaps)
            .isEmpty())
        report.add(OperationProblem::Kind::NotWritten, QString(kScheduleReportName) + ".htm");

    progress.setOperazione(GetString("0140031"));
    progress.Step(0, false);
    db.RenumberSpots(-1);

    progress.setOperazione(GetString("0140032"));
    progress.Step(0, false);
    const bool aliased = assignAliases(connection);

    progress.setOperazione(GetString("0140033"));
    progress.Step(0, false);
    const QList<ExportRow> rows = readExportRows(connection);
    countRows(progress, rows.size());
    // Without card names the files would send the player to files that are not on the card.
    const QStringList unwritten =
        aliased ? writeScheduleFiles(options.projectFolder, options.form, rows) : scheduleFileNames(options.form);
    for (const QString& file : unwritten)
        report.add(OperationProblem::Kind::NotWritten, file);

    progress.setOperazione(GetString("0140034"));
    progress.Step(0, false);
    bool gather = false;
    // The question is asked only when there are spots to gather.
    if (!rows.isEmpty()) {
        progress.setShown(false);
        gather = host.askYesNo(GetString("0140035"), GetString("0140036") + "\r\n" + GetString("0140037"));
        progress.setShown(true);
    }
    if (gather)
        gatherFiles(db, options, rows, host, report);

    // The commit comes last, so aliases and gathered paths go into scheduler.mdb; Failed takes
    // precedence over Incomplete.
    if (!db.commitWorkingCopy())
        report.status = OperationReport::Status::Failed;
    else if (!report.problems.isEmpty())
        report.status = OperationReport::Status::Incomplete;
    return report;
}

OperationReport exportProjectSchedule(const ScheduleExportOptions& options, OperationHost& host)
{
    ScheduleDb db("schedule export");
    if (!db.openWorkingCopy(options.projectFolder))
        return {OperationReport::Status::Failed, {}};
    const OperationReport report = exportSchedule(db, options, host);
    // The copy is removed whatever the result, after commitWorkingCopy() has closed the
    // connection.
    db.discardWorkingCopy();
    return report;
}
