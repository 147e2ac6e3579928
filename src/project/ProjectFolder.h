#pragma once
// A project is a folder under the projects folder holding the project file Config.cfg, the device
// parameter file Config.txt, a picture of the player type and the databases its type uses.

#include "app/AppState.h"
#include "project/ProjectFiles.h"

#include <QString>
#include <QStringList>

inline constexpr const char* kSourceDatabase = "source.mdb";

// A folder counts as a project when it holds both config.txt and config.cfg, in any case.
bool isProjectFolder(const QString& folder);
// The names of the projects folder's subfolders that are projects, sorted by name.
QStringList listProjectFolders(const QString& projectsDir);
