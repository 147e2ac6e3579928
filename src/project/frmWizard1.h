#pragma once
// New-project wizard, first step: the player type.

#include "project/WizardScreen.h"

#include <QLabel>

class QFrame;

// A picture that reports single and double clicks.
class TypePicture : public QLabel {
    Q_OBJECT
public:
    explicit TypePicture(const QString& objectName, QWidget* parent = nullptr);
signals:
    void clicked();
    void doubleClicked();
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class frmWizard1 : public WizardScreen {
    Q_OBJECT
public:
    explicit frmWizard1(QWidget* parent = nullptr);

    // Marks the type of the picture and stores its name ("Security", "Din", "Replay", "Panel").
    void SelectType(const QString& pictureName);
    void GoOn() override;
    void Back() override;

private:
    struct TypeChoice {
        TypePicture* picture;
        QFrame* mark;
    };
    QList<TypeChoice> m_types;
};
