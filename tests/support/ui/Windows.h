#pragma once
// Windows in the screens' test programs.

class QString;
class QWidget;

// Closes and deletes every top-level window, then processes deferred deletions.
void closeAllWindows();
// The visible top-level window with this object name, or nullptr.
QWidget* visibleWindow(const QString& objectName);
QWidget* firstVisibleWindowOfType(const char* className);
template <class T> T* visibleWindowOf()
{
    return static_cast<T*>(firstVisibleWindowOfType(T::staticMetaObject.className()));
}

// Makes every TestProgram close the windows and record what the desktop is asked to open.
void installWindowTestHooks();
