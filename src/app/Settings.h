#pragma once
// The program's own settings in OrvelCfg.ini beside the program.

#include <QString>

// Fills AppSettings.ProjectsDir and AppSettings.UseExternalPlayer, completing the file on first start.
void LoadSettings();

QString defaultProjectsFolder(); // <program folder>/Projects

// The folder the MP3 pickers start in: [Path] LastMp3Dir, or the user's music folder.
QString lastMp3Folder();
void rememberMp3Folder(const QString& folder);
