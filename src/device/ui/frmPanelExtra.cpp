/*
 * Dialog for the Panel player's extra parameters, each held in a combo filled from
 * panelExtraLists, plus a bridge check box whose rule, kept in m_bridge, constrains the OMON
 * combo. User changes to OMON or to the check box go to m_bridge first. showBridgeRule then copies
 * the rule's OMON entry, lock and check mark back onto the widgets with their signals blocked.
 * Salva writes every key of panelExtraSaveOrder in one batch, taking INVR from the check box and
 * the rest from the combos.
 */
#include "device/DeviceParameters.h"
#include "project/ProjectFiles.h"
#include "device/ui/frmPanelExtra.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/Ini.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "project/PlayerModel.h"
#include "device/ui/ParameterCombo.h"

#include "ui_frmPanelExtra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {
constexpr int kFormNumber = 19;
}

frmPanelExtra::frmPanelExtra(QWidget* parent) : ModalScreen(parent)
{
    BusyCursor busy;
    m_configTxt = ProjectFiles(Project.ProjectFolder).deviceFile();
    setObjectName("frmPanelExtra");
    setEscapeCloses(true);
    setDefaultAction([this] { Salva(); });
    m_lists = panelExtraLists();
    buildControls();
    TranslateForm(this, kFormNumber);
    readValues();
    // Only the group's visibility depends on the player; its values are read and written either
    // way.
    m_picIR->setVisible(PlayerModel::of(Project).offersMotionSensor());
    // Called last, once readValues has given the rule the stored OMON entry and bridge flag.
    m_bridge.loadingFinished();
}

void frmPanelExtra::buildControls()
{
    Ui::frmPanelExtra ui;
    ui.setupUi(this);
    m_chkPonte = ui.chkPonte;
    m_picIR = ui.picIR;
    // Keys are tied to widgets by fixed names because they don't all follow one pattern: MOMD's
    // combo is cmbMomd.
    const std::pair<const char*, QComboBox*> combos[] = {
        {"OMON", ui.cmbOMON}, {"MOMD", ui.cmbMomd}, {"PYDT", ui.cmbPYDT},
        {"PYDL", ui.cmbPYDL}, {"TAPL", ui.cmbTAPL}, {"RSPL", ui.cmbRSPL},
    };
    for (const auto& [key, combo] : combos)
        m_combos.insert(key, combo);
    // A list whose key is not in this table gets no widget and is skipped.
    for (const ParameterList& list : m_lists)
        if (QComboBox* combo = m_combos.value(list.key))
            fillParameterCombo(combo, list);

    // activated is emitted only for the user's choices, so the rule hears about OMON changes made
    // by hand, not those made by showBridgeRule.
    connect(m_combos["OMON"], &QComboBox::activated, this, [this](int entry) { m_bridge.chooseOmon(entry); });
    // clicked comes only from the user; the rule is updated and then shown, which may move or lock
    // OMON.
    connect(m_chkPonte, &QCheckBox::clicked, this, [this](bool on) {
        m_bridge.setBridge(on);
        showBridgeRule();
    });
    setIcons({{ui.picDefaults, AppIcon::Settings}, {ui.imgHelp, AppIcon::Help}, {ui.picCancel, AppIcon::Back},
              {ui.picSave, AppIcon::Save}});
    const std::tuple<QToolButton*, ClickableLabel*, void (frmPanelExtra::*)()> actions[] = {
        {ui.picDefaults, ui.lblDefaults, &frmPanelExtra::Defaults},
        {ui.picCancel, ui.lblCanc, &frmPanelExtra::Annulla},
        {ui.picSave, ui.lblSave, &frmPanelExtra::Salva},
    };
    for (const auto& [picture, label, action] : actions) {
        connect(picture, &QToolButton::clicked, this, action);
        connect(label, &ClickableLabel::clicked, this, action);
    }
    connect(ui.imgHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });
}

void frmPanelExtra::readValues()
{
    for (const ParameterList& list : m_lists)
        selectStoredText(m_combos[list.key], list, ReadIni(m_configTxt, kDeviceSection, list.key, ""));
    // The rule learns the stored OMON entry first, then the bridge flag, with a missing INVR read
    // as "0"; the combined state is shown last.
    m_bridge.chooseOmon(m_combos["OMON"]->currentIndex());
    m_bridge.setBridge(isBridgeModeOn(ReadIni(m_configTxt, kDeviceSection, "INVR", "0")));
    showBridgeRule();
}

void frmPanelExtra::showBridgeRule()
{
    QComboBox* omon = m_combos["OMON"];
    // While the rule's state is applied, no slot connected to these two widgets runs.
    const QSignalBlocker blockList(omon);
    const QSignalBlocker blockCheck(m_chkPonte);
    omon->setCurrentIndex(m_bridge.omonEntry());
    omon->setEnabled(m_bridge.omonEnabled());
    m_chkPonte->setChecked(m_bridge.bridgeOn());
}

void frmPanelExtra::Defaults()
{
    // The bridge is cleared before the lists' defaults are applied, and the rule then sees the
    // default OMON entry; nothing is written until Salva.
    m_bridge.setBridge(false);
    for (const ParameterList& list : m_lists)
        m_combos[list.key]->setCurrentIndex(list.defaultIndex);
    m_bridge.chooseOmon(m_combos["OMON"]->currentIndex());
    showBridgeRule();
}

// The sensor's four keys are written whether or not their group is shown.
void frmPanelExtra::Salva()
{
    QList<IniEntry> entries;
    // INVR is written as "1" or "0" from the check box; every other key comes from its combo's
    // item data, in panelExtraSaveOrder's order.
    for (const QString& key : panelExtraSaveOrder())
        entries.append({kDeviceSection, key,
                        key == "INVR" ? (m_chkPonte->isChecked() ? "1" : "0") : storedValueOf(m_combos[key])});
    // Only a successful write closes the dialog; on failure the user has been warned and the
    // values stay.
    if (storeParameters(this, m_configTxt, entries))
        accept();
}

void frmPanelExtra::Annulla() { reject(); }

void openPanelExtra(QWidget* editor)
{
    // The dialog lives only for the modal run; frmDaMostrare makes the editor show again when it
    // closes.
    frmPanelExtra dialog(editor);
    dialog.frmDaMostrare = editor;
    execModal(&dialog);
}
