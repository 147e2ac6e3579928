#pragma once
// The project name request: checks the name and, unless NonCreareDirectory is set, creates and
// fills the project folder.

#include "project/ui/WizardScreen.h"

class QLabel;
class QLineEdit;

class frmRichiestaNomeForm : public WizardScreen {
    Q_OBJECT
public:
    explicit frmRichiestaNomeForm(QWidget* parent = nullptr);

    bool NonCreareDirectory = false; // check the name only, create nothing (memory-card read-back)

    QLineEdit* txtNomeProgetto() const { return m_txtNomeProgetto; }
    void GoOn() override;
    void Back() override;

protected:
    ScreenRef closeBoxTarget() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createProject();

    QLineEdit* m_txtNomeProgetto = nullptr;
    QLabel* m_lblNota = nullptr;
};

// The screen the project hands over to once it is created.
ScreenRef newProjectEditorScreen();
