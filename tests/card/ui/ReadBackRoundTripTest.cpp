// A project written to a card, read back into a new project and written again gives the same card,
// for every kind of project; the read-back also works from a real FAT card mounted read-only, and a
// file that cannot be read back is reported by name.
#include "CardFixture.h"
#include "support/ui/Windows.h"

#include "app/Helpers.h"
#include "device/ui/frmPlayerConfig.h"
#include "project/ProjectLoading.h"
#include "project/ProjectLock.h"
#include "project/ui/frmCaricaProgetto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <unistd.h>

namespace {

struct ProjectKind {
    const char* name;
    int type, config, mode;
};

class RoundTripTest : public CardTest, public ::testing::WithParamInterface<ProjectKind> {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        AppSettings.ProjectsDir = work.path() + "/ReadBack";
        QDir().mkpath(AppSettings.ProjectsDir);
    }

    // The project of `kind` with MP3 files in the music folder and the player files its saves write.
    void makeProjectOfKind(const ProjectKind& kind)
    {
        makeProject(kind.type, kind.config, kind.mode, kind.type == 4);
        switch (kind.type * 10 + kind.mode) {
        case 10: // Security: inputs 1 and 5
            addRow("inputcfg.mdb", 1, 1, "door.mp3", music("door.mp3", "MP3-DOOR"), "1.mp3");
            addRow("inputcfg.mdb", 1, 5, "Alarm Bell.mp3", music("Alarm Bell.mp3", "MP3-ALARM"), "5.mp3");
            break;
        case 44: // Panel, one playlist
            addRow("playlist.mdb", 1, 1, "a.mp3", music("a.mp3", "MP3-A"), "P01-001.mp3");
            addRow("playlist.mdb", 1, 2, "b.mp3", music("b.mp3", "MP3-B"), "P01-002.mp3");
            projectFile("PLAYLIST.M3U", "P01-001.mp3\r\nP01-002.mp3\r\n");
            break;
        case 45: // Panel, several playlists
            addRow("playlist.mdb", 1, 1, "a.mp3", music("a.mp3", "MP3-A"), "P01-001.mp3");
            addRow("playlist.mdb", 2, 1, "c.mp3", music("c.mp3", "MP3-C"), "P02-001.mp3");
            projectFile("1.m3u", "P01-001.mp3\r\n");
            projectFile("2.m3u", "P02-001.mp3\r\n");
            break;
        case 39: // Replay, named playlists
            addRow("playlist.mdb", 1, 1, "jingle.mp3", music("jingle.mp3", "MP3-JINGLE"), "jingle.mp3");
            addRow("playlist.mdb", 2, 1, "news.mp3", music("news.mp3", "MP3-NEWS"), "news.mp3");
            projectFile("Morning.m3u", "jingle.mp3\r\n");
            projectFile("Evening.m3u", "news.mp3\r\n");
            break;
        case 33: // Replay, one schedule per day
            addRow("scheduler.mdb", 1, 1, "open.mp3", music("open.mp3", "MP3-OPEN"), "FILE0001.mp3", 1);
            addRow("scheduler.mdb", 7, 1, "close.mp3", music("close.mp3", "MP3-CLOSE"), "FILE0002.mp3", 2);
            for (int day = 1; day <= 7; ++day)
                projectFile(QString("%1.pal").arg(day), day == 1 || day == 7 ? "08:00 FILE0001.mp3\r\n" : "");
            break;
        case 32: // Replay, one schedule for all days
            addRow("scheduler.mdb", 0, 1, "open.mp3", music("open.mp3", "MP3-OPEN"), "FILE0001.mp3", 1);
            projectFile("PALIN.TXT", "08:00 FILE0001.mp3\r\n");
            break;
        default:
            FAIL() << "no project of this kind";
        }
    }

    QString secondCard() const { return work.path() + "/card2/"; }
    // Writes the opened project to the second card folder.
    void writeAgain(const ProjectRecord& opened)
    {
        QDir().mkpath(secondCard());
        const CardWriteOutcome outcome = writeCard(CardWriteRequest::forProject(opened, secondCard()), notices);
        EXPECT_TRUE(outcome.succeeded()) << (outcome.problems.isEmpty() ? "" : outcome.problems[0].name.toStdString());
    }
    void expectSameCards()
    {
        const FileMap first = filesIn(cardFolder());
        const FileMap second = filesIn(secondCard());
        EXPECT_EQ(first.keys(), second.keys());
        for (const QString& name : first.keys())
            EXPECT_TRUE(first[name] == second.value(name)) << name.toStdString();
    }
    // The first card, written from the project; the MP3 files' own folder then goes away, so the
    // second write can only take them from the project read back.
    void writeFirstCard()
    {
        makeProjectOfKind(GetParam());
        ASSERT_TRUE(write().succeeded());
        ASSERT_TRUE(QDir(musicFolder()).removeRecursively());
    }
};

TEST_P(RoundTripTest, ReadingBackAndWritingAgainGivesTheSameCard)
{
    writeFirstCard();
    const CardReadBack result = readCardBack(cardFolder(), AppSettings.ProjectsDir, "Copy", notices);
    ASSERT_TRUE(result.succeeded()) << int(result.status);
    ProjectRecord opened;
    ASSERT_EQ(openProjectFolder(result.folder, opened), ProjectCheck::Opened);
    EXPECT_EQ(opened.PlayerType, GetParam().type);
    EXPECT_EQ(opened.PlayerMode, GetParam().mode);
    writeAgain(opened);
    expectSameCards();
}

TEST_P(RoundTripTest, ThroughTheLoadingScreen)
{
    writeFirstCard();
    fakeCardReader();
    dialogs->onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QWidget*>("lblOk"), Qt::LeftButton); });
    dialogs->lenient();
    auto* loader = new frmCaricaProgetto;
    loader->show();
    QTest::mouseClick(loader->findChild<QWidget*>("lblCaricaDaFlash"), Qt::LeftButton);
    auto* editor = visibleWindowOf<frmPlayerConfig>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Funzione, 2);
    EXPECT_EQ(Project.ProjectFolder, AppSettings.ProjectsDir + "/Shop");
    CardWriteRequest again = CardWriteRequest::forProject(Project, secondCard());
    again.releaseInputDatabase = [editor] { editor->inputAssociations().close(); };
    again.reacquireInputDatabase = [editor] { editor->inputAssociations().open(Project.ProjectFolder); };
    QDir().mkpath(secondCard());
    // The editor holds the project's lock while the card is written; the lock stays behind.
    ASSERT_TRUE(QFileInfo::exists(Project.ProjectFolder + "/" + kProjectLockFile));
    EXPECT_TRUE(writeCard(again, notices).succeeded());
    expectSameCards();
    closeAllWindows();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RoundTripTest,
                         ::testing::Values(ProjectKind{"Inputs", 1, 0, 0}, ProjectKind{"SinglePlaylist", 4, 0, 4},
                                           ProjectKind{"MultiPlaylists", 4, 0, 5},
                                           ProjectKind{"NamedPlaylists", 3, 0, 9},
                                           ProjectKind{"SchedulePerDay", 3, 0, 3},
                                           ProjectKind{"ScheduleForAllDays", 3, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- failures while copying ----

class ReadBackFailureTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        makeProject(1, 0, 0);
        ASSERT_TRUE(write().succeeded());
        cardFile("Big.mp3", QByteArray(256 * 1024, 'x'));
    }
};

// A projects folder too small for the card: the file that did not arrive is named and the project is
// not opened as if it were complete.
TEST_F(ReadBackFailureTest, AFileThatDoesNotArriveIsNamedAndTheProjectIsNotOpened)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    const QString projects = work.path() + "/SmallProjects";
    ScopedMount small(projects, "size=128k");
    ASSERT_TRUE(small.isMounted());
    AppSettings.ProjectsDir = projects;

    const CardReadBack result = readCardBack(cardFolder(), projects, {}, notices);
    EXPECT_EQ(result.status, CardReadBack::Status::CopyFailed);
    ASSERT_FALSE(result.failures.isEmpty());
    EXPECT_EQ(ExtractFileName(result.failures[0].source), "Big.mp3");
    EXPECT_FALSE(QFileInfo::exists(projects + "/Shop")); // the name is free for another try

    fakeCardReader();
    dialogs->onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QWidget*>("lblOk"), Qt::LeftButton); });
    dialogs->answer(Answer::Ok);
    auto* loader = new frmCaricaProgetto;
    loader->show();
    QTest::mouseClick(loader->findChild<QWidget*>("picLoadFlash"), Qt::LeftButton);
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0080005"));
    EXPECT_TRUE(dialogs->prompts()[0].text.startsWith(T("0080013") + "\r\nBig.mp3: "))
        << dialogs->prompts()[0].text.toStdString();
    EXPECT_EQ(visibleWindowOf<frmPlayerConfig>(), nullptr);
    EXPECT_TRUE(loader->isVisible());
    EXPECT_TRUE(loader->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(projects + "/Shop"));
    closeAllWindows();
}

// ---- a real FAT card ----

// A FAT image made and filled with mtools and mounted read-only through fusefat; unmounted when the guard goes.
class FatCard {
public:
    static QString unavailableBecause()
    {
        if (::geteuid() != 0)
            return "not running as root";
        for (const char* needed : {"mformat", "mcopy", "fusefat", "fusermount"})
            if (tool(needed).isEmpty())
                return QString(needed) + " is not installed (apt-get install mtools fusefat)";
        if (!QFileInfo::exists("/dev/fuse"))
            return "/dev/fuse is missing";
        return {};
    }

    FatCard(const QString& image, const QString& mountPoint) : m_mountPoint(mountPoint)
    {
        QDir().mkpath(mountPoint);
        if (!run(tool("mformat"), {"-C", "-f", "1440", "-i", image, "::"}))
            return;
        m_image = image;
    }
    ~FatCard()
    {
        if (!m_mounted)
            return;
        if (!run("fusermount", {"-u", m_mountPoint}))
            run("umount", {"-l", m_mountPoint});
    }
    FatCard(const FatCard&) = delete;
    FatCard& operator=(const FatCard&) = delete;

    bool put(const QString& file) { return !m_image.isEmpty() && run("mcopy", {"-i", m_image, file, "::/"}); }
    bool mountReadOnly()
    {
        if (m_image.isEmpty() || !run(tool("fusefat"), {"-o", "ro", m_image, m_mountPoint}))
            return false;
        m_mounted = true;
        QElapsedTimer waited; // fusefat may return before the mount shows
        waited.start();
        while (QDir(m_mountPoint).isEmpty() && waited.elapsed() < 10000)
            QThread::msleep(100);
        return !QDir(m_mountPoint).isEmpty();
    }
    QString lastError() const { return m_lastError; }

    static QString tool(const QString& name)
    {
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/sbin", "/usr/sbin"}) : found;
    }
private:
    bool run(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.start(program, args);
        const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        if (!ok)
            m_lastError = program + ": " + QString::fromLocal8Bit(process.readAllStandardError());
        return ok;
    }

    QString m_image;
    QString m_mountPoint;
    bool m_mounted = false;
    QString m_lastError;
};

TEST_F(CardTest, AProjectIsReadBackFromARealFatCardMountedReadOnly)
{
    if (const QString why = FatCard::unavailableBecause(); !why.isEmpty())
        GTEST_SKIP() << "no real FAT card here: " << why.toStdString();
    makeProject(1, 0, 0);
    addRow("inputcfg.mdb", 1, 3, "Door Bell.mp3", music("Door Bell.mp3", "MP3-BELL"), "3.mp3");
    ASSERT_TRUE(write().succeeded());

    FatCard fat(work.path() + "/card.img", work.path() + "/fat");
    for (const QString& name : QDir(cardFolder()).entryList(QDir::Files))
        ASSERT_TRUE(fat.put(cardFolder() + name)) << fat.lastError().toStdString();
    if (!fat.mountReadOnly()) // the machine does not let this process mount through FUSE
        GTEST_SKIP() << "no real FAT card here: " << fat.lastError().toStdString();

    const QString projects = work.path() + "/FromFat";
    QDir().mkpath(projects);
    const CardReadBack result = readCardBack(work.path() + "/fat", projects, {}, notices);
    ASSERT_TRUE(result.succeeded()) << int(result.status);
    EXPECT_EQ(result.name, "Shop");
    EXPECT_EQ(result.project.PlayerType, 1);
    // FAT gives the names back in its own case; the renames find them all the same.
    EXPECT_EQ(bytesOf(projects + "/Shop/Door Bell.mp3"), "MP3-BELL");
    EXPECT_EQ(findEntryIgnoringCase(projects + "/Shop", "3.mp3"), QString());
}

} // namespace
