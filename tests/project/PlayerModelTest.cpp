// What each player has and allows, as the model answers it for the whole program.
#include "app/AppState.h"
#include "project/PlayerModel.h"

#include <gtest/gtest.h>

namespace {

// One row of the player table: the three Config.cfg numbers and every answer the model must give
// for them.
struct PlayerCase {
    const char* what;
    int type, config, mode;     // as Config.cfg keeps them
    QString name;
    // The number of inputs the editor shows. Zero also means hasInputs must be false.
    int inputCount;
    // The input numbers given over to the RS-485 line. In this table only the Panel in mode 1 has
    // any: inputs 5 and 6.
    QList<int> takenByRs485;
    bool schedule;              // the schedule editor instead of playlists
    bool perWeekday;
    // The most schedule segments allowed: 128 on the Replay, 60 on the Panel, and 0 for players
    // without them.
    int segmentLimit;
    // Segment starts must fall within hour 00, which holds only for the Panel rows.
    bool withinHourZero;
    // The playlist layout offers more than one playlist. This holds for Replay modes 6 and 9 and
    // Panel mode 5.
    bool multiPlaylist;
    bool renamesPlaylist;       // a card read-back renames the first playlist back
    // Checked through the negated leavesLocalPlaylistsOffCard. Only Replay mode 9, with named
    // playlists, is false here.
    bool localPlaylistsOnCard;
};

// The config number changes the answers only in the Din rows: 1 gives six inputs and 3 gives none.
// Type 0 and the unknown 5 give an empty name and no features.
const PlayerCase kPlayers[] = {
    // what              type cfg mode name        in  rs485   sched  week   limit  h00    multi  rename local
    {"Security",           1, 0, 0, "Security",    8, {},     false, false,   0, false, false, false, true},
    {"DinInputs",          2, 1, 0, "Din",         6, {},     false, false,   0, false, false, true,  true},
    {"DinRs485",           2, 3, 0, "Din",         0, {},     false, false,   0, false, false, true,  true},
    {"ReplayInputs",       3, 0, 1, "Replay",      6, {},     false, false, 128, false, false, false, true},
    {"ReplayOneSchedule",  3, 0, 2, "Replay",      0, {},     true,  false, 128, false, false, false, true},
    {"ReplayWeekSchedule", 3, 0, 3, "Replay",      0, {},     true,  true,  128, false, false, false, true},
    {"ReplayPlaylist",     3, 0, 4, "Replay",      0, {},     false, false, 128, false, false, false, true},
    {"ReplayWeekdays",     3, 0, 6, "Replay",      0, {},     false, false, 128, false, true,  false, true},
    {"ReplayNamed",        3, 0, 9, "Replay",      0, {},     false, false, 128, false, true,  false, false},
    {"PanelInputs",        4, 0, 1, "Panel",       8, {5, 6}, false, false,  60, true,  false, false, true},
    {"PanelSchedule",      4, 0, 2, "Panel",       0, {},     true,  false,  60, true,  false, true,  true},
    {"PanelPlaylist",      4, 0, 4, "Panel",       0, {},     false, false,  60, true,  false, true,  true},
    {"PanelSeven",         4, 0, 5, "Panel",       0, {},     false, false,  60, true,  true,  true,  true},
    {"NoneChosen",         0, 0, 0, "",            0, {},     false, false,   0, false, false, false, true},
    {"UnknownNumber",      5, 0, 1, "",            0, {},     false, false,   0, false, false, false, true},
};

class PlayerModelTable : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(PlayerModelTable, AnswersForThePlayer)
{
    const PlayerCase& c = GetParam();
    const PlayerModel player = PlayerModel::fromNumbers(c.type, c.config, c.mode);
    EXPECT_EQ(player.name(), c.name);
    EXPECT_EQ(player.inputCount(), c.inputCount);
    EXPECT_EQ(player.hasInputs(), c.inputCount > 0);
    EXPECT_EQ(player.editorLayout().inputCount, c.inputCount);
    EXPECT_EQ(player.inputsTakenByRs485(), c.takenByRs485);
    EXPECT_EQ(player.hasSchedule(), c.schedule);
    EXPECT_EQ(player.editorLayout().scheduleButton, c.schedule);
    const ScheduleForm form = player.scheduleForm();
    EXPECT_EQ(form.perWeekday, c.perWeekday);
    EXPECT_EQ(form.segmentLimit, c.segmentLimit);
    EXPECT_EQ(form.withinHourZero, c.withinHourZero);
    EXPECT_EQ(player.playlistLayout().multi, c.multiPlaylist);
    EXPECT_EQ(player.restoresPlaylistNames(), c.renamesPlaylist);
    // Negated, because the table records the positive form.
    EXPECT_EQ(player.leavesLocalPlaylistsOffCard(), !c.localPlaylistsOnCard);
}

// Each case is named by its `what` field, so names must stay unique and use only characters gtest
// accepts in test names.
INSTANTIATE_TEST_SUITE_P(Players, PlayerModelTable, ::testing::ValuesIn(kPlayers),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(PlayerModel, ConfigCfgNumbersStayTheSame)
{
    // Numbers 1 to 4 must map to their type and back, and each name must map back to its type. 0,
    // 5 and -1 all fall to None, which has no single number, so the round trip is skipped for
    // them.
    const struct {
        int number;
        PlayerType type;
        QString name;
    } cases[] = {
        {1, PlayerType::Security, "Security"},
        {2, PlayerType::Din, "Din"},
        {3, PlayerType::Replay, "Replay"},
        {4, PlayerType::Panel, "Panel"},
        {0, PlayerType::None, ""},
        {5, PlayerType::None, ""},
        {-1, PlayerType::None, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(playerTypeOf(c.number), c.type) << c.number;
        EXPECT_EQ(playerTypeName(playerTypeOf(c.number)), c.name) << c.number;
        if (c.type != PlayerType::None) {
            EXPECT_EQ(playerTypeNumber(c.type), c.number);
            EXPECT_EQ(playerTypeNamed(c.name), c.type);
        }
    }
    EXPECT_EQ(playerTypeNamed("security"), PlayerType::None); // the picture names are matched exactly
    EXPECT_EQ(playerTypeNamed(""), PlayerType::None);
}

TEST(PlayerModel, ReadsTheProjectRecord)
{
    ProjectRecord project;
    project.PlayerType = 2;
    project.PlayerConfig = 4;
    project.PlayerMode = 7;
    // The record's three fields are taken as they are. Config 4 and mode 7 need not appear in the
    // player table for the model to keep them.
    const PlayerModel player = PlayerModel::of(project);
    EXPECT_EQ(player.type(), PlayerType::Din);
    EXPECT_EQ(player.config(), 4);
    EXPECT_EQ(player.mode(), 7);
    EXPECT_EQ(player.templateFileName(), "24Config.txt");
}

TEST(PlayerModel, WizardAsksWhatThePlayerHas)
{
    const struct {
        PlayerType type;
        SetupStep step;
        bool configuration;
        bool mode;
    } cases[] = {
        {PlayerType::Security, SetupStep::ProjectName, false, false},
        {PlayerType::Din, SetupStep::DinConfiguration, true, false},
        {PlayerType::Replay, SetupStep::ReplayMode, false, true},
        {PlayerType::Panel, SetupStep::PanelMode, false, true},
    };
    for (const auto& c : cases) {
        // Configuration and mode are both zero, so the setup step and whether a configuration or
        // mode is asked are checked for the type alone.
        const PlayerModel player(c.type, 0, 0);
        EXPECT_EQ(player.setupStep(), c.step) << player.name().toStdString();
        EXPECT_EQ(player.hasConfiguration(), c.configuration) << player.name().toStdString();
        EXPECT_EQ(player.hasMode(), c.mode) << player.name().toStdString();
    }
}

TEST(PlayerModel, ANewSegmentStartsWithinTheHoursThePlayerAllows)
{
    // A Panel start keeps its minutes but moves into hour 00: 07:45 becomes 00:45, and 00:10 stays
    // as it is. The Replay keeps any start unchanged.
    const ScheduleForm panel = PlayerModel(PlayerType::Panel, 0, 2).scheduleForm();
    const ScheduleForm replay = PlayerModel(PlayerType::Replay, 0, 2).scheduleForm();
    EXPECT_EQ(panel.allowedStart(QTime(7, 45)), QTime(0, 45));
    EXPECT_EQ(panel.allowedStart(QTime(0, 10)), QTime(0, 10));
    EXPECT_EQ(replay.allowedStart(QTime(7, 45)), QTime(7, 45));
}

TEST(PlayerModel, EditorNotesAndDialogsFollowThePlayer)
{
    // Security gets a note, and so does Panel mode 1. Panel mode 4 and Din configuration 1 get
    // none.
    EXPECT_EQ(PlayerModel(PlayerType::Security, 0, 0).activeLowNote(), ActiveLowNote::Security);
    EXPECT_EQ(PlayerModel(PlayerType::Panel, 0, 1).activeLowNote(), ActiveLowNote::Panel);
    EXPECT_EQ(PlayerModel(PlayerType::Panel, 0, 4).activeLowNote(), ActiveLowNote::None);
    EXPECT_EQ(PlayerModel(PlayerType::Din, 1, 0).activeLowNote(), ActiveLowNote::None);

    EXPECT_TRUE(PlayerModel(PlayerType::Panel, 0, 1).offersMotionSensor());
    EXPECT_FALSE(PlayerModel(PlayerType::Panel, 0, 5).offersMotionSensor());
    // Panel mode 5 keeps the RS-485 choice. Din configuration 3 has an RS-485 line but keeps no
    // choice.
    EXPECT_TRUE(PlayerModel(PlayerType::Panel, 0, 5).keepsUse485());
    EXPECT_FALSE(PlayerModel(PlayerType::Din, 3, 0).keepsUse485()); // an RS-485 line, but no choice kept
    EXPECT_TRUE(PlayerModel(PlayerType::Replay, 0, 4).offersSerialSecondPage());
    EXPECT_FALSE(PlayerModel(PlayerType::Panel, 0, 4).offersSerialSecondPage());
    EXPECT_TRUE(PlayerModel(PlayerType::Replay, 0, 1).notesInputsOnCreation());
    EXPECT_FALSE(PlayerModel(PlayerType::Panel, 0, 1).notesInputsOnCreation());
}

TEST(PlayerModel, ModeLabelIsLargeWithoutAnInputArea)
{
    // The label is large where there is no input area. Din 3 and Panel 2 have no inputs, while Din
    // 1 and Replay 1 do. Security has no mode label.
    EXPECT_EQ(PlayerModel(PlayerType::Din, 1, 0).editorLayout().modeLabel, ModeLabel::DinSmall);
    EXPECT_EQ(PlayerModel(PlayerType::Din, 3, 0).editorLayout().modeLabel, ModeLabel::DinLarge);
    EXPECT_EQ(PlayerModel(PlayerType::Replay, 0, 1).editorLayout().modeLabel, ModeLabel::ReplaySmall);
    EXPECT_EQ(PlayerModel(PlayerType::Panel, 0, 2).editorLayout().modeLabel, ModeLabel::PanelLarge);
    EXPECT_EQ(PlayerModel(PlayerType::Security, 0, 0).editorLayout().modeLabel, ModeLabel::None);
}

} // namespace
