/*
 * Implements the playlist queries on the shared connection: each entry is a [List] row keyed by
 * playlist number and 1-based position, and names live in [HEAD]. Readers turn query rows into
 * PlaylistRow values through one fixed column list. Writers batch their updates through
 * executeEach. Removal renumbers afterwards, while moves and shuffles rewrite positions among the
 * existing values. The free functions at the end open, commit or discard the project's working
 * copy on a given connection, building the file pair from the project folder each time.
 */
#include "playlist/PlaylistDb.h"

#include "app/Database.h"
#include "app/Helpers.h"
#include "app/RowSet.h"
#include "app/WorkingCopy.h"
#include "project/ProjectFolder.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace {

const QString kPlaylistRows = "SELECT * FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos] ASC";
const QString kUpdatePos = "UPDATE [List] SET [Pos]=? WHERE [ID]=?";

// Falls back both when the value does not convert and when it is null, so a missing row or a NULL
// aggregate gives `fallback`, not 0.
int intOr(const QVariant& value, int fallback)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && !value.isNull() ? number : fallback;
}

// The six columns toRows reads by index, in this order; namedRows appends Descript as a seventh.
const QString kEntryColumns = "[List].[ID],[List].[NPlaylist],[List].[Pos],[List].[FileName],[List].[FilePath],[List].[Alias]";

// Each row needs at least six values; a seventh, when present, becomes descript, otherwise
// descript stays empty.
QList<PlaylistRow> toRows(const QList<QVariantList>& values)
{
    QList<PlaylistRow> rows;
    rows.reserve(values.size());
    for (const QVariantList& v : values) {
        rows.append({v[0].toLongLong(), v[1].toInt(), v[2].toInt(), v[3].toString(), v[4].toString(), v[5].toString(),
                     v.size() > 6 ? v[6].toString() : QString()});
    }
    return rows;
}

} // namespace

QList<PlaylistRow> PlaylistDb::allRows() const
{
    return toRows(m_db.queryRows("SELECT " + kEntryColumns + " FROM [List] ORDER BY [NPlaylist],[Pos] ASC"));
}

QList<PlaylistRow> PlaylistDb::playlistRows(int n) const
{
    return toRows(m_db.queryRows("SELECT " + kEntryColumns + " FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos] ASC", {n}));
}

QList<PlaylistRow> PlaylistDb::namedRows() const
{
    return toRows(m_db.queryRows("SELECT " + kEntryColumns + ",[HEAD].[Descript] FROM [List] INNER JOIN [HEAD] "
                                 "ON [HEAD].[NScheduler]=[List].[NPlaylist] ORDER BY [HEAD].[Descript],[List].[Pos] ASC"));
}

bool PlaylistDb::openPlaylist(RowSet& rows, int n) const { return rows.open(m_db, kPlaylistRows, {n}); }

int PlaylistDb::entryCount(int n) const
{
    return intOr(m_db.queryValue("SELECT COUNT([Pos]) AS [UltimaPos] FROM [List] WHERE [NPlaylist]=?", {n}, "UltimaPos"), 0);
}

int PlaylistDb::NextPosition(int n) const
{
    const QVariant count = m_db.queryValue("SELECT COUNT([Pos]) AS [UltimaPos] FROM [List] WHERE [NPlaylist]=?", {n}, "UltimaPos");
    // Example: 3 entries give 4; a null result gives 1, the first position.
    return count.isNull() ? 1 : intOr(count, 0) + 1;
}

bool PlaylistDb::appendEntry(int n, const PlaylistFile& file) const { return appendEntries(n, {file}) == 1; }

int PlaylistDb::appendEntries(int n, const QList<PlaylistFile>& files) const
{
    // An empty list touches nothing and reports 0 added.
    if (files.isEmpty())
        return 0;
    // Positions continue consecutively from the count: with 3 entries, two new files become
    // positions 4 and 5, which presumes positions 1..count without gaps.
    int pos = NextPosition(n);
    QList<QVariantList> rows;
    rows.reserve(files.size());
    for (const PlaylistFile& file : files)
        rows.append({file.fileName, file.filePath, pos++, n});
    return m_db.executeEach("INSERT INTO [List] ([FileName],[FilePath],[Pos],[NPlaylist]) VALUES (?,?,?,?)", rows);
}

bool PlaylistDb::emptyPlaylist(int n) const { return m_db.execute("DELETE FROM [List] WHERE [NPlaylist]=?", {n}); }

bool PlaylistDb::removeEntry(RowSet& rows) const
{
    // The short-circuit needs an open set and a current row before deleting; a failed delete skips
    // the renumbering.
    if (!rows.isOpen() || !rows.hasCurrentRow() || !rows.deleteCurrent())
        return false;
    // Renumbers every playlist, not only this one, closing the gap the deleted position left.
    RenumberPositions();
    return true;
}

bool PlaylistDb::moveEntry(RowSet& rows, int step) const
{
    // Only the sign of `step` matters; position() is 1-based here, so the first row cannot go up
    // and the row at count() cannot go down.
    if (!rows.hasCurrentRow() || (step < 0 && rows.position() == 1) || (step > 0 && rows.position() == rows.count()))
        return false;
    // ID and Pos of the moving row are taken before the cursor leaves it.
    const QVariant movedId = rows.value("ID");
    const QVariant movedPos = rows.value("Pos");
    if (!rows.moveTo(rows.position() + (step < 0 ? -1 : 1)))
        return false;
    const QVariant otherPos = rows.value("Pos");
    // The neighbour gets the moved row's position through the row set, and the moved row gets the
    // neighbour's old one by a direct UPDATE on its ID. Example: A at 2 moving down past B at 3
    // leaves B at 2 and A at 3.
    rows.setValue("Pos", movedPos);
    const bool ok = rows.store() && m_db.execute(kUpdatePos, {otherPos, movedId});
    // Requery runs even after a failed write, so the set shows what the table holds; find then
    // makes the moved entry current again.
    rows.requery();
    rows.find("ID=" + movedId.toString());
    return ok;
}

bool PlaylistDb::moveEntryTo(int n, int from, int to) const
{
    // Ties in Pos are broken by ID, so the places are stable.
    QList<QVariantList> ids = m_db.queryRows("SELECT [ID] FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos],[ID]", {n});
    if (from < 1 || to < 1 || from > ids.size() || to > ids.size() || from == to)
        return false;
    // Example: IDs [a,b,c,d], from 1 to 3, become [b,c,a,d] and are written as positions 1..4;
    // every entry is rewritten, which also closes any gap.
    ids.move(from - 1, to - 1);
    QList<QVariantList> updates;
    for (qsizetype i = 0; i < ids.size(); ++i)
        updates.append({int(i + 1), ids[i][0]});
    // True only when each update reports success.
    return m_db.executeEach(kUpdatePos, updates) == updates.size();
}

bool PlaylistDb::shufflePlaylist(int n, std::mt19937& engine) const
{
    const QList<QVariantList> ids = m_db.queryRows("SELECT [ID] FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos],[ID]", {n});
    if (ids.isEmpty())
        return false;
    // order holds 1..count, shuffled; the i-th ID in present order takes order[i], so positions
    // stay a permutation without gaps.
    std::vector<int> order(ids.size());
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), engine);
    QList<QVariantList> updates;
    for (qsizetype i = 0; i < ids.size(); ++i)
        updates.append({order[size_t(i)], ids[i][0]});
    return m_db.executeEach(kUpdatePos, updates) == updates.size();
}

void PlaylistDb::RenumberPositions() const
{
    // Reads every playlist at once, ordered so each playlist's rows arrive together in present
    // order, ties by ID.
    const QList<QVariantList> rows = m_db.queryRows("SELECT [ID],[NPlaylist],[Pos] FROM [List] ORDER BY [NPlaylist],[Pos],[ID]");
    QList<QVariantList> updates;
    QVariant playlist;
    int k = 0;
    for (const QVariantList& row : rows) {
        // k is 0 only before the first row, so the first row always starts a playlist despite the
        // initial empty QVariant; a change of NPlaylist restarts the count.
        if (k == 0 || row[1] != playlist) {
            playlist = row[1];
            k = 0;
        }
        ++k;
        // Only rows whose Pos is NULL or wrong are written. Example: positions 1, 3, 7 in one
        // playlist update the second to 2 and the third to 3.
        if (row[2].isNull() || row[2].toInt() != k)
            updates.append({k, row[0]});
    }
    if (!updates.isEmpty())
        m_db.executeEach(kUpdatePos, updates);
}

int PlaylistDb::CountPlaylists() const
{
    // Counts the distinct numbers in [List], so a named playlist without entries is not counted.
    return intOr(m_db.queryValue("SELECT COUNT(*) AS [n] FROM (SELECT DISTINCT [NPlaylist] FROM [List])", {}, "n"), 0);
}

QList<NamedPlaylist> PlaylistDb::FillNamedPlaylists() const
{
    QList<NamedPlaylist> names;
    // DISTINCT applies to name and number together.
    for (const QVariantList& row : m_db.queryRows("SELECT DISTINCT [Descript],[NScheduler] FROM [HEAD] ORDER BY [Descript] ASC"))
        names.append({row[0].toString(), row[1].toInt()});
    return names;
}

int PlaylistDb::FindNamedPlaylist(const QString& name) const
{
    const QString trimmed = name.trimmed();
    // A blank name returns -1 without querying.
    if (trimmed.isEmpty())
        return -1;
    const QVariant number = m_db.queryValue("SELECT [NScheduler] FROM [HEAD] WHERE [Descript]=? ORDER BY [Descript] ASC LIMIT 1",
                                            {trimmed}, "NScheduler");
    return intOr(number, -1);
}

int PlaylistDb::NextPlaylistNumber() const
{
    const QVariant highest = m_db.queryValue("SELECT MAX([NScheduler]) AS [ValoreMax] FROM [HEAD]", {}, "ValoreMax");
    // MAX over an empty [HEAD] is null, giving 1.
    return highest.isNull() ? 1 : intOr(highest, 0) + 1;
}

bool PlaylistDb::AddNamedPlaylist(const QString& name, int number) const
{
    return m_db.execute("INSERT INTO [HEAD] ([Descript],[NScheduler]) VALUES (?,?)", {name, number});
}

bool PlaylistDb::DeletePlaylist(int n) const
{
    // Both deletes run even when the first fails; the result is true only if both succeed.
    const bool entries = m_db.execute("DELETE FROM [List] WHERE [NPlaylist]=?", {n});
    const bool name = m_db.execute("DELETE FROM [HEAD] WHERE [NScheduler]=?", {n});
    return entries && name;
}

std::mt19937 clockSeededEngine()
{
    // The 64-bit tick count is split into its low and high halves and mixed with one
    // std::random_device value, so two engines made within the same tick usually differ.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seed{std::uint32_t(ticks), std::uint32_t(ticks >> 32), std::random_device{}()};
    return std::mt19937(seed);
}

// ---- the working copy ----

namespace {

// An empty project folder gives a WorkingCopy with empty paths; each public function below builds
// its own temporary from the same two paths.
WorkingCopy playlistWorkingCopy(DbConnection& db, const QString& projectFolder)
{
    if (projectFolder.isEmpty())
        return WorkingCopy(db, {}, {});
    const ProjectFiles files(projectFolder);
    return WorkingCopy(db, files.playlistDatabase(), files.workingPlaylistDatabase());
}

} // namespace

bool openPlaylistWorkingCopy(DbConnection& db, const QString& projectFolder)
{
    return playlistWorkingCopy(db, projectFolder).open();
}

QString commitPlaylistWorkingCopy(DbConnection& db, const QString& projectFolder)
{
    return playlistWorkingCopy(db, projectFolder).commit();
}

void closePlaylistWorkingCopy(DbConnection& db, const QString& projectFolder)
{
    playlistWorkingCopy(db, projectFolder).discard();
}
