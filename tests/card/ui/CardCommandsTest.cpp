// `orvel cards` and `orvel write-card`: the card list in-process on a fake system, the write through
// the built program without a display.
#include "CardFixture.h"

#include "card/CardCommands.h"
#include "card/RemovableDrives.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct CommandResult {
    // Stays -1 until a run sets it.
    int status = -1;
    QString out;
    QString err;
};

CommandResult runCards(const QStringList& args)
{
    CommandResult result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    // runCardsCommand runs in this process and writes into the two strings.
    result.status = runCardsCommand(args, out, err);
    // QTextStream buffers its output, so without the flushes the strings could be incomplete when
    // returned.
    out.flush();
    err.flush();
    return result;
}

class CardCommandsTest : public CardTest {
protected:
    // The built program, without a display, with this test's program folder.
    CommandResult runProgram(const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables the built program has no display, so write-card must work
        // headless.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        // Points the program at this test's program folder instead of its own.
        env.insert("ORVEL_PROGRAM_FOLDER", program.folder());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(builtProgramFolder() + "/orvel", args);
        // A run that does not finish within 60 seconds fails the test.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    void installEnglish()
    {
        // Makes the program's messages English, which the checks on its error output depend on.
        program.installResource("Language/English.lan");
        program.writeSettings({"[Config]", "LanguageFile=English.lan"});
    }
    void makePlaylistProject()
    {
        makeProject(2, 3, 0, true);
        // The music file holds "MP3-X". The row copies it to the card as P01-001.mp3, which the
        // write test reads back.
        const QString folder = music("x.mp3", "MP3-X");
        addRow("playlist.mdb", 1, 1, "x.mp3", folder, "P01-001.mp3");
        projectFile("PLAYLIST.M3U", "P01-001\r\n");
    }
};

TEST_F(CardCommandsTest, CardsListsOneMountPointALine)
{
    fakeCardReader();
    const CommandResult found = runCards({});
    // Exit status is 0 with one card folder per line, 1 with no card (plus an error message), and
    // 2 for an option it does not accept.
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, cardFolder() + "\n");
    EXPECT_TRUE(found.err.isEmpty());

    fakeCardReader(false);
    const CommandResult none = runCards({});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_FALSE(none.err.isEmpty());

    EXPECT_EQ(runCards({"--all"}).status, 2);
}

TEST_F(CardCommandsTest, WriteCardWritesASavedProjectAsTheButtonDoes)
{
    installEnglish();
    makePlaylistProject();
    const CommandResult result = runProgram({"write-card", projectPath(), cardFolder()});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains("Copying the databases...")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("Memory card written")) << result.err.toStdString();
    // The card gets the project files, program files such as Analyzer.mp3, and the music under its
    // playlist name; the list is in sorted order.
    EXPECT_EQ(cardContents().keys(), (QStringList{"Analyzer.mp3", "Config.cfg", "Config.txt", "Din.gif", "P01-001.mp3",
                                                  "PLAYLIST.M3U", "Shop.htm", "logo.jpg", "playlist.mdb"}));
    EXPECT_EQ(cardContents().value("P01-001.mp3"), "MP3-X");
    EXPECT_EQ(cardContents().value("Analyzer.mp3"), "ANALYZER-MP3");
}

TEST_F(CardCommandsTest, WriteCardFailsLoudly)
{
    installEnglish();
    makePlaylistProject();

    const CommandResult missingCard = runProgram({"write-card", projectPath(), work.path() + "/removed"});
    // Status 1 is a failure during the write; status 2, at the end of this test, is a usage error
    // (card missing, or a folder that is not a project).
    EXPECT_EQ(missingCard.status, 1);
    EXPECT_TRUE(missingCard.err.contains("Unable to write to the memory card")) << missingCard.err.toStdString();

    // A folder with the name of a file the write needs blocks that file. The error must name the
    // file and, after the colon, give the reason.
    QDir().mkpath(cardFolder() + "P01-001.mp3");
    const CommandResult blocked = runProgram({"write-card", projectPath(), cardFolder()});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(blocked.err.contains("These files could not be written to the memory card")) << blocked.err.toStdString();
    EXPECT_TRUE(blocked.err.contains("P01-001.mp3: ")) << blocked.err.toStdString(); // with the reason

    // Removes the source and clears the block, so this run fails only on the missing source, whose
    // full path must be named.
    QFile::remove(musicFolder() + "x.mp3");
    QDir(cardFolder() + "P01-001.mp3").removeRecursively();
    const CommandResult missingFile = runProgram({"write-card", projectPath(), cardFolder()});
    EXPECT_EQ(missingFile.status, 1);
    EXPECT_TRUE(missingFile.err.contains(musicFolder() + "x.mp3")) << missingFile.err.toStdString();

    EXPECT_EQ(runProgram({"write-card", projectPath()}).status, 2);
    EXPECT_EQ(runProgram({"write-card", work.path(), cardFolder()}).status, 2); // not a project folder
}

TEST_F(CardCommandsTest, SeveralCardsAreWrittenAtOnceAndOneFailingDoesNotStopTheOthers)
{
    installEnglish();
    makePlaylistProject();
    // The second card's folder exists and has a space in its path; removedCard is never created.
    const QString secondCard = work.path() + "/second card/";
    QDir().mkpath(secondCard);
    const QString removedCard = work.path() + "/removed/";

    const CommandResult result = runProgram({"write-card", projectPath(), cardFolder(), removedCard, secondCard});

    // One failed card makes the whole run exit with 1, yet both other cards are written in full
    // and have equal contents.
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    const QStringList expected = {"Analyzer.mp3", "Config.cfg", "Config.txt", "Din.gif", "P01-001.mp3",
                                  "PLAYLIST.M3U", "Shop.htm", "logo.jpg", "playlist.mdb"};
    EXPECT_EQ(cardContents().keys(), expected);
    EXPECT_EQ(filesIn(secondCard), cardContents());
    // The program must not create a missing card folder.
    EXPECT_FALSE(QFileInfo::exists(removedCard));
    // each card's lines name it; the summary gives each card's result
    EXPECT_TRUE(result.err.contains("orvel write-card: " + removedCard + ": Unable to write to the memory card"))
        << result.err.toStdString();
    for (const QString& card : {cardFolder(), secondCard})
        EXPECT_TRUE(result.err.contains("orvel write-card: " + card + ": written and verified\n")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("orvel write-card: " + removedCard + ": "));

    // --no-verify changes each card's summary to "written, not verified"; --verify-twice is
    // answered with the usage status 2.
    const CommandResult again = runProgram({"write-card", "--no-verify", projectPath(), cardFolder(), secondCard});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    for (const QString& card : {cardFolder(), secondCard})
        EXPECT_TRUE(again.err.contains("orvel write-card: " + card + ": written, not verified\n")) << again.err.toStdString();
    EXPECT_EQ(runProgram({"write-card", "--verify-twice", projectPath(), cardFolder()}).status, 2);
}

// ---- a card that fails during the write ----

struct CardTrouble {
    const char* name;
    const char* mountOptions;
    bool writeProtected;
    bool pulledMidWrite;
    // Each pattern is a regular expression; only "%1" is replaced, with the escaped card folder.
    QStringList expectedLines; // patterns after "orvel write-card: "; "%1" stands for the card folder
};

class CardTroubleTest : public CardCommandsTest, public ::testing::WithParamInterface<CardTrouble> {
protected:
    // Runs the write; a card pulled mid-write goes while the program copies Analyzer.mp3, which it
    // reads from a pipe that this test opens and closes.
    CommandResult runWrite(ScopedMount& card)
    {
        if (!GetParam().pulledMidWrite)
            return runProgram({"write-card", projectPath(), cardFolder()});
        // Analyzer.mp3 becomes a named pipe, so the program blocks when it reads that file. The
        // puller's write-side open returns only once the program opens the read side, so the card
        // is detached during the copy. Closing the pipe then gives the program end of file.
        const QByteArray analyzer = QFile::encodeName(program.path("Analyzer.mp3"));
        QFile::remove(program.path("Analyzer.mp3"));
        EXPECT_EQ(::mkfifo(analyzer.constData(), 0600), 0);
        std::thread puller([&] {
            const int pipe = ::open(analyzer.constData(), O_WRONLY); // until the program opens it
            EXPECT_TRUE(card.detach());
            if (pipe >= 0)
                ::close(pipe);
        });
        const CommandResult result = runProgram({"write-card", projectPath(), cardFolder()});
        // If the program never opened the pipe, the puller is still blocked in open; this
        // non-blocking read-side open completes that open so join can return.
        const int release = ::open(analyzer.constData(), O_RDONLY | O_NONBLOCK); // when it never did
        puller.join();
        if (release >= 0)
            ::close(release);
        return result;
    }
};

TEST_P(CardTroubleTest, WriteCardNamesEveryFileNotOnTheCardWithTheSystemsReason)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    installEnglish();
    makePlaylistProject();
    // 200 KB of music cannot fit a 96k card, which produces the "Full" message; it does fit the
    // 512k card.
    music("x.mp3", QByteArray(200 * 1024, 'X'));
    // Snapshot of the project, compared at the end: a failed write must leave the project
    // unchanged.
    const FileMap projectBefore = filesIn(projectPath(), true);
    ScopedMount card(cardFolder(), GetParam().mountOptions, GetParam().writeProtected);
    ASSERT_TRUE(card.isMounted());

    const CommandResult result = runWrite(card);

    EXPECT_EQ(result.status, 1);
    for (const QString& line : GetParam().expectedLines) {
        const QRegularExpression pattern("orvel write-card: " + QString(line).replace("%1", QRegularExpression::escape(cardFolder())) + "\n");
        EXPECT_TRUE(result.err.contains(pattern)) << line.toStdString() << "\n" << result.err.toStdString();
    }
    const QMap<QString, QString> sources = {{"Analyzer.mp3", program.path("Analyzer.mp3")},
                                            {"P01-001.mp3", musicFolder() + "x.mp3"}};
    const FileMap onCard = cardContents();
    // Any file found on the card must equal its source byte for byte. Analyzer.mp3 comes from the
    // program folder, P01-001.mp3 from the music, and every other file from the project file of
    // the same name.
    for (auto it = onCard.cbegin(); it != onCard.cend(); ++it) // whole files only
        EXPECT_EQ(it.value(), bytesOf(sources.value(it.key(), projectPath(it.key())))) << it.key().toStdString();
    if (GetParam().pulledMidWrite) {
        // Once the card is detached, the bare mount-point folder must not hold partial files
        // written after the pull.
        EXPECT_TRUE(filesIn(cardFolder(), true).isEmpty()); // nothing in the mount point left behind
    }
    EXPECT_EQ(filesIn(projectPath(), true), projectBefore);
}

// Each instance is named after its name field. "Full" expects one size line, "WriteProtected" one
// read-only line, and "PulledMidWrite" one "No such device" line for each of the nine files.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardTroubleTest,
    ::testing::Values(CardTrouble{"Full", "size=96k", false, false,
                                  {"%1: The files need [0-9.]+ KB on the memory card, which has [0-9.]+ KB free\\. "
                                   "Nothing was copied\\."}},
                      CardTrouble{"WriteProtected", "size=96k", true, false, {"%1: Read-only file system"}},
                      CardTrouble{"PulledMidWrite",
                                  "size=512k",
                                  false,
                                  true,
                                  {"Analyzer.mp3: No such device", "Config.cfg: No such device",
                                   "Config.txt: No such device", "Din.gif: No such device",
                                   "P01-001.mp3: No such device", "PLAYLIST.M3U: No such device",
                                   "Shop.htm: No such device", "logo.jpg: No such device",
                                   "playlist.mdb: No such device"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
