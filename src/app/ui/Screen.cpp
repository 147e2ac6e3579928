/*
 * Makes each screen a top-level window that deletes itself when closed and opens help on F1 unless
 * turned off. On a close that is accepted, it hands over to the screen held in frmDaMostrare.
 * ScreenRef holds that next screen, either as an existing one or as a factory that makes a new one
 * each time it is shown.
 */
#include "app/ui/Screen.h"

#include "app/ui/Shell.h"

#include <QCloseEvent>
#include <QKeyEvent>

QWidget* ScreenRef::show() const
{
    // An existing screen that is still alive is preferred; otherwise the factory makes a new one,
    // and an empty reference returns nullptr.
    QWidget* screen = m_existing ? m_existing.data() : (m_make ? m_make() : nullptr);
    if (screen)
        screen->show();
    return screen;
}

Screen::Screen(const QString& objectName, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && m_helpOnF1) {
        event->accept();
        ShowHelp(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Screen::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The screen is hidden before the next one is shown, so the two are never on screen together.
    if (event->isAccepted()) {
        hide();
        frmDaMostrare.show();
    }
}
