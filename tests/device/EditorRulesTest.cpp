// The small rules behind the editor's controls, and the installed Analyzer.mp3.
#include "device/CardReadBack.h"
#include "device/PlayerConfigLayout.h"
#include "device/PlayerDescription.h"
#include "project/PlayerModel.h"
#include "playlist/PlaylistExport.h"
#include "media/FileInfoCaptions.h"
#include "media/Mp3Info.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

TEST(InputCombination, SumsTheWeightsOfTheTickedInputs)
{
    // The ticked flags run from input 1 upward, and each ticked input i adds 2^(i-1). For example,
    // {true, false, true} gives 1 + 4 = 5, and all eight inputs give 255.
    const struct {
        QList<bool> ticked;
        int combination;
    } cases[] = {
        {{}, 0},
        {{false, false, false, false, false, false, false, false}, 0},
        {{true}, 1},
        {{true, false, true}, 5},
        {{false, false, false, false, false, false, false, true}, 128},
        {{true, true, true, true, true, true, true, true}, 255},
        {{false, true, false, true, false, true}, 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inputCombination(c.ticked), c.combination);
    // Input 3 weighs 4, while input 9, past the eight inputs of the cases, weighs 0.
    EXPECT_EQ(inputWeight(3), 4);
    EXPECT_EQ(inputWeight(9), 0);
    EXPECT_EQ(inputCardName(12), "12.mp3");
}

TEST(FileFrameCaption, EndsInTheCardNameOfTheCombination)
{
    EXPECT_EQ(fileFrameCaption("File", 12), "File - 12.mp3");
    // Combination 0 has no card name but keeps the " - " separator.
    EXPECT_EQ(fileFrameCaption("File", 0), "File - ");
    // A title with a hyphen of its own keeps it.
    EXPECT_EQ(fileFrameCaption("MP3-Datei", 5), "MP3-Datei - 5.mp3");
}

// The description follows the language in use, whatever language the project was created in.
TEST(PlayerDescription, IsComposedInTheCurrentLanguage)
{
    // Expected texts are built with T, so they follow the language this TestProgram installs
    // rather than fixed wording.
    TestProgram program;
    program.installCodeNamedLanguage();
    const struct {
        PlayerType type;
        int config;
        int mode;
        QString description;
    } cases[] = {
        {PlayerType::Security, 0, 0, "Security"},
        {PlayerType::Din, 3, 0, T("0100003")},
        {PlayerType::Replay, 0, 1, "Replay (" + T("0130001") + ")"},
        {PlayerType::Replay, 0, 3, "Replay (" + T("0130002") + " " + T("0130008") + ")"},
        {PlayerType::Replay, 0, 9, "Replay (" + T("0130003") + " " + T("0130014") + ")"},
        {PlayerType::Panel, 0, 2, "Panel (" + T("0160002") + ")"},
        {PlayerType::Panel, 0, 7, "Panel (" + T("0160003") + " " + T("0160010") + ")"},
        // A mode the wizard does not offer keeps the stored text.
        {PlayerType::Panel, 0, 3, "stored"},
        {PlayerType::Din, 7, 0, "stored"},
    };
    // Every call passes "stored" as the fallback, and only the two combinations the wizard does
    // not offer return it.
    for (const auto& c : cases)
        EXPECT_EQ(playerDescription(playerTypeNumber(c.type), c.config, c.mode, "stored"), c.description)
            << c.config << " " << c.mode;
}

TEST(ModeTextPart, TakesTheTextInParenthesesOrAfterDinPlayer)
{
    const struct {
        const char* description;
        const char* part;
    } cases[] = {
        {"Replay (Playlist mode 4)", "Playlist mode 4"},
        {"Panel (  Inputs  )", "Inputs"},
        {"Replay )x( y", ""},
        {"Replay (unclosed", ""},
        {"Din Player configuration 3", "configuration 3"},
        {"Din Player (Configuration 1 - inputs)", "Configuration 1 - inputs"},
        {"Security", ""},
        {"", ""},
    };
    // Text is taken only from a "(" that comes before a ")", trimmed of blanks. Without
    // parentheses, a "Din Player" prefix yields the rest of the description, and anything else
    // yields "".
    for (const auto& c : cases)
        EXPECT_EQ(modeTextPart(c.description), c.part) << c.description;
}

TEST(PersistenceBox, TypingChangeAndLeaveRules)
{
    // Only digits and backspace (character 8) may be typed into the persistence box.
    for (QChar c : QString("0123456789"))
        EXPECT_TRUE(persistenceBoxAccepts(c));
    for (QChar c : QString("a-+. x"))
        EXPECT_FALSE(persistenceBoxAccepts(c)) << c.toLatin1();
    EXPECT_TRUE(persistenceBoxAccepts(QChar(8))); // backspace passes

    // Any all-digit text is on unless its value is zero, so "000" is off. Empty or non-digit text
    // gives no state (nullopt).
    EXPECT_EQ(persistenceStateOf("0"), false);
    EXPECT_EQ(persistenceStateOf("000"), false);
    EXPECT_EQ(persistenceStateOf("7"), true);
    EXPECT_EQ(persistenceStateOf(""), std::nullopt);
    EXPECT_EQ(persistenceStateOf("1a"), std::nullopt);

    // On leaving the box, values above 255 clamp to "255". Valid text stays as typed, leading
    // zeros included, and empty or non-numeric text becomes "0".
    EXPECT_EQ(persistenceTextOnLeave("300"), "255");
    EXPECT_EQ(persistenceTextOnLeave("256"), "255");
    EXPECT_EQ(persistenceTextOnLeave("255"), "255");
    EXPECT_EQ(persistenceTextOnLeave("007"), "007");
    EXPECT_EQ(persistenceTextOnLeave(""), "0");
    EXPECT_EQ(persistenceTextOnLeave("ab"), "0");
}

TEST(PlaylistCardName, MatchesThePlaylistExport)
{
    // The card name is "P", the playlist number in two digits, "-", the position in three digits
    // and ".mp3".
    EXPECT_EQ(playlistAlias(1, 1), "P01-001.mp3");
    EXPECT_EQ(playlistAlias(1, 12), "P01-012.mp3");
    EXPECT_EQ(playlistAlias(0, 500), "P00-500.mp3");
    // Of the players shown, type 2 and type 4 in mode 4 restore playlist names, while type 4 in
    // mode 1 and type 3 in mode 4 do not.
    EXPECT_EQ(PlayerModel::fromNumbers(2, 0, 0).restoresPlaylistNames(), true);
    EXPECT_EQ(PlayerModel::fromNumbers(4, 0, 4).restoresPlaylistNames(), true);
    EXPECT_EQ(PlayerModel::fromNumbers(4, 0, 1).restoresPlaylistNames(), false);
    EXPECT_EQ(PlayerModel::fromNumbers(3, 0, 4).restoresPlaylistNames(), false);
}

// The test signal installed beside the program is a file every player takes, and the editor's
// stricter rule (MPEG 1) accepts it too.
TEST(AnalyzerMp3, IsAnMpeg1LayerIIIFileAt128kbitAnd44100Hz)
{
    // Reads Analyzer.mp3 from the built program's folder. The test only needs its duration to fall
    // between 5 and 15 seconds, not any exact length.
    const Mp3Info info = GetMp3Info(builtProgramFolder() + "/Analyzer.mp3");
    ASSERT_TRUE(info.Found);
    EXPECT_EQ(info.Version, 3);
    EXPECT_EQ(info.Layer, 3);
    EXPECT_EQ(info.Bitrate, 128000);
    EXPECT_EQ(info.SampleRate, 44100);
    EXPECT_FALSE(info.IsVbr);
    EXPECT_GE(info.DurationSeconds, 5);
    EXPECT_LE(info.DurationSeconds, 15);
    EXPECT_TRUE(IsPlayerCompatibleMp3(info));
    // The file must pass both the general player check and the stricter PlayerConfig acceptance.
    EXPECT_TRUE(acceptsFile(FileAcceptance::PlayerConfig, info));
}

} // namespace
