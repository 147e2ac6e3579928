/*
 * Declares the configuration screen, whose public actions are wired to its buttons and labels.
 */
#pragma once
#include "app/ui/Screen.h"

class ClickableLabel;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

// The application configuration: language, projects folder and preview player.
class frmConfig : public Screen {
    Q_OBJECT
public:
    explicit frmConfig(QWidget* parent = nullptr);

    void SelectProjectsFolder();
    void Salva();
    void Esci();
    // True while Save is shown, that is, while changes are unsaved.
    bool hasPendingChanges() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadLanguages();
    void ShowSaveButton(bool show);
    void markChanged();

    // Widgets made by setupUi in the constructor and owned by the form as its children.
    QComboBox* m_cmbLanguage = nullptr;
    QLineEdit* m_txtProjectDir = nullptr;
    QToolButton* m_cmdSelPrjDir = nullptr;
    QRadioButton* m_optInternal = nullptr;
    QRadioButton* m_optExternal = nullptr;
    QToolButton* m_cmdSave = nullptr;
    ClickableLabel* m_lblSave = nullptr;
};
