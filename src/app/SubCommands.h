#pragma once
// The command line's sub-commands and its usage, shared by `orvel` and the window's program (which
// gets the arguments `orvel` did not take).

#include <QStringList>
#include <cstdio>

class QTextStream;

// Sub-commands that run without a display: `orvel <name> ARGS...`.
struct SubCommand {
    const char* name;
    const char* arguments;
    int (*run)(const QStringList& args, QTextStream& out, QTextStream& err);
};

const SubCommand* findSubCommand(const char* name);
void printUsage(std::FILE* to);
// "unknown sub-command or argument", then the usage, on standard error; returns exit status 2.
int usageError(const char* argument);

// The one argument the window itself takes: open the configuration screen after the splash.
inline constexpr const char* kConfigurationSwitch = "/C";
