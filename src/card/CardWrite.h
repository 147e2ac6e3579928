#pragma once
// Writing a project to the player's memory card. Everything goes into the card's root folder:
//
//   inputcfg.mdb, playlist.mdb, scheduler.mdb   each when the project folder holds it
//   Config.txt, Config.cfg                       always
//   *.m3u                                        the project's playlist files (in Replay mode 9
//                                                without *_LOCAL_.m3u, which are also removed
//                                                from the card)
//   PALIN.TXT, *.pal                             the schedule files, when present
//   *.htm, *.jpg, *.gif                          the report and its pictures, when present
//   Analyzer.mp3                                 from the program folder, when Analyzer is on
//   <Alias> of every row of inputcfg.mdb (players with inputs), playlist.mdb and scheduler.mdb:
//                                                the project folder's file of that name when
//                                                present, else FilePath + FileName, else the
//                                                project folder's file named FileName
//
// The write sends what the project folder holds from the last saves; it neither saves nor
// exports. Files on the card that it does not replace stay there, and so do those that already
// hold the project's bytes. It never makes the card's folder: when the card goes away during the
// write, it copies nothing more. It reports every file that is not on the card by name with the
// system's reason and says the card is written only when every file arrived and the card's file
// system has been flushed, so the card can be removed at once.

#include "app/AppState.h"
#include "app/Operation.h"
#include "project/PlayerModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class OperationHost;

struct CardWriteRequest {
    QString projectFolder;
    QString cardPath;
    PlayerModel player;
    bool analyzer = false;          // the editor's Analyzer option
    QString programFolder;          // where Analyzer.mp3 is installed
    // The editor keeps inputcfg.mdb open; the write lets it go while it copies the file and hands
    // it back afterwards. Either may be empty.
    std::function<void()> releaseInputDatabase;
    std::function<void()> reacquireInputDatabase;

    static CardWriteRequest forProject(const ProjectRecord& project, const QString& cardPath);
};

enum class CardWriteStatus {
    Written,     // every file is on the card and flushed
    NotWritable, // the probe failed: nothing was copied
    MissingFile, // an MP3 file named by the project does not exist: no MP3 file was copied
    Incomplete,  // some files did not reach the card or some rows were left out
    Cancelled,   // the user cancelled
};

struct CardWriteProblem {
    QString name;   // the card file, "<database>: <name>" for a row that was left out, or the
                    // card's folder when it cannot be written or flushed
    QString reason;
    bool rowLeftOut = false; // a database row whose names cannot be used, rather than a failed copy
};

struct CardWriteOutcome {
    CardWriteStatus status = CardWriteStatus::Written;
    QList<CardWriteProblem> problems;
    QString missingFile;
    bool succeeded() const { return status == CardWriteStatus::Written; }
    // The outcome in the shape every operation reports.
    OperationReport report() const;
};

// Writes the project to the card. Shows its progress and the probe, missing-file, cancel, failure
// and success notices through `host`.
CardWriteOutcome writeCard(const CardWriteRequest& request, OperationHost& host);

// The card name of a database row must be a plain MP3 file name, and its FileName a plain file name.
bool isUsableCardRow(const QString& alias, const QString& fileName);

// The names of the project folder's files that the write copies to the card as they are (the
// databases, Config.txt, Config.cfg, the playlist and schedule files, the report), as they are now.
QStringList cardProjectFiles(const QString& projectFolder, const PlayerModel& player);

// The file the write copies for a database row: the project folder's file named by its card name,
// else its own file (FilePath + FileName), else the project folder's file of its own name; empty
// when none exists. Names in the project folder are found in any case; the folder is listed once,
// when the object is made, for all the rows asked about.
class CardRowSources {
public:
    explicit CardRowSources(const QString& projectFolder);
    QString source(const QString& alias, const QString& filePath, const QString& fileName) const;

private:
    // The project folder's entry of that name, the exact spelling first; `name` as given when none.
    QString inProjectFolder(const QString& name) const;

    QString m_folder;
    QHash<QString, QStringList> m_entries; // by lower-case name
};
