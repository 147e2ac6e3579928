#pragma once
#include "app/ui/Screen.h"

class QToolButton;
class ClickableLabel;

// The main menu: new project, load a project, configuration, help, leave. Showing it forgets the
// memory card chosen before.
class frmMain : public Screen {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    void NuovoProgetto();
    void CaricaProgetto();
    void Configurazione();
    void Esci();
    void Aiuto();

protected:
    void showEvent(QShowEvent* event) override;
};
