#include "app/ProgramFolder.h"

#include "app/Helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

#ifndef ORVEL_INSTALLED_RESOURCES
#define ORVEL_INSTALLED_RESOURCES "../share/orvel"
#endif

namespace {

QString& overriddenFolder()
{
    static QString folder;
    return folder;
}

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\')))
        folder.chop(1);
    return folder;
}

QString chosenFolder()
{
    QString folder = overriddenFolder();
    if (folder.isEmpty())
        folder = qEnvironmentVariable(kProgramFolderVariable);
    return withoutTrailingSeparator(folder);
}

QString executableFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

// The resources an installation puts under <prefix>/share/orvel, found from <prefix>/bin.
// Empty for a build or a portable copy, whose resources lie beside the executable.
QString installedResourceFolder()
{
    const QString executables = executableFolder();
    if (QFileInfo(executables + "/Language").isDir())
        return {};
    const QString resources = QDir::cleanPath(executables + "/" + ORVEL_INSTALLED_RESOURCES);
    return QFileInfo(resources + "/Language").isDir() ? resources : QString();
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// The XDG state folder: $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
QString userStateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    return QDir::isAbsolutePath(state) ? state : QDir::homePath() + "/.local/state";
}

} // namespace

QString programFolder()
{
    if (const QString chosen = chosenFolder(); !chosen.isEmpty())
        return chosen;
    if (const QString installed = installedResourceFolder(); !installed.isEmpty())
        return installed;
    return withoutTrailingSeparator(executableFolder());
}

void setProgramFolder(const QString& folder) { overriddenFolder() = folder; }

QString programPath(const QString& relative) { return AddBackslash(programFolder()) + relative; }

bool ownFilesInProgramFolder()
{
    // An installation is never written into, whoever runs it.
    if (chosenFolder().isEmpty() && !installedResourceFolder().isEmpty())
        return false;
    return ::access(QFile::encodeName(programFolder()).constData(), W_OK) == 0;
}

QString settingsFilePath()
{
    if (ownFilesInProgramFolder())
        return programPath("OrvelCfg.ini");
    // The folder's name is fixed rather than taken from the application's name, which differs
    // between the command line and the window.
    const QString folder = userFolder(QStandardPaths::GenericConfigLocation) + "/orvel";
    QDir().mkpath(folder);
    return folder + "/OrvelCfg.ini";
}

QString programLogFolder()
{
    return ownFilesInProgramFolder() ? programPath("Logs") : userStateFolder() + "/orvel";
}

QString programProjectsFolder()
{
    return ownFilesInProgramFolder() ? programPath("Projects")
                                     : userFolder(QStandardPaths::DocumentsLocation) + "/Orvel Projects";
}
