// Building the player configuration editor: its layout (header, level sliders, option sections,
// player panel, button bar, status line) is the form frmPlayerConfig.ui; the players' pictures, the
// icons, the input area and the wiring are made here. Which sections show is decided at load
// (frmPlayerConfig.cpp).
#include "device/ui/frmPlayerConfig.h"

#include "app/AppState.h"
#include "app/ProgramFolder.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "device/ui/InputArea.h"
#include "project/ProjectLock.h"

#include "ui_frmPlayerConfig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int kSmallPicture = 96;

// The player's picture from the program folder, or its name when the picture is missing.
void showPicture(QLabel* label, const QString& playerName, bool small)
{
    const QPixmap picture(programPath("Pictures/" + playerName + ".gif"));
    if (picture.isNull())
        label->setText(playerName);
    else
        label->setPixmap(small ? picture.scaledToWidth(kSmallPicture, Qt::SmoothTransformation) : picture);
}

} // namespace

frmPlayerConfig::frmPlayerConfig(QWidget* parent) : Screen("frmPlayerConfig", parent)
{
    Ui::frmPlayerConfig ui;
    ui.setupUi(this);
    m_optionArea = ui.optionArea;
    m_optionGrid = ui.optionGrid;
    m_playerPanel = ui.PlayerPanel;
    m_lstTPCM = ui.lstTPCM;
    m_lblPathMemoryCard = ui.lblPathMemoryCard;
    m_lblTipoPlayer = ui.lblTipoPlayer;
    m_sliders = {ui.sliVolume, ui.sliLoudness, ui.sliTreble, ui.sliBass};

    for (const auto& [label, player] : {std::pair{ui.picSecuritySmall, "Security"}, {ui.picDinSmall, "Din"}})
        showPicture(label, player, true);
    for (const auto& [label, player] : {std::pair{ui.picDin, "Din"}, {ui.picReplay, "Replay"}, {ui.picPanel, "Panel"}})
        showPicture(label, player, false);
    setIcons({{ui.cmdConfigureExtra, AppIcon::Settings}, {ui.picConfiguraFade, AppIcon::Settings},
              {ui.cmdCopiaFileManuale, AppIcon::Card}, {ui.cmdConfigure232, AppIcon::Settings},
              {ui.picConfig485, AppIcon::Settings}, {ui.cmdConfigure232bis, AppIcon::Settings},
              {ui.picConfig485bis, AppIcon::Settings}, {ui.picReport, AppIcon::Report}, {ui.picPlaylist, AppIcon::Open},
              {ui.picPalinsesto, AppIcon::Open}, {ui.picCancellaFlash, AppIcon::Erase}, {ui.picRecordFlash, AppIcon::Card},
              {ui.picSave, AppIcon::Save}, {ui.picEsci, AppIcon::Exit}, {ui.picHelp, AppIcon::Help}});

    for (QSlider* slider : m_sliders) {
        connect(slider, &QSlider::valueChanged, this, [this, slider] { updateLevelText(slider); });
        updateLevelText(slider);
    }
    wireOptionSections();
    wireActions();

    // The input area sits above the player panel and comes after the option sections in the Tab order.
    m_inputArea = new InputArea(m_inputs, this);
    ui.right->insertWidget(0, m_inputArea, 1);
    moveInTabOrder(m_inputArea, ui.cmdCopiaFileManuale); // the last option section's control

    ui.buttonBar->setAttribute(Qt::WA_StyledBackground);
    m_lblPathMemoryCard->installEventFilter(this);
    trackChanges();
}

// Every edit of a value that the save writes marks the editor as changed (the title's "*").
void frmPlayerConfig::trackChanges()
{
    for (QSlider* slider : std::as_const(m_sliders))
        connect(slider, &QSlider::valueChanged, this, &frmPlayerConfig::markModified);
    for (QRadioButton* option : findChildren<QRadioButton*>())
        connect(option, &QRadioButton::toggled, this, &frmPlayerConfig::markModified);
    connect(m_lstTPCM, &QLineEdit::textChanged, this, &frmPlayerConfig::markModified);
    connect(m_inputArea, &InputArea::associationsChanged, this, &frmPlayerConfig::markModified);
}

// The open project's lock goes with the editor (a closed editor is deleted).
frmPlayerConfig::~frmPlayerConfig() { releaseOpenProject(); }

void frmPlayerConfig::wireOptionSections()
{
    auto* analyzerOn = control<QRadioButton>("opt_Analizer_On");
    for (QRadioButton* button : {control<QRadioButton>("optAlalizer_Off"), analyzerOn})
        connect(button, &QRadioButton::toggled, this, [analyzerOn] { Project.Analyzer = analyzerOn->isChecked(); });
    connect(control<QRadioButton>("optIMOD_ActiveLow"), &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            activeLowSelected();
    });
    connect(control<QRadioButton>("optTPCM_Off"), &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            m_lstTPCM->setText("0");
    });
    m_lstTPCM->setMaxLength(kPersistenceBoxLength);
    m_lstTPCM->installEventFilter(this);
    connect(m_lstTPCM, &QLineEdit::textChanged, this, &frmPlayerConfig::persistenceTextChanged);
    connect(control<QToolButton>("u_dTPCM_Up"), &QToolButton::clicked, this, [this] { stepPersistence(+1); });
    connect(control<QToolButton>("u_dTPCM_Down"), &QToolButton::clicked, this, [this] { stepPersistence(-1); });
}

// Each picture button and the label beside or under it run the same action.
void frmPlayerConfig::wireActions()
{
    const struct {
        const char* picture;
        const char* label; // none for a button with its own caption
        std::function<void()> action;
    } actions[] = {
        {"cmdConfigureExtra", nullptr, [this] { openExtraDialog(); }},
        {"picConfiguraFade", "lblConfiguraFade", [this] { openFadeDialog(); }},
        {"cmdCopiaFileManuale", "lblManualFileCopy", [this] { openManualFileCopy(); }},
        {"cmdConfigure232", "lblConfigure232", [this] { openSerialDialog(true); }},
        {"cmdConfigure232bis", "lblConfigure232bis", [this] { openSerialDialog(true); }},
        {"picConfig485", "lblConfig485", [this] { openSerialDialog(false); }},
        {"picConfig485bis", "lblConfig485bis", [this] { openSerialDialog(false); }},
        {"picReport", "lblReport", [this] { Report(); }},
        {"picPlaylist", "lblPlaylist", [this] { openPlaylistEditor(); }},
        {"picPalinsesto", "lblPalinsesto", [this] { openScheduleEditor(); }},
        {"picCancellaFlash", "lblCancellaFlash", [this] { eraseMemoryCard(); }},
        {"picRecordFlash", "lblRecordFlash", [this] { writeMemoryCard(); }},
        {"picSave", "lblSave", [this] { Save(); }},
        {"picEsci", "lblTermina", [this] { Esci(); }},
        {"picHelp", nullptr, [this] { ShowHelp(this); }},
    };
    for (const auto& [picture, label, action] : actions) {
        connect(control<QToolButton>(picture), &QToolButton::clicked, this, action);
        if (label)
            connect(control<ClickableLabel>(label), &ClickableLabel::clicked, this, action);
    }
}
