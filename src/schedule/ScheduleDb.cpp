/*
 * Wraps one DbConnection on a schedule database, which is either a project's working copy or a
 * file opened directly. m_projectFolder tells which it is, and workingCopy() rebuilds the
 * WorkingCopy helper from it on every call. Readings either return a SqlStatement for a RowSet to
 * open or query a single value. Writings run bound statements, and the steps that must stand or
 * fall together run inside a ScheduleTransaction. RenumberSpots keeps each segment's places
 * contiguous after a spot is removed or moved.
 */
#include "schedule/ScheduleDb.h"

#include "app/Helpers.h"
#include "app/ProgramFolder.h"
#include "app/RowSet.h"
#include "app/WorkingCopy.h"
#include "project/ProjectFolder.h"

#include <QFileInfo>

namespace {

// ",(SELECT [Filename] FROM [List] WHERE [NPlaylist]=<day> AND Pos=k AND IDSched=[HEAD].ID LIMIT 1) AS Spotk"
// for k = 1..8; `day` is a placeholder ("?") or a column.
QString spotColumns(const QString& day)
{
    // Each place is a correlated sub-select, so the caller must bind the day once per place when
    // `day` is "?".
    QString columns;
    for (int k = 1; k <= kSpotPlaces; ++k)
        columns += ",(SELECT [Filename] FROM [List] WHERE [NPlaylist]=" + day + " AND Pos=" + QString::number(k)
                 + " AND IDSched=[HEAD].ID LIMIT 1) AS Spot" + QString::number(k);
    return columns;
}

// A null or non-numeric value gives 0, which callers read as "no row".
qlonglong toId(const QVariant& value)
{
    bool ok = false;
    const qlonglong id = value.toLongLong(&ok);
    return ok ? id : 0;
}

} // namespace

ScheduleDb::ScheduleDb(const QString& connectionPurpose) : m_db(connectionPurpose) {}

ScheduleDb::~ScheduleDb() { m_db.close(); }

WorkingCopy ScheduleDb::workingCopy()
{
    // After discardWorkingCopy() or open(), the helper gets empty paths for both files.
    if (m_projectFolder.isEmpty())
        return WorkingCopy(m_db, {}, {});
    const ProjectFiles files(m_projectFolder);
    return WorkingCopy(m_db, files.schedulerDatabase(), files.workingSchedulerDatabase());
}

bool ScheduleDb::openWorkingCopy(const QString& projectFolder)
{
    m_db.close();
    // A path that is not an existing directory leaves the folder empty, so a later commit or
    // discard has no project files to act on.
    m_projectFolder = QFileInfo(projectFolder).isDir() ? projectFolder : QString();
    return workingCopy().open(programPath(kSourceDatabase));
}

bool ScheduleDb::reopen() { return workingCopy().reopen(); }

// commit() gives the error text, and empty text means the copy was put in place.
bool ScheduleDb::commitWorkingCopy() { return workingCopy().commit().isEmpty(); }

void ScheduleDb::discardWorkingCopy()
{
    workingCopy().discard();
    // Discarding again (an editor's session when the editor is finally deleted) must not delete the
    // working copy that a newer editor of the same project has made since.
    m_projectFolder.clear();
}

bool ScheduleDb::open(const QString& file)
{
    // A directly opened file is not a working copy, so later commit or discard calls must not
    // reach a project's files.
    m_projectFolder.clear();
    return m_db.open(file);
}

void ScheduleDb::close() { m_db.close(); }

// ---- readings ----

SqlStatement ScheduleDb::segmentGrid(int day)
{
    QVariantList values;
    for (int k = 1; k <= kSpotPlaces; ++k)
        values << day;
    // Eight copies of the day for the sub-selects in the column list, then one for the WHERE, in
    // placeholder order; e.g. day 2 binds nine 2s.
    values << day;
    return {"SELECT [HEAD].ID,[HEAD].[StartTime]" + spotColumns("?")
                + " FROM [HEAD] WHERE [NScheduler]=? ORDER BY [StartTime] ASC",
            values};
}

SqlStatement ScheduleDb::reportSegments()
{
    // The same rows as one sub-select per place, in one pass: the engine matches the spots to their
    // segments through an index of its own instead of reading [List] eight times per segment.
    QString places;
    // MAX picks the one non-null file name of each place; if two spots share a place, the greater
    // name is kept.
    for (int k = 1; k <= kSpotPlaces; ++k)
        places += ",MAX(CASE WHEN [List].[Pos]=" + QString::number(k) + " THEN [List].[FileName] END) AS Spot"
                + QString::number(k);
    // The LEFT JOIN keeps segments without spots, and the day condition in the join leaves out
    // spots filed under another day. ID settles the order of equal start times.
    return {"SELECT [HEAD].ID,[HEAD].[NScheduler],[HEAD].[StartTime]" + places
                + " FROM [HEAD] LEFT JOIN [List] ON [List].[IDSched]=[HEAD].[ID] AND [List].[NPlaylist]=[HEAD].[NScheduler]"
                  " GROUP BY [HEAD].[ID] ORDER BY [HEAD].[NScheduler],[HEAD].[StartTime],[HEAD].[ID] ASC",
            {}};
}

SqlStatement ScheduleDb::segmentSpotFiles()
{
    return {"SELECT [HEAD].[ID],[HEAD].[NScheduler],[HEAD].[StartTime],[List].[FileName],[List].[FilePath],[List].[Alias]"
            " FROM [HEAD] LEFT JOIN [List] ON [List].[IDSched]=[HEAD].[ID] AND [List].[NPlaylist]=[HEAD].[NScheduler]"
            " ORDER BY [HEAD].[NScheduler],[HEAD].[StartTime],[HEAD].[ID],[List].[Pos] ASC",
            {}};
}

SqlStatement ScheduleDb::spotsOfSegmentSelect(int day, qlonglong segment)
{
    // ID breaks ties between spots that share a place, so the order stays the same between calls.
    return {"SELECT * FROM [List] WHERE [NPlaylist]=? AND IDSched=? ORDER BY [Pos],[ID] ASC", {day, segment}};
}

QList<SpotRow> ScheduleDb::spotsOfSegment(int day, qlonglong segment)
{
    const SqlStatement select = spotsOfSegmentSelect(day, segment);
    RowSet rows;
    QList<SpotRow> spots;
    // A failed open gives an empty list, as for a segment with no spots.
    if (!rows.open(m_db, select.sql, select.values))
        return spots;
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext())
        spots.append({toId(rows.value("ID")), rows.value("Pos").toInt(), rows.value("FileName").toString(),
                      rows.value("FilePath").toString(), rows.value("Alias").toString()});
    return spots;
}

QTime ScheduleDb::NextStartTime(int day)
{
    const QTime latest =
        timeFromDb(m_db.queryValue("SELECT max(starttime) as UltimaOra FROM [HEAD] WHERE [NScheduler]=?", {day}, "UltimaOra"));
    // No segment gives a null maximum and an invalid time, hence 00:00; 08:30 gives 08:31, and
    // 23:59 wraps to 00:00 because addSecs wraps at midnight.
    return latest.isValid() ? latest.addSecs(60) : QTime(0, 0);
}

int ScheduleDb::CountDaySpots(int day)
{
    // COUNT of the column skips spots whose file name is null.
    return m_db.queryValue("SELECT COUNT([Filename]) AS Brani FROM [LIST] WHERE [NPlaylist]=?", {day}, "Brani").toInt();
}

int ScheduleDb::CountDaySegments(int day)
{
    return m_db.queryValue("SELECT COUNT(*) AS Segmenti FROM [HEAD] WHERE [NScheduler]=?", {day}, "Segmenti").toInt();
}

bool ScheduleDb::CheckStartTimeClash(int day, qlonglong segment, const QTime& time)
{
    // Excluding the segment's own row means that keeping its current time is no clash; the time
    // goes through dbTimeText so it matches the stored text.
    return !m_db.queryValue("SELECT * FROM [HEAD] WHERE [HEAD].[ID]<>? AND [StartTime]=? AND [NScheduler]=? "
                            "ORDER BY ID DESC LIMIT 1",
                            {segment, dbTimeText(time), day}, "ID")
                .isNull();
}

QTime ScheduleDb::startTimeOf(qlonglong segment)
{
    return timeFromDb(m_db.queryValue("SELECT [StartTime] FROM [HEAD] WHERE [ID]=?", {segment}, "StartTime"));
}

// ---- writings ----

qlonglong ScheduleDb::AddSegmentRow(int day, const QTime& time)
{
    // An invalid time is refused before any row is written.
    if (!time.isValid()
        || !m_db.execute("INSERT INTO [HEAD] ([NScheduler],[StartTime]) VALUES (?,?)", {day, dbTimeText(time)}))
        return -1;
    // IDs only grow, so the new row has the highest.
    const qlonglong id = toId(m_db.queryValue("SELECT [ID] FROM [HEAD] ORDER BY ID DESC LIMIT 1", {}, "ID"));
    // No row read back gives 0 from toId, which is also reported as -1.
    return id > 0 ? id : -1;
}

bool ScheduleDb::setSpot(int day, qlonglong segment, int place, const QString& fileName, const QString& folder)
{
    const QVariant existing = m_db.queryValue(
        "SELECT [ID] FROM [List] WHERE [NPlaylist]=? AND IDSched=? AND [Pos]=? ORDER BY [ID] ASC LIMIT 1",
        {day, segment, place}, "ID");
    // The same values serve both statements; the update appends the existing row's ID for its
    // WHERE.
    const QVariantList values = {fileName, AddBackslash(folder), place, day, segment};
    // Only the lowest-ID spot at that place is replaced; any others there stay.
    if (!existing.isNull())
        return m_db.execute("UPDATE [List] SET [FileName]=?,[FilePath]=?,[Pos]=?,[NPlaylist]=?,[IDSched]=? WHERE [ID]=?",
                            values + QVariantList{existing});
    return m_db.execute("INSERT INTO [List] ([FileName],[FilePath],[Pos],[NPlaylist],[IDSched]) VALUES (?,?,?,?,?)",
                        values);
}

bool ScheduleDb::removeSpot(qlonglong segment, int place)
{
    const bool removed = m_db.execute("DELETE FROM [List] WHERE [Pos]=? AND IDSched=?", {place, segment});
    // Renumbering runs even when the delete failed, and the result reports only the delete; e.g.
    // places 1,2,3 minus 2 leaves 1,2.
    RenumberSpots(segment);
    return removed;
}

bool ScheduleDb::RenumberSpots(qlonglong segment)
{
    // Each segment's rows get 1..n in their (Pos, ID) order; only rows whose place changes are written.
    const QString numbered = "SELECT [ID] AS [SpotID],"
                             "ROW_NUMBER() OVER (PARTITION BY [IDSched] ORDER BY [Pos],[ID]) AS [NewPos] FROM [List]";
    // %1 filters the inner numbering, so only the chosen segment is renumbered; IS NOT also counts
    // a null place as changed, so null places get a number.
    const QString update = "UPDATE [List] SET [Pos]=n.[NewPos] FROM (" + numbered + "%1) AS n "
                           "WHERE [List].[ID]=n.[SpotID] AND [List].[Pos] IS NOT n.[NewPos]";
    // -1 renumbers every segment, as the export does before reading its rows.
    if (segment == -1)
        return m_db.execute(update.arg(QString()));
    return m_db.execute(update.arg(" WHERE [IDSched]=?"), {segment});
}

qlonglong ScheduleDb::moveSpot(int day, qlonglong segment, int place, bool up)
{
    const QList<SpotRow> spots = spotsOfSegment(day, segment);
    qsizetype at = -1;
    for (qsizetype i = 0; i < spots.size() && at < 0; ++i)
        if (spots[i].pos == place)
            at = i;
    const qsizetype neighbour = up ? at - 1 : at + 1;
    // A place that is absent, or the first place moving up, or the last moving down, changes
    // nothing.
    if (at < 0 || neighbour < 0 || neighbour >= spots.size())
        return 0;
    ScheduleTransaction transaction(m_db);
    // The two places are swapped by row ID, e.g. moving place 3 up gives the row at 3 the value 2
    // and the row at 2 the value 3; renumbering then closes any gaps.
    m_db.execute("UPDATE [List] SET [Pos]=? WHERE ID=?", {spots[at].pos, spots[neighbour].id});
    m_db.execute("UPDATE [List] SET [Pos]=? WHERE ID=?", {spots[neighbour].pos, spots[at].id});
    RenumberSpots(segment);
    transaction.commit();
    return spots[at].id;
}

bool ScheduleDb::updateStartTime(qlonglong segment, int hours, int minutes)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return false;
    return m_db.execute("UPDATE [HEAD] SET [StartTime]=? WHERE ID=?", {dbTimeText(hours, minutes), segment});
}

bool ScheduleDb::removeSegment(qlonglong segment)
{
    ScheduleTransaction transaction(m_db);
    const bool head = m_db.execute("DELETE FROM [HEAD] WHERE [ID]=?", {segment});
    const bool spots = m_db.execute("DELETE FROM [List] WHERE [IDSched]=?", {segment});
    // Both deletes run before the commit, and a failure of either one gives false even when the
    // commit succeeds.
    return transaction.commit() && head && spots;
}

qlonglong ScheduleDb::duplicateSegment(int day, qlonglong source)
{
    const qlonglong copy = AddSegmentRow(day, startTimeOf(source));
    // An unknown source gives an invalid start time, which AddSegmentRow refuses, so this also
    // covers a missing source.
    if (copy < 1)
        return -1;
    // Spots keep their places and get the new day and segment; the source's spots are copied
    // whatever day they were filed under.
    m_db.execute("INSERT INTO [List] ([Pos],[FileName],[FilePath],[Alias],[NPlaylist],[IDSched]) "
                 "SELECT [Pos],[FileName],[FilePath],[Alias],?,? FROM [List] WHERE [IDSched]=? ORDER BY [Pos],[ID]",
                 {day, copy, source});
    return copy;
}

// ---- transactions ----

ScheduleTransaction::ScheduleTransaction(DbConnection& db) : m_db(db) { m_open = m_db.execute("BEGIN"); }

ScheduleTransaction::~ScheduleTransaction()
{
    if (m_open)
        m_db.execute("ROLLBACK");
}

bool ScheduleTransaction::commit()
{
    if (!m_open) // inside an outer transaction, or the connection is closed
        return true;
    // Cleared before COMMIT, so that the destructor never rolls back after a commit attempt, even
    // a failed one.
    m_open = false;
    return m_db.execute("COMMIT");
}
