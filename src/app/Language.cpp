#include "app/Language.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/ProgramEnd.h"
#include "app/ProgramFolder.h"
#include "app/TextFile.h"
#include "app/ui/Widgets.h"

#include <QFileInfo>
#include <QLocale>
#include <QWidget>

namespace {

// Screens look up dozens of codes while they load. The file is read for every look-up, but it is
// parsed again only when its content differs from the one parsed last.
struct LanguageCache {
    QString path;
    QByteArray content;
    IniText ini;
};

const IniText* parsedLanguageFile(const QString& path)
{
    static std::optional<LanguageCache> cache;
    auto bytes = readTextBytes(path);
    if (!bytes)
        return nullptr;
    if (!cache || cache->path != path || cache->content != *bytes)
        cache = LanguageCache{path, *bytes, IniText::fromText(decodeText(*bytes))};
    return &cache->ini;
}

bool hasCaptionPrefix(const QString& name)
{
    const QString prefix = name.left(3);
    return prefix == "fra" || prefix == "lbl" || prefix == "cmd" || prefix == "opt";
}

void setCaption(QWidget* control, const QString& text)
{
    if (control->metaObject()->indexOfProperty("title") >= 0)
        control->setProperty("title", text);
    else if (control->metaObject()->indexOfProperty("text") >= 0)
        control->setProperty("text", text);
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
    const IniText* ini = parsedLanguageFile(file);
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

void InitLanguage()
{
    const QString name = ReadIni(settingsFilePath(), "Config", "LanguageFile", "");
    const QString folder = AddBackslash(languageFolder());
    if (!name.isEmpty()) {
        AppSettings.LanguageFilePath = folder + name;
        yieldToEvents();
        return;
    }
    if (isItalianItalyLocale() && QFileInfo::exists(folder + "Italiano.lan")) {
        AppSettings.LanguageFilePath = folder + "Italiano.lan";
        return;
    }
    AppSettings.LanguageFilePath = folder + "English.lan";
    if (!QFileInfo::exists(AppSettings.LanguageFilePath)) {
        showMessageBox(nullptr, MessageIcon::Warning, MessageButtons::Ok, "Language file not found",
                       "Unable to locate the language file 'English.lan'\r\n"
                       "Copy the language file in the language directory\r\n"
                       "and start the configuration program");
        endProgram();
    }
}

void TranslateForm(QWidget* form, int formNumber)
{
    const QString group = PadWithZeros(QString::number(formNumber), 3);
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QString tag = tagOf(control);
        if (tag.isEmpty() || !hasCaptionPrefix(control->objectName()))
            continue;
        const QString text = GetString(group + PadWithZeros(tag, 4));
        if (!text.isEmpty())
            setCaption(control, text);
    }
    const QString caption = GetString(group + "0000").trimmed();
    if (!caption.isEmpty())
        form->setWindowTitle(caption);
}
