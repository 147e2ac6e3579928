/*
 * Runs the three card commands of the command line. Each one checks its words first and returns 2
 * on a bad call before it chooses a language or reads settings. The cards command prints every
 * card that RemovableDrives finds. write-card reads the project's settings, builds one
 * CardWriteRequest per card and passes them all to writeCards, giving each card its own
 * TerminalHost. read-card loads the settings, makes the projects folder when it is missing and
 * reads the card back into it. Results go to `out` and messages go to `err`.
 */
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

#include <memory>
#include <vector>

int runCardsCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // The command takes no words, and any word at all gets the usage text and status 2.
    if (!args.isEmpty()) {
        err << "usage: orvel cards\n";
        return 2;
    }
    // The language is chosen only after the usage check, before GetString is asked for a message.
    chooseLanguage();
    const QStringList cards = RemovableDrives().cards();
    for (const QString& card : cards)
        out << card << '\n';
    // Standard output is flushed before the no-card message, so the listing is complete even when
    // the status is 1.
    out.flush();
    if (cards.isEmpty()) {
        err << "orvel cards: " << GetString("0060001") << '\n';
        return 1;
    }
    return 0;
}

namespace {

// The command's words: the project folder, the cards and the options.
struct WriteCardArguments {
    // Set from the first folder word; the rest of the folder words become the cards.
    QString projectFolder;
    QStringList cards;
    // Stays true unless --no-verify appears anywhere among the words.
    bool verify = true;
    // Stays false on an unknown option or on fewer than two folder words, and the caller then
    // prints the usage text.
    bool valid = false;
};

// Options may stand anywhere among the folders. For example, `P C1 --no-verify C2` gives project
// P, cards C1 and C2, and verify false. A card word given twice is kept twice.
WriteCardArguments parseWriteCard(const QStringList& args)
{
    WriteCardArguments parsed;
    QStringList folders;
    for (const QString& arg : args) {
        if (arg == "--no-verify")
            parsed.verify = false;
        else if (arg.startsWith("--"))
            return parsed;
        else
            folders << arg;
    }
    if (folders.size() < 2)
        return parsed;
    parsed.projectFolder = folders.takeFirst();
    parsed.cards = folders;
    parsed.valid = true;
    return parsed;
}

} // namespace

// Standard output is not used here, and every message goes to `err`.
int runWriteCardCommand(const QStringList& args, QTextStream&, QTextStream& err)
{
    const QString program = "orvel write-card";
    const WriteCardArguments parsed = parseWriteCard(args);
    if (!parsed.valid) {
        err << "usage: orvel write-card PROJECT_FOLDER CARD_FOLDER [CARD_FOLDER...] [--no-verify]\n";
        return 2;
    }
    // A relative or untidy folder such as `./proj/..` becomes a clean absolute path before the
    // project check and the settings read.
    const QString projectFolder = QDir::cleanPath(QFileInfo(parsed.projectFolder).absoluteFilePath());
    if (!isProjectFolder(projectFolder)) {
        err << program << ": " << parsed.projectFolder << " is not a project folder (it must hold Config.txt and Config.cfg)\n";
        return 2;
    }
    chooseLanguage();
    ProjectRecord project;
    ProjectFiles(projectFolder).readSettings(project);
    QList<CardWriteRequest> requests;
    for (const QString& card : parsed.cards) {
        CardWriteRequest request = CardWriteRequest::forProject(project, AddBackslash(QFileInfo(card).absoluteFilePath()));
        request.verify = parsed.verify;
        requests << request;
    }
    // One card keeps the plain "orvel write-card: " lines; with several each line names its card.
    const bool several = requests.size() > 1;
    // Each host sits behind a unique_ptr, so a reference to it stays valid as the vector grows.
    // Host i belongs to request i, and the lambda below hands out the host by request index.
    std::vector<std::unique_ptr<TerminalHost>> hosts;
    for (const CardWriteRequest& request : requests) {
        hosts.push_back(std::make_unique<TerminalHost>(err, several ? program + ": " + request.cardPath : program));
        // The copy progress is drawn only when standard error is a terminal.
        hosts.back()->setShowsCopyProgress(standardErrorIsTerminal());
    }
    // With more than one card, writeCards writes the cards on separate threads, each through its
    // own host.
    const QList<CardWriteOutcome> outcomes = writeCards(requests, [&](int card) -> OperationHost& { return *hosts[size_t(card)]; });
    bool allWritten = true;
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        OperationReport report = outcomes[i].report();
        // a missing file has been named by its notice already
        report.problems.removeIf([](const OperationProblem& p) { return p.kind == OperationProblem::Kind::Missing; });
        hosts[size_t(i)]->writeReport(report);
        // A single card that did not succeed makes the whole command return 1.
        allWritten = allWritten && outcomes[i].succeeded();
    }
    // With several cards, one summary line per card follows all the reports.
    if (several) {
        TerminalHost summary(err, program);
        for (const CardWriteOutcome& outcome : outcomes)
            summary.say(outcome.summary());
    }
    err.flush();
    return allWritten ? 0 : 1;
}

int runReadCardCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString program = "orvel read-card";
    // One word (the card folder) or two (the card folder and NAME); anything else gets usage
    // status 2.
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
    // AppSettings.ProjectsDir comes from the loaded settings. QDir::mkdir makes only the last
    // folder of that path, not its parents.
    LoadSettings();
    if (!QFileInfo(AppSettings.ProjectsDir).isDir())
        QDir().mkdir(AppSettings.ProjectsDir);
    CardReadBack result;
    if (args.size() == 2 && args[1].isEmpty())
        result.status = CardReadBack::Status::NameNotUsable; // a blank NAME is refused, not taken as none
    else
        result = readCardBack(card, AppSettings.ProjectsDir, args.value(1), host);
    // Blank lines of the description are skipped rather than printed as a bare prefix.
    for (const QString& line : describeReadBack(result).terminalLines())
        if (!line.isEmpty())
            err << program << ": " << line << '\n';
    if (!result.skippedRows.isEmpty())
        err << program << ": " << GetString("0040069") << '\n' << result.skippedRows.join('\n') << '\n';
    err.flush();
    if (!result.succeeded())
        return 1;
    // The new project's folder reaches standard output only on success, after all messages are
    // flushed.
    out << result.folder << '\n';
    out.flush();
    return 0;
}
