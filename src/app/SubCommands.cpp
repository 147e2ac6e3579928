/*
 * Holds the table of headless sub-commands. A lookup finds an entry by its exact, case-sensitive
 * name, and the usage text is printed from the same table, so a new entry appears in both.
 */
#include "app/SubCommands.h"

#include "card/CardCommands.h"
#include "media/InfoCommand.h"
#include "project/ProjectCheck.h"

#include <cstring>

namespace {

constexpr SubCommand kSubCommands[] = {
    {"info", "[--json] FILE...", runInfoCommand},
    {"cards", "", runCardsCommand},
    {"write-card", "PROJECT_FOLDER CARD_FOLDER", runWriteCardCommand},
    {"read-card", "CARD_FOLDER [NAME]", runReadCardCommand},
    {"check", "PROJECT_FOLDER [--card CARD_FOLDER] [--json]", runCheckCommand},
};

} // namespace

const SubCommand* findSubCommand(const char* name)
{
    for (const SubCommand& command : kSubCommands)
        if (std::strcmp(name, command.name) == 0)
            return &command;
    // No match returns null, and usageError then reports the argument.
    return nullptr;
}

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
    // Exit status 2 is reserved for unknown arguments, apart from the statuses the commands
    // return.
    return 2;
}
