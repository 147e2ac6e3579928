#pragma once
// New-project wizard, first step: the player type.

#include "project/ui/WizardScreen.h"

#include <QLabel>

class QFrame;

// A picture that reports single and double clicks. The pictures take the keyboard focus like radio
// buttons: Tab reaches the chosen one, an arrow key chooses the one beside it, Space chooses the
// focused one and Enter chooses it and goes on.
class TypePicture : public QLabel {
    Q_OBJECT
public:
    explicit TypePicture(QWidget* parent = nullptr);
signals:
    void clicked();
    void doubleClicked();
    void stepRequested(int delta); // -1 for the picture before, +1 for the one after
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class frmWizard1 : public WizardScreen {
    Q_OBJECT
public:
    explicit frmWizard1(QWidget* parent = nullptr);

    // Marks the type of the picture and stores its name ("Security", "Din", "Replay", "Panel").
    void SelectType(const QString& pictureName);
    // Selects the type `delta` places after the selected one (when there is one) and focuses it.
    void stepType(int delta);
    void GoOn() override;
    void Back() override;

private:
    struct TypeChoice {
        TypePicture* picture;
        QFrame* mark;
    };
    QList<TypeChoice> m_types;
};
