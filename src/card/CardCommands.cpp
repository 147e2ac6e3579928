#include "card/CardCommands.h"

#include "app/AppState.h"
#include "app/ConsoleDialogs.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/Language.h"
#include "app/ProgramFolder.h"
#include "card/CardWrite.h"
#include "card/ProgressWindow.h"
#include "card/RemovableDrives.h"
#include "project/ProjectFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The language of the program's own messages, as the program chooses it at start-up, without the
// start-up's warning when no language file is installed (the messages are then empty).
void chooseLanguage()
{
    const QString folder = AddBackslash(languageFolder());
    const QString configured = readIniValue(settingsFilePath(), "Config", "LanguageFile", "", kIniValueLimit);
    if (!configured.isEmpty())
        AppSettings.LanguageFilePath = folder + configured;
    else if (isItalianItalyLocale() && QFileInfo::exists(folder + "Italiano.lan"))
        AppSettings.LanguageFilePath = folder + "Italiano.lan";
    else
        AppSettings.LanguageFilePath = folder + "English.lan";
}

// The write's steps as lines of text.
class ConsoleProgress : public ProgressWindow {
public:
    ConsoleProgress(QTextStream& err, QString program) : m_err(err), m_program(std::move(program)) {}
    void setOperazione(const QString& text) override
    {
        if (!text.isEmpty())
            m_err << m_program << ": " << text << '\n';
        m_err.flush();
    }
    void setShown(bool) override {}

protected:
    void refresh() override {}

private:
    QTextStream& m_err;
    QString m_program;
};

int numberEntry(const QString& file, const char* key, int defaultValue)
{
    bool ok = false;
    const int value = readIniValue(file, kProjectSection, key, "", kIniValueLimit).toInt(&ok);
    return ok ? value : defaultValue;
}

// The project as its Config.cfg describes it.
ProjectRecord readProject(const QString& folder)
{
    const QString file = projectFilePath(folder);
    ProjectRecord project;
    project.ProjectFolder = folder;
    project.ProjectName = readIniValue(file, kProjectSection, "ProjectName", "", kIniValueLimit);
    project.PlayerType = numberEntry(file, "PlayerType", 0);
    project.PlayerName = PlayerTypeName(project.PlayerType);
    project.PlayerConfig = numberEntry(file, "PlayerConfig", 0);
    project.PlayerMode = numberEntry(file, "PlayerMode", 0);
    project.Analyzer = numberEntry(file, "Analyzer", 0) == 1;
    return project;
}

} // namespace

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
    ScopedConsoleDialogs console(err, program);
    ConsoleProgress progress(err, program);
    DialogCardNotices notices(nullptr);
    const CardWriteRequest request = CardWriteRequest::forProject(
        readProject(projectFolder), AddBackslash(QFileInfo(args[1]).absoluteFilePath()));
    const CardWriteOutcome outcome = writeCard(request, progress, notices);
    for (const CardWriteProblem& problem : outcome.problems)
        err << program << ": " << problem.name << ": " << problem.reason << '\n';
    err.flush();
    return outcome.succeeded() ? 0 : 1;
}
