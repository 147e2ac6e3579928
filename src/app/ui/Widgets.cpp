/*
 * Building blocks that screens assemble their forms from. Picture buttons and their clickable
 * labels run the same action. Tag and Index are kept as dynamic properties for TranslateForm and
 * control arrays. Helpers cover Enter handling, Tab order, the busy cursor and the always-on-top
 * flag. Picture icons are always taken from appIcon, so each action shows the same picture
 * everywhere.
 */
#include "app/ui/Widgets.h"

#include "app/ui/Icons.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a left release inside the label counts, so pressing and then dragging off the label
    // does not click it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

QToolButton* makePictureButton(QWidget* parent, const QString& objectName, const QIcon& icon,
                               const QString& toolTip, int iconSize)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    // Tab focus only: clicking the picture does not take the focus from the control being edited.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

ClickableLabel* makeButtonLabel(QWidget* parent, const QString& objectName, const QString& caption,
                                const QString& tag)
{
    auto* label = new ClickableLabel(caption, parent);
    label->setObjectName(objectName);
    setTag(label, tag);
    return label;
}

PictureAction addPictureAction(QBoxLayout* layout, QWidget* parent, const QString& pictureName, const QIcon& icon,
                               const QString& labelName, const QString& caption, const QString& tag,
                               std::function<void()> action, int iconSize)
{
    PictureAction pair{makePictureButton(parent, pictureName, icon, {}, iconSize),
                       makeButtonLabel(parent, labelName, caption, tag)};
    // The parent is the context of both connections, so they end when the parent is destroyed.
    QObject::connect(pair.picture, &QToolButton::clicked, parent, action);
    QObject::connect(pair.label, &ClickableLabel::clicked, parent, action);
    layout->addWidget(pair.picture);
    layout->addWidget(pair.label);
    return pair;
}

void setIcons(std::initializer_list<std::pair<QAbstractButton*, AppIcon>> buttons)
{
    for (const auto& [button, icon] : buttons)
        button->setIcon(appIcon(icon));
}

namespace {
// A double click arrives as a second press and release after the first click, which has already
// run the action: the button leaves it alone.
class SecondClickEater : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true for the double-click event stops it reaching the button; other events go
        // through as usual.
        return event->type() == QEvent::MouseButtonDblClick || QObject::eventFilter(watched, event);
    }
};
} // namespace

QToolButton* makeFolderPicture(QWidget* parent, const QString& toolTip, int iconSize, std::function<void()> open)
{
    auto* picture = makePictureButton(parent, "picDisk", {}, toolTip, iconSize);
    setUpFolderPicture(picture, parent, std::move(open));
    return picture;
}

void setUpFolderPicture(QToolButton* picture, QObject* context, std::function<void()> open)
{
    picture->setIcon(appIcon(AppIcon::Folder));
    // The filter is a child of the picture and goes with it.
    picture->installEventFilter(new SecondClickEater(picture));
    QObject::connect(picture, &QToolButton::clicked, context, std::move(open));
}

void pressDefault(QWidget* screen, const std::function<void()>& defaultAction)
{
    // Checkable buttons (radio buttons, check boxes) are skipped, so Enter on them runs the
    // default action rather than toggling them.
    auto* button = qobject_cast<QAbstractButton*>(screen->focusWidget());
    if (button && !button->isCheckable())
        button->click();
    else if (defaultAction)
        defaultAction();
}

QLabel* makeHeading(QWidget* parent, const QString& objectName, const QString& caption, const QString& tag)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(objectName);
    if (!tag.isEmpty())
        setTag(label, tag);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void scaleFont(QWidget* control, qreal factor)
{
    QFont font = control->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    control->setFont(font);
}

void setTag(QObject* control, const QString& tag) { control->setProperty("Tag", tag); }

QString tagOf(const QObject* control) { return control->property("Tag").toString(); }

void setIndex(QObject* control, int index)
{
    control->setProperty("Index", index);
    // For example "cmdPlay" with index 2 becomes "cmdPlay_2", so each element of a control array
    // has its own name.
    control->setObjectName(control->objectName() + "_" + QString::number(index));
}

void moveInTabOrder(QWidget* block, QWidget* previous)
{
    QWidget* window = block->window();
    QList<QWidget*> controls;
    // Walks the window's whole focus chain once, from the window back round to it, keeping only
    // Tab-reachable controls inside block, in their current order.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (block->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            controls << w;
    for (QWidget* control : controls) {
        // Each control is chained after the one before, so the block's inner order stays as it
        // was.
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

BusyCursor::BusyCursor()
{
    // Only a GUI application has a cursor; without one (a core application) the guard does
    // nothing, and the destructor checks the same way so the pushes and pops stay paired.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

void SetTopMost(QWidget* window, bool on)
{
    if (!window)
        return;
    const QRect geometry = window->geometry();
    const bool wasVisible = window->isVisible();
    // Changing a window flag hides the window, which is why the geometry is put back and a visible
    // window is shown again.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window->setGeometry(geometry);
    if (wasVisible)
        window->show();
}
