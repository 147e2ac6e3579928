#pragma once
// The program's own modal screens (save dialog, parameter dialogs, card selection): run with
// execModal over the screen that opened them, which is shown again when they close.

#include <QDialog>
#include <QPointer>
#include <functional>

class ModalScreen : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    QPointer<QWidget> frmDaMostrare; // shown again when the dialog closes

protected:
    void done(int result) override;
    // F1 opens help when the screen offers it; Escape leaves only where the screen allows it
    // (Cancel and the close box always do).
    void keyPressEvent(QKeyEvent* event) override;
    void setHelpOnF1(bool on) { m_helpOnF1 = on; }
    void setEscapeCloses(bool on) { m_escapeCloses = on; }
    // What Enter does (pressDefault): the screen's OK.
    void setDefaultAction(std::function<void()> action) { m_defaultAction = std::move(action); }

private:
    std::function<void()> m_defaultAction;
    bool m_helpOnF1 = false;
    bool m_escapeCloses = false;
};
