#pragma once
// The files of a project folder: where each one is, and the project file Config.cfg read and
// written in typed calls. A file is found whatever the case of its name (a card read back may hold
// "config.cfg" or "Playlist.mdb"); a file that is not there yet gets the name given here.

#include "app/AppState.h"
#include "app/Helpers.h"
#include "app/Ini.h"

#include <QList>
#include <QString>

inline constexpr const char* kProjectFileName = "Config.cfg";
inline constexpr const char* kProjectSection = "CONFIG";
inline constexpr const char* kDeviceFileName = "Config.txt";
inline constexpr const char* kInputDatabase = "inputcfg.mdb";
inline constexpr const char* kPlaylistDatabase = "playlist.mdb";
inline constexpr const char* kSchedulerDatabase = "scheduler.mdb";
inline constexpr const char* kWorkingPlaylistDatabase = "tmpPlaylist.mdb";
inline constexpr const char* kSchedulerWorkingCopy = "tmpScheduler.mdb";
inline constexpr const char* kPlaylistReportName = "Playlist";  // Playlist.htm
inline constexpr const char* kScheduleReportName = "Scheduler"; // Scheduler.htm

// Use485 as stored in Config.cfg: on only when it is the whole number 1 ("1", "01").
bool isUse485On(const QString& storedText);
// The entry the serial port settings write for a Panel player (section addressed as "Config").
IniEntry use485Entry(bool on);

class ProjectFiles {
public:
    explicit ProjectFiles(QString folder) : m_folder(std::move(folder)) {}

    const QString& folder() const { return m_folder; }
    // `name` in the folder: the existing entry whatever its case, else `name` as given.
    QString path(const QString& name) const;
    // An entry of that name, in any case.
    bool holds(const QString& name) const;

    QString projectFile() const { return path(kProjectFileName); }
    QString deviceFile() const { return path(kDeviceFileName); }
    QString inputDatabase() const { return path(kInputDatabase); }
    QString playlistDatabase() const { return path(kPlaylistDatabase); }
    // The editors' working copies are made afresh under these very names (WorkingCopy takes an
    // entry spelled otherwise for the same file).
    QString workingPlaylistDatabase() const { return AddBackslash(m_folder) + kWorkingPlaylistDatabase; }
    QString schedulerDatabase() const { return path(kSchedulerDatabase); }
    QString workingSchedulerDatabase() const { return AddBackslash(m_folder) + kSchedulerWorkingCopy; }
    // The HTML report `name` + ".htm": the project's own report carries the project's name.
    QString report(const QString& name) const { return path(name + ".htm"); }

    // ---- Config.cfg (section CONFIG) ----

    // Reads the project of this folder into `project`: ProjectFolder becomes the folder, then
    // ProjectName (the folder's own name when empty), PlayerType (PlayerName follows from it;
    // the file's entry is not used), PlayerConfig, PlayerConfigDesc, PlayerMode and Analyzer. A number entry that is missing or not a number leaves that field as it was; a
    // missing Analyzer entry counts as 0. A missing file is not created.
    void readSettings(ProjectRecord& project) const;
    // The ProjectName entry as stored (empty when there is none); a missing file is not created.
    QString projectName() const;
    // The Use485 entry read as ReadIni reads it, with the default "0".
    bool use485() const;

    // Rewrites the file from `project`: the section head and the seven entries in their fixed
    // order, then the Use485 entry when the file held one before (same value). An empty ProjectName
    // is first set to the folder's own name. The file is replaced by rename, never left half
    // written. False when it could not be written.
    bool saveSettings(ProjectRecord& project) const;
    // Sets entries of the section in place in one rewrite (WriteIniValues); false, with nothing
    // written, when the file is missing or cannot be written.
    bool writeValues(const QList<IniEntry>& entries) const { return WriteIniValues(projectFile(), entries); }

private:
    QString m_folder;
};
