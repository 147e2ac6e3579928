/*
 * A dialog that shows frmDaMostrare once it closes, opens help on F1 and can refuse Escape.
 */
#include "app/ModalScreen.h"

#include "app/Shell.h"

#include <QKeyEvent>

void ModalScreen::done(int result)
{
    QDialog::done(result);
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
    // Escape is accepted here instead of reaching QDialog, which would reject and close the
    // dialog.
    if (event->key() == Qt::Key_Escape && !m_escapeCloses) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
