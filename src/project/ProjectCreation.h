#pragma once
// Creating a new project: the making and filling of the folder (the name rule is in FileNames).

#include "app/AppState.h"

#include <QString>


// AddBackslash(projectsDir) + name.
QString projectFolderFor(const QString& projectsDir, const QString& name);
// An entry of that name already exists in the projects folder, in any case.
bool projectFolderExists(const QString& projectsDir, const QString& name);

struct ProjectCreation {
    enum class Failure {
        None,
        FolderNotCreated, // the project folder could not be made: errorNumber, errorText
        TemplateCopy,     // the device parameter template could not be copied
        DatabaseCopy,     // one of the databases could not be copied from source.mdb
    };
    Failure failure = Failure::None;
    int errorNumber = 0;
    QString errorText;
    bool succeeded() const { return failure == Failure::None; }
};

// Makes the folder (one level); FolderNotCreated with the system's error when it cannot.
ProjectCreation makeProjectFolder(const QString& folder);

// Makes project.ProjectFolder (one level) and fills it by player type, configuration and mode:
// completes the record (Din description, configuration, mode, Analyzer), writes Config.cfg, copies
// the type's picture (a failure is ignored), the template as Config.txt and source.mdb under the
// names of the databases the project needs. Stops at the first failure, leaving what was made.
ProjectCreation createProjectFolder(ProjectRecord& project, const QString& programFolder);
