#include "project/ui/WizardScreen.h"

#include "app/ui/Icons.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "app/ui/frmMain.h"
#include "project/ui/frmWizard1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

WizardScreen::WizardScreen(const QString& objectName, QWidget* parent) : Screen(objectName, parent) {}

void WizardScreen::handOver(const ScreenRef& next)
{
    frmDaMostrare = next;
    m_handingOver = true;
    if (!close())
        m_handingOver = false;
}

ScreenRef WizardScreen::closeBoxTarget() const { return mainMenuScreen(); }

QHBoxLayout* WizardScreen::makeNavigationBar(const QString& backTag, const QString& onTag)
{
    auto* picGoBack = makePictureButton(this, "picGoBack", appIcon(AppIcon::Back), {}, 32);
    auto* lblIndietro = makeButtonLabel(this, "lblIndietro", "Back", backTag);
    auto* picHelp = makePictureButton(this, "picHelp", appIcon(AppIcon::Help), {}, 28);
    auto* lblOn = makeButtonLabel(this, "lblOn", "Next", onTag);
    auto* picGoOn = makePictureButton(this, "picGoOn", appIcon(AppIcon::Forward), {}, 32);
    connect(picGoBack, &QToolButton::clicked, this, &WizardScreen::Back);
    connect(lblIndietro, &ClickableLabel::clicked, this, &WizardScreen::Back);
    connect(picGoOn, &QToolButton::clicked, this, &WizardScreen::GoOn);
    connect(lblOn, &ClickableLabel::clicked, this, &WizardScreen::GoOn);
    connect(picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(picGoBack);
    bar->addWidget(lblIndietro);
    bar->addStretch();
    bar->addWidget(picHelp);
    bar->addStretch();
    bar->addWidget(lblOn);
    bar->addWidget(picGoOn);
    return bar;
}

void WizardScreen::keyPressEvent(QKeyEvent* event)
{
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
    if (!m_handingOver)
        frmDaMostrare = closeBoxTarget();
    Screen::closeEvent(event);
}

ScreenRef mainMenuScreen()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<frmMain*>(window))
            return ScreenRef(menu);
    return ScreenRef::fresh<frmMain>();
}

ScreenRef typeChoiceScreen()
{
    return ScreenRef(std::function<QWidget*()>([] {
        auto* typeChoice = new frmWizard1;
        typeChoice->frmDaMostrare = mainMenuScreen();
        return typeChoice;
    }));
}

QLabel* makeWizardHeading(QWidget* parent, const QString& objectName, const QString& caption, const QString& tag)
{
    auto* label = makeHeading(parent, objectName, caption, tag);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}
