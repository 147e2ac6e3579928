/*
 * Implements the player configuration screen. All controls are built once in the constructor and
 * start hidden. On the first show, Load reads the project's Config.txt parameters and input
 * associations, then shows only the sections, pictures, mode label and buttons that the player's
 * editor layout selects. Controls are later found by object name, so the names given here connect
 * building, showing and reading back. Save and Report reread the associations and pass the current
 * parameters on. Closing asks whether to go back to the main menu or end the program.
 */
#include "device/frmPlayerConfig.h"

#include "app/AppState.h"
#include "app/Dialogs.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/Language.h"
#include "app/ProgramEnd.h"
#include "app/ProgramFolder.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "app/Widgets.h"
#include "card/frmProgress.h"
#include "device/CardReadBack.h"
#include "device/InputArea.h"
#include "device/ProjectSave.h"
#include "project/ProjectFolder.h"
#include "project/WizardScreen.h"
#include "project/frmSalva.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The form number that TranslateForm uses to find this screen's texts.
constexpr int kFormNumber = 4;
// Player type numbers as Project.PlayerType holds them.
constexpr int kSecurity = 1, kDin = 2, kReplay = 3, kPanel = 4;
// The width in pixels that the header's small pictures are scaled to.
constexpr int kSmallPicture = 96;

// The modeText property matched here is set by modeLabel. The object names are set by buildHeader
// and buildButtonBar.
const char* const kStyle = R"(
QGroupBox { font-weight: bold; border: 1px solid #c8d4e6; border-radius: 6px; margin-top: 1.1em; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: #00408a; }
QLabel#lblNomeProgetto { font-size: 15pt; font-weight: bold; color: #00408a; }
QLabel[modeText="true"] { color: #24558f; font-weight: bold; }
QWidget#buttonBar { background: #f1f5fb; border-top: 1px solid #c8d4e6; }
)";

// Returns null when no child has the name. The callers dereference the result straight away, so
// every name they pass must have been created by the build methods.
template <class T> T* named(QWidget* form, const QString& name) { return form->findChild<T*>(name); }

QString joinedLines(const QStringList& parts) { return parts.join("\r\n"); }

QLabel* pictureLabel(QWidget* parent, const QString& name, const QString& playerName, bool small)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // A missing or unreadable picture falls back to the player's name as text.
    const QPixmap picture(programPath("Pictures/" + playerName + ".gif"));
    if (picture.isNull())
        label->setText(playerName);
    else
        label->setPixmap(small ? picture.scaledToWidth(kSmallPicture, Qt::SmoothTransformation) : picture);
    label->setAlignment(Qt::AlignCenter);
    // Pictures start hidden. arrangeSections shows at most the one the layout names.
    label->hide();
    return label;
}

QLabel* modeLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // This dynamic property is what the modeText stylesheet rule matches.
    label->setProperty("modeText", true);
    label->setWordWrap(true);
    label->hide();
    return label;
}

QString pictureName(PlayerPicture picture)
{
    switch (picture) {
    case PlayerPicture::SecuritySmall: return "picSecuritySmall";
    case PlayerPicture::DinSmall: return "picDinSmall";
    case PlayerPicture::DinLarge: return "picDin";
    case PlayerPicture::ReplayLarge: return "picReplay";
    case PlayerPicture::PanelLarge: return "picPanel";
    case PlayerPicture::None: break;
    }
    // None gives an empty name, which matches no picture, so all pictures stay hidden.
    return {};
}

// The mode label that goes with the player's picture (the small one when there is no picture).
QString modeLabelName(int playerType, PlayerPicture picture)
{
    switch (playerType) {
    // Without the large picture, the small header label is chosen.
    case kDin: return picture == PlayerPicture::DinLarge ? "lblModoDinBig" : "lblModoDin";
    case kReplay: return picture == PlayerPicture::ReplayLarge ? "lblModoReplayBig" : "lblModoReplay";
    case kPanel: return picture == PlayerPicture::PanelLarge ? "lblModoPanelBig" : "lblModoPanel";
    // Security and any other type have no mode label.
    default: return {};
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building the screen

frmPlayerConfig::frmPlayerConfig(QWidget* parent) : Screen("frmPlayerConfig", parent)
{
    // Replaced in Load once the project name is known.
    setWindowTitle("Player configuration");
    setStyleSheet(kStyle);

    // The input area shares m_inputs with this screen, so the rows it shows are the ones Save and
    // Report reopen.
    m_inputArea = new InputArea(m_inputs, this);
    // m_playerPanel is created here and set inside buildPlayerPanel before the serial copies are
    // built, because they use it as their parent.
    buildPlayerPanel();
    // The option area must exist before buildOptionSections, whose frames use it as their parent.
    m_optionArea = new QWidget(this);
    m_optionGrid = new QGridLayout(m_optionArea);
    m_optionGrid->setContentsMargins(0, 0, 0, 0);
    m_optionGrid->setSpacing(10);
    buildOptionSections();

    auto* right = new QVBoxLayout;
    right->addWidget(m_inputArea, 1);
    right->addWidget(m_playerPanel, 1);
    auto* body = new QHBoxLayout;
    body->setSpacing(14);
    // Levels, option sections and the input/player column sit side by side, aligned at the top.
    body->addWidget(buildLevels(), 0, Qt::AlignTop);
    body->addWidget(m_optionArea, 0, Qt::AlignTop);
    body->addLayout(right, 1);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(16, 12, 16, 8);
    content->setSpacing(10);
    content->addWidget(buildHeader());
    content->addLayout(body, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(content, 1);
    layout->addWidget(buildButtonBar());
    layout->addWidget(buildStatusLine());
    resize(1180, 720);
}

frmPlayerConfig::~frmPlayerConfig() = default;

QWidget* frmPlayerConfig::buildHeader()
{
    auto* header = new QWidget(this);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // Only the small pictures go in the header; the large ones live in the player panel.
    layout->addWidget(pictureLabel(header, "picSecuritySmall", "Security", true));
    layout->addWidget(pictureLabel(header, "picDinSmall", "Din", true));
    auto* titles = new QVBoxLayout;
    auto* name = new QLabel(header);
    name->setObjectName("lblNomeProgetto");
    titles->addWidget(name);
    // One small mode label per player type with modes. All start hidden.
    for (const char* label : {"lblModoDin", "lblModoReplay", "lblModoPanel"})
        titles->addWidget(modeLabel(header, label));
    titles->addStretch();
    layout->addLayout(titles, 1);
    return header;
}

QGroupBox* frmPlayerConfig::buildLevels()
{
    // One slider column: the object names, the caption, the translation tag and the starting
    // position.
    struct Level {
        const char* slider;
        const char* caption;
        const char* captionName;
        const char* tag;
        const char* dbName;
        int start;
    };
    const Level levels[] = {
        {"sliVolume", "Output level", "lblVolume", "1", "lblVolume_DB", 14},
        {"sliLoudness", "Loudness", "lblLoudness", "2", "lblLoudness_dB", 0},
        {"sliTreble", "Treble", "lblTreble", "3", "lblTreble_dB", 10},
        {"sliBass", "Bass", "lblBass", "4", "lblBass_dB", 10},
    };
    auto* frame = new QGroupBox(this);
    frame->setObjectName("fraLevels");
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(16);
    int column = 0;
    for (const Level& level : levels) {
        auto* caption = new QLabel(level.caption, frame);
        caption->setObjectName(level.captionName);
        setTag(caption, level.tag);
        caption->setAlignment(Qt::AlignHCenter);
        caption->setWordWrap(true);
        auto* slider = new QSlider(Qt::Vertical, frame);
        slider->setObjectName(level.slider);
        // Positions run from 0 to 20. The dB texts come from VolumeText, LoudnessText and
        // ToneText.
        slider->setRange(0, 20);
        slider->setSingleStep(1);
        slider->setPageStep(4);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(4);
        slider->setMinimumHeight(200);
        auto* db = new QLabel(frame);
        db->setObjectName(level.dbName);
        db->setAlignment(Qt::AlignHCenter);
        db->setMinimumWidth(56);
        // Connected before setValue, yet the explicit call below is still needed. When the start
        // value equals the slider's initial 0 (Loudness), setValue emits no valueChanged and the
        // label would stay empty.
        connect(slider, &QSlider::valueChanged, this, [this, slider] { updateLevelText(slider); });
        slider->setValue(level.start);
        updateLevelText(slider);
        grid->addWidget(caption, 0, column);
        grid->addWidget(slider, 1, column, Qt::AlignHCenter);
        grid->addWidget(db, 2, column);
        // m_sliders keeps the order volume, loudness, treble, bass. showParameters and
        // currentParameters index it in that order.
        m_sliders << slider;
        ++column;
    }
    return frame;
}

QGroupBox* frmPlayerConfig::optionFrame(const QString& name, const QString& caption, const QString& tag)
{
    // The option area is the parent; arrangeSections later places the frame in the grid.
    auto* frame = new QGroupBox(caption, m_optionArea);
    frame->setObjectName(name);
    setTag(frame, tag);
    frame->setMinimumWidth(200);
    // option() and the section builders reach this layout through frame->layout().
    new QVBoxLayout(frame);
    frame->hide();
    return frame;
}

QRadioButton* frmPlayerConfig::option(QGroupBox* frame, const QString& name, const QString& caption, const QString& tag)
{
    auto* button = new QRadioButton(caption, frame);
    button->setObjectName(name);
    setTag(button, tag);
    // The frame must already have a layout, as optionFrame gives it, because the button is added
    // to that layout.
    frame->layout()->addWidget(button);
    return button;
}

void frmPlayerConfig::buildOptionSections()
{
    auto* monitor = optionFrame("fraMonitor", "Monitor", "5");
    option(monitor, "optMonitor_Off", "OFF", "35");
    option(monitor, "optMonitor_On", "ON", "31");

    auto* analyzer = optionFrame("fraAnalyzer", "Analyzer", "6");
    auto* analyzerOff = option(analyzer, "optAlalizer_Off", "OFF", "35");
    auto* analyzerOn = option(analyzer, "opt_Analizer_On", "ON", "31");
    for (QRadioButton* button : {analyzerOff, analyzerOn})
        connect(button, &QRadioButton::toggled, this, [analyzerOn] { Project.Analyzer = analyzerOn->isChecked(); });

    auto* inputLogic = optionFrame("fraIMOD", "Input logic", "7");
    option(inputLogic, "optIMOD_ActiveHigh", "0 - active high", "8");
    auto* activeLow = option(inputLogic, "optIMOD_ActiveLow", "1 - active low", "9");
    // Only switching active low on shows the notice; switching it off does nothing.
    connect(activeLow, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            activeLowSelected();
    });

    auto* persistence = optionFrame("fraTPCM", "Persistence time", "10");
    option(persistence, "optTPCM_On", "ON", "31");
    auto* off = option(persistence, "optTPCM_Off", "OFF", "35");
    // Choosing OFF sets the box to "0". persistenceTextChanged then selects OFF, which is already
    // checked.
    connect(off, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            m_lstTPCM->setText("0");
    });
    // The box starts at "0" and takes at most three characters, enough for 255.
    m_lstTPCM = new QLineEdit("0", persistence);
    m_lstTPCM->setObjectName("lstTPCM");
    m_lstTPCM->setMaxLength(kPersistenceBoxLength);
    m_lstTPCM->setFixedWidth(56);
    m_lstTPCM->setAlignment(Qt::AlignRight);
    // The filter handles Enter, rejects non-digit keys, and settles the box when it loses focus.
    m_lstTPCM->installEventFilter(this);
    // Every change, typed or set from code, selects ON or OFF to match the number.
    connect(m_lstTPCM, &QLineEdit::textChanged, this, &frmPlayerConfig::persistenceTextChanged);
    auto* upDown = new QWidget(persistence);
    upDown->setObjectName("u_dTPCM");
    auto* up = new QToolButton(upDown);
    up->setObjectName("u_dTPCM_Up");
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(upDown);
    down->setObjectName("u_dTPCM_Down");
    down->setArrowType(Qt::DownArrow);
    // The arrows change the value by one, clamped to 0..255.
    connect(up, &QToolButton::clicked, this, [this] { stepPersistence(+1); });
    connect(down, &QToolButton::clicked, this, [this] { stepPersistence(-1); });
    auto* arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto* unit = new QLabel("Milliseconds", persistence);
    unit->setObjectName("lblTPCMUnit");
    setTag(unit, "11");
    auto* box = new QHBoxLayout;
    box->addWidget(m_lstTPCM);
    box->addWidget(upDown);
    box->addWidget(unit);
    box->addStretch();
    // The persistence frame's layout is the QVBoxLayout that optionFrame created, which is why the
    // cast is needed.
    static_cast<QVBoxLayout*>(persistence->layout())->addLayout(box);

    auto* continuous = optionFrame("fraMICP", "Continuous play", "12");
    option(continuous, "optMICP_Zero", "0", {});
    option(continuous, "optMICP_ContinuosPlay", "1 - Continuous play / loop", "13");

    auto* restart = optionFrame("fraMirs", "Restart mode", "14");
    option(restart, "optMirs_Zero", "0", {});
    option(restart, "optMIRS_Restart", "1 - Restart", "15");

    auto* loop = optionFrame("fraMPLL", "Playlist loop mode", "16");
    option(loop, "optMPLL_loop", "5 - Loop", {});
    option(loop, "optMPLL_NoLoop", "6 - No loop", {});

    // Both serial sections are placed in the option area. Their bis copies were already built by
    // buildPlayerPanel.
    buildSerialSection("fra232", true, false);
    buildSerialSection("fra485", false, false);

    auto* extra = optionFrame("fraExtra", "Extra parameters", "66");
    auto* cmdConfigureExtra = makePictureButton(extra, "cmdConfigureExtra", appIcon(AppIcon::Settings), {}, 22);
    cmdConfigureExtra->setText("Configure");
    setTag(cmdConfigureExtra, "65");
    cmdConfigureExtra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(cmdConfigureExtra, &QToolButton::clicked, this, &frmPlayerConfig::openExtraDialog);
    extra->layout()->addWidget(cmdConfigureExtra);

    auto* fade = optionFrame("fraFADE", "Fade times and mix levels", "67");
    auto* picConfiguraFade = makePictureButton(fade, "picConfiguraFade", appIcon(AppIcon::Settings), {}, 22);
    auto* lblConfiguraFade = makeButtonLabel(fade, "lblConfiguraFade", "Configure", "65");
    connect(picConfiguraFade, &QToolButton::clicked, this, &frmPlayerConfig::openFadeDialog);
    // The picture and its label open the same dialog.
    connect(lblConfiguraFade, &ClickableLabel::clicked, this, &frmPlayerConfig::openFadeDialog);
    auto* fadeRow = new QHBoxLayout;
    fadeRow->addWidget(picConfiguraFade);
    fadeRow->addWidget(lblConfiguraFade, 1);
    static_cast<QVBoxLayout*>(fade->layout())->addLayout(fadeRow);

    auto* copy = optionFrame("fraCopiaFilesFlash", "Manual file copy", "46");
    auto* cmdCopia = makePictureButton(copy, "cmdCopiaFileManuale", appIcon(AppIcon::Card), {}, 22);
    auto* lblCopia = makeButtonLabel(copy, "lblManualFileCopy", "Manual file copy", "46");
    connect(cmdCopia, &QToolButton::clicked, this, &frmPlayerConfig::openManualFileCopy);
    connect(lblCopia, &ClickableLabel::clicked, this, &frmPlayerConfig::openManualFileCopy);
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(cmdCopia);
    copyRow->addWidget(lblCopia, 1);
    static_cast<QVBoxLayout*>(copy->layout())->addLayout(copyRow);
}

// The serial port section. Its "bis" copy shows the same texts in the player panel, where the
// section sits when the screen has no input area.
QGroupBox* frmPlayerConfig::buildSerialSection(const QString& frameName, bool rs232, bool copy)
{
    // The copy's object names get a "bis" suffix, so the two sections are told apart by name.
    const QString bis = copy ? "bis" : "";
    QWidget* owner = copy ? m_playerPanel : m_optionArea;
    auto* frame = new QGroupBox(rs232 ? "RS-232 serial port" : "RS-485 serial port", owner);
    frame->setObjectName(frameName);
    frame->setMinimumWidth(200);
    auto* layout = new QVBoxLayout(frame);
    // Only the original section owns the hidden title label. mirrorSerialTexts reads it to title
    // both frames.
    if (!copy) {
        // The section's title, shown as the frame's title (and its copy's).
        auto* title = new QLabel(frame->title(), frame);
        title->setObjectName(rs232 ? "lblRS232" : "lbl485");
        if (!rs232) {
            setTag(title, "64");
            setTag(frame, "64");
        }
        // Hidden: this label only carries the translated title text.
        title->hide();
    }
    auto* description = new QLabel(rs232 ? "Line settings of the RS-232 serial port"
                                         : "Address and line settings of the RS-485 serial port",
                                   frame);
    description->setObjectName((rs232 ? "lblConfig232" : "lblConfigPorta485") + bis);
    description->setWordWrap(true);
    // The copy's texts are filled in from the original by mirrorSerialTexts, so the copy needs no
    // tag of its own.
    if (!rs232 && !copy)
        setTag(description, "68");
    const QString buttonName = rs232 ? "cmdConfigure232" + bis : "picConfig485" + bis;
    auto* button = makePictureButton(frame, buttonName, appIcon(AppIcon::Settings), {}, 22);
    auto* label = makeButtonLabel(frame, (rs232 ? "lblConfigure232" : "lblConfig485") + bis, "Configure",
                                  copy ? QString() : QString("65"));
    // Original and copy open the same dialog for their port type.
    connect(button, &QToolButton::clicked, this, [this, rs232] { openSerialDialog(rs232); });
    connect(label, &ClickableLabel::clicked, this, [this, rs232] { openSerialDialog(rs232); });
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addWidget(label, 1);
    layout->addWidget(description);
    layout->addLayout(row);
    frame->hide();
    return frame;
}

void frmPlayerConfig::buildPlayerPanel()
{
    // Set before buildSerialSection runs below, because the copies use it as their parent.
    m_playerPanel = new QWidget(this);
    m_playerPanel->setObjectName("PlayerPanel");
    auto* layout = new QVBoxLayout(m_playerPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The large pictures, shown here when the screen has no input area.
    for (const auto& [picture, player] : {std::pair{"picDin", "Din"}, {"picReplay", "Replay"}, {"picPanel", "Panel"}})
        layout->addWidget(pictureLabel(m_playerPanel, picture, player, false), 0, Qt::AlignHCenter);
    for (const char* label : {"lblModoDinBig", "lblModoReplayBig", "lblModoPanelBig"}) {
        QLabel* mode = modeLabel(m_playerPanel, label);
        mode->setAlignment(Qt::AlignHCenter);
        layout->addWidget(mode);
    }
    // The serial copies, which are shown only when the screen has no input area.
    for (QGroupBox* copy : {buildSerialSection("fra232bis", true, true), buildSerialSection("fra485bis", false, true)}) {
        copy->setMaximumWidth(460);
        layout->addWidget(copy, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    // Stays hidden until arrangeSections decides whether it is shown.
    m_playerPanel->hide();
}

void frmPlayerConfig::addButton(QBoxLayout* bar, const QString& picName, const QString& lblName, AppIcon icon,
                                const QString& caption, const QString& tag, void (frmPlayerConfig::*action)())
{
    auto* cell = new QWidget(this);
    // The cell's name, picName plus "Cell", is how arrangeSections shows or hides the Playlist and
    // Schedule buttons.
    cell->setObjectName(picName + "Cell");
    auto* picture = makePictureButton(cell, picName, appIcon(icon), {}, 32);
    auto* label = makeButtonLabel(cell, lblName, caption, tag);
    label->setAlignment(Qt::AlignHCenter);
    // action is a pointer to a member function, so the picture and the label both reach the same
    // slot.
    connect(picture, &QToolButton::clicked, this, action);
    connect(label, &ClickableLabel::clicked, this, action);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(label);
    bar->addWidget(cell);
}

QWidget* frmPlayerConfig::buildButtonBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("buttonBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 4, 12, 4);
    addButton(layout, "picReport", "lblReport", AppIcon::Report, "Report", "36", &frmPlayerConfig::Report);
    addButton(layout, "picPlaylist", "lblPlaylist", AppIcon::Open, "Playlist", "38", &frmPlayerConfig::openPlaylistEditor);
    addButton(layout, "picPalinsesto", "lblPalinsesto", AppIcon::Open, "Schedule", "39",
              &frmPlayerConfig::openScheduleEditor);
    layout->addStretch();
    addButton(layout, "picCancellaFlash", "lblCancellaFlash", AppIcon::Erase, "Erase card", "40",
              &frmPlayerConfig::eraseMemoryCard);
    addButton(layout, "picRecordFlash", "lblRecordFlash", AppIcon::Card, "Write card", "41",
              &frmPlayerConfig::writeMemoryCard);
    layout->addStretch();
    addButton(layout, "picSave", "lblSave", AppIcon::Save, "Save", "44", &frmPlayerConfig::Save);
    addButton(layout, "picEsci", "lblTermina", AppIcon::Exit, "Exit", "45", &frmPlayerConfig::Esci);
    auto* picHelp = makePictureButton(bar, "picHelp", appIcon(AppIcon::Help), {}, 26);
    connect(picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });
    layout->addWidget(picHelp);
    return bar;
}

QWidget* frmPlayerConfig::buildStatusLine()
{
    auto* status = new QWidget(this);
    auto* layout = new QHBoxLayout(status);
    layout->setContentsMargins(16, 4, 16, 6);
    m_lblPathMemoryCard = new QLabel("Memory card path not selected", status);
    m_lblPathMemoryCard->setObjectName("lblPathMemoryCard");
    setTag(m_lblPathMemoryCard, "29");
    // The filter turns a double-click on the path into selectMemoryCard.
    m_lblPathMemoryCard->installEventFilter(this);
    m_lblTipoPlayer = new QLabel(status);
    m_lblTipoPlayer->setObjectName("lblTipoPlayer");
    m_lblTipoPlayer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_lblPathMemoryCard, 1);
    layout->addWidget(m_lblTipoPlayer, 1);
    return status;
}

// ---------------------------------------------------------------------------------------------
// Load

void frmPlayerConfig::setVisible(bool visible)
{
    // Load runs only on the first show; later shows only make the screen visible.
    if (visible && !m_loaded)
        Load();
    Screen::setVisible(visible);
}

void frmPlayerConfig::Load()
{
    // Guards against a second call, so the screen is filled from the project only once.
    if (m_loaded)
        return;
    m_loaded = true;
    BusyCursor busy;
    // Translation comes first, so the texts read afterwards, such as the serial titles, are
    // already in the current language.
    TranslateForm(this, kFormNumber);
    setWindowTitle("Orvel GUI - " + GetString("0040000") + " - " + Project.ProjectName);
    named<QLabel>(this, "lblNomeProgetto")->setText(Project.ProjectName);
    m_inputArea->afterTranslate();
    // Copies the translated serial texts into the bis sections. applySerialTexts repeats this
    // after the Replay texts are set.
    mirrorSerialTexts();
    // Starts true on every load. Save passes it on as copyInputFiles.
    SaveMp3Inputs = true;
    m_inputArea->setUseExternalPlayer(AppSettings.UseExternalPlayer);
    m_inputArea->setProjectFolder(Project.ProjectFolder);

    // The layout for the project's type, configuration and mode drives everything that
    // arrangeSections shows.
    m_layout = editorLayout(Project.PlayerType, Project.PlayerConfig, Project.PlayerMode);
    if (!NoInputMode())
        openInputAssociations();
    // Funzione 0 starts in the last MP3 folder and any other value in the project folder. A folder
    // that no longer exists falls back to the home folder.
    const QString folder = Funzione == 0 ? lastMp3Folder() : Project.ProjectFolder;
    // Funzione 2 restores the file names of inputs and playlists before the input area shows them.
    if (Funzione == 2)
        restoreReadBackNames();
    m_inputArea->setFolder(QFileInfo(folder).isDir() ? folder : QDir::homePath());

    // Replay mode 9 reads the parameters differently and gives the loop options their own texts.
    const bool replayMode9 = Project.PlayerType == kReplay && Project.PlayerMode == 9;
    showParameters(readEditorParameters(deviceParameterFile(Project.ProjectFolder), replayMode9));
    (Project.Analyzer ? named<QRadioButton>(this, "opt_Analizer_On") : named<QRadioButton>(this, "optAlalizer_Off"))
        ->setChecked(true);
    // The report path is fixed at load time; Report writes the report and opens this file.
    m_reportPath = Project.ProjectFolder + "/" + Project.ProjectName + ".htm";

    arrangeSections();
    if (replayMode9) {
        named<QRadioButton>(this, "optMPLL_loop")->setText("5 - " + GetString("0040042"));
        named<QRadioButton>(this, "optMPLL_NoLoop")->setText("6 - " + GetString("0040043"));
    }
    if (Project.PlayerType == kPanel)
        Project.Use485 = ReadIni(projectFilePath(Project.ProjectFolder), "Config", "Use485", "0") == "1";
    applySerialTexts();
    m_inputArea->setVisible(!NoInputMode());
    setTipoPlayer(Project.PlayerConfigDesc);
    // The card path is shown only when one was already chosen; otherwise the default text stays.
    if (!CardPath.isEmpty())
        AggiornaPercorsoMemoryCard();
    // Runs last, after the input area's count and visibility are set.
    UpdateRs485Inputs();
}

void frmPlayerConfig::openInputAssociations()
{
    // On success nothing is shown. On failure the notice carries the database's own error text.
    if (m_inputs.open(Project.ProjectFolder))
        return;
    // Without its database the editor cannot store any association: say so rather than fail quietly.
    showSiNoNotice(this, GetString("0040051"), GetString("0040070") + "\r\n" + m_inputs.lastErrorText(),
                   GetString("0140022"));
}

void frmPlayerConfig::restoreReadBackNames()
{
    QStringList skipped;
    // The skipped rows of inputs and playlists are gathered into a single notice.
    if (!NoInputMode())
        skipped << restoreInputFileNames(Project.ProjectFolder, m_inputs.rows()).skipped;
    if (restoresPlaylistNames(Project.PlayerType, Project.PlayerMode))
        skipped << restorePlaylistFileNames(Project.ProjectFolder).skipped;
    showUnsafeRows(skipped);
}

void frmPlayerConfig::showUnsafeRows(const QStringList& rows)
{
    // No notice when nothing was skipped.
    if (rows.isEmpty())
        return;
    showSiNoNotice(this, GetString("0040051"), GetString("0040069") + "\r\n" + rows.join("\r\n"), GetString("0140022"));
}

void frmPlayerConfig::showParameters(const EditorParameters& p)
{
    // The array's order must match m_sliders: volume, loudness, treble, bass.
    const int levels[] = {p.volume, p.loudness, p.treble, p.bass};
    for (int i = 0; i < m_sliders.size(); ++i)
        m_sliders[i]->setValue(levels[i]);
    // When first is true the `on` button is checked, otherwise the `off` one. Checking one radio
    // button unchecks its sibling in the same frame.
    const auto select = [this](const char* on, const char* off, bool first) {
        named<QRadioButton>(this, first ? on : off)->setChecked(true);
    };
    select("optMonitor_On", "optMonitor_Off", p.monitorOn);
    select("optIMOD_ActiveHigh", "optIMOD_ActiveLow", p.activeHigh);
    // The text is set first, so its change selects ON or OFF by number, and then the stored choice
    // is applied. Because choosing OFF resets the box, a stored OFF with the text "50" ends up
    // showing "0".
    m_lstTPCM->setText(p.persistenceText);
    select("optTPCM_On", "optTPCM_Off", p.persistenceOn);
    select("optMICP_ContinuosPlay", "optMICP_Zero", p.continuousPlay);
    select("optMIRS_Restart", "optMirs_Zero", p.restart);
    select("optMPLL_loop", "optMPLL_NoLoop", p.loop);
}

void frmPlayerConfig::arrangeSections()
{
    const ShownSections& s = m_layout.sections;
    const bool inputs = !NoInputMode();
    // fraMirs follows the continuous-play flag, the same as fraMICP. The serial sections appear
    // among the options only when there is an input area; otherwise their bis copies show in the
    // player panel.
    const QList<std::pair<const char*, bool>> options = {
        {"fraMonitor", s.monitor},
        {"fraAnalyzer", m_layout.analyzer},
        {"fraIMOD", s.inputLogic},
        {"fraTPCM", s.persistence},
        {"fraMICP", s.continuousPlay},
        {"fraMirs", s.continuousPlay},
        {"fraMPLL", s.loopMode},
        {"fra232", s.serial232 && inputs},
        {"fra485", s.serial485 && inputs},
        {"fraExtra", s.extra},
        {"fraFADE", s.fade},
        {"fraCopiaFilesFlash", m_layout.manualCopy},
    };
    QList<QWidget*> shown;
    for (const auto& [name, visible] : options) {
        QWidget* frame = named<QWidget>(this, name);
        frame->setVisible(visible);
        if (visible)
            shown << frame;
    }
    arrangeOptionGrid(shown);
    // When no option is shown, the whole column is hidden so it takes no space.
    m_optionArea->setVisible(!shown.isEmpty());

    named<QWidget>(this, "fra232bis")->setVisible(s.serial232 && !inputs);
    named<QWidget>(this, "fra485bis")->setVisible(s.serial485 && !inputs);
    m_playerPanel->setVisible(!inputs);
    // The input count is set only when the input area is shown.
    if (inputs)
        m_inputArea->setInputCount(m_layout.inputCount);

    named<QWidget>(this, "picPlaylistCell")->setVisible(m_layout.playlistButton);
    named<QWidget>(this, "picPalinsestoCell")->setVisible(m_layout.scheduleButton);
    const QString picture = pictureName(m_layout.picture);
    // At most one picture matches the layout's name; for None, no picture matches.
    for (const char* name : {"picSecuritySmall", "picDinSmall", "picDin", "picReplay", "picPanel"})
        named<QWidget>(this, name)->setVisible(picture == name);
    // The label depends on both type and picture. For example, a Din player with the small picture
    // gets lblModoDin, in the header.
    const QString mode = modeLabelName(Project.PlayerType, m_layout.picture);
    for (const char* name :
         {"lblModoDin", "lblModoDinBig", "lblModoReplay", "lblModoReplayBig", "lblModoPanel", "lblModoPanelBig"})
        named<QWidget>(this, name)->setVisible(mode == name);
}

// The shown option sections fill two columns, row by row.
void frmPlayerConfig::arrangeOptionGrid(const QList<QWidget*>& shown)
{
    // Up to three sections fill one column, more fill two. Five sections take (0,0), (0,1), (1,0),
    // (1,1) and (2,0).
    const int columns = shown.size() > 3 ? 2 : 1;
    for (int i = 0; i < shown.size(); ++i)
        m_optionGrid->addWidget(shown[i], i / columns, i % columns, Qt::AlignTop);
    // A stretch on the row after the last keeps the sections packed at the top. With five sections
    // in two columns, row 3 stretches.
    m_optionGrid->setRowStretch(int((shown.size() + columns - 1) / columns), 1);
}

void frmPlayerConfig::applySerialTexts()
{
    // Replay gives its RS-232 section its own title and description before they are copied to the
    // bis section.
    if (Project.PlayerType == kReplay) {
        named<QLabel>(this, "lblRS232")->setText(GetString("0110021"));
        named<QLabel>(this, "lblConfig232")->setText(GetString("0110020"));
    }
    mirrorSerialTexts();
}

// The serial sections' titles live in lblRS232 and lbl485; the "bis" copies repeat every text.
void frmPlayerConfig::mirrorSerialTexts()
{
    const QString title232 = named<QLabel>(this, "lblRS232")->text();
    const QString title485 = named<QLabel>(this, "lbl485")->text();
    named<QGroupBox>(this, "fra232")->setTitle(title232);
    named<QGroupBox>(this, "fra232bis")->setTitle(title232);
    named<QGroupBox>(this, "fra485")->setTitle(title485);
    named<QGroupBox>(this, "fra485bis")->setTitle(title485);
    // Each bis label takes the text of the label with the same name without the suffix.
    for (const char* name : {"lblConfig232", "lblConfigure232", "lblConfig485", "lblConfigPorta485"})
        named<QLabel>(this, QString(name) + "bis")->setText(named<QLabel>(this, name)->text());
}

void frmPlayerConfig::setTipoPlayer(const QString& description)
{
    m_lblTipoPlayer->setText(description);
    // The mode part is computed once. Replay and Panel labels put a translated caption and a colon
    // before it, while Din labels show it alone.
    const QString part = modeTextPart(description);
    for (const char* name : {"lblModoReplay", "lblModoReplayBig", "lblModoPanel", "lblModoPanelBig"})
        named<QLabel>(this, name)->setText(GetString("0040047") + ":" + part);
    for (const char* name : {"lblModoDin", "lblModoDinBig"})
        named<QLabel>(this, name)->setText(part);
}

// ---------------------------------------------------------------------------------------------
// Parameters

void frmPlayerConfig::updateLevelText(QSlider* slider)
{
    const QString name = slider->objectName();
    const int position = slider->value();
    // Each slider is matched by name to its dB label. Any name not listed falls through to the
    // Bass label.
    if (name == "sliVolume")
        named<QLabel>(this, "lblVolume_DB")->setText(VolumeText(position));
    else if (name == "sliLoudness")
        named<QLabel>(this, "lblLoudness_dB")->setText(LoudnessText(position));
    else if (name == "sliTreble")
        named<QLabel>(this, "lblTreble_dB")->setText(ToneText(position));
    else
        named<QLabel>(this, "lblBass_dB")->setText(ToneText(position));
}

void frmPlayerConfig::persistenceTextChanged()
{
    // A text that is not a number leaves both options as they are.
    if (const auto on = persistenceStateOf(m_lstTPCM->text()))
        named<QRadioButton>(this, *on ? "optTPCM_On" : "optTPCM_Off")->setChecked(true);
}

void frmPlayerConfig::commitPersistenceBox()
{
    // The options are first synced to the text as typed, so "300" selects ON. The setText below
    // then syncs again with "255".
    persistenceTextChanged();
    const QString text = persistenceTextOnLeave(m_lstTPCM->text());
    // The text is set only when it changes, so no needless textChanged is sent.
    if (text != m_lstTPCM->text())
        m_lstTPCM->setText(text);
}

void frmPlayerConfig::stepPersistence(int delta)
{
    // An empty box, or one that is not a number, steps from 0, so Up gives "1".
    const int value = wholeNumber(m_lstTPCM->text()).value_or(0);
    m_lstTPCM->setText(QString::number(std::clamp(value + delta, 0, kPersistenceMaximum)));
}

void frmPlayerConfig::activeLowSelected()
{
    // Active low gets a notice only for Security, and for Panel in mode 1.
    if (Project.PlayerType == kSecurity)
        showSiNoNotice(this, GetString("0040051"), GetString("0040052") + " " + GetString("0040053"),
                       GetString("0140022"));
    else if (Project.PlayerType == kPanel && Project.PlayerMode == 1)
        showSiNoNotice(this, GetString("0040051"), GetString("0040055") + " " + GetString("0040056"),
                       GetString("0140022"));
}

EditorParameters frmPlayerConfig::currentParameters() const
{
    // Buttons are looked up by name, and each one must exist as buildOptionSections created it.
    const auto checked = [this](const char* name) { return findChild<QRadioButton*>(name)->isChecked(); };
    EditorParameters p;
    // The slider order is volume, loudness, treble, bass, as buildLevels built them.
    p.volume = m_sliders[0]->value();
    p.loudness = m_sliders[1]->value();
    p.treble = m_sliders[2]->value();
    p.bass = m_sliders[3]->value();
    p.monitorOn = checked("optMonitor_On");
    p.activeHigh = checked("optIMOD_ActiveHigh");
    p.persistenceOn = checked("optTPCM_On");
    p.persistenceText = m_lstTPCM->text();
    p.continuousPlay = checked("optMICP_ContinuosPlay");
    p.restart = checked("optMIRS_Restart");
    p.loop = checked("optMPLL_loop");
    return p;
}

void frmPlayerConfig::AggiornaFile_ConfigTXT()
{
    // A value still being typed is settled as leaving the box would (at most 255).
    commitPersistenceBox();
    // Only the sections that the layout shows are written.
    writeEditorParameters(deviceParameterFile(Project.ProjectFolder), currentParameters(), m_layout.sections);
}

void frmPlayerConfig::AggiornaPercorsoMemoryCard()
{
    m_lblPathMemoryCard->setText(GetString("0040023") + ": " + CardPath);
}

void frmPlayerConfig::UpdateRs485Inputs()
{
    // Only Panel players with an input area follow the Use485 setting.
    if (Project.PlayerType == kPanel && !NoInputMode())
        m_inputArea->UpdateRs485Inputs(Project.Use485);
}

// ---------------------------------------------------------------------------------------------
// Events

bool frmPlayerConfig::event(QEvent* event)
{
    // Each activation after loading applies Project.Use485 to the inputs again.
    if (event->type() == QEvent::WindowActivate && m_loaded)
        UpdateRs485Inputs();
    return Screen::event(event);
}

bool frmPlayerConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lstTPCM) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter settles the box and is consumed, so the box does not go on to process it.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                commitPersistenceBox();
                return true;
            }
            const QString text = key->text();
            // Only the first character of the key's text is checked. Keys with no text, such as
            // the arrows, pass.
            if (!text.isEmpty() && !persistenceBoxAccepts(text.at(0)))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the box clamps its value as Enter does; the event still reaches the box.
            commitPersistenceBox();
        }
    } else if (watched == m_lblPathMemoryCard && event->type() == QEvent::MouseButtonDblClick) {
        selectMemoryCard();
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void frmPlayerConfig::closeEvent(QCloseEvent* event)
{
    const QString question = joinedLines({GetString("0040017"), GetString("0040018"), GetString("0040019"),
                                          GetString("0040020")});
    // Cancel is the default. Any answer other than Yes or No keeps the screen open.
    const Answer answer = showMessageBox(this, MessageIcon::Question, MessageButtons::YesNoCancel,
                                         GetString("0040021"), question, Answer::Cancel);
    if (answer != Answer::Yes && answer != Answer::No) {
        event->ignore();
        return;
    }
    // Previews are stopped and the database is closed for both Yes and No, before the screen is
    // left.
    m_inputArea->stopPreviews();
    m_inputs.close();
    if (answer == Answer::Yes) {
        hide();
        // Yes goes back to the main menu and resets the player type to 1, kSecurity.
        Project.PlayerType = 1;
        frmDaMostrare = mainMenuScreen();
    } else {
        // No ends the program with no screen queued.
        frmDaMostrare = {};
        endProgram();
    }
    Screen::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void frmPlayerConfig::Save()
{
    // Only players with inputs ask the save question. A false answer from confirmProjectSave
    // cancels the save.
    if (!NoInputMode()) {
        AnnullaSalvataggio = true;
        AnnullaSalvataggio = !confirmProjectSave(this);
        if (AnnullaSalvataggio)
            return;
    }
    OperationCancelled = false;
    // The persistence box is settled first, so the parameters carry its clamped text.
    commitPersistenceBox();
    ProjectSaveJob job;
    job.project = &Project;
    job.parameters = currentParameters();
    job.shown = m_layout.sections;
    job.showsAnalyzer = m_layout.analyzer;
    job.copyInputFiles = SaveMp3Inputs;
    job.programFolder = programFolder();
    // The associations are read again from the database at save time. There are none when the
    // screen has no input area or the reopen fails.
    job.inputs = reopenedAssociations();
    SaveOutcome outcome;
    {
        BusyCursor busy;
        // The progress window exists only for the save. The busy cursor ends with this block,
        // before the outcome is shown.
        auto* progress = new frmProgress(this);
        progress->show();
        outcome = saveProject(job, *progress, this);
        progress->close();
    }
    reportSaveOutcome(this, outcome);
}

void frmPlayerConfig::Report()
{
    BusyCursor busy;
    // Config.txt is brought up to date from the screen before the report is written and opened.
    AggiornaFile_ConfigTXT();
    WriteProjectReport(projectReportContent(Project, m_layout.analyzer, reopenedAssociations()));
    openWithDefaultApplication(m_reportPath);
}

// Goes through closeEvent, so Exit asks the same question as the window's close button.
void frmPlayerConfig::Esci() { close(); }

std::optional<QList<InputAssociation>> frmPlayerConfig::reopenedAssociations()
{
    // Returns none for a player without inputs, or when the database cannot be reopened.
    if (NoInputMode() || !m_inputs.reopen())
        return std::nullopt;
    return m_inputs.rows();
}

// ---------------------------------------------------------------------------------------------
// Screens opened from here: wired as they are merged.

void frmPlayerConfig::openSerialDialog(bool tipo232) { Q_UNUSED(tipo232); }
void frmPlayerConfig::openExtraDialog() {}
void frmPlayerConfig::openFadeDialog() {}
void frmPlayerConfig::openPlaylistEditor() {}
void frmPlayerConfig::openScheduleEditor() {}
void frmPlayerConfig::writeMemoryCard() {}
void frmPlayerConfig::eraseMemoryCard() {}
void frmPlayerConfig::selectMemoryCard() {}
void frmPlayerConfig::openManualFileCopy() {}

ScreenRef playerConfigScreen(int funzione)
{
    // The editor is created only when the screen is needed. Funzione is set before it is first
    // shown, so Load sees it.
    return ScreenRef(std::function<QWidget*()>([funzione] {
        auto* editor = new frmPlayerConfig;
        editor->Funzione = funzione;
        return editor;
    }));
}
