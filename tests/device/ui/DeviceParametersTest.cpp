/*
 * Tests how a player's Config.txt is read, written and laid out. Level texts are checked against a
 * table of positions, and readEditorParameters is driven through a parameterized suite of [Config]
 * snippets, each expectation built from default EditorParameters with a few fields changed.
 * writeEditorParameters must keep the existing order and unknown lines and write only the keys of
 * the shown sections. On Linux it must replace the file with a single rename, and it must leave a
 * missing file missing. PlayerModel sections are then matched to the keys written, and every
 * installed template in Defaults must hold exactly those keys and come through a read-and-save
 * byte for byte. Each test works in its own TestProgram folder.
 */
#include "app/Ini.h"
#include "device/DeviceParameters.h"
#include "project/PlayerModel.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {

// ---- level texts ----

TEST(LevelTexts, FollowTheUnevenTable)
{
    // The volume column is unevenly spaced: 1 to 2 is 20 dB apart, while 19 to 20 is 2 dB. The
    // tone text at position 0 reads "-12" with no "dB".
    const struct {
        int position;
        const char* volume;
        const char* loudness;
        const char* tone;
    } rows[] = {
        {0, "OFF", "0 dB", "-12"},       {1, "-55 dB", "+0.5 dB", "-10 dB"}, {2, "-35 dB", "+1 dB", "-8 dB"},
        {3, "-28 dB", "+1.5 dB", "-7 dB"}, {7, "-14 dB", "+4 dB", "-3 dB"},  {10, "-8 dB", "+7 dB", "0 dB"},
        {14, "0 dB", "+11 dB", "+4 dB"}, {18, "+8 dB", "+15 dB", "+8 dB"},   {19, "+10 dB", "+16 dB", "+10 dB"},
        {20, "+12 dB", "+17 dB", "+12 dB"},
        // outside 1..20: the text of position 0
        {-1, "OFF", "0 dB", "-12"},      {21, "OFF", "0 dB", "-12"},
    };
    // SCOPED_TRACE makes each failure name the position that produced it.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.position);
        EXPECT_EQ(VolumeText(r.position), r.volume);
        EXPECT_EQ(LoudnessText(r.position), r.loudness);
        EXPECT_EQ(ToneText(r.position), r.tone);
    }
}

// ---- reading rules ----

struct ReadCase {
    // Used as the test-name suffix by the name generator of the suite and by PrintTo.
    const char* name;
    const char* entries; // lines after "[Config]"
    // Passed as the second argument of readEditorParameters, and it decides whether MPLL is read
    // at all.
    bool readLoopMode;
    EditorParameters expected;
};

// gtest prints a case by its name rather than dumping the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Starts from default EditorParameters, the same value an empty {} expectation gives, and applies
// the change. Each case therefore states only the fields that differ from the defaults.
EditorParameters with(std::function<void(EditorParameters&)> change)
{
    EditorParameters p;
    change(p);
    return p;
}

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRules, GiveTheEditorsValues)
{
    TestProgram program;
    const ReadCase& c = GetParam();
    // The header uses CRLF like the entries, and the entries are appended exactly as written.
    program.writeFile("Config.txt", QByteArray("[Config]\r\n") + c.entries);
    const EditorParameters got = readEditorParameters(program.path("Config.txt"), c.readLoopMode);
    const EditorParameters& want = c.expected;
    // Fields are compared one by one, so a failure names the field that differs.
    EXPECT_EQ(got.volume, want.volume);
    EXPECT_EQ(got.loudness, want.loudness);
    EXPECT_EQ(got.treble, want.treble);
    EXPECT_EQ(got.bass, want.bass);
    EXPECT_EQ(got.monitorOn, want.monitorOn);
    EXPECT_EQ(got.activeHigh, want.activeHigh);
    EXPECT_EQ(got.persistenceOn, want.persistenceOn);
    EXPECT_EQ(got.persistenceText, want.persistenceText);
    EXPECT_EQ(got.continuousPlay, want.continuousPlay);
    EXPECT_EQ(got.restart, want.restart);
    EXPECT_EQ(got.loop, want.loop);
}

// These cases show that levels are accepted only as 0..20 in plain digits, that the first
// duplicate wins, and that keys and sections match in any case with blanks trimmed. MOMN turns on
// only for exactly "1", and IMOD=0 means active high. TPCM=0 alone turns persistence off, values
// above 255 show as "255", and "00" or letters keep the defaults. MPLL=6 means no loop, and only
// when loop mode is read.
INSTANTIATE_TEST_SUITE_P(
    DeviceParameters, ReadingRules,
    ::testing::Values(
        ReadCase{"NoKeysGiveDefaults", "", false, {}},
        ReadCase{"LevelsInRange", "LOUT=0\r\nLLOU=20\r\nLTRE=3\r\nLBAS=17\r\n", false,
                 with([](auto& p) { p.volume = 0; p.loudness = 20; p.treble = 3; p.bass = 17; })},
        ReadCase{"LevelOutOfRangeKeepsDefault", "LOUT=25\r\nLLOU=21\r\n", false, {}},
        ReadCase{"LevelLettersKeepDefault", "LOUT=loud\r\nLTRE=1a\r\nLBAS=-3\r\n", false, {}},
        ReadCase{"LevelLeadingZeros", "LOUT=007\r\n", false, with([](auto& p) { p.volume = 7; })},
        ReadCase{"LevelTooManyDigits", "LOUT=99999999999999999999\r\n", false, {}},
        ReadCase{"LowerCaseKeysAndSection", "lout=3\r\nmomn=1\r\n", false,
                 with([](auto& p) { p.volume = 3; p.monitorOn = true; })},
        ReadCase{"FirstDuplicateWins", "LOUT=5\r\nLOUT=9\r\n", false, with([](auto& p) { p.volume = 5; })},
        ReadCase{"BlanksAroundEntries", "  LBAS =  12  \r\n", false, with([](auto& p) { p.bass = 12; })},
        ReadCase{"CommentedKeyIgnored", ";LOUT=3\r\n", false, {}},
        ReadCase{"MonitorOnlyForOne", "MOMN=01\r\n", false, {}},
        ReadCase{"ImodZeroIsActiveHigh", "IMOD=0\r\n", false, with([](auto& p) { p.activeHigh = true; })},
        ReadCase{"ImodOtherIsActiveLow", "IMOD=2\r\n", false, {}},
        ReadCase{"PersistenceZeroIsOff", "TPCM=0\r\n", false, with([](auto& p) { p.persistenceOn = false; })},
        ReadCase{"PersistenceLeadingZeros", "TPCM=007\r\n", false,
                 with([](auto& p) { p.persistenceOn = true; p.persistenceText = "7"; })},
        ReadCase{"PersistenceAboveTheBox", "TPCM=300\r\n", false,
                 with([](auto& p) { p.persistenceOn = true; p.persistenceText = "255"; })},
        ReadCase{"PersistenceLettersAreOnWithZero", "TPCM=fast\r\n", false, {}},
        ReadCase{"PersistenceZerosAreOnWithZero", "TPCM=00\r\n", false, {}},
        ReadCase{"ContinuousAndRestart", "MICP=1\r\nMIRS=1\r\n", false,
                 with([](auto& p) { p.continuousPlay = true; p.restart = true; })},
        ReadCase{"RestartZeroOrEmpty", "MICP=0\r\nMIRS=\r\n", false, {}},
        ReadCase{"NoLoopInMode9", "MPLL=6\r\n", true, with([](auto& p) { p.loop = false; })},
        ReadCase{"LoopOtherwise", "MPLL=x\r\n", true, {}},
        ReadCase{"LoopModeNotReadOutsideMode9", "MPLL=6\r\n", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no file, the reader asks once and returns defaults: volume 14, active low. It also leaves a
// file holding only the "[Config]" header.
TEST(DeviceParameters, MissingFileWarnsOnceAndGivesDefaults)
{
    TestProgram program;
    ScopedDialogs dialogs;
    // A scripted Ok answers the single warning, so nothing waits for a user.
    dialogs->answer(Answer::Ok);
    const EditorParameters p = readEditorParameters(program.path("Config.txt"), true);
    EXPECT_EQ(p.volume, 14);
    EXPECT_FALSE(p.activeHigh);
    EXPECT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(program.readFile("Config.txt"), "[Config]\r\n");
}

// ---- writer ----

EditorParameters edited()
{
    // The persistenceText "007" shows that the writer keeps the text as typed, leading zeros
    // included.
    EditorParameters p;
    p.volume = 20;
    p.loudness = 1;
    p.treble = 0;
    p.bass = 19;
    p.monitorOn = true;
    p.activeHigh = true;
    p.persistenceOn = true;
    p.persistenceText = "007";
    p.continuousPlay = true;
    p.restart = true;
    p.loop = false;
    return p;
}

// A hand-edited file: comments, unknown and lower-case keys, duplicates, odd values, another section.
const QByteArray kMessyFile = "; written by hand\r\n"
                              "[config]\r\n"
                              "XTRA=abc\r\n"
                              "lout=25\r\n"
                              "MOMN=7\r\n"
                              "LOUT=3\r\n"
                              "# note\r\n"
                              "IMOD=x\r\n"
                              "TPCM=00012\r\n"
                              "MICP=5\r\n"
                              "MIRS=1\r\n"
                              "LBAS=ab\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "LOUT=1\r\n";

TEST(DeviceParameterWriter, KeepsOrderAndUnknownLinesAndWritesOnlyTheShownOptions)
{
    TestProgram program;
    program.writeFile("Config.txt", kMessyFile);
    // Din configuration 3: levels and persistence only.
    writeEditorParameters(program.path("Config.txt"), edited(), PlayerModel::fromNumbers(2, 3, 0).sections());
    // Din configuration 3 writes levels and TPCM only. The lower-case lout, the first match, is
    // rewritten as LOUT=20 in place, and the later LOUT=3 is left alone. MOMN, IMOD, MICP and MIRS
    // keep their odd values because this player does not show them. The missing LLOU and LTRE are
    // appended at the end of the section, before its blank line, and [Other] is untouched.
    EXPECT_EQ(program.readFile("Config.txt"), "; written by hand\r\n"
                                              "[config]\r\n"
                                              "XTRA=abc\r\n"
                                              "LOUT=20\r\n"
                                              "MOMN=7\r\n"
                                              "LOUT=3\r\n"
                                              "# note\r\n"
                                              "IMOD=x\r\n"
                                              "TPCM=007\r\n"
                                              "MICP=5\r\n"
                                              "MIRS=1\r\n"
                                              "LBAS=19\r\n"
                                              "LLOU=1\r\n"
                                              "LTRE=0\r\n"
                                              "\r\n"
                                              "[Other]\r\n"
                                              "LOUT=1\r\n");
}

TEST(DeviceParameterWriter, SecurityWritesEveryOptionOfItsSections)
{
    TestProgram program;
    program.writeFile("Config.txt", kMessyFile);
    // Security (type 1) writes all of MOMN, IMOD, MICP and MIRS. activeHigh gives IMOD=0, no MPLL
    // is written, and the unknown XTRA survives.
    writeEditorParameters(program.path("Config.txt"), edited(), PlayerModel::fromNumbers(1, 0, 0).sections());
    const QString file = program.path("Config.txt");
    const auto value = [&](const char* key) { return ReadIni(file, "Config", key, "<none>"); };
    EXPECT_EQ(value("MOMN"), "1");
    EXPECT_EQ(value("IMOD"), "0");
    EXPECT_EQ(value("MICP"), "1");
    EXPECT_EQ(value("MIRS"), "1");
    EXPECT_EQ(value("MPLL"), "<none>");
    EXPECT_EQ(value("XTRA"), "abc");
}

TEST(DeviceParameterWriter, AddsLoopModeAtTheEndOfTheSectionInReplayMode9)
{
    TestProgram program;
    // The file lacks MPLL and sits before another section, so the test can show where a new key is
    // appended.
    program.writeFile("Config.txt", "[Config]\r\nLOUT=1\r\nLLOU=1\r\nLTRE=1\r\nLBAS=1\r\nTPCM=0\r\nCMBR=3\r\n\r\n[Other]\r\nA=1\r\n");
    EditorParameters p;
    p.loop = false;
    writeEditorParameters(program.path("Config.txt"), p, PlayerModel::fromNumbers(3, 0, 9).sections());
    // Default values give LOUT 14, LLOU 0, LTRE 10 and LBAS 10. With loop off in Replay mode 9,
    // MPLL=6 follows the last [Config] key, ahead of the blank line.
    EXPECT_EQ(program.readFile("Config.txt"),
              "[Config]\r\nLOUT=14\r\nLLOU=0\r\nLTRE=10\r\nLBAS=10\r\nTPCM=0\r\nCMBR=3\r\nMPLL=6\r\n\r\n[Other]\r\nA=1\r\n");
}

TEST(DeviceParameterWriter, MissingFileStaysMissing)
{
    TestProgram program;
    // The writer reports failure and creates no file when there is none to update.
    EXPECT_FALSE(writeEditorParameters(program.path("Config.txt"), edited(), PlayerModel::fromNumbers(1, 0, 0).sections()));
    EXPECT_FALSE(QFile::exists(program.path("Config.txt")));
}

#ifdef Q_OS_LINUX
// How many times a file of `folder` was put in place by a rename while `action` ran.
int renamesInto(const QString& folder, const std::function<void()>& action)
{
    // Each rename queues a "moved from" and a "moved to" event; watching both keeps the kernel from
    // merging the identical "moved to" events of successive renames into one.
    const int fd = inotify_init1(IN_NONBLOCK);
    // Returns -1 if the watch cannot be set up, which fails the expected count of 1.
    if (fd < 0 || inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_MOVED_FROM | IN_MOVED_TO) < 0)
        return -1;
    action();
    int renames = 0;
    // The alignas lets the reinterpret_cast read aligned inotify_event records.
    alignas(inotify_event) char buffer[64 * 1024];
    // The descriptor is non-blocking, so once the events queued during the action are drained,
    // read returns -1 and the loop ends.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            renames += (event->mask & IN_MOVED_TO) ? 1 : 0;
            // Each record is its header followed by event->len bytes of name.
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(fd);
    return renames;
}

// The editor's parameters replace Config.txt in one step: a crash leaves the old file or the new
// one, never a file with some of the values.
TEST(DeviceParameterWriter, OneSaveReplacesTheFileOnce)
{
    TestProgram program;
    program.writeFile("Project/Config.txt", kMessyFile);
    bool written = false;
    const int renames = renamesInto(program.path("Project"), [&] {
        written = writeEditorParameters(program.path("Project/Config.txt"), edited(), PlayerModel::fromNumbers(1, 0, 0).sections());
    });
    EXPECT_TRUE(written);
    // Exactly one file was moved into the folder during the save.
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(ReadIni(program.path("Project/Config.txt"), "Config", "MIRS", ""), "1");
}
#endif

TEST(DeviceParameterWriter, OutOfRangeValuesAreReplacedByTheNextSave)
{
    TestProgram program;
    program.writeFile("Config.txt", "[Config]\r\nLOUT=25\r\nIMOD=\r\n");
    const QString file = program.path("Config.txt");
    // LOUT=25 is out of range and reads as the default 14, which the save then writes back. The
    // empty IMOD reads as active low and is written as "1".
    writeEditorParameters(file, readEditorParameters(file, false), PlayerModel::fromNumbers(1, 0, 0).sections());
    EXPECT_EQ(ReadIni(file, "Config", "LOUT", ""), "14");
    EXPECT_EQ(ReadIni(file, "Config", "IMOD", ""), "1");
}

// ---- sections and the keys each player's file holds ----

TEST(DeviceParameters, SectionsFollowTheEditorsLayout)
{
    const struct {
        int type, config, mode;
        // The option keys in the order keysWrittenFor gives them, space-separated.
        const char* options; // the editor's option keys written for this player
        bool serial232, serial485, extra, fade, inputs;
    } rows[] = {
        {1, 0, 0, "MOMN IMOD MICP MIRS", false, false, false, false, true},
        {2, 1, 0, "MICP MIRS", false, false, false, false, true},
        {2, 2, 0, "MICP MIRS", false, false, false, false, true},
        {2, 3, 0, "", false, true, false, false, false},
        {2, 4, 0, "", false, true, false, false, false},
        {3, 0, 1, "MICP MIRS", true, false, false, true, true},
        {3, 0, 2, "", true, false, false, true, false},
        {3, 0, 5, "", true, false, false, true, false},
        {3, 0, 8, "MICP MIRS", true, false, false, true, false},
        {3, 0, 9, "MPLL", true, false, false, true, false},
        {4, 0, 1, "IMOD MICP MIRS", false, true, true, true, true},
        {4, 0, 2, "", false, true, true, true, false},
        {4, 0, 4, "", false, true, true, true, false},
        {4, 0, 6, "", false, true, true, true, false},
    };
    // Only these keys count as options, so level, persistence and serial keys are filtered out
    // before the comparison.
    const QStringList optionKeys = {"MOMN", "IMOD", "MICP", "MIRS", "MPLL"};
    for (const auto& r : rows) {
        SCOPED_TRACE(QString("%1/%2/%3").arg(r.type).arg(r.config).arg(r.mode).toStdString());
        const ShownSections s = PlayerModel::fromNumbers(r.type, r.config, r.mode).sections();
        EXPECT_EQ(s.serial232, r.serial232);
        EXPECT_EQ(s.serial485, r.serial485);
        EXPECT_EQ(s.extra, r.extra);
        EXPECT_EQ(s.fade, r.fade);
        EXPECT_EQ(s.inputs, r.inputs);
        QStringList options;
        for (const QString& key : keysWrittenFor(PlayerModel::fromNumbers(r.type, r.config, r.mode).sections()))
            if (optionKeys.contains(key))
                options << key;
        EXPECT_EQ(options.join(' '), r.options);
        const QStringList keys = keysWrittenFor(PlayerModel::fromNumbers(r.type, r.config, r.mode).sections());
        // CMAD must appear exactly when the RS-485 section is shown.
        EXPECT_EQ(keys.contains("CMAD"), r.serial485) << "CMAD is an RS-485 setting only";
        EXPECT_EQ(keys.contains("TPCM"), true) << "the persistence value is written at every save";
    }
}

// Every installed template holds exactly the keys the program writes for its player, with values
// the catalogue allows; reading it and saving it unchanged leaves it byte for byte as it was.
TEST(DeviceParameterTemplates, MatchTheCatalogueAndSurviveASave)
{
    const struct {
        int type, config, mode;
    } players[] = {{1, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {2, 4, 0}, {3, 0, 1}, {3, 0, 2},
                   {3, 0, 3}, {3, 0, 4}, {3, 0, 5}, {3, 0, 6}, {3, 0, 7}, {3, 0, 8}, {3, 0, 9},
                   {4, 0, 1}, {4, 0, 2}, {4, 0, 4}, {4, 0, 5}, {4, 0, 6}, {4, 0, 7}};
    const QString defaults = builtProgramFolder() + "/Defaults";
    // The Defaults folder holds exactly one file for each player listed.
    EXPECT_EQ(QDir(defaults).entryList(QDir::Files).size(), static_cast<qsizetype>(std::size(players)));
    for (const auto& p : players) {
        // Type 2 is named "2" plus its config, type 1 is just "1", and other types are named by
        // type plus mode. For example, {2,3,0} gives "23Config.txt", {1,0,0} gives "1Config.txt"
        // and {3,0,9} gives "39Config.txt".
        const QString name = (p.type == 2 ? QString("2%1").arg(p.config)
                                          : QString::number(p.type) + (p.type == 1 ? "" : QString::number(p.mode)))
                             + "Config.txt";
        SCOPED_TRACE(name.toStdString());
        TestProgram program;
        ASSERT_TRUE(QFile::copy(defaults + "/" + name, program.path("Config.txt")));
        const QString file = program.path("Config.txt");
        const QString original = program.readFile("Config.txt");

        const IniText ini = IniText::fromText(original);
        QStringList keys;
        // Skips the header line. Each key is the text before the first "=", and the keys must
        // match keysWrittenFor in both content and order.
        for (const QString& line : ini.lines().mid(1))
            keys << line.section('=', 0, 0);
        EXPECT_EQ(ini.lines().first(), "[Config]");
        EXPECT_EQ(keys, keysWrittenFor(PlayerModel::fromNumbers(p.type, p.config, p.mode).sections()));
        for (const QString& key : keys) {
            const DeviceParameter* parameter = findDeviceParameter(key);
            ASSERT_NE(parameter, nullptr) << key.toStdString();
            // Each value must parse as a whole number that the catalogue entry for its key allows.
            const auto value = wholeNumber(*ini.value("Config", key));
            ASSERT_TRUE(value.has_value()) << key.toStdString();
            EXPECT_TRUE(parameter->allows(*value)) << key.toStdString();
        }

        const ShownSections shown = PlayerModel::fromNumbers(p.type, p.config, p.mode).sections();
        // Loop mode is read only where the player shows it. Reading and saving unchanged must
        // reproduce the template exactly, so every template is already in the writer's own format.
        writeEditorParameters(file, readEditorParameters(file, shown.loopMode), shown);
        EXPECT_EQ(program.readFile("Config.txt"), original);
    }
}

} // namespace
