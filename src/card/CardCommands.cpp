#include "card/CardCommands.h"

#include "app/AppState.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/Language.h"
#include "app/ProgramFolder.h"
#include "card/CardWrite.h"
#include "card/RemovableDrives.h"
#include "app/Settings.h"
#include "app/TerminalHost.h"
#include "project/ProjectFolder.h"
#include "project/ProjectLoading.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int runCardsCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (!args.isEmpty()) {
        err << "usage: orvel cards\n";
        return 2;
    }
    chooseLanguage();
    const QStringList cards = RemovableDrives().cards();
    for (const QString& card : cards)
        out << card << '\n';
    out.flush();
    if (cards.isEmpty()) {
        err << "orvel cards: " << GetString("0060001") << '\n';
        return 1;
    }
    return 0;
}

int runWriteCardCommand(const QStringList& args, QTextStream&, QTextStream& err)
{
    const QString program = "orvel write-card";
    if (args.size() != 2) {
        err << "usage: orvel write-card PROJECT_FOLDER CARD_FOLDER\n";
        return 2;
    }
    const QString projectFolder = QDir::cleanPath(QFileInfo(args[0]).absoluteFilePath());
    if (!isProjectFolder(projectFolder)) {
        err << program << ": " << args[0] << " is not a project folder (it must hold Config.txt and Config.cfg)\n";
        return 2;
    }
    chooseLanguage();
    TerminalHost host(err, program);
    ProjectRecord project;
    ProjectFiles(projectFolder).readSettings(project);
    const CardWriteRequest request =
        CardWriteRequest::forProject(project, AddBackslash(QFileInfo(args[1]).absoluteFilePath()));
    const CardWriteOutcome outcome = writeCard(request, host);
    OperationReport report = outcome.report();
    report.problems.removeIf([](const OperationProblem& p) { return p.kind == OperationProblem::Kind::Missing; });
    host.writeReport(report); // a missing file has been named by its notice already
    err.flush();
    return outcome.succeeded() ? 0 : 1;
}

namespace {

// Why a read-back did not complete, in the program's own words.
QStringList readBackFailure(const CardReadBack& result)
{
    using S = CardReadBack::Status;
    switch (result.status) {
    case S::NoProjectFile: return {GetString("0090018") + "'config.cfg'", GetString("0090019")};
    case S::EmptyName: return {GetString("0090018") + "'config.cfg'"};
    case S::NameNotUsable: return {GetString("0080012") + " '" + result.name + "'"};
    case S::NameInUse: return {GetString("0030010") + " '" + result.name + "'"};
    case S::FolderNotCreated:
        return {GetString("0080007"), GetString("0080009") + ":" + QString::number(result.errorNumber) + " "
                    + result.errorText};
    case S::CopyFailed: return QStringList{GetString("0080013")} + describeReadBackFailures(result.failures);
    case S::Cancelled: return {GetString("0080011")};
    case S::NotAProject: return {GetString("0090018") + missingFileName(result.check), GetString("0090019")};
    case S::DatabaseNotUsable: return {GetString("0080014") + " " + result.database};
    case S::Done: break;
    }
    return {};
}

} // namespace

int runReadCardCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString program = "orvel read-card";
    if (args.isEmpty() || args.size() > 2) {
        err << "usage: orvel read-card CARD_FOLDER [NAME]\n";
        return 2;
    }
    const QString card = QDir::cleanPath(QFileInfo(args[0]).absoluteFilePath());
    if (!QFileInfo(card).isDir()) {
        err << program << ": " << args[0] << " is not a folder\n";
        return 2;
    }
    chooseLanguage();
    TerminalHost host(err, program);
    LoadSettings();
    if (!QFileInfo(AppSettings.ProjectsDir).isDir())
        QDir().mkdir(AppSettings.ProjectsDir);
    CardReadBack result;
    if (args.size() == 2 && args[1].isEmpty())
        result.status = CardReadBack::Status::NameNotUsable; // a blank NAME is refused, not taken as none
    else
        result = readCardBack(card, AppSettings.ProjectsDir, args.value(1), host);
    for (const QString& line : readBackFailure(result))
        err << program << ": " << line << '\n';
    if (!result.skippedRows.isEmpty())
        err << program << ": " << GetString("0040069") << '\n' << result.skippedRows.join('\n') << '\n';
    err.flush();
    if (!result.succeeded())
        return 1;
    out << result.folder << '\n';
    out.flush();
    return 0;
}
