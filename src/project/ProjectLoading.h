#pragma once
// Opening an existing project: from a project folder on disk, or read back from a player's memory
// card into a new project folder. The loading screen and `orvel read-card` both use these.

#include "app/AppState.h"
#include "app/Operation.h"
#include "app/Helpers.h"
#include "card/FileCopy.h"

#include <QString>
#include <QStringList>

class OperationHost;

// What opening a folder found. Each missing file is named by the message that reports it.
enum class ProjectCheck {
    Opened,
    NoFolder,             // empty or missing folder: ignored without a message
    MissingDeviceFile,    // no Config.txt
    MissingProjectFile,   // no Config.cfg
    MissingInputDatabase, // the player needs inputcfg.mdb and the folder has none
};

// Checks the required files and reads the project file into `project` (all in any case of the
// names). On anything but Opened, `project` may hold the folder but is not a complete project.
ProjectCheck openProjectFolder(const QString& folder, ProjectRecord& project);
// "'Config.txt'", "'config.cfg'" or "'inputcfg.mdb'": the quoted name the message gives.
QString missingFileName(ProjectCheck check);

// ---- reading back from a memory card ----

// The name a card gives its project, which becomes a folder name.
struct CardProjectName {
    enum class Status {
        Found,
        NoProjectFile, // no config.cfg at the card's root
        Empty,         // config.cfg names no project
        NotUsable,     // the name cannot be a folder name (separator, forbidden character, "." or "..")
    };
    Status status = Status::NoProjectFile;
    QString name;
};
CardProjectName readCardProjectName(const QString& cardPath);

// The card's root holds a project file (*.txt, *.cfg, *.mdb, *.htm, *.html, *.jpg, *.pal, *.m3u,
// *.mp3, in any case).
bool cardHoldsProjectFiles(const QString& cardPath);

// The regular files at the card's root, each paired with the same name in `target`. The card's
// layout has no subfolders: folders and links are left where they are.
QList<CopyPair> cardRootFiles(const QString& cardPath, const QString& target);
// The regular files at the card's root that cannot be copied under their own names (a separator in
// the name, bytes that are not valid in the file-name encoding), each with the reason.
QList<CopyFailure> uncopyableCardFiles(const QString& cardPath);
// "name: reason" for each file that did not come back from the card, as messages list them.
QStringList describeReadBackFailures(const QList<CopyFailure>& failures);

// What the editor does when it opens a project read back from a card: gives the input files and the
// first playlist's files their own names back. Returns the rows passed over because their names
// cannot be used, as messages name them.
QStringList restoreReadBackNames(const ProjectRecord& project);
// The database those renames read that is in the folder but cannot be read (inputcfg.mdb or
// playlist.mdb); empty when there is none.
QString unreadableReadBackDatabase(const ProjectRecord& project);

// Reading a card back into a new project folder: the card's project into <projectsDir>/<name> (the
// card's own project name when `name` is empty), opened. Nothing is created when the card or the
// name is refused; a copy that fails removes the new folder again, so that its name stays free.
// A cancelled copy, or a card project that lacks a file or holds an unreadable database, leaves the
// folder as it is. The loading screen opens the result in the editor, which renames the files.
struct CardReadBack {
    enum class Status {
        Done,
        NoProjectFile,  // the card has no config.cfg that is a regular file, or no project file at all
        EmptyName,      // the card names no project
        NameNotUsable,  // the name (the card's or the given one) cannot be a folder name
        NameInUse,      // a folder of that name exists
        FolderNotCreated,
        CopyFailed,     // some files cannot be or were not copied (see `failures`); nothing is left
        Cancelled,
        NotAProject,    // the copied folder misses a required file (see `check`)
        DatabaseNotUsable, // a database the renames read cannot be read (see `database`)
    };
    Status status = Status::Done;
    QString name;
    QString folder;
    int errorNumber = 0;
    QString errorText;
    QList<CopyFailure> failures;
    ProjectCheck check = ProjectCheck::Opened;
    QString database;
    ProjectRecord project;
    QStringList skippedRows;
    bool succeeded() const { return status == Status::Done; }
    // The result in the shape every operation reports: each file that did not come back, or the
    // folder or database that stopped it.
    OperationReport report() const;
};

// How a read-back that did not complete is told, for the loading screen's notice and the command
// line alike: a statement, a detail that belongs to it (a name, a database) and further lines
// (the files that did not come back).
struct ReadBackMessage {
    QString title;
    QString statement;
    QString detail;
    QStringList lines;
    TextTone tone = TextTone::Normal;
    bool isEmpty() const { return statement.isEmpty(); }
    // The notice's text: the detail and every line on lines of their own.
    QString windowText() const;
    // One line for the statement with its detail, then the further lines.
    QStringList terminalLines() const;
};
// Empty when the read-back completed (or, NotAProject, when the screen opens the folder to say
// what it lacks).
ReadBackMessage describeReadBack(const CardReadBack& result);
CardReadBack copyCardProject(const QString& cardPath, const QString& projectsDir, const QString& name,
                             OperationHost& host);
// The whole read-back without windows (the command line): copyCardProject, then the editor's renames.
CardReadBack readCardBack(const QString& cardPath, const QString& projectsDir, const QString& name,
                          OperationHost& host);
