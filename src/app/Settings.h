#pragma once
// The program's own settings in OrvelCfg.ini (settingsFilePath(): beside the program, or the user's).

#include <QString>

// Fills AppSettings.ProjectsDir and AppSettings.UseExternalPlayer, completing the file on first start.
// When the file cannot be completed, the defaults hold for this run.
void LoadSettings();

// The folder the MP3 pickers start in: [Path] LastMp3Dir, or the user's music folder.
QString lastMp3Folder();
bool rememberMp3Folder(const QString& folder); // false when the settings file was not written (logged)
