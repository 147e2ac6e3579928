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
#include "device/PlayerModel.h"
#include "device/ui/ParameterCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int kFormNumber = 19;
}

frmPanelExtra::frmPanelExtra(QWidget* parent) : ModalScreen(parent)
{
    BusyCursor busy;
    m_configTxt = ProjectFiles(Project.ProjectFolder).deviceFile();
    setObjectName("frmPanelExtra");
    setWindowTitle("Panel Player extra parameters");
    m_lists = panelExtraLists();
    buildControls();
    TranslateForm(this, kFormNumber);
    readValues();
    m_picIR->setVisible(PlayerModel::of(Project).offersMotionSensor());
    m_bridge.loadingFinished();
}

void frmPanelExtra::buildControls()
{
    auto* top = new QWidget(this);
    auto* topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(0, 0, 0, 0);
    addRow(top, topGrid, "OMON", "cmbOMON", 1, "1", "OMON");
    m_chkPonte = new QCheckBox("Bridge mode", top);
    m_chkPonte->setObjectName("chkPonte");
    setTag(m_chkPonte, "4");
    topGrid->addWidget(m_chkPonte, topGrid->rowCount(), 1);
    addRow(top, topGrid, "MOMD", "cmbMomd", 2, "93", "MOMD");

    m_picIR = new QFrame(this);
    m_picIR->setObjectName("picIR");
    static_cast<QFrame*>(m_picIR)->setFrameShape(QFrame::StyledPanel);
    auto* irLayout = new QVBoxLayout(m_picIR);
    auto* heading = new QLabel("Infrared motion sensor", m_picIR);
    heading->setObjectName("lblParametriIR");
    setTag(heading, "12");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    irLayout->addWidget(heading);
    auto* irRows = new QWidget(m_picIR);
    auto* irGrid = new QGridLayout(irRows);
    irGrid->setContentsMargins(0, 0, 0, 0);
    addRow(irRows, irGrid, "PYDT", "cmbPYDT", 3, "5", "PYDT");
    addRow(irRows, irGrid, "PYDL", "cmbPYDL", 4, "6", "PYDL");
    addRow(irRows, irGrid, "TAPL", "cmbTAPL", 5, "7", "TAPL");
    addRow(irRows, irGrid, "RSPL", "cmbRSPL", 6, "8", "RSPL");
    irLayout->addWidget(irRows);

    connect(m_combos["OMON"], &QComboBox::activated, this, [this](int entry) { m_bridge.chooseOmon(entry); });
    connect(m_chkPonte, &QCheckBox::clicked, this, [this](bool on) {
        m_bridge.setBridge(on);
        showBridgeRule();
    });

    auto* buttons = new QHBoxLayout;
    addPictureAction(buttons, this, "picDefaults", appIcon(AppIcon::Settings), "lblDefaults", "Defaults", "9",
                     [this] { Defaults(); });
    buttons->addStretch();
    auto* imgHelp = makePictureButton(this, "imgHelp", appIcon(AppIcon::Help), {}, 32);
    connect(imgHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });
    imgHelp->hide();
    buttons->addWidget(imgHelp);
    addPictureAction(buttons, this, "picCancel", appIcon(AppIcon::Back), "lblCanc", "Cancel", "11",
                     [this] { Annulla(); });
    addPictureAction(buttons, this, "picSave", appIcon(AppIcon::Save), "lblSave", "Save", "10",
                     [this] { Salva(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(m_picIR);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmPanelExtra::addRow(QWidget* container, QGridLayout* grid, const QString& key, const QString& control,
                           int index, const char* tag, const char* description)
{
    const int row = grid->rowCount();
    auto* label = new QLabel(description, container);
    label->setObjectName("lblDescrizione");
    setIndex(label, index);
    setTag(label, tag);
    label->setWordWrap(true);
    label->setMinimumWidth(260);
    for (const ParameterList& list : m_lists)
        if (list.key == key) {
            QComboBox* combo = makeParameterCombo(container, control, list);
            combo->setMinimumWidth(200);
            m_combos.insert(key, combo);
            grid->addWidget(label, row, 0);
            grid->addWidget(combo, row, 1);
        }
}

void frmPanelExtra::readValues()
{
    for (const ParameterList& list : m_lists)
        selectStoredText(m_combos[list.key], list, ReadIni(m_configTxt, kDeviceSection, list.key, ""));
    m_bridge.chooseOmon(m_combos["OMON"]->currentIndex());
    m_bridge.setBridge(isBridgeModeOn(ReadIni(m_configTxt, kDeviceSection, "INVR", "0")));
    showBridgeRule();
}

void frmPanelExtra::showBridgeRule()
{
    QComboBox* omon = m_combos["OMON"];
    const QSignalBlocker blockList(omon);
    const QSignalBlocker blockCheck(m_chkPonte);
    omon->setCurrentIndex(m_bridge.omonEntry());
    omon->setEnabled(m_bridge.omonEnabled());
    m_chkPonte->setChecked(m_bridge.bridgeOn());
}

void frmPanelExtra::Defaults()
{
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
    for (const QString& key : panelExtraSaveOrder())
        entries.append({kDeviceSection, key,
                        key == "INVR" ? (m_chkPonte->isChecked() ? "1" : "0") : storedValueOf(m_combos[key])});
    if (storeParameters(this, m_configTxt, entries))
        accept();
}

void frmPanelExtra::Annulla() { reject(); }

void openPanelExtra(QWidget* editor)
{
    frmPanelExtra dialog(editor);
    dialog.frmDaMostrare = editor;
    execModal(&dialog);
}
