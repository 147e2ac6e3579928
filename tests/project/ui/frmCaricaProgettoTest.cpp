// The loading screen driven through its real widgets: the project list, opening from the list or
// any folder, the required-file messages, leaving, and reading a project back from a card.
#include "LoadingFixture.h"
#include "support/ui/Windows.h"

#include "device/ui/frmPlayerConfig.h"
#include "project/ProjectLock.h"
#include "project/ui/frmRichiestaNomeForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds the expected missing-file message: the first text, then the quoted file name, a CRLF,
// then the second text. For example, missingFileText("'Config.txt'") is what a project folder
// without its device file must show.
QString missingFileText(const QString& quotedName) { return T("0090018") + quotedName + "\r\n" + T("0090019"); }

// Returns the visible editor window, or nullptr when none is shown. The tests compare it with
// nullptr to tell whether a hand-over to the editor happened.
frmPlayerConfig* shownEditor() { return visibleWindowOf<frmPlayerConfig>(); }

// Groups a player's type, configuration and mode so that one loop can build one project for each
// combination.
struct Player {
    int type, config, mode;
};

// A folder is listed only when it holds both the device file and the project file. The sorted list
// starts on its first row, and no folder counts as chosen yet.
TEST_F(LoadingTest, ListsOnlyFoldersHoldingBothProjectFilesInAnyCase)
{
    makeListedProject("Shop", 2, 3, 0);
    makeListedProject("Bar", 1, 0, 0);
    // Renaming to upper case proves that the file match ignores case, so "Bar" must still be
    // listed.
    QFile::rename(projectPath("Bar", "Config.txt"), projectPath("Bar", "CONFIG.TXT"));
    writeBytes(projectPath("OnlyCfg", "config.cfg"), "[CONFIG]\r\nProjectName=OnlyCfg\r\n");
    writeBytes(projectPath("OnlyTxt", "Config.txt"), "[CONFIG]\r\n");
    frmCaricaProgetto* loader = openLoader();
    QListWidget* list = loader->lstProgetti();
    // Two of the four folders qualify. "OnlyCfg" and "OnlyTxt" each lack one of the two files.
    ASSERT_EQ(list->count(), 2);
    // The order is alphabetical, so "Bar" comes before "Shop" even though it was created later.
    EXPECT_EQ(list->item(0)->text(), "Bar");
    EXPECT_EQ(list->item(1)->text(), "Shop");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(loader->SelectedFolder.isEmpty());
}

TEST_F(LoadingTest, ShowsItsControlsWithTheirTexts)
{
    // The title and the five captions are compared with their translated texts by code. The five
    // picture buttons only need to exist.
    frmCaricaProgetto* loader = openLoader();
    EXPECT_EQ(loader->windowTitle(), T("0080000"));
    const std::pair<const char*, const char*> labels[] = {
        {"lblPrjInDefaultDir", "0080001"}, {"lblLoadSelected", "0080002"}, {"lblIndietro", "0080003"},
        {"lblCaricaDaDisco", "0080004"},   {"lblCaricaDaFlash", "0080005"},
    };
    // The streamed name tells which label failed when a text differs.
    for (const auto& [name, code] : labels)
        EXPECT_EQ(child<QLabel>(loader, name)->text(), T(code)) << name;
    for (const char* name : {"picOpen", "picLoad", "picLoadFlash", "picIndietro", "picHelp"})
        EXPECT_NE(child<QWidget>(loader, name), nullptr);
}

// Each way of opening the selected project hands over to the editor with Funzione 1.
TEST_F(LoadingTest, OpensTheSelectedProjectInTheEditor)
{
    makeListedProject("Shop", 2, 3, 0);
    // Each way of opening gets fresh dialogs and a fresh loader, so one pass cannot leave state
    // for the next.
    for (const char* how : {"picOpen", "lblLoadSelected", "double-click"}) {
        SCOPED_TRACE(how);
        ScopedDialogs dialogs;
        dialogs->lenient();
        frmCaricaProgetto* loader = openLoader();
        QPointer<frmCaricaProgetto> alive(loader);
        if (QString(how) == "double-click") {
            QListWidget* list = loader->lstProgetti();
            // The click lands at the centre of the first row's rectangle, inside the viewport,
            // which is where the list takes mouse events.
            const QPoint at = list->visualItemRect(list->item(0)).center();
            // A single click comes before the double click, as it would from a real user, so that
            // the row is current when the double click arrives.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            click(loader, how);
        }
        frmPlayerConfig* editor = shownEditor();
        ASSERT_NE(editor, nullptr);
        // Funzione 1 sets this path apart from the card read-back, which hands over with 2.
        EXPECT_EQ(editor->Funzione, 1);
        EXPECT_EQ(Project.ProjectFolder, projectPath("Shop"));
        EXPECT_EQ(Project.ProjectName, "Shop");
        EXPECT_EQ(Project.PlayerType, 2);
        EXPECT_EQ(Project.PlayerConfig, 3);
        EXPECT_EQ(visibleWindow("frmMain"), nullptr); // the menu does not come back
        // Closing everything ensures the next pass cannot find this editor through shownEditor().
        // The loader must also be gone by then, which the QPointer checks.
        closeAllWindows();
        EXPECT_TRUE(alive.isNull());
    }
}

// ---- one project, two copies of the program ----

QString lockOf(const QString& folder) { return folder + "/" + kProjectLockFile; }

// The other copy is a second lock holder on the same file; it names itself in the lock.
TEST_F(LoadingTest, AProjectOpenInAnotherCopyIsRefusedNamingThatCopy)
{
    makeListedProject("Shop", 2, 3, 0);
    // A second QLockFile on the same path stands in for another running copy. tryLock(0) returns
    // at once instead of waiting.
    QLockFile otherCopy(lockOf(projectPath("Shop")));
    ASSERT_TRUE(otherCopy.tryLock(0));
    qint64 pid = 0;
    QString host, application;
    // Reads back the process id, host and application name that QLockFile wrote into the lock,
    // because the refusal must quote all three.
    ASSERT_TRUE(otherCopy.getLockInfo(&pid, &host, &application));
    ScopedDialogs dialogs;
    // The refusal is a single message box, and the Ok answer dismisses it.
    dialogs->answer(Answer::Ok);
    frmCaricaProgetto* loader = openLoader();
    click(loader, "picOpen");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0080000"));
    EXPECT_EQ(dialogs->prompts()[0].text,
              T("0080015") + "\r\n" + host + " / " + QString::number(pid) + " / " + application);
    EXPECT_EQ(shownEditor(), nullptr);
    EXPECT_TRUE(loader->isVisible());

    // Once the other copy has let go, the project opens here and the other copy is kept out until
    // the editor closes.
    otherCopy.unlock();
    // After the unlock the open succeeds, and lenient() lets any prompts on the way to the editor
    // pass.
    dialogs->lenient();
    click(loader, "picOpen");
    frmPlayerConfig* editor = shownEditor();
    ASSERT_NE(editor, nullptr);
    // While the editor is open it holds the lock, so the other copy cannot take it.
    EXPECT_FALSE(otherCopy.tryLock(0));
    editor->Esci();
    // The editor is deleted later, so the deferred deletes are flushed to destroy it. That
    // releases the lock and shows the menu again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(visibleWindow("frmMain"), nullptr);
    EXPECT_TRUE(otherCopy.tryLock(0));
}

// A copy that ended without closing the project (killed, crashed) does not keep it locked.
TEST_F(LoadingTest, ALockLeftByACopyThatEndedIsTakenOver)
{
    makeListedProject("Shop", 2, 3, 0);
    // The child takes the lock and calls _exit. _exit skips stack unwinding and destructors, so
    // the lock file stays behind with a pid that no longer runs.
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(lockOf(projectPath("Shop")));
        _exit(lock.tryLock(0) ? 0 : 1); // ends holding the lock
    }
    int status = -1;
    // Waits for the child and requires exit code 0, which proves the child really held the lock.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The stale lock file must still exist; otherwise the test would not exercise a take-over.
    ASSERT_TRUE(QFileInfo::exists(lockOf(projectPath("Shop"))));
    ScopedDialogs dialogs;
    dialogs->lenient();
    click(openLoader(), "picOpen");
    EXPECT_NE(shownEditor(), nullptr);
    // The stale lock is taken over silently: the editor opens and no message is shown.
    EXPECT_TRUE(dialogs->prompts().isEmpty());
}

TEST_F(LoadingTest, AnEmptyListOpensNothing)
{
    ScopedDialogs dialogs; // any prompt fails the test
    frmCaricaProgetto* loader = openLoader();
    // With no rows there is nothing to open, so the click must neither prompt nor leave the
    // screen.
    click(loader, "picOpen");
    EXPECT_TRUE(loader->isVisible());
    EXPECT_EQ(shownEditor(), nullptr);
}

// Describes one missing-file case. "name" becomes the test's suffix, "removed" is the file deleted
// on disk, and "message" is the quoted name expected in the box.
struct MissingFileCase {
    const char* name;
    int type, config, mode;
    const char* removed;
    const char* message; // the quoted name in the box
};

class MissingFileTest : public LoadingTest, public ::testing::WithParamInterface<MissingFileCase> {};

TEST_P(MissingFileTest, IsNamedAndTheScreenStaysUsable)
{
    const MissingFileCase c = GetParam();
    // The project sits outside the projects folder and is reached through the folder picker, not
    // the list.
    makeProject(work.path() + "/Elsewhere", "Elsewhere", c.type, c.config, c.mode);
    QFile::remove(work.path() + "/Elsewhere/" + c.removed);
    ScopedDialogs dialogs;
    // choose() answers the folder picker with this path, and the Ok answer dismisses the message
    // that follows.
    dialogs->choose(work.path() + "/Elsewhere").answer(Answer::Ok);
    frmCaricaProgetto* loader = openLoader();
    click(loader, "lblCaricaDaDisco");
    // Two prompts are expected: the picker first, then the missing-file message.
    ASSERT_EQ(dialogs->prompts().size(), 2);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0080010"));
    EXPECT_EQ(dialogs->prompts()[1].title, T("0090017"));
    EXPECT_EQ(dialogs->prompts()[1].text, missingFileText(c.message));
    EXPECT_TRUE(loader->isVisible());
    // After the message the screen stays both shown and enabled, so the user can try again.
    EXPECT_TRUE(loader->isEnabled());
    EXPECT_EQ(shownEditor(), nullptr);
}

// Removing "Config.cfg" is reported as 'config.cfg' in lower case. Type 1, and type 3 with mode 1,
// both need inputcfg.mdb. The lambda uses each case's name as its test name.
INSTANTIATE_TEST_SUITE_P(
    Loading, MissingFileTest,
    ::testing::Values(MissingFileCase{"NoDeviceFile", 2, 3, 0, "Config.txt", "'Config.txt'"},
                      MissingFileCase{"NoProjectFile", 2, 3, 0, "Config.cfg", "'config.cfg'"},
                      MissingFileCase{"SecurityWithoutInputs", 1, 0, 0, "inputcfg.mdb", "'inputcfg.mdb'"},
                      MissingFileCase{"ReplayInputsWithoutInputs", 3, 0, 1, "inputcfg.mdb", "'inputcfg.mdb'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Players that work without input associations open without inputcfg.mdb.
TEST_F(LoadingTest, PlayersWithoutInputsNeedNoInputDatabase)
{
    // These three combinations must each reach the editor. They run in one test, each in its own
    // folder.
    const Player players[] = {{2, 3, 0}, {3, 0, 4}, {4, 0, 2}};
    for (const Player& p : players) {
        // The trace label is type*10 + mode + config. For example, {2,3,0} gives 23, {3,0,4} gives
        // 34 and {4,0,2} gives 42.
        SCOPED_TRACE(p.type * 10 + p.mode + p.config);
        ScopedDialogs dialogs;
        dialogs->lenient();
        // The folder name joins type, configuration and mode, as in P230, P304 and P402, so each
        // pass gets a folder of its own.
        const QString folder = work.path() + QString("/P%1%2%3").arg(p.type).arg(p.config).arg(p.mode);
        makeProject(folder, "P", p.type, p.config, p.mode);
        dialogs->choose(folder);
        click(openLoader(), "picLoad");
        ASSERT_NE(shownEditor(), nullptr);
        EXPECT_EQ(shownEditor()->Funzione, 1);
        closeAllWindows();
    }
}

TEST_F(LoadingTest, AProjectFileWithoutNameOpensWithTheFoldersName)
{
    makeListedProject("Corner", 2, 3, 0);
    // The project file is rewritten without a ProjectName key, keeping only the player settings.
    writeBytes(projectPath("Corner", "Config.cfg"), "[CONFIG]\r\nPlayerType=2\r\nPlayerConfig=3\r\nPlayerMode=0\r\n");
    ScopedDialogs dialogs;
    dialogs->lenient();
    // A stale name is planted first, to prove it is replaced by the folder's name and not kept.
    Project.ProjectName = "earlier";
    click(openLoader(), "picOpen");
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(Project.ProjectName, "Corner");
}

TEST_F(LoadingTest, AFolderChoiceThatIsEmptyOrMissingIsIgnored)
{
    // The three ignored choices are an empty string, blanks only, and a path that does not exist.
    for (const QString& choice : {QString(), QString("   "), work.path() + "/nowhere"}) {
        ScopedDialogs dialogs;
        dialogs->choose(choice);
        frmCaricaProgetto* loader = openLoader();
        click(loader, "picLoad");
        // Only the picker itself is recorded. The choice is dropped without any message.
        EXPECT_EQ(dialogs->prompts().size(), 1); // the picker, and no message
        EXPECT_TRUE(loader->isVisible());
        closeAllWindows();
    }
}

TEST_F(LoadingTest, BackEscapeAndTheCloseBoxReturnToAFreshMenu)
{
    // The four ways to leave are the back picture, the back caption, Escape, and closing the
    // window. Each must delete the loader and bring back a menu.
    const std::function<void(frmCaricaProgetto*)> ways[] = {
        [](frmCaricaProgetto* l) { click(l, "picIndietro"); },
        [](frmCaricaProgetto* l) { click(l, "lblIndietro"); },
        [](frmCaricaProgetto* l) { QTest::keyClick(l, Qt::Key_Escape); },
        [](frmCaricaProgetto* l) { l->close(); },
    };
    for (const auto& leave : ways) {
        frmCaricaProgetto* loader = openLoader();
        QPointer<frmCaricaProgetto> alive(loader);
        leave(loader);
        // The loader deletes itself later, so the posted deletes are flushed before checking the
        // QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_NE(visibleWindow("frmMain"), nullptr);
        closeAllWindows();
    }
}

TEST_F(LoadingTest, F1AndTheHelpButtonOpenTheHelp)
{
    // Without the help file on disk there would be nothing to open. program.opened() records each
    // file that is opened.
    program.writeFile("Help/Guide.htm", "<html></html>");
    frmCaricaProgetto* loader = openLoader();
    QTest::keyClick(loader, Qt::Key_F1);
    click(loader, "picHelp");
    // F1 and the help picture each open the help once, so two openings are recorded.
    EXPECT_EQ(program.opened().size(), 2);
    EXPECT_TRUE(loader->isVisible());
}

TEST_F(LoadingTest, TheMainMenuOpensTheLoaderAndCloses)
{
    // The menu opens the loader from its own caption and deletes itself. Back on the loader must
    // then build a new menu.
    auto* menu = new frmMain;
    menu->show();
    QPointer<frmMain> alive(menu);
    click(menu, "lblCaricaDaDisco");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    auto* loader = visibleWindowOf<frmCaricaProgetto>();
    ASSERT_NE(loader, nullptr);
    loader->Back();
    EXPECT_NE(visibleWindow("frmMain"), nullptr); // a fresh menu
}

// ---- reading back from a memory card ----

class ReadBackScreenTest : public LoadingTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the fake card reader is installed on top of it.
        LoadingTest::SetUp();
        fakeCardReader();
    }
    // A card written from a Din project with configuration 3 named `name`.
    void makeCard(const QString& name)
    {
        // cardPath() takes file names appended straight onto it, so it ends with a separator,
        // unlike cardFolder().
        makeProject(cardFolder(), name, 2, 3, 0);
        writeBytes(cardPath() + "PLAYLIST.M3U", "P01-001.mp3\r\n");
        writeBytes(cardPath() + "P01-001.mp3", "MP3");
    }
};

TEST_F(ReadBackScreenTest, ReadsTheCardIntoANewProjectAndOpensTheEditor)
{
    makeCard("FromCard");
    ScopedDialogs dialogs;
    chooseCard(dialogs);
    dialogs->lenient();
    click(openLoader(), "lblCaricaDaFlash");
    frmPlayerConfig* editor = shownEditor();
    ASSERT_NE(editor, nullptr);
    // Funzione 2 marks a project that was read back from a card.
    EXPECT_EQ(editor->Funzione, 2);
    EXPECT_EQ(Project.ProjectFolder, projectPath("FromCard"));
    // The new project folder must hold exactly the card's files, compared as lists sorted by name.
    EXPECT_EQ(QDir(projectPath("FromCard")).entryList(QDir::Files, QDir::Name),
              QDir(cardFolder()).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(visibleWindowOf<frmCaricaProgetto>(), nullptr);
    // A fresh QLockFile failing tryLock(0) shows that the opened project holds its lock.
    EXPECT_FALSE(QLockFile(lockOf(projectPath("FromCard"))).tryLock(0)); // the project is locked while open
}

// The read-back follows no link: a project file that is one makes the card hold no project, and
// nothing is left in the projects folder.
TEST_F(ReadBackScreenTest, AProjectFileThatIsALinkIsRefusedLeavingNothing)
{
    writeBytes(work.path() + "/elsewhere.cfg", "[CONFIG]\r\nProjectName=Linked\r\n");
    QDir().mkpath(cardFolder());
    // The card's project file is a symlink to a file outside the card, which must not be read
    // through.
    ASSERT_TRUE(QFile::link(work.path() + "/elsewhere.cfg", cardPath() + "config.cfg"));
    ScopedDialogs dialogs;
    chooseCard(dialogs);
    dialogs->answer(Answer::Ok);
    frmCaricaProgetto* loader = openLoader();
    click(loader, "picLoadFlash");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    // The link counts as a missing project file, so the usual missing-file message names
    // 'config.cfg'.
    EXPECT_EQ(dialogs->prompts()[0].text, T("0090018") + "'config.cfg'\r\n" + T("0090019"));
    // Nothing is created in the projects folder, not even a partly filled copy.
    EXPECT_TRUE(projectFolders().isEmpty());
    EXPECT_TRUE(loader->isVisible());
}

TEST_F(ReadBackScreenTest, ADatabaseThatCannotBeReadIsReportedAndTheEditorDoesNotOpen)
{
    makeCard("FromCard");
    // Bytes that are not a database replace the playlist database, so reading it must fail.
    writeBytes(cardPath() + "playlist.mdb", "not a database");
    ScopedDialogs dialogs;
    chooseCard(dialogs);
    dialogs->answer(Answer::Ok);
    frmCaricaProgetto* loader = openLoader();
    click(loader, "picLoadFlash");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0090017"));
    // The message is the coded text, a CRLF, then the name of the database that could not be read.
    EXPECT_EQ(dialogs->prompts()[0].text, T("0080014") + "\r\nplaylist.mdb");
    EXPECT_EQ(shownEditor(), nullptr);
    EXPECT_TRUE(loader->isVisible());
    EXPECT_TRUE(loader->isEnabled());
}

// One card that is refused. An empty projectFile means that no project file is written on the
// card.
struct CardNoticeCase {
    const char* name;
    QByteArray projectFile; // empty: no config.cfg on the card
    QString text;
};

class CardNoticeTest : public ReadBackScreenTest, public ::testing::WithParamInterface<CardNoticeCase> {};

// A card without a usable project name is refused with a notice and nothing is created.
TEST_P(CardNoticeTest, RefusesTheCardAndCreatesNothing)
{
    const CardNoticeCase c = GetParam();
    // The device file is always present, so the project file alone decides whether the card is
    // refused.
    writeBytes(cardPath() + "Config.txt", "[CONFIG]\r\n");
    if (!c.projectFile.isEmpty())
        writeBytes(cardPath() + "config.cfg", c.projectFile);
    ScopedDialogs dialogs;
    chooseCard(dialogs);
    dialogs->answer(Answer::Ok);
    frmCaricaProgetto* loader = openLoader();
    click(loader, "picLoadFlash");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    const Prompt& notice = dialogs->prompts()[0];
    EXPECT_EQ(notice.kind, Prompt::Kind::Notice);
    EXPECT_EQ(notice.title, T("0090017"));
    EXPECT_EQ(notice.text, c.text);
    EXPECT_EQ(notice.okText, T("0140022"));
    EXPECT_TRUE(projectFolders().isEmpty());
    // Even for a name that climbs two folders up, nothing may appear at the path it points to.
    EXPECT_FALSE(QFileInfo::exists(program.path("Projects/../../Evil")));
    EXPECT_TRUE(loader->isVisible());
}

// A missing project file gets the two-line message. A file without a name gets only its first
// line. Names with "..", a path, a backslash or a colon get the name refusal with the name quoted
// on a new line.
INSTANTIATE_TEST_SUITE_P(
    Loading, CardNoticeTest,
    ::testing::Values(
        CardNoticeCase{"NoProjectFile", {}, T("0090018") + "'config.cfg'\r\n" + T("0090019")},
        CardNoticeCase{"NoName", "[CONFIG]\r\nPlayerType=1\r\n", T("0090018") + "'config.cfg'"},
        CardNoticeCase{"ParentFolder", "[CONFIG]\r\nProjectName=..\r\n", T("0080012") + "\r\n'..'"},
        CardNoticeCase{"PathOutOfTheProjects", "[CONFIG]\r\nProjectName=../../Evil\r\n",
                       T("0080012") + "\r\n'../../Evil'"},
        CardNoticeCase{"Backslash", "[CONFIG]\r\nProjectName=a\\b\r\n", T("0080012") + "\r\n'a\\b'"},
        CardNoticeCase{"Colon", "[CONFIG]\r\nProjectName=C:x\r\n", T("0080012") + "\r\n'C:x'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadBackScreenTest, CancellingTheCardSelectionStops)
{
    makeCard("FromCard");
    ScopedDialogs dialogs;
    // The card selection dialog is modal, so it is answered with its cancel caption while it is
    // open.
    dialogs->onModal([](QDialog* d) { click(d, "lblCancel"); });
    frmCaricaProgetto* loader = openLoader();
    click(loader, "picLoadFlash");
    EXPECT_TRUE(dialogs->prompts().isEmpty());
    EXPECT_TRUE(projectFolders().isEmpty());
    EXPECT_TRUE(loader->isVisible());
}

// A name in use opens the name screen preset with the card's name and the caption asking for another.
class NameClashTest : public ReadBackScreenTest {
protected:
    // The card and the listed "Shop" are made only when the card has no project file yet, so
    // repeated calls in one test reuse them. The read-back then stops at the name screen while the
    // loader is hidden.
    frmRichiestaNomeForm* startReadBack(ScopedDialogs& dialogs)
    {
        if (!QFileInfo::exists(cardPath() + "Config.cfg")) {
            makeCard("Shop");
            makeListedProject("Shop", 1, 0, 0);
        }
        chooseCard(dialogs);
        loader = openLoader();
        click(loader, "picLoadFlash");
        auto* naming = visibleWindowOf<frmRichiestaNomeForm>();
        EXPECT_NE(naming, nullptr);
        EXPECT_FALSE(loader->isVisible());
        return naming;
    }
    // Kept as a QPointer so the tests can tell whether the loader was deleted or is still alive.
    QPointer<frmCaricaProgetto> loader;
};

TEST_F(NameClashTest, TheNameScreenAsksForAnotherName)
{
    ScopedDialogs dialogs;
    frmRichiestaNomeForm* naming = startReadBack(dialogs);
    ASSERT_NE(naming, nullptr);
    // The name screen is told not to create the folder itself, and the project name stays empty
    // until a new name is given.
    EXPECT_TRUE(naming->NonCreareDirectory);
    EXPECT_EQ(naming->txtNomeProgetto()->text(), "Shop");
    EXPECT_EQ(naming->windowTitle(), T("0030011"));
    EXPECT_TRUE(Project.ProjectName.isEmpty());
}

TEST_F(NameClashTest, GoingBackEndsTheReadBackWithoutCreatingAnything)
{
    // Three ways back: the back picture, Escape in the name field, and closing the window.
    const std::function<void(frmRichiestaNomeForm*)> ways[] = {
        [](frmRichiestaNomeForm* n) { click(n, "picGoBack"); },
        [](frmRichiestaNomeForm* n) { QTest::keyClick(n->txtNomeProgetto(), Qt::Key_Escape); },
        [](frmRichiestaNomeForm* n) { n->close(); },
    };
    for (const auto& back : ways) {
        ScopedDialogs dialogs;
        frmRichiestaNomeForm* naming = startReadBack(dialogs);
        ASSERT_NE(naming, nullptr);
        back(naming);
        // Only the original "Shop" remains, so going back creates no folder.
        EXPECT_EQ(projectFolders(), QStringList{"Shop"});
        ASSERT_FALSE(loader.isNull());
        EXPECT_TRUE(loader->isVisible());
        // Going back returns to the loader, not to the menu.
        EXPECT_EQ(visibleWindow("frmMain"), nullptr);
        closeAllWindows();
    }
}

TEST_F(NameClashTest, ANewNameCreatesTheProjectUnderThatName)
{
    ScopedDialogs dialogs;
    dialogs->lenient();
    frmRichiestaNomeForm* naming = startReadBack(dialogs);
    ASSERT_NE(naming, nullptr);
    naming->txtNomeProgetto()->setText("Shop 2");
    click(naming, "picGoOn");
    frmPlayerConfig* editor = shownEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Funzione, 2);
    // The new name becomes a second folder beside the original.
    EXPECT_EQ(projectFolders(), (QStringList{"Shop", "Shop 2"}));
    EXPECT_EQ(Project.ProjectFolder, projectPath("Shop 2"));
    // The copy is a project of its own: it carries its folder's name, not the card's.
    EXPECT_EQ(Project.ProjectName, "Shop 2");
    // The title is streamed on failure to show what the editor displayed instead.
    EXPECT_TRUE(editor->windowTitle().contains("Shop 2")) << editor->windowTitle().toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once the editor opens and the deferred deletes run, the loader is gone.
    EXPECT_TRUE(loader.isNull());
}

TEST_F(ReadBackScreenTest, CancellingTheCopyShowsTheOrangeNoticeAndKeepsThePartlyFilledFolder)
{
    makeCard("FromCard");
    ScopedDialogs dialogs;
    chooseCard(dialogs);
    // The copy's progress is cancelled after two steps, and Ok dismisses the notice that follows.
    dialogs->cancelProgressAfter(2).answer(Answer::Ok);
    frmCaricaProgetto* loader = openLoader();
    click(loader, "picLoadFlash");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    const Prompt& notice = dialogs->prompts()[0];
    EXPECT_EQ(notice.title, T("0080005"));
    EXPECT_EQ(notice.text, T("0080011"));
    EXPECT_EQ(notice.tone, TextTone::Attention);
    // The two files copied before the cancel stay in the new folder.
    EXPECT_EQ(projectFiles("FromCard").size(), 2);
    EXPECT_TRUE(loader->isVisible());
    EXPECT_TRUE(loader->isEnabled());
    EXPECT_EQ(shownEditor(), nullptr);
}

TEST_F(ReadBackScreenTest, ACardWithoutDeviceFileIsReportedAfterTheCopy)
{
    makeCard("FromCard");
    // Only the device file is missing, so the copy runs first and the check comes afterwards.
    QFile::remove(cardPath() + "Config.txt");
    ScopedDialogs dialogs;
    chooseCard(dialogs);
    dialogs->answer(Answer::Ok);
    frmCaricaProgetto* loader = openLoader();
    click(loader, "picLoadFlash");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].text, missingFileText("'Config.txt'"));
    // The project file that was already copied stays in the new folder.
    EXPECT_TRUE(QFileInfo::exists(projectPath("FromCard", "Config.cfg")));
    EXPECT_TRUE(loader->isVisible());
    EXPECT_TRUE(loader->isEnabled());
    click(loader, "picIndietro"); // the screen can be used again
    EXPECT_NE(visibleWindow("frmMain"), nullptr);
}

TEST_F(ReadBackScreenTest, AFolderThatCannotBeMadeIsReported)
{
    makeCard("FromCard");
    // A plain file takes the place of the projects folder, so no project folder can be made inside
    // it.
    writeBytes(program.path("NotAFolder"), "x");
    AppSettings.ProjectsDir = program.path("NotAFolder");
    ScopedDialogs dialogs;
    chooseCard(dialogs);
    dialogs->answer(Answer::Ok);
    frmCaricaProgetto* loader = openLoader();
    click(loader, "picLoadFlash");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    const Prompt& notice = dialogs->prompts()[0];
    EXPECT_EQ(notice.title, T("0080006"));
    // Only the start of the message is fixed: three coded lines and a colon. What follows is left
    // unchecked, and the full text is streamed on failure.
    EXPECT_TRUE(notice.text.startsWith(T("0080007") + "\r\n" + T("0080008") + "\r\n" + T("0080009") + ":"))
        << notice.text.toStdString();
    EXPECT_TRUE(loader->isVisible());
}

// The layout has no subfolders: only the card's root files come back, and links are not followed.
TEST_F(ReadBackScreenTest, OnlyTheCardsRootFilesAreCopied)
{
    makeCard("FromCard");
    // A file inside a subfolder and a link to a file off the card must both be left behind.
    writeBytes(cardPath() + "Sub/deep.mp3", "DEEP");
    writeBytes(work.path() + "/secret.txt", "SECRET");
    ASSERT_TRUE(QFile::link(work.path() + "/secret.txt", cardPath() + "linked.txt"));
    ScopedDialogs dialogs;
    chooseCard(dialogs);
    dialogs->lenient();
    click(openLoader(), "picLoadFlash");
    ASSERT_NE(shownEditor(), nullptr);
    // QDir::System widens the listing so that special entries would also show up if any had been
    // copied. The expected list has exactly the five root files.
    EXPECT_EQ(QDir(projectPath("FromCard")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
              (QStringList{"Config.cfg", "Config.txt", "P01-001.mp3", "PLAYLIST.M3U", "playlist.mdb"}));
}

} // namespace
