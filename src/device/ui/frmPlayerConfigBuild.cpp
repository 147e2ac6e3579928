// Building the player configuration editor's widgets: the header, the level sliders, the option
// sections, the player panel, the button bar and the status line. Which of them show is decided at
// load (frmPlayerConfig.cpp).
#include "device/ui/frmPlayerConfig.h"

#include "app/AppState.h"
#include "app/ProgramFolder.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "device/ui/InputArea.h"
#include "project/ProjectLock.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSmallPicture = 96;

const char* const kStyle = R"(
QGroupBox { font-weight: bold; border: 1px solid #c8d4e6; border-radius: 6px; margin-top: 1.1em; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: #00408a; }
QLabel#lblNomeProgetto { font-size: 15pt; font-weight: bold; color: #00408a; }
QLabel[modeText="true"] { color: #24558f; font-weight: bold; }
QWidget#buttonBar { background: #f1f5fb; border-top: 1px solid #c8d4e6; }
)";

QLabel* pictureLabel(QWidget* parent, const QString& name, const QString& playerName, bool small)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    const QPixmap picture(programPath("Pictures/" + playerName + ".gif"));
    if (picture.isNull())
        label->setText(playerName);
    else
        label->setPixmap(small ? picture.scaledToWidth(kSmallPicture, Qt::SmoothTransformation) : picture);
    label->setAlignment(Qt::AlignCenter);
    label->hide();
    return label;
}

QLabel* modeLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("modeText", true);
    label->setWordWrap(true);
    label->hide();
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building the screen

frmPlayerConfig::frmPlayerConfig(QWidget* parent) : Screen("frmPlayerConfig", parent)
{
    setWindowTitle("Player configuration");
    setStyleSheet(kStyle);

    // The controls are made in the order of the screen, left to right, which is the Tab order.
    QGroupBox* levels = buildLevels();
    m_optionArea = new QWidget(this);
    m_optionGrid = new QGridLayout(m_optionArea);
    m_optionGrid->setContentsMargins(0, 0, 0, 0);
    m_optionGrid->setSpacing(10);
    buildOptionSections();
    m_inputArea = new InputArea(m_inputs, this);
    buildPlayerPanel();

    auto* right = new QVBoxLayout;
    right->addWidget(m_inputArea, 1);
    right->addWidget(m_playerPanel, 1);
    auto* body = new QHBoxLayout;
    body->setSpacing(14);
    body->addWidget(levels, 0, Qt::AlignTop);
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

// The open project's lock goes with the editor (a closed editor is deleted).
frmPlayerConfig::~frmPlayerConfig() { releaseOpenProject(); }

QWidget* frmPlayerConfig::buildHeader()
{
    auto* header = new QWidget(this);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(pictureLabel(header, "picSecuritySmall", "Security", true));
    layout->addWidget(pictureLabel(header, "picDinSmall", "Din", true));
    auto* titles = new QVBoxLayout;
    auto* name = new QLabel(header);
    name->setObjectName("lblNomeProgetto");
    titles->addWidget(name);
    for (const char* label : {"lblModoDin", "lblModoReplay", "lblModoPanel"})
        titles->addWidget(modeLabel(header, label));
    titles->addStretch();
    layout->addLayout(titles, 1);
    return header;
}

QGroupBox* frmPlayerConfig::buildLevels()
{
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
        connect(slider, &QSlider::valueChanged, this, [this, slider] { updateLevelText(slider); });
        slider->setValue(level.start);
        updateLevelText(slider);
        grid->addWidget(caption, 0, column);
        grid->addWidget(slider, 1, column, Qt::AlignHCenter);
        grid->addWidget(db, 2, column);
        m_sliders << slider;
        ++column;
    }
    return frame;
}

QGroupBox* frmPlayerConfig::optionFrame(const QString& name, const QString& caption, const QString& tag)
{
    auto* frame = new QGroupBox(caption, m_optionArea);
    frame->setObjectName(name);
    setTag(frame, tag);
    frame->setMinimumWidth(200);
    new QVBoxLayout(frame);
    frame->hide();
    return frame;
}

QRadioButton* frmPlayerConfig::option(QGroupBox* frame, const QString& name, const QString& caption, const QString& tag)
{
    auto* button = new QRadioButton(caption, frame);
    button->setObjectName(name);
    setTag(button, tag);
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
    connect(activeLow, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            activeLowSelected();
    });

    auto* persistence = optionFrame("fraTPCM", "Persistence time", "10");
    option(persistence, "optTPCM_On", "ON", "31");
    auto* off = option(persistence, "optTPCM_Off", "OFF", "35");
    connect(off, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            m_lstTPCM->setText("0");
    });
    m_lstTPCM = new QLineEdit("0", persistence);
    m_lstTPCM->setObjectName("lstTPCM");
    m_lstTPCM->setMaxLength(kPersistenceBoxLength);
    m_lstTPCM->setFixedWidth(56);
    m_lstTPCM->setAlignment(Qt::AlignRight);
    m_lstTPCM->installEventFilter(this);
    connect(m_lstTPCM, &QLineEdit::textChanged, this, &frmPlayerConfig::persistenceTextChanged);
    auto* upDown = new QWidget(persistence);
    upDown->setObjectName("u_dTPCM");
    auto* up = new QToolButton(upDown);
    up->setObjectName("u_dTPCM_Up");
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(upDown);
    down->setObjectName("u_dTPCM_Down");
    down->setArrowType(Qt::DownArrow);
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
    const QString bis = copy ? "bis" : "";
    QWidget* owner = copy ? m_playerPanel : m_optionArea;
    auto* frame = new QGroupBox(rs232 ? "RS-232 serial port" : "RS-485 serial port", owner);
    frame->setObjectName(frameName);
    frame->setMinimumWidth(200);
    auto* layout = new QVBoxLayout(frame);
    if (!copy) {
        // The section's title, shown as the frame's title (and its copy's).
        auto* title = new QLabel(frame->title(), frame);
        title->setObjectName(rs232 ? "lblRS232" : "lbl485");
        if (!rs232) {
            setTag(title, "64");
            setTag(frame, "64");
        }
        title->hide();
    }
    auto* description = new QLabel(rs232 ? "Line settings of the RS-232 serial port"
                                         : "Address and line settings of the RS-485 serial port",
                                   frame);
    description->setObjectName((rs232 ? "lblConfig232" : "lblConfigPorta485") + bis);
    description->setWordWrap(true);
    if (!rs232 && !copy)
        setTag(description, "68");
    const QString buttonName = rs232 ? "cmdConfigure232" + bis : "picConfig485" + bis;
    auto* button = makePictureButton(frame, buttonName, appIcon(AppIcon::Settings), {}, 22);
    auto* label = makeButtonLabel(frame, (rs232 ? "lblConfigure232" : "lblConfig485") + bis, "Configure",
                                  copy ? QString() : QString("65"));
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
    m_playerPanel = new QWidget(this);
    m_playerPanel->setObjectName("PlayerPanel");
    auto* layout = new QVBoxLayout(m_playerPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (const auto& [picture, player] : {std::pair{"picDin", "Din"}, {"picReplay", "Replay"}, {"picPanel", "Panel"}})
        layout->addWidget(pictureLabel(m_playerPanel, picture, player, false), 0, Qt::AlignHCenter);
    for (const char* label : {"lblModoDinBig", "lblModoReplayBig", "lblModoPanelBig"}) {
        QLabel* mode = modeLabel(m_playerPanel, label);
        mode->setAlignment(Qt::AlignHCenter);
        layout->addWidget(mode);
    }
    for (QGroupBox* copy : {buildSerialSection("fra232bis", true, true), buildSerialSection("fra485bis", false, true)}) {
        copy->setMaximumWidth(460);
        layout->addWidget(copy, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    m_playerPanel->hide();
}

void frmPlayerConfig::addButton(QBoxLayout* bar, const QString& picName, const QString& lblName, AppIcon icon,
                                const QString& caption, const QString& tag, void (frmPlayerConfig::*action)())
{
    auto* cell = new QWidget(this);
    cell->setObjectName(picName + "Cell");
    auto* picture = makePictureButton(cell, picName, appIcon(icon), {}, 32);
    auto* label = makeButtonLabel(cell, lblName, caption, tag);
    label->setAlignment(Qt::AlignHCenter);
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
    m_lblPathMemoryCard->installEventFilter(this);
    m_lblTipoPlayer = new QLabel(status);
    m_lblTipoPlayer->setObjectName("lblTipoPlayer");
    m_lblTipoPlayer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_lblPathMemoryCard, 1);
    layout->addWidget(m_lblTipoPlayer, 1);
    return status;
}

