#pragma once
// Process-wide state shared by several screens. Logic functions take what they need as
// parameters; screens read these and pass them in.

#include <QString>

struct ProjectRecord {
    QString ProjectName;
    QString ProjectFolder;      // full path, no trailing separator
    int PlayerType = 0;         // 1 Security, 2 Din, 3 Replay, 4 Panel; 0 while none is chosen
    QString PlayerName;
    int PlayerConfig = 0;
    QString PlayerConfigDesc;
    int PlayerMode = 0;
    bool Analyzer = false;
    bool Use485 = false;        // Panel: the RS-485 line is in use (kept in Config.cfg)
};

struct AppSettingsRecord {
    QString ProjectsDir;
    bool UseExternalPlayer = false;
    QString LanguageFilePath;
    bool DebugLogging = false;
};

extern ProjectRecord Project;
extern AppSettingsRecord AppSettings;
extern QString CardPath;
extern bool CardSelectionCancelled;
extern int DialogResult;            // 0 no answer, 1 yes or OK, 2 no
extern bool SaveMp3Inputs;
extern QString NewPlaylistName;
extern bool FirstStartDone;

// Puts every shared value back to its state at process start (used by tests).
void resetSharedState();
