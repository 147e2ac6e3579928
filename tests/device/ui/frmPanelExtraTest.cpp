/*
 * Tests the Panel Player extra parameters in two layers: the value lists, the bridge-mode rule and
 * the INVR flag on their own, then the frmPanelExtra dialog that reads and writes them in the
 * [Config] section of the project's Config.txt. Each dialog test writes Config.txt before
 * constructing the dialog and checks the controls straight after construction, so reading happens
 * while the dialog is built. A test then saves or cancels and compares the file. When the dialog
 * saves, existing lines of the seven keys are replaced where they stand and missing ones are added
 * after the section's last entry. The fixture supplies the project folder, control lookup by
 * object name, clicks, and a dialogs stub that scripts modal screens and prompt answers.
 */
#include "device/PanelExtraSettings.h"
#include "device/ui/ParameterDialogFixture.h"
#include "device/ui/frmPanelExtra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

// ---- without a window ----

class PanelExtraLists : public ParameterDialogTest {
protected:
    // Finds the list with this key among panelExtraLists(). An unknown key records a non-fatal
    // failure naming it and returns an empty ParameterList, so the remaining checks still run.
    ParameterList list(const QString& key)
    {
        for (const ParameterList& l : panelExtraLists())
            if (l.key == key)
                return l;
        ADD_FAILURE() << key.toStdString();
        return {};
    }
};

TEST_F(PanelExtraLists, StoredTextSelectsTheEntryThatStoresIt)
{
    // Each case gives a key, the text stored in Config.txt and the entry expected to be selected.
    // PYDL "060" selects entry 9 just like "60", so the text is matched as a number. TAPL "120"
    // selects nothing although it lies between stored values. RSPL entries store 1 to 50, so "50"
    // is entry 49 while "0" and "51" match none.
    const struct {
        const char* key;
        const char* stored;
        int index; // -1: the selection stays on the first entry
    } cases[] = {
        {"PYDL", "60", 9},   {"PYDL", "7", -1},  {"PYDL", "240", 12}, {"PYDL", "0", 0},  {"PYDL", "060", 9},
        {"PYDL", "abc", -1}, {"PYDL", "", -1},   {"TAPL", "240", 12}, {"TAPL", "6", 6},  {"TAPL", "7", -1},
        {"TAPL", "120", -1}, {"RSPL", "50", 49}, {"RSPL", "51", -1},  {"RSPL", "1", 0},  {"RSPL", "0", -1},
        {"RSPL", "-1", -1},  {"OMON", "1", 1},   {"OMON", "2", -1},   {"PYDT", "1", 1},  {"MOMD", "1", 1},
        {"MOMD", "2", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // value_or(-1) turns "no entry stores this text" into -1 so it compares with the table's
        // marker.
        EXPECT_EQ(list(c.key).indexForStoredText(c.stored).value_or(-1), c.index);
    }
}

TEST_F(PanelExtraLists, EntriesShowTheLanguageTextsAndStoreTheirNumbers)
{
    // Entry texts come from the language file in use, while storedValue(i) is the number written
    // back, e.g. RSPL entry 49 stores "50" and TAPL entry 9 stores "30".
    EXPECT_EQ(list("PYDL").entries[0].text, "no delay");
    EXPECT_EQ(list("PYDL").entries[9].text, "one minute");
    EXPECT_EQ(list("PYDL").entries[12].text, "four minutes");
    EXPECT_EQ(list("RSPL").entries[0].text, "once");
    EXPECT_EQ(list("RSPL").entries[49].text, "fifty times");
    EXPECT_EQ(list("OMON").entries[1].text, "1 - inverted");
    EXPECT_EQ(list("RSPL").storedValue(49), "50");
    EXPECT_EQ(list("TAPL").storedValue(9), "30");
}

TEST(BridgeModeRule, ForcesEntryOneAndGivesBackTheRememberedEntry)
{
    // The rule remembers the OMON entry chosen while bridge mode is off. Turning bridge mode on
    // shows entry 1 and disables the list, and turning it off shows the remembered entry again.
    BridgeModeRule rule;
    rule.chooseOmon(0);
    rule.setBridge(true);
    EXPECT_EQ(rule.omonEntry(), 1);
    EXPECT_FALSE(rule.omonEnabled());
    rule.setBridge(false);
    EXPECT_EQ(rule.omonEntry(), 0);
    EXPECT_TRUE(rule.omonEnabled());

    // Loading ends with bridge mode on: the entry shown then (1) is what unchecking gives back.
    BridgeModeRule loaded;
    loaded.chooseOmon(0);
    loaded.setBridge(true);
    // loadingFinished takes the entry shown at that moment as the remembered one, so the earlier
    // choice of 0 is replaced by 1.
    loaded.loadingFinished();
    loaded.setBridge(false);
    EXPECT_EQ(loaded.omonEntry(), 1);
}

TEST(BridgeModeFlag, OnForAnyNumberButZero)
{
    // "01" counts as on, so the text is read as a number. Zero, empty text, words and negative
    // numbers are all off.
    for (const char* on : {"1", "2", "01"})
        EXPECT_TRUE(isBridgeModeOn(on)) << on;
    for (const char* off : {"0", "00", "", "yes", "-1"})
        EXPECT_FALSE(isBridgeModeOn(off)) << off;
}

// ---- the dialog ----

const QStringList kExtraKeys = {"OMON", "INVR", "PYDT", "PYDL", "TAPL", "RSPL", "MOMD"};

class frmPanelExtraTest : public ParameterDialogTest {
protected:
    void SetUp() override
    {
        ParameterDialogTest::SetUp();
        // Every dialog test starts with player type 4 in mode 1, the mode in which the sensor
        // group (picIR) is shown.
        Project.PlayerType = 4;
        Project.PlayerMode = 1;
    }
    static QComboBox* list(QWidget* d, const char* name) { return child<QComboBox>(d, name); }
    static QCheckBox* bridge(QWidget* d) { return child<QCheckBox>(d, "chkPonte"); }
    // The user picks an OMON entry with the keyboard, as with the mouse the list reports the choice.
    static void chooseOmon(QWidget* d, int entry)
    {
        QComboBox* omon = list(d, "cmbOMON");
        // Steps one entry at a time, so each change goes through the combo box like a user choice.
        // The entry must be a valid index of the list.
        while (omon->currentIndex() != entry)
            QTest::keyClick(omon, entry < omon->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
    }
};

TEST_F(frmPanelExtraTest, OpensTranslatedWithTheSensorGroupInInputsMode)
{
    // A file with only the section header leaves every list on its first entry and bridge mode
    // off.
    writeProjectFile("Config.txt", {"[Config]"});
    frmPanelExtra dialog;
    EXPECT_EQ(dialog.windowTitle(), "Panel Player extra parameters");
    EXPECT_EQ(child<QLabel>(&dialog, "lblParametriIR")->text(), "IR sensor");
    EXPECT_EQ(child<QLabel>(&dialog, "lblDescrizione_2")->text(), "Monitor mode"); // MOMD, Tag 93
    EXPECT_EQ(bridge(&dialog)->text(), "Bridge mode (translated)"); // a check box with a Tag is translated too
    EXPECT_TRUE(shown(&dialog, "picIR"));
    EXPECT_FALSE(shown(&dialog, "imgHelp"));
    EXPECT_FALSE(bridge(&dialog)->isChecked());
    EXPECT_TRUE(list(&dialog, "cmbOMON")->isEnabled());
    for (const char* name : {"cmbOMON", "cmbPYDT", "cmbPYDL", "cmbTAPL", "cmbRSPL", "cmbMomd"})
        EXPECT_EQ(list(&dialog, name)->currentIndex(), 0) << name;
}

// One case: the test name, the Config.txt line (nullptr for none), the combo box's object name,
// the entry expected on opening and the line expected after Save.
struct ExtraValueCase {
    const char* name;
    const char* line;    // in Config.txt, nullptr for none
    const char* control;
    int shownIndex;
    const char* written; // the line after Save
};

// Lets gtest print a case by its name alone.
void PrintTo(const ExtraValueCase& c, std::ostream* os) { *os << c.name; }

class ExtraStoredValues : public frmPanelExtraTest, public ::testing::WithParamInterface<ExtraValueCase> {};

TEST_P(ExtraStoredValues, OpenShowsTheEntryAndSaveWritesItsValue)
{
    const ExtraValueCase& c = GetParam();
    // Three lines come before the tested one, so after[3] is where a replaced line must still be.
    QStringList before = {"[Config]", "; panel", "LOUT=14"};
    if (c.line)
        before << c.line;
    writeProjectFile("Config.txt", before);
    frmPanelExtra dialog;
    EXPECT_EQ(list(&dialog, c.control)->currentIndex(), c.shownIndex);
    click(&dialog, "picSave");
    // The file is written with CRLF line ends, hence the split on "\r\n".
    const QStringList after = QString::fromUtf8(projectFile("Config.txt")).split("\r\n");
    EXPECT_EQ(after.mid(0, 3), before.mid(0, 3));
    EXPECT_TRUE(after.contains(c.written)) << after.join(" | ").toStdString();
    if (c.line) {
        EXPECT_EQ(after[3], c.written); // replaced in place
    }
}

// A stored text that matches no entry opens on the first entry, and Save writes that entry's
// value: RSPL=51 shows entry 0 and saves RSPL=1, while PYDL=7 saves PYDL=0. The key is matched in
// any case ("Momd=1") and written back in upper case.
INSTANTIATE_TEST_SUITE_P(
    frmPanelExtra, ExtraStoredValues,
    ::testing::Values(ExtraValueCase{"DelaySixty", "PYDL=60", "cmbPYDL", 9, "PYDL=60"},
                      ExtraValueCase{"DelayMatchesNoEntry", "PYDL=7", "cmbPYDL", 0, "PYDL=0"},
                      ExtraValueCase{"DelayLeadingZero", "PYDL=060", "cmbPYDL", 9, "PYDL=60"},
                      ExtraValueCase{"DelayLetters", "PYDL=abc", "cmbPYDL", 0, "PYDL=0"},
                      ExtraValueCase{"DelayBlank", "PYDL=  ", "cmbPYDL", 0, "PYDL=0"},
                      ExtraValueCase{"DelayMissing", nullptr, "cmbPYDL", 0, "PYDL=0"},
                      ExtraValueCase{"TimeLast", "TAPL=240", "cmbTAPL", 12, "TAPL=240"},
                      ExtraValueCase{"TimeMatchesNoEntry", "TAPL=7", "cmbTAPL", 0, "TAPL=0"},
                      ExtraValueCase{"RepeatsLast", "RSPL=50", "cmbRSPL", 49, "RSPL=50"},
                      ExtraValueCase{"RepeatsTooHigh", "RSPL=51", "cmbRSPL", 0, "RSPL=1"},
                      ExtraValueCase{"RepeatsZero", "RSPL=0", "cmbRSPL", 0, "RSPL=1"},
                      ExtraValueCase{"RepeatsMissing", nullptr, "cmbRSPL", 0, "RSPL=1"},
                      ExtraValueCase{"SensorOne", "PYDT=1", "cmbPYDT", 1, "PYDT=1"},
                      ExtraValueCase{"SensorTwo", "PYDT=2", "cmbPYDT", 0, "PYDT=0"},
                      ExtraValueCase{"OmonOne", "OMON=1", "cmbOMON", 1, "OMON=1"},
                      ExtraValueCase{"OmonTwo", "OMON=2", "cmbOMON", 0, "OMON=0"},
                      ExtraValueCase{"MomdOne", "MOMD=1", "cmbMomd", 1, "MOMD=1"},
                      ExtraValueCase{"MomdKeyInOtherCase", "Momd=1", "cmbMomd", 1, "MOMD=1"},
                      ExtraValueCase{"MomdLetters", "MOMD=x", "cmbMomd", 0, "MOMD=0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(frmPanelExtraTest, SaveWritesEveryKeyInItsOrder)
{
    writeProjectFile("Config.txt", {"[Config]", "LOUT=14", "", "[Next]", "A=1"});
    frmPanelExtra dialog;
    click(&dialog, "lblSave");
    // The missing keys go after LOUT=14 and before the blank line that ends the section, in the
    // order OMON, INVR, PYDT, PYDL, TAPL, RSPL, MOMD. The [Next] section stays as it was.
    EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "LOUT=14", "OMON=0", "INVR=0", "PYDT=0", "PYDL=0", "TAPL=0",
                                                "RSPL=1", "MOMD=0", "", "[Next]", "A=1"}));
}

TEST_F(frmPanelExtraTest, BridgeModeInTheFileLocksOmonOnEntryOneUntilUnchecked)
{
    // INVR=1 shows entry 1 and disables OMON whether the file says 0 or 1. Unchecking keeps 1,
    // because that was the entry when loading finished. Save then writes OMON=1 with INVR=0.
    for (const char* omonLine : {"OMON=0", "OMON=1"}) {
        SCOPED_TRACE(omonLine);
        writeProjectFile("Config.txt", {"[Config]", omonLine, "INVR=1"});
        frmPanelExtra dialog;
        dialog.show();
        EXPECT_TRUE(bridge(&dialog)->isChecked());
        EXPECT_EQ(list(&dialog, "cmbOMON")->currentIndex(), 1);
        EXPECT_FALSE(list(&dialog, "cmbOMON")->isEnabled());
        click(&dialog, "chkPonte");
        EXPECT_FALSE(bridge(&dialog)->isChecked());
        EXPECT_EQ(list(&dialog, "cmbOMON")->currentIndex(), 1); // the entry remembered at the end of loading
        EXPECT_TRUE(list(&dialog, "cmbOMON")->isEnabled());
        click(&dialog, "lblSave");
        EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "OMON=1", "INVR=0", "PYDT=0", "PYDL=0", "TAPL=0",
                                                    "RSPL=1", "MOMD=0"}));
    }
}

TEST_F(frmPanelExtraTest, BridgeModeGivesBackTheEntryChosenBeforeIt)
{
    writeProjectFile("Config.txt", {"[Config]", "OMON=1", "INVR=0"});
    frmPanelExtra dialog;
    dialog.show();
    // The user's choice of 0 before checking bridge mode is what gets remembered. While checked
    // the list shows 1 and Save writes OMON=1 and INVR=1.
    chooseOmon(&dialog, 0);
    click(&dialog, "chkPonte");
    EXPECT_EQ(list(&dialog, "cmbOMON")->currentIndex(), 1);
    EXPECT_FALSE(list(&dialog, "cmbOMON")->isEnabled());
    click(&dialog, "lblSave");
    EXPECT_TRUE(projectFile("Config.txt").startsWith("[Config]\r\nOMON=1\r\nINVR=1\r\n"));

    writeProjectFile("Config.txt", {"[Config]", "OMON=1", "INVR=0"});
    frmPanelExtra again;
    again.show();
    chooseOmon(&again, 0);
    click(&again, "chkPonte");
    // Checking and then unchecking again gives back the user's entry 0 and enables the list.
    click(&again, "chkPonte");
    EXPECT_EQ(list(&again, "cmbOMON")->currentIndex(), 0);
    EXPECT_TRUE(list(&again, "cmbOMON")->isEnabled());
}

TEST_F(frmPanelExtraTest, BridgeModeValuesInTheFile)
{
    const struct {
        const char* line;
        bool on;
    } cases[] = {{"INVR=1", true},   {"INVR=2", true}, {"INVR=0", false},
                 {"INVR=on", false}, {"INVR=", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no INVR");
        writeProjectFile("Config.txt", c.line ? QStringList{"[Config]", c.line} : QStringList{"[Config]"});
        frmPanelExtra dialog;
        EXPECT_EQ(bridge(&dialog)->isChecked(), c.on);
        EXPECT_EQ(list(&dialog, "cmbOMON")->isEnabled(), !c.on);
        click(&dialog, "lblSave");
        EXPECT_TRUE(projectFile("Config.txt").contains(c.on ? "INVR=1\r\n" : "INVR=0\r\n"));
    }
}

TEST_F(frmPanelExtraTest, DefaultsTurnBridgeModeOffAndSelectEveryFirstEntry)
{
    writeProjectFile("Config.txt",
                     {"[Config]", "OMON=0", "INVR=1", "PYDT=1", "PYDL=60", "TAPL=240", "RSPL=50", "MOMD=1"});
    frmPanelExtra dialog;
    // Defaults put every list on its first entry and uncheck bridge mode. The first RSPL entry
    // stores 1, hence RSPL=1.
    click(&dialog, "lblDefaults");
    EXPECT_FALSE(bridge(&dialog)->isChecked());
    EXPECT_TRUE(list(&dialog, "cmbOMON")->isEnabled());
    click(&dialog, "picSave");
    EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "OMON=0", "INVR=0", "PYDT=0", "PYDL=0", "TAPL=0", "RSPL=1",
                                                "MOMD=0"}));
}

TEST_F(frmPanelExtraTest, OtherModesHideTheSensorGroupButSaveItsKeys)
{
    // In modes 2, 4 and 7 picIR is hidden, yet Save still writes every key. PYDL=60 and TAPL=7
    // keep their lines, and TAPL=7 matches no entry, so it is written as TAPL=0.
    for (int mode : {2, 4, 7}) {
        Project.PlayerMode = mode;
        writeProjectFile("Config.txt", {"[Config]", "PYDL=60", "TAPL=7"});
        frmPanelExtra dialog;
        dialog.show();
        EXPECT_FALSE(shown(&dialog, "picIR")) << mode;
        click(&dialog, "lblSave");
        EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "PYDL=60", "TAPL=0", "OMON=0", "INVR=0", "PYDT=0",
                                                    "RSPL=1", "MOMD=0"}));
    }
}

TEST_F(frmPanelExtraTest, CancelWritesNothingAndNoKeyOpensHelp)
{
    writeProjectFile("Config.txt", {"[Config]", "PYDL=60"});
    // Each way closes the dialog without saving.
    const std::function<void(QDialog*)> ways[] = {
        [](QDialog* d) { click(d, "picCancel"); },
        [](QDialog* d) { click(d, "lblCanc"); },
        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
    };
    for (const auto& way : ways) {
        // Hidden first, so the visibility check afterwards shows the dialog brought the editor
        // back.
        editor.hide();
        // openPanelExtra shows the dialog modally, so the steps inside it are given in advance.
        // Defaults and F1 run before each cancel, so the unchanged file also proves defaults were
        // not saved.
        dialogs->onModal([&](QDialog* d) {
            click(d, "lblDefaults");
            QTest::keyClick(d, Qt::Key_F1);
            way(d);
        });
        openPanelExtra(&editor);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "PYDL=60"}));
    }
    // F1 opened nothing, and the stub saw three modal frmPanelExtra screens, one per way.
    EXPECT_TRUE(program.opened().isEmpty());
    EXPECT_EQ(dialogs->modalScreens(), QStringList(3, "frmPanelExtra"));
}

TEST_F(frmPanelExtraTest, SaveShowsTheEditorAgain)
{
    writeProjectFile("Config.txt", {"[Config]"});
    // Saving closes the dialog, shows the editor again and writes the keys.
    dialogs->onModal([](QDialog* d) { click(d, "picSave"); });
    openPanelExtra(&editor);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(projectFile("Config.txt").contains("MOMD=0"));
}

TEST_F(frmPanelExtraTest, MissingConfigTxtIsCreatedOnceAndARemovedOneIsNotWritten)
{
    // The next prompt is answered with Ok.
    dialogs->answer(Answer::Ok);
    frmPanelExtra dialog;
    // Constructing the dialog without Config.txt asks once, creates the file with only the section
    // header and shows the first RSPL entry.
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].title, "Configuration file not found");
    EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]"}));
    EXPECT_EQ(list(&dialog, "cmbRSPL")->currentIndex(), 0);

    // With the file removed while the dialog is open, Save does not create it again. It raises a
    // second prompt instead.
    QFile::remove(program.path("Projects/Shop/Config.txt"));
    dialogs->answer(Answer::Ok);
    click(&dialog, "lblSave");
    EXPECT_FALSE(projectFileExists("Config.txt"));
    EXPECT_EQ(dialogs->prompts().size(), 2) << "the notice, then the file that was not written";
}

} // namespace
