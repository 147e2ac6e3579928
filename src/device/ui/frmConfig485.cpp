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

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kFormNumber = 11;

// Row of each list: its description label lblDescrizione(index), with the Tag and built-in caption.
struct RowLabels {
    int index;
    const char* tag;
    const char* description;
};

// In the order of serialPortLists().
const RowLabels kRows[] = {
    {1, "1", "Address (RS-485 only)"},
    {2, "2", "Checksum"},
    {3, "3", "CR LF"},
    {4, "4", "Speed"},
    {5, "5", "-"},
    {6, "6", "Stop bits"},
    {7, "7", "Data bits"},
    {8, "8", "Time"},
    {9, "23", "-"},
    {10, "30", "-"},
};
constexpr int kAddressRow = 0;
constexpr int kFirstContainerRow = 1;
constexpr int kLastContainerRow = 7;
constexpr int kFirstRelayRow = 8;
constexpr int kLastRelayRow = 9;

} // namespace

frmConfig485::frmConfig485(bool tipo232, const QString& tipoPlayerCaption, QWidget* parent)
    : ModalScreen(parent), Tipo232(tipo232)
{
    m_configTxt = ProjectFiles(Project.ProjectFolder).deviceFile();
    m_configCfg = ProjectFiles(Project.ProjectFolder).projectFile();
    m_player = PlayerModel::of(Project);
    {
        BusyCursor busy;
        setObjectName("frmConfig485");
        setHelpOnF1(true);
        setWindowTitle("Serial port settings");
        m_lists = serialPortLists();
        buildControls(tipoPlayerCaption);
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
    auto* lblFunzionamento = new QLabel(tipoPlayerCaption, this);
    lblFunzionamento->setObjectName("lblFunzionamento");
    QFont bold = lblFunzionamento->font();
    bold.setBold(true);
    lblFunzionamento->setFont(bold);

    auto* firstPage = new QWidget(this);
    auto* firstLayout = new QVBoxLayout(firstPage);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    QWidget* addressRow = buildRows("", kAddressRow, kAddressRow);
    addressRow->setVisible(!Tipo232); // RS-232: the container moves up over the address row
    firstLayout->addWidget(addressRow);
    firstLayout->addWidget(buildRows("picContenitore", kFirstContainerRow, kLastContainerRow));
    firstLayout->addStretch();

    QWidget* picRele = buildRows("picRele", kFirstRelayRow, kLastRelayRow);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(firstPage);
    m_pages->addWidget(picRele);

    m_picPagina2 = new QWidget(this);
    auto* picPagina2 = m_picPagina2;
    picPagina2->setObjectName("picPagina2");
    auto* pageLayout = new QHBoxLayout(picPagina2);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* imgPagina2 = makePictureButton(picPagina2, "imgPagina2", appIcon(AppIcon::Forward), {}, 24);
    auto* lblCambiaPagina = makeButtonLabel(picPagina2, "lblCambiaPagina", "Cambia Pagina", "34");
    connect(imgPagina2, &QToolButton::clicked, this, &frmConfig485::CambiaPagina);
    connect(lblCambiaPagina, &ClickableLabel::clicked, this, &frmConfig485::CambiaPagina);
    pageLayout->addWidget(imgPagina2);
    pageLayout->addWidget(lblCambiaPagina);
    pageLayout->addStretch();
    picPagina2->hide();

    m_picUse485 = new QWidget(this);
    auto* picUse485 = m_picUse485;
    picUse485->setObjectName("picUse485");
    auto* useLayout = new QHBoxLayout(picUse485);
    useLayout->setContentsMargins(0, 0, 0, 0);
    m_chkUse485 = new QCheckBox(picUse485);
    m_chkUse485->setObjectName("chkUse485");
    auto* useLabel = makeButtonLabel(picUse485, "lblDescrizione", "Use 485", "33");
    setIndex(useLabel, 0);
    connect(useLabel, &ClickableLabel::clicked, m_chkUse485, &QCheckBox::toggle);
    useLayout->addWidget(m_chkUse485);
    useLayout->addWidget(useLabel);
    useLayout->addStretch();
    picUse485->hide();

    auto* buttons = new QHBoxLayout;
    addPictureAction(buttons, this, "picDefaults", appIcon(AppIcon::Settings), "lblDefaults", "Defaults", "9",
                     [this] { Defaults(); });
    buttons->addStretch();
    auto* picHelp = makePictureButton(this, "picHelp", appIcon(AppIcon::Help), {}, 32);
    connect(picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });
    buttons->addWidget(picHelp);
    addPictureAction(buttons, this, "picCancel", appIcon(AppIcon::Back), "lblCanc", "Cancel", "11",
                     [this] { Annulla(); });
    addPictureAction(buttons, this, "picSave", appIcon(AppIcon::Save), "lblSave", "Save", "10",
                     [this] { Salva(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFunzionamento);
    layout->addWidget(m_pages);
    layout->addWidget(picPagina2);
    layout->addWidget(picUse485);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// One row per list: the key's name label, the list and its description label.
QWidget* frmConfig485::buildRows(const QString& containerName, int first, int last)
{
    auto* container = new QWidget(this);
    container->setObjectName(containerName);
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, 48);
    grid->setColumnStretch(2, 1);
    for (int row = first; row <= last; ++row) {
        const ParameterList& list = m_lists[row];
        auto* name = new QLabel(list.key, container);
        name->setObjectName("lbl" + list.key);
        QComboBox* combo = makeParameterCombo(container, "cmb" + list.key, list);
        combo->setMinimumWidth(190);
        m_combos.insert(list.key, combo);
        auto* description = makeButtonLabel(container, "lblDescrizione", kRows[row].description, kRows[row].tag);
        setIndex(description, kRows[row].index);
        description->setWordWrap(true);
        description->setMinimumWidth(220);
        connect(description, &ClickableLabel::clicked, this, [this] { m_chkUse485->toggle(); });
        grid->addWidget(name, row - first, 0);
        grid->addWidget(combo, row - first, 1);
        grid->addWidget(description, row - first, 2);
    }
    grid->setRowStretch(last - first + 1, 1);
    return container;
}

void frmConfig485::readValues()
{
    for (const ParameterList& list : m_lists)
        if (isSerialKeyUsed(list.key, Tipo232))
            selectStoredText(m_combos[list.key], list, ReadIni(m_configTxt, kDeviceSection, list.key, ""));
}

// Asked at every opening of a Panel project: the flag follows Config.cfg, then the notice.
void frmConfig485::readUse485()
{
    Project.Use485 = ProjectFiles(Project.ProjectFolder).use485();
    m_chkUse485->setChecked(Project.Use485);
    m_picUse485->show();
    showSiNoNotice(this, GetString("0040051"), GetString("0110022"), GetString("0140022"));
}

void frmConfig485::CambiaPagina() { m_pages->setCurrentIndex(m_pages->currentIndex() == 0 ? 1 : 0); }

void frmConfig485::Defaults()
{
    for (const ParameterList& list : m_lists)
        m_combos[list.key]->setCurrentIndex(list.defaultIndex);
}

void frmConfig485::Salva()
{
    // CMI3 and ORI3 are written for every player, whether or not their page was shown.
    QList<IniEntry> entries;
    for (const ParameterList& list : m_lists)
        if (isSerialKeyUsed(list.key, Tipo232))
            entries.append({kDeviceSection, list.key, storedValueOf(m_combos[list.key])});
    if (!storeParameters(this, m_configTxt, entries))
        return;
    if (m_player.keepsUse485()) {
        if (!storeParameters(this, m_configCfg, {use485Entry(m_chkUse485->isChecked())}))
            return;
        Project.Use485 = m_chkUse485->isChecked();
    }
    accept();
}

void frmConfig485::Annulla() { reject(); }

void openSerialSettings(QWidget* editor, bool tipo232, const QString& tipoPlayerCaption)
{
    frmConfig485 dialog(tipo232, tipoPlayerCaption, editor);
    dialog.frmDaMostrare = editor;
    execModal(&dialog);
}
