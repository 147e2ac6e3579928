#pragma once
// A project is a folder under the projects folder holding the project file Config.cfg, the device
// parameter file Config.txt, a picture of the player type and the databases its type uses.

#include "app/AppState.h"

#include <QString>
#include <QStringList>

inline constexpr const char* kProjectFileName = "Config.cfg";
inline constexpr const char* kProjectSection = "CONFIG";
inline constexpr const char* kInputDatabase = "inputcfg.mdb";
inline constexpr const char* kPlaylistDatabase = "playlist.mdb";
inline constexpr const char* kSchedulerDatabase = "scheduler.mdb";
inline constexpr const char* kSourceDatabase = "source.mdb";

// The folder's Config.cfg: the existing entry whatever its case, else "Config.cfg".
QString projectFilePath(const QString& projectFolder);

// Writes Config.cfg from `project`: the section head and the seven entries in their fixed order,
// then the Use485 entry when the file held one before (same value). An empty ProjectName is first
// set to the folder's own name. The file is replaced by rename, never left half written.
// Returns false when the file could not be written.
bool saveProjectFile(ProjectRecord& project);
void SaveProjectFile(); // the same for the open Project

// A folder counts as a project when it holds both config.txt and config.cfg, in any case.
bool isProjectFolder(const QString& folder);
// The names of the projects folder's subfolders that are projects, sorted by name.
QStringList listProjectFolders(const QString& projectsDir);
