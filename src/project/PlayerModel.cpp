/*
 * Answers, from a player type, a Din configuration and a Replay/Panel mode, what the setup wizard,
 * the configuration editor, the playlists, the schedule and the card read-back offer. A
 * PlayerModel keeps only those three numbers, and each query is a switch on the type, with the
 * mode compared against the constants in the unnamed namespace for Replay and Panel. Several
 * answers build on others: hasInputs reads sections(), while inputCount, databases and
 * editorLayout build on hasInputs, hasSchedule and sections, so a change to sections() reaches all
 * of them. The free functions map between the type, its Config.cfg number and its name.
 */
#include "project/PlayerModel.h"

#include "app/AppState.h"
#include "project/ProjectFolder.h"

namespace {

// Only these mode numbers have names; modes 5 to 8 are compared as plain numbers where they are
// tested below.
constexpr int kInputsMode = 1;         // Replay and Panel: the mode that plays by the inputs
constexpr int kOneScheduleMode = 2;    // Replay and Panel: one schedule for every day
constexpr int kWeekScheduleMode = 3;   // Replay: one schedule per weekday
constexpr int kFirstPlaylistMode = 4;  // Replay and Panel: this mode and the ones above play playlists
constexpr int kNamedPlaylistsMode = 9; // Replay: playlists named by the schedule
// Din configurations below this one (1 and 2) have inputs, persistence and continuous play; from
// this one up the editor shows the RS-485 section instead.
constexpr int kFirstInputlessDinConfig = 3;

// The most segments one schedule day may hold, handed out by scheduleForm as segmentLimit.
constexpr int kReplaySegmentLimit = 128;
constexpr int kPanelSegmentLimit = 60;

// The types both lookups try, in this order; None is not among them, so it comes back only when
// nothing matches.
const PlayerType kTypes[] = {PlayerType::Security, PlayerType::Din, PlayerType::Replay, PlayerType::Panel};

// The large picture is the one without inputs. Replay and Panel with inputs have no picture, and
// Security has only the small one whatever `inputs` says.
PlayerPicture pictureFor(PlayerType type, bool inputs)
{
    switch (type) {
    case PlayerType::Security: return PlayerPicture::SecuritySmall;
    case PlayerType::Din: return inputs ? PlayerPicture::DinSmall : PlayerPicture::DinLarge;
    case PlayerType::Replay: return inputs ? PlayerPicture::None : PlayerPicture::ReplayLarge;
    case PlayerType::Panel: return inputs ? PlayerPicture::None : PlayerPicture::PanelLarge;
    case PlayerType::None: break;
    }
    return PlayerPicture::None;
}

// Security and unknown types get no mode label; editorLayout passes "no inputs" as `large`,
// matching pictureFor.
ModeLabel modeLabelFor(PlayerType type, bool large)
{
    switch (type) {
    case PlayerType::Din: return large ? ModeLabel::DinLarge : ModeLabel::DinSmall;
    case PlayerType::Replay: return large ? ModeLabel::ReplayLarge : ModeLabel::ReplaySmall;
    case PlayerType::Panel: return large ? ModeLabel::PanelLarge : ModeLabel::PanelSmall;
    case PlayerType::Security:
    case PlayerType::None: break;
    }
    return ModeLabel::None;
}

} // namespace

// For example 3 gives Replay, while 0, 5 or -1 give None.
PlayerType playerTypeOf(int number)
{
    for (PlayerType type : kTypes)
        if (playerTypeNumber(type) == number)
            return type;
    return PlayerType::None;
}

// The enum values are the Config.cfg numbers, so the cast is the whole mapping.
int playerTypeNumber(PlayerType type) { return static_cast<int>(type); }

QString playerTypeName(PlayerType type)
{
    switch (type) {
    case PlayerType::Security: return "Security";
    case PlayerType::Din: return "Din";
    case PlayerType::Replay: return "Replay";
    case PlayerType::Panel: return "Panel";
    case PlayerType::None: break;
    }
    return {};
}

// The comparison is exact and case-sensitive: "replay" gives None.
PlayerType playerTypeNamed(const QString& name)
{
    for (PlayerType type : kTypes)
        if (playerTypeName(type) == name)
            return type;
    return PlayerType::None;
}

// Only the hour is replaced, and the seconds go too: within hour zero 14:35:20 becomes 00:35:00. A
// time already in hour 00 comes back unchanged, seconds included, which is what the project check
// compares against.
QTime ScheduleForm::allowedStart(const QTime& proposed) const
{
    if (withinHourZero && proposed.hour() > 0)
        return QTime(0, proposed.minute());
    return proposed;
}

// Config and mode are stored as given, without a test against the type; a value no query knows
// just takes that query's default answer.
PlayerModel::PlayerModel(PlayerType type, int config, int mode) : m_type(type), m_config(config), m_mode(mode) {}

// An unknown type number becomes None while config and mode are kept, so isKnown() is false.
PlayerModel PlayerModel::fromNumbers(int type, int config, int mode) { return {playerTypeOf(type), config, mode}; }

PlayerModel PlayerModel::of(const ProjectRecord& project)
{
    return fromNumbers(project.PlayerType, project.PlayerConfig, project.PlayerMode);
}

// ---- project setup ----

SetupStep PlayerModel::setupStep() const
{
    // Security and unknown types have nothing to choose, so the wizard goes straight on to the
    // project name.
    switch (m_type) {
    case PlayerType::Din: return SetupStep::DinConfiguration;
    case PlayerType::Replay: return SetupStep::ReplayMode;
    case PlayerType::Panel: return SetupStep::PanelMode;
    case PlayerType::Security:
    case PlayerType::None: break;
    }
    return SetupStep::ProjectName;
}

bool PlayerModel::hasConfiguration() const { return m_type == PlayerType::Din; }

bool PlayerModel::hasMode() const { return m_type == PlayerType::Replay || m_type == PlayerType::Panel; }

QString PlayerModel::templateFileName() const
{
    switch (m_type) {
    case PlayerType::Security: return "1Config.txt";
    // Configuration 3, for example, gives "23Config.txt".
    case PlayerType::Din: return "2" + QString::number(m_config) + "Config.txt";
    case PlayerType::Replay:
    // The type number comes first, then the mode: Replay mode 9 gives "39Config.txt", Panel mode 2
    // gives "42Config.txt".
    case PlayerType::Panel: return QString::number(playerTypeNumber(m_type)) + QString::number(m_mode) + "Config.txt";
    case PlayerType::None: break;
    }
    return {};
}

QStringList PlayerModel::databases() const
{
    QStringList databases;
    // The input database comes first, then either the scheduler or the playlist database, never
    // both. A Security player gets only inputs, Din always gets playlists, and Replay or Panel
    // mode 1 gets no playlist database.
    if (hasInputs())
        databases << kInputDatabase;
    if (hasSchedule())
        databases << kSchedulerDatabase;
    else if (m_type == PlayerType::Din || (hasMode() && m_mode != kInputsMode))
        databases << kPlaylistDatabase;
    return databases;
}

// ---- inputs ----

bool PlayerModel::hasInputs() const { return sections().inputs; }

int PlayerModel::inputCount() const
{
    if (!hasInputs())
        return 0;
    // Without inputs the count is 0 whatever the type.
    return m_type == PlayerType::Security || m_type == PlayerType::Panel ? 8 : 6;
}

QList<int> PlayerModel::inputsTakenByRs485() const
{
    // Panel has inputs only in mode 1, so only that mode loses IN5 and IN6 to the RS-485 line.
    if (m_type == PlayerType::Panel && hasInputs())
        return {5, 6};
    return {};
}

bool PlayerModel::keepsUse485() const { return m_type == PlayerType::Panel; }

// ---- player configuration editor ----

ShownSections PlayerModel::sections() const
{
    ShownSections s;
    // A flag that no case sets keeps whatever ShownSections starts with.
    switch (m_type) {
    case PlayerType::Security:
        s.monitor = s.inputLogic = s.persistence = s.continuousPlay = s.inputs = true;
        break;
    case PlayerType::Din:
        if (m_config < kFirstInputlessDinConfig)
            s.persistence = s.continuousPlay = s.inputs = true;
        else
            s.serial485 = true;
        break;
    case PlayerType::Replay:
        s.serial232 = s.fade = true;
        s.inputs = m_mode == kInputsMode;
        // Replay keeps persistence and continuous play in modes 1, 7 and 8.
        s.persistence = s.continuousPlay = m_mode == kInputsMode || m_mode == 7 || m_mode == 8;
        s.loopMode = m_mode == kNamedPlaylistsMode;
        break;
    case PlayerType::Panel:
        s.serial485 = s.extra = s.fade = true;
        s.inputs = s.inputLogic = s.continuousPlay = m_mode == kInputsMode;
        // Panel keeps persistence in mode 1 and in modes 5 to 7, but continuous play only in mode
        // 1.
        s.persistence = m_mode == kInputsMode || (m_mode >= 5 && m_mode <= 7);
        break;
    case PlayerType::None:
        break;
    }
    return s;
}

EditorLayout PlayerModel::editorLayout() const
{
    EditorLayout layout;
    layout.sections = sections();
    // Read from the sections just built, which is the same answer hasInputs() gives.
    const bool inputs = layout.sections.inputs;
    layout.inputCount = inputCount();
    layout.analyzer = m_type == PlayerType::Security;
    // Manual copy is offered only for Din configurations 3 and up.
    layout.manualCopy = m_type == PlayerType::Din && !inputs;
    // Din shows the playlist button in every configuration; Replay and Panel from mode 4 up.
    layout.playlistButton = m_type == PlayerType::Din || (hasMode() && m_mode >= kFirstPlaylistMode);
    layout.scheduleButton = hasSchedule();
    layout.picture = pictureFor(m_type, inputs);
    layout.modeLabel = modeLabelFor(m_type, !inputs);
    return layout;
}

ActiveLowNote PlayerModel::activeLowNote() const
{
    if (m_type == PlayerType::Security)
        return ActiveLowNote::Security;
    if (m_type == PlayerType::Panel && m_mode == kInputsMode)
        return ActiveLowNote::Panel;
    return ActiveLowNote::None;
}

bool PlayerModel::hasRs232Port() const { return m_type == PlayerType::Replay; }

bool PlayerModel::offersSerialSecondPage() const { return m_type == PlayerType::Replay; }

bool PlayerModel::offersMotionSensor() const { return m_type == PlayerType::Panel && m_mode == kInputsMode; }

bool PlayerModel::notesInputsOnCreation() const { return m_type == PlayerType::Replay && m_mode == kInputsMode; }

// ---- playlists and schedule ----

PlaylistLayout PlayerModel::playlistLayout() const
{
    if (m_type == PlayerType::Replay) {
        // Replay modes 5 to 9 get a multi-playlist layout, each with its own chooser; mode 4 and
        // every other mode fall through to the default layout.
        switch (m_mode) {
        case 5: return {true, PlaylistChooser::ZeroToSeven, false};
        case 6: return {true, PlaylistChooser::WeekDays, false, true};
        case 7: return {true, PlaylistChooser::ZeroToSeven, true};
        case 8: return {true, PlaylistChooser::ZeroToSix, false};
        case kNamedPlaylistsMode: return {true, PlaylistChooser::Named, false};
        default: break;
        }
    }
    // Panel mode 6 numbers its playlists 1..7 but its report names them after the weekdays too.
    if (m_type == PlayerType::Panel && m_mode >= 5 && m_mode <= 7)
        return {true, PlaylistChooser::OneToSeven, false, m_mode == 6};
    return {};
}

bool PlayerModel::hasSchedule() const
{
    // A player with a schedule gets the scheduler database instead of the playlist one (see
    // databases()).
    return (m_type == PlayerType::Replay && (m_mode == kOneScheduleMode || m_mode == kWeekScheduleMode))
           || (m_type == PlayerType::Panel && m_mode == kOneScheduleMode);
}

// Only the mode is compared, not the type.
bool PlayerModel::leavesLocalPlaylistsOffCard() const { return m_mode == kNamedPlaylistsMode; }

ScheduleForm PlayerModel::scheduleForm() const
{
    switch (m_type) {
    // Replay is per weekday only in mode 3. Panel always has one schedule for every day, with
    // start times inside hour 00.
    case PlayerType::Replay: return {m_mode == kWeekScheduleMode, kReplaySegmentLimit, false};
    case PlayerType::Panel: return {false, kPanelSegmentLimit, true};
    case PlayerType::Security:
    case PlayerType::Din:
    case PlayerType::None: break;
    }
    return {};
}

// ---- card read-back ----

bool PlayerModel::restoresPlaylistNames() const
{
    // Din in every configuration, and Panel in any mode other than the inputs mode.
    return m_type == PlayerType::Din || (m_type == PlayerType::Panel && m_mode != kInputsMode);
}
