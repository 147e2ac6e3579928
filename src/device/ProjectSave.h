#pragma once
// Saving a project: the project file, the editor's parameters in Config.txt, the project report
// and, for players with inputs, copies of the associated MP3 files (and Analyzer.mp3) in the
// project folder, so the project no longer depends on the folders the files were picked from.

#include "app/AppState.h"
#include "app/Operation.h"
#include "app/Helpers.h"
#include "card/FileCopy.h"
#include "device/DeviceParameters.h"
#include "device/InputAssociations.h"
#include "project/FileNames.h"
#include "report/ProjectReport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct ProjectSaveJob {
    ProjectRecord* project = nullptr;  // written to Config.cfg; an empty ProjectName is completed
    EditorParameters parameters;       // what AggiornaFile_ConfigTXT writes
    ShownSections shown;
    bool showsAnalyzer = false;        // the report names the Analyzer choice (Security)
    // The associations in Pos order; none when the player has no inputs or they cannot be read.
    std::optional<QList<InputAssociation>> inputs;
    // Puts the edited associations in place of inputcfg.mdb (see InputSession::commit): an empty
    // text, or why it failed. None without inputs.
    std::function<QString()> commitInputs;
    QString inputDatabase;             // the file commitInputs writes, as the report names it
    bool copyInputFiles = true;        // SaveMp3Inputs: the save dialog's box
    QString programFolder;             // where Analyzer.mp3 is installed
};

// The copy of the input files (and Analyzer.mp3) into the project folder. A file that is missing
// from its folder but already in the project folder (a project read back from a card) needs no
// copy; any other missing file stops the save before anything is copied.
struct InputCopyPlan {
    GatherPlan gathering;
    QString missingFile;   // the FileName of the first association whose file exists nowhere
    QStringList skippedRows;
};
// `analyzerFolder`, when given, adds its Analyzer.mp3 after the associations' files.
InputCopyPlan planInputCopies(const QString& projectFolder, const QList<InputAssociation>& rows,
                              const QString& analyzerFolder = {});

// What the project report shows: the project, the Analyzer choice when the editor shows it, and the
// associations when there are any to read. Names are passed as they are; the report escapes them.
ProjectReportContent projectReportContent(const ProjectRecord& project, bool showsAnalyzer,
                                          const std::optional<QList<InputAssociation>>& inputs);

// Runs the save from the project file on (the editor has asked its question and re-read the
// associations). The host's progress window shows two steps and is hidden before the copy; a
// Cancel there stops the save after the step it is in. The associations are committed with
// Config.txt. The report names, in this order, the project files not written (NotWritten), the association whose file exists nowhere (Missing:
// the save stopped before copying), the copies that failed (NotCopied: source and reason), the
// files left in their folders because a different file has the name (KeptInPlace) and the
// associations whose names are not plain file names (RowLeftOut).
OperationReport saveProject(ProjectSaveJob& job, OperationHost& host);
