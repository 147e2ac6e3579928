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

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kFormNumber = 2;
}

frmMain::frmMain(QWidget* parent) : Screen("frmMain", parent)
{
    BusyCursor busy;
    setWindowTitle("Orvel GUI");

    struct Entry {
        const char* picture;
        const char* label;
        const char* tag;
        const char* caption;
        AppIcon icon;
        void (frmMain::*action)();
    };
    const Entry entries[] = {
        {"picNuovoProgetto", "lblNuovoProgetto", "1", "New project", AppIcon::NewProject, &frmMain::NuovoProgetto},
        {"picCaricaDaDisco", "lblCaricaDaDisco", "2", "Load project", AppIcon::Open, &frmMain::CaricaProgetto},
        {"picConfig", "lblConfigurazione", "4", "Configuration", AppIcon::Settings, &frmMain::Configurazione},
        {"picEsci", "lblUscita", "3", "Exit", AppIcon::Exit, &frmMain::Esci},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    int row = 0;
    for (const Entry& e : entries) {
        auto* picture = makePictureButton(this, e.picture, appIcon(e.icon), {}, 48);
        auto* label = makeButtonLabel(this, e.label, e.caption, e.tag);
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 1.25);
        label->setFont(font);
        connect(picture, &QToolButton::clicked, this, e.action);
        connect(label, &ClickableLabel::clicked, this, e.action);
        grid->addWidget(picture, row, 0);
        grid->addWidget(label, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    auto* picHelp = makePictureButton(this, "picHelp", appIcon(AppIcon::Help), {}, 28);
    connect(picHelp, &QToolButton::clicked, this, &frmMain::Aiuto);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(picHelp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 12);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(bottom);
    resize(380, 340);

    TranslateForm(this, kFormNumber);
    Project.PlayerType = 0;
    CardPath.clear();
}

void frmMain::NuovoProgetto()
{
    BusyCursor busy;
    yieldToEvents();
    Project.ProjectName.clear();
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
    close();
}

void frmMain::Esci() { close(); }

void frmMain::Aiuto() { ShowHelp(this); }
