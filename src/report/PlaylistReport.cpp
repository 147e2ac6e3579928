/*
 * Writes the playlist report from the playlist database. Rows are chosen by the player's playlist
 * layout, then the page gets a title and, for each run of rows with the same playlist number, a
 * head line followed by one escaped file name per row. A number that reappears after a different
 * one starts a new head.
 */
#include "report/PlaylistReport.h"

#include "app/Language.h"
#include "playlist/PlaylistDb.h"
#include "playlist/PlaylistModes.h"
#include "report/HtmlReport.h"

namespace {

QString groupHead(const PlaylistLayout& layout, const PlaylistRow& row)
{
    // A single-playlist layout gets one fixed head. A named layout uses the row's description plus
    // ".m3u". Otherwise the head is the number plus ".m3u"; for example, playlist 3 gives "<text>
    // 3.m3u", followed by that number's day name when the layout asks for it.
    if (!layout.multi)
        return htmlEscaped(GetString("0050018"));
    const QString playlist = GetString("0050033") + " ";
    if (layout.named())
        return htmlEscaped(playlist + row.descript + ".m3u");
    const QString file = playlist + QString::number(row.nPlaylist) + ".m3u";
    if (layout.dayNamesInReport)
        return htmlEscaped(file + " - " + dayName(row.nPlaylist));
    return htmlEscaped(file);
}

} // namespace

QString WritePlaylistReport(DbConnection& db, const PlaylistReportScope& scope, const QString& name)
{
    const PlaylistLayout& layout = scope.layout;
    const PlaylistDb playlists(db);
    // The single layout reads only the playlist the editor shows; the multi layouts read all rows
    // or only the named ones.
    const QList<PlaylistRow> rows = !layout.multi ? playlists.playlistRows(scope.currentPlaylist)
                                  : layout.named() ? playlists.namedRows()
                                                   : playlists.allRows();
    if (rows.isEmpty())
        return {};

    HtmlReport report;
    // If the page cannot be started, the result is empty, just as it is for no rows.
    if (!report.BeginReport(scope.projectFolder, name))
        return {};
    report.WriteReportLine("<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>" + htmlEscaped(name)
                           + "</FONT></FONT></FONT></B></P></CENTER>");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows[i].nPlaylist != rows[i - 1].nPlaylist) {
            report.WriteReportLine("<BR>");
            report.WriteReportLine("<B><FONT COLOR='Blue'>" + groupHead(layout, rows[i]) + "</FONT></B><BR>");
        }
        report.WriteReportLine(htmlEscaped(rows[i].fileName) + "<BR>");
    }
    // When the write fails, the path is dropped and empty text is returned.
    return report.EndReport() ? report.path() : QString();
}
