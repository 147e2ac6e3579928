/*
 * Holds one editing run: the project folder, the MP3 folder and the ticked combination. Changes to
 * associations are passed to InputAssociations on its working copy. associate() refuses a
 * combination of 0 or less, but association() and removeAssociation() pass any combination
 * straight to the row lookup.
 */
#include "device/InputSession.h"

#include "app/Helpers.h"
#include "device/PlayerConfigLayout.h"

#include <QDir>
#include <QFileInfo>

bool InputSession::open(const QString& projectFolder)
{
    m_projectFolder = projectFolder;
    return m_associations.openWorkingCopy(projectFolder);
}

bool InputSession::setFolder(const QString& folder)
{
    // A blank or non-directory folder leaves the previous m_folder in place.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return false;
    m_folder = folder;
    return true;
}

QStringList InputSession::mp3Files() const
{
    return QDir(m_folder).entryList({"*.mp3"}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

QString InputSession::pathOf(const QString& name) const { return AddBackslash(m_folder) + name; }

int InputSession::setTicked(const QList<bool>& ticked)
{
    // The combination is kept for the later association calls.
    m_combination = inputCombination(ticked);
    return m_combination;
}

std::optional<InputAssociation> InputSession::association() { return m_associations.find(m_combination); }

InputRefusal InputSession::associate(const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return InputRefusal::NothingChosen;
    if (m_combination <= 0)
        return InputRefusal::NoCombination;
    // The folder is stored with a trailing separator, as filePath requires.
    return m_associations.store(m_combination, fileName, AddBackslash(m_folder)) ? InputRefusal::None
                                                                                 : InputRefusal::WriteFailed;
}

InputRefusal InputSession::removeAssociation()
{
    return m_associations.remove(m_combination) ? InputRefusal::None : InputRefusal::WriteFailed;
}

AssociatedFile InputSession::associatedFile()
{
    const auto row = association();
    if (!row)
        return {InputRefusal::NothingChosen, {}, {}};
    // The names are checked before any of them is joined to a folder below.
    if (!row->hasPlainNames())
        return {InputRefusal::UnsafeName, {}, row->describe()};
    const QString project = AddBackslash(m_projectFolder);
    // The candidates are tried in order: project folder plus FileName, the row's own folder plus
    // FileName (skipped when FilePath is empty), then project folder plus Alias. The first one
    // that exists as a regular file is the one used.
    const QStringList candidates = {project + row->fileName,
                                    row->filePath.isEmpty() ? QString() : AddBackslash(row->filePath) + row->fileName,
                                    project + row->alias};
    for (const QString& candidate : candidates)
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile())
            return {InputRefusal::None, candidate, row->describe()};
    // The row exists but none of its files does, so the description is still returned for the
    // message.
    return {InputRefusal::NothingChosen, {}, row->describe()};
}
