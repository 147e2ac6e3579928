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
// exports. The files are found once (planCardWrite, which reads the databases) and the card is
// listed once, so its cost grows with the files written plus the files on the card. Files on the
// card that it does not replace stay there, and so do those that already hold the project's bytes
// (they cost a read, not a write). Before copying anything it checks that the files fit; when they
// do not it says by how much and copies nothing. It never makes the card's folder: when the card
// goes away during the write, it copies nothing more. After the copy the card's file system is
// flushed once, and every file written is read back from the card and compared with its source.
// It reports every file that is not on the card, or differs there, by name with the reason, and
// says the card is written only when every file arrived, the card has been flushed and the
// read-back found them equal, so the card can be removed at once.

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
    bool verify = true;             // read every written file back from the card
    // Called with the card's folder after the flush, before the read-back.
    std::function<void(const QString&)> beforeVerify;
    // Off when the caller tells the user itself that the card is written (the window offers to
    // eject the card there).
    bool announceSuccess = true;

    static CardWriteRequest forProject(const ProjectRecord& project, const QString& cardPath);
};

enum class CardWriteStatus {
    Written,     // every file is on the card and flushed
    NotWritable, // the probe failed: nothing was copied
    MissingFile, // an MP3 file named by the project does not exist: no MP3 file was copied
    NoRoom,      // the files do not fit on the card: nothing was copied
    Incomplete,  // some files did not reach the card, differ there, or some rows were left out
    Cancelled,   // the user cancelled
};

struct CardWriteProblem {
    QString name;   // the card file, "<database>: <name>" for a row that was left out, or the
                    // card's folder when it cannot be written or flushed
    QString reason;
    bool rowLeftOut = false; // a database row whose names cannot be used, rather than a failed copy
    bool differs = false;    // written, but the read-back found other bytes on the card
};

struct CardWriteOutcome {
    enum class Verification { NotRun, Passed, Failed };

    CardWriteStatus status = CardWriteStatus::Written;
    QList<CardWriteProblem> problems;
    QString missingFile;
    QString cardPath;
    int filesWritten = 0;   // copied by this write
    int filesUnchanged = 0; // held the project's bytes already
    qint64 bytesNeeded = 0; // NoRoom: what the files need, and what the card has free
    qint64 bytesFree = 0;
    Verification verification = Verification::NotRun;
    bool succeeded() const { return status == CardWriteStatus::Written; }
    // The success notice's last line: how many files the read-back found equal, or that it did not run.
    QString verificationLine() const;
    // One line for a summary of several cards: the card and how its write ended.
    QString summary() const;
    // The outcome in the shape every operation reports.
    OperationReport report() const;
};

// What a write sends, found once for any number of cards: the files of each step with their card
// names, the rows left out and the first missing file.
struct CardWritePlan {
    struct File {
        QString source;
        QString cardName;
    };
    struct Step {
        const char* code; // the progress window's step text
        bool advance;     // the step moves the bar
        QList<File> files;
    };
    QList<Step> steps;              // databases, project files, playlists and schedules, report, MP3 files
    QList<CardWriteProblem> problems; // rows left out, required files the project folder lacks
    QString missingFile;            // when set, the MP3 step is not copied
    bool removeLocalPlaylists = false;
};

// Reads the project folder and its databases. The databases are read on the calling thread.
CardWritePlan planCardWrite(const CardWriteRequest& request);

// Writes the planned files to `request.cardPath`. Shows its progress and the probe, missing-file,
// room, cancel, failure and success notices through `host`. Touches no database, so several cards
// can be written at once, each on a thread of its own with a host of its own.
CardWriteOutcome writePlannedCard(const CardWriteRequest& request, const CardWritePlan& plan, OperationHost& host);

// Plans and writes the project to the card, handing the input database over around it.
CardWriteOutcome writeCard(const CardWriteRequest& request, OperationHost& host);

// Writes one project to several cards at once: planned once on the calling thread (with the first
// request's input database handed over around the whole write), then each card on a thread of its
// own through the host `hostFor(index)` gives it; one card failing does not stop the others. The
// outcomes are in the order of the requests, which differ only in their cards and verification.
QList<CardWriteOutcome> writeCards(const QList<CardWriteRequest>& requests,
                                   const std::function<OperationHost&(int)>& hostFor);

// The cards' part of writeCards, for a caller that planned on its own thread (the window reads the
// databases on its thread and writes the cards on workers).
QList<CardWriteOutcome> writePlannedCards(const QList<CardWriteRequest>& requests, const CardWritePlan& plan,
                                          const std::function<OperationHost&(int)>& hostFor);

// The card name of a database row must be a plain MP3 file name, and its FileName a plain file name.
bool isUsableCardRow(const QString& alias, const QString& fileName);

// What the planned files need on the card beyond the files of the same names they replace there
// (each rounded up to the card's blocks), and what the card has free for them.
struct CardRoomNeeded {
    qint64 needed = 0;
    qint64 free = 0;
    bool fits() const { return needed <= free; }
};
CardRoomNeeded cardRoomFor(const CardWritePlan& plan, const QString& cardPath);

// The file the write copies for a database row: the project folder's file named by its card name,
// else its own file (FilePath + FileName), else the project folder's file of its own name; empty
// when none exists. Names in the project folder are found in any case; the folder is listed once,
// when the object is made, for all the rows asked about.
class CardRowSources {
public:
    explicit CardRowSources(const QString& projectFolder);
    QString source(const QString& alias, const QString& filePath, const QString& fileName) const;
    // The project folder's entry of that name, the exact spelling first; `name` as given when none.
    QString inProjectFolder(const QString& name) const;
    bool holds(const QString& name) const { return m_entries.contains(name.toLower()); }

private:
    QString m_folder;
    QHash<QString, QStringList> m_entries; // by lower-case name
};
