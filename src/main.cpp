#include "app/Dialogs.h"
#include "app/Startup.h"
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
    setProcessCommandLine(arguments.join(' '));
    Main();
    return app.exec();
}

// Sub-commands that run without a display: `orvel <name> ARGS...`.
struct SubCommand {
    const char* name;
    int (*run)(const QStringList& args, QTextStream& out, QTextStream& err);
};

constexpr SubCommand kSubCommands[] = {
    {"info", runInfoCommand},
    {"cards", runCardsCommand},
    {"write-card", runWriteCardCommand},
    {"read-card", runReadCardCommand},
};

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

} // namespace

int main(int argc, char** argv)
{
    if (const SubCommand* command = findSubCommand(argc, argv))
        return runSubCommand(*command, argc, argv);
    return runGui(argc, argv);
}
