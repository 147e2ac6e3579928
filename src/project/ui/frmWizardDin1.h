#pragma once
// New-project wizard, second step for a Din player: its configuration.

#include "project/ui/WizardScreen.h"

class QRadioButton;

class frmWizardDin1 : public WizardScreen {
    Q_OBJECT
public:
    explicit frmWizardDin1(QWidget* parent = nullptr);

    void GoOn() override;
    void Back() override;

private:
    QList<QRadioButton*> m_optDinPlayer;
};
