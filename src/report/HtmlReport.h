#pragma once
// Writes one HTML report page in a project folder: the installed template's head, the lines the
// report adds, and the closing tags. Lines end in CR LF; the text is written as every text file is.

#include <QString>
#include <QStringList>

class HtmlReport {
public:
    // Starts `<projectFolder>/<name>.htm` afresh from Report/report.htm of the program folder and
    // copies the template's pictures into the project folder unless they are already there.
    bool BeginReport(const QString& projectFolder, const QString& name);
    void WriteReportLine(const QString& text);
    // Writes the closing tags and the file; returns false when the page could not be written.
    bool EndReport();

    // The template's lines up to "</BODY>"; a "div" line among its first two lines is left out.
    void CopyTemplateHead(const QString& path);
    // The body of another report (after its "<BODY>" line, up to "</BODY>").
    void CopyHtmlBody(const QString& path);
    // Every non-empty line that does not hold "[CONFIG]", escaped, with "<BR>" when asked.
    void CopyTextLines(const QString& path, bool addBreak);

    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }

private:
    QString m_path;
    QStringList m_lines;
    bool m_open = false;
};

QString reportTemplatePath(); // Report/report.htm in the program folder
QString htmlEscaped(const QString& text);
