#include "app/ui/Dialogs.h"
#include "app/ui/Startup.h"
#include "card/CardCommands.h"
#include "media/InfoCommand.h"

#include <QApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool displayAvailable()
{
#if defined(Q_OS_LINUX)
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Sub-commands that run without a display: `orvel <name> ARGS...`.
struct SubCommand {
    const char* name;
    const char* arguments;
    int (*run)(const QStringList& args, QTextStream& out, QTextStream& err);
};

constexpr SubCommand kSubCommands[] = {
    {"info", "[--json] FILE...", runInfoCommand},
    {"cards", "", runCardsCommand},
    {"write-card", "PROJECT_FOLDER CARD_FOLDER", runWriteCardCommand},
    {"read-card", "CARD_FOLDER [NAME]", runReadCardCommand},
};

// The one argument the window itself takes: open the configuration screen after the splash.
constexpr const char* kConfigurationSwitch = "/C";

void printUsage(std::FILE* to)
{
    std::fprintf(to, "usage: orvel [%s]\n", kConfigurationSwitch);
    for (const SubCommand& command : kSubCommands)
        std::fprintf(to, "       orvel %s%s%s\n", command.name, *command.arguments ? " " : "", command.arguments);
    std::fprintf(to, "       orvel --help | --version\n"
                     "Without a sub-command the program opens its window (%s: the configuration screen first).\n",
                 kConfigurationSwitch);
}

int usageError(const char* argument)
{
    std::fprintf(stderr, "orvel: unknown sub-command or argument: %s\n", argument);
    printUsage(stderr);
    return 2;
}

// A first argument that is a word is a sub-command, known or not. Qt's own options (-platform
// NAME, -style NAME...) are left for QApplication to take; what it leaves must be the switch.
bool startsTheWindow(const char* firstArgument)
{
    return firstArgument[0] == '-' || QByteArray(firstArgument).trimmed() == kConfigurationSwitch;
}

const SubCommand* findSubCommand(int argc, char** argv)
{
    if (argc < 2)
        return nullptr;
    for (const SubCommand& command : kSubCommands)
        if (std::strcmp(argv[1], command.name) == 0)
            return &command;
    return nullptr;
}

int runSubCommand(const SubCommand& command, int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(2);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command.run(args, out, err);
}

int runGui(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "orvel: no display is available (DISPLAY is not set); "
                             "to run it under a virtual display: xvfb-run -a %s\n", argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvel");
    QApplication::setApplicationVersion(programVersion());
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    for (const QString& argument : arguments)
        if (argument.trimmed() != kConfigurationSwitch)
            return usageError(qPrintable(argument));
    setProcessCommandLine(arguments.join(' '));
    Main();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (const SubCommand* command = findSubCommand(argc, argv))
        return runSubCommand(*command, argc, argv);
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("orvel %s\n", qPrintable(programVersion()));
        return 0;
    }
    if (argc >= 2 && !startsTheWindow(argv[1]))
        return usageError(argv[1]);
    return runGui(argc, argv);
}
