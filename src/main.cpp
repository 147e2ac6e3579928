// `orvel`: the command line. Its sub-commands link the program's logic only and start at once;
// without one it hands the process over to the window, `orvel-window` beside it.

#include "app/SubCommands.h"
#include "app/Version.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// A first argument that is a word is a sub-command, known or not. Qt's own options (-platform
// NAME, -style NAME...) are left for QApplication to take; what it leaves must be the switch.
bool startsTheWindow(const char* firstArgument)
{
    return firstArgument[0] == '-' || QByteArray(firstArgument).trimmed() == kConfigurationSwitch;
}

int runSubCommand(const SubCommand& command, int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(2);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command.run(args, out, err);
}

// The window's program lies beside this one; it gets the same arguments and the same process.
int startWindow(char** argv)
{
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string window = length > 0 ? std::string(self, size_t(length)) : std::string(argv[0]);
    window = window.substr(0, window.find_last_of('/') + 1) + "orvel-window";
    ::execv(window.c_str(), argv);
    std::fprintf(stderr, "orvel: the window cannot be started (%s: %s)\n", window.c_str(), std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const SubCommand* command = argc >= 2 ? findSubCommand(argv[1]) : nullptr)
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
    return startWindow(argv);
}
