#pragma once
// Names that become file names: the test of a name the user or a project gives, the card stem of
// an MP3 name, and the gathering of MP3 files into a project folder.
//
// Gathering MP3 files into a project folder: the input associations, the playlists and the
// schedule copy the files they use there under their own names, and none of them may make two
// different files one. A name in the project folder (compared without regard to case, as on the
// players' cards) holds one file: the file already there, or the first file gathered under it.
// Another file of that name with the same bytes can use it; a different one stays where it is.

#include "app/Helpers.h"
#include "card/FileCopy.h"

#include <QList>
#include <QString>
#include <QStringList>

class OperationHost;

// ---- names that become file or folder names (a project, a named playlist) ----

// The characters such a name may not hold, tested in this order.
inline constexpr char kForbiddenNameCharacters[] = "\\/:?\"<>|";
// The characters as the screens list them: a blank before each.
QString forbiddenCharactersShown();

enum class NameFault {
    None,
    Blank,              // nothing but blanks
    ForbiddenCharacter, // one of kForbiddenNameCharacters
    NotAFileName,       // "." or ".." (blanks around them too), or a character no file name holds
};
NameFault nameFault(const QString& name);
inline bool isUsableName(const QString& name) { return nameFault(name) == NameFault::None; }

// ---- card names ----

// A card name the player plays: something before ".mp3" (in any case).
bool isMp3Name(const QString& name);
// What the playlist and schedule files list for a card name: the name without its final ".mp3" (in
// any case), which the player puts back to find the file on the card ("a.mp3.mp3" lists "a.mp3").
// A name that does not end so is listed whole.
QString cardStem(const QString& cardName);

// ---- gathering ----

// A file as project rows name it: its own name and the folder the rows give for it.
struct GatherFile {
    QString fileName;
    QString folder;

    QString source() const { return AddBackslash(folder) + fileName; }
};

struct GatherPlan {
    enum class Step {
        Copy,         // copied to `destination`
        InFolder,     // the file is the project folder's own: nothing to do. So is a file that has no
                      // folder or is gone from it while the project folder holds its name (a
                      // project read back from a card)
        SameBytes,    // `destination` holds the same bytes, or will once an earlier file of the
                      // plan is copied there: nothing to copy
        NameTaken,    // a different file has the name in the project folder: stays where it is
        UnsafeName,   // the name cannot be joined to a folder: stays where it is
        Missing,      // there is no such file, neither in its folder nor in the project folder
    };
    struct Entry {
        GatherFile file;
        Step step = Step::Copy;
        QString destination; // for Copy, InFolder and SameBytes
    };
    QList<Entry> entries; // one per distinct file, in the order given

    QList<CopyPair> copies() const;
    // Copies them in one copy operation (no copy window when there is nothing to copy).
    CopyOutcome copy(OperationHost& host) const;
    // The sources of the files that stay where they are (a name taken, or a name that cannot be used).
    QStringList keptInPlace() const;
    // The files that have their copy in the project folder once `copied` (the outcome of copying
    // `copies()`) is done: their rows can name the project folder from now on.
    QList<GatherFile> gathered(const CopyOutcome& copied) const;
    // The same and the files that are the project folder's own.
    QList<GatherFile> inProjectFolder(const CopyOutcome& copied) const;
    // The files that should have been copied and were not: missing, failed or cancelled.
    QList<CopyFailure> notCopied(const CopyOutcome& copied) const;
};

// The plan for gathering `files` into `projectFolder`, which it looks at as it is now. A file
// named twice (the same name in the same folder) is planned once.
GatherPlan planGathering(const QString& projectFolder, const QList<GatherFile>& files);
