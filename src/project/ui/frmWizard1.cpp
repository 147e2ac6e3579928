/*
 * First step of the new-project wizard: the user picks a player type from four pictures, and the
 * choice is kept in Project.PlayerName. Each TypePicture reports clicks, double clicks and
 * arrow-key steps. frmWizard1 turns these into SelectType, which shows the chosen picture's frame
 * and moves focus to it, and stepType, which finds the current entry by its visible frame. GoOn
 * looks up the player model for the stored name and hands over to the naming screen or to the Din,
 * Replay or Panel step, with a type-choice screen as that step's return target.
 */
#include "project/ui/frmWizard1.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ProgramFolder.h"
#include "app/ui/Widgets.h"
#include "project/PlayerModel.h"
#include "project/ui/frmRichiestaNomeForm.h"
#include "project/ui/frmWizardDin1.h"
#include "project/ui/frmWizardModes.h"

#include "ui_frmWizard1.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kFormNumber = 1;
constexpr int kPictureSize = 128;

QPixmap typePixmap(const QString& typeName)
{
    // Loads Pictures/<type>.gif from the program folder. A picture that cannot be loaded comes
    // back null and unscaled, so the caller shows the type's name instead.
    const QPixmap picture(programPath("Pictures/" + typeName + ".gif"));
    if (picture.isNull())
        return picture;
    // Fits within 128 by 128 while keeping the aspect ratio.
    return picture.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
}

TypePicture::TypePicture(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(kPictureSize, kPictureSize);
    setFocusPolicy(Qt::StrongFocus);
    // The transparent border takes the same space as the focus border, so a picture does not shift
    // when it gains focus.
    setStyleSheet("TypePicture { border: 2px solid transparent; border-radius: 6px; }"
                  "TypePicture:focus { border-color: palette(highlight); }");
}

void TypePicture::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys and Space are consumed here. Every other key goes on to QLabel.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        emit stepRequested(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit stepRequested(+1);
        break;
    case Qt::Key_Space:
        emit clicked();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        event->ignore(); // the screen takes it on: Go on
        return;
    default:
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TypePicture::mouseReleaseEvent(QMouseEvent* event)
{
    // clicked fires on the left button's release. Qt also delivers a release after a double click,
    // so a double click emits clicked as well as doubleClicked.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void TypePicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

frmWizard1::frmWizard1(QWidget* parent) : WizardScreen("frmWizard1", parent)
{
    // Escape does not act as Back on this first step.
    setEscapeGoesBack(false);
    Ui::frmWizard1 ui;
    ui.setupUi(this);
    wireNavigationBar();
    // Each row ties a picture to its selection frame and to the type name used for its GIF and
    // fallback text. The order here is the order the arrow keys step through.
    const std::tuple<TypePicture*, QFrame*, const char*> types[] = {
        {ui.picSecurity, ui.shaSecurity, "Security"},
        {ui.picDin, ui.shaDIN, "Din"},
        {ui.picReplay, ui.shaReplay, "Replay"},
        {ui.picPanel, ui.shaPanel, "Panel"},
    };
    for (const auto& [picture, mark, typeName] : types) {
        const QPixmap pixmap = typePixmap(typeName);
        if (pixmap.isNull())
            picture->setText(typeName);
        else
            picture->setPixmap(pixmap);
        // The lambdas capture the object name, for example "picDin", which SelectType compares
        // against and then strips to "Din".
        const QString name = picture->objectName();
        connect(picture, &TypePicture::clicked, this, [this, name] { SelectType(name); });
        connect(picture, &TypePicture::doubleClicked, this, [this, name] {
            SelectType(name);
            GoOn();
        });
        connect(picture, &TypePicture::stepRequested, this, &frmWizard1::stepType);
        m_types.append({picture, mark});
    }

    setWindowTitle("Wizard - " + GetString("9012001"));
    TranslateForm(this, kFormNumber);
    const QString chosen = PlayerModel::of(Project).name();
    // The player's name from the project is selected again. When it is empty, Security is chosen,
    // so the lambda-free call becomes SelectType("picSecurity").
    SelectType("pic" + (chosen.isEmpty() ? QString("Security") : chosen));
}

void frmWizard1::SelectType(const QString& pictureName)
{
    for (const TypeChoice& t : m_types) {
        const bool chosen = t.picture->objectName() == pictureName;
        t.mark->setVisible(chosen);
        // Only the chosen picture is in the Tab chain, so Tab goes on to the buttons.
        t.picture->setFocusPolicy(chosen ? Qt::StrongFocus : Qt::ClickFocus);
        if (chosen && !t.picture->hasFocus())
            t.picture->setFocus(Qt::OtherFocusReason);
    }
    // mid(3) drops the three-letter "pic" prefix: "picReplay" stores "Replay".
    Project.PlayerName = pictureName.mid(3);
}

void frmWizard1::stepType(int delta)
{
    // The selected entry is the one whose frame is visible. A step past either end does nothing;
    // for example, +1 from Panel, the last entry, leaves Panel selected. With no frame visible,
    // nothing happens.
    for (qsizetype i = 0; i < m_types.size(); ++i) {
        if (!m_types[i].mark->isVisibleTo(this))
            continue;
        const qsizetype next = i + delta;
        if (next >= 0 && next < m_types.size())
            SelectType(m_types[next].picture->objectName());
        return;
    }
}

void frmWizard1::GoOn()
{
    // An unknown player shows a notice, and the screen stays open.
    const PlayerType chosen = playerTypeNamed(Project.PlayerName);
    const PlayerModel player(chosen, 0, 0);
    if (!player.isKnown()) {
        showSiNoNotice(this, GetString("9011009"), GetString("9012001"), GetString("0140022"));
        return;
    }
    Project.PlayerType = playerTypeNumber(chosen);
    WizardScreen* next = nullptr;
    // The model's setup step decides which screen comes next. Only the direct naming branch sets
    // the configuration description here.
    switch (player.setupStep()) {
    case SetupStep::ProjectName: {
        Project.PlayerConfigDesc = player.name();
        auto* naming = new frmRichiestaNomeForm;
        naming->NonCreareDirectory = false;
        next = naming;
        break;
    }
    case SetupStep::DinConfiguration: next = new frmWizardDin1; break;
    case SetupStep::ReplayMode: next = new frmWizardReplay1; break;
    case SetupStep::PanelMode: next = new frmWizardPanel1; break;
    }
    // The next screen's Back returns to a type-choice screen.
    next->frmDaMostrare = typeChoiceScreen();
    handOver(ScreenRef(next));
}

void frmWizard1::Back()
{
    // The choice is cleared, and the screen is hidden and pending events are processed before the
    // main menu takes over.
    Project.PlayerName.clear();
    hide();
    yieldToEvents();
    handOver(mainMenuScreen());
}
