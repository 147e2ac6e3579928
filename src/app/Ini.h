#pragma once
// INI-style files: the settings file, Config.cfg, Config.txt and the language files.
// Section and key names match without regard to case or surrounding blanks; values come back
// without surrounding blanks. The first matching entry wins. Lines the program does not
// understand, comments and order are kept when a value is written.

#include <QString>
#include <QStringList>
#include <optional>

class IniText {
public:
    IniText() = default;
    explicit IniText(QStringList lines) : m_lines(std::move(lines)) {}
    static IniText fromText(const QString& text);
    // nullopt when the file is missing, unreadable or too large to read (TextFile.h).
    static std::optional<IniText> read(const QString& file);

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// Values are read whole; only a language text is cut, to this length (ReadLanguageValue).
constexpr int kLanguageValueLimit = 253;

// Reads one value. A missing file is created holding "[Config]" after a warning; a file that
// cannot be created ends the program; a file too large to read gives the default after a warning
// naming it (once per file). An empty or missing value gives `defaultValue`.
QString ReadIni(const QString& file, const QString& section, const QString& key, const QString& defaultValue);

struct IniEntry {
    QString section;
    QString key;
    QString value;
};

// Sets every entry in place with one rewrite of the file, so a crash leaves the old file or the
// new one. False, with nothing written, when the file is missing, cannot be read or is too large,
// or when the new file cannot be written; the failure is logged.
bool WriteIniValues(const QString& file, const QList<IniEntry>& entries);
bool WriteIni(const QString& file, const QString& section, const QString& key, const QString& value);

// Reads one value without touching a missing file; a file too large to read gives the default
// after the warning of warnFileTooLarge.
QString readIniValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue);

// The warning for a settings, project or language file that is too large to read, shown once per
// file in a run (the program reads such a file many times) and logged.
void warnFileTooLarge(const QString& file);
