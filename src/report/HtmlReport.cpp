/*
 * Assembles one HTML report page in memory and writes it in one step. BeginReport empties the
 * target file, marks the report open and seeds the lines with the template head. WriteReportLine
 * and the Copy methods append only while the report is open, and EndReport appends the closing
 * tags, closes the report and writes every line atomically. Nothing but the emptied file reaches
 * disk before EndReport.
 */
#include "report/HtmlReport.h"

#include "app/Helpers.h"
#include "app/ProgramFolder.h"
#include "app/TextFile.h"
#include "project/ProjectFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

QStringList trimmedLines(const QString& path)
{
    // A file that cannot be read gives no lines, so the copy methods then add nothing.
    QStringList lines = readTextLines(path).value_or(QStringList());
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// Lines are trimmed beforehand, so the tag must fill the whole line apart from surrounding spaces;
// case does not matter.
bool isTag(const QString& line, const char* tag) { return line.compare(tag, Qt::CaseInsensitive) == 0; }
// This matches "div" anywhere in the line, in any case.
bool holdsDiv(const QString& line) { return line.contains("div", Qt::CaseInsensitive); }

} // namespace

QString reportTemplatePath() { return programPath("Report/report.htm"); }

QString htmlEscaped(const QString& text)
{
    // Everything beyond ASCII becomes a character reference, so a page reads the same whatever
    // code page a browser assumes.
    QString escaped;
    // toHtmlEscaped handles <, >, & and double quotes first. Then, for example, "é" (U+00E9)
    // becomes "&#233;".
    for (char32_t c : text.toHtmlEscaped().toUcs4()) {
        if (c < 0x80)
            escaped += QChar(static_cast<char16_t>(c));
        else
            escaped += "&#" + QString::number(c) + ";";
    }
    return escaped;
}

bool HtmlReport::BeginReport(const QString& projectFolder, const QString& name)
{
    const ProjectFiles files(projectFolder);
    m_path = files.report(name);
    m_lines.clear();
    // The old page is removed and an empty file written up front, so a path that cannot be written
    // fails here before any line is gathered.
    QFile::remove(m_path);
    if (!writeTextFileAtomically(m_path, {}))
        return false;
    m_open = true;
    if (QFileInfo::exists(reportTemplatePath()))
        CopyTemplateHead(reportTemplatePath());
    // An existing copy in the project folder is kept, and a failed copy is not reported.
    for (const char* picture : {"logo_menu.jpg", "sf_menu.jpg"}) {
        const QString target = files.path(picture);
        if (!QFileInfo::exists(target))
            QFile::copy(programPath(QString("Report/") + picture), target);
    }
    return true;
}

void HtmlReport::WriteReportLine(const QString& text)
{
    if (m_open)
        m_lines.append(text);
}

bool HtmlReport::EndReport()
{
    if (!m_open)
        return false;
    m_lines << "</BODY>" << "</HTML>";
    // The report is closed even when the write fails, so a second EndReport returns false.
    m_open = false;
    return writeLinesAtomically(m_path, m_lines);
}

void HtmlReport::CopyTemplateHead(const QString& path)
{
    if (!m_open || !QFileInfo::exists(path))
        return;
    const QStringList lines = trimmedLines(path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isTag(lines[i], "</BODY>"))
            break;
        if (i < 2 && holdsDiv(lines[i]))
            continue;
        m_lines.append(lines[i]);
    }
}

void HtmlReport::CopyHtmlBody(const QString& path)
{
    if (!m_open || !QFileInfo::exists(path))
        return;
    // A "div" on the first or second line after "<BODY>" is dropped, the same rule the template
    // head follows.
    qsizetype bodyLine = -1; // index within the body, -1 before "<BODY>"
    for (const QString& line : trimmedLines(path)) {
        if (isTag(line, "</BODY>"))
            break;
        if (bodyLine < 0) {
            if (isTag(line, "<BODY>"))
                bodyLine = 0;
            continue;
        }
        if (!(bodyLine < 2 && holdsDiv(line)))
            m_lines.append(line);
        // This also counts dropped lines, so only the first two body lines are ever tested.
        ++bodyLine;
    }
}

void HtmlReport::CopyTextLines(const QString& path, bool addBreak)
{
    if (!m_open || !QFileInfo::exists(path))
        return;
    for (const QString& line : trimmedLines(path)) {
        if (line.isEmpty() || line.contains("[CONFIG]", Qt::CaseInsensitive))
            continue;
        m_lines.append(htmlEscaped(line) + (addBreak ? "<BR>" : ""));
    }
}
