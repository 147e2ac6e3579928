/*
 * Recognises a project folder by both Config.txt and Config.cfg being regular files, found in any
 * case through ProjectFiles. Lists the projects folder's subfolders that pass this test, ordered
 * by name without regard to case.
 */
#include "project/ProjectFolder.h"

#include "app/Helpers.h"
#include "device/DeviceParameters.h"

#include <QDir>
#include <QFileInfo>

bool isProjectFolder(const QString& folder)
{
    const ProjectFiles files(folder);
    return QFileInfo(files.deviceFile()).isFile() && QFileInfo(files.projectFile()).isFile();
}

QStringList listProjectFolders(const QString& projectsDir)
{
    QStringList projects;
    const QStringList folders = QDir(projectsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : folders)
        if (isProjectFolder(AddBackslash(projectsDir) + name))
            projects << name;
    return projects;
}
