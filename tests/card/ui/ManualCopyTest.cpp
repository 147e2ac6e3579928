// The card's free space and the manual copy screen driven headless.
#include "CardFixture.h"
#include "support/ui/Windows.h"
#include "support/QuietHost.h"

#include "app/Ini.h"
#include "card/ui/CardActions.h"
#include "card/DiskSpace.h"
#include "card/ManualCopy.h"
#include "card/ui/frmCopiaFile.h"
#include "media/ui/PreviewChannel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTest>
#include <QToolButton>

namespace {

// ---- free space ----

TEST(DiskSpace, TheVolumesFreeBytesInKb)
{
    // GetDiskSpace reports kilobytes, as the expectation divides the volume's free bytes by 1024;
    // the tolerance of 64 * 1024 Kb allows 64 MB of change between the two readings.
    QTemporaryDir dir;
    const double expected = double(QStorageInfo(dir.path()).bytesFree()) / 1024.0;
    EXPECT_NEAR(GetDiskSpace(dir.path()), expected, 64 * 1024.0); // other programs write meanwhile
    EXPECT_GT(GetDiskSpace(dir.path()), 0);
    // A folder that does not exist, like a card taken out, gives 0, and so does an empty path.
    EXPECT_EQ(GetDiskSpace(dir.path() + "/removed-card/"), 0);
    EXPECT_EQ(GetDiskSpace(""), 0);
}

// A fresh 4m mount shows exactly 4096 Kb, and one file of 1024 * 1024 bytes takes exactly 1024 Kb
// from it, giving 3072; the path with a trailing slash reads the same volume.
TEST(DiskSpace, ExactOnACardOfKnownSize)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    QTemporaryDir dir;
    ScopedMount card(dir.path() + "/card", "size=4m");
    ASSERT_TRUE(card.isMounted());
    EXPECT_EQ(GetDiskSpace(dir.path() + "/card"), 4096.0);
    writeBytes(dir.path() + "/card/one-mb.mp3", QByteArray(1024 * 1024, 'x'));
    EXPECT_EQ(GetDiskSpace(dir.path() + "/card/"), 3072.0);
}

TEST(DiskSpace, FlushingTheCardsFileSystem)
{
    QTemporaryDir dir;
    // flushFileSystem returns an empty string when the flush works and a non-empty text when it
    // fails.
    EXPECT_EQ(flushFileSystem(dir.path()), "");
    EXPECT_NE(flushFileSystem(dir.path() + "/removed-card"), ""); // the reason
}

TEST(DiskSpace, LabelFormatUsesTheLocalesThousandsSeparatorAndNoBlankBeforeKb)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // Kb values are rounded to whole numbers with half going up: 1000000000 / 1024 = 976562.5
    // becomes 976,563, while 999.4 becomes 999; only the group separator changes with the locale.
    EXPECT_EQ(formatKb(1000000000 / 1024.0, english), "976,563Kb"); // 976562.5
    EXPECT_EQ(formatKb(976562.5, italian), "976.563Kb");
    EXPECT_EQ(formatKb(0, english), "0Kb");
    EXPECT_EQ(formatKb(999.4, english), "999Kb");
    EXPECT_EQ(formatKb(1234567890.0, english), "1,234,567,890Kb");
}

TEST(DiskSpace, SizesForPeopleInUnitsOf1024)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // formatSize keeps whole bytes below 1024 and otherwise divides by 1024 until the unit fits,
    // with one decimal: 327574323 / 1048576 = 312.399…, shown as 312.4 MB, and 242544500 * 1024
    // bytes are 231.31… GB, shown as 231.3 GB.
    const struct {
        qint64 bytes;
        const char* english;
        const char* italian;
    } cases[] = {
        {0, "0 bytes", "0 bytes"},
        {1023, "1,023 bytes", "1.023 bytes"},
        {1024, "1.0 KB", "1,0 KB"},
        {327574323, "312.4 MB", "312,4 MB"},
        {242544500LL * 1024, "231.3 GB", "231,3 GB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatSize(c.bytes, english), c.english);
        EXPECT_EQ(formatSize(c.bytes, italian), c.italian);
    }
}

// ---- the screen ----

class FakeChannel : public PreviewChannel {
public:
    using PreviewChannel::PreviewChannel;
    // Nothing is played; each path is recorded and each Stop call is counted, so the tests can
    // check what the screen asked for.
    void Play(const QString& path) override { played << path; }
    void Stop() override { ++stops; }
    QStringList played;
    int stops = 0;
};

// Reads one of the MP3 sample files kept in the source tree.
QByteArray fixture(const QString& name) { return bytesOf(sourceFolder() + "/tests/fixtures/mp3/" + name); }

class ManualCopyTest : public CardTest {
protected:
    // The music folder gets five MP3 names, one of them with an upper-case extension, plus a text
    // file and a subfolder; the card gets X.mp3 beside files that no MP3 list should show. The
    // settings, CardPath and the channel factory are all set before the screen is created and
    // shown, because its load reads them.
    void SetUp() override
    {
        CardTest::SetUp();
        music("a.mp3", fixture("cbr128-plain.mp3"));
        music("b.MP3", fixture("xing-vbr.mp3"));
        music("c.mp3", fixture("layer2.mp3"));
        music("d.mp3", fixture("dual-48000.mp3"));
        music("x.mp3", fixture("cbr128-plain.mp3"));
        music("notes.txt", "not an MP3");
        music("sub/e.mp3", fixture("info-cbr128.mp3"));
        cardFile("X.mp3", "the card's own X");
        cardFile("readme.txt", "stays");
        cardFile("Old/keep.mp3", "stays too");
        program.writeSettings({"[Path]", "LastMp3Dir=" + musicFolder()});
        CardPath = cardFolder();
        // Every preview channel the screen makes is a FakeChannel owned by the given parent; the
        // test keeps the last one in `channel`, and TearDown puts back the default factory.
        setPreviewChannelFactory([this](QObject* parent) {
            channel = new FakeChannel(parent);
            return channel;
        });
        screen = new frmCopiaFile;
        // The editor window that the screen shows again when it closes.
        screen->frmDaMostrare = &editor;
        screen->show();
    }
    void TearDown() override
    {
        setPreviewChannelFactory({});
        CardTest::TearDown();
    }

    QListWidget* list(const char* name) { return screen->findChild<QListWidget*>(name); }
    QStringList names(const char* name)
    {
        QStringList result;
        for (int i = 0; i < list(name)->count(); ++i)
            result << list(name)->item(i)->text();
        return result;
    }
    QString text(const char* name) { return screen->findChild<QLabel*>(name)->text(); }
    QWidget* control(const char* name) { return screen->findChild<QWidget*>(name); }
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    // Picks a file of filMp3 as a click does, and waits for the delayed analysis.
    void pick(const QString& name)
    {
        const auto items = list("filMp3")->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list("filMp3")->setCurrentItem(items[0]);
        // This wait must outlast the screen's delay before it analyses a pick, otherwise the
        // checks that follow would still see the state of the previous pick.
        QTest::qWait(650);
    }

    QWidget editor;
    // A QPointer because closing may delete the screen; the close test checks for null before
    // using it.
    QPointer<frmCopiaFile> screen;
    FakeChannel* channel = nullptr;
};

TEST_F(ManualCopyTest, LoadShowsTheFolderTheCardAndItsFreeSpace)
{
    EXPECT_EQ(screen->windowTitle(), T("0180000"));
    EXPECT_EQ(text("lblYes"), T("0180001"));
    EXPECT_EQ(text("lblFileInfo"), T("0180006"));
    EXPECT_EQ(text("lblFileMp3"), T("0180003"));
    EXPECT_EQ(text("lblFileMemoryCard"), T("0180004"));
    EXPECT_EQ(screen->mp3Folder() + "/", musicFolder());
    // The list shows only MP3 names, in any letter case, and never those in subfolders; "a.mp3"
    // sorts before "X.mp3" below, so the order ignores case.
    EXPECT_EQ(names("filMp3"), (QStringList{"a.mp3", "b.MP3", "c.mp3", "d.mp3", "x.mp3"}));
    EXPECT_EQ(names("DirDirectoryMp3"), (QStringList{"..", "sub"}));
    // Only MP3 files at the root of the card are listed, so readme.txt and Old/keep.mp3 are left
    // out.
    EXPECT_EQ(names("filMemoryCard"), QStringList{"X.mp3"});
    // The free space of a disk that others write to changes meanwhile; see also the exact test below.
    EXPECT_TRUE(QRegularExpression(T("0180002") + R"(: \d[\d,.\x{a0}\x{202f}' ]*Kb)").match(text("lblSpazioLibero")).hasMatch())
        << text("lblSpazioLibero").toStdString();
    // Before any pick, the copy button is hidden.
    EXPECT_FALSE(control("cmdAggiungiFile")->isVisible());
}

TEST_F(ManualCopyTest, TheFreeSpaceOfACardOfKnownSizeFollowsTheCopies)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    // The mount covers the card folder with an empty file system, so the screen has to re-read the
    // card with UpdateCardView.
    ScopedMount card(cardFolder(), "size=4m");
    ASSERT_TRUE(card.isMounted());
    screen->UpdateCardView();
    EXPECT_EQ(text("lblSpazioLibero"), T("0180002") + ": " + formatKb(4096) + " (4.0 MB)");
    pick("a.mp3"); // 16,718 bytes: five pages of 4 Kb
    click("cmdAggiungiFile");
    // The copy updates the label by itself, with no further UpdateCardView.
    EXPECT_EQ(text("lblSpazioLibero"), T("0180002") + ": " + formatKb(4096 - 20) + " (4.0 MB)");
}

TEST_F(ManualCopyTest, APickedFileIsAnalysedAndOnlyAPlayableOneCanBeCopied)
{
    // After a file of the wrong type, the bad-type label replaces the copy button; picking a
    // playable file swaps them back.
    pick("c.mp3");
    EXPECT_FALSE(control("cmdAggiungiFile")->isVisible());
    EXPECT_TRUE(control("lblBadFileType")->isVisible());
    pick("a.mp3");
    EXPECT_TRUE(control("cmdAggiungiFile")->isVisible());
    EXPECT_FALSE(control("lblBadFileType")->isVisible());

    click("cmdAggiungiFile");

    EXPECT_EQ(bytesOf(cardFolder() + "a.mp3"), fixture("cbr128-plain.mp3"));
    EXPECT_EQ(names("filMemoryCard"), (QStringList{"a.mp3", "X.mp3"}));
    // A copy that succeeds asks nothing and shows no notice.
    EXPECT_TRUE(dialogs->prompts().isEmpty());
}

TEST_F(ManualCopyTest, AFileWhoseNameIsOnTheCardIsNotCopied)
{
    // x.mp3 differs from the card's X.mp3 only in case, and that is enough to block the copy: one
    // notice is shown and the card's file keeps its own bytes.
    pick("x.mp3");
    dialogs->answer(Answer::Ok);
    click("cmdAggiungiFile");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].kind, Prompt::Kind::Notice);
    EXPECT_EQ(dialogs->prompts()[0].title, T("0180007"));
    EXPECT_EQ(dialogs->prompts()[0].text, T("0180008"));
    EXPECT_EQ(bytesOf(cardFolder() + "X.mp3"), "the card's own X");
    EXPECT_FALSE(QFile::exists(cardFolder() + "x.mp3"));
}

TEST_F(ManualCopyTest, CopyAllTakesThePlayableFilesNotYetOnTheCard)
{
    // The screen asks first; with No nothing is copied. Each answer is used by one prompt, in
    // order.
    dialogs->answer(Answer::No);
    click("cmdAggiungiTuttiFiles");
    EXPECT_EQ(names("filMemoryCard"), QStringList{"X.mp3"});

    dialogs->answer(Answer::Yes);
    click("cmdAggiungiTuttiFiles");
    // Prompt 1 is the question from the second click. The total of two prompts shows that no
    // notice follows for the files that were left out: c.mp3, d.mp3 and x.mp3, which clashes with
    // X.mp3.
    EXPECT_EQ(dialogs->prompts().value(1).title, T("0180013"));
    EXPECT_EQ(dialogs->prompts().value(1).text, T("0180014"));
    EXPECT_EQ(names("filMemoryCard"), (QStringList{"a.mp3", "b.MP3", "X.mp3"}));
    EXPECT_EQ(bytesOf(cardFolder() + "b.MP3"), fixture("xing-vbr.mp3"));
    EXPECT_EQ(bytesOf(cardFolder() + "X.mp3"), "the card's own X");
    EXPECT_EQ(dialogs->prompts().size(), 2);
}

TEST_F(ManualCopyTest, DeleteTheSelectedCardFileAfterTheQuestion)
{
    cardFile("z.mp3", "z");
    // z.mp3 is added after the screen has loaded, so the card list must be re-read; it then lists
    // X.mp3 and z.mp3, and row 1 is z.mp3.
    screen->UpdateCardView();
    list("filMemoryCard")->setCurrentRow(1);
    // The first deletion gets No and keeps the file; the second gets Yes. The row is selected
    // again before the second click.
    dialogs->answer(Answer::No).answer(Answer::Yes);
    click("cmdRimuoviFile");
    EXPECT_TRUE(QFile::exists(cardFolder() + "z.mp3"));
    list("filMemoryCard")->setCurrentRow(1);
    click("cmdRimuoviFile");
    EXPECT_FALSE(QFile::exists(cardFolder() + "z.mp3"));
    EXPECT_EQ(dialogs->prompts().value(0).title, T("0180009"));
    EXPECT_EQ(dialogs->prompts().value(0).text, T("0180010") + "\r\n\r\nz.mp3");
    EXPECT_EQ(names("filMemoryCard"), QStringList{"X.mp3"});
}

TEST_F(ManualCopyTest, DeleteAllRemovesOnlyTheMp3FilesOfTheRoot)
{
    cardFile("second.MP3", "s");
    screen->UpdateCardView();
    dialogs->answer(Answer::Yes);
    // Only the root's MP3 files are removed, whatever the case of their extension; the text file
    // and the subfolder's MP3 stay.
    click("cmdRimuoviTuttiFile");
    EXPECT_EQ(dialogs->titles(), QStringList{T("0180011")});
    EXPECT_EQ(dialogs->texts(), QStringList{T("0180012")});
    EXPECT_EQ(filesIn(cardFolder(), true), (FileMap{{"readme.txt", "stays"}, {"Old/keep.mp3", "stays too"}}));
    EXPECT_TRUE(names("filMemoryCard").isEmpty());
    click("cmdRimuoviTuttiFile"); // an empty card list: no question
    EXPECT_EQ(dialogs->prompts().size(), 1);
}

TEST_F(ManualCopyTest, FoldersByTheListAndByThePicker)
{
    // Item 0 is "..", so item 1 is "sub"; activating it lists the files of that folder.
    emit list("DirDirectoryMp3")->itemActivated(list("DirDirectoryMp3")->item(1));
    EXPECT_EQ(names("filMp3"), QStringList{"e.mp3"});

    const QString other = work.path() + "/other";
    writeBytes(other + "/f.mp3", fixture("cbr128-plain.mp3"));
    // The folder picker opened by picDisk returns this path; the screen then lists it and saves it
    // as LastMp3Dir in the settings.
    dialogs->choose(other);
    QTest::mouseClick(control("picDisk"), Qt::LeftButton);
    EXPECT_EQ(dialogs->prompts().value(0).title, T("50014"));
    EXPECT_EQ(names("filMp3"), QStringList{"f.mp3"});
    EXPECT_EQ(ReadIni(program.settingsFile(), "Path", "LastMp3Dir", ""), other);
}

TEST_F(ManualCopyTest, PreviewPlaysThePickedFileUntilStopped)
{
    pick("a.mp3");
    click("cmdPlayFileSx");
    // The channel is created only when playback starts, under the object name checked below, and
    // it receives the full path of the picked file.
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->objectName(), "mci1");
    EXPECT_EQ(channel->played, QStringList{musicFolder() + "a.mp3"});
    auto* play = screen->findChild<QToolButton*>("cmdPlayFileSx");
    emit channel->Done();
    EXPECT_EQ(playImageOf(play), "PlayOn"); // this screen does not listen to the end of playback
    click("cmdStopFileSx");
    EXPECT_EQ(playImageOf(play), "PlayOff");
}

TEST_F(ManualCopyTest, ClosingShowsTheEditorAgain)
{
    // lblYes closes the screen, which then shows the editor given in frmDaMostrare.
    click("lblYes");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(screen && screen->isVisible());
}

TEST_F(ManualCopyTest, CopiesThatDoNotFitOnTheCardAreNamed)
{
    SKIP_UNLESS_MOUNTS_ARE_ALLOWED();
    ScopedMount card(cardFolder(), "size=28k"); // room for one of the two playable files
    ASSERT_TRUE(card.isMounted());
    screen->UpdateCardView();
    // The mount hides the card's X.mp3, so x.mp3 can be copied as well. The answers are a Yes to
    // the question, then an Ok to the notice that follows.
    dialogs->answer(Answer::Yes).answer(Answer::Ok);
    click("cmdAggiungiTuttiFiles");
    ASSERT_EQ(dialogs->prompts().size(), 2);
    const Prompt failure = dialogs->prompts()[1];
    EXPECT_EQ(failure.title, T("0180016"));
    EXPECT_TRUE(failure.text.startsWith(T("0070021") + ":\r\n"));
    const QStringList onCard = names("filMemoryCard");
    // Each name is either on the card or listed in the failure text, on a line of its own between
    // CRLFs, but never both.
    for (const QString& name : {QString("a.mp3"), QString("b.MP3"), QString("x.mp3")})
        EXPECT_NE(onCard.contains(name), failure.text.contains("\r\n" + name + "\r\n")) << name.toStdString();
}

TEST_F(ManualCopyTest, ACardRemovedBeforeTheCopyIsNotMadeAnewOnTheComputer)
{
    QDir(cardFolder()).removeRecursively();
    QuietHost host;
    // With the card folder gone, the copy reports the file and then the card folder itself as
    // problems, marks the report Incomplete, and does not create the folder again.
    const OperationReport report = copyToCard({{musicFolder() + "a.mp3", cardFolder() + "a.mp3"}}, cardFolder(), host);
    QStringList failed;
    for (const OperationProblem& problem : report.problems)
        failed << problem.file;
    EXPECT_EQ(failed, (QStringList{"a.mp3", cardFolder()}));
    EXPECT_EQ(report.status, OperationReport::Status::Incomplete);
    EXPECT_FALSE(QFileInfo::exists(cardFolder()));
}

TEST_F(ManualCopyTest, TheEditorOpensTheScreenAndHidesItself)
{
    // The fixture's screen is closed first, so the only frmCopiaFile found is the one opened from
    // the hub.
    screen->close();
    QWidget hub;
    hub.show();
    openManualCopy(&hub);
    EXPECT_FALSE(hub.isVisible());
    auto* opened = visibleWindowOf<frmCopiaFile>();
    ASSERT_TRUE(opened);
    opened->close();
    EXPECT_TRUE(hub.isVisible());
}

} // namespace
