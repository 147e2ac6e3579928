/*
 * Builds the schedule page through one HtmlReport, walking the rows of
 * ScheduleDb::reportSegments() in day, start time and ID order. The loop keeps the previous row's
 * day and start time so that a day heading and a start time are printed only when they change. The
 * caller's overlaps are matched to each row by segment ID and printed in red below that segment's
 * spots.
 */
#include "report/ScheduleReport.h"

#include "app/Database.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/RowSet.h"
#include "project/PlayerModel.h"
#include "report/HtmlReport.h"
#include "schedule/ScheduleDb.h"
#include "schedule/ScheduleOverlaps.h"

#include <QTime>

namespace {

// Callers escape the text before wrapping it, so that the font tag itself stays markup.
QString blue(const QString& text) { return "<FONT COLOR='Blue'>" + text + "</FONT>"; }

} // namespace

QString overlapSentence(const ScheduleOverlap& overlap)
{
    QString next = overlap.nextStart.toString("HH.mm");
    // A day of 0 (one schedule for every day) or the same day adds no name; otherwise the key is
    // built from the day number, e.g. day 3 gives "0140003".
    if (overlap.nextDay != overlap.day && overlap.nextDay != 0)
        next += " (" + GetString("014000" + QString::number(overlap.nextDay)) + ")";
    return GetString("9400008").arg(overlap.spotsEnd.toString("HH.mm.ss"), next);
}

QString WriteScheduleReport(DbConnection& db, const QString& projectFolder, const ScheduleForm& form, const QString& name,
                            const QString& title, const QList<ScheduleOverlap>& overlaps)
{
    HtmlReport report;
    // When the page cannot be started, nothing is written and the empty path reports the failure.
    if (!report.BeginReport(projectFolder, name))
        return {};
    report.WriteReportLine("<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>" + htmlEscaped(title)
                           + "</FONT></FONT></FONT></B></P></CENTER>");
    report.WriteReportLine("<BR>");

    const SqlStatement select = ScheduleDb::reportSegments();
    RowSet segments;
    segments.open(db, select.sql, select.values);
    bool first = true;
    int previousDay = 0;
    QString lastTime;
    for (segments.moveFirst(); !segments.isEof(); segments.moveNext()) {
        const int day = segments.value("NScheduler").toInt();
        const QString time = timeFromDb(segments.value("StartTime")).toString("HH.mm");
        // The first row always opens a heading, even when its day happens to equal the initial
        // previousDay of 0.
        if (form.perWeekday && (first || day != previousDay)) {
            report.WriteReportLine("<BR><B>" + blue(htmlEscaped(GetString("014000" + QString::number(day))))
                                   + "</B><BR>");
            lastTime.clear(); // a new day shows its first start time even when the last day ended at it
        }
        // Consecutive segments with the same start time share one time line, e.g. two segments at
        // 08.00 on one day give a single "08.00" with the spots of both beneath it.
        if (first || time != lastTime)
            report.WriteReportLine("<BR><LI>" + blue(htmlEscaped(GetString("0140023")) + " " + time) + "</LI><BR>");
        for (int k = 1; k <= kSpotPlaces; ++k) {
            const QVariant spot = segments.value("Spot" + QString::number(k));
            // Places without a spot come back as null from the grouped select and are skipped.
            if (!spot.isNull())
                report.WriteReportLine(htmlEscaped(spot.toString()) + "<BR>");
        }
        const qlonglong id = segments.value("ID").toLongLong();
        for (const ScheduleOverlap& overlap : overlaps)
            if (overlap.segment == id)
                report.WriteReportLine("<FONT COLOR='Red'>" + htmlEscaped(overlapSentence(overlap)) + "</FONT><BR>");
        first = false;
        previousDay = day;
        lastTime = time;
    }
    return report.EndReport() ? report.path() : QString();
}
