#pragma once
#include <QString>
#include <functional>

// The desktop's default action on a file or folder (help, reports, the card in the file manager,
// the external player). Tests replace the opener and record what was opened.
bool openWithDefaultApplication(const QString& path);
void setShellOpener(std::function<bool(const QString&)> opener); // empty restores the desktop's

// Opens the help document named in [HelpFiles] 001 of the active language file (the help folder
// when none is named); a language file that cannot be read gives a notice instead.
class QWidget;
void ShowHelp(QWidget* ownerWindow);
QString helpFolder();
