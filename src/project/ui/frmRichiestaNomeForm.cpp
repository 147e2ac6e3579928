/*
 * Runs the screen that asks for a project name, used by the new-project wizard and by the
 * memory-card read-back. GoOn checks the name, stores it and its folder in the shared Project
 * record, and refuses a name whose folder exists. With NonCreareDirectory set it then hands over
 * to frmDaMostrare without making anything. Otherwise createProject makes the folder, locks it and
 * hands over to the editor for a new project.
 */
#include "project/ui/frmRichiestaNomeForm.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ProgramEnd.h"
#include "app/ProgramFolder.h"
#include "app/ui/Widgets.h"
#include "project/PlayerModel.h"
#include "device/ui/frmPlayerConfig.h"
#include "project/FileNames.h"
#include "project/ProjectCreation.h"
#include "project/ProjectLock.h"

#include "ui_frmRichiestaNomeForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kFormNumber = 3;
// The name box accepts at most 255 characters.
constexpr int kNameLimit = 255;

QString lines(std::initializer_list<QString> parts) { return QStringList(parts).join("\r\n"); }

// FolderNotCreated shows the error number and system text. A failed template or database copy
// shows a fixed three-line text.
void reportCreationFailure(QWidget* owner, const ProjectCreation& result)
{
    using F = ProjectCreation::Failure;
    switch (result.failure) {
    case F::FolderNotCreated:
        showMessageBox(owner, MessageIcon::Warning, MessageButtons::Ok, GetString("0030006"),
                       lines({GetString("0030005"), QStringLiteral("N°:") + QString::number(result.errorNumber),
                              result.errorText}));
        break;
    case F::TemplateCopy:
        showMessageBox(owner, MessageIcon::Warning, MessageButtons::Ok, GetString("0010003"),
                       lines({GetString("0010003"), GetString("0010004"), GetString("0010005")}));
        break;
    case F::DatabaseCopy:
        showMessageBox(owner, MessageIcon::Warning, MessageButtons::Ok, GetString("0010003"),
                       lines({GetString("0010006"), GetString("0010004"), GetString("0010005")}));
        break;
    case F::None:
        break;
    }
}
} // namespace

// The editor opened with 0, as a new project.
ScreenRef newProjectEditorScreen() { return playerConfigScreen(0); }

frmRichiestaNomeForm::frmRichiestaNomeForm(QWidget* parent) : WizardScreen("frmRichiestaNomeForm", parent)
{
    BusyCursor busy;
    yieldToEvents();
    Ui::frmRichiestaNomeForm ui;
    ui.setupUi(this);
    enlargeWizardHeading(ui.lblDigitareNomeProgetto);
    wireNavigationBar();
    m_txtNomeProgetto = ui.txtNomeProgetto;
    m_txtNomeProgetto->setMaxLength(kNameLimit);
    m_txtNomeProgetto->installEventFilter(this);
    setEnterGoesOn(false); // Enter in the name box goes on only with a name (eventFilter)
    m_lblNota = ui.lblNota;

    // The box starts from Project.ProjectName. A caller can overwrite it after construction, as
    // the card read-back does with the card's name.
    m_txtNomeProgetto->setText(Project.ProjectName);
    TranslateForm(this, kFormNumber);
    m_lblNota->setText(GetString("0030002") + "\n" + forbiddenCharactersShown());
    m_txtNomeProgetto->setFocus();
}

void frmRichiestaNomeForm::GoOn()
{
    const QString name = m_txtNomeProgetto->text();
    switch (nameFault(name)) {
    case NameFault::ForbiddenCharacter:
        // The note under the box already lists the forbidden characters, so no box is shown.
        return; // the rule is on the screen
    case NameFault::Blank:
        showMessageBox(this, MessageIcon::Information, MessageButtons::Ok, GetString("9011010"), GetString("0030001"));
        m_txtNomeProgetto->setFocus();
        return;
    case NameFault::NotAFileName:
        showMessageBox(this, MessageIcon::Information, MessageButtons::Ok, GetString("9011010"), GetString("0150008"));
        m_txtNomeProgetto->setFocus();
        return;
    case NameFault::None:
        break;
    }
    // Stored before the existence check: the read-back's callback reads Project.ProjectName once
    // this screen hands over.
    Project.ProjectName = name;
    Project.ProjectFolder = projectFolderFor(AppSettings.ProjectsDir, name);
    if (projectFolderExists(AppSettings.ProjectsDir, name)) {
        showMessageBox(this, MessageIcon::Information, MessageButtons::Ok, GetString("0030007"), GetString("0030010"));
        return;
    }
    if (NonCreareDirectory) {
        // Read-back mode: nothing is created, and the loading screen makes the folder.
        handOver(frmDaMostrare);
        return;
    }
    createProject();
}

void frmRichiestaNomeForm::createProject()
{
    ProjectCreation result;
    {
        BusyCursor busy;
        result = createProjectFolder(Project, programFolder());
    }
    if (!result.succeeded()) {
        reportCreationFailure(this, result);
        // A failure after the folder was made ends the program; a folder that could not be made
        // leaves the user on this screen to try another name.
        if (result.failure != ProjectCreation::Failure::FolderNotCreated)
            endProgram();
        return;
    }
    lockOpenProject(Project.ProjectFolder); // a folder just made: no other copy can have it open
    if (PlayerModel::of(Project).notesInputsOnCreation())
        showSiNoNotice(this, GetString("0040051"), GetString("0040054 "), GetString("0140022"));
    handOver(newProjectEditorScreen());
}

// Back hands over to the screen that opened this one.
void frmRichiestaNomeForm::Back() { handOver(frmDaMostrare); }

ScreenRef frmRichiestaNomeForm::closeBoxTarget() const
{
    // Only the memory-card read-back uses the no-folder mode: its loading screen waits for the answer.
    if (NonCreareDirectory)
        return frmDaMostrare;
    // A screen opened from the loading screen returns there from the close box, not to the main
    // menu.
    QWidget* opener = frmDaMostrare.existing();
    if (opener && opener->objectName() == "frmCaricaProgetto")
        return frmDaMostrare;
    return mainMenuScreen();
}

bool frmRichiestaNomeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtNomeProgetto && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter with a blank name goes on to the base filter, so nothing happens.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_txtNomeProgetto->text().trimmed().isEmpty()) {
            GoOn();
            return true;
        }
    }
    return WizardScreen::eventFilter(watched, event);
}
