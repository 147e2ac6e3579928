#include "app/Language.h"

#include "app/AppState.h"
#include "app/Operation.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/ProgramEnd.h"
#include "app/ProgramFolder.h"
#include "app/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <mutex>

namespace {

// Screens look up dozens of codes while they load. The file is read for every look-up, but it is
// parsed again only when its content differs from the one parsed last.
struct LanguageCache {
    QString path;
    QByteArray content;
    IniText ini;
};

// Operations on threads of their own (a write to several cards at once) look texts up together:
// each keeps the parse it was given while another thread replaces the cached one.
std::shared_ptr<const LanguageCache> parsedLanguageFile(const QString& path)
{
    static std::mutex lock;
    static std::shared_ptr<const LanguageCache> cache;
    auto bytes = readTextBytes(path);
    if (!bytes)
        return nullptr;
    const std::lock_guard<std::mutex> locked(lock);
    if (!cache || cache->path != path || cache->content != *bytes)
        cache = std::make_shared<const LanguageCache>(LanguageCache{path, *bytes, IniText::fromText(decodeText(*bytes))});
    return cache;
}

} // namespace

QString languageFolder() { return programPath("Language"); }

bool isItalianItalyLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::Italian && locale.territory() == QLocale::Italy;
}

QString ReadLanguageValue(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue)
{
    const std::shared_ptr<const LanguageCache> parsed = parsedLanguageFile(file);
    const IniText* ini = parsed ? &parsed->ini : nullptr;
    QString value = ini ? ini->value(section, key).value_or(QString()).left(kLanguageValueLimit) : QString();
    if (value.size() == kLanguageValueLimit && value.back().isHighSurrogate())
        value.chop(1); // the cut never splits a character written as two UTF-16 units
    return value.isEmpty() ? defaultValue : value;
}

QString GetString(const QString& code)
{
    const QString& file = AppSettings.LanguageFilePath;
    if (!QFileInfo::exists(file))
        return {};
    if (isTooLargeToRead(file)) {
        warnFileTooLarge(file);
        return {};
    }
    return ReadLanguageValue(file, "Strings", code, "");
}

QString chosenLanguageFile(const QString& configuredName)
{
    const QString folder = AddBackslash(languageFolder());
    if (!configuredName.isEmpty())
        return folder + configuredName;
    if (isItalianItalyLocale() && QFileInfo::exists(folder + "Italiano.lan"))
        return folder + "Italiano.lan";
    return folder + "English.lan";
}

void chooseLanguage()
{
    AppSettings.LanguageFilePath = chosenLanguageFile(readIniValue(settingsFilePath(), "Config", "LanguageFile", ""));
}

void InitLanguage()
{
    const QString name = ReadIni(settingsFilePath(), "Config", "LanguageFile", "");
    AppSettings.LanguageFilePath = chosenLanguageFile(name);
    if (name.isEmpty() && !QFileInfo::exists(AppSettings.LanguageFilePath)) {
        showWarning("Language file not found",
                    "Unable to locate the language file 'English.lan'\r\n"
                    "Copy the language file in the language directory\r\n"
                    "and start the configuration program");
        endProgram();
        return;
    }
    loadToolkitTexts();
    if (!name.isEmpty())
        QCoreApplication::processEvents();
}

void loadToolkitTexts()
{
    static std::unique_ptr<QTranslator> loaded;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded.get());
        loaded.reset();
    }
    const QString locale = GetString(kToolkitLocaleCode).trimmed();
    if (locale.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(locale), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        loaded = std::move(translator);
}
