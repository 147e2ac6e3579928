/*
 * Tests the yes/no dialog frmSiNo and the helpers askSiNo and askAboutUnsavedChanges that show it
 * or a message box. Each test first writes a language file with the two button captions and points
 * AppSettings at it. Modal runs are driven by a zero-delay timer, which fires only once exec() has
 * shown the dialog and entered its event loop, so clicks and keys reach a visible window. Answers
 * are read from the global DialogResult: 1 for the yes side, 2 for the no side, and 0 when the
 * dialog closes without an answer.
 */
#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Language.h"
#include "app/ui/frmSiNo.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class frmSiNoTest : public ::testing::Test {
protected:
    TestProgram program;
    void SetUp() override
    {
        // Only the two captions the button labels are checked against are in this file; the window
        // title checked below does not come from it.
        program.writeFile("Language/English.lan", "[Strings]\r\n0050021=No\r\n0050022=Yes\r\n");
        // Set in SetUp, before any dialog is built, so every dialog made in a test reads this
        // file.
        AppSettings.LanguageFilePath = program.path("Language/English.lan");
    }
    // Runs the dialog modally and lets `act` drive it once it shows.
    int runModal(frmSiNo& dialog, std::function<void(frmSiNo&)> act)
    {
        // The timer is queued before exec(), so it runs inside the modal loop. With the dialog as
        // context, the call is dropped if the dialog no longer exists.
        QTimer::singleShot(0, &dialog, [&] {
            act(dialog);
            if (dialog.isVisible()) // the action did not answer: close it so the test ends
                QTimer::singleShot(0, &dialog, [&] { dialog.done(0); });
        });
        // Cleared before exec() so a result left by an earlier case or test cannot pass as this
        // run's answer.
        DialogResult = 0;
        dialog.exec();
        return DialogResult;
    }
};

TEST_F(frmSiNoTest, ButtonTextsComeFromTheLanguageFile)
{
    frmSiNo dialog;
    EXPECT_EQ(dialog.windowTitle(), "Question");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblYes")->text(), "Yes");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblNo")->text(), "No");
}

TEST_F(frmSiNoTest, EachPartOfAnAnswerAreaAnswers)
{
    struct Case {
        const char* control;
        int result;
    };
    // Each part of each side (picture, label and button) is clicked on a fresh dialog. The click
    // at (2, 2) lands inside the control near its top-left corner.
    for (const Case& c : {Case{"picSi", 1}, Case{"lblYes", 1}, Case{"cmdSi", 1}, Case{"picNo", 2}, Case{"lblNo", 2},
                          Case{"cmdNo", 2}}) {
        frmSiNo dialog;
        const int result = runModal(dialog, [&](frmSiNo& d) {
            QTest::mouseClick(d.findChild<QWidget*>(c.control), Qt::LeftButton, {}, QPoint(2, 2));
        });
        // Streaming the control's name tells which of the six cases failed.
        EXPECT_EQ(result, c.result) << c.control;
    }
}

// Keys go where the keyboard sends them: to the focused control of the active dialog.
void press(frmSiNo& dialog, Qt::Key key)
{
    // activateWindow only requests activation, so the wait makes focusWidget reflect this dialog
    // before the key goes out. A failed ASSERT returns from press without sending the key.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key);
}

TEST_F(frmSiNoTest, KeyboardAloneAnswers)
{
    struct Case {
        bool notice;
        QList<Qt::Key> keys;
        int result;
    };
    // With a notice (MostraSoloOk), every answering key gives 1, Escape and Tab-then-Space
    // included. A key such as A answers nothing and leaves 0.
    const Case cases[] = {
        {false, {Qt::Key_Return}, 1},          // Yes is the default
        {false, {Qt::Key_Enter}, 1},
        {false, {Qt::Key_Escape}, 2},
        {false, {Qt::Key_Space}, 1},
        {false, {Qt::Key_Tab, Qt::Key_Space}, 2},
        {false, {Qt::Key_Tab, Qt::Key_Return}, 2}, // Enter answers the focused side
        {false, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, 1},
        {false, {Qt::Key_A}, 0},
        {true, {Qt::Key_Return}, 1},
        {true, {Qt::Key_Escape}, 1},
        {true, {Qt::Key_Tab, Qt::Key_Space}, 1},
    };
    for (const Case& c : cases) {
        frmSiNo dialog;
        if (c.notice)
            dialog.MostraSoloOk("OK");
        const int result = runModal(dialog, [&](frmSiNo& d) {
            // Keys after the one that answered are skipped, because the dialog is then hidden.
            for (Qt::Key key : c.keys)
                if (d.isVisible())
                    press(d, key);
        });
        EXPECT_EQ(result, c.result) << (c.notice ? "notice " : "question ") << c.keys.size() << " keys, first "
                                    << c.keys.first();
    }
}

TEST_F(frmSiNoTest, TheFocusedAnswerShowsItsFrame)
{
    frmSiNo dialog;
    runModal(dialog, [](frmSiNo& d) {
        QWidget* yes = d.findChild<QWidget*>("cmdSi");
        QWidget* no = d.findChild<QWidget*>("cmdNo");
        press(d, Qt::Key_Shift); // activates the dialog, answers nothing
        ASSERT_TRUE(yes->hasFocus());
        // The yes button is grabbed while focused and the no button while unfocused. After Tab,
        // both images must differ, so both gaining and losing focus change how a button is drawn.
        const QImage focusedYes = yes->grab().toImage();
        const QImage plainNo = no->grab().toImage();
        press(d, Qt::Key_Tab);
        ASSERT_TRUE(no->hasFocus());
        EXPECT_NE(yes->grab().toImage(), focusedYes);
        EXPECT_NE(no->grab().toImage(), plainNo);
    });
}

TEST_F(frmSiNoTest, ANoticeShowsItsOneButton)
{
    frmSiNo notice;
    notice.MostraSoloOk("OK");
    EXPECT_TRUE(notice.findChild<QWidget*>("cmdNo")->isHidden());
    EXPECT_EQ(notice.findChild<QLabel*>("lblYes")->text(), "OK");
}

TEST_F(frmSiNoTest, TheRealServiceShowsTheDialogAndSetsDialogResult)
{
    // With no service set, askSiNo must show a real frmSiNo, which the timer below finds among the
    // top-level widgets.
    setDialogService(nullptr);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmSiNo*>(w); d && d->isVisible()) {
                EXPECT_EQ(d->windowTitle(), "Caption");
                EXPECT_EQ(d->findChild<QLabel*>("lblNota")->text(), "first\nsecond");
                QTest::mouseClick(d->findChild<QWidget*>("lblNo"), Qt::LeftButton, {}, QPoint(2, 2));
            }
    });
    // The "\r\n" in the text must reach the note label as "\n", as the check above expects.
    EXPECT_EQ(askSiNo(nullptr, "Caption", "first\r\nsecond"), 2);
    EXPECT_EQ(DialogResult, 2);
}

TEST_F(frmSiNoTest, TheUnsavedChangesQuestionLabelsItsButtonsAndEscapeGoesBack)
{
    setDialogService(nullptr);
    struct Case {
        int button; // the message box's button to click in the order shown, or -1 for Escape
        UnsavedChoice choice;
    };
    // Button index 0, 1, 2 follows the order Yes, No, Cancel and maps to Save, Discard, GoBack.
    // Escape must give GoBack, the same as Cancel.
    for (const Case& c : {Case{0, UnsavedChoice::Save}, Case{1, UnsavedChoice::Discard}, Case{2, UnsavedChoice::GoBack},
                          Case{-1, UnsavedChoice::GoBack}}) {
        QStringList captions;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    const QList<QMessageBox::StandardButton> order = {QMessageBox::Yes, QMessageBox::No,
                                                                      QMessageBox::Cancel};
                    for (QMessageBox::StandardButton b : order)
                        captions << box->button(b)->text();
                    if (c.button < 0)
                        QTest::keyClick(box, Qt::Key_Escape);
                    else
                        box->button(order[c.button])->click();
                }
        });
        EXPECT_EQ(askAboutUnsavedChanges(nullptr, "Note", {}, "Cancel"), c.choice) << c.button;
        // Yes and No carry the language strings 9300006 and 9300007, while Cancel carries the
        // caption passed as the last argument.
        EXPECT_EQ(captions, (QStringList{GetString("9300006"), GetString("9300007"), "Cancel"}));
    }
}

} // namespace
