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

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

constexpr int kIniValueLimit = 99;       // a value read through ReadIni is cut to this length
constexpr int kLanguageValueLimit = 253; // ... and through ReadLanguageValue to this one

// Reads one value. A missing file is created holding "[Config]" after a warning; a file that
// cannot be created ends the program. An empty or missing value gives `defaultValue`.
QString ReadIni(const QString& file, const QString& section, const QString& key, const QString& defaultValue);

// Writes one value in place. A missing file is left missing.
void WriteIni(const QString& file, const QString& section, const QString& key, const QString& value);

// Reads one value without touching a missing file; `limit` characters at most.
QString readIniValue(const QString& file, const QString& section, const QString& key,
                     const QString& defaultValue, int limit);
