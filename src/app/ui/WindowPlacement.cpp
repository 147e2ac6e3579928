#include "app/ui/WindowPlacement.h"

#include "app/Ini.h"
#include "app/ProgramFolder.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

constexpr const char* kSection = "Windows";
constexpr const char* kPlacedProperty = "orvelPlaced";

// The program's own windows and dialogs; the toolkit's dialogs place themselves.
bool isProgramWindow(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)
           && widget->metaObject()->className()[0] != 'Q';
}

bool isRemembered(const QWidget* window)
{
    return !window->objectName().isEmpty() && window->minimumSize() != window->maximumSize();
}

// The top-left corner that puts `rect` inside `area` (at its top-left when it is larger).
QPoint keptInside(const QRect& rect, const QRect& area)
{
    return {std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width())),
            std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height()))};
}

QString geometryText(const QRect& r)
{
    return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool restoreRemembered(QWidget* window)
{
    const QStringList parts = readIniValue(settingsFilePath(), kSection, window->objectName(), "").split(',');
    if (parts.size() != 4)
        return false;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    QRect rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    const QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (rect.isEmpty() || !screen)
        return false;
    rect.setSize(rect.size().expandedTo(window->minimumSize()).boundedTo(window->maximumSize()));
    rect.moveTopLeft(keptInside(rect, screen->availableGeometry()));
    window->setGeometry(rect);
    return true;
}

void centre(QWidget* window)
{
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (parent && !parent->isVisible())
        parent = nullptr;
    const QScreen* screen = parent ? parent->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect rect(QPoint(), window->size());
    rect.moveCenter(parent ? parent->geometry().center() : area.center());
    rect.moveTopLeft(keptInside(rect, area));
    window->setGeometry(rect); // the inside of the window, as the parent's geometry is (move() places the frame)
}

} // namespace

WindowPlacement::WindowPlacement() { QCoreApplication::instance()->installEventFilter(this); }

WindowPlacement::~WindowPlacement()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!isProgramWindow(window))
        return false;
    if (type == QEvent::Hide) {
        remember(window);
    } else if (!window->property(kPlacedProperty).toBool()) {
        window->setProperty(kPlacedProperty, true);
        keepSize(window);
        place(window);
    }
    return false;
}

void WindowPlacement::place(QWidget* window)
{
    if (!isRemembered(window) || !restoreRemembered(window))
        centre(window);
}

void WindowPlacement::keepSize(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout)
        return;
    // A layout sets the window's least size from its content each time the content changes, and
    // grows the window to it; a least size set on the window itself takes precedence. (Setting the
    // size it already has would not count as set: it is cleared first.)
    const QLayout::SizeConstraint constraint = layout->sizeConstraint();
    if (constraint != QLayout::SetFixedSize && constraint != QLayout::SetDefaultConstraint)
        return;
    // The layout settles first: word-wrapped text, for one, takes its height for the window's width
    // from a layout request still on its way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize least = constraint == QLayout::SetFixedSize ? window->size() : window->minimumSize();
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    window->setMinimumSize(0, 0);
    window->setMinimumSize(least);
}

void WindowPlacement::remember(const QWidget* window)
{
    if (!isRemembered(window) || !window->property(kPlacedProperty).toBool())
        return;
    const QString text = geometryText(window->geometry());
    const QString settings = settingsFilePath();
    if (readIniValue(settings, kSection, window->objectName(), "") != text)
        WriteIni(settings, kSection, window->objectName(), text);
}
