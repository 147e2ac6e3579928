/*
 * Writes the project report page named after the project. It holds a title with the player's name
 * and picture, the project and configuration lines, optionally the analyzer setting and the input
 * list, then the device file as text and the bodies of the playlist and schedule reports. Those
 * two bodies are copied from pages already in the project folder, so they appear only when those
 * reports exist, and a missing one is skipped.
 */
#include "report/ProjectReport.h"

#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ProgramFolder.h"
#include "project/ProjectFiles.h"
#include "report/HtmlReport.h"

#include <QFile>
#include <QFileInfo>

namespace {

// This builds a blue translated caption with a colon, as in "<FONT COLOR=BLUE><text>:</FONT> ".
QString blueHead(const QString& code) { return "<FONT COLOR=BLUE>" + htmlEscaped(GetString(code)) + ":" + "</FONT> "; }

void copyPlayerPicture(const ProjectRecord& project)
{
    // The player's picture is copied only when the program has it and the project folder does not.
    const QString picture = project.PlayerName + ".gif";
    const QString target = ProjectFiles(project.ProjectFolder).path(picture);
    const QString source = programPath("Pictures/" + picture);
    if (!QFileInfo::exists(target) && QFileInfo::exists(source))
        QFile::copy(source, target);
}

} // namespace

QString WriteProjectReport(const ProjectReportContent& content)
{
    const ProjectRecord& p = content.project;
    const QString player = htmlEscaped(p.PlayerName);
    // This runs before the page, so the IMG line below points at a file that sits beside the
    // report.
    copyPlayerPicture(p);

    HtmlReport report;
    if (!report.BeginReport(p.ProjectFolder, p.ProjectName))
        return {};
    report.WriteReportLine("<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>" + player
                           + " Player</FONT></FONT></FONT></B></P></CENTER>");
    report.WriteReportLine("<CENTER><P><IMG SRC='" + player + ".gif" + "'></P></CENTER>");
    report.WriteReportLine(blueHead("0030000") + htmlEscaped(p.ProjectName) + "<BR>");
    report.WriteReportLine(blueHead("9011011")
                           + (p.PlayerConfigDesc.isEmpty() ? player + " Player" : htmlEscaped(p.PlayerConfigDesc))
                           + "<BR>");
    if (content.showsAnalyzer)
        report.WriteReportLine(blueHead("9011014") + htmlEscaped(GetString(p.Analyzer ? "9011015" : "9011016")) + "<BR>");
    // A null input list leaves out the whole inputs section, heading included.
    if (content.inputs) {
        report.WriteReportLine("<P><B><FONT COLOR='Blue'>" + htmlEscaped(GetString("0040033")) + "</FONT></B></P>");
        for (const ReportedInput& input : *content.inputs)
            report.WriteReportLine("<FONT COLOR='Blue'>" + htmlEscaped(input.Alias) + " </FONT>"
                                   + htmlEscaped(input.FileName) + "<BR>");
    }
    report.WriteReportLine("<BR><P><B><FONT COLOR='Blue'> File CONFIG.TXT</FONT></B></P>");
    const ProjectFiles files(p.ProjectFolder);
    // Each device-file line ends in "<BR>", and lines holding "[CONFIG]" are skipped.
    report.CopyTextLines(files.deviceFile(), true);
    report.CopyHtmlBody(files.report(kPlaylistReportName));
    report.CopyHtmlBody(files.report(kScheduleReportName));
    // When the write fails, empty text is returned.
    return report.EndReport() ? report.path() : QString();
}
