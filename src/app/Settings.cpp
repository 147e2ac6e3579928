/*
 * Reads the program's settings file into AppSettings and writes defaults for entries that are
 * missing, so a first start leaves a complete file. It also reads and writes the folder the MP3
 * pickers start in. ProjectsDir is re-read after being written, so the value used is whatever the
 * file now holds.
 */
#include "app/Settings.h"

#include "app/AppState.h"
#include "app/Ini.h"
#include "app/ProgramFolder.h"
#include <QCoreApplication>

#include <QDir>
#include <QStandardPaths>

void LoadSettings()
{
    const QString settings = settingsFilePath();
    AppSettings.ProjectsDir = ReadIni(settings, "Path", "ProjectsDir", "");
    // A missing or empty entry is treated the same way: the program's projects folder is written
    // and created.
    if (AppSettings.ProjectsDir.isEmpty()) {
        const bool written = WriteIni(settings, "Path", "ProjectsDir", programProjectsFolder());
        QDir().mkpath(programProjectsFolder());
        QCoreApplication::processEvents();
        // A settings file that cannot be written (WriteIni logs why) leaves the default for this run.
        AppSettings.ProjectsDir = written ? ReadIni(settings, "Path", "ProjectsDir", "") : programProjectsFolder();
    }
    // Only "1" turns the external player on; any other non-empty value means off and is left as
    // written.
    const QString external = ReadIni(settings, "Config", "UseExternalPlayer", "");
    if (!external.isEmpty()) {
        AppSettings.UseExternalPlayer = external == "1";
    } else {
        WriteIni(settings, "Config", "UseExternalPlayer", "0");
        AppSettings.UseExternalPlayer = false;
    }
}

QString lastMp3Folder()
{
    // This is only the fallback for a missing LastMp3Dir; a stored folder is returned even if it
    // no longer exists.
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty() || !QDir(music).exists())
        music = QDir::homePath();
    return ReadIni(settingsFilePath(), "Path", "LastMp3Dir", music);
}

bool rememberMp3Folder(const QString& folder) { return WriteIni(settingsFilePath(), "Path", "LastMp3Dir", folder); }
