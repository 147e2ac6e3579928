/*
 * Dialog that edits the player's serial line parameters in the project's device file and, for
 * players that keep it, the Use485 flag in the project file. The constructor loads the serial
 * lists, builds one combo per list and reads the stored values into them. Each action's picture
 * and caption call the same member. Defaults only moves the widgets. Salva writes the used keys in
 * one batch and only then the Use485 flag, closing the dialog only when both writes succeed.
 */
#include "device/DeviceParameters.h"
#include "project/ProjectFolder.h"
#include "device/ui/frmConfig485.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/Ini.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "device/ui/ParameterCombo.h"
#include "device/SerialPortSettings.h"

#include "ui_frmConfig485.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QRegularExpression>
#include <QToolButton>

namespace {

constexpr int kFormNumber = 11;

} // namespace

frmConfig485::frmConfig485(bool tipo232, const QString& tipoPlayerCaption, QWidget* parent)
    : ModalScreen(parent), Tipo232(tipo232)
{
    // Both paths are taken once from the folder of the project open now; Salva writes back to
    // these same files.
    m_configTxt = ProjectFiles(Project.ProjectFolder).deviceFile();
    m_configCfg = ProjectFiles(Project.ProjectFolder).projectFile();
    m_player = PlayerModel::of(Project);
    {
        // The busy cursor covers building, translating and reading; the second page and the Use485
        // notice come after the block, so the notice does not appear under it.
        BusyCursor busy;
        setObjectName("frmConfig485");
        setHelpOnF1(true);
        setEscapeCloses(true);
        setDefaultAction([this] { Salva(); });
        setWindowTitle("Serial port settings");
        // The lists must exist before buildControls, which finds and fills one combo per list key.
        m_lists = serialPortLists();
        buildControls(tipoPlayerCaption);
        // Translation runs before the RS-232 title is set, so a non-empty RS-232 title replaces
        // whatever TranslateForm put in the window title.
        TranslateForm(this, kFormNumber);
        if (Tipo232 && !GetString("0110019").isEmpty())
            setWindowTitle(GetString("0110019"));
        readValues();
    }
    if (m_player.offersSerialSecondPage())
        m_picPagina2->show();
    if (m_player.keepsUse485())
        readUse485();
}

void frmConfig485::buildControls(const QString& tipoPlayerCaption)
{
    Ui::frmConfig485 ui;
    ui.setupUi(this);
    ui.lblFunzionamento->setText(tipoPlayerCaption);
    ui.addressRow->setVisible(!Tipo232); // RS-232: the container moves up over the address row
    m_pages = ui.pages;
    m_picPagina2 = ui.picPagina2;
    m_picUse485 = ui.picUse485;
    m_chkUse485 = ui.chkUse485;
    // Each combo is found by "cmb" plus the list key, e.g. key CMAD gives cmbCMAD, and is stored
    // under that key for reading, defaults and saving.
    for (const ParameterList& list : m_lists) {
        auto* combo = findChild<QComboBox*>("cmb" + list.key);
        fillParameterCombo(combo, list);
        m_combos.insert(list.key, combo);
    }
    // Each description, like the Use485 caption, ticks or unticks the RS-485 box.
    for (auto* description : findChildren<ClickableLabel*>(QRegularExpression("^lblDescrizione_")))
        connect(description, &ClickableLabel::clicked, m_chkUse485, &QCheckBox::toggle);

    setIcons({{ui.imgPagina2, AppIcon::Forward}, {ui.picDefaults, AppIcon::Settings}, {ui.picHelp, AppIcon::Help},
              {ui.picCancel, AppIcon::Back}, {ui.picSave, AppIcon::Save}});
    const struct {
        QToolButton* picture;
        ClickableLabel* label;
        void (frmConfig485::*action)();
    } actions[] = {
        {ui.imgPagina2, ui.lblCambiaPagina, &frmConfig485::CambiaPagina},
        {ui.picDefaults, ui.lblDefaults, &frmConfig485::Defaults},
        {ui.picCancel, ui.lblCanc, &frmConfig485::Annulla},
        {ui.picSave, ui.lblSave, &frmConfig485::Salva},
    };
    for (const auto& [picture, label, action] : actions) {
        connect(picture, &QToolButton::clicked, this, action);
        connect(label, &ClickableLabel::clicked, this, action);
    }
    connect(ui.picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });
}

void frmConfig485::readValues()
{
    // Only keys isSerialKeyUsed accepts in this mode are read; the others keep the entry
    // fillParameterCombo selected.
    for (const ParameterList& list : m_lists)
        if (isSerialKeyUsed(list.key, Tipo232))
            selectStoredText(m_combos[list.key], list, ReadIni(m_configTxt, kDeviceSection, list.key, ""));
}

// Asked at every opening of a Panel project: the flag follows Config.cfg, then the notice.
void frmConfig485::readUse485()
{
    // The global flag is refreshed from the project file before the box is set, so it follows the
    // file even if the dialog is then cancelled.
    Project.Use485 = ProjectFiles(Project.ProjectFolder).use485();
    m_chkUse485->setChecked(Project.Use485);
    m_picUse485->show();
    showSiNoNotice(this, GetString("0040051"), GetString("0110022"), GetString("0140022"));
}

// Index 0 goes to page 1, any other index back to page 0.
void frmConfig485::CambiaPagina() { m_pages->setCurrentIndex(m_pages->currentIndex() == 0 ? 1 : 0); }

void frmConfig485::Defaults()
{
    // Only the widgets change, and the Use485 box is left as it is; nothing reaches a file until
    // Salva.
    for (const ParameterList& list : m_lists)
        m_combos[list.key]->setCurrentIndex(list.defaultIndex);
}

void frmConfig485::Salva()
{
    // CMI3 and ORI3 are written for every player, whether or not their page was shown.
    QList<IniEntry> entries;
    // Same filter as readValues, so a key that this mode does not use is never written.
    for (const ParameterList& list : m_lists)
        if (isSerialKeyUsed(list.key, Tipo232))
            entries.append({kDeviceSection, list.key, storedValueOf(m_combos[list.key])});
    // The failed write has already been named to the user; returning keeps the dialog open and
    // leaves the project file and Project.Use485 untouched.
    if (!storeParameters(this, m_configTxt, entries))
        return;
    if (m_player.keepsUse485()) {
        if (!storeParameters(this, m_configCfg, {use485Entry(m_chkUse485->isChecked())}))
            return;
        // The global flag changes only after the project file was written, so the editor and the
        // file agree.
        Project.Use485 = m_chkUse485->isChecked();
    }
    accept();
}

void frmConfig485::Annulla() { reject(); }

void openSerialSettings(QWidget* editor, bool tipo232, const QString& tipoPlayerCaption)
{
    // The dialog lives only for the modal run; frmDaMostrare is set before execModal so that the
    // editor comes back when it closes.
    frmConfig485 dialog(tipo232, tipoPlayerCaption, editor);
    dialog.frmDaMostrare = editor;
    execModal(&dialog);
}
