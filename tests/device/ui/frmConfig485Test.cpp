/*
 * These tests cover the serial-port parameter lists and the frmConfig485 dialog that edits them.
 * Each list maps the text stored in Config.txt to one of its entries; text that matches no entry
 * leaves the selection unchanged. The dialog reads Config.txt when it is constructed, and for
 * player type 4 it also reads Use485 from Config.cfg. Defaults selects the factory entries, and
 * Save rewrites each key in place, appends missing keys, and leaves other lines and sections
 * alone. A true first argument selects the RS232 mode, which neither reads nor writes CMAD.
 */
#include "device/ui/ParameterDialogFixture.h"
#include "device/SerialPortSettings.h"
#include "device/ui/frmConfig485.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

// ---- the lists without a window ----

class SerialPortLists : public ParameterDialogTest {
protected:
    // Finds the list by key. An unknown key records a failure and returns an empty list, so the
    // remaining cases still run.
    ParameterList list(const QString& key)
    {
        for (const ParameterList& l : serialPortLists())
            if (l.key == key)
                return l;
        ADD_FAILURE() << key.toStdString();
        return {};
    }
};

// Stored text must be the exact decimal number of an entry. CMDB's entries store 7 and 8, so "1"
// is not taken as an index. Leading zeros pass ("03" gives 3). A sign, a decimal point, inner
// spaces, letters, blank text and a number too large to fit all fail. For CMAD, CMDR and CMI3, the
// index equals the value.
TEST_F(SerialPortLists, StoredTextSelectsTheEntryThatStoresIt)
{
    const struct {
        const char* key;
        const char* stored;
        int index; // -1: the selection stays
    } cases[] = {
        {"CMDB", "8", 1},   {"CMDB", "7", 0},   {"CMDB", "6", -1},  {"CMDB", "1", -1},  {"CMDB", "0", -1},
        {"CMSB", "2", 1},   {"CMSB", "1", 0},   {"CMSB", "0", -1},  {"CMSB", "3", -1},  {"CMBR", "3", 3},
        {"CMBR", "9", -1},  {"CMBR", "03", 3},  {"CMBR", "-1", -1}, {"CMBR", "+3", -1}, {"CMBR", "3.0", -1},
        {"CMBR", "abc", -1}, {"CMBR", "", -1},  {"CMBR", "3 3", -1}, {"CMAD", "64", 64}, {"CMAD", "65", -1},
        {"CMAD", "0", 0},   {"CMDR", "15", 15}, {"CMDR", "16", -1}, {"CMI3", "5", 5},   {"CMI3", "6", -1},
        {"ORI3", "2", -1},  {"CMBR", "99999999999999999999", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        const auto index = list(c.key).indexForStoredText(c.stored);
        // No selection is compared as -1.
        EXPECT_EQ(index.value_or(-1), c.index);
    }
}

TEST_F(SerialPortLists, EntriesCarryTheirNumbersAndTheLanguageTexts)
{
    EXPECT_EQ(list("CMDB").storedValue(1), "8");
    EXPECT_EQ(list("CMSB").storedValue(1), "2");
    // CMAD holds 65 entries, 0 to 64. Its default entry is the one showing "31", not the first.
    EXPECT_EQ(list("CMAD").entries.size(), 65);
    EXPECT_EQ(list("CMAD").entries[list("CMAD").defaultIndex].text, "31");
    EXPECT_EQ(list("CMCK").entries[1].text, "1 - Checksum on");
    EXPECT_EQ(list("CMCL").entries[0].text, "0 - CR LF off");
    EXPECT_EQ(list("CMPR").entries[2].text, "2 - odd");
    EXPECT_EQ(list("CMDR").entries[0].text, "0 - min 4 ms");
    EXPECT_EQ(list("CMDR").entries[1].text, "1 - delay 10 ms");
    EXPECT_EQ(list("CMDR").entries[15].text, "15 - delay 150 ms");
    EXPECT_EQ(list("CMI3").entries[0].text, "0 - in0");
    EXPECT_EQ(list("CMI3").entries[5].text, "5 - in5");
    EXPECT_EQ(list("ORI3").entries[1].text, "1 - out1");
}

// ---- the dialog ----

const QStringList kSerialKeys = {"CMAD", "CMCK", "CMCL", "CMBR", "CMPR", "CMSB", "CMDB", "CMDR", "CMI3", "ORI3"};

class frmConfig485Test : public ParameterDialogTest {
protected:
    void SetUp() override
    {
        ParameterDialogTest::SetUp();
        // Player type 2, configuration 3: the RS-485 setup, shown without the wiring notice.
        Project.PlayerType = 2; // Din, configuration 3: RS-485, no notice
        Project.PlayerConfig = 3;
    }
    // Reads the current text of the combo box named "cmb" followed by the key.
    static QString selected(QWidget* d, const QString& key) { return child<QComboBox>(d, "cmb" + key)->currentText(); }
    static QStringList selection(QWidget* d)
    {
        QStringList texts;
        for (const QString& key : kSerialKeys)
            texts << selected(d, key);
        return texts;
    }
    // Checks that the last prompt is the RS-485 wiring notice with its title, text and OK caption.
    void expectNotice()
    {
        ASSERT_FALSE(dialogs->prompts().isEmpty());
        const Prompt& p = dialogs->prompts().last();
        EXPECT_EQ(p.kind, Prompt::Kind::Notice);
        EXPECT_EQ(p.title, "Attention");
        EXPECT_EQ(p.text, "Check the RS-485 wiring");
        EXPECT_EQ(p.okText, "OK");
    }
};

// With no serial keys in Config.txt, each box opens on its first entry. Defaults then gives the
// factory values, where CMI3's entry 4 has an empty label. picSave appends all ten keys after the
// existing LOUT line.
TEST_F(frmConfig485Test, NewProjectOpensOnTheFirstEntriesAndDefaultsGiveTheFactorySettings)
{
    writeProjectFile("Config.txt", {"[Config]", "LOUT=14"});
    frmConfig485 dialog(false, "Din Player 3");
    EXPECT_EQ(selection(&dialog), (QStringList{"64", "0 - Checksum off", "0 - CR LF off", "0 - 1200 bps", "0 - none",
                                               "1 - 1 StopBits", "7 - 7 Bits", "0 - min 4 ms", "0 - in0", "0 - out0"}));
    click(&dialog, "lblDefaults");
    EXPECT_EQ(selection(&dialog), (QStringList{"31", "1 - Checksum on", "0 - CR LF off", "3 - 9600 bps", "0 - none",
                                               "1 - 1 StopBits", "8 - 8 Bits", "0 - min 4 ms", "4 - ", "0 - out0"}));
    click(&dialog, "picSave");
    EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "LOUT=14", "CMAD=31", "CMCK=1", "CMCL=0", "CMBR=3", "CMPR=0",
                                                "CMSB=1", "CMDB=8", "CMDR=0", "CMI3=4", "ORI3=0"}));
}

struct StoredValueCase {
    const char* name;
    // The value is placed at index 3 of the file, right after the unknown XTRA line.
    const char* line;     // the key's line in Config.txt, nullptr for none
    const char* key;
    const char* shown;    // the entry the dialog opens with
    const char* written;  // the line after Save
};

// Gives each parameterised case its name in gtest's failure output.
void PrintTo(const StoredValueCase& c, std::ostream* os) { *os << c.name; }

class SerialStoredValues : public frmConfig485Test, public ::testing::WithParamInterface<StoredValueCase> {};

// The file holds a comment, a lower-case [config] head, an unknown key and optionally the key's
// line. After them come a blank line and an [Other] section with its own CMBR. Only the first
// section is read and rewritten.
TEST_P(SerialStoredValues, OpenShowsTheEntryAndSaveWritesItsValueInPlace)
{
    const StoredValueCase& c = GetParam();
    QStringList before = {"; serial port", "[config]", "XTRA=keep me"};
    if (c.line)
        before << c.line;
    before << "" << "[Other]" << "CMBR=2";
    writeProjectFile("Config.txt", before);

    frmConfig485 dialog(false, "-");
    EXPECT_EQ(selected(&dialog, c.key), c.shown);
    click(&dialog, "lblSave");

    const QString written = QString::fromUtf8(projectFile("Config.txt"));
    const QStringList after = written.split("\r\n");
    // An existing line must be rewritten at index 3. A missing one may be appended anywhere from
    // index 3 on.
    const int at = c.line ? 3 : after.indexOf(QString(c.written));
    ASSERT_GE(at, 3) << written.toStdString();
    EXPECT_EQ(after[at], c.written);
    EXPECT_EQ(after.mid(0, 3), before.mid(0, 3));       // comment, section head, unknown key kept
    // The last element is empty because the file ends with CRLF.
    EXPECT_EQ(after.mid(after.size() - 4), (QStringList{"", "[Other]", "CMBR=2", ""})); // other section untouched
}

// Text that matches no entry opens on the first entry, and Save writes that entry's value. A key
// written in another case is found and rewritten with its upper-case name (cmbr=1 becomes CMBR=1).
INSTANTIATE_TEST_SUITE_P(
    frmConfig485, SerialStoredValues,
    ::testing::Values(
        StoredValueCase{"SpeedOutOfRange", "CMBR=9", "CMBR", "0 - 1200 bps", "CMBR=0"},
        StoredValueCase{"SpeedValid", "CMBR=2", "CMBR", "2 - 4800 bps", "CMBR=2"},
        StoredValueCase{"SpeedLeadingZeros", "CMBR=003", "CMBR", "3 - 9600 bps", "CMBR=3"},
        StoredValueCase{"SpeedLetters", "CMBR=fast", "CMBR", "0 - 1200 bps", "CMBR=0"},
        StoredValueCase{"SpeedBlank", "CMBR=   ", "CMBR", "0 - 1200 bps", "CMBR=0"},
        StoredValueCase{"SpeedNegative", "CMBR=-1", "CMBR", "0 - 1200 bps", "CMBR=0"},
        StoredValueCase{"SpeedDecimal", "CMBR=3.5", "CMBR", "0 - 1200 bps", "CMBR=0"},
        StoredValueCase{"SpeedMissing", nullptr, "CMBR", "0 - 1200 bps", "CMBR=0"},
        StoredValueCase{"SpeedKeyInOtherCase", "cmbr=1", "CMBR", "1 - 2400 bps", "CMBR=1"},
        StoredValueCase{"DataBitsEight", "CMDB=8", "CMDB", "8 - 8 Bits", "CMDB=8"},
        StoredValueCase{"DataBitsSeven", "CMDB=7", "CMDB", "7 - 7 Bits", "CMDB=7"},
        StoredValueCase{"DataBitsSix", "CMDB=6", "CMDB", "7 - 7 Bits", "CMDB=7"},
        StoredValueCase{"DataBitsAsIndex", "CMDB=1", "CMDB", "7 - 7 Bits", "CMDB=7"},
        StoredValueCase{"StopBitsTwo", "CMSB=2", "CMSB", "2 - 2 StopBits", "CMSB=2"},
        StoredValueCase{"StopBitsZero", "CMSB=0", "CMSB", "1 - 1 StopBits", "CMSB=1"},
        StoredValueCase{"StopBitsThree", "CMSB=3", "CMSB", "1 - 1 StopBits", "CMSB=1"},
        StoredValueCase{"AddressLast", "CMAD=64", "CMAD", "64", "CMAD=64"},
        StoredValueCase{"AddressZero", "CMAD=0", "CMAD", "0", "CMAD=0"},
        StoredValueCase{"AddressTooHigh", "CMAD=65", "CMAD", "64", "CMAD=64"},
        StoredValueCase{"AddressMissing", nullptr, "CMAD", "64", "CMAD=64"},
        StoredValueCase{"DelayLast", "CMDR=15", "CMDR", "15 - delay 150 ms", "CMDR=15"},
        StoredValueCase{"DelayTooHigh", "CMDR=16", "CMDR", "0 - min 4 ms", "CMDR=0"},
        StoredValueCase{"ChecksumTwo", "CMCK=2", "CMCK", "0 - Checksum off", "CMCK=0"},
        StoredValueCase{"ParityLast", "CMPR=2", "CMPR", "2 - odd", "CMPR=2"},
        StoredValueCase{"RelayInputLast", "CMI3=5", "CMI3", "5 - in5", "CMI3=5"},
        StoredValueCase{"RelayInputTooHigh", "CMI3=6", "CMI3", "0 - in0", "CMI3=0"},
        StoredValueCase{"RelayOutputOne", "ORI3=1", "ORI3", "1 - out1", "ORI3=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Captions come from the language texts. lblCanc has no text for its code, so it keeps its
// built-in caption. The RS-485 layout shows the address box and hides the relay, second-page and
// Use485 panels.
TEST_F(frmConfig485Test, Rs485ModeTranslatesAndShowsTheEditorsDescription)
{
    writeProjectFile("Config.txt", {"[Config]"});
    frmConfig485 dialog(false, "Din Player 3");
    EXPECT_EQ(dialog.windowTitle(), "RS485 setup");
    EXPECT_EQ(child<QLabel>(&dialog, "lblFunzionamento")->text(), "Din Player 3");
    EXPECT_EQ(child<QLabel>(&dialog, "lblDescrizione_4")->text(), "Line speed");
    EXPECT_EQ(child<QLabel>(&dialog, "lblDescrizione_4")->property("Index").toInt(), 4);
    EXPECT_EQ(child<QLabel>(&dialog, "lblSave")->text(), "Save it");
    EXPECT_EQ(child<QLabel>(&dialog, "lblCanc")->text(), "Cancel"); // no text for its code: built-in caption
    EXPECT_TRUE(shown(&dialog, "cmbCMAD"));
    EXPECT_TRUE(shown(&dialog, "picContenitore"));
    EXPECT_FALSE(shown(&dialog, "picRele"));
    EXPECT_FALSE(shown(&dialog, "picPagina2"));
    EXPECT_FALSE(shown(&dialog, "picUse485"));
    EXPECT_TRUE(shown(&dialog, "picHelp"));
}

TEST_F(frmConfig485Test, Rs232ModeNeitherReadsNorWritesTheAddress)
{
    Project.PlayerType = 3;
    Project.PlayerMode = 4;
    writeProjectFile("Config.txt", {"[Config]", "CMAD=7", "CMBR=1"});
    // Player type 3, mode 4, in RS232 mode.
    frmConfig485 dialog(true, "Replay (Playlist)");
    EXPECT_EQ(dialog.windowTitle(), "RS232 setup");
    EXPECT_FALSE(shown(&dialog, "cmbCMAD"));
    EXPECT_FALSE(shown(&dialog, "lblCMAD"));
    EXPECT_FALSE(shown(&dialog, "lblDescrizione_1"));
    // CMAD=7 in the file is not read, so the box stays on its first entry.
    EXPECT_EQ(selected(&dialog, "CMAD"), "64"); // not read
    click(&dialog, "lblDefaults");              // would give 31
    click(&dialog, "lblSave");
    // CMAD=7 survives untouched, and CMBR is rewritten in place with the default 3. The remaining
    // keys are appended in key order.
    EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "CMAD=7", "CMBR=3", "CMCK=1", "CMCL=0", "CMPR=0", "CMSB=1",
                                                "CMDB=8", "CMDR=0", "CMI3=4", "ORI3=0"}));

    writeProjectFile("Config.txt", {"[Config]"});
    frmConfig485 again(true, "-");
    click(&again, "lblSave");
    EXPECT_FALSE(projectFile("Config.txt").contains("CMAD")); // no address line is added either
}

// Replay, player type 3, mode 1, opens with the second-page switch shown and the relay panel
// hidden. imgPagina2 is clicked twice, then lblCambiaPagina once. Each click swaps picRele and
// picContenitore, so the repeat shows that each click toggles rather than sets.
TEST_F(frmConfig485Test, ReplayPageSwitchShowsAndHidesTheSecondPage)
{
    Project.PlayerType = 3;
    Project.PlayerMode = 1;
    writeProjectFile("Config.txt", {"[Config]", "CMI3=2"});
    dialogs->onModal([](QDialog* d) {
        EXPECT_TRUE(shown(d, "picPagina2"));
        EXPECT_FALSE(shown(d, "picRele"));
        for (const char* control : {"imgPagina2", "imgPagina2", "lblCambiaPagina"}) {
            const bool wasShown = shown(d, "picRele");
            click(d, control);
            EXPECT_EQ(shown(d, "picRele"), !wasShown) << control;
            EXPECT_EQ(shown(d, "picContenitore"), wasShown) << control;
        }
        EXPECT_EQ(selected(d, "CMI3"), "2 - ");
        click(d, "picSave");
    });
    openSerialSettings(&editor, true, "Replay");
    // CMI3 is rewritten in place, and the appended keys end with ORI3.
    EXPECT_TRUE(projectFile("Config.txt").startsWith("[Config]\r\nCMI3=2\r\n"));
    EXPECT_TRUE(projectFile("Config.txt").endsWith("ORI3=0\r\n"));
}

TEST_F(frmConfig485Test, OtherPlayersNeverShowTheSecondPageButStillSaveIt)
{
    // Player types 2 and 4 hide both second-page panels yet still save CMI3 and ORI3 in place.
    // Only type 4 shows the notice, so only that pass queues an Ok.
    for (int type : {2, 4}) {
        Project.PlayerType = type;
        writeProjectFile("Config.txt", {"[Config]", "CMI3=3", "ORI3=1"});
        writeProjectFile("Config.cfg", {"[CONFIG]", "PlayerType=4"});
        if (type == 4)
            dialogs->answer(Answer::Ok);
        frmConfig485 dialog(false, "-");
        dialog.show();
        EXPECT_FALSE(shown(&dialog, "picPagina2"));
        EXPECT_FALSE(shown(&dialog, "picRele"));
        click(&dialog, "picSave");
        EXPECT_TRUE(projectFile("Config.txt").startsWith("[Config]\r\nCMI3=3\r\nORI3=1\r\n")) << type;
    }
}

// The panel, player type 4, shows the wiring notice at every opening: one prompt after the first
// opening, two after the second. Cancel keeps Project.Use485 as read from Config.cfg. Unticking
// and saving writes Use485=0 in place.
TEST_F(frmConfig485Test, PanelShowsTheNoticeAtEveryOpeningAndSavesUse485)
{
    Project.PlayerType = 4;
    Project.PlayerMode = 1;
    writeProjectFile("Config.txt", {"[Config]"});
    writeProjectFile("Config.cfg", {"[CONFIG]", "ProjectName=Shop", "Analyzer=0", "Use485=1"});

    dialogs->answer(Answer::Ok).onModal([](QDialog* d) {
        EXPECT_TRUE(shown(d, "picUse485"));
        EXPECT_TRUE(child<QCheckBox>(d, "chkUse485")->isChecked());
        EXPECT_EQ(child<QLabel>(d, "lblDescrizione_0")->text(), "Use the RS-485 line");
        click(d, "lblCanc");
    });
    openSerialSettings(&editor, false, "Panel (Inputs)");
    expectNotice();
    EXPECT_TRUE(Project.Use485);
    EXPECT_EQ(dialogs->prompts().size(), 1);

    dialogs->answer(Answer::Ok).onModal([](QDialog* d) {
        click(d, "chkUse485");
        click(d, "lblSave");
    });
    openSerialSettings(&editor, false, "Panel (Inputs)");
    EXPECT_EQ(dialogs->prompts().size(), 2);
    expectNotice();
    EXPECT_FALSE(Project.Use485);
    EXPECT_EQ(projectFile("Config.cfg"), lines({"[CONFIG]", "ProjectName=Shop", "Analyzer=0", "Use485=0"}));
}

TEST_F(frmConfig485Test, PanelFlagFollowsConfigCfgAtOpening)
{
    Project.PlayerType = 4;
    writeProjectFile("Config.txt", {"[Config]"});
    const struct {
        const char* line;
        bool on;
    } cases[] = {{"Use485=1", true}, {"Use485=01", true}, {"Use485=0", false}, {"Use485=2", false},
                 {"Use485=yes", false}, {"Use485=", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no Use485");
        writeProjectFile("config.cfg", c.line ? QStringList{"[CONFIG]", c.line} : QStringList{"[CONFIG]"});
        // Presets the opposite value, so a match proves the flag was read at construction.
        Project.Use485 = !c.on; // the flag is cleared and read afresh
        dialogs->answer(Answer::Ok);
        frmConfig485 dialog(false, "-");
        EXPECT_EQ(Project.Use485, c.on);
        EXPECT_EQ(child<QCheckBox>(&dialog, "chkUse485")->isChecked(), c.on);
    }
}

// Clicking the check box's label ticks it, and Defaults leaves it alone. Save appends Use485=1 at
// the end of [CONFIG] and sets Project.Use485.
TEST_F(frmConfig485Test, PanelSaveAddsUse485ToAProjectFileWithoutIt)
{
    Project.PlayerType = 4;
    writeProjectFile("Config.txt", {"[Config]"});
    writeProjectFile("Config.cfg", {"[CONFIG]", "ProjectName=Shop", "PlayerMode=4"});
    dialogs->answer(Answer::Ok);
    frmConfig485 dialog(false, "-");
    click(&dialog, "lblDescrizione_0"); // the check box's own label ticks it
    EXPECT_TRUE(child<QCheckBox>(&dialog, "chkUse485")->isChecked());
    click(&dialog, "lblDefaults"); // Defaults leave Use485 alone
    EXPECT_TRUE(child<QCheckBox>(&dialog, "chkUse485")->isChecked());
    click(&dialog, "picSave");
    EXPECT_EQ(projectFile("Config.cfg"), lines({"[CONFIG]", "ProjectName=Shop", "PlayerMode=4", "Use485=1"}));
    EXPECT_TRUE(Project.Use485);
}

TEST_F(frmConfig485Test, EveryDescriptionLabelTogglesUse485)
{
    Project.PlayerType = 4;
    writeProjectFile("Config.txt", {"[Config]"});
    writeProjectFile("Config.cfg", {"[CONFIG]"});
    dialogs->answer(Answer::Ok);
    frmConfig485 dialog(false, "-");
    auto* check = child<QCheckBox>(&dialog, "chkUse485");
    dialog.show();
    // Label 4 is clicked twice, so the test proves each click flips the box rather than setting
    // it.
    for (int index : {4, 4, 1}) {
        const bool before = check->isChecked();
        click(&dialog, QString("lblDescrizione_%1").arg(index));
        EXPECT_NE(check->isChecked(), before) << index;
    }
}

// For player type 3, Config.cfg is neither read nor written. Project.Use485 stays true although
// the file says 0, and no notice is shown.
TEST_F(frmConfig485Test, OtherPlayersLeaveConfigCfgAndTheFlagAlone)
{
    Project.PlayerType = 3;
    Project.Use485 = true;
    writeProjectFile("Config.txt", {"[Config]"});
    writeProjectFile("Config.cfg", {"[CONFIG]", "Use485=0"});
    frmConfig485 dialog(true, "-");
    click(&dialog, "lblDescrizione_2");
    click(&dialog, "lblSave");
    EXPECT_TRUE(dialogs->prompts().isEmpty()); // no notice
    EXPECT_EQ(projectFile("Config.cfg"), lines({"[CONFIG]", "Use485=0"}));
    EXPECT_TRUE(Project.Use485);
}

// Each way of closing runs after Defaults, yet the file keeps CMBR=1 and the editor is shown
// again. The test expects four modal openings, one per way.
TEST_F(frmConfig485Test, CancelAndTheCloseBoxWriteNothingAndShowTheEditorAgain)
{
    writeProjectFile("Config.txt", {"[Config]", "CMBR=1"});
    const auto ways = waysToCancel();
    for (const auto& way : ways) {
        editor.hide();
        dialogs->onModal([&](QDialog* d) {
            click(d, "lblDefaults");
            way(d);
        });
        openSerialSettings(&editor, false, "-");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "CMBR=1"}));
    }
    EXPECT_EQ(dialogs->modalScreens(), QStringList(4, "frmConfig485"));
}

TEST_F(frmConfig485Test, EnterSaves)
{
    writeProjectFile("Config.txt", {"[Config]"});
    dialogs->onModal([](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
    openSerialSettings(&editor, false, "-");
    // Return triggers Save: the file gains the serial keys.
    EXPECT_NE(projectFile("Config.txt"), lines({"[Config]"}));
}

TEST_F(frmConfig485Test, SaveShowsTheEditorAgain)
{
    writeProjectFile("Config.txt", {"[Config]"});
    dialogs->onModal([](QDialog* d) { click(d, "lblSave"); });
    openSerialSettings(&editor, false, "-");
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(frmConfig485Test, F1AndTheHelpButtonOpenTheHelpDocument)
{
    writeProjectFile("Config.txt", {"[Config]"});
    dialogs->onModal([](QDialog* d) {
        QTest::keyClick(d, Qt::Key_F1);
        click(d, "picHelp");
        EXPECT_TRUE(d->isVisible());
        click(d, "lblCanc");
    });
    openSerialSettings(&editor, false, "-");
    // F1 and picHelp each open the same guide, and the dialog stays open after both.
    EXPECT_EQ(program.opened(), QStringList(2, program.path("Help/Guide.html")));
}

// Without Config.txt, construction shows one warning and creates the file with only a [Config]
// head. Save then writes the first entry of every list, not the factory defaults.
TEST_F(frmConfig485Test, MissingConfigTxtIsCreatedWithOneWarningAndThenSaved)
{
    dialogs->answer(Answer::Ok);
    frmConfig485 dialog(false, "-");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].text, "Unable to find configuration file.File will be created");
    EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]"}));
    EXPECT_EQ(selected(&dialog, "CMAD"), "64");
    click(&dialog, "lblSave");
    EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "CMAD=64", "CMCK=0", "CMCL=0", "CMBR=0", "CMPR=0", "CMSB=1",
                                                "CMDB=7", "CMDR=0", "CMI3=0", "ORI3=0"}));
}

// Files removed after construction are not recreated by Save. The second prompt names Config.txt;
// Config.cfg gets no prompt of its own.
TEST_F(frmConfig485Test, FilesRemovedWhileTheDialogIsOpenAreNotWritten)
{
    Project.PlayerType = 4;
    writeProjectFile("Config.txt", {"[Config]"});
    writeProjectFile("Config.cfg", {"[CONFIG]"});
    dialogs->answer(Answer::Ok);
    frmConfig485 dialog(false, "-");
    QFile::remove(program.path("Projects/Shop/Config.txt"));
    QFile::remove(program.path("Projects/Shop/Config.cfg"));
    dialogs->answer(Answer::Ok);
    click(&dialog, "lblSave");
    EXPECT_FALSE(projectFileExists("Config.txt"));
    EXPECT_FALSE(projectFileExists("Config.cfg"));
    ASSERT_EQ(dialogs->prompts().size(), 2) << "the notice, then the file that was not written";
    EXPECT_TRUE(dialogs->prompts()[1].text.endsWith("Config.txt"));
}

// CONFIG.TXT is read and written back under its own name, with no second Config.txt. The existing
// CMBR line stays first, and CMAD is appended after it.
TEST_F(frmConfig485Test, FindsTheParameterFileWhateverTheCaseOfItsName)
{
    writeProjectFile("CONFIG.TXT", {"[CONFIG]", "CMBR=2"});
    frmConfig485 dialog(false, "-");
    EXPECT_EQ(selected(&dialog, "CMBR"), "2 - 4800 bps");
    click(&dialog, "lblSave");
    EXPECT_EQ(QDir(program.path("Projects/Shop")).entryList(QDir::Files), QStringList{"CONFIG.TXT"});
    EXPECT_TRUE(projectFile("CONFIG.TXT").startsWith("[CONFIG]\r\nCMBR=2\r\nCMAD=64\r\n"));
}

} // namespace
