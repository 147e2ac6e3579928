/*
 * Tests small helpers the screens share: the folder-picture button, string and path helpers, the
 * plain file name check and the case-insensitive directory lookup. It also tests the text layer,
 * which decodes UTF-8 or Windows-1252 and splits any line end. CopyFilePairs is tested last
 * through a fixture that gives every test its own program folder, scripted dialogs and a
 * WindowHost. The copy tests read the destination files back and check both the CopyOutcome and
 * whether the host reports a cancel.
 */
#include "app/AppState.h"
#include "app/Helpers.h"
#include "card/FileCopy.h"
#include "app/TextFile.h"
#include "app/ui/Widgets.h"
#include "app/ui/WindowHost.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(Widgets, TheFolderPictureOpensOnAClickAndOnceOnADoubleClick)
{
    QWidget window;
    int opened = 0;
    // The arguments are the parent, the tooltip, a size of 24 and the action; the button is named
    // picDisk whatever the tooltip.
    QToolButton* picture = makeFolderPicture(&window, "Choose", 24, [&opened] { ++opened; });
    window.show();
    EXPECT_EQ(picture->objectName(), "picDisk");
    EXPECT_EQ(picture->toolTip(), "Choose");
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // A double click as the window system delivers it: a click, then the double click and its release.
    QTest::mouseClick(picture, Qt::LeftButton);
    QTest::mouseDClick(picture, Qt::LeftButton);
    QTest::mouseRelease(picture, Qt::LeftButton);
    // The count rises from 1 to 2: the second click opens again, and the double click and its
    // release add nothing.
    EXPECT_EQ(opened, 2);
}

TEST(Helpers, TextAndPathHelpers)
{
    struct Case {
        QString actual;
        QString expected;
    };
    // Worked values: PadWithZeros never shortens ("1234" with 3 stays "1234"). AddBackslash keeps
    // either separator already at the end and otherwise adds "/", so "" becomes "/". ExtractFolder
    // cuts after the last separator of either kind. SecondsToTime(3725) is 1 h 2 min 5 s, giving
    // "01.02.05", and 360000 s is 100 h, so the hours field widens to three digits.
    const Case cases[] = {
        {PadWithZeros("7", 3), "007"},
        {PadWithZeros("1234", 3), "1234"},
        {PadWithZeros("", 2), "00"},
        {AddBackslash("/data/x"), "/data/x/"},
        {AddBackslash("/data/x/"), "/data/x/"},
        {AddBackslash("C:\\x\\"), "C:\\x\\"},
        {AddBackslash(""), "/"},
        {ExtractFolder("C:\\Music\\song.mp3"), "C:\\Music\\"},
        {ExtractFolder("/home/u/song.mp3"), "/home/u/"},
        {ExtractFolder("song.mp3"), ""},
        {ExtractFolder("C:\\mixed/dir\\song.mp3"), "C:\\mixed/dir\\"},
        {ExtractFileName("C:\\Music\\song.mp3"), "song.mp3"},
        {ExtractFileName("/home/u/song.mp3"), "song.mp3"},
        {ExtractFileName("song.mp3"), "song.mp3"},
        {ExtractFileName(""), ""},
        {StripExtension("song.final.mp3"), "song.final"},
        {StripExtension(""), ""},
        {SecondsToTime(0), "00.00.00"},
        {SecondsToTime(3725), "01.02.05"},
        {SecondsToTime(36000), "10.00.00"},
        {SecondsToTime(360000), "100.00.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Helpers, PlainFileNames)
{
    // "..x" passes; "." and "..", anything with either separator and the empty name are refused.
    for (const char* good : {"1.mp3", "P01-001.mp3", "a b.mp3", "..x"})
        EXPECT_TRUE(isPlainFileName(good)) << good;
    for (const char* bad : {"", ".", "..", "../x.mp3", "a/b.mp3", "a\\b.mp3", "/abs.mp3"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

TEST(Helpers, FindsEntryIgnoringCase)
{
    TestProgram program;
    program.writeFile("proj/Config.CFG", "x");
    // The lookup returns the spelling found on disk whatever case was asked for, and an empty
    // string when no entry matches.
    EXPECT_EQ(findEntryIgnoringCase(program.path("proj"), "config.cfg"), "Config.CFG");
    EXPECT_EQ(findEntryIgnoringCase(program.path("proj"), "Config.CFG"), "Config.CFG");
    EXPECT_EQ(findEntryIgnoringCase(program.path("proj"), "config.txt"), "");
}

TEST(TextFile, DecodesUtf8OrWindows1252AndSplitsAnyLineEnd)
{
    // A leading UTF-8 byte-order mark is dropped. Bytes that are not valid UTF-8 decode as
    // Windows-1252, so 0x93 and 0x94 become curly quotes. encodeText writes Windows-1252 when
    // every character fits (the euro sign becomes 0x80) and UTF-8 otherwise (the Cyrillic letter
    // does not fit).
    EXPECT_EQ(decodeText("\xef\xbb\xbf" "abc"), "abc");
    EXPECT_EQ(decodeText("\x93q\x94"), QString::fromUtf8("\xe2\x80\x9cq\xe2\x80\x9d"));
    EXPECT_EQ(encodeText(QString::fromUtf8("\xe2\x82\xac")), QByteArray("\x80"));
    EXPECT_EQ(encodeText(QString::fromUtf8("\xd0\x96\xc3\xa9")), QByteArray("\xd0\x96\xc3\xa9"));
    EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    // A final line end makes no extra empty line, but the empty line before it stays: "a\r\n\r\n"
    // gives "a" and "". joinLines ends every line, the last one included, with CR LF.
    EXPECT_EQ(splitLines("a\r\n\r\n"), (QStringList{"a", ""}));
    EXPECT_EQ(joinLines({"a", "b"}), "a\r\nb\r\n");
}

// One leading byte-order mark is a mark; a text that itself starts with U+FEFF reads back whole.
TEST(TextFile, OnlyOneByteOrderMarkIsDroppedAndEveryTextReadsBack)
{
    const QString mark(QChar(0xFEFF));
    // Of two marks at the start only the first is dropped; the second stays part of the text.
    EXPECT_EQ(decodeText("\xef\xbb\xbf\xef\xbb\xbf" "abc"), mark + "abc");
    // Each text must come back unchanged after encoding and decoding, including one that itself
    // begins with one or two U+FEFF characters.
    for (const QString& text : {mark + "abc", mark + mark + "[Config]", "abc" + mark, QString("abc")})
        EXPECT_EQ(decodeText(encodeText(text)), text) << text.size();
}

// Each test gets a fresh program folder, scripted dialogs and a WindowHost with no parent; src and
// dst build paths under that folder.
class CopyFilesTest : public ::testing::Test {
protected:
    TestProgram program;
    ScopedDialogs dialogs;
    WindowHost host{nullptr};
    QString src(const QString& name) { return program.path("src/" + name); }
    QString dst(const QString& name) { return program.path("dst/" + name); }
    // An unreadable or missing file reads as empty bytes, so it never equals a non-empty expected
    // content.
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CopyFilesTest, CopiesPairwiseCreatingFoldersAndReplacing)
{
    program.writeFile("src/a.mp3", "AAA");
    program.writeFile("src/b.mp3", "BBB");
    program.writeFile("dst/old/2.mp3", "old content");
    // Each pair is source then destination: the folder new/ does not exist yet and must be
    // created, and old/2.mp3 already exists and must be replaced.
    const CopyOutcome outcome = CopyFilePairs({{src("a.mp3"), dst("new/1.mp3")}, {src("b.mp3"), dst("old/2.mp3")}}, host);
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_EQ(read(dst("new/1.mp3")), "AAA");
    EXPECT_EQ(read(dst("old/2.mp3")), "BBB");
    EXPECT_FALSE(host.cancelled());
}

TEST_F(CopyFilesTest, ReportsEveryFailureByName)
{
    program.writeFile("src/a.mp3", "A");
    program.writeFile("blocker", "a file where a folder should be");
    // Three pairs: a missing source, a destination under a plain file where a folder should be,
    // and a good pair. A failure does not stop the copy: both failures are listed in pair order
    // and the third file is still copied.
    const CopyOutcome outcome = CopyFilePairs(
        {{src("missing.mp3"), dst("1.mp3")}, {src("a.mp3"), program.path("blocker/2.mp3")}, {src("a.mp3"), dst("3.mp3")}}, host);
    ASSERT_EQ(outcome.failures.size(), 2);
    EXPECT_EQ(outcome.failures[0].source, src("missing.mp3"));
    EXPECT_EQ(outcome.failures[1].destination, program.path("blocker/2.mp3"));
    EXPECT_FALSE(outcome.failures[1].reason.isEmpty());
    EXPECT_EQ(read(dst("3.mp3")), "A");
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_FALSE(host.cancelled());
}

TEST_F(CopyFilesTest, ReadOnlyDestinationFolderFails)
{
    // Folder permissions do not stop root, so the test would not see a failure.
    if (getuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    program.writeFile("src/a.mp3", "A");
    QDir().mkpath(program.path("ro"));
    QFile::setPermissions(program.path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const CopyOutcome outcome = CopyFilePairs({{src("a.mp3"), program.path("ro/a.mp3")}}, host);
    // Write permission is given back right after the call, so the folder is writable again
    // whatever the outcome.
    QFile::setPermissions(program.path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(outcome.failures.size(), 1);
}

TEST_F(CopyFilesTest, CancelStopsAndCancelsTheOperation)
{
    program.writeFile("src/a.mp3", "A");
    program.writeFile("src/b.mp3", "B");
    // The scripted progress dialog cancels after the first file, so a.mp3 is copied, b.mp3 is not,
    // and the cancel shows in both the outcome and the host.
    dialogs->cancelProgressAfter(1);
    const CopyOutcome outcome = CopyFilePairs({{src("a.mp3"), dst("a.mp3")}, {src("b.mp3"), dst("b.mp3")}}, host);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(host.cancelled());
    EXPECT_TRUE(QFile::exists(dst("a.mp3")));
    EXPECT_FALSE(QFile::exists(dst("b.mp3")));
}

} // namespace
