/*
 * Implements the behaviour the wizard's screens share. handOver stores the next screen in
 * frmDaMostrare and closes; closeEvent uses m_handingOver to tell that close from the close box,
 * which gets closeBoxTarget instead. The free functions build ScreenRefs: the main menu, either
 * the one already open or a new one, and a fresh type choice that leads back to it.
 */
#include "project/ui/WizardScreen.h"

#include "app/ui/Icons.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "app/ui/frmMain.h"
#include "project/ui/frmWizard1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

WizardScreen::WizardScreen(const QString& objectName, QWidget* parent) : Screen(objectName, parent) {}

void WizardScreen::handOver(const ScreenRef& next)
{
    frmDaMostrare = next;
    m_handingOver = true;
    // When the close is refused, the flag is reset so that a later close box goes to
    // closeBoxTarget rather than to `next`.
    if (!close())
        m_handingOver = false;
}

ScreenRef WizardScreen::closeBoxTarget() const { return mainMenuScreen(); }

void WizardScreen::wireNavigationBar()
{
    // The bar's widgets are found by object name, so each form that calls this must use these
    // names.
    auto* picGoBack = findChild<QToolButton*>("picGoBack");
    auto* picHelp = findChild<QToolButton*>("picHelp");
    auto* picGoOn = findChild<QToolButton*>("picGoOn");
    setIcons({{picGoBack, AppIcon::Back}, {picHelp, AppIcon::Help}, {picGoOn, AppIcon::Forward}});
    connect(picGoBack, &QToolButton::clicked, this, &WizardScreen::Back);
    connect(findChild<ClickableLabel*>("lblIndietro"), &ClickableLabel::clicked, this, &WizardScreen::Back);
    connect(picGoOn, &QToolButton::clicked, this, &WizardScreen::GoOn);
    connect(findChild<ClickableLabel*>("lblOn"), &ClickableLabel::clicked, this, &WizardScreen::GoOn);
    connect(picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });
}

void WizardScreen::keyPressEvent(QKeyEvent* event)
{
    // Escape goes back unless the screen has turned this off with setEscapeGoesBack.
    if (event->key() == Qt::Key_Escape && m_escapeGoesBack) {
        event->accept();
        Back();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_enterGoesOn) {
        event->accept();
        pressDefault(this, [this] { GoOn(); });
        return;
    }
    Screen::keyPressEvent(event);
}

void WizardScreen::closeEvent(QCloseEvent* event)
{
    // Only a close that did not come from handOver has its follow-up replaced by the close box's
    // target.
    if (!m_handingOver)
        frmDaMostrare = closeBoxTarget();
    Screen::closeEvent(event);
}

ScreenRef mainMenuScreen()
{
    // An existing main menu is reused, so the wizard returns to the same window.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<frmMain*>(window))
            return ScreenRef(menu);
    return ScreenRef::fresh<frmMain>();
}

ScreenRef typeChoiceScreen()
{
    // Nothing is built until the ScreenRef is used; each use makes a new type choice whose
    // follow-up is the main menu.
    return ScreenRef(std::function<QWidget*()>([] {
        auto* typeChoice = new frmWizard1;
        typeChoice->frmDaMostrare = mainMenuScreen();
        return typeChoice;
    }));
}

// The heading is made 1.15 times its current size.
void enlargeWizardHeading(QLabel* heading) { scaleFont(heading, 1.15); }
