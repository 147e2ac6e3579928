#pragma once
// What the new-project wizard's screens and the naming screen share: the hand-over to the next
// screen, Back on Escape, the close box, and the bar of Back, Help and Go on buttons.

#include "app/ui/Screen.h"

class QLabel;

class WizardScreen : public Screen {
    Q_OBJECT
public:
    explicit WizardScreen(const QString& objectName, QWidget* parent = nullptr);

    virtual void GoOn() = 0;
    virtual void Back() = 0;

protected:
    // Closes this screen and shows `next`. The screen is deleted soon after: nothing may touch it
    // once this returns.
    void handOver(const ScreenRef& next);
    // The screen the close box leads to; the main menu unless a screen says otherwise.
    virtual ScreenRef closeBoxTarget() const;

    // The icons and wiring of the form's bar: picGoBack/lblIndietro, picHelp, picGoOn/lblOn, wired
    // to Back, help and GoOn.
    void wireNavigationBar();

    void setEscapeGoesBack(bool on) { m_escapeGoesBack = on; }
    // Enter goes on (the default button) unless the screen handles Enter itself.
    void setEnterGoesOn(bool on) { m_enterGoesOn = on; }
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_escapeGoesBack = true;
    bool m_enterGoesOn = true;
    bool m_handingOver = false;
};

// The main menu, hidden while the wizard runs (a fresh one when there is none).
ScreenRef mainMenuScreen();
// A fresh type choice that returns to the main menu.
ScreenRef typeChoiceScreen();
// A fresh screen of type T whose Back leads to a fresh type choice (the wizard's second steps).
template <class T> ScreenRef freshWizardStep()
{
    return ScreenRef(std::function<QWidget*()>([] {
        auto* step = new T;
        step->frmDaMostrare = typeChoiceScreen();
        return step;
    }));
}

// The wizard's heading size for the bold, word-wrapped heading of a form.
void enlargeWizardHeading(QLabel* heading);
