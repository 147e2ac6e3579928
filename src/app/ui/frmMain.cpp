/*
 * The main menu ties each of its four entries, a picture and a label, to one action, and builds a
 * fresh copy of itself when needed. A new project hides the menu and hands it to the wizard to
 * return to; loading and configuration close it instead.
 */
#include "app/ui/frmMain.h"

#include "app/AppState.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "app/ui/frmConfig.h"
#include "project/ui/frmCaricaProgetto.h"
#include "project/ui/frmWizard1.h"

#include "ui_frmMain.h"

namespace {
constexpr int kFormNumber = 2;
}

frmMain::frmMain(QWidget* parent) : Screen("frmMain", parent)
{
    BusyCursor busy;
    Ui::frmMain ui;
    ui.setupUi(this);
    // Each row gives a picture button, its icon, its label and the member function that both of
    // them call when clicked.
    const std::tuple<QToolButton*, AppIcon, ClickableLabel*, void (frmMain::*)()> entries[] = {
        {ui.picNuovoProgetto, AppIcon::NewProject, ui.lblNuovoProgetto, &frmMain::NuovoProgetto},
        {ui.picCaricaDaDisco, AppIcon::Open, ui.lblCaricaDaDisco, &frmMain::CaricaProgetto},
        {ui.picConfig, AppIcon::Settings, ui.lblConfigurazione, &frmMain::Configurazione},
        {ui.picEsci, AppIcon::Exit, ui.lblUscita, &frmMain::Esci},
    };
    for (const auto& [picture, icon, label, action] : entries) {
        picture->setIcon(appIcon(icon));
        scaleFont(label, 1.25);
        connect(picture, &QToolButton::clicked, this, action);
        connect(label, &ClickableLabel::clicked, this, action);
    }
    ui.picHelp->setIcon(appIcon(AppIcon::Help));
    connect(ui.picHelp, &QToolButton::clicked, this, &frmMain::Aiuto);

    TranslateForm(this, kFormNumber);
    // The player type in Project is reset to 0 each time a menu is built.
    Project.PlayerType = 0;
}

void frmMain::showEvent(QShowEvent* event)
{
    // Back at the menu, the card chosen for the last project is forgotten, whichever way the user came.
    CardPath.clear();
    Screen::showEvent(event);
}

void frmMain::NuovoProgetto()
{
    BusyCursor busy;
    yieldToEvents();
    Project.ProjectName.clear();
    // The menu is hidden, not closed, so the wizard's frmDaMostrare points to a menu that still
    // exists.
    hide();
    auto* wizard = new frmWizard1;
    wizard->frmDaMostrare = this;
    wizard->show();
    yieldToEvents();
}

void frmMain::CaricaProgetto()
{
    auto* loader = new frmCaricaProgetto;
    loader->frmDaMostrare = ScreenRef::fresh<frmMain>(); // this menu closes: a fresh one comes back
    loader->show();
    close();
}

void frmMain::Configurazione()
{
    (new frmConfig)->show();
    // The configuration screen runs Main() when it closes, and that brings a menu back.
    close();
}

void frmMain::Esci() { close(); }

void frmMain::Aiuto() { ShowHelp(this); }
