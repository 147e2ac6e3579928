// The program's window, started by `orvel` when no sub-command is given.

#include "app/SubCommands.h"
#include "app/Version.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Startup.h"
#include "app/ui/WindowPlacement.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "orvel: no display is available (DISPLAY is not set); "
                             "to run it under a virtual display: xvfb-run -a orvel\n");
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
    showWarningsInWindows();
    WindowPlacement placement;
    setProcessCommandLine(arguments.join(' '));
    Main();
    return app.exec();
}
