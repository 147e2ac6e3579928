/*
 * Tests the fade-time dialog frmTempiFade and the helpers behind it. The helpers cover the level
 * texts of the three mix sliders (LMP3 in percent, LLIN and LLI2 in dB), reading a level from
 * text, normalising the second boxes to 1 to 30, and the key filter of those boxes. Dialog tests
 * write Config.txt, construct the dialog, compare what screen() collects and check the lines Save
 * writes in fadeSaveOrder(). Tests that type into boxes first make the dialog the active window,
 * since key and focus events need it.
 */
#include "device/DeviceParameters.h"
#include "device/FadeSettings.h"
#include "device/ui/ParameterDialogFixture.h"
#include "device/ui/frmTempiFade.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// ---- without a window ----

TEST(MixLevelTexts, FollowTheTwoTables)
{
    // Each table is indexed by slider position 0 to 20, and position 14 is the default "0 dB" and
    // "100%".
    const char* const db[] = {"OFF",   "-55 dB", "-35 dB", "-28 dB", "-23 dB", "-20 dB", "-17 dB",
                              "-14 dB", "-12 dB", "-10 dB", "-8 dB",  "-6 dB",  "-4 dB",  "-2 dB",
                              "0 dB",  "+2 dB",  "+4 dB",  "+6 dB",  "+8 dB",  "+10 dB", "+12 dB"};
    const char* const percent[] = {"OFF", "2%",  "5%",   "9%",   "14%",  "20%",  "26%",  "33%",  "40%",  "48%", "56%",
                                   "66%", "77%", "88%", "100%", "112%", "128%", "144%", "161%", "178%", "200%"};
    for (int position = 0; position <= 20; ++position) {
        EXPECT_EQ(VolumeText(position), db[position]) << position;
        EXPECT_EQ(spotLevelText(position), percent[position]) << position;
    }
    // A position outside 0 to 20 shows "OFF", the same as position 0.
    for (int outside : {-1, 21, 100}) {
        EXPECT_EQ(VolumeText(outside), "OFF");
        EXPECT_EQ(spotLevelText(outside), "OFF");
    }
}

TEST(MixLevelFromText, TakesWholeNumbersFromZeroToTwenty)
{
    const struct {
        const char* text;
        int level; // -1: the slider keeps its position
    } cases[] = {{"0", 0}, {"20", 20}, {"07", 7}, {"25", -1}, {"21", -1}, {"-1", -1},
                 {"1.5", -1}, {"abc", -1}, {"", -1}, {"1 4", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(mixLevelFromText(c.text).value_or(-1), c.level) << c.text;
}

TEST(TimeBoxRules, NormaliseToOneToThirtySeconds)
{
    const struct {
        const char* text;
        const char* normalised;
    } cases[] = {{"45", "30"}, {"31", "30"}, {"30", "30"}, {"1", "1"},  {"0", "1"},   {"00", "1"},
                 {"", "1"},    {"ab", "1"}, {"-3", "1"},  {"2.5", "1"}, {"05", "5"}, {"99999999999999", "30"}};
    for (const auto& c : cases)
        EXPECT_EQ(normalisedSeconds(c.text), c.normalised) << c.text;

    // The step is added and the result kept in 1 to 30. Empty text counts as 1, so "" stepped up
    // gives "2".
    EXPECT_EQ(steppedSeconds("5", 1), "6");
    EXPECT_EQ(steppedSeconds("5", -1), "4");
    EXPECT_EQ(steppedSeconds("30", 1), "30");
    EXPECT_EQ(steppedSeconds("1", -1), "1");
    EXPECT_EQ(steppedSeconds("", 1), "2");
}

TEST(TimeBoxRules, KeyFilterPassesDigitsAndControlKeysOnly)
{
    const struct {
        const char* typed;
        TimeBoxKey outcome;
    } cases[] = {
        {"5", TimeBoxKey::Pass},       {"0", TimeBoxKey::Pass},    {"\b", TimeBoxKey::Pass},
        {"\t", TimeBoxKey::Pass},      {"", TimeBoxKey::Pass},     {"\x7f", TimeBoxKey::Pass},
        {"\r", TimeBoxKey::Normalise}, {"a", TimeBoxKey::Swallow}, {" ", TimeBoxKey::Swallow},
        {"-", TimeBoxKey::Swallow},    {".", TimeBoxKey::Swallow}, {"\x1b", TimeBoxKey::Swallow},
        {"\x16", TimeBoxKey::Swallow}, {"1a", TimeBoxKey::Swallow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeBoxKey(c.typed), c.outcome) << int(c.typed[0]);
}

// ---- the dialog ----

class frmTempiFadeTest : public ParameterDialogTest {
protected:
    void SetUp() override
    {
        ParameterDialogTest::SetUp();
        Project.PlayerType = 4;
        Project.PlayerMode = 4;
    }
    // Controls are found by a prefix or suffix around the key: "sli", "lbl..._DB" and "txt".
    static QSlider* slider(QWidget* d, const QString& key) { return child<QSlider>(d, "sli" + key); }
    static QString levelText(QWidget* d, const QString& key) { return child<QLabel>(d, "lbl" + key + "_DB")->text(); }
    static QLineEdit* box(QWidget* d, const QString& key) { return child<QLineEdit>(d, "txt" + key); }
    static QComboBox* tavc(QWidget* d) { return child<QComboBox>(d, "cmbTAVC"); }
    // What the user sees: the three level texts, the three times and the TAVC entry.
    static QStringList screen(QWidget* d)
    {
        return {levelText(d, "LMP3"), levelText(d, "LLIN"), levelText(d, "LLI2"), box(d, "TFOU")->text(),
                box(d, "TFIN")->text(), box(d, "TADU")->text(), QString::number(tavc(d)->currentIndex())};
    }
    static void activate(QDialog* d)
    {
        // Shows the dialog and waits until it is active, so key presses and focus changes reach
        // the boxes. The ASSERT returns only from this helper.
        d->show();
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    }
    static void retype(QLineEdit* b, const QString& text)
    {
        // Clearing with a selection and Backspace, then typing key by key, sends everything
        // through the box's key filter.
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, text);
    }
};

TEST_F(frmTempiFadeTest, ProjectWithoutTheKeysOpensOnTheValuesBeforeReading)
{
    writeProjectFile("Config.txt", {"[Config]", "LOUT=3"});
    frmTempiFade dialog;
    // Without the keys, every slider sits at 14, every box reads 1 and TAVC is on its first entry.
    EXPECT_EQ(screen(&dialog), (QStringList{"100%", "0 dB", "0 dB", "1", "1", "1", "0"}));
    for (const char* key : {"LMP3", "LLIN", "LLI2"})
        EXPECT_EQ(slider(&dialog, key)->value(), 14);
    EXPECT_EQ(dialog.windowTitle(), "Fade times");
    EXPECT_EQ(child<QLabel>(&dialog, "lblTFOU")->text(), "Fade out");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(child<QLabel>(&dialog, QString("lblMillisecondi_%1").arg(i))->text(), "sec");
    EXPECT_EQ(tavc(&dialog)->itemText(0), "0 - off");
    EXPECT_EQ(tavc(&dialog)->itemText(1), "1 - 2/10 tenths");
    EXPECT_EQ(tavc(&dialog)->itemText(4), "4 - 8 sec");
    // The boxes take two characters at most. The level sliders run up to 20 and a page step is
    // four positions.
    EXPECT_EQ(box(&dialog, "TFOU")->maxLength(), 2);
    EXPECT_EQ(slider(&dialog, "LLIN")->pageStep(), 4);
    EXPECT_EQ(slider(&dialog, "LLIN")->maximum(), 20);
}

// The levels are named by what they set, the graph's axis by the language file.
TEST_F(frmTempiFadeTest, LevelsAndTheTimeAxisAreNamedInTheLanguageInUse)
{
    writeProjectFile("Config.txt", {"[Config]"});
    frmTempiFade dialog;
    const QStringList headings = {child<QLabel>(&dialog, "lblKeyLMP3")->text(),
                                  child<QLabel>(&dialog, "lblKeyLLIN")->text(),
                                  child<QLabel>(&dialog, "lblKeyLLI2")->text()};
    EXPECT_EQ(headings, (QStringList{"spot", "line in", "line in 2"}));
    EXPECT_EQ(child<QLabel>(&dialog, "lblTime")->text(), "time axis");
}

struct FadeReadCase {
    const char* name;
    QStringList entries;   // after [Config]
    QStringList shown;     // LMP3, LLIN, LLI2 texts, TFOU, TFIN, TADU, TAVC entry
    QStringList written;   // LMP3, LLIN, LLI2, TAVC, TFOU, TFIN, TADU values after Save
};

void PrintTo(const FadeReadCase& c, std::ostream* os) { *os << c.name; }

class FadeStoredValues : public frmTempiFadeTest, public ::testing::WithParamInterface<FadeReadCase> {};

TEST_P(FadeStoredValues, OpenShowsTheValuesAndSaveWritesThemBack)
{
    const FadeReadCase& c = GetParam();
    writeProjectFile("Config.txt", QStringList{"[Config]"} + c.entries);
    frmTempiFade dialog;
    EXPECT_EQ(screen(&dialog), c.shown);
    click(&dialog, "lblSave");
    // written[i] belongs to fadeSaveOrder()[i]: LMP3, LLIN, LLI2, TAVC, TFOU, TFIN, TADU.
    const QStringList keys = fadeSaveOrder();
    const QStringList after = QString::fromUtf8(projectFile("Config.txt")).split("\r\n");
    for (int i = 0; i < keys.size(); ++i) {
        const QString line = keys[i] + "=" + c.written[i];
        EXPECT_TRUE(after.contains(line)) << line.toStdString();
    }
}

// Times are normalised on reading: TFIN=45 shows 30, TFOU=0 shows 1 and TADU=007 shows 7. A level
// that is not a whole number in 0 to 20 keeps 14 (LMP3=25, LLIN=-3), while LLI2=05 becomes 5 and
// shows "-20 dB". TAVC outside 0 to 4 or in letters opens on entry 0.
INSTANTIATE_TEST_SUITE_P(
    frmTempiFade, FadeStoredValues,
    ::testing::Values(
        FadeReadCase{"FadeInAboveThirty", {"TFIN=45"}, {"100%", "0 dB", "0 dB", "1", "30", "1", "0"},
                     {"14", "14", "14", "0", "1", "30", "1"}},
        FadeReadCase{"FadeOutZero", {"TFOU=0"}, {"100%", "0 dB", "0 dB", "1", "1", "1", "0"},
                     {"14", "14", "14", "0", "1", "1", "1"}},
        FadeReadCase{"TimesWithLettersBlanksAndLeadingZeros", {"TFOU=ab", "TFIN=   ", "TADU=007"},
                     {"100%", "0 dB", "0 dB", "1", "1", "7", "0"}, {"14", "14", "14", "0", "1", "1", "7"}},
        FadeReadCase{"TimesInRange", {"TFOU=30", "TFIN=1", "TADU=12"}, {"100%", "0 dB", "0 dB", "30", "1", "12", "0"},
                     {"14", "14", "14", "0", "30", "1", "12"}},
        FadeReadCase{"SpotLevelAboveTwenty", {"LMP3=25"}, {"100%", "0 dB", "0 dB", "1", "1", "1", "0"},
                     {"14", "14", "14", "0", "1", "1", "1"}},
        FadeReadCase{"LineLevelZero", {"LLIN=0"}, {"100%", "OFF", "0 dB", "1", "1", "1", "0"},
                     {"14", "0", "14", "0", "1", "1", "1"}},
        FadeReadCase{"LevelsAtTheEnds", {"LMP3=20", "LLIN=1", "LLI2=20"}, {"200%", "-55 dB", "+12 dB", "1", "1", "1", "0"},
                     {"20", "1", "20", "0", "1", "1", "1"}},
        FadeReadCase{"LevelsWithLettersSignsAndLeadingZeros", {"LMP3=loud", "LLIN=-3", "LLI2=05"},
                     {"100%", "0 dB", "-20 dB", "1", "1", "1", "0"}, {"14", "14", "5", "0", "1", "1", "1"}},
        FadeReadCase{"ReactionTimeLast", {"TAVC=4"}, {"100%", "0 dB", "0 dB", "1", "1", "1", "4"},
                     {"14", "14", "14", "4", "1", "1", "1"}},
        FadeReadCase{"ReactionTimeOutOfRange", {"TAVC=5"}, {"100%", "0 dB", "0 dB", "1", "1", "1", "0"},
                     {"14", "14", "14", "0", "1", "1", "1"}},
        FadeReadCase{"ReactionTimeLetters", {"tavc=x"}, {"100%", "0 dB", "0 dB", "1", "1", "1", "0"},
                     {"14", "14", "14", "0", "1", "1", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(frmTempiFadeTest, SaveWritesInItsOrderAndKeepsTheRestOfTheFile)
{
    writeProjectFile("Config.txt", {"; levels", "[Config]", "TADU=3", "LOUT=14", "", "[Other]", "LMP3=2"});
    frmTempiFade dialog;
    click(&dialog, "picSave");
    // Lines before [Config] and the [Other] section stay untouched, and TADU=3 is replaced where
    // it stands. The other keys go after LOUT=14 in save order and before the blank line.
    EXPECT_EQ(projectFile("Config.txt"), lines({"; levels", "[Config]", "TADU=3", "LOUT=14", "LMP3=14", "LLIN=14",
                                                "LLI2=14", "TAVC=0", "TFOU=1", "TFIN=1", "", "[Other]", "LMP3=2"}));
}

TEST_F(frmTempiFadeTest, LettersCannotBeTypedAndEnterNormalisesAtOnce)
{
    writeProjectFile("Config.txt", {"[Config]", "TADU=12"});
    dialogs->onModal([](QDialog* d) {
        activate(d);
        QLineEdit* tadu = box(d, "TADU");
        // Letters, blanks, signs and dots are swallowed, leaving the box empty. In "5x" only the 5
        // stays.
        retype(tadu, "ab -.");
        EXPECT_EQ(tadu->text(), "");
        QTest::keyClicks(tadu, "5x");
        EXPECT_EQ(tadu->text(), "5");
        EXPECT_EQ(tadu->text(), "5");
        // Enter normalises the box but keeps focus and does not close the dialog. "0" becomes "1",
        // and "456", cut to "45" by the length limit, becomes "30".
        QTest::keyClick(tadu, Qt::Key_Return);
        EXPECT_TRUE(tadu->hasFocus());
        EXPECT_TRUE(d->isVisible()); // Enter does not close the dialog
        retype(tadu, "0");
        QTest::keyClick(tadu, Qt::Key_Enter);
        EXPECT_EQ(tadu->text(), "1");
        retype(tadu, "456"); // two characters at most
        EXPECT_EQ(tadu->text(), "45");
        QTest::keyClick(tadu, Qt::Key_Return);
        EXPECT_EQ(tadu->text(), "30");
        retype(tadu, "5");
        QTest::keyClick(tadu, Qt::Key_Return);
        click(d, "lblSave");
    });
    openFadeTimes(&editor);
    EXPECT_TRUE(projectFile("Config.txt").startsWith("[Config]\r\nTADU=5\r\n"));
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(frmTempiFadeTest, LeavingABoxNormalisesIt)
{
    writeProjectFile("Config.txt", {"[Config]"});
    frmTempiFade dialog;
    activate(&dialog);
    QLineEdit* tfou = box(&dialog, "TFOU");
    // Moving focus to another box normalises the one left: "0" becomes "1", and "07" left with Tab
    // becomes "7".
    retype(tfou, "0");
    box(&dialog, "TFIN")->setFocus();
    EXPECT_EQ(tfou->text(), "1");
    retype(tfou, "07");
    QTest::keyClick(tfou, Qt::Key_Tab);
    EXPECT_FALSE(tfou->hasFocus());
    EXPECT_EQ(tfou->text(), "7");
}

TEST_F(frmTempiFadeTest, SaveNormalisesABoxStillBeingTyped)
{
    writeProjectFile("Config.txt", {"[Config]", "TFOU=9", "TFIN=9"});
    frmTempiFade dialog;
    activate(&dialog);
    // Save normalises boxes still being typed in: empty and "0" are both written as 1.
    retype(box(&dialog, "TFOU"), "");
    retype(box(&dialog, "TFIN"), "0");
    click(&dialog, "lblSave");
    EXPECT_TRUE(projectFile("Config.txt").startsWith("[Config]\r\nTFOU=1\r\nTFIN=1\r\n"));
}

TEST_F(frmTempiFadeTest, DraggingASliderToTheTopShowsItsTextAndSavesTwenty)
{
    writeProjectFile("Config.txt", {"[Config]"});
    frmTempiFade dialog;
    activate(&dialog);
    QSlider* lli2 = slider(&dialog, "LLI2");
    // Builds the style option the way a vertical QSlider does, to find the handle's rectangle.
    // upsideDown is the opposite of invertedAppearance, because a vertical slider has its minimum
    // at the bottom unless inverted.
    QStyleOptionSlider option;
    option.initFrom(lli2);
    option.orientation = Qt::Vertical;
    option.minimum = lli2->minimum();
    option.maximum = lli2->maximum();
    option.sliderPosition = option.sliderValue = lli2->value();
    option.upsideDown = !lli2->invertedAppearance();
    const QPoint handle =
        lli2->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, lli2).center();
    QTest::mousePress(lli2, Qt::LeftButton, {}, handle);
    // Moving up a quarter of the height while the button is held raises the value before release,
    // and the level text follows it.
    QTest::mouseMove(lli2, QPoint(handle.x(), handle.y() - lli2->height() / 4));
    EXPECT_GT(lli2->value(), 14);                           // moving, not yet released
    EXPECT_EQ(levelText(&dialog, "LLI2"), VolumeText(lli2->value())); // the text follows the drag
    // Releasing above the widget's top leaves the slider at its maximum 20, which reads "+12 dB".
    QTest::mouseMove(lli2, QPoint(handle.x(), -20));
    QTest::mouseRelease(lli2, Qt::LeftButton, {}, QPoint(handle.x(), -20));
    EXPECT_EQ(lli2->value(), 20);
    EXPECT_EQ(levelText(&dialog, "LLI2"), "+12 dB");

    // PageDown lowers the position by a page of four, 14 to 10, which reads "56%" and saves
    // LMP3=10.
    QTest::keyClick(slider(&dialog, "LMP3"), Qt::Key_PageDown); // a page is four steps
    EXPECT_EQ(levelText(&dialog, "LMP3"), "56%");
    click(&dialog, "lblSave");
    EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "LMP3=10", "LLIN=14", "LLI2=20", "TAVC=0", "TFOU=1", "TFIN=1",
                                                "TADU=1"}));
}

TEST_F(frmTempiFadeTest, ArrowsStepTheirBoxBetweenOneAndThirty)
{
    writeProjectFile("Config.txt", {"[Config]", "TFIN=29"});
    frmTempiFade dialog;
    dialog.show();
    // The arrow buttons step their box by one and stay in range: TFIN goes from 29 to 30 and stays
    // there, TFOU stays at 1 and TADU goes from 1 to 2.
    click(&dialog, "u_dTFIN_up");
    EXPECT_EQ(box(&dialog, "TFIN")->text(), "30");
    click(&dialog, "u_dTFIN_up");
    EXPECT_EQ(box(&dialog, "TFIN")->text(), "30");
    click(&dialog, "u_dTFOU_down");
    EXPECT_EQ(box(&dialog, "TFOU")->text(), "1");
    click(&dialog, "u_dTADU_up");
    EXPECT_EQ(box(&dialog, "TADU")->text(), "2");
}

TEST_F(frmTempiFadeTest, CancelAndTheCloseBoxWriteNothing)
{
    writeProjectFile("Config.txt", {"[Config]", "LMP3=3"});
    const auto ways = waysToCancel();
    for (const auto& way : ways) {
        editor.hide();
        dialogs->onModal([&](QDialog* d) {
            // The level is changed before each cancel, so the unchanged file shows that nothing
            // was written. F1 opens nothing, and each of the four ways is seen as one modal
            // frmTempiFade screen.
            QTest::keyClick(slider(d, "LMP3"), Qt::Key_PageUp);
            QTest::keyClick(d, Qt::Key_F1); // no help on this dialog
            way(d);
        });
        openFadeTimes(&editor);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]", "LMP3=3"}));
    }
    EXPECT_TRUE(program.opened().isEmpty());
    EXPECT_EQ(dialogs->modalScreens(), QStringList(4, "frmTempiFade"));
}

TEST_F(frmTempiFadeTest, MissingConfigTxtIsCreatedOnceAndARemovedOneIsNotWritten)
{
    // The next prompt is answered with Ok.
    dialogs->answer(Answer::Ok);
    frmTempiFade dialog;
    // Without Config.txt, construction shows this prompt once, creates the file with only the
    // section header and shows the defaults.
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].text, "Unable to find configuration file.File will be created");
    EXPECT_EQ(projectFile("Config.txt"), lines({"[Config]"}));
    EXPECT_EQ(screen(&dialog), (QStringList{"100%", "0 dB", "0 dB", "1", "1", "1", "0"}));

    // With the file removed while the dialog is open, Save does not create it again. It raises a
    // second prompt instead.
    QFile::remove(program.path("Projects/Shop/Config.txt"));
    dialogs->answer(Answer::Ok);
    click(&dialog, "lblSave");
    EXPECT_FALSE(projectFileExists("Config.txt"));
    EXPECT_EQ(dialogs->prompts().size(), 2) << "the notice, then the file that was not written";
}

} // namespace
