#pragma once
// Serial line parameters of the player (RS-232 or RS-485), the two relay settings of a Replay
// player on a second page, and a Panel project's choice of using its RS-485 line.

#include "device/ParameterList.h"
#include "project/PlayerModel.h"

#include "app/ui/ModalScreen.h"
#include <QHash>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;

class frmConfig485 : public ModalScreen {
    Q_OBJECT
public:
    // Reads the keys from the open project's Config.txt (and, for a Panel, Use485 from Config.cfg).
    // `tipoPlayerCaption` is the editor's lblTipoPlayer.
    frmConfig485(bool tipo232, const QString& tipoPlayerCaption, QWidget* parent = nullptr);

    const bool Tipo232;              // RS-232 mode: CMAD is neither shown, read nor written

    void Salva();
    void Annulla();
    void Defaults();
    void CambiaPagina();

private:
    void buildControls(const QString& tipoPlayerCaption);
    void readValues();
    void readUse485();

    QString m_configTxt;
    QString m_configCfg;
    PlayerModel m_player;
    QList<ParameterList> m_lists;
    QHash<QString, QComboBox*> m_combos; // by key
    QStackedWidget* m_pages = nullptr;
    QWidget* m_picPagina2 = nullptr;
    QWidget* m_picUse485 = nullptr;
    QCheckBox* m_chkUse485 = nullptr;
};

// cmdConfigure232 (tipo232 true) and picConfig485 (false) of the player configuration editor:
// shows the dialog over `editor` and shows the editor again when it closes.
void openSerialSettings(QWidget* editor, bool tipo232, const QString& tipoPlayerCaption);
