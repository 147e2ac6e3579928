#pragma once

#include "app/Helpers.h"
// Small building blocks shared by every screen.

#include "app/ui/Icons.h"

#include <QIcon>
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <functional>

class QAbstractButton;
class QBoxLayout;

class QWidget;

// A label that acts like the picture button beside it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text = {}, QWidget* parent = nullptr);
    explicit ClickableLabel(QWidget* parent) : ClickableLabel({}, parent) {} // as a form makes it
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A flat tool button with an icon: the program's picture button.
QToolButton* makePictureButton(QWidget* parent, const QString& objectName, const QIcon& icon,
                               const QString& toolTip = {}, int iconSize = 40);
ClickableLabel* makeButtonLabel(QWidget* parent, const QString& objectName, const QString& caption,
                                const QString& tag);

// A picture button and its label, side by side at the end of `layout`, both running `action`.
struct PictureAction {
    QToolButton* picture;
    ClickableLabel* label;
};
PictureAction addPictureAction(QBoxLayout* layout, QWidget* parent, const QString& pictureName, const QIcon& icon,
                               const QString& labelName, const QString& caption, const QString& tag,
                               std::function<void()> action, int iconSize = 32);

// Gives the picture buttons of a form their icons (a form holds no pictures: they come from Icons).
void setIcons(std::initializer_list<std::pair<QAbstractButton*, AppIcon>> buttons);

// The folder picture (picDisk) of the MP3 areas: a picture button that runs `open` on a click.
// The double click that users also try opens it once, not twice.
QToolButton* makeFolderPicture(QWidget* parent, const QString& toolTip, int iconSize, std::function<void()> open);
// The same for a picture button that a form has made.
void setUpFolderPicture(QToolButton* picture, QObject* context, std::function<void()> open);

// What Enter does on a screen, as in a dialog: presses the push button that has the focus, else
// runs the screen's default action (Go on, OK). A radio button or check box with the focus does not
// take Enter: the choice it makes goes on with the default action.
void pressDefault(QWidget* screen, const std::function<void()>& defaultAction);

// A bold heading label; translated by its Tag when it has one.
QLabel* makeHeading(QWidget* parent, const QString& objectName, const QString& caption, const QString& tag = {});

// Makes a control's font `factor` times the size it has now (relative to the desktop's font, which a
// form cannot say).
void scaleFont(QWidget* control, qreal factor);

// `Tag` and `Index` are what TranslateForm and control arrays read.
void setTag(QObject* control, const QString& tag);
QString tagOf(const QObject* control);
void setIndex(QObject* control, int index); // also names the control "<name>_<index>"

// Moves `block` and the controls inside it to just after `previous` in the Tab order (for a part
// of a screen that code adds to its form).
void moveInTabOrder(QWidget* block, QWidget* previous);

// Shows the busy pointer for the lifetime of the guard.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Turns "always on top" on or off without moving or resizing the window.
void SetTopMost(QWidget* window, bool on);
