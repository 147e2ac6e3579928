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

bool needsInputDatabase(int playerType, int playerConfig, int playerMode)
{
    return shownSections(playerType, playerConfig, playerMode).inputs;
}

QString templateFileName(int playerType, int playerConfig, int playerMode)
{
    switch (playerType) {
    case 1: return "1Config.txt";
    case 2: return "2" + QString::number(playerConfig) + "Config.txt";
    case 3:
    case 4: return QString::number(playerType) + QString::number(playerMode) + "Config.txt";
    default: return {};
    }
}

QStringList databasesFor(int playerType, int playerConfig, int playerMode)
{
    QStringList databases;
    if (needsInputDatabase(playerType, playerConfig, playerMode))
        databases << kInputDatabase;
    switch (playerType) {
    case 2:
        databases << kPlaylistDatabase;
        break;
    case 3:
    case 4:
        if (playerMode == 2 || (playerType == 3 && playerMode == 3))
            databases << kSchedulerDatabase;
        else if (playerMode != 1)
            databases << kPlaylistDatabase;
        break;
    default:
        break;
    }
    return databases;
}
