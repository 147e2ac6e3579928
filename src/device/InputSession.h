#pragma once
// One run of the input area's editing: the working copy of the project's input associations
// (inputcfg.mdb), which inputs are ticked (their combination), the MP3 folder the file is chosen
// from, and the association of the combination with a file, stored in or removed from the working
// copy. The associated file is looked for in the project folder first, then in its own folder, then
// under its card name; a row whose names would leave the folder is refused. An operation that is
// refused changes nothing and says why; the screen turns that into its message.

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
    // ---- the working copy (see InputAssociations) ----
    // Replaces an old working copy of the folder's inputcfg.mdb by a fresh one and opens it; the
    // folder becomes the project folder. False when inputcfg.mdb is missing or not a database.
    bool open(const QString& projectFolder);
    // Puts the working copy in place of inputcfg.mdb; an empty text, or why it failed (the
    // working copy, open again, then still holds every change).
    QString commit() { return m_associations.commit(); }
    // Reads the rows of the working copy again (before the save and the report).
    bool reopen() { return m_associations.reopen(); }
    // Closes everything and deletes the working copy; inputcfg.mdb stays as it was.
    void discard() { m_associations.discard(); }
    bool isOpen() const { return m_associations.isOpen(); }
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
    InputAssociations m_associations;
    QString m_projectFolder;
    QString m_folder;
    int m_combination = 0;
};
