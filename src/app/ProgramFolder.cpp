#include "app/ProgramFolder.h"

#include "app/Helpers.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overriddenFolder()
{
    static QString folder;
    return folder;
}
}

QString programFolder()
{
    QString folder = overriddenFolder();
    if (folder.isEmpty())
        folder = qEnvironmentVariable(kProgramFolderVariable);
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\')))
        folder.chop(1);
    return folder;
}

void setProgramFolder(const QString& folder) { overriddenFolder() = folder; }

QString programPath(const QString& relative) { return AddBackslash(programFolder()) + relative; }

QString settingsFilePath() { return programPath("OrvelCfg.ini"); }
