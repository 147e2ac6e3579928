/*
 * Tests frmProgress, the progress window. SetUp writes a language file with the cancelling
 * caption, sets OperationCancelled to true, and shows a new window held through a QPointer. The
 * bar fills in steps of 1/ProgMax through Progresso and Step, and a full bar reads 1000. The file
 * counter label shows "index/TotFile" and stays hidden until a file index is set.
 */
#include "app/AppState.h"
#include "card/frmProgress.h"
#include "support/TestProgram.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ProgressTest : public ::testing::Test {
protected:
    TestProgram program;
    QPointer<frmProgress> window;
    void SetUp() override
    {
        program.writeFile("Language/English.lan", "[Strings]\r\n70008=Cancelling...\r\n");
        AppSettings.LanguageFilePath = program.path("Language/English.lan");
        // Set true so that the first test shows that building the window clears it.
        OperationCancelled = true;
        window = new frmProgress;
        window->show();
    }
    QLabel* counter() { return window->findChild<QLabel*>("lblNumFile"); }
    int bar() { return window->findChild<QProgressBar*>("picBar")->value(); }
};

TEST_F(ProgressTest, LoadStartsEmptyOnTopAndNotCancelled)
{
    EXPECT_FALSE(OperationCancelled);
    EXPECT_EQ(bar(), 0);
    EXPECT_FALSE(counter()->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ProgressTest, BarGrowsBySevenths)
{
    window->ProgMax = 7;
    window->Progresso(1);
    EXPECT_NEAR(window->barFraction(), 1.0 / 7, 1e-9);
    for (int i = 2; i <= 7; ++i) {
        window->Step(0, false);
        EXPECT_NEAR(window->barFraction(), i / 7.0, 1e-9);
    }
    EXPECT_EQ(bar(), 1000);
    // Step(3, false) on a full bar is expected to leave the file index at 0, even though Step(5,
    // false) below sets it.
    window->Step(3, false); // past a full bar: nothing changes, not even the counter
    EXPECT_EQ(window->barFraction(), 1.0);
    EXPECT_FALSE(counter()->isVisible());
    EXPECT_EQ(window->IndiceFile, 0);
}

TEST_F(ProgressTest, FileCounter)
{
    window->ProgMax = 100;
    window->TotFile = 12;
    for (int i = 0; i < 3; ++i)
        window->IncrementaContatoreFile();
    EXPECT_TRUE(counter()->isVisible());
    EXPECT_EQ(counter()->text(), "3/12");
    // Counting files does not move the bar.
    EXPECT_EQ(window->progressValue(), 0);

    window->TotFile = 9;
    // A positive first argument with false sets the file index directly, here from 3 to 5.
    window->Step(5, false);
    EXPECT_EQ(counter()->text(), "5/9");
    EXPECT_EQ(window->IndiceFile, 5);
    // With true, the index goes from 5 to 6 rather than to 99.
    window->Step(99, true);
    EXPECT_EQ(counter()->text(), "6/9");
    // Step(0, true) hides the counter.
    window->Step(0, true);
    EXPECT_FALSE(counter()->isVisible());
}

TEST_F(ProgressTest, CancelRaisesTheFlagAndTheOperationGoesOn)
{
    window->ProgMax = 4;
    window->setOperazione("Copying");
    QTest::mouseClick(window->findChild<QWidget*>("lblAnnulla"), Qt::LeftButton);
    EXPECT_TRUE(OperationCancelled);
    EXPECT_EQ(window->findChild<QLabel*>("lblOperazione")->text(), "Cancelling...");
    EXPECT_TRUE(window->isVisible());
    // After cancelling, Step still moves the bar, from 0 to 1 of 4.
    window->Step(0, false);
    EXPECT_EQ(window->progressValue(), 1);
}

} // namespace
