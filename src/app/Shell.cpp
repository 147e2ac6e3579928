/*
 * Opens paths with the desktop's default application, unless a replacement opener has been
 * installed, and shows the help file named in the language file.
 */
#include "app/Shell.h"

#include "app/AppState.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/ProgramFolder.h"
#include "app/Widgets.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<bool(const QString&)>& opener()
{
    // Stays empty until setShellOpener is called; an installed opener replaces the desktop service
    // for every call.
    static std::function<bool(const QString&)> o;
    return o;
}
}

bool openWithDefaultApplication(const QString& path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setShellOpener(std::function<bool(const QString&)> o) { opener() = std::move(o); }

QString helpFolder() { return programPath("Help"); }

void ShowHelp(QWidget*)
{
    BusyCursor busy;
    // The help file's name is key 001 of section [HelpFiles] in the current language file.
    const QString name = ReadIni(AppSettings.LanguageFilePath, "HelpFiles", "001", "");
    openWithDefaultApplication(AddBackslash(helpFolder()) + name);
    yieldToEvents();
}
