/*
 * Runs the load-project screen, built from its designer form. A project can come from a row of the
 * projects-folder list, a folder picked on disk, or a memory card read back into a new project
 * folder. Each way ends in OpenProjectFolder, which checks SelectedFolder into the shared Project
 * record, takes the project's lock and shows the player configuration editor with LoadSource. The
 * card read-back runs copyCardProject off the GUI thread while this screen is disabled. A name
 * already in use sends the user to the naming screen, whose callback calls readBack again with the
 * chosen name.
 */
#include "project/ui/frmCaricaProgetto.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Shell.h"
#include "app/ui/WindowHost.h"
#include "app/ui/Widgets.h"
#include "card/ui/frmSelectFlash.h"
#include "device/ui/frmPlayerConfig.h"
#include "project/ProjectFolder.h"
#include "project/ProjectLoading.h"
#include "project/ProjectLock.h"
#include "project/ui/frmRichiestaNomeForm.h"

#include "ui_frmCaricaProgetto.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

namespace {
constexpr int kFormNumber = 8;

// The box that names the file a project folder lacks.
void reportMissingFile(QWidget* owner, ProjectCheck check)
{
    showMessageBox(owner, MessageIcon::Information, MessageButtons::Ok, GetString("0090017"),
                   GetString("0090018") + missingFileName(check) + "\r\n" + GetString("0090019"));
}
} // namespace

frmCaricaProgetto::frmCaricaProgetto(QWidget* parent) : Screen("frmCaricaProgetto", parent)
{
    BusyCursor busy;
    // setupUi parents every widget to this screen, so the Ui struct can stay local; only the list
    // pointer is kept.
    Ui::frmCaricaProgetto ui;
    ui.setupUi(this);
    m_lstProgetti = ui.lstProgetti;
    connect(m_lstProgetti, &QListWidget::itemDoubleClicked, this, &frmCaricaProgetto::OpenSelected);
    setIcons({{ui.picOpen, AppIcon::Open}, {ui.picLoad, AppIcon::Folder}, {ui.picLoadFlash, AppIcon::Card},
              {ui.picIndietro, AppIcon::Back}, {ui.picHelp, AppIcon::Help}});
    // Each action's picture and label run the same member. Help is wired apart from these because
    // it needs a lambda.
    const std::tuple<QToolButton*, ClickableLabel*, void (frmCaricaProgetto::*)()> actions[] = {
        {ui.picOpen, ui.lblLoadSelected, &frmCaricaProgetto::OpenSelected},
        {ui.picLoad, ui.lblCaricaDaDisco, &frmCaricaProgetto::OpenFromDisk},
        {ui.picLoadFlash, ui.lblCaricaDaFlash, &frmCaricaProgetto::LoadFromCard},
        {ui.picIndietro, ui.lblIndietro, &frmCaricaProgetto::Back},
    };
    for (const auto& [picture, label, run] : actions) {
        connect(picture, &QToolButton::clicked, this, run);
        connect(label, &ClickableLabel::clicked, this, run);
    }
    connect(ui.picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });

    TranslateForm(this, kFormNumber);
    fillProjectList();
}

void frmCaricaProgetto::fillProjectList()
{
    m_lstProgetti->clear();
    m_lstProgetti->addItems(listProjectFolders(AppSettings.ProjectsDir));
    if (m_lstProgetti->count() > 0)
        m_lstProgetti->setCurrentRow(0);
    SelectedFolder.clear();
}

void frmCaricaProgetto::OpenSelected()
{
    const QListWidgetItem* item = m_lstProgetti->currentItem();
    if (!item || item->text().trimmed().isEmpty())
        return;
    SelectedFolder = AddBackslash(AppSettings.ProjectsDir) + item->text();
    LoadSource = 1;
    OpenProjectFolder();
}

void frmCaricaProgetto::OpenFromDisk()
{
    SelectedFolder = BrowseForFolder(this, GetString("0080010"));
    yieldToEvents();
    if (SelectedFolder.trimmed().isEmpty() || !QFileInfo(SelectedFolder).isDir())
        return;
    LoadSource = 1;
    OpenProjectFolder();
}

bool frmCaricaProgetto::OpenProjectFolder()
{
    ProjectCheck check;
    {
        BusyCursor busy;
        check = openProjectFolder(SelectedFolder, Project);
    }
    if (check == ProjectCheck::NoFolder)
        return false;
    if (check != ProjectCheck::Opened) {
        reportMissingFile(this, check);
        return false;
    }
    // A copy read back from a card is named after its own folder, which may not be the card's name.
    if (LoadSource == 2)
        Project.ProjectName = QFileInfo(QDir::cleanPath(SelectedFolder)).fileName();
    // The lock is taken only after the folder has passed its check. When another copy holds it,
    // the message names that copy as "host / pid / application" and the editor is not opened.
    if (ProjectLockHolder holder; !lockOpenProject(SelectedFolder, &holder)) {
        showMessageBox(this, MessageIcon::Information, MessageButtons::Ok, GetString("0080000"),
                       GetString("0080015") + "\r\n" + holder.describe());
        return false;
    }
    playerConfigScreen(LoadSource).show();
    // frmDaMostrare is emptied so that only the editor follows this close.
    frmDaMostrare = {};
    close();
    return true;
}

// ---- reading back from a memory card ----

void frmCaricaProgetto::LoadFromCard()
{
    openCardSelection(this);
    yieldToEvents();
    if (CardSelectionCancelled || CardPath.isEmpty())
        return;
    // An empty name means the card's own project name is used.
    readBack({});
}

void frmCaricaProgetto::askForAnotherName(const QString& cardName)
{
    Project.ProjectName.clear();
    auto* naming = new frmRichiestaNomeForm;
    naming->NonCreareDirectory = true;
    naming->txtNomeProgetto()->setText(cardName);
    naming->setWindowTitle(GetString("0030011"));
    // The name screen stands in for this one until it closes; then the read-back goes on.
    QPointer<frmCaricaProgetto> self(this);
    naming->frmDaMostrare = ScreenRef(std::function<QWidget*()>([self]() -> QWidget* {
        if (!self)
            return nullptr;
        if (Project.ProjectName.isEmpty())
            return self; // the user went back from the name screen
        // The chosen name is read back; readBack's result is the screen the naming screen shows
        // next.
        return self->readBack(Project.ProjectName);
    }));
    hide();
    naming->show();
}

QWidget* frmCaricaProgetto::readBack(const QString& name)
{
    using S = CardReadBack::Status;
    yieldToEvents();
    // Disabled while the copy runs, so that no second action can start from this screen.
    setEnabled(false);
    WindowHost host(this);
    // CardPath and ProjectsDir are copied on this thread, so the worker reads its own values and
    // not the shared globals.
    const QString card = CardPath, projects = AppSettings.ProjectsDir;
    // Its result is used right away, so this returns only when the copy has ended.
    const CardReadBack result = runOffThread([&] { return copyCardProject(card, projects, name, host); });
    setEnabled(true);
    switch (result.status) {
    case S::Done:
    // NotAProject is opened as well, so that OpenProjectFolder's message names the missing file.
    case S::NotAProject:
        LoadSource = 2;
        SelectedFolder = result.folder;
        return OpenProjectFolder() ? nullptr : this; // the editor is shown and this screen has closed
    case S::NameInUse:
        // Only the card's own name leads to the naming screen. A name the user chose that is still
        // in use falls through to the message.
        if (name.isEmpty()) {
            askForAnotherName(result.name);
            // nullptr: the naming screen is shown now, and this screen waits hidden.
            return nullptr;
        }
        break;
    default: break;
    }
    // Every other outcome gets the notice describeReadBack builds.
    const ReadBackMessage message = describeReadBack(result);
    showSiNoNotice(this, message.title, message.windowText(), GetString("0140022"), message.tone);
    return this;
}

// ---- leaving ----

void frmCaricaProgetto::Back()
{
    // Clears the choice so that nothing later reads a stale folder.
    SelectedFolder.clear();
    close();
}

void frmCaricaProgetto::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Back();
        return;
    }
    Screen::keyPressEvent(event);
}

void frmCaricaProgetto::closeEvent(QCloseEvent* event)
{
    Screen::closeEvent(event);
    // Cleared only when the close went through; a refused close keeps its follow-up screen.
    if (event->isAccepted())
        frmDaMostrare = {};
}
