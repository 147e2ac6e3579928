#pragma once
// Where the program's windows open and how big they are, the same for every window and dialog:
//  - a window opens centred on the window it belongs to (its parent), else on its screen;
//  - a resizable window of the program opens where it was last hidden, at the size it had then
//    (the settings file, [Windows] <object name>=x,y,width,height), when that is still on a screen;
//  - once shown, a window keeps its size: content that appears later does not make it grow.
// The toolkit's own dialogs (message boxes, pickers) are only centred.

#include <QObject>

class QWidget;

class WindowPlacement : public QObject {
public:
    // Watches every window of the application from now until it is destroyed.
    WindowPlacement();
    ~WindowPlacement() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void place(QWidget* window);
    static void keepSize(QWidget* window);
    static void remember(const QWidget* window);
};
