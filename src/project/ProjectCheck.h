#pragma once
// Whether a saved project is ready to be written to a card, as `orvel check` and the editor's Save
// ask it: the project's files are there, every MP3 file its rows name exists and is one its player
// plays, the card names are plain and each names one file, the playlists and the schedule keep
// within what the player allows, no segment's spots run into the next segment, and, for a given
// card, the project fits in its free space. Nothing is changed.

#include <QList>
#include <QString>
#include <QStringList>

class DurationCache;
class QTextStream;

struct CheckProblem {
    enum class Kind {
        NotAProject,        // a file every project holds is missing (subject: its name)
        UnknownPlayer,      // Config.cfg names no player type
        DatabaseUnreadable, // a database of the project cannot be read
        MissingFile,        // a row's MP3 file exists nowhere the card write looks (subject: FilePath + FileName)
        RefusedFile,        // the player does not play the file (subject: the file)
        CardNameNotPlain,   // a row's card name is no plain MP3 file name, or its file name no plain name
        CardNameTwice,      // two different files would go to the card under one name (subject: the name)
        PlaylistTooLong,    // subject: the playlist number; detail: entries / limit
        UnknownPlaylist,    // rows in a playlist the player does not have (subject: its number)
        UnknownDay,         // segments on a day the player's schedule does not have
        TooManySegments,    // subject: the day; detail: segments / limit
        TooManySpots,       // subject: the day; detail: spots / limit
        SpotPlaces,         // a segment's spots are not at places 1 to n, n at most 8 (subject: day and start)
        StartNotAllowed,    // a start time outside the hours the player allows, or none
        Overlap,            // subject: day and start; detail: when its spots end and the next starts
        CardNotMeasured,    // --card: the card's free space cannot be read
        CardTooSmall,       // detail: Kb needed / Kb free
    };
    Kind kind = Kind::NotAProject;
    QString where;   // what holds the problem: a database, Config.cfg, the card
    QString subject; // the file, card name, playlist, day ... it is about
    QString detail;

    bool operator==(const CheckProblem&) const = default;
};

// The problems of the project in `folder`; none when it is ready to be written. With `cardPath`,
// also whether it fits on that card. The MP3 files are analysed through `analyses`.
QList<CheckProblem> checkProject(const QString& folder, DurationCache& analyses, const QString& cardPath = {});

// The problem in the program's language, as one line: "where: what: subject (detail)".
QString describeCheckProblem(const CheckProblem& problem);
// The kind as a fixed word for programs that read the command's JSON ("missing-file").
const char* checkProblemKey(CheckProblem::Kind kind);

// `orvel check PROJECT [--card CARD] [--json]`: 0 when the project is ready, 1 with one line (or
// one JSON object) per problem, 2 for bad arguments.
int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err);
