#pragma once
// The Panel player's extra parameters: OMON, MOMD, the bridge mode and, in the inputs mode (player
// mode 1), the infrared motion sensor group picIR. Description labels lblDescrizione(1..6) in the
// order OMON, MOMD, PYDT, PYDL, TAPL, RSPL.

#include "device/PanelExtraSettings.h"

#include "app/ui/ModalScreen.h"
#include <QHash>
#include <QPointer>

class QCheckBox;
class QComboBox;

class frmPanelExtra : public ModalScreen {
    Q_OBJECT
public:
    // Reads the keys from the open project's Config.txt.
    explicit frmPanelExtra(QWidget* parent = nullptr);


    void Salva();
    void Annulla();
    void Defaults();

private:
    void buildControls();
    void readValues();
    void showBridgeRule(); // puts the rule's OMON entry, lock and check mark on the widgets

    QString m_configTxt;
    QList<ParameterList> m_lists;
    QHash<QString, QComboBox*> m_combos; // by key
    QCheckBox* m_chkPonte = nullptr;
    QWidget* m_picIR = nullptr;
    BridgeModeRule m_bridge;
};

// cmdConfigureExtra of the player configuration editor: shows the dialog over `editor` and shows
// the editor again when it closes.
void openPanelExtra(QWidget* editor);
