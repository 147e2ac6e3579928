/*
 * Builds the load-project screen in code and runs its three ways of opening a project: a row of
 * the projects-folder list, a folder picked on disk, or a project read back from a memory card.
 * Each way sets SelectedFolder and LoadSource and ends in OpenProjectFolder, which checks the
 * folder into the shared Project record and, when it is complete, shows the player configuration
 * editor and closes this screen. The card read-back first reads the card's project name. When a
 * folder of that name exists, it hides this screen behind the naming screen, whose hand-over
 * callback runs continueReadBack to make the folder, copy the card into it and open it.
 */
#include "project/frmCaricaProgetto.h"

#include "app/AppState.h"
#include "app/Dialogs.h"
#include "app/Helpers.h"
#include "app/Icons.h"
#include "app/Language.h"
#include "app/Shell.h"
#include "app/Widgets.h"
#include "card/frmSelectFlash.h"
#include "device/frmPlayerConfig.h"
#include "project/ProjectCreation.h"
#include "project/ProjectFolder.h"
#include "project/ProjectLoading.h"
#include "project/frmRichiestaNomeForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The number under which TranslateForm translates this screen's captions.
constexpr int kFormNumber = 8;
const QColor kOrange = QColor::fromRgb(255, 128, 0); // colour value 33023

// Joins the parts with CR LF, the line break these messages use; {"a", "b"} gives "a\r\nb".
QString lines(std::initializer_list<QString> parts) { return QStringList(parts).join("\r\n"); }

// The box that names the file a project folder lacks.
void reportMissingFile(QWidget* owner, ProjectCheck check)
{
    // Message shape: a statement, then the quoted name from missingFileName (for example
    // 'Config.txt' when the device file is missing), a line break, and further text.
    showMessageBox(owner, MessageIcon::Information, MessageButtons::Ok, GetString("0090017"),
                   GetString("0090018") + missingFileName(check) + "\r\n" + GetString("0090019"));
}
} // namespace

frmCaricaProgetto::frmCaricaProgetto(QWidget* parent) : Screen("frmCaricaProgetto", parent)
{
    // Held for the whole construction, which includes listing the projects folder at the end.
    BusyCursor busy;
    setWindowTitle("Load project");

    auto* heading = new QLabel("Projects in the projects folder", this);
    heading->setObjectName("lblPrjInDefaultDir");
    setTag(heading, "1");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_lstProgetti = new QListWidget(this);
    m_lstProgetti->setObjectName("lstProgetti");
    // A double-click on a row opens it just as the Open button does.
    connect(m_lstProgetti, &QListWidget::itemDoubleClicked, this, &frmCaricaProgetto::OpenSelected);

    // One row of the action grid: a picture button and a caption label that both run the same
    // member function.
    struct Action {
        const char* picture;
        const char* label;
        const char* tag;
        const char* caption;
        AppIcon icon;
        void (frmCaricaProgetto::*run)();
    };
    const Action actions[] = {
        {"picOpen", "lblLoadSelected", "2", "Open selected project", AppIcon::Open, &frmCaricaProgetto::OpenSelected},
        {"picLoad", "lblCaricaDaDisco", "4", "Open a project folder...", AppIcon::Folder,
         &frmCaricaProgetto::OpenFromDisk},
        {"picLoadFlash", "lblCaricaDaFlash", "5", "Read from memory card", AppIcon::Card,
         &frmCaricaProgetto::LoadFromCard},
    };
    auto* actionGrid = new QGridLayout;
    int row = 0;
    // Each action takes one grid row, with the picture in column 0 and the label in column 1. Both
    // widgets are connected to the same member, so a click on either does the same thing.
    for (const Action& a : actions) {
        auto* picture = makePictureButton(this, a.picture, appIcon(a.icon), {}, 32);
        auto* label = makeButtonLabel(this, a.label, a.caption, a.tag);
        connect(picture, &QToolButton::clicked, this, a.run);
        connect(label, &ClickableLabel::clicked, this, a.run);
        actionGrid->addWidget(picture, row, 0);
        actionGrid->addWidget(label, row, 1);
        ++row;
    }
    // Only the label column stretches, so the pictures keep their 32-pixel width.
    actionGrid->setColumnStretch(1, 1);

    auto* picIndietro = makePictureButton(this, "picIndietro", appIcon(AppIcon::Back), {}, 32);
    auto* lblIndietro = makeButtonLabel(this, "lblIndietro", "Back", "3");
    auto* picHelp = makePictureButton(this, "picHelp", appIcon(AppIcon::Help), {}, 28);
    connect(picIndietro, &QToolButton::clicked, this, &frmCaricaProgetto::Back);
    connect(lblIndietro, &ClickableLabel::clicked, this, &frmCaricaProgetto::Back);
    connect(picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(picIndietro);
    bottom->addWidget(lblIndietro);
    bottom->addStretch();
    bottom->addWidget(picHelp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->addWidget(heading);
    // Stretch factor 1: the list takes all the spare height, and the action rows and the bottom
    // bar keep their size.
    layout->addWidget(m_lstProgetti, 1);
    layout->addLayout(actionGrid);
    layout->addLayout(bottom);
    resize(460, 440);

    // TranslateForm is given the whole screen, so it runs after every widget exists; the list is
    // filled after it.
    TranslateForm(this, kFormNumber);
    fillProjectList();
}

void frmCaricaProgetto::fillProjectList()
{
    // The first folder is selected so that Open works without a click, and SelectedFolder is
    // cleared so that no earlier choice is opened by mistake.
    m_lstProgetti->clear();
    m_lstProgetti->addItems(listProjectFolders(AppSettings.ProjectsDir));
    if (m_lstProgetti->count() > 0)
        m_lstProgetti->setCurrentRow(0);
    SelectedFolder.clear();
}

void frmCaricaProgetto::OpenSelected()
{
    const QListWidgetItem* item = m_lstProgetti->currentItem();
    // With no selection or a blank row, nothing happens and no message is shown.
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
    // A cancelled dialog gives an empty path; a path that is not a directory is also dropped
    // without a message.
    if (SelectedFolder.trimmed().isEmpty() || !QFileInfo(SelectedFolder).isDir())
        return;
    LoadSource = 1;
    OpenProjectFolder();
}

bool frmCaricaProgetto::OpenProjectFolder()
{
    ProjectCheck check;
    {
        // The busy cursor is scoped to the reading alone, so it is gone before any message box
        // appears.
        BusyCursor busy;
        check = openProjectFolder(SelectedFolder, Project);
    }
    if (check == ProjectCheck::NoFolder)
        return false;
    if (check != ProjectCheck::Opened) {
        reportMissingFile(this, check);
        return false;
    }
    // The editor is opened with LoadSource, so it knows whether the folder came from disk or from
    // a card. frmDaMostrare is the screen that follows this one's close; it is emptied so that
    // only the editor is shown.
    playerConfigScreen(LoadSource).show();
    frmDaMostrare = {};
    close();
    return true;
}

// ---- reading back from a memory card ----

void frmCaricaProgetto::readBackNotice(const QString& text, QColor color)
{
    // Every card read-back notice shares one title and one button text; the colour is the only
    // thing that varies.
    showSiNoNotice(this, GetString("0090017"), text, GetString("0140022"), color);
}

void frmCaricaProgetto::LoadFromCard()
{
    // The card selection sets the shared CardPath and CardSelectionCancelled, which are read right
    // after it.
    openCardSelection(this);
    yieldToEvents();
    if (CardSelectionCancelled || CardPath.isEmpty())
        return;
    const CardProjectName card = readCardProjectName(CardPath);
    switch (card.status) {
    case CardProjectName::Status::NoProjectFile:
        // No project file at the card's root: the message names 'config.cfg' and adds the further
        // line. An empty name gets only the first line.
        readBackNotice(GetString("0090018") + "'config.cfg'" + "\r\n" + GetString("0090019"));
        return;
    case CardProjectName::Status::Empty:
        readBackNotice(GetString("0090018") + "'config.cfg'");
        return;
    case CardProjectName::Status::NotUsable:
        // The name would become a folder name: one that leaves the projects folder is refused.
        readBackNotice(GetString("0080012") + "\r\n'" + card.name + "'");
        return;
    case CardProjectName::Status::Found:
        break;
    }
    // continueReadBack takes the name from Project.ProjectName, so the card's name goes there when
    // it is used as it stands.
    Project.ProjectName = card.name;
    if (projectFolderExists(AppSettings.ProjectsDir, card.name)) {
        // The name is taken, so the user is asked for another; the read-back goes on from the
        // naming screen's callback.
        askForAnotherName(card.name);
        return;
    }
    continueReadBack();
}

void frmCaricaProgetto::askForAnotherName(const QString& cardName)
{
    Project.ProjectName.clear();
    auto* naming = new frmRichiestaNomeForm;
    // With NonCreareDirectory set, the naming screen's GoOn only stores the name and hands over.
    // This screen then makes the folder.
    naming->NonCreareDirectory = true;
    naming->txtNomeProgetto()->setText(cardName);
    naming->setWindowTitle(GetString("0030011"));
    // The name screen stands in for this one until it closes; then the read-back goes on.
    QPointer<frmCaricaProgetto> self(this);
    // The callback runs when the naming screen hands over; it returns the screen to show next.
    // QPointer makes it return nullptr when this screen has been deleted in the meantime, instead
    // of touching a dead object.
    naming->frmDaMostrare = ScreenRef(std::function<QWidget*()>([self]() -> QWidget* {
        return self ? self->continueReadBack() : nullptr;
    }));
    // Hidden rather than closed, so the screen stays alive for the callback.
    hide();
    naming->show();
}

QWidget* frmCaricaProgetto::continueReadBack()
{
    const QString name = Project.ProjectName;
    // Project.ProjectName stays empty when the user leaves the naming screen without a name, so
    // the loading screen simply shows again.
    if (name.isEmpty() || !isUsableProjectName(name))
        return this; // the user went back from the name screen
    yieldToEvents();
    const QString target = AddBackslash(AppSettings.ProjectsDir) + name;
    const ProjectCreation made = makeProjectFolder(target);
    if (!made.succeeded()) {
        // Reports the folder failure with its error number and system text, then leaves the user
        // on this screen.
        showSiNoNotice(this, GetString("0080006"),
                       lines({GetString("0080007"), GetString("0080008"),
                              GetString("0080009") + ":" + QString::number(made.errorNumber), made.errorText}),
                       GetString("0140022"));
        return this;
    }
    // With no project file at the card's root, nothing is copied and the screen shows again.
    if (!cardHoldsProjectFiles(CardPath))
        return this;

    // Disabled during the copy so that no second action can start. OperationCancelled is reset
    // first, so a cancel from an earlier operation does not count.
    setEnabled(false);
    OperationCancelled = false;
    const CopyOutcome copy = copyCardToProject(CardPath, target, this);
    // Either cancel signal counts; the new folder is left as it is.
    if (copy.cancelled || OperationCancelled) {
        showSiNoNotice(this, GetString("0080005"), GetString("0080011"), GetString("0140022"), kOrange);
        setEnabled(true);
        return this;
    }
    if (!copy.failures.isEmpty()) {
        QStringList names;
        // One "name: reason" line for each file that did not come back.
        for (const CopyFailure& failure : copy.failures)
            names << ExtractFileName(failure.source) + ": " + failure.reason;
        showSiNoNotice(this, GetString("0080005"), GetString("0080013") + "\r\n" + names.join("\r\n"),
                       GetString("0140022"), kOrange);
        setEnabled(true);
        return this;
    }
    LoadSource = 2;
    SelectedFolder = target;
    // nullptr tells the caller that no screen is to be shown, because the editor has taken over.
    if (OpenProjectFolder())
        return nullptr; // the editor is shown; this screen has closed
    setEnabled(true);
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
        // Escape leaves the screen just as the Back button does.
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
