// The editor's layout for every player type, configuration and mode, as the user sees it: each
// project is created like the naming screen creates it and opened in the real editor.
#include "EditorFixture.h"
#include "project/PlayerModel.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

enum Serial { None, RS232, RS485 };

struct LayoutRow {
    PlayerChoice player;
    int inputs;           // 0, 6 (IN1-IN6) or 8 (IN1-IN8)
    bool monitorAnalyzer;
    bool inputLogic;
    bool persistence;
    bool continuousRestart;
    bool loopMode;
    Serial serial;
    bool extra;
    bool fade;
    bool manualCopy;
    bool playlistButton;
    bool scheduleButton;
    const char* picture;  // "" for none
};

void PrintTo(const LayoutRow& r, std::ostream* os)
{
    *os << "type " << r.player.type << " config " << r.player.config << " mode " << r.player.mode;
}

class EditorLayoutTest : public EditorTest, public ::testing::WithParamInterface<LayoutRow> {};

TEST_P(EditorLayoutTest, ShowsTheSectionsOfThePlayer)
{
    const LayoutRow& row = GetParam();
    dialogs->lenient(); // the templates of the players with input logic select active low: a notice
    createProject(row.player);
    frmPlayerConfig* editor = openEditor();

    EXPECT_EQ(shown(editor, "fraIngressiLogici"), row.inputs > 0);
    EXPECT_EQ(shown(editor, "picDisk"), row.inputs > 0);
    EXPECT_EQ(shown(editor, "cmbFileMp3"), row.inputs > 0);
    EXPECT_EQ(shown(editor, "chkIn_6"), row.inputs >= 6);
    EXPECT_EQ(shown(editor, "chkIn_7"), row.inputs == 8);
    EXPECT_EQ(shown(editor, "lblIn_8"), row.inputs == 8);
    EXPECT_EQ(editor->NoInputMode(), row.inputs == 0);

    for (const char* level : {"sliVolume", "sliLoudness", "sliTreble", "sliBass"})
        EXPECT_TRUE(shown(editor, level)) << level;
    EXPECT_EQ(shown(editor, "fraMonitor"), row.monitorAnalyzer);
    EXPECT_EQ(shown(editor, "fraAnalyzer"), row.monitorAnalyzer);
    EXPECT_EQ(shown(editor, "fraIMOD"), row.inputLogic);
    EXPECT_EQ(shown(editor, "fraTPCM"), row.persistence);
    EXPECT_EQ(shown(editor, "fraMICP"), row.continuousRestart);
    EXPECT_EQ(shown(editor, "fraMirs"), row.continuousRestart);
    EXPECT_EQ(shown(editor, "fraMPLL"), row.loopMode);

    // The serial section sits beside the inputs, or in the player panel as its copy.
    const bool with232 = shown(editor, "fra232"), with232bis = shown(editor, "fra232bis");
    const bool with485 = shown(editor, "fra485"), with485bis = shown(editor, "fra485bis");
    EXPECT_EQ(with232 || with232bis, row.serial == RS232);
    EXPECT_EQ(with485 || with485bis, row.serial == RS485);
    EXPECT_FALSE(with232 && with232bis);
    EXPECT_FALSE(with485 && with485bis);
    if (row.serial != None) {
        EXPECT_EQ(with232 || with485, row.inputs > 0) << "the copy is used when there is no input area";
    }

    EXPECT_EQ(shown(editor, "fraExtra"), row.extra);
    EXPECT_EQ(shown(editor, "fraFADE"), row.fade);
    EXPECT_EQ(shown(editor, "fraCopiaFilesFlash"), row.manualCopy);
    EXPECT_EQ(shown(editor, "picPlaylist"), row.playlistButton);
    EXPECT_EQ(shown(editor, "lblPlaylist"), row.playlistButton);
    EXPECT_EQ(shown(editor, "picPalinsesto"), row.scheduleButton);
    for (const char* picture : {"picSecuritySmall", "picDinSmall", "picDin", "picReplay", "picPanel"})
        EXPECT_EQ(shown(editor, picture), QString(picture) == row.picture) << picture;
    for (const char* always : {"picSave", "lblSave", "picReport", "picRecordFlash", "picCancellaFlash", "picEsci",
                               "picHelp", "lblPathMemoryCard", "lblTipoPlayer"})
        EXPECT_TRUE(shown(editor, always)) << always;
}

constexpr bool y = true, n = false;

INSTANTIATE_TEST_SUITE_P(
    EveryPlayer, EditorLayoutTest,
    ::testing::Values(
        //        player     in mon  imod tpcm micp loop serial extra fade copy list sched picture
        LayoutRow{{1, 0, 0}, 8, y, y, y, y, n, None, n, n, n, n, n, "picSecuritySmall"},
        LayoutRow{{2, 1, 0}, 6, n, n, y, y, n, None, n, n, n, y, n, "picDinSmall"},
        LayoutRow{{2, 2, 0}, 6, n, n, y, y, n, None, n, n, n, y, n, "picDinSmall"},
        LayoutRow{{2, 3, 0}, 0, n, n, n, n, n, RS485, n, n, y, y, n, "picDin"},
        LayoutRow{{2, 4, 0}, 0, n, n, n, n, n, RS485, n, n, y, y, n, "picDin"},
        LayoutRow{{3, 0, 1}, 6, n, n, y, y, n, RS232, n, y, n, n, n, ""},
        LayoutRow{{3, 0, 2}, 0, n, n, n, n, n, RS232, n, y, n, n, y, "picReplay"},
        LayoutRow{{3, 0, 3}, 0, n, n, n, n, n, RS232, n, y, n, n, y, "picReplay"},
        LayoutRow{{3, 0, 4}, 0, n, n, n, n, n, RS232, n, y, n, y, n, "picReplay"},
        LayoutRow{{3, 0, 5}, 0, n, n, n, n, n, RS232, n, y, n, y, n, "picReplay"},
        LayoutRow{{3, 0, 6}, 0, n, n, n, n, n, RS232, n, y, n, y, n, "picReplay"},
        LayoutRow{{3, 0, 7}, 0, n, n, y, y, n, RS232, n, y, n, y, n, "picReplay"},
        LayoutRow{{3, 0, 8}, 0, n, n, y, y, n, RS232, n, y, n, y, n, "picReplay"},
        LayoutRow{{3, 0, 9}, 0, n, n, n, n, y, RS232, n, y, n, y, n, "picReplay"},
        LayoutRow{{4, 0, 1}, 8, n, y, y, y, n, RS485, y, y, n, n, n, ""},
        LayoutRow{{4, 0, 2}, 0, n, n, n, n, n, RS485, y, y, n, n, y, "picPanel"},
        LayoutRow{{4, 0, 4}, 0, n, n, n, n, n, RS485, y, y, n, y, n, "picPanel"},
        LayoutRow{{4, 0, 5}, 0, n, n, y, n, n, RS485, y, y, n, y, n, "picPanel"},
        LayoutRow{{4, 0, 6}, 0, n, n, y, n, n, RS485, y, y, n, y, n, "picPanel"},
        LayoutRow{{4, 0, 7}, 0, n, n, y, n, n, RS485, y, y, n, y, n, "picPanel"}));

// The captions that do not fit where they stand: a label or button narrower than its text, a
// wrapped label lower than its lines.
QStringList cutCaptions(QWidget* screen, const QStringList& mayBeCut)
{
    QStringList cut;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisible() || mayBeCut.contains(w->objectName()))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            const bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                                : label->width() >= label->sizeHint().width();
            if (!fits)
                cut << label->objectName() + " \"" + label->text() + "\"";
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty() && button->width() < button->sizeHint().width())
                cut << button->objectName() + " \"" + button->text() + "\"";
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            if (frame->width() < frame->fontMetrics().horizontalAdvance(frame->title()) + 16)
                cut << frame->objectName() + " \"" + frame->title() + "\"";
        }
    }
    return cut;
}

class EditorCaptionsTest : public EditorTest, public ::testing::WithParamInterface<const char*> {};

// Every layout at the size it opens with shows its captions whole, in each installed language.
TEST_P(EditorCaptionsTest, AreNotCutAtTheOpeningSize)
{
    program.installResource("Language");
    AppSettings.LanguageFilePath = program.path(QString("Language/") + GetParam());
    dialogs->lenient(); // the active-low notices
    const PlayerChoice players[] = {{1, 0, 0}, {2, 1, 0}, {2, 3, 0}, {3, 0, 1}, {3, 0, 2}, {3, 0, 9},
                                    {4, 0, 1}, {4, 0, 2}, {4, 0, 5}};
    for (const PlayerChoice& p : players) {
        createProject(p, {}, QString("P%1%2%3").arg(p.type).arg(p.config).arg(p.mode));
        frmPlayerConfig* editor = openEditor();
        QCoreApplication::processEvents();
        // The associated file's name and the status line are cut on purpose (a marker or the
        // tooltip shows them whole).
        EXPECT_EQ(cutCaptions(editor, {"lblFileAssociato", "lblPathMemoryCard", "lblTipoPlayer"}), QStringList())
            << "type " << p.type << " config " << p.config << " mode " << p.mode;
        delete editor;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorCaptionsTest, ::testing::Values("English.lan", "Italiano.lan"));

// The plain layout agrees with the sections the device parameter module writes for.
TEST(EditorLayout, AgreesWithTheWrittenSections)
{
    const PlayerChoice players[] = {{1, 0, 0}, {2, 1, 0}, {2, 3, 0}, {3, 0, 1}, {3, 0, 2}, {3, 0, 9}, {4, 0, 1}, {4, 0, 5}};
    for (const PlayerChoice& p : players) {
        const EditorLayout layout = PlayerModel::fromNumbers(p.type, p.config, p.mode).editorLayout();
        const ShownSections written = PlayerModel::fromNumbers(p.type, p.config, p.mode).sections();
        EXPECT_EQ(layout.sections.inputs, written.inputs);
        EXPECT_EQ(layout.noInputMode(), !written.inputs);
        EXPECT_FALSE(layout.playlistButton && layout.scheduleButton);
    }
}

// ---- mode texts ----

struct ModeTextCase {
    PlayerChoice player;
    const char* label;
    QString description; // in the language in use
    QString text;
};

class ModeTexts : public EditorTest, public ::testing::WithParamInterface<ModeTextCase> {};

// The project was created in another language: the editor speaks the one in use.
TEST_P(ModeTexts, FollowTheLanguageInUse)
{
    const ModeTextCase& c = GetParam();
    createProject(c.player, "Replay (Playlist modalità 5 - 8 playlist)");
    frmPlayerConfig* editor = openEditor();
    EXPECT_TRUE(shown(editor, c.label));
    EXPECT_EQ(child<QLabel>(editor, c.label)->text(), c.text);
    EXPECT_EQ(child<QLabel>(editor, "lblTipoPlayer")->text(), c.description);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, ModeTexts,
    ::testing::Values(
        ModeTextCase{{3, 0, 5}, "lblModoReplayBig", "Replay (T0130003 T0130010)", "T0040047: T0130003 T0130010"},
        ModeTextCase{{4, 0, 2}, "lblModoPanelBig", "Panel (T0160002)", "T0040047: T0160002"},
        ModeTextCase{{2, 3, 0}, "lblModoDinBig", "T0100003", ""}));

} // namespace
