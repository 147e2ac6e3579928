#pragma once
// The input area's editing: which inputs are ticked (their combination), the MP3 folder the file is
// chosen from, and the association of the combination with a file, stored in or removed from the
// project's input associations. The associated file is looked for in the project folder first, then
// in its own folder, then under its card name; a row whose names would leave the folder is refused.

#include "device/InputAssociations.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class InputRefusal {
    None,
    NoCombination, // no input is ticked
    NothingChosen, // no file named, or no file found
    UnsafeName,    // the association's names are not plain file names: never joined to a folder
    WriteFailed,   // the database refused the change (see InputAssociations::lastErrorText)
};

struct AssociatedFile {
    InputRefusal refusal = InputRefusal::None;
    QString path;        // the file to play
    QString description; // how a message names the row
};

class InputSession {
public:
    explicit InputSession(InputAssociations& associations) : m_associations(associations) {}
    InputAssociations& associations() { return m_associations; }

    void setProjectFolder(const QString& folder) { m_projectFolder = folder; }
    // The MP3 folder; one that does not exist changes nothing (false).
    bool setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    // The folder's MP3 files ("*.mp3" in any case, hidden ones too), sorted by name.
    QStringList mp3Files() const;
    // The path of file `name` of the folder.
    QString pathOf(const QString& name) const;

    // Takes the ticked inputs (ticked[0] is IN1) and returns their combination.
    int setTicked(const QList<bool>& ticked);
    int combination() const { return m_combination; }

    std::optional<InputAssociation> association();
    // Binds the combination to `fileName` of the folder.
    InputRefusal associate(const QString& fileName);
    // Removes the combination's association (none is nothing to remove).
    InputRefusal removeAssociation();
    // The associated file that exists, or why there is none.
    AssociatedFile associatedFile();

private:
    InputAssociations& m_associations;
    QString m_projectFolder;
    QString m_folder;
    int m_combination = 0;
};
