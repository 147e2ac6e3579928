/*
 * Helpers that find and tear down top-level widgets, plus TestProgram hooks that clear the screen
 * before and after each test and record desktop open requests instead of performing them.
 */
#include "support/ui/Windows.h"

#include "app/ui/Shell.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QWidget>

void closeAllWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->hide();
        w->deleteLater();
    }
    // Deferred deletions otherwise wait for an event loop, so they are flushed here to destroy the
    // windows now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QWidget* visibleWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    return nullptr;
}

QWidget* firstVisibleWindowOfType(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            return w;
    return nullptr;
}

void installWindowTestHooks()
{
    TestProgram::hooks().begin = [](TestProgram& program) {
        closeAllWindows();
        setShellOpener([&program](const QString& path) {
            program.recordOpened(path);
            return true;
        });
    };
    TestProgram::hooks().end = [] {
        closeAllWindows();
        // Clears the opener, which captured this test's program by reference.
        setShellOpener({});
    };
}
