#include "device/ProjectSave.h"

#include "app/Language.h"
#include "app/Operation.h"
#include "app/ProgressWindow.h"
#include "project/ProjectFolder.h"

#include <QFileInfo>

namespace {

constexpr const char* kAnalyzerFile = "Analyzer.mp3";

QString lines(const QStringList& parts) { return parts.join("\r\n"); }

QString problemsText(const SaveOutcome& outcome)
{
    QStringList parts;
    if (!outcome.failedFiles.isEmpty())
        parts << GetString("0030005") << outcome.failedFiles;
    if (!outcome.copyFailures.isEmpty()) {
        parts << GetString("0070025");
        for (const CopyFailure& failure : outcome.copyFailures)
            parts << ExtractFileName(failure.source) + ": " + failure.reason;
    }
    if (!outcome.keptInPlace.isEmpty())
        parts << GetString("0070026") << outcome.keptInPlace;
    if (!outcome.skippedRows.isEmpty())
        parts << GetString("0040069") << outcome.skippedRows;
    return lines(parts);
}

} // namespace

ProjectReportContent projectReportContent(const ProjectRecord& project, bool showsAnalyzer,
                                          const std::optional<QList<InputAssociation>>& inputs)
{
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
        const bool isAnalyzer = entry.file.fileName == analyzer.fileName && entry.file.folder == analyzer.folder;
        if (entry.step == GatherPlan::Step::Missing && !isAnalyzer) {
            plan.missingFile = entry.file.fileName;
            break;
        }
    }
    return plan;
}

SaveOutcome saveProject(ProjectSaveJob& job, OperationHost& host)
{
    SaveOutcome outcome;
    ProgressWindow& progress = host.progress();
    ProjectRecord& project = *job.project;
    progress.setOperazione(GetString("0070002"));
    progress.ProgMax = 2;
    progress.Progresso(1);
    const ProjectFiles files(project.ProjectFolder);
    if (!files.saveSettings(project))
        outcome.failedFiles << files.projectFile();

    if (!host.cancelled()) {
        const QString configTxt = files.deviceFile();
        if (!writeEditorParameters(configTxt, job.parameters, job.shown))
            outcome.failedFiles << configTxt;
        progress.setOperazione(GetString("0070003"));
        progress.Step(0, false);
        if (WriteProjectReport(projectReportContent(project, job.showsAnalyzer, job.inputs)).isEmpty())
            outcome.failedFiles << files.report(project.ProjectName);

        if (!host.cancelled()) {
            progress.setShown(false);
            const QList<InputAssociation> rows = job.inputs && job.copyInputFiles ? *job.inputs
                                                                                   : QList<InputAssociation>{};
            const InputCopyPlan plan = planInputCopies(project.ProjectFolder, rows,
                                                       project.Analyzer ? job.programFolder : QString());
            outcome.skippedRows = plan.skippedRows;
            if (!plan.missingFile.isEmpty()) {
                outcome.missingFile = plan.missingFile;
                outcome.cancelled = host.cancelled();
                return outcome;
            }
            outcome.keptInPlace = plan.gathering.keptInPlace();
            const CopyOutcome copied = plan.gathering.copy(host);
            outcome.copyFailures = plan.gathering.notCopied(copied);
            outcome.copiedFiles = int(copied.copied.size());
        }
    }
    progress.setShown(false);
    outcome.cancelled = host.cancelled();
    return outcome;
}

void reportSaveOutcome(OperationHost& host, const SaveOutcome& outcome)
{
    if (!outcome.missingFile.isEmpty()) {
        host.notice(GetString("0070009"), GetString("0070019") + ":\r\n" + outcome.missingFile, GetString("0140022"));
        return;
    }
    if (outcome.cancelled) {
        host.messageBox(MessageIcon::Information, MessageButtons::Ok, GetString("0070005"), GetString("0070010"));
        return;
    }
    if (!outcome.completed()) {
        host.messageBox(MessageIcon::Warning, MessageButtons::Ok, GetString("0070007"), problemsText(outcome));
        return;
    }
    host.messageBox(MessageIcon::Information, MessageButtons::Ok, GetString("0070005"), GetString("0070006"));
}
