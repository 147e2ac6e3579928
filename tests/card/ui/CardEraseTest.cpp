// Erasing the card's root folder: the logic on real folders and mounts, and the button's questions.
#include "CardFixture.h"

#include "card/CardErase.h"
#include "card/ui/CardActions.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// The fixture adds a card filler and a parent widget for the editor-level erase calls.
class CardEraseTest : public CardTest {
protected:
    // fillCard puts four files in the card root (one without an extension, one hidden) and one in
    // a subfolder, so the erase shows which names it removes.
    void fillCard()
    {
        cardFile("Config.txt", "c");
        cardFile("1.mp3", "m");
        cardFile("noextension", "n");
        cardFile(".hidden", "h");
        cardFile("Music/keep.mp3", "k");
    }
    QWidget editor;
};

TEST_F(CardEraseTest, EveryFileOfTheRootGoesAndSubfoldersStay)
{
    fillCard();
    const EraseOutcome outcome = eraseCardRoot(cardFolder());
    // 4 counts only the root files from fillCard, the hidden and extension-less ones included;
    // Music/keep.mp3 is not counted.
    EXPECT_EQ(outcome.deleted, 4);
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_EQ(eraseResultCode(outcome), "0040030");
    // The recursive listing shows that only the subfolder's file is left.
    EXPECT_EQ(filesIn(cardFolder(), true), (FileMap{{"Music/keep.mp3", "k"}}));
}

TEST_F(CardEraseTest, ResultCodes)
{
    // After SetUp the card folder exists and is empty. That case gets a different code from the
    // missing folder on the next line.
    EXPECT_EQ(eraseResultCode(eraseCardRoot(cardFolder())), "0040034");                  // empty card
    EXPECT_EQ(eraseResultCode(eraseCardRoot(work.path() + "/removed-card/")), "0040050"); // no card
    // A hand-built outcome with one failed name gets the same code as a missing card, even though
    // it counts deleted files.
    EXPECT_EQ(eraseResultCode(EraseOutcome{3, {"locked.mp3"}, false}), "0040050");
}

TEST_F(CardEraseTest, AWriteProtectedCardKeepsItsFilesAndSaysSo)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    // A tmpfs at the card folder can be made read-only once the files are on it.
    ScopedMount card(cardFolder(), "size=64k");
    ASSERT_TRUE(card.isMounted());
    fillCard();
    const FileMap before = filesIn(cardFolder(), true);
    // After the remount, deleting any file on the card fails.
    ASSERT_TRUE(card.remountReadOnly());

    const EraseOutcome outcome = eraseCardRoot(cardFolder());

    EXPECT_EQ(eraseResultCode(outcome), "0040050");
    // The four root files fail, so nothing is reported deleted.
    EXPECT_EQ(outcome.failed.size(), 4);
    EXPECT_EQ(filesIn(cardFolder(), true), before);
}

TEST_F(CardEraseTest, TheButtonAsksTwiceThenErasesAndReports)
{
    fillCard();
    // With CardPath set, the button goes straight to its questions without the chooser.
    CardPath = cardFolder();
    // The answers are used in order: Yes to each question, then Ok to the result message.
    dialogs->answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Ok);

    eraseCardFromEditor(&editor);

    const QList<Prompt> prompts = dialogs->prompts();
    ASSERT_EQ(prompts.size(), 3);
    // the path on a line of its own, so it is not wrapped inside a word
    EXPECT_EQ(prompts[0].text, T("0040024") + "\r\n" + cardFolder() + " ?");
    EXPECT_EQ(prompts[1].text, T("0040025") + " " + cardFolder() + "\r\n" + T("0040026"));
    // Both questions share the title, icon and Yes/No buttons, and both default to No.
    for (int i : {0, 1}) {
        EXPECT_EQ(prompts[i].kind, Prompt::Kind::MessageBox);
        EXPECT_EQ(prompts[i].title, T("0040027"));
        EXPECT_EQ(prompts[i].icon, MessageIcon::Question);
        EXPECT_EQ(prompts[i].buttons, MessageButtons::YesNo);
        EXPECT_EQ(prompts[i].defaultAnswer, Answer::No);
    }
    EXPECT_EQ(prompts[2].title, T("0040028"));
    EXPECT_EQ(prompts[2].text, T("0040030"));
    EXPECT_EQ(prompts[2].icon, MessageIcon::Information); // a success is no warning
    // The root is empty after the erase; a non-recursive listing ignores Music.
    EXPECT_EQ(filesIn(cardFolder()).size(), 0);
}

TEST_F(CardEraseTest, NoToEitherQuestionLeavesTheCardAlone)
{
    fillCard();
    CardPath = cardFolder();
    const FileMap before = filesIn(cardFolder(), true);
    // One pass answers No to the first question; the other answers Yes, then No to the second.
    for (const QList<Answer>& answers : {QList<Answer>{Answer::No}, QList<Answer>{Answer::Yes, Answer::No}}) {
        ScopedDialogs script;
        for (Answer a : answers)
            script->answer(a);
        eraseCardFromEditor(&editor);
        // Each pass has its own ScopedDialogs, so prompts() counts only that pass. After a No no
        // further prompt appears, so the count equals the answers given.
        EXPECT_EQ(script->prompts().size(), answers.size());
        EXPECT_EQ(filesIn(cardFolder(), true), before);
    }
}

TEST_F(CardEraseTest, AnEmptyCardGetsBothQuestionsThenTheNothingToDeleteMessage)
{
    CardPath = cardFolder();
    dialogs->answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Ok);
    eraseCardFromEditor(&editor);
    // The third text is the same code ResultCodes expects for an empty card.
    EXPECT_EQ(dialogs->texts().value(2), T("0040034"));
}

TEST_F(CardEraseTest, ACardChosenForTheEraseStaysTheCardAndShowsInTheStatusLine)
{
    // The chooser lists the card folder as a mounted card. CardPath is still empty, so the button
    // opens the chooser first.
    fakeCardReader();
    int statusLineUpdates = 0;
    // The chooser's OK label is clicked when it opens; the No then answers the first erase
    // question.
    dialogs->onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QWidget*>("lblOk"), Qt::LeftButton); })
        .answer(Answer::No);
    eraseCardFromEditor(&editor, [&] { ++statusLineUpdates; });
    EXPECT_EQ(CardPath, cardFolder());
    // Choosing the card calls the status line callback once, and the No keeps CardPath.
    EXPECT_EQ(statusLineUpdates, 1);
    // The chooser is not a prompt, so the single prompt is the first question.
    EXPECT_EQ(dialogs->prompts().size(), 1);
}

TEST_F(CardEraseTest, AnEmptyCardReaderEndsTheEraseWhenTheChooserIsClosed)
{
    // The reader holds no card, so the chooser's list is empty.
    fakeCardReader(false);
    dialogs->onModal([](QDialog* d) { d->close(); });
    eraseCardFromEditor(&editor);
    // Closing the chooser ends the erase before any question, and no card is set.
    EXPECT_TRUE(dialogs->prompts().isEmpty());
    EXPECT_TRUE(CardPath.isEmpty());
}

} // namespace
