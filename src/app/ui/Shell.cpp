#include "app/ui/Shell.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/ProgramFolder.h"
#include "app/ui/Widgets.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<bool(const QString&)>& opener()
{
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

void ShowHelp(QWidget* owner)
{
    // Help must never end the program or touch the language file: the screen that asked may hold
    // unsaved edits. Without a readable language file there are no texts either, so the notice is
    // a fixed one.
    const QString languageFile = AppSettings.LanguageFilePath;
    const auto language = IniText::read(languageFile);
    if (!language) {
        showMessageBox(owner, MessageIcon::Warning, MessageButtons::Ok, "Help not available",
                       "The language file that names the help document cannot be read:\r\n" + languageFile);
        return;
    }
    BusyCursor busy;
    const QString name = language->value("HelpFiles", "001").value_or(QString());
    openWithDefaultApplication(AddBackslash(helpFolder()) + name);
    yieldToEvents();
}
