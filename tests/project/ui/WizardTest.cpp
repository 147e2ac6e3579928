// The new-project wizard and the naming screen driven through their real widgets.
#include "app/Helpers.h"
#include "support/ui/Windows.h"
#include "app/ui/Widgets.h"
#include "app/ui/frmMain.h"
#include "project/PlayerModel.h"
#include "device/ui/frmPlayerConfig.h"
#include "project/ProjectCreation.h"
#include "project/ProjectFolder.h"
#include "project/ProjectLock.h"
#include "project/ui/frmRichiestaNomeForm.h"
#include "project/ui/frmWizard1.h"
#include "project/ui/frmWizardDin1.h"
#include "project/ui/frmWizardModes.h"
#include "ProjectFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QLockFile>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

namespace {

// Looks up a named child of `window` as type W. A null window or a missing child gives null and
// fails the current test with the name, but the test goes on, so callers that dereference must
// check first.
template <class W = QWidget> W* child(QWidget* window, const QString& name)
{
    W* w = window ? window->findChild<W*>(name) : nullptr;
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Clicks near the left edge at half height rather than at the centre QTest uses by default.
// Nothing happens past the failed expectation when the control is missing.
void click(QWidget* window, const QString& name)
{
    if (QWidget* w = child(window, name))
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}

// The tests compare the result with nullptr to check that a screen of that object name is not on
// show.
QWidget* shown(const char* name) { return visibleWindow(name); }

// Numbers of a player as the wizard stores them: type 1 to 4 (Security, Din, Replay, Panel in the
// cases below), a Din configuration, and a Replay or Panel mode.
struct Player {
    int type;
    int config;
    int mode;
};

// Drives the wizard from the main menu as a user would; `menu` is the menu the walk starts from.
class WizardTest : public ProjectTest {
protected:
    // Opens the main menu and presses New project. The stale project name shows that the menu
    // clears it before the wizard opens, and the menu must hide while the wizard runs.
    QWidget* startNewProject()
    {
        menu = new frmMain;
        menu->show();
        Project.ProjectName = "left from before";
        click(menu, "picNuovoProgetto");
        EXPECT_FALSE(menu->isVisible());
        EXPECT_TRUE(Project.ProjectName.isEmpty());
        return shown("frmWizard1");
    }

    // Clicks through the wizard's steps for `player`; returns the naming screen.
    QWidget* toNamingScreen(const Player& p)
    {
        // The type picture is named after the player type, and Go on leads to the type's own step;
        // Security has no step and goes straight to naming.
        QWidget* wizard = startNewProject();
        click(wizard, "pic" + playerTypeName(playerTypeOf(p.type)));
        click(wizard, "picGoOn");
        QWidget* step = nullptr;
        if (p.type == 2) {
            step = shown("frmWizardDin1");
            // Options are numbered from 0 while configurations start at 1, so configuration 3
            // clicks optDinPlayer_2.
            click(step, QString("optDinPlayer_%1").arg(p.config - 1));
        } else if (p.type == 3) {
            step = shown("frmWizardReplay1");
            // Mode 1 is option 1; modes 2 and 3 are option 11 with a schedule entry of mode minus
            // 2; modes 4 to 9 are option 21 with a playlist entry of mode minus 4. For example,
            // mode 3 picks optReplay_11 and cmbOrario entry 1.
            chooseMode(step, "optReplay", p.mode <= 1 ? 1 : p.mode <= 3 ? 11 : 21,
                       p.mode <= 3 ? "cmbOrario" : "cmbPlaylist", p.mode <= 3 ? p.mode - 2 : p.mode - 4);
        } else if (p.type == 4) {
            step = shown("frmWizardPanel1");
            // Modes 1 and 2 are options of their own; modes 4 to 7 are option 21 with a playlist
            // entry of mode minus 4, so mode 6 picks optPanel_21 and entry 2.
            chooseMode(step, "optPanel", p.mode <= 2 ? p.mode : 21, "cmbPlaylist", p.mode - 4);
        }
        if (step)
            click(step, "picGoOn");
        return shown("frmRichiestaNomeForm");
    }

    // Clicks option `<option>_<index>`. Its list is set to `entry` only for the options that carry
    // a list, which leaves out index 1 and optPanel_2, so the negative entries the mapping above
    // gives for those modes are never used.
    void chooseMode(QWidget* step, const QString& option, int index, const QString& list, int entry)
    {
        click(step, option + "_" + QString::number(index));
        if (index > 1 && option + "_" + QString::number(index) != "optPanel_2")
            child<QComboBox>(step, list)->setCurrentIndex(entry);
    }

    // Clears the box first so repeated names in one test do not pile up, then types key by key so
    // the screen's key handling sees each character.
    void typeName(QWidget* naming, const QString& name)
    {
        auto* box = child<QLineEdit>(naming, "txtNomeProgetto");
        box->clear();
        QTest::keyClicks(box, name);
    }

    // QPointer becomes null if the menu is deleted, which lets ASSERT_TRUE(menu) tell a destroyed
    // menu from a hidden one.
    QPointer<frmMain> menu;
};

// ---- every player the wizard offers, created through the screens ----

struct CreationCase {
    // The expected folder contents and record of one player: the picture name without .gif, the
    // database files copied in, and the description written to Config.cfg.
    Player player;
    const char* picture;
    QStringList databases;
    const char* description;
};

// Lets gtest name each case by its three numbers, e.g. {3, 0, 7} prints as 307.
void PrintTo(const CreationCase& c, std::ostream* os)
{
    *os << c.player.type << c.player.config << c.player.mode;
}

class WizardCreates : public WizardTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(WizardCreates, TheProjectFolderOfThePlayer)
{
    const CreationCase& c = GetParam();
    const Player& p = c.player;
    ScopedDialogs dialogs;
    // Only these templates raise a notice on the way into the editor, so exactly one Ok answer is
    // queued for them; any other case expects no prompt.
    const bool replayInputs = p.type == 3 && p.mode == 1;
    // The editor opens on the new project; the templates with input logic select active low.
    const bool activeLow = p.type == 1 || (p.type == 4 && p.mode == 1);
    if (replayInputs || activeLow)
        dialogs->answer(Answer::Ok);

    QWidget* naming = toNamingScreen(p);
    ASSERT_NE(naming, nullptr);
    typeName(naming, "Shop-1");
    click(naming, "picGoOn");

    // For {2, 1, 0} this gives Config.cfg, Config.txt, Din.gif, inputcfg.mdb and playlist.mdb,
    // plus tmpInputcfg.mdb when the player has inputs.
    QStringList expected = QStringList{"Config.cfg", "Config.txt", QString(c.picture) + ".gif"} + c.databases;
    // The editor, open on the new project, edits a working copy of the input associations.
    if (PlayerModel::fromNumbers(p.type, p.config, p.mode).hasInputs())
        expected << "tmpInputcfg.mdb";
    // The list is built in an order of its own, so it is sorted before comparing it with the
    // folder listing.
    expected.sort();
    EXPECT_EQ(projectFiles("Shop-1"), expected);
    const QString templateName = PlayerModel::fromNumbers(p.type, p.config, p.mode).templateFileName();
    // Config.txt must be a byte-for-byte copy of the player's template under Defaults, and the
    // picture a copy of the one under Pictures.
    EXPECT_EQ(bytesOf(projectPath("Shop-1", "Config.txt")), bytesOf(program.path("Defaults/" + templateName)));
    EXPECT_EQ(bytesOf(projectPath("Shop-1", QString(c.picture) + ".gif")),
              bytesOf(program.path("Pictures/" + QString(c.picture) + ".gif")));
    for (const QString& database : c.databases)
        EXPECT_EQ(bytesOf(projectPath("Shop-1", database)), sourceDatabaseBytes());
    // The record is checked as exact text, with CRLF line ends, in this key order, and with
    // Analyzer always 0 for a new project.
    EXPECT_EQ(program.readFile("Projects/Shop-1/Config.cfg"),
              QString("[CONFIG]\r\nProjectName=Shop-1\r\nPlayerName=%1\r\nPlayerType=%2\r\nPlayerConfig=%3\r\n"
                      "PlayerConfigDesc=%4\r\nPlayerMode=%5\r\nAnalyzer=0\r\n")
                  .arg(c.picture)
                  .arg(p.type)
                  .arg(p.config)
                  .arg(c.description)
                  .arg(p.mode));

    // The Replay-with-inputs notice is checked field by field, while the active-low notice is
    // checked only by its title.
    if (replayInputs) {
        ASSERT_EQ(dialogs->prompts().size(), 1);
        const Prompt& notice = dialogs->prompts()[0];
        EXPECT_EQ(notice.kind, Prompt::Kind::Notice);
        EXPECT_EQ(notice.title, T("0040051"));
        EXPECT_EQ(notice.text, T("0040054"));
        EXPECT_EQ(notice.okText, T("0140022"));
    }
    if (activeLow) {
        ASSERT_EQ(dialogs->prompts().size(), 1);
        EXPECT_EQ(dialogs->prompts()[0].title, T("0040051"));
    }
    // No step of a successful creation may end the program, and the naming screen must have
    // closed.
    EXPECT_EQ(program.programEnds(), 0);
    EXPECT_EQ(shown("frmRichiestaNomeForm"), nullptr);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isVisible());
    auto* editor = visibleWindowOf<frmPlayerConfig>();
    ASSERT_NE(editor, nullptr) << "a created project opens in the player configuration editor";
    EXPECT_EQ(editor->Funzione, 0);
    EXPECT_EQ(Project.ProjectFolder, projectPath("Shop-1"));
    // tryLock(0) fails at once while the created project holds its lock, which shows the editor
    // keeps the project locked.
    EXPECT_FALSE(QLockFile(projectPath("Shop-1", kProjectLockFile)).tryLock(0)); // another copy cannot open it
}

// Short names for the database files so each case below fits on one line.
const QString I = "inputcfg.mdb", L = "playlist.mdb", S = "scheduler.mdb";

// Every player the wizard offers. Din configurations 1 and 3 differ in their databases (3 has no
// inputcfg.mdb), and Replay and Panel modes differ only by the database and description each mode
// brings.
INSTANTIATE_TEST_SUITE_P(
    Projects, WizardCreates,
    ::testing::Values(CreationCase{{1, 0, 0}, "Security", {I}, "Security"},
                      CreationCase{{2, 1, 0}, "Din", {I, L}, "T0100001"},
                      CreationCase{{2, 3, 0}, "Din", {L}, "T0100003"},
                      CreationCase{{3, 0, 1}, "Replay", {I}, "Replay (Inputs)"},
                      CreationCase{{3, 0, 2}, "Replay", {S}, "Replay (Scheduled T0130007)"},
                      CreationCase{{3, 0, 3}, "Replay", {S}, "Replay (Scheduled T0130008)"},
                      CreationCase{{3, 0, 4}, "Replay", {L}, "Replay (Playlist T0130009)"},
                      CreationCase{{3, 0, 5}, "Replay", {L}, "Replay (Playlist T0130010)"},
                      CreationCase{{3, 0, 6}, "Replay", {L}, "Replay (Playlist T0130011)"},
                      CreationCase{{3, 0, 7}, "Replay", {L}, "Replay (Playlist T0130012)"},
                      CreationCase{{3, 0, 8}, "Replay", {L}, "Replay (Playlist T0130013)"},
                      CreationCase{{3, 0, 9}, "Replay", {L}, "Replay (Playlist T0130014)"},
                      CreationCase{{4, 0, 1}, "Panel", {I}, "Panel (Ingressi)"},
                      CreationCase{{4, 0, 2}, "Panel", {S}, "Panel (Scheduled)"},
                      CreationCase{{4, 0, 4}, "Panel", {L}, "Panel (Playlist T0160007)"},
                      CreationCase{{4, 0, 5}, "Panel", {L}, "Panel (Playlist T0160008)"},
                      CreationCase{{4, 0, 6}, "Panel", {L}, "Panel (Playlist T0160009)"},
                      CreationCase{{4, 0, 7}, "Panel", {L}, "Panel (Playlist T0160010)"}));

// Din configurations 2 and 4 are not offered by the wizard, but a project of theirs (loaded or
// read back from a card) has a template too; the creation itself serves them as well.
TEST_F(WizardTest, DinConfigurationsTwoAndFourHaveTemplates)
{
    // These configurations are created through createProjectFolder directly, since no wizard
    // screen reaches them; the record passed in gets its description filled in.
    for (int config : {2, 4}) {
        ProjectRecord p;
        p.ProjectFolder = projectPath(QString("Din%1").arg(config));
        p.PlayerType = 2;
        p.PlayerName = "Din";
        p.PlayerConfig = config;
        ASSERT_TRUE(createProjectFolder(p, program.folder()).succeeded());
        EXPECT_EQ(p.PlayerConfigDesc, T("010000" + QString::number(config)));
        // Of the two, only configuration 2 gets the input database.
        EXPECT_EQ(projectFiles(QString("Din%1").arg(config)).contains("inputcfg.mdb"), config == 2);
    }
}

// ---- object names and Tags ----

TEST_F(WizardTest, ControlsCarryTheirNamesAndTags)
{
    // For each screen, the controls it must expose by object name and the Tag text each must
    // carry.
    const struct {
        std::function<QWidget*()> make;
        QList<std::pair<const char*, const char*>> controls; // name, Tag ("" for none)
    } screens[] = {
        {[] { return new frmWizard1; },
         {{"picSecurity", ""}, {"picDin", ""}, {"picReplay", ""}, {"picPanel", ""}, {"shaSecurity", ""},
          {"shaDIN", ""}, {"shaReplay", ""}, {"shaPanel", ""}, {"picGoOn", ""}, {"lblOn", "1"},
          {"picGoBack", ""}, {"lblIndietro", "2"}, {"picHelp", ""}}},
        {[] { return new frmWizardDin1; },
         {{"optDinPlayer_0", ""}, {"optDinPlayer_1", "2"}, {"optDinPlayer_2", "3"}, {"optDinPlayer_3", "4"},
          {"lblOpt_0", "8"}, {"lblOpt_1", "2"}, {"lblOpt_2", "9"}, {"lblOpt_3", "4"}, {"lblSelectType", "7"},
          {"lblOn", "5"}, {"lblIndietro", "6"}}},
        {[] { return new frmWizardReplay1; },
         {{"optReplay_1", "1"}, {"optReplay_11", "2"}, {"optReplay_21", "3"}, {"cmbOrario", ""},
          {"cmbPlaylist", ""}, {"lblSelectType", "6"}, {"lblOn", "4"}, {"lblIndietro", "5"}}},
        {[] { return new frmWizardPanel1; },
         {{"optPanel_1", "1"}, {"optPanel_2", "2"}, {"optPanel_21", "3"}, {"cmbPlaylist", ""},
          {"lblSelectType", "6"}, {"lblOn", "4"}, {"lblIndietro", "5"}}},
        {[] { return new frmRichiestaNomeForm; },
         {{"txtNomeProgetto", ""}, {"lblNota", ""}, {"lblDigitareNomeProgetto", "1"}, {"picGoOn", ""},
          {"lblOn", "3"}, {"picGoBack", ""}, {"lblIndietro", "4"}, {"picHelp", ""}}},
    };
    // Screens are built but never shown, so deleting each one here keeps them from outliving the
    // loop.
    for (const auto& screen : screens) {
        QWidget* window = screen.make();
        SCOPED_TRACE(window->objectName().toStdString());
        for (const auto& [name, tag] : screen.controls) {
            QWidget* w = child(window, name);
            // A missing control is reported as "<missing>" against the expected Tag instead of
            // being dereferenced.
            EXPECT_EQ(w ? tagOf(w) : QString("<missing>"), tag) << name;
        }
        delete window;
    }
}

// ---- type choice ----

TEST_F(WizardTest, TypeChoicePreselectsTheLastTypeAndShowsItsCaption)
{
    // Type 0 means no type chosen yet, and the wizard then marks Security; each other type marks
    // its own picture.
    for (int type : {0, 1, 2, 3, 4}) {
        Project.PlayerType = type;
        frmWizard1 wizard;
        const QString chosen = type == 0 ? "Security" : playerTypeName(playerTypeOf(type));
        // A mark is visible only for the chosen type. The name after "sha" is compared without
        // case, so "shaDIN" matches "Din".
        for (const char* mark : {"shaSecurity", "shaDIN", "shaReplay", "shaPanel"})
            EXPECT_EQ(child(&wizard, mark)->isVisibleTo(&wizard),
                      QString(mark).mid(3).compare(chosen, Qt::CaseInsensitive) == 0)
                << type << mark;
        EXPECT_EQ(Project.PlayerName, chosen);
        EXPECT_EQ(wizard.windowTitle(), "Wizard - " + T("9012001"));
    }
}

// A single click only moves the mark and the name; PlayerType keeps the 0 it started with until Go
// on.
TEST_F(WizardTest, ClickingAPictureMovesTheMark)
{
    QWidget* wizard = startNewProject();
    click(wizard, "picPanel");
    EXPECT_TRUE(child(wizard, "shaPanel")->isVisible());
    EXPECT_FALSE(child(wizard, "shaSecurity")->isVisible());
    EXPECT_EQ(Project.PlayerName, "Panel");
    EXPECT_EQ(Project.PlayerType, 0) << "the type is stored only on Go on";
}

// A double click both chooses the type and goes on, storing type 3 and replacing the type choice
// with the Replay step.
TEST_F(WizardTest, DoubleClickingReplayOpensTheReplayStep)
{
    QWidget* wizard = startNewProject();
    QTest::mouseDClick(child(wizard, "picReplay"), Qt::LeftButton);
    EXPECT_EQ(Project.PlayerType, 3);
    EXPECT_NE(shown("frmWizardReplay1"), nullptr);
    EXPECT_EQ(shown("frmWizard1"), nullptr);
}

// Keys go where the user's keyboard would send them: to the focus widget of the active window.
QWidget* focusedIn(QWidget* window)
{
    // Waiting until the window is really active makes focusWidget report that window's focus
    // rather than the previous window's.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return QApplication::focusWidget();
}

// Sends the key to whatever has the focus, so a test fails when focus is not where a user would
// expect it.
void press(QWidget* window, Qt::Key key)
{
    QWidget* focused = focusedIn(window);
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key);
}

// Starting from Replay, Right moves to Panel and stops there; three Lefts walk Panel, Replay, Din
// and end on Security.
TEST_F(WizardTest, TypeChoiceOpensWithTheFocusOnTheChosenTypeAndArrowsMoveIt)
{
    Project.PlayerType = 3;
    frmWizard1 typeChoice;
    typeChoice.show();
    QWidget* wizard = &typeChoice;
    ASSERT_NE(focusedIn(wizard), nullptr);
    EXPECT_EQ(focusedIn(wizard)->objectName(), "picReplay");
    press(wizard, Qt::Key_Right);
    EXPECT_EQ(focusedIn(wizard)->objectName(), "picPanel");
    EXPECT_TRUE(child(wizard, "shaPanel")->isVisible());
    press(wizard, Qt::Key_Right); // the last one stays
    EXPECT_EQ(Project.PlayerName, "Panel");
    for (int i = 0; i < 3; ++i)
        press(wizard, Qt::Key_Left);
    EXPECT_EQ(Project.PlayerName, "Security");
    EXPECT_TRUE(child(wizard, "shaSecurity")->isVisible());
    EXPECT_FALSE(child(wizard, "shaPanel")->isVisible());
}

// One keyboard walk: the keys for the type choice, the keys for the second step, and the numbers
// the project should end with.
struct KeyboardCase {
    const char* step;     // the second step's screen, or empty for Security
    QList<Qt::Key> onTypeChoice;
    QList<Qt::Key> onStep;
    Player expected;
};

class WizardByKeyboard : public WizardTest, public ::testing::WithParamInterface<KeyboardCase> {};

// Starts from the menu, walks the wizard by keys only, and types the name, so every step must move
// focus and act on keys as a user sees them.
TEST_P(WizardByKeyboard, ReachesTheNamingScreenAndCreatesTheProject)
{
    const KeyboardCase& c = GetParam();
    ScopedDialogs dialogs;
    dialogs->lenient(); // the editor's notices about the new project
    menu = new frmMain;
    menu->show();
    press(menu, Qt::Key_Space); // the first entry, New project, has the focus
    QWidget* wizard = shown("frmWizard1");
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(focusedIn(wizard)->objectName(), "picSecurity");
    for (Qt::Key key : c.onTypeChoice)
        press(wizard, key);
    // An empty step name means Security, which has no second step, so the keys go from the type
    // choice straight to naming.
    if (*c.step) {
        QWidget* step = shown(c.step);
        ASSERT_NE(step, nullptr);
        for (Qt::Key key : c.onStep)
            press(step, key);
    }
    QWidget* naming = shown("frmRichiestaNomeForm");
    ASSERT_NE(naming, nullptr);
    EXPECT_EQ(Project.PlayerType, c.expected.type);
    EXPECT_EQ(Project.PlayerConfig, c.expected.config);
    EXPECT_EQ(Project.PlayerMode, c.expected.mode);
    QTest::keyClicks(focusedIn(naming), "Keys");
    press(naming, Qt::Key_Return);
    EXPECT_TRUE(QFileInfo::exists(projectPath("Keys", "Config.cfg")));
}

// In the Din case, Down moves from Security to Din and then from configuration 1 to 3, the next
// one shown. The Replay case reaches option 11 and schedule entry 1, which is mode 3. The Panel
// case reaches option 21 and playlist entry 2, which is mode 6.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, WizardByKeyboard,
    ::testing::Values(
        KeyboardCase{"", {Qt::Key_Return}, {}, {1, 0, 0}},
        // Tab leaves the pictures for the buttons; Backtab comes back to the chosen picture only.
        KeyboardCase{"", {Qt::Key_Right, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Space, Qt::Key_Enter},
                     {}, {1, 0, 0}},
        KeyboardCase{"frmWizardDin1", {Qt::Key_Down, Qt::Key_Return}, {Qt::Key_Down, Qt::Key_Return}, {2, 3, 0}},
        KeyboardCase{"frmWizardReplay1", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return},
                     {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return}, {3, 0, 3}},
        KeyboardCase{"frmWizardPanel1", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Enter},
                     {Qt::Key_Down, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, {4, 0, 6}}),
    [](const ::testing::TestParamInfo<KeyboardCase>& info) { return "Case" + std::to_string(info.index); });

// Din is preselected from PlayerType 2. Tab goes to the back button without changing the name, and
// Backtab returns to the Din picture.
TEST_F(WizardTest, TabFromTheChosenPictureGoesToTheButtonsWithoutChoosingAnotherType)
{
    Project.PlayerType = 2;
    frmWizard1 typeChoice;
    typeChoice.show();
    press(&typeChoice, Qt::Key_Tab);
    EXPECT_EQ(focusedIn(&typeChoice)->objectName(), "picGoBack");
    EXPECT_EQ(Project.PlayerName, "Din");
    press(&typeChoice, Qt::Key_Backtab);
    EXPECT_EQ(focusedIn(&typeChoice)->objectName(), "picDin");
}

// Return on the focused back button must press it, going back to the menu, and not act as Go on.
TEST_F(WizardTest, EnterOnAFocusedButtonPressesThatButton)
{
    QWidget* wizard = startNewProject();
    QWidget* back = child(wizard, "picGoBack");
    back->setFocus(Qt::TabFocusReason);
    QTest::keyClick(back, Qt::Key_Return);
    EXPECT_EQ(shown("frmWizard1"), nullptr);
    EXPECT_TRUE(menu->isVisible());
}

// Back from the Din step reopens the type choice with Din marked; back again clears the name. The
// menu still preselects Din next time, since PlayerType was stored when Go on was pressed.
TEST_F(WizardTest, BackReturnsToTheMenuWhichPreselectsTheTypeChosenBefore)
{
    QWidget* wizard = startNewProject();
    click(wizard, "picDin");
    click(wizard, "picGoOn");
    click(shown("frmWizardDin1"), "picGoBack");
    wizard = shown("frmWizard1");
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(child(wizard, "shaDIN")->isVisible());
    click(wizard, "lblIndietro");
    EXPECT_EQ(shown("frmWizard1"), nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(Project.PlayerName.isEmpty());

    click(menu, "picNuovoProgetto");
    EXPECT_TRUE(child(shown("frmWizard1"), "shaDIN")->isVisible());
}

TEST_F(WizardTest, TypeChoiceIgnoresEscapeAndItsCloseBoxLeadsToTheMenu)
{
    QWidget* wizard = startNewProject();
    QTest::keyClick(wizard, Qt::Key_Escape);
    EXPECT_TRUE(wizard->isVisible());
    wizard->close();
    EXPECT_TRUE(menu->isVisible());
}

// The name is cleared after the wizard opens so that Go on finds no type chosen, shows the notice
// and stays on the type choice.
TEST_F(WizardTest, GoingOnWithoutATypeShowsTheNotice)
{
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    QWidget* wizard = startNewProject();
    Project.PlayerName.clear();
    click(wizard, "lblOn");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].kind, Prompt::Kind::Notice);
    EXPECT_EQ(dialogs->prompts()[0].title, T("9011009"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("9012001"));
    EXPECT_EQ(dialogs->prompts()[0].okText, T("0140022"));
    EXPECT_TRUE(wizard->isVisible());
}

// F1 and the help button each open the same guide under the Help folder, which gives two identical
// entries.
TEST_F(WizardTest, HelpOnF1AndTheHelpButton)
{
    QWidget* wizard = startNewProject();
    QTest::keyClick(wizard, Qt::Key_F1);
    click(wizard, "picHelp");
    EXPECT_EQ(program.opened(), QStringList(2, AddBackslash(program.path("Help")) + "Guide.htm"));
}

// ---- Din configuration ----

TEST_F(WizardTest, DinOffersConfigurationsOneAndThreeAndStartsAgainFromOne)
{
    // Only configurations 1 and 3 are offered, as options 0 and 2, and entering the step resets
    // the configuration to 1.
    QWidget* wizard = startNewProject();
    click(wizard, "picDin");
    click(wizard, "picGoOn");
    QWidget* din = shown("frmWizardDin1");
    EXPECT_EQ(Project.PlayerConfig, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(child(din, QString("optDinPlayer_%1").arg(i))->isVisible(), i % 2 == 0) << i;
        EXPECT_EQ(child(din, QString("lblOpt_%1").arg(i))->isVisible(), i % 2 == 0) << i;
    }
    // A click on an option's label checks the option too.
    click(din, "lblOpt_2");
    EXPECT_TRUE(child<QRadioButton>(din, "optDinPlayer_2")->isChecked());
    EXPECT_EQ(Project.PlayerConfig, 3);

    // Escape goes back to the type choice, and going on again starts once more from configuration
    // 1 rather than the 3 chosen before.
    QTest::keyClick(child(din, "optDinPlayer_2"), Qt::Key_Escape);
    wizard = shown("frmWizard1");
    ASSERT_NE(wizard, nullptr);
    click(wizard, "picGoOn");
    din = shown("frmWizardDin1");
    EXPECT_TRUE(child<QRadioButton>(din, "optDinPlayer_0")->isChecked());
    EXPECT_EQ(Project.PlayerConfig, 1);

    din->close();
    EXPECT_TRUE(menu->isVisible()) << "the close box leads to the main menu";
}

// ---- Replay and Panel modes ----

TEST_F(WizardTest, ReplayListsCarryTheirModesAndStartDisabled)
{
    // Each list entry's data holds its mode number: schedule entry 1 is mode 3 and playlist entry
    // 5 is mode 9. Both lists start disabled because the first option, mode 1, is checked.
    frmWizardReplay1 replay;
    auto* orario = child<QComboBox>(&replay, "cmbOrario");
    auto* playlist = child<QComboBox>(&replay, "cmbPlaylist");
    ASSERT_EQ(orario->count(), 2);
    ASSERT_EQ(playlist->count(), 6);
    EXPECT_EQ(orario->itemText(1), T("0130008"));
    EXPECT_EQ(orario->itemData(1).toInt(), 3);
    EXPECT_EQ(playlist->itemText(5), T("0130014"));
    EXPECT_EQ(playlist->itemData(5).toInt(), 9);
    EXPECT_EQ(orario->currentIndex(), 0);
    EXPECT_EQ(playlist->currentIndex(), 0);
    EXPECT_FALSE(orario->isEnabled());
    EXPECT_FALSE(playlist->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&replay, "optReplay_1")->isChecked());
    EXPECT_EQ(child<QRadioButton>(&replay, "optReplay_11")->text(), "Scheduled") << "the built-in caption";
    EXPECT_EQ(Project.PlayerMode, 1);
    EXPECT_EQ(Project.PlayerConfig, 0);
}

// Option 11 enables only the schedule list, and its second entry gives mode 3. The description
// joins the type, the word Scheduled and the entry's text.
TEST_F(WizardTest, ReplayScheduledSecondEntryGivesMode3)
{
    QWidget* wizard = startNewProject();
    click(wizard, "picReplay");
    click(wizard, "picGoOn");
    QWidget* replay = shown("frmWizardReplay1");
    click(replay, "optReplay_11");
    EXPECT_TRUE(child(replay, "cmbOrario")->isEnabled());
    EXPECT_FALSE(child(replay, "cmbPlaylist")->isEnabled());
    child<QComboBox>(replay, "cmbOrario")->setCurrentIndex(1);
    EXPECT_EQ(Project.PlayerMode, 3);
    click(replay, "lblOn");
    EXPECT_EQ(Project.PlayerConfigDesc, "Replay (Scheduled " + T("0130008") + ")");
    EXPECT_NE(shown("frmRichiestaNomeForm"), nullptr);
}

TEST_F(WizardTest, PanelPlaylistThirdEntryGivesMode6)
{
    QWidget* wizard = startNewProject();
    click(wizard, "picPanel");
    click(wizard, "picGoOn");
    QWidget* panel = shown("frmWizardPanel1");
    EXPECT_EQ(child<QRadioButton>(panel, "optPanel_1")->text(), "Ingressi") << "translated by its Tag";
    click(panel, "optPanel_21");
    child<QComboBox>(panel, "cmbPlaylist")->setCurrentIndex(2);
    click(panel, "picGoOn");
    EXPECT_EQ(Project.PlayerMode, 6);
    EXPECT_EQ(Project.PlayerConfigDesc, "Panel (Playlist " + T("0160009") + ")");
}

// Choosing playlist entry 3 checks option 21 and gives mode 7 (entry plus 4); going back to option
// 1 gives mode 1 and disables the list again.
TEST_F(WizardTest, ChoosingAListEntrySelectsItsOption)
{
    QWidget* wizard = startNewProject();
    click(wizard, "picReplay");
    click(wizard, "picGoOn");
    QWidget* replay = shown("frmWizardReplay1");
    ASSERT_TRUE(child<QRadioButton>(replay, "optReplay_1")->isChecked());
    child<QComboBox>(replay, "cmbPlaylist")->setCurrentIndex(3);
    EXPECT_TRUE(child<QRadioButton>(replay, "optReplay_21")->isChecked());
    EXPECT_TRUE(child(replay, "cmbPlaylist")->isEnabled());
    EXPECT_EQ(Project.PlayerMode, 7);
    click(replay, "optReplay_1");
    EXPECT_EQ(Project.PlayerMode, 1);
    EXPECT_FALSE(child(replay, "cmbPlaylist")->isEnabled());
}

// A click on a disabled playlist list checks its option and enables it, and the mode becomes that
// of the first entry, 4.
TEST_F(WizardTest, AClickOnAListWhoseOptionIsNotChosenChoosesIt)
{
    for (const char* screen : {"frmWizardReplay1", "frmWizardPanel1"}) {
        SCOPED_TRACE(screen);
        std::unique_ptr<frmWizardMode> step(QString(screen) == "frmWizardReplay1"
                                                ? static_cast<frmWizardMode*>(new frmWizardReplay1)
                                                : new frmWizardPanel1);
        step->show();
        auto* list = child<QComboBox>(step.get(), "cmbPlaylist");
        ASSERT_FALSE(list->isEnabled());
        QTest::mouseClick(list, Qt::LeftButton);
        list->hidePopup(); // the click opened the list
        EXPECT_TRUE(list->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(step.get(), QString(screen) == "frmWizardReplay1" ? "optReplay_21" : "optPanel_21")
                        ->isChecked());
        EXPECT_EQ(Project.PlayerMode, 4);
    }
}

// The step may be deleted on Escape, so a QPointer is used and either outcome counts as gone. The
// close box leads to the menu instead.
TEST_F(WizardTest, ModeStepsGoBackOnEscapeAndToTheMenuOnTheirCloseBox)
{
    for (const char* type : {"picReplay", "picPanel"}) {
        SCOPED_TRACE(type);
        QWidget* wizard = startNewProject();
        click(wizard, type);
        click(wizard, "picGoOn");
        QPointer<QWidget> step = shown(QString(type) == "picReplay" ? "frmWizardReplay1" : "frmWizardPanel1");
        QTest::keyClick(step, Qt::Key_Escape);
        EXPECT_TRUE(!step || !step->isVisible());
        wizard = shown("frmWizard1");
        ASSERT_NE(wizard, nullptr);
        click(wizard, "picGoOn");
        step = shown(QString(type) == "picReplay" ? "frmWizardReplay1" : "frmWizardPanel1");
        step->close();
        EXPECT_TRUE(menu->isVisible());
        closeAllWindows();
    }
}

// ---- naming screen ----

class NamingTest : public WizardTest {
protected:
    // Opens the naming screen on a Security record; `opener` is the screen it returns to, and it
    // decides where the close box leads.
    frmRichiestaNomeForm* openNaming(const ScreenRef& opener)
    {
        Project.PlayerType = 1;
        Project.PlayerName = "Security";
        Project.PlayerConfigDesc = "Security";
        auto* naming = new frmRichiestaNomeForm;
        naming->frmDaMostrare = opener;
        naming->show();
        return naming;
    }
    // Lists the Projects folder without "." and "..", so an empty list means no project folder was
    // made.
    QStringList projects() const { return QDir(program.path("Projects")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

// The screen starts from the record's name and allows up to 255 characters.
TEST_F(NamingTest, ShowsTheRuleAndTheNameOfTheRecord)
{
    Project.ProjectName = "Preset";
    frmRichiestaNomeForm* naming = openNaming({});
    EXPECT_EQ(child<QLabel>(naming, "lblNota")->text(), T("0030002") + "\n \\ / : ? \" < > |");
    EXPECT_EQ(naming->txtNomeProgetto()->text(), "Preset");
    EXPECT_EQ(naming->txtNomeProgetto()->maxLength(), 255);
}

// Each forbidden character keeps the screen open with no prompt and no folder; only the plain name
// afterwards creates one.
TEST_F(NamingTest, ForbiddenCharactersAreRefusedWithoutAMessage)
{
    ScopedDialogs dialogs; // any other prompt fails the test
    dialogs->answer(Answer::Ok); // the editor opens on the Security project: active-low notice
    frmRichiestaNomeForm* naming = openNaming({});
    for (const char* name : {"a\\b", "a/b", "a:b", "a?b", "a\"b", "a<b", "a>b", "a|b"}) {
        typeName(naming, name);
        click(naming, "picGoOn");
        EXPECT_TRUE(naming->isVisible()) << name;
    }
    EXPECT_TRUE(projects().isEmpty());
    typeName(naming, "a-b");
    click(naming, "picGoOn");
    EXPECT_EQ(projects(), QStringList{"a-b"});
}

// A name of blanks counts as empty, so both tries raise the same box, and two answers are queued
// for them.
TEST_F(NamingTest, EmptyOrBlankNameGetsTheEmptyNameBox)
{
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok).answer(Answer::Ok);
    frmRichiestaNomeForm* naming = openNaming({});
    for (const char* name : {"", "   "}) {
        typeName(naming, name);
        click(naming, "lblOn");
    }
    ASSERT_EQ(dialogs->prompts().size(), 2);
    for (const Prompt& prompt : dialogs->prompts()) {
        EXPECT_EQ(prompt.icon, MessageIcon::Information);
        EXPECT_EQ(prompt.title, T("9011010"));
        EXPECT_EQ(prompt.text, T("0030001"));
    }
    EXPECT_TRUE(naming->isVisible());
    EXPECT_TRUE(projects().isEmpty());
}

// "SHOP" is refused because "Shop" exists, so names are compared without case. The record still
// takes the typed name, and the existing folder is left empty.
TEST_F(NamingTest, ExistingFolderInAnyCaseIsRefused)
{
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    QDir().mkpath(projectPath("Shop"));
    frmRichiestaNomeForm* naming = openNaming({});
    typeName(naming, "SHOP");
    click(naming, "picGoOn");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0030007"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0030010"));
    EXPECT_EQ(Project.ProjectName, "SHOP");
    EXPECT_EQ(projects(), QStringList{"Shop"});
    EXPECT_TRUE(QDir(projectPath("Shop")).isEmpty());
}

// "." and ".." name folders that always exist, and a blank around them does not make them names.
TEST_F(NamingTest, DotNamesAreRefused)
{
    // One Ok answer is queued for each refused name.
    ScopedDialogs dialogs;
    const QStringList names = {".", "..", " ..", ". "};
    for (int i = 0; i < names.size(); ++i)
        dialogs->answer(Answer::Ok);
    frmRichiestaNomeForm* naming = openNaming({});
    for (const QString& name : names) {
        typeName(naming, name);
        click(naming, "picGoOn");
    }
    // Every form gets the same text, and no project file is written either into the program folder
    // or into Projects itself.
    EXPECT_EQ(dialogs->texts(), QStringList(names.size(), T("0150008")));
    EXPECT_TRUE(naming->isVisible());
    EXPECT_TRUE(projects().isEmpty());
    EXPECT_EQ(program.programEnds(), 0);
    EXPECT_FALSE(QFile::exists(program.path("Config.cfg")));
    EXPECT_FALSE(QFile::exists(program.path("Projects/Config.cfg")));
}

// Return with a blank name does nothing, while with a real name it creates the folder and closes
// the screen.
TEST_F(NamingTest, EnterGoesOnOnlyWithAName)
{
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok); // the editor opens on the Security project: active-low notice
    frmRichiestaNomeForm* naming = openNaming({});
    typeName(naming, "  ");
    QTest::keyClick(naming->txtNomeProgetto(), Qt::Key_Return);
    EXPECT_TRUE(naming->isVisible());
    EXPECT_TRUE(projects().isEmpty());
    typeName(naming, "Bar");
    QTest::keyClick(naming->txtNomeProgetto(), Qt::Key_Return);
    EXPECT_EQ(projects(), QStringList{"Bar"});
    EXPECT_FALSE(naming->isVisible());
}

TEST_F(NamingTest, NoFolderModeOnlyChecksTheName)
{
    // A plain widget named like the loader screen stands for the screen the naming returns to; it
    // deletes itself on close.
    auto* loader = new QWidget;
    loader->setObjectName("frmCaricaProgetto");
    loader->setAttribute(Qt::WA_DeleteOnClose);
    frmRichiestaNomeForm* naming = openNaming(ScreenRef(loader));
    // In this mode the record gets the name and its folder path, but no folder is made and control
    // returns to the loader.
    naming->NonCreareDirectory = true;
    typeName(naming, "FromCard");
    click(naming, "picGoOn");
    EXPECT_EQ(Project.ProjectName, "FromCard");
    EXPECT_EQ(Project.ProjectFolder, projectPath("FromCard"));
    EXPECT_TRUE(projects().isEmpty());
    EXPECT_FALSE(naming->isVisible());
    EXPECT_TRUE(loader->isVisible());
}

TEST_F(NamingTest, CloseBoxLeadsToTheLoaderOrElseTheMenu)
{
    auto* loader = new QWidget;
    loader->setObjectName("frmCaricaProgetto");
    loader->setAttribute(Qt::WA_DeleteOnClose);
    // The close box returns to the loader when it opened the naming screen.
    openNaming(ScreenRef(loader))->close();
    EXPECT_TRUE(loader->isVisible());

    menu = new frmMain; // hidden, as while the wizard runs
    // With a wizard step as opener, the close box leads to the hidden menu instead, and the step
    // is not shown again.
    openNaming(freshWizardStep<frmWizardDin1>())->close();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(shown("frmWizardDin1"), nullptr);
}

TEST_F(NamingTest, BackAndEscapeReturnToTheWizardStep)
{
    // Escape and the back button both return to the wizard step that opened the screen.
    frmRichiestaNomeForm* naming = openNaming(freshWizardStep<frmWizardPanel1>());
    QTest::keyClick(naming->txtNomeProgetto(), Qt::Key_Escape);
    QWidget* panel = shown("frmWizardPanel1");
    ASSERT_NE(panel, nullptr);
    click(panel, "picGoOn");
    click(shown("frmRichiestaNomeForm"), "picGoBack");
    EXPECT_NE(shown("frmWizardPanel1"), nullptr);
}

TEST_F(NamingTest, ProjectsFolderThatCannotBeWrittenIsReported)
{
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    // A file where the projects folder should be makes creating the folder fail with ENOTDIR.
    program.writeFile("NotAFolder", "x");
    AppSettings.ProjectsDir = program.path("NotAFolder");
    frmRichiestaNomeForm* naming = openNaming({});
    typeName(naming, "Bar");
    click(naming, "picGoOn");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0030006"));
    // The text joins the screen's message, a fixed marker, the error number and the system's text
    // for it, with CRLF between them.
    EXPECT_EQ(dialogs->prompts()[0].text, T("0030005") + QString::fromUtf8("\r\nN\xc2\xb0:") + QString::number(ENOTDIR)
                                              + "\r\n" + QString::fromLocal8Bit(strerror(ENOTDIR)));
    EXPECT_TRUE(naming->isVisible());
    EXPECT_EQ(program.programEnds(), 0);
}

// The record file and the picture are written before the template is read, so a missing template
// leaves just those two behind and ends the program once.
TEST_F(NamingTest, MissingTemplateEndsTheProgramLeavingProjectFileAndPicture)
{
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    QFile::remove(program.path("Defaults/1Config.txt"));
    frmRichiestaNomeForm* naming = openNaming({});
    typeName(naming, "Bar");
    click(naming, "picGoOn");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0010003"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0010003") + "\r\n" + T("0010004") + "\r\n" + T("0010005"));
    EXPECT_EQ(program.programEnds(), 1);
    EXPECT_EQ(projectFiles("Bar"), (QStringList{"Config.cfg", "Security.gif"}));
}

// The template is copied before the databases, so a missing source database leaves Config.txt in
// place as well.
TEST_F(NamingTest, MissingSourceDatabaseEndsTheProgram)
{
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    QFile::remove(program.path("source.mdb"));
    frmRichiestaNomeForm* naming = openNaming({});
    typeName(naming, "Bar");
    click(naming, "picGoOn");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0010003"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0010006") + "\r\n" + T("0010004") + "\r\n" + T("0010005"));
    EXPECT_EQ(program.programEnds(), 1);
    EXPECT_EQ(projectFiles("Bar"), (QStringList{"Config.cfg", "Config.txt", "Security.gif"}));
}

} // namespace
