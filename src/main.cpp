#include "app/Dialogs.h"
#include "app/Startup.h"

#include <QApplication>
#include <QStringList>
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

} // namespace

int main(int argc, char** argv)
{
    return runGui(argc, argv);
}
