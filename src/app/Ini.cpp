/*
 * Parses INI text as a list of raw lines and edits it in place, so comments, unknown lines and
 * their order survive a write. value() scans every section header whose name matches, and
 * setValue() edits only the first such section. ReadIni() creates a missing file before it reads.
 * WriteIniValues() applies every entry to one parsed copy and writes it back with a single atomic
 * replacement. warnFileTooLarge() keeps a per-run set, so each oversized file is reported once.
 */
#include "app/Ini.h"

#include "app/AppState.h"
#include "app/Operation.h"
#include "app/Log.h"
#include "app/ProgramEnd.h"
#include "app/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

std::optional<QString> sectionName(const QString& line)
{
    const QString t = line.trimmed();
    // "[ Config ]" yields "Config". A bare "[]" yields an empty name.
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
    // A line without '=' is not an entry, and neither is a line whose '=' comes first, because its
    // key would be empty.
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

std::optional<IniText> IniText::read(const QString& file)
{
    if (auto lines = readTextLines(file))
        return IniText(std::move(*lines));
    return std::nullopt;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (const QString& line : m_lines) {
        if (auto name = sectionName(line)) {
            // Every header resets the flag, so a second section with the same name is searched
            // too. The first matching key still wins.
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
    // The key is trimmed and the value is written as given, with no blanks around '='.
    const QString entry = key.trimmed() + "=" + value;
    bool inSection = false;
    // For example, "[A]", "x=1", "" and "[B]" give insertAt 2, so a new key goes straight after
    // "x=1" and the blank line stays before "[B]".
    qsizetype insertAt = -1; // after the last non-blank line of the first matching section
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (auto name = sectionName(m_lines[i])) {
            // The next header after the first matching section ends the search, so later
            // duplicates of that section are never edited.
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
    // When the section is missing, it is appended at the end together with the entry.
    m_lines.append("[" + section.trimmed() + "]");
    m_lines.append(entry);
}

QString readIniValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    // For an oversized file, IniText::read() below returns nothing, so the default is used.
    if (isTooLargeToRead(file))
        warnFileTooLarge(file);
    QString value;
    if (auto ini = IniText::read(file))
        value = ini->value(section, key).value_or(QString());
    // An empty stored value counts as missing.
    return value.isEmpty() ? defaultValue : value;
}

void warnFileTooLarge(const QString& file)
{
    static QSet<QString> warned;
    if (warned.contains(file))
        return;
    warned.insert(file);
    if (AppSettings.DebugLogging)
        WriteLog("Read file " + file + ": larger than " + QString::number(kTextFileSizeLimit) + " bytes, not read");
    showWarning("Configuration file too large",
                   "The file " + file + " is larger than 1 MiB and cannot be read.");
}

QString ReadIni(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    if (!QFileInfo::exists(file)) {
        showWarning("Configuration file not found",
                       "Unable to find configuration file.File will be created");
        if (AppSettings.DebugLogging)
            WriteLog("Read file " + file + ": File non found.File will be crated");
        // The file is recreated holding only "[Config]". Existence is then checked again, because
        // the append can fail silently.
        appendTextLine(file, "[Config]");
        if (!QFileInfo::exists(file)) {
            showWarning("Configuration file not found",
                           "Unable to read configuration file.Program will be ended");
            endProgram();
            return defaultValue;
        }
    }
    return readIniValue(file, section, key, defaultValue);
}

bool WriteIniValues(const QString& file, const QList<IniEntry>& entries)
{
    // On failure, one log line is written for each pending entry, and only when debug logging is
    // on.
    const auto logFailure = [&](const QString& reason) {
        if (!AppSettings.DebugLogging)
            return;
        for (const IniEntry& e : entries)
            WriteLog("Scrittura file " + file + "Sezione [" + e.section + "] Parametro=" + e.key + " Valore=" + e.value
                     + " : " + reason);
    };
    if (!QFileInfo::exists(file)) {
        logFailure("Errore lettura parametri - errore:file inesistente");
        return false;
    }
    auto ini = IniText::read(file);
    if (!ini) {
        // IniText::read() does not say why it failed, so the size is checked again to choose the
        // reason to log.
        logFailure(isTooLargeToRead(file) ? "Errore lettura parametri - errore:file troppo grande"
                                          : "Errore lettura parametri - errore:file illeggibile");
        return false;
    }
    for (const IniEntry& e : entries)
        ini->setValue(e.section, e.key, e.value);
    // Because the lines are written back in one atomic replacement, a reader sees either the old
    // file or the new one.
    if (!writeLinesAtomically(file, ini->lines())) {
        logFailure("Errore scrittura file");
        return false;
    }
    return true;
}

bool WriteIni(const QString& file, const QString& section, const QString& key, const QString& value)
{
    return WriteIniValues(file, {{section, key, value}});
}
