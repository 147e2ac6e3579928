/*
 * Keeps screen hand-over and key handling in one place for the program's modal screens: closing
 * shows the screen in frmDaMostrare again, and F1, Escape and Enter are decided here before
 * QDialog's own key handling.
 */
#include "app/ui/ModalScreen.h"

#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"

#include <QKeyEvent>

void ModalScreen::done(int result)
{
    QDialog::done(result);
    // The QPointer is null once that screen has been deleted, and then nothing is shown.
    if (frmDaMostrare)
        frmDaMostrare->show();
}

void ModalScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && m_helpOnF1) {
        event->accept();
        ShowHelp(this);
        return;
    }
    if (event->key() == Qt::Key_Escape && !m_escapeCloses) {
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_defaultAction) {
        event->accept();
        pressDefault(this, m_defaultAction);
        return;
    }
    QDialog::keyPressEvent(event);
}
