#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/ui/frmSiNo.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QLabel>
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
        program.writeFile("Language/English.lan", "[Strings]\r\n0050021=No\r\n0050022=Yes\r\n");
        AppSettings.LanguageFilePath = program.path("Language/English.lan");
    }
    // Runs the dialog modally and lets `act` drive it once it shows.
    int runModal(frmSiNo& dialog, std::function<void(frmSiNo&)> act)
    {
        QTimer::singleShot(0, &dialog, [&] {
            act(dialog);
            if (dialog.isVisible()) // the action did not answer: close it so the test ends
                QTimer::singleShot(0, &dialog, [&] { dialog.done(0); });
        });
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
    for (const Case& c : {Case{"picSi", 1}, Case{"lblYes", 1}, Case{"cmdSi", 1}, Case{"picNo", 2}, Case{"lblNo", 2},
                          Case{"cmdNo", 2}}) {
        frmSiNo dialog;
        const int result = runModal(dialog, [&](frmSiNo& d) {
            QTest::mouseClick(d.findChild<QWidget*>(c.control), Qt::LeftButton, {}, QPoint(2, 2));
        });
        EXPECT_EQ(result, c.result) << c.control;
    }
}

TEST_F(frmSiNoTest, EnterConfirmsANoticeButNotAQuestion)
{
    frmSiNo notice;
    notice.MostraSoloOk("OK");
    EXPECT_EQ(runModal(notice, [](frmSiNo& d) { QTest::keyClick(&d, Qt::Key_Return); }), 1);
    EXPECT_TRUE(notice.findChild<QWidget*>("cmdNo")->isHidden());
    EXPECT_EQ(notice.findChild<QLabel*>("lblYes")->text(), "OK");

    frmSiNo question;
    EXPECT_EQ(runModal(question, [](frmSiNo& d) {
                  QTest::keyClick(&d, Qt::Key_Return);
                  QTest::keyClick(&d, Qt::Key_Escape);
                  EXPECT_TRUE(d.isVisible());
              }),
              0);
}

TEST_F(frmSiNoTest, TheRealServiceShowsTheDialogAndSetsDialogResult)
{
    setDialogService(nullptr);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmSiNo*>(w); d && d->isVisible()) {
                EXPECT_EQ(d->windowTitle(), "Caption");
                EXPECT_EQ(d->findChild<QLabel*>("lblNota")->text(), "first\nsecond");
                QTest::mouseClick(d->findChild<QWidget*>("lblNo"), Qt::LeftButton, {}, QPoint(2, 2));
            }
    });
    EXPECT_EQ(askSiNo(nullptr, "Caption", "first\r\nsecond"), 2);
    EXPECT_EQ(DialogResult, 2);
}

TEST_F(frmSiNoTest, AChoiceHasThreeAnswersAndEscapeGoesBack)
{
    setDialogService(nullptr);
    struct Case {
        const char* act; // a control to click, or "Escape"
        Answer answer;
    };
    for (const Case& c : {Case{"lblYes", Answer::Yes}, Case{"picNo", Answer::No}, Case{"cmdAnnulla", Answer::Cancel},
                          Case{"lblAnnulla", Answer::Cancel}, Case{"Escape", Answer::Cancel}}) {
        QTimer::singleShot(0, [&c] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<frmSiNo*>(w); d && d->isVisible()) {
                    EXPECT_EQ(d->findChild<QLabel*>("lblYes")->text(), "Save");
                    EXPECT_EQ(d->findChild<QLabel*>("lblNo")->text(), "Discard");
                    EXPECT_EQ(d->findChild<QLabel*>("lblAnnulla")->text(), "Go back");
                    if (QString(c.act) == "Escape")
                        QTest::keyClick(d, Qt::Key_Escape);
                    else
                        QTest::mouseClick(d->findChild<QWidget*>(c.act), Qt::LeftButton, {}, QPoint(2, 2));
                }
        });
        EXPECT_EQ(askChoice(nullptr, "Caption", "Note", "Save", "Discard", "Go back"), c.answer) << c.act;
    }
    frmSiNo plain;
    EXPECT_TRUE(plain.findChild<QWidget*>("cmdAnnulla")->isHidden()); // a yes/no question has two answers
}

} // namespace
