/*
 * Finds files in a project folder whatever the case of their names, and reads and rewrites the
 * CONFIG section of Config.cfg. path and holds both go through findEntryIgnoringCase, so the
 * settings calls address the project file as it is spelled on disk. readSettings fills a
 * ProjectRecord field by field and keeps any field whose stored value is no number. saveSettings
 * writes the whole file afresh but carries over an existing Use485 entry.
 */
#include "project/ProjectFiles.h"

#include "project/PlayerModel.h"

#include "app/Helpers.h"
#include "app/TextFile.h"
#include "device/DeviceParameters.h"

#include <QDir>

namespace {

QString withoutTrailingSeparators(QString path)
{
    // Trailing separators are removed so ExtractFileName yields the folder's own name:
    // "C:\Projects\Shop\" becomes "C:\Projects\Shop". A lone "/" stays, since the size must remain
    // above 1.
    while (path.size() > 1 && (path.endsWith('/') || path.endsWith('\\')))
        path.chop(1);
    return path;
}

void readNumber(const QString& file, const char* key, int& field, const QString& fallback = {})
{
    bool ok = false;
    // `fallback` is what a missing key reads as; text that toInt rejects leaves `field` untouched.
    const int value = readIniValue(file, kProjectSection, key, fallback).toInt(&ok);
    if (ok)
        field = value;
}

} // namespace

bool isUse485On(const QString& storedText) { return wholeNumber(storedText) == 1; }

IniEntry use485Entry(bool on) { return {"Config", "Use485", on ? "1" : "0"}; }

QString ProjectFiles::path(const QString& name) const
{
    // With "CONFIG.CFG" on disk, path("Config.cfg") returns the folder plus "CONFIG.CFG".
    const QString existing = findEntryIgnoringCase(m_folder, name);
    return AddBackslash(m_folder) + (existing.isEmpty() ? name : existing);
}

bool ProjectFiles::holds(const QString& name) const { return !findEntryIgnoringCase(m_folder, name).isEmpty(); }

void ProjectFiles::readSettings(ProjectRecord& project) const
{
    const QString file = projectFile();
    project.ProjectFolder = m_folder;
    project.ProjectName = readIniValue(file, kProjectSection, "ProjectName", "");
    if (project.ProjectName.isEmpty())
        project.ProjectName = ExtractFileName(QDir::cleanPath(m_folder));
    readNumber(file, "PlayerType", project.PlayerType);
    project.PlayerName = playerTypeName(playerTypeOf(project.PlayerType));
    readNumber(file, "PlayerConfig", project.PlayerConfig);
    project.PlayerConfigDesc = readIniValue(file, kProjectSection, "PlayerConfigDesc", "");
    readNumber(file, "PlayerMode", project.PlayerMode);
    // The current value is the seed, but the fallback "0" makes a missing entry false; only a
    // non-numeric entry keeps the current value.
    int analyzer = project.Analyzer ? 1 : 0;
    readNumber(file, "Analyzer", analyzer, "0");
    project.Analyzer = analyzer == 1;
}

QString ProjectFiles::projectName() const { return readIniValue(projectFile(), kProjectSection, "ProjectName", ""); }

bool ProjectFiles::use485() const { return isUse485On(ReadIni(projectFile(), kProjectSection, "Use485", "0")); }

bool ProjectFiles::saveSettings(ProjectRecord& project) const
{
    const QString file = projectFile();
    std::optional<QString> use485;
    // Use485 is read before the file is replaced. An unreadable or missing file means no Use485
    // line is written.
    if (auto lines = readTextLines(file))
        use485 = IniText(*lines).value(kProjectSection, "Use485");

    if (project.ProjectName.isEmpty())
        project.ProjectName = ExtractFileName(withoutTrailingSeparators(m_folder));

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
