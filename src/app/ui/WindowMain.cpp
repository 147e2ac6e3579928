// The program's window, started by `orvel` when no sub-command is given.

#include "app/SubCommands.h"
#include "app/Version.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Startup.h"
#include "app/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <QWidget>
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

// With ORVEL_QUIT_AFTER_START set, the start-up runs as usual, its warnings go to standard error
// instead of message windows, and the program ends as soon as the screen after the splash shows:
// an installation is checked this way without anyone to close the window.
constexpr const char* kQuitAfterStartVariable = "ORVEL_QUIT_AFTER_START";

class QuitWhenStarted : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        const auto* window = qobject_cast<QWidget*>(watched);
        if (window && window->isWindow() && window->objectName() != "frmSplash")
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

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
    // The installed desktop entry and icon (hicolor theme) are both named "org.orvel.Orvel".
    QApplication::setDesktopFileName("org.orvel.Orvel");
    QApplication::setWindowIcon(QIcon::fromTheme("org.orvel.Orvel"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    for (const QString& argument : arguments)
        if (argument.trimmed() != kConfigurationSwitch)
            return usageError(qPrintable(argument));
    if (qEnvironmentVariableIsSet(kQuitAfterStartVariable))
        app.installEventFilter(new QuitWhenStarted(&app));
    else
        showWarningsInWindows();
    WindowPlacement placement;
    setProcessCommandLine(arguments.join(' '));
    Main();
    return app.exec();
}
