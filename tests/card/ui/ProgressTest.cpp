/*
 * These tests run frmProgress without a real operation: the cancel callback passed to the window
 * only counts how often it is called. ProgMax sets how many steps fill the bar, whose widget runs
 * from 0 to 1000; TotFile and the Step and IncrementaContatoreFile calls drive the "n/total"
 * counter, which stays hidden until a file count has been set. Cancelling goes through an optional
 * question. The last test checks the same key and cancel rules on the QProgressDialog that the
 * dialog service's beginProgress opens.
 */
#include "app/AppState.h"
#include "app/ui/frmProgress.h"
#include "app/ui/Dialogs.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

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
    int cancels = 0; // how often the window has cancelled its operation
    void SetUp() override
    {
        // The language file maps 70008 to the text the operation label must show after a cancel.
        program.writeFile("Language/English.lan", "[Strings]\r\n70008=Cancelling...\r\n");
        AppSettings.LanguageFilePath = program.path("Language/English.lan");
        window = new frmProgress(nullptr, [this] { ++cancels; });
        window->show();
    }
    QLabel* counter() { return window->findChild<QLabel*>("lblNumFile"); }
    int bar() { return window->findChild<QProgressBar*>("picBar")->value(); }
};

TEST_F(ProgressTest, LoadStartsEmptyOnTopAndNotCancelled)
{
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(bar(), 0);
    EXPECT_FALSE(counter()->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ProgressTest, BarGrowsBySevenths)
{
    // With ProgMax 7, Progresso(1) puts the bar at 1/7, and each Step(0, false) adds one seventh,
    // up to 7/7 = 1000 on the widget.
    window->ProgMax = 7;
    window->Progresso(1);
    EXPECT_NEAR(window->barFraction(), 1.0 / 7, 1e-9);
    for (int i = 2; i <= 7; ++i) {
        window->Step(0, false);
        EXPECT_NEAR(window->barFraction(), i / 7.0, 1e-9);
    }
    EXPECT_EQ(bar(), 1000);
    window->Step(3, false); // past a full bar: nothing changes, not even the counter
    EXPECT_EQ(window->barFraction(), 1.0);
    EXPECT_FALSE(counter()->isVisible());
    EXPECT_EQ(window->IndiceFile, 0);
}

TEST_F(ProgressTest, FileCounter)
{
    // Calling IncrementaContatoreFile three times shows 3/12 and leaves the bar at 0.
    window->ProgMax = 100;
    window->TotFile = 12;
    for (int i = 0; i < 3; ++i)
        window->IncrementaContatoreFile();
    EXPECT_TRUE(counter()->isVisible());
    EXPECT_EQ(counter()->text(), "3/12");
    EXPECT_EQ(window->progressValue(), 0);

    window->TotFile = 9;
    // With false, the counter is set to the given number, 5. With true it only goes up by one,
    // from 5 to 6, whatever the number; Step(0, true) then hides it.
    window->Step(5, false);
    EXPECT_EQ(counter()->text(), "5/9");
    EXPECT_EQ(window->IndiceFile, 5);
    window->Step(99, true);
    EXPECT_EQ(counter()->text(), "6/9");
    window->Step(0, true);
    EXPECT_FALSE(counter()->isVisible());
}

TEST_F(ProgressTest, CancelCancelsTheOperationOnceAndItGoesOn)
{
    window->ProgMax = 4;
    window->setOperazione("Copying");
    // The callback runs once and the label switches to the "Cancelling..." text, but the window
    // stays open and a later Step still moves the bar.
    QTest::mouseClick(window->findChild<QWidget*>("lblAnnulla"), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(window->findChild<QLabel*>("lblOperazione")->text(), "Cancelling...");
    EXPECT_TRUE(window->isVisible());
    window->Step(0, false);
    EXPECT_EQ(window->progressValue(), 1);
}

// The window opens with the focus on itself: keys typed while a card is written do not cancel it.
// Escape, like the button, asks first when the window has a question; only Yes cancels.
TEST_F(ProgressTest, OnlyAClickOrEscapeCancelsAndTheQuestionIsAskedFirst)
{
    ScopedDialogs dialogs;
    window->setCancelQuestion("Stop writing?");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), window.data());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Tab})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(dialogs->prompts().isEmpty());

    // The No is used by the Escape, so nothing is cancelled; the Yes is used by the click on
    // picAnnulla, which does cancel.
    dialogs->answer(Answer::No).answer(Answer::Yes);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(cancels, 0);
    QTest::mouseClick(window->findChild<QWidget*>("picAnnulla"), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    ASSERT_EQ(dialogs->prompts().size(), 2);
    EXPECT_EQ(dialogs->prompts()[0].text, "Stop writing?");
}

// The copy window of the card write, as the desktop shows it.
TEST(CopyProgress, KeysDoNotCancelAndCancelAsksFirst)
{
    TestProgram program;
    ScopedDialogs dialogs;
    const auto service = makeWidgetDialogService();
    const auto progress = service->beginProgress(nullptr, "Copy", 10, "Stop writing?");
    // beginProgress returns no window, so the test looks among the top-level widgets and keeps the
    // last QProgressDialog it finds.
    auto* window = qobject_cast<QProgressDialog*>(QApplication::topLevelWidgets().value(0));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<QProgressDialog*>(w))
            window = found;
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* cancel = window->findChild<QPushButton*>("cmdCancel");
    ASSERT_NE(cancel, nullptr);
    // The Cancel button must not have the focus; otherwise Return, Enter or Space would press it.
    EXPECT_NE(QApplication::focusWidget(), cancel);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key);
    // step keeps returning true while the operation is not cancelled.
    EXPECT_TRUE(progress->step(1, "a.mp3"));

    dialogs->answer(Answer::No).answer(Answer::Yes);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(progress->step(2, "b.mp3"));
    cancel->click();
    // The click uses the queued Yes, and from then on step returns false.
    EXPECT_FALSE(progress->step(3, "c.mp3"));
    EXPECT_EQ(dialogs->prompts().size(), 2);
}

} // namespace
