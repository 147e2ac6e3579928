#pragma once
// Save of the schedule: the report, renumbered spots, card names ("FILE" + four digits + ".mp3",
// one per distinct file, numbered in ascending order of file names without regard to case), the
// schedule files the player reads, the optional gathering of the MP3 files into the project
// folder, and the working copy put in place of scheduler.mdb.
//
// Schedule files, in the project folder: one schedule for every day writes PALIN.TXT (day 0), one
// per weekday writes 1.pal ... 7.pal (the file of each weekday), every file of the form anew at
// each save, empty ones included. One line per segment that has spots, in the order day, start time, segment ID:
// "HH:MM", then TAB + card name without ".mp3" + TAB per spot in place order, then CR LF.

#include "app/Helpers.h"
#include "app/Operation.h"
#include "card/FileCopy.h"
#include "project/PlayerModel.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

class DbConnection;
class ScheduleDb;

// One spot with its segment, as the export reads them: ordered by day, start time, segment, place.
struct ExportRow {
    QTime startTime;
    int day = 0;
    qlonglong segment = 0;
    int pos = 0;
    QString fileName;
    QString filePath;
    QString alias;
};

// Card names for every distinct (FileName, FilePath) pair; false when the database refused.
bool assignAliases(DbConnection& db);
QString scheduleAlias(int number); // "FILE0001.mp3"

QList<ExportRow> readExportRows(DbConnection& db);

// The files of a schedule form (PALIN.TXT, or 1.pal ... 7.pal) with their lines.
QStringList scheduleFileNames(const ScheduleForm& form);
QMap<QString, QStringList> scheduleFileLines(const QList<ExportRow>& rows, const ScheduleForm& form);
// Writes every file of the form into the project folder (an existing file keeps its spelling);
// returns the names of the files that could not be written.
QStringList writeScheduleFiles(const QString& projectFolder, const ScheduleForm& form, const QList<ExportRow>& rows);

struct ScheduleExportOptions {
    QString projectFolder;
    ScheduleForm form; // the player's (PlayerModel::scheduleForm)
};

// The whole save, on the editor's working copy (row sets of the editor closed beforehand). The
// progress window shows each step; the connection is closed at the end, for the commit.
// When the schedule has spots, the host asks once whether to gather the MP3 files into the
// project folder. The report is Failed when scheduler.mdb could not be replaced by the working
// copy (the edits are then only there), Incomplete when something was left undone: a report or
// schedule file not written (NotWritten, its name), a file that stays in its own folder because the
// project folder has a different file of that name or cannot take the name (KeptInPlace), a file
// that could not be copied (NotCopied); each with the source's full path.
OperationReport exportSchedule(ScheduleDb& db, const ScheduleExportOptions& options, OperationHost& host);

// The same save without the editor (for the command line): makes
// the working copy of the project's scheduler.mdb, exports and commits it, and removes the copy.
OperationReport exportProjectSchedule(const ScheduleExportOptions& options, OperationHost& host);
