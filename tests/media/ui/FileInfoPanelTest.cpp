// The file information panel on each kind of screen, driven as the screens drive it.
#include "Mp3Bytes.h"
#include "app/AppState.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "media/FileInfoCaptions.h"
#include "media/ui/FileInfoPanel.h"
#include "support/TestProgram.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace mp3bytes;

namespace {

// A screen with a panel and its add or OK button, shown on the offscreen platform.
struct Screen {
    // A player configuration screen registers the button as its OK button, with a callback that
    // reads `store` through `this`, so a Screen must not be copied or moved once built. Every
    // other screen registers the button as the add button.
    explicit Screen(FileInfoScreen kind, bool canStore = true) : window(new QWidget)
    {
        window->setObjectName("frmTest");
        auto* layout = new QVBoxLayout(window.get());
        panel = new FileInfoPanel(kind, window.get(), "shafraFileInfo", "15", "31");
        button = new QToolButton(window.get());
        layout->addWidget(panel);
        layout->addWidget(button);
        if (kind == FileInfoScreen::PlayerConfig) {
            button->setObjectName("cmdOkFileMp3");
            panel->setOkButton(button, [this] { return store; });
        } else {
            button->setObjectName("cmdAggiungiFile");
            panel->setAddButton(button);
        }
        // The callback reads `store` on each call, so a test can change it between analyses.
        store = canStore;
        window->show();
    }

    QString text(const char* label) const { return panel->findChild<QLabel*>(label)->text(); }
    bool badFileShown() const { return panel->findChild<QLabel*>("lblBadFileType")->isVisible(); }
    // Returns the captions in the order version, bitrate, sample rate with channels, then length
    // with size, matching kCbr128Captions.
    QStringList captions() const { return {text("lblVersioneMpeg"), text("lblBitrate"), text("lblFreq"), text("lblDurata")}; }

    std::unique_ptr<QWidget> window;
    FileInfoPanel* panel;
    QToolButton* button;
    bool store = true;
};

const QStringList kCbr128Captions = {"MPEG 1 Layer 3", "Bitrate: 128kbit (CBR)", "44100 - 2 Ch (Joint Stereo)", "00.00.01  16 Kb"};
const QStringList kNoCaptions = {"", "", "", ""};

// Every test here runs with US English as the default locale, so sizes use a comma as thousands
// separator, and the system locale is restored afterwards.
class FileInfoPanelTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    TestProgram program;
};

struct PanelCase {
    const char* name;
    FileInfoScreen screen;
    const char* file;
    bool accepted;
    bool captions; // the four captions are written
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PanelOnScreen : public FileInfoPanelTest, public ::testing::WithParamInterface<PanelCase> {};

// Whatever the screen, the bad-file label shows exactly when the file is refused. A case with
// captions only needs the version caption written; a case without needs all four empty.
TEST_P(PanelOnScreen, ShowsCaptionsOrTheBadFileLabel)
{
    const PanelCase& c = GetParam();
    Screen screen(c.screen);
    screen.panel->ShowFileInfo(fixturePath(c.file));
    EXPECT_EQ(screen.panel->fileAccepted(), c.accepted);
    EXPECT_EQ(screen.badFileShown(), !c.accepted);
    if (c.captions) {
        EXPECT_FALSE(screen.text("lblVersioneMpeg").isEmpty());
    } else {
        EXPECT_EQ(screen.captions(), kNoCaptions);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Media, PanelOnScreen,
    ::testing::Values(
        PanelCase{"PlaylistAcceptsMpeg1", FileInfoScreen::PlaylistEditor, "cbr128-plain.mp3", true, true},
        PanelCase{"PlaylistAcceptsMpeg2", FileInfoScreen::PlaylistEditor, "mpeg2-mono-64k.mp3", true, true},
        PanelCase{"PlaylistRejectsLayer2", FileInfoScreen::PlaylistEditor, "layer2.mp3", false, false},
        PanelCase{"PlaylistRejects8000Hz", FileInfoScreen::PlaylistEditor, "mpeg25-8000.mp3", false, false},
        PanelCase{"CopyAcceptsVbr", FileInfoScreen::CopiaFile, "xing-vbr.mp3", true, true},
        PanelCase{"CopyRejects48000Hz", FileInfoScreen::CopiaFile, "dual-48000.mp3", false, false},
        PanelCase{"ScheduleAcceptsMpeg2", FileInfoScreen::Palinsesto, "mpeg2-mono-64k.mp3", true, true},
        PanelCase{"ScheduleRejectsNothingFound", FileInfoScreen::Palinsesto, "id3v2-large.mp3", false, false},
        PanelCase{"ConfigAcceptsMpeg1", FileInfoScreen::PlayerConfig, "cbr128-plain.mp3", true, true},
        // The player configuration editor writes captions for every layer III file, then refuses
        // all but MPEG 1 within the windows.
        PanelCase{"ConfigRejectsMpeg2WithCaptions", FileInfoScreen::PlayerConfig, "mpeg2-mono-64k.mp3", false, true},
        PanelCase{"ConfigRejects48000HzWithCaptions", FileInfoScreen::PlayerConfig, "dual-48000.mp3", false, true},
        PanelCase{"ConfigRejectsLowRateWithCaptions", FileInfoScreen::PlayerConfig, "info-cbr32.mp3", false, true},
        PanelCase{"ConfigRejectsLayer2WithoutCaptions", FileInfoScreen::PlayerConfig, "layer2.mp3", false, false},
        PanelCase{"ConfigRejectsNothingFound", FileInfoScreen::PlayerConfig, "id3v2-large.mp3", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileInfoPanelTest, CaptionsHaveTheirFormats)
{
    Screen screen(FileInfoScreen::PlaylistEditor);
    screen.panel->ShowFileInfo(fixturePath("cbr128-plain.mp3"));
    EXPECT_EQ(screen.captions(), kCbr128Captions);

    screen.panel->ShowFileInfo(fixturePath("xing-vbr.mp3"));
    EXPECT_EQ(screen.captions(), (QStringList{"MPEG 1 Layer 3", "Bitrate: 100kbit (VBR)", "44100 - 2 Ch (Joint Stereo)", "00.00.02  25 Kb"}));

    screen.panel->ShowFileInfo(fixturePath("mpeg2-mono-64k.mp3"));
    EXPECT_EQ(screen.captions(), (QStringList{"MPEG 2 Layer 3", "Bitrate: 64kbit (CBR)", "22050 - 1 Ch (Single Channel)", "00.00.02  16 Kb"}));

    // An Info header at the header's own rate counts as constant rate.
    ScratchFolder folder;
    // 1000 frames in 418,000 bytes give 418 × 44100 / 144000 = 128.0 kbit, the header's own rate.
    // 1000 frames of 1152 samples at 44100 Hz last 26.1 s. The size caption counts only the 418
    // bytes actually written, which round to 0 Kb.
    screen.panel->ShowFileInfo(folder.write("info.mp3", xingFrame("Info", 3, 1000, 418000)));
    EXPECT_EQ(screen.text("lblBitrate"), "Bitrate: 128kbit (CBR)");
    EXPECT_EQ(screen.text("lblDurata"), "00.00.26  0 Kb");
}

TEST_F(FileInfoPanelTest, LengthCaptionUsesTheLocalesThousandsSeparator)
{
    // 3725 seconds are 1 h 2 min 5 s, shown as 01.02.05. 1,536,000 bytes are 1536000 / 1024 = 1500
    // Kb, grouped by each locale's separator.
    const Mp3Info info{.Found = true, .Version = 3, .Layer = 3, .Bitrate = 128000, .SampleRate = 44100,
                       .Channels = 2, .DurationSeconds = 3725};
    EXPECT_EQ(fileInfoCaptions(info, 1536000, QLocale(QLocale::English, QLocale::UnitedStates)).duration, "01.02.05  1,500 Kb");
    EXPECT_EQ(fileInfoCaptions(info, 1536000, QLocale(QLocale::Italian, QLocale::Italy)).duration, "01.02.05  1.500 Kb");
    // Whole Kb, a half going to the even neighbour: 2560 bytes are 2.5 Kb, 3584 bytes 3.5 Kb.
    EXPECT_EQ(fileInfoCaptions(info, 2560).duration, "01.02.05  2 Kb");
    EXPECT_EQ(fileInfoCaptions(info, 3584).duration, "01.02.05  4 Kb");
    // 2600 / 1024 = 2.54, which is above the half, so 3 Kb.
    EXPECT_EQ(fileInfoCaptions(info, 2600).duration, "01.02.05  3 Kb");

    // Through the panel, on a real file of 1,536,000 bytes.
    ScratchFolder folder;
    // One 418-byte constant-rate frame is padded with zeros to 1,536,000 bytes. Its 1,535,999
    // stream bytes at 16,000 a second last 96 s, shown as 00.01.36.
    const QString path = folder.write("long.mp3", frame({}, 418) + QByteArray(1536000 - 418, '\0'));
    Screen screen(FileInfoScreen::CopiaFile);
    screen.panel->ShowFileInfo(path);
    EXPECT_EQ(screen.text("lblDurata"), "00.01.36  1,500 Kb");
}

TEST_F(FileInfoPanelTest, AddButtonFollowsTheAnalysis)
{
    Screen screen(FileInfoScreen::PlaylistEditor);
    // Hidden first, so the test shows that the analysis itself makes the button visible again.
    screen.button->hide();
    screen.panel->ShowFileInfo(fixturePath("cbr128-plain.mp3"));
    EXPECT_TRUE(screen.button->isVisible());
    EXPECT_TRUE(screen.button->isEnabled());

    // A found but refused file leaves the button as the screen left it; one without any frame
    // also disables it.
    screen.panel->ShowFileInfo(fixturePath("layer2.mp3"));
    EXPECT_TRUE(screen.button->isEnabled());
    screen.panel->ShowFileInfo(fixturePath("id3v2-large.mp3"));
    EXPECT_FALSE(screen.button->isEnabled());

    screen.panel->ShowFileInfo(fixturePath("mpeg2-mono-64k.mp3"));
    EXPECT_TRUE(screen.button->isVisible());
    EXPECT_TRUE(screen.button->isEnabled());
}

TEST_F(FileInfoPanelTest, OkButtonOnlyForAcceptedFilesWithAnInputTicked)
{
    // The OK button needs both an accepted file and the callback answering true. Captions are
    // written either way.
    Screen screen(FileInfoScreen::PlayerConfig, true);
    screen.panel->ShowFileInfo(fixturePath("cbr128-plain.mp3"));
    EXPECT_TRUE(screen.button->isVisible());
    EXPECT_TRUE(screen.button->isEnabled());

    // Hidden at the start of each analysis, and stays hidden for a refused file.
    screen.panel->ShowFileInfo(fixturePath("mpeg2-mono-64k.mp3"));
    EXPECT_FALSE(screen.button->isVisible());

    screen.store = false; // no input ticked
    screen.panel->ShowFileInfo(fixturePath("cbr128-plain.mp3"));
    EXPECT_FALSE(screen.button->isVisible());
    EXPECT_EQ(screen.captions(), kCbr128Captions);
}

TEST_F(FileInfoPanelTest, ClearEmptiesTheCaptionsAndTheAcceptedFlag)
{
    Screen screen(FileInfoScreen::Palinsesto);
    screen.panel->ShowFileInfo(fixturePath("cbr128-plain.mp3"));
    ASSERT_TRUE(screen.panel->fileAccepted());
    // ClearFileInfo resets the captions, the verdict and the bad-file label together, whatever the
    // last analysis found.
    screen.panel->ClearFileInfo();
    EXPECT_EQ(screen.captions(), kNoCaptions);
    EXPECT_FALSE(screen.panel->fileAccepted()) << "a file not yet analysed must not count as accepted";

    screen.panel->ShowFileInfo(fixturePath("layer2.mp3"));
    ASSERT_TRUE(screen.badFileShown());
    screen.panel->ClearFileInfo();
    EXPECT_FALSE(screen.badFileShown());
}

TEST_F(FileInfoPanelTest, LabelsAreTranslatedByTheirTags)
{
    // A language file with CRLF line ends is written through the test program and named in the
    // settings before the form is translated. The bad-file label is checked afterwards to show
    // that translation does not change when it appears.
    program.writeFile("Language/English.lan", "[Strings]\r\n0050015=File info\r\n0050031=Not for the player\r\n");
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    Screen screen(FileInfoScreen::PlaylistEditor);
    TranslateForm(screen.window.get(), 5);
    EXPECT_EQ(screen.text("lblFileInfo"), "File info");
    EXPECT_EQ(screen.text("lblBadFileType"), "Not for the player");
    screen.panel->ShowFileInfo(fixturePath("layer2.mp3"));
    EXPECT_TRUE(screen.badFileShown());
}

// ---- The delayed analysis ----

TEST_F(FileInfoPanelTest, QuickPicksAnalyseOnlyTheLastFile)
{
    Screen screen(FileInfoScreen::PlaylistEditor);
    QString picked;
    // Three picks 100 ms apart restart the 500 ms timer each time, so it fires once, 500 ms after
    // the last pick, and only cbr128-plain.mp3 is analysed.
    DelayedFileInfo delayed(screen.panel, DelayedFileInfo::kDefaultDelayMs, [&] { return picked; });
    EXPECT_EQ(delayed.timer()->objectName(), "tmrInfoMp3");
    EXPECT_EQ(delayed.timer()->interval(), 500);
    QSignalSpy analysed(screen.panel, &FileInfoPanel::analysed);

    screen.panel->ShowFileInfo(fixturePath("xing-vbr.mp3"));
    // Drops the signal from the direct analysis above, so only delayed analyses are counted.
    analysed.clear();
    for (const char* file : {"layer2.mp3", "mpeg25-8000.mp3", "cbr128-plain.mp3"}) {
        picked = fixturePath(file);
        delayed.restart();
        // Each pick hides the add button and clears the panel at once.
        EXPECT_FALSE(screen.button->isVisible());
        EXPECT_EQ(screen.captions(), kNoCaptions);
        EXPECT_FALSE(screen.badFileShown());
        // 100 ms between picks is shorter than the 500 ms interval, so no pick lets the timer
        // fire.
        QTest::qWait(100);
    }
    EXPECT_EQ(analysed.count(), 0);
    // analysed.wait returns as soon as the signal arrives, or false after 2 s.
    ASSERT_TRUE(analysed.wait(2000));
    EXPECT_EQ(analysed.count(), 1);
    EXPECT_EQ(screen.captions(), kCbr128Captions);
    EXPECT_TRUE(screen.button->isVisible());
    EXPECT_FALSE(delayed.timer()->isActive()) << "the timer stops itself";
}

TEST_F(FileInfoPanelTest, ScheduleEditorWaitsASecondAndSkipsAnEmptyPick)
{
    Screen screen(FileInfoScreen::Palinsesto);
    QString picked;
    DelayedFileInfo delayed(screen.panel, DelayedFileInfo::kScheduleEditorDelayMs, [&] { return picked; });
    EXPECT_EQ(delayed.timer()->interval(), 1000);
    QSignalSpy analysed(screen.panel, &FileInfoPanel::analysed);

    // For an empty pick, waiting 1.2 s, longer than the 1 s interval, lets the timer fire and stop
    // without any analysis.
    delayed.restart(); // nothing picked
    QTest::qWait(1200);
    EXPECT_EQ(analysed.count(), 0);
    EXPECT_FALSE(delayed.timer()->isActive());

    picked = fixturePath("cbr128-plain.mp3");
    delayed.restart();
    // 700 ms is still inside the 1 s interval, so nothing has been analysed yet.
    QTest::qWait(700);
    EXPECT_EQ(analysed.count(), 0);
    ASSERT_TRUE(analysed.wait(2000));
    // After the delayed analysis the panel's verdict is set, so fileAccepted reads true for the
    // accepted fixture.
    EXPECT_TRUE(screen.panel->fileAccepted());
}

} // namespace
