// The editor hands over to the screens it opens and is shown again when they close.

#include "EditorFixture.h"
#include "support/ui/Windows.h"

#include "playlist/ui/frmPlaylistEditor.h"
#include "schedule/ui/frmPalinsesto.h"

#include <QPointer>

namespace {

// Adds nothing to the fixture: each test gets the fixture's program folder, fake preview channels
// and scripted dialogs as they are.
class EditorHandOverTest : public EditorTest {};

// Each button here opens a modal dialog. The onModal script closes it at once, so the click
// returns and the test can check which dialog ran and that the editor was never hidden.
TEST_F(EditorHandOverTest, ParameterDialogsRunModallyOverTheEditor)
{
    struct Case {
        PlayerChoice player;
        const char* button;
        const char* dialog;
    };
    const Case cases[] = {
        {{3, 0, 5}, "cmdConfigure232bis", "frmConfig485"},
        {{4, 0, 5}, "picConfig485bis", "frmConfig485"},
        {{4, 0, 5}, "cmdConfigureExtra", "frmPanelExtra"},
        {{4, 0, 5}, "picConfiguraFade", "frmTempiFade"},
    };
    for (const Case& c : cases) {
        // Prefixing the button name gives each case its own folder under Projects, so no case
        // reads another case's Config.txt or databases.
        createProject(c.player, {}, QString("P") + c.button);
        // QPointer reads as null once the editor is destroyed, so later checks can tell a hidden
        // editor from a deleted one.
        QPointer<frmPlayerConfig> editor = openEditor();
        dialogs->lenient(); // the Panel serial dialog shows its RS-485 notice
        dialogs->onModal([](QDialog* d) { d->close(); });
        click(editor, c.button);
        EXPECT_EQ(dialogs->modalScreens().last(), c.dialog) << c.button;
        EXPECT_TRUE(editor->isVisible()) << c.button;
        closeAllWindows();
    }
}

// These two screens open as ordinary windows, not modal dialogs. The editor must stay hidden while
// one is visible and come back once it closes.
TEST_F(EditorHandOverTest, PlaylistAndScheduleEditorsHideTheEditorUntilTheyClose)
{
    struct Case {
        PlayerChoice player;
        const char* button;
        const char* screen;
    };
    const Case cases[] = {
        {{3, 0, 5}, "lblPlaylist", "frmPlaylistEditor"},
        {{3, 0, 2}, "picPalinsesto", "frmPalinsesto"},
    };
    for (const Case& c : cases) {
        createProject(c.player, {}, QString("P") + c.button);
        // A tmpPlaylist.mdb whose content is not a database is left in the project folder. The
        // screens must still open over it.
        program.writeFile("Projects/" + Project.ProjectName + "/tmpPlaylist.mdb", "left over");
        QPointer<frmPlayerConfig> editor = openEditor();
        dialogs->lenient();
        click(editor, c.button);
        QWidget* opened = visibleWindow(c.screen);
        ASSERT_NE(opened, nullptr) << c.screen;
        EXPECT_FALSE(editor->isVisible());
        opened->close();
        // Lets the close be handled before the editor's visibility is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(editor && editor->isVisible()) << c.screen;
        closeAllWindows();
    }
}

TEST_F(EditorHandOverTest, WriteButtonWritesTheSavedProjectAndKeepsTheInputsOpen)
{
    createSecurityProject();
    putMp3(music("alarm.mp3"));
    addInputRow(3, "alarm.mp3", music() + "/", "3.mp3");
    QPointer<frmPlayerConfig> editor = openEditor();
    QDir().mkpath(program.path("Card"));
    // The card folder is set after the editor opens and carries a trailing separator, as the write
    // joins file names onto it.
    CardPath = program.path("Card") + "/";
    dialogs->lenient(); // the write's closing notice
    click(editor, "picRecordFlash");
    // The MP3 lands on the card under its Alias, 3.mp3, not under alarm.mp3.
    EXPECT_TRUE(QFileInfo::exists(program.path("Card/3.mp3")));
    EXPECT_TRUE(QFileInfo::exists(program.path("Card/inputcfg.mdb")));
    EXPECT_TRUE(QFileInfo::exists(program.path("Card/Config.txt")));
    // After the write, the editor's input associations are still open and still hold the single
    // row added above.
    EXPECT_TRUE(editor->inputAssociations().isOpen());
    EXPECT_EQ(editor->inputAssociations().rows().size(), 1);
}

} // namespace
