#pragma once
// New-project wizard, second step for Replay and Panel players: the operating mode. Both screens
// offer "Inputs", "Scheduled" and "Playlist" (one form, frmWizardModes.ui); a list beside an option
// names the exact mode. A list is enabled with its option; a click on it chooses that option.

#include "project/ui/WizardScreen.h"

class QComboBox;
class QRadioButton;

class frmWizardMode : public WizardScreen {
    Q_OBJECT
public:
    // Project.PlayerMode from the selected option and its list.
    void UpdateMode();
    void GoOn() override;
    void Back() override;

protected:
    struct ListDefinition {
        const char* name;      // the form's "cmbOrario" or "cmbPlaylist"
        const char* firstCode; // language code of the first entry
        int firstMode;         // mode of the first entry; the next entries count on
        int entries;
    };
    // "Inputs", "Scheduled" and "Playlist", in the form's order.
    struct OptionDefinition {
        int index;             // the option's array index
        int mode;              // the option's own mode, or 0 when its list names it
        int list;              // index into the lists, or -1
    };
    frmWizardMode(const QString& objectName, int formNumber, const QString& playerName, const QString& optionName,
                  const QList<OptionDefinition>& options, const QList<ListDefinition>& lists, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A fresh copy of this screen, for the naming screen's Back.
    virtual ScreenRef reopened() const = 0;

private:
    struct Option {
        QRadioButton* button;
        int mode;
        QComboBox* list;
    };
    void selectOption(const Option& option);
    const Option* selectedOption() const;
    QString description() const;

    QString m_playerName;
    QList<Option> m_options;
    QList<QComboBox*> m_lists;
};

class frmWizardReplay1 : public frmWizardMode {
    Q_OBJECT
public:
    explicit frmWizardReplay1(QWidget* parent = nullptr);
protected:
    ScreenRef reopened() const override { return freshWizardStep<frmWizardReplay1>(); }
};

class frmWizardPanel1 : public frmWizardMode {
    Q_OBJECT
public:
    explicit frmWizardPanel1(QWidget* parent = nullptr);
protected:
    ScreenRef reopened() const override { return freshWizardStep<frmWizardPanel1>(); }
};
