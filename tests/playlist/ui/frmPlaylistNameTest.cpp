// The playlist name dialog driven headless: counter, warnings, refused characters, Enter and Escape.
#include "PlaylistFixture.h"

#include "playlist/ui/frmPlaylistName.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The helpers find the dialog's widgets by object name, so renaming a widget in the form makes
// these tests fail. type sends real key clicks, so the box's own length limit and checks apply as
// they would for a user.
class frmPlaylistNameTest : public PlaylistTest {
protected:
    static QLineEdit* box(QDialog* d) { return d->findChild<QLineEdit*>("txtNomePlaylist"); }
    static QLabel* label(QDialog* d, const char* name) { return d->findChild<QLabel*>(name); }
    static void type(QDialog* d, const QString& text) { QTest::keyClicks(box(d), text); }
    static void click(QDialog* d, const char* name) { QTest::mouseClick(d->findChild<QWidget*>(name), Qt::LeftButton); }
};

TEST_F(frmPlaylistNameTest, OpensWithEightLeftAndNoWarningThenCountsAndWarnsOnBlank)
{
    // The callback is registered before askPlaylistName runs and drives the modal dialog while
    // that call waits. Whatever the call returns afterwards is the answer being checked.
    dialogs->onModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), T("0150000"));
        EXPECT_EQ(label(d, "lblNomePlaylist")->text(), T("0150001"));
        EXPECT_EQ(label(d, "lblCaratteriDisponibili")->text(), T("0150002") + ": 8");
        EXPECT_FALSE(label(d, "lblWarn")->isVisible());
        type(d, "Rock");
        // Four of the eight characters are typed, so 8 - 4 leaves 4.
        EXPECT_EQ(label(d, "lblCaratteriDisponibili")->text(), T("0150002") + ": 4");
        EXPECT_FALSE(label(d, "lblWarn")->isVisible());
        // Emptying the box restores the full count of 8 and shows the blank-name warning at once,
        // before any attempt to confirm.
        box(d)->clear();
        EXPECT_EQ(label(d, "lblCaratteriDisponibili")->text(), T("0150002") + ": 8");
        EXPECT_TRUE(label(d, "lblWarn")->isVisible());
        EXPECT_EQ(label(d, "lblWarn")->text(), T("0150005"));
        click(d, "picOk"); // a blank name: nothing happens
        EXPECT_TRUE(d->isVisible());
        // Ten characters are typed into an eight-character box, so the last two are dropped. The
        // counter reaches 0, and the eight characters kept become the answer.
        type(d, "abcdefghij");
        EXPECT_EQ(box(d)->text(), "abcdefgh");
        EXPECT_EQ(label(d, "lblCaratteriDisponibili")->text(), T("0150002") + ": 0");
        click(d, "lblOk");
    });
    EXPECT_EQ(askPlaylistName(nullptr), "abcdefgh");
}

TEST_F(frmPlaylistNameTest, FileNameCharactersAreRefusedAndTheDialogStaysOpen)
{
    // The warning text is followed by a newline and the spaced list of refused characters, the
    // same list forbiddenCharactersShown gives. Each bad name below holds one of these characters.
    const QString characterWarning = T("0150006") + "\n \\ / : ? \" < > |";
    for (const char* bad : {"a/b", "a\\b", "x:y", "why?", "\"q\"", "<", ">", "a|b"}) {
        dialogs->onModal([&](QDialog* d) {
            type(d, bad);
            QTest::keyClick(box(d), Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << bad;
            EXPECT_TRUE(label(d, "lblWarn")->isVisible());
            EXPECT_EQ(label(d, "lblWarn")->text(), characterWarning);
            // Escape abandons the name, so askPlaylistName answers with an empty string.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        EXPECT_EQ(askPlaylistName(nullptr), "") << bad;
    }
    // Names made only of dots, even with spaces around them, get their own warning instead of the
    // character warning.
    for (const char* dots : {".", "..", " .. "}) {
        dialogs->onModal([&](QDialog* d) {
            type(d, dots);
            click(d, "picOk");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(label(d, "lblWarn")->text(), T("0150008"));
            click(d, "lblCanc");
        });
        EXPECT_EQ(askPlaylistName(nullptr), "") << dots;
    }
}

TEST_F(frmPlaylistNameTest, AnswersAsTyped)
{
    // Each case types a name, closes the dialog one way and expects an answer. Enter on either key
    // and the OK picture keep the text exactly, so '*' is accepted and leading spaces survive.
    // Escape, the cancel picture and close() all answer empty.
    const struct {
        const char* typed;
        std::function<void(QDialog*)> confirm;
        QString answer;
    } cases[] = {
        {"a*b", [](QDialog* d) { QTest::keyClick(box(d), Qt::Key_Enter); }, "a*b"},
        {"  Jazz", [](QDialog* d) { click(d, "picOk"); }, "  Jazz"},   // the editor trims
        {"Pop", [](QDialog* d) { QTest::keyClick(box(d), Qt::Key_Escape); }, ""},
        {"Pop", [](QDialog* d) { click(d, "picCancel"); }, ""},
        {"Pop", [](QDialog* d) { d->close(); }, ""},
    };
    for (const auto& c : cases) {
        dialogs->onModal([&](QDialog* d) {
            type(d, c.typed);
            c.confirm(d);
            EXPECT_FALSE(d->isVisible()) << c.typed;
        });
        EXPECT_EQ(askPlaylistName(nullptr), c.answer) << c.typed;
    }
}

TEST_F(frmPlaylistNameTest, F1OpensHelp)
{
    dialogs->onModal([](QDialog* d) {
        // F1 opens the guide and leaves the dialog open, so the dialog must still be cancelled for
        // askPlaylistName to return.
        QTest::keyClick(d, Qt::Key_F1);
        EXPECT_TRUE(d->isVisible());
        click(d, "picCancel");
    });
    askPlaylistName(nullptr);
    // The program must have opened exactly one thing, the guide page under Help.
    EXPECT_EQ(program.opened(), QStringList{program.path("Help/Guide.htm")});
}

} // namespace
