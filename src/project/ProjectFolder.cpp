#include "project/ProjectFolder.h"

#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool holdsFile(const QString& folder, const QString& name)
{
    const QString entry = findEntryIgnoringCase(folder, name);
    return !entry.isEmpty() && QFileInfo(AddBackslash(folder) + entry).isFile();
}

QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && (path.endsWith('/') || path.endsWith('\\')))
        path.chop(1);
    return path;
}

} // namespace

QString projectFilePath(const QString& projectFolder)
{
    const QString existing = findEntryIgnoringCase(projectFolder, kProjectFileName);
    return AddBackslash(projectFolder) + (existing.isEmpty() ? QString(kProjectFileName) : existing);
}

bool saveProjectFile(ProjectRecord& project)
{
    const QString file = projectFilePath(project.ProjectFolder);
    std::optional<QString> use485;
    if (auto lines = readTextLines(file))
        use485 = IniText(*lines).value(kProjectSection, "Use485");

    if (project.ProjectName.isEmpty())
        project.ProjectName = ExtractFileName(withoutTrailingSeparators(project.ProjectFolder));

    QStringList lines = {
        "[CONFIG]",
        "ProjectName=" + project.ProjectName,
        "PlayerName=" + project.PlayerName,
        "PlayerType=" + QString::number(project.PlayerType),
        "PlayerConfig=" + QString::number(project.PlayerConfig),
        "PlayerConfigDesc=" + project.PlayerConfigDesc,
        "PlayerMode=" + QString::number(project.PlayerMode),
        "Analyzer=" + QString(project.Analyzer ? "1" : "0"),
    };
    if (use485)
        lines << "Use485=" + *use485;
    return writeLinesAtomically(file, lines);
}

void SaveProjectFile() { saveProjectFile(Project); }

bool isProjectFolder(const QString& folder)
{
    return holdsFile(folder, "config.txt") && holdsFile(folder, "config.cfg");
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
