/*
 * Carries out a project save. It writes the project file and Config.txt, commits the input
 * database, rewrites the project report, and then copies the associated input files (plus
 * Analyzer.mp3 when the project uses it) into the project folder. projectReportContent and
 * planInputCopies are the steps saveProject builds on. The copy plan is checked for missing files
 * before anything is copied. Problems are collected in an OperationReport, whose status becomes
 * Cancelled or Incomplete, or otherwise stays as it was created.
 */
#include "device/ProjectSave.h"

#include "app/Language.h"
#include "app/Operation.h"
#include "app/ProgressWindow.h"
#include "project/ProjectFolder.h"

#include <QFileInfo>

namespace {

constexpr const char* kAnalyzerFile = "Analyzer.mp3";

} // namespace

ProjectReportContent projectReportContent(const ProjectRecord& project, bool showsAnalyzer,
                                          const std::optional<QList<InputAssociation>>& inputs)
{
    // The third member starts from {} and is filled only when associations were read, even if that
    // list is empty.
    ProjectReportContent content{project, showsAnalyzer, {}};
    if (inputs) {
        QList<ReportedInput> reported;
        for (const InputAssociation& row : *inputs)
            reported.append({row.alias, row.fileName});
        content.inputs = reported;
    }
    return content;
}

InputCopyPlan planInputCopies(const QString& projectFolder, const QList<InputAssociation>& rows,
                              const QString& analyzerFolder)
{
    InputCopyPlan plan;
    QList<GatherFile> files;
    for (const InputAssociation& row : rows) {
        yieldToEvents();
        // A row whose name is not a plain file name is left out of the copy and listed by its
        // description; it does not stop the save.
        if (!isPlainFileName(row.fileName)) {
            plan.skippedRows << row.describe();
            continue;
        }
        files.append({row.fileName, row.filePath});
    }
    if (!analyzerFolder.isEmpty())
        files.append({kAnalyzerFile, analyzerFolder});
    plan.gathering = planGathering(projectFolder, files);
    const GatherFile analyzer{kAnalyzerFile, analyzerFolder};
    for (const GatherPlan::Entry& entry : plan.gathering.entries) {
        // The Analyzer entry is matched by both name and folder. An association that happens to be
        // named Analyzer.mp3 in another folder therefore still counts as missing.
        const bool isAnalyzer = entry.file.fileName == analyzer.fileName && entry.file.folder == analyzer.folder;
        // Only the first missing association is recorded. A missing Analyzer.mp3 never stops the
        // save.
        if (entry.step == GatherPlan::Step::Missing && !isAnalyzer) {
            plan.missingFile = entry.file.fileName;
            break;
        }
    }
    return plan;
}

OperationReport saveProject(ProjectSaveJob& job, OperationHost& host)
{
    using Kind = OperationProblem::Kind;
    OperationReport report;
    ProgressWindow& progress = host.progress();
    ProjectRecord& project = *job.project;
    progress.setOperazione(GetString("0070002"));
    // Two steps: the project files, then the report.
    progress.ProgMax = 2;
    progress.Progresso(1);
    const ProjectFiles files(project.ProjectFolder);
    if (!files.saveSettings(project))
        report.add(Kind::NotWritten, files.projectFile());

    // A Cancel during the project file step skips everything after it, including Config.txt.
    if (!host.cancelled()) {
        const QString configTxt = files.deviceFile();
        if (!writeEditorParameters(configTxt, job.parameters, job.shown))
            report.add(Kind::NotWritten, configTxt);
        if (job.commitInputs) {
            // commitInputs returns an empty text on success, otherwise the reason, which the
            // report keeps next to the database path.
            const QString failure = job.commitInputs();
            if (!failure.isEmpty())
                report.add(Kind::NotWritten, job.inputDatabase, failure);
        }
        progress.setOperazione(GetString("0070003"));
        progress.Step(0, false);
        // An empty path returned by WriteProjectReport is counted as a report that was not
        // written.
        if (WriteProjectReport(projectReportContent(project, job.showsAnalyzer, job.inputs)).isEmpty())
            report.add(Kind::NotWritten, files.report(project.ProjectName));

        if (!host.cancelled()) {
            progress.setShown(false);
            // Without associations, or with copyInputFiles cleared, the plan holds only
            // Analyzer.mp3, and only when the project uses it.
            const QList<InputAssociation> rows = job.inputs && job.copyInputFiles ? *job.inputs
                                                                                   : QList<InputAssociation>{};
            const InputCopyPlan plan = planInputCopies(project.ProjectFolder, rows,
                                                       project.Analyzer ? job.programFolder : QString());
            // A missing file stops all copying. Left-out rows are reported below in either case.
            if (!plan.missingFile.isEmpty()) {
                report.add(Kind::Missing, plan.missingFile);
            } else {
                const CopyOutcome copied = plan.gathering.copy(host);
                for (const CopyFailure& failure : plan.gathering.notCopied(copied))
                    report.add(Kind::NotCopied, failure.source, failure.reason);
                for (const QString& kept : plan.gathering.keptInPlace())
                    report.add(Kind::KeptInPlace, kept);
            }
            for (const QString& row : plan.skippedRows)
                report.add(Kind::RowLeftOut, row);
        }
    }
    progress.setShown(false);
    // Cancelled takes precedence over any problems collected.
    if (host.cancelled())
        report.status = OperationReport::Status::Cancelled;
    else if (!report.problems.isEmpty())
        report.status = OperationReport::Status::Incomplete;
    return report;
}
