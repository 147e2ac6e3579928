#include "app/Ini.h"

#include "app/AppState.h"
#include "app/Dialogs.h"
#include "app/Log.h"
#include "app/ProgramEnd.h"
#include "app/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::optional<QString> sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith('[') && t.endsWith(']'))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
}

// Splits "key = value"; lines without '=' or starting a comment are not entries.
bool splitEntry(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#'))
        return false;
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

IniText IniText::fromText(const QString& text) { return IniText(splitLines(text)); }

std::optional<QString> IniText::value(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (const QString& line : m_lines) {
        if (auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        QString k, v;
        if (inSection && splitEntry(line, k, v) && sameName(k, key))
            return v;
    }
    return std::nullopt;
}

void IniText::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString entry = key.trimmed() + "=" + value;
    bool inSection = false;
    qsizetype insertAt = -1; // after the last non-blank line of the first matching section
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (auto name = sectionName(m_lines[i])) {
            if (insertAt >= 0 && inSection)
                break;
            inSection = sameName(*name, section);
            if (inSection)
                insertAt = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        QString k, v;
        if (splitEntry(m_lines[i], k, v) && sameName(k, key)) {
            m_lines[i] = entry;
            return;
        }
        if (!m_lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (insertAt >= 0) {
        m_lines.insert(insertAt, entry);
        return;
    }
    m_lines.append("[" + section.trimmed() + "]");
    m_lines.append(entry);
}

QString readIniValue(const QString& file, const QString& section, const QString& key,
                     const QString& defaultValue, int limit)
{
    QString value;
    if (auto lines = readTextLines(file))
        value = IniText(*lines).value(section, key).value_or(QString()).left(limit);
    return value.isEmpty() ? defaultValue : value;
}

QString ReadIni(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    if (!QFileInfo::exists(file)) {
        showMessageBox(nullptr, MessageIcon::Warning, MessageButtons::Ok, "Configuration file not found",
                       "Unable to find configuration file.File will be created");
        if (AppSettings.DebugLogging)
            WriteLog("Read file " + file + ": File non found.File will be crated");
        appendTextLine(file, "[Config]");
        if (!QFileInfo::exists(file)) {
            showMessageBox(nullptr, MessageIcon::Warning, MessageButtons::Ok, "Configuration file not found",
                           "Unable to read configuration file.Program will be ended");
            endProgram();
            return defaultValue;
        }
    }
    return readIniValue(file, section, key, defaultValue, kIniValueLimit);
}

void WriteIni(const QString& file, const QString& section, const QString& key, const QString& value)
{
    auto lines = QFileInfo::exists(file) ? readTextLines(file) : std::nullopt;
    if (!lines) {
        if (AppSettings.DebugLogging)
            WriteLog("Scrittura file " + file + "Sezione [" + section + "] Parametro=" + key + " Valore=" + value
                     + " : Errore lettura parametri - errore:file inesistente");
        return;
    }
    IniText ini(*lines);
    ini.setValue(section, key, value);
    writeLinesAtomically(file, ini.lines());
}
