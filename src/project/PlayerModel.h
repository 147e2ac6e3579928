#pragma once
// What a player has and allows, from its type, its Din configuration and its Replay/Panel mode:
// the one place that knows the player types. Everything else asks a PlayerModel.

#include "device/PlayerConfigLayout.h"
#include "playlist/PlaylistModes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

struct ProjectRecord;

// The numbers are the ones Config.cfg keeps (PlayerType=1 .. 4).
enum class PlayerType { None = 0, Security = 1, Din = 2, Replay = 3, Panel = 4 };

// A Config.cfg number as a type: None for a number that names no player.
PlayerType playerTypeOf(int number);
int playerTypeNumber(PlayerType type);
// "Security", "Din", "Replay", "Panel"; empty for None. The name also names the player's picture.
QString playerTypeName(PlayerType type);
// The type a name stands for; None for any other text.
PlayerType playerTypeNamed(const QString& name);

// The schedule editor's form for a player.
struct ScheduleForm {
    bool perWeekday = false;     // one schedule per weekday (days 1..7), else one for every day (day 0)
    int segmentLimit = 0;        // the segments a day holds at most
    bool withinHourZero = false; // every start time lies within hour 00 (the hours box is fixed)

    // `proposed` moved into the hours the player allows: within hour 00 it keeps only its minutes.
    QTime allowedStart(const QTime& proposed) const;
};

// Which note the editor shows when the input logic is set to active low.
enum class ActiveLowNote { None, Security, Panel };

// What the wizard asks once the player type is chosen.
enum class SetupStep { ProjectName, DinConfiguration, ReplayMode, PanelMode };

class PlayerModel {
public:
    PlayerModel() = default;
    PlayerModel(PlayerType type, int config, int mode);
    // From the numbers Config.cfg keeps.
    static PlayerModel fromNumbers(int type, int config, int mode);
    static PlayerModel of(const ProjectRecord& project);

    PlayerType type() const { return m_type; }
    int config() const { return m_config; }
    int mode() const { return m_mode; }
    bool isKnown() const { return m_type != PlayerType::None; }
    QString name() const { return playerTypeName(m_type); }

    // ---- project setup ----
    SetupStep setupStep() const;
    bool hasConfiguration() const; // Din: chosen among configurations 1..4
    bool hasMode() const;          // Replay and Panel: chosen among player modes
    // The template inside <program folder>/Defaults: "1Config.txt", "2" + configuration +
    // "Config.txt", "3" or "4" + mode + "Config.txt"; empty for None.
    QString templateFileName() const;
    // The databases a new project gets, each a copy of source.mdb.
    QStringList databases() const;

    // ---- inputs ----
    // The input associations (inputcfg.mdb): Security; Din configurations 1 and 2; Replay and Panel mode 1.
    bool hasInputs() const;
    int inputCount() const; // 0, 6 (IN1-IN6) or 8 (IN1-IN8)
    // The inputs the RS-485 line takes when it is in use (Panel with inputs: IN5 and IN6).
    QList<int> inputsTakenByRs485() const;
    // Config.cfg keeps whether the RS-485 line is in use (Use485): Panel.
    bool keepsUse485() const;

    // ---- player configuration editor ----
    ShownSections sections() const;
    EditorLayout editorLayout() const;
    ActiveLowNote activeLowNote() const;
    // The serial section speaks of RS-232: Replay.
    bool hasRs232Port() const;
    // The serial port dialog has a second page (CMI3, ORI3): Replay.
    bool offersSerialSecondPage() const;
    // The extra parameters dialog offers the motion sensor: Panel mode 1.
    bool offersMotionSensor() const;
    // A new project of this player gets a note on its inputs: Replay mode 1.
    bool notesInputsOnCreation() const;

    // ---- playlists and schedule ----
    PlaylistLayout playlistLayout() const;
    // The card gets no *_LOCAL_.m3u (lists of the PC's own paths): Replay mode 9.
    bool leavesLocalPlaylistsOffCard() const;
    // The schedule editor (scheduler.mdb) instead of playlists: Replay modes 2 and 3, Panel mode 2.
    bool hasSchedule() const;
    ScheduleForm scheduleForm() const;

    // ---- card read-back ----
    // The first playlist is renamed back from its card names: Din, and Panel in any mode but 1.
    bool restoresPlaylistNames() const;

private:
    PlayerType m_type = PlayerType::None;
    int m_config = 0;
    int m_mode = 0;
};
