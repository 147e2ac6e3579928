// Which drives count as memory cards, and the card selection dialog driven headless.
#include "CardFixture.h"

#include "card/RemovableDrives.h"
#include "card/ui/frmSelectFlash.h"

#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

// A fake /proc/self/mounts and /sys/block in a temporary folder.
class FakeSystem {
public:
    // Only the /sys/block tree is created here; the mount table file exists only after mounts() is
    // called.
    FakeSystem() { QDir().mkpath(sysBlock()); }

    // A disk in /sys/block with its attributes and partitions.
    void disk(const QString& name, const QString& removable, const QStringList& partitions = {},
              const QString& deviceType = {})
    {
        // The removable attribute is written as "0" or "1" followed by a newline, the form the
        // kernel uses for it.
        writeBytes(sysBlock() + "/" + name + "/removable", removable.toUtf8() + "\n");
        // A partition is represented only by a subfolder named after it inside its disk's folder.
        for (const QString& partition : partitions)
            QDir().mkpath(sysBlock() + "/" + name + "/" + partition);
        // device/type is written only when a type is given; the drives in the tests without one
        // have no such file.
        if (!deviceType.isEmpty())
            writeBytes(sysBlock() + "/" + name + "/device/type", deviceType.toUtf8() + "\n");
    }
    // The lines are joined with newlines and a final newline is added, so an empty line in `lines`
    // becomes a blank line of the table.
    void mounts(const QStringList& lines) { writeBytes(mountTable(), (lines.join('\n') + '\n').toUtf8()); }

    // The automount folders are the real /media and /run/media paths, matched against mount points
    // in the mount lines.
    DriveLookupRoots roots() const { return {mountTable(), sysBlock(), {"/media", "/run/media"}}; }
    QString mountTable() const { return m_dir.path() + "/proc/self/mounts"; }
    QString sysBlock() const { return m_dir.path() + "/sys/block"; }
    QString path(const QString& relative) const { return m_dir.path() + "/" + relative; }

private:
    QTemporaryDir m_dir;
};

// `name` becomes the test's suffix, `mountLine` is the only line of the mount table, and `isCard`
// says whether any card must be found.
struct DriveCase {
    const char* name;
    QString mountLine;
    bool isCard;
};

class RemovableDrivesTest : public ::testing::TestWithParam<DriveCase> {
protected:
    void SetUp() override
    {
        // Every case sees this same set of disks; only its single mount line changes.
        system.disk("vda", "0", {"vda1", "vda2"});
        system.disk("sdb", "1", {"sdb1"});                  // a USB card reader
        system.disk("sdc", "1");                            // a card formatted without partitions
        system.disk("sdd", "0", {"sdd1"});                  // a USB hard disk
        system.disk("mmcblk0", "0", {"mmcblk0p1"}, "SD");   // a built-in SD slot
        system.disk("mmcblk1", "0", {"mmcblk1p1"}, "MMC");  // soldered-on storage
        system.disk("sr0", "1", {}, "5");                   // a DVD drive
        system.disk("fd0", "1");                            // a floppy drive
    }
    FakeSystem system;
};

TEST_P(RemovableDrivesTest, OnlyMountedRemovableMediaAreCards)
{
    // The mount table holds just this case's line.
    system.mounts({GetParam().mountLine});
    const QStringList cards = RemovableDrives(system.roots()).cards();
    // Only whether some card was found is checked, not its path.
    EXPECT_EQ(!cards.isEmpty(), GetParam().isCard) << GetParam().mountLine.toStdString();
}

// Traced from the expectations: a mounted removable disk or partition counts, but not when it is
// mounted at "/". An mmcblk disk counts when its type is "SD" and not when it is "MMC". A fixed
// disk counts in a two-level folder under /media or /run/media but not one level under /media. A
// fuse source counts in an automount folder. sr0, fd0, a device missing from /sys/block, tmpfs and
// "/dev/.." never do.
INSTANTIATE_TEST_SUITE_P(
    Mounts, RemovableDrivesTest,
    ::testing::Values(
        DriveCase{"UsbReaderPartition", "/dev/sdb1 /mnt/card vfat rw 0 0", true},
        DriveCase{"UsbReaderWholeDisk", "/dev/sdc /mnt/card vfat rw 0 0", true},
        DriveCase{"FixedDisk", "/dev/vda2 /home ext4 rw 0 0", false},
        DriveCase{"RootOfARemovableDisk", "/dev/sdb1 / ext4 rw 0 0", false},
        DriveCase{"SdSlot", "/dev/mmcblk0p1 /mnt/sd vfat rw 0 0", true},
        DriveCase{"SolderedMmc", "/dev/mmcblk1p1 /boot vfat rw 0 0", false},
        DriveCase{"FixedDiskInTheDesktopsAutomountFolder", "/dev/sdd1 /media/anna/DATA exfat rw 0 0", true},
        DriveCase{"RunMediaAutomountFolder", "/dev/sdd1 /run/media/anna/CARD vfat rw 0 0", true},
        DriveCase{"LegacyOneLevelMediaFolder", "/dev/sdd1 /media/usb0 vfat rw 0 0", false},
        DriveCase{"FuseCardInAutomountFolder", "fusefat /media/anna/CARD fuse.fusefat ro 0 0", true},
        DriveCase{"DvdInAutomountFolder", "/dev/sr0 /media/anna/DVD iso9660 ro 0 0", false},
        DriveCase{"Floppy", "/dev/fd0 /mnt/floppy vfat rw 0 0", false},
        DriveCase{"UnknownDevice", "/dev/sdx1 /mnt/x vfat rw 0 0", false},
        DriveCase{"VirtualFileSystem", "tmpfs /mnt/card tmpfs rw 0 0", false},
        DriveCase{"DeviceNameThatIsNotAPlainName", "/dev/.. /mnt/card vfat rw 0 0", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemovableDrives, EachCardOnceInMountOrderWithATrailingSeparator)
{
    FakeSystem system;
    system.disk("sdb", "1", {"sdb1", "sdb2"});
    system.disk("vda", "0", {"vda1"});
    // "\040" is the octal escape the mount table uses for a space. sdb2 is listed twice with
    // different options, and the blank line and the "#" line sit among real entries.
    system.mounts({"/dev/vda1 / ext4 rw 0 0",
                   "/dev/sdb2 /media/anna/MY\\040CARD vfat rw,nosuid 0 0",
                   "/dev/sdb1 /mnt/b vfat rw 0 0",
                   "/dev/sdb2 /media/anna/MY\\040CARD vfat rw 0 0",
                   "",
                   "# a comment"});
    // The two cards come in mount-table order, with sdb2 before sdb1, and the duplicate is listed
    // once. The escape is decoded to a space, and each path gets a trailing '/'. vda1 is left out
    // because vda is not removable.
    EXPECT_EQ(RemovableDrives(system.roots()).cards(), (QStringList{"/media/anna/MY CARD/", "/mnt/b/"}));
}

TEST(RemovableDrives, DeviceLinksLeadToTheirDisk)
{
    FakeSystem system;
    system.disk("sdb", "1", {"sdb1"});
    // An empty file plays the device, and the by-label link points at it.
    writeBytes(system.path("dev/sdb1"), {});
    QDir().mkpath(system.path("dev/disk/by-label"));
    ASSERT_TRUE(QFile::link(system.path("dev/sdb1"), system.path("dev/disk/by-label/CARD")));
    // The mount line names the link by a path under /dev/ that leads into the fake tree.
    system.mounts({"/dev/../" + system.path("dev/disk/by-label/CARD").mid(1) + " /mnt/card vfat rw 0 0"});
    // Following the link reaches dev/sdb1, whose name matches the removable disk sdb.
    EXPECT_EQ(RemovableDrives(system.roots()).cards(), QStringList{"/mnt/card/"});
}

TEST(RemovableDrives, NoMountTableMeansNoCard)
{
    FakeSystem system;
    // mounts() is never called here, so the mount table file does not exist.
    EXPECT_TRUE(RemovableDrives(system.roots()).cards().isEmpty());
}

// ---- the dialog ----

class SelectFlashTest : public CardTest {
protected:
    // The base SetUp runs first so the program folder and the card folder exist before the fake
    // disks are made.
    void SetUp() override
    {
        CardTest::SetUp();
        system.disk("sdb", "1", {"sdb1"});
        system.disk("sdc", "1", {"sdc1"});
        system.disk("vda", "0", {"vda1"});
        // sdb1 is mounted at the card folder without its trailing slash, and sdc1 in an automount
        // folder. vda1 is the fixed root and is not offered.
        system.mounts({"/dev/vda1 / ext4 rw 0 0", "/dev/sdb1 " + cardFolder().chopped(1) + " vfat rw 0 0",
                       "/dev/sdc1 /media/anna/SPARE vfat rw 0 0"});
        // This replaces the system's drive lookup for the dialog; CardTest::TearDown restores it.
        setDriveLookupRoots(system.roots());
        editor.setObjectName("frmPlayerConfig");
    }
    static void click(QDialog* d, const char* name) { QTest::mouseClick(d->findChild<QWidget*>(name), Qt::LeftButton); }
    static QComboBox* list(QDialog* d) { return d->findChild<QComboBox*>("cmdFlash"); }

    FakeSystem system;
    QWidget editor;
    int statusLineUpdates = 0;
    // The callback given to the chooser only counts how often it is called.
    std::function<void()> AggiornaPercorsoMemoryCard = [this] { ++statusLineUpdates; };
};

TEST_F(SelectFlashTest, LoadListsTheCardsTranslatedWithTheFirstSelected)
{
    // The flag is set before the dialog is built, so the check below shows that constructing the
    // dialog clears it.
    CardSelectionCancelled = true;
    frmSelectFlash dialog(&editor);
    EXPECT_FALSE(CardSelectionCancelled);
    // Entries follow mount order, and each ends with a separator.
    EXPECT_EQ(dialog.entries(), (QStringList{cardFolder(), "/media/anna/SPARE/"}));
    EXPECT_EQ(list(&dialog)->currentText(), cardFolder());
    EXPECT_EQ(dialog.windowTitle(), T("0060000"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblMp3_Dir")->text(), T("0060003"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblExplore")->text(), T("0060004"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblOk")->text(), T("0060005"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblCancel")->text(), T("0060006"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblAltraCartella")->text(), T("0060007"));
}

TEST_F(SelectFlashTest, OkChoosesTheCardAndUpdatesTheEditorsStatusLine)
{
    // The scripted dialogs run this lambda when the chooser is shown modally. It selects the
    // second entry and clicks the OK label.
    dialogs->onModal([](QDialog* d) {
        list(d)->setCurrentIndex(1);
        click(d, "lblOk");
    });
    EXPECT_TRUE(openCardSelection(&editor, AggiornaPercorsoMemoryCard));
    EXPECT_EQ(CardPath, "/media/anna/SPARE/");
    EXPECT_EQ(statusLineUpdates, 1);
    EXPECT_FALSE(CardSelectionCancelled);
    EXPECT_TRUE(editor.isVisible()); // the requester is shown again
}

TEST_F(SelectFlashTest, TheKeyboardChoosesACardFromTheListAndEnterIsOk)
{
    // Keyboard input needs a shown, active window. The list must hold the focus; Down then moves
    // to the second entry and Return accepts it.
    dialogs->onModal([](QDialog* d) {
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_EQ(QApplication::focusWidget(), list(d)) << "the list is the screen's main choice";
        QTest::keyClick(list(d), Qt::Key_Down);
        QTest::keyClick(list(d), Qt::Key_Return);
    });
    EXPECT_TRUE(openCardSelection(&editor, AggiornaPercorsoMemoryCard));
    EXPECT_EQ(CardPath, "/media/anna/SPARE/");
    EXPECT_EQ(statusLineUpdates, 1);
}

TEST_F(SelectFlashTest, CancelKeepsTheEarlierCardAndTellsTheOpenerToStop)
{
    // An earlier choice that is not in the list, to show that Cancel leaves it untouched.
    CardPath = "/media/anna/OLD/";
    // The picture next to the label is clicked here, not the label, so both must cancel.
    dialogs->onModal([](QDialog* d) { click(d, "picCancel"); });
    EXPECT_FALSE(openCardSelection(&editor, AggiornaPercorsoMemoryCard));
    EXPECT_EQ(CardPath, "/media/anna/OLD/");
    EXPECT_TRUE(CardSelectionCancelled);
    // The status line callback is not called when the choice is cancelled.
    EXPECT_EQ(statusLineUpdates, 0);
}

TEST_F(SelectFlashTest, TheCloseBoxChangesNothing)
{
    // The close box differs from Cancel: CardSelectionCancelled stays false, yet openCardSelection
    // still returns false.
    dialogs->onModal([](QDialog* d) { d->close(); });
    // No status line callback is passed here.
    EXPECT_FALSE(openCardSelection(&editor));
    EXPECT_TRUE(CardPath.isEmpty());
    EXPECT_FALSE(CardSelectionCancelled);
}

TEST_F(SelectFlashTest, ExploreOpensTheChosenCardAndTheDialogStaysOpen)
{
    // Explore opens the selected entry and F1 opens the help page, and the dialog stays open after
    // each. The OK picture then closes it.
    dialogs->onModal([](QDialog* d) {
        list(d)->setCurrentIndex(1);
        click(d, "lblExplore");
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_F1);
        EXPECT_TRUE(d->isVisible());
        click(d, "picOk");
    });
    EXPECT_TRUE(openCardSelection(&editor));
    // program.opened() records both openings in order: the chosen card first, then the help file.
    EXPECT_EQ(program.opened(), (QStringList{"/media/anna/SPARE/", program.path("Help/Guide.htm")}));
}

TEST_F(SelectFlashTest, AnyOtherFolderCanBeTheCard)
{
    const QString folder = work.path() + "/copy-later";
    QDir().mkpath(folder);
    dialogs->onModal([](QDialog* d) {
        click(d, "lblAltraCartella"); // cancelled picker: nothing changes
        click(d, "picAltraCartella"); // a path that is not a folder: nothing changes
        // The two failed picks added no entry to the list.
        EXPECT_EQ(list(d)->count(), 2);
        click(d, "lblAltraCartella");
        click(d, "lblOk");
    });
    // Folder picks are answered in order: an empty answer, a path that does not exist, and a real
    // folder.
    dialogs->choose("").choose(folder + "/missing").choose(folder);
    EXPECT_TRUE(openCardSelection(&editor));
    // The chosen folder is stored with a trailing separator.
    EXPECT_EQ(CardPath, folder + "/");
    // The first prompt recorded is the folder picker, identified by its title.
    EXPECT_EQ(dialogs->prompts().value(0).title, T("0060008"));
}

TEST_F(SelectFlashTest, WithoutACardTheChooserSaysSoInALineAndAnotherFolderCanStillBeChosen)
{
    // Rewritten after SetUp: only the fixed root remains, so no card is found.
    system.mounts({"/dev/vda1 / ext4 rw 0 0"});
    const QString folder = work.path() + "/unrecognised-reader";
    QDir().mkpath(folder);
    dialogs->onModal([](QDialog* d) {
        EXPECT_EQ(list(d)->count(), 0);
        auto* noCard = d->findChild<QLabel*>("lblNoCard");
        ASSERT_NE(noCard, nullptr);
        EXPECT_TRUE(noCard->isVisible());
        EXPECT_EQ(noCard->text(), T("0060009"));
        click(d, "lblOk"); // nothing to choose: the dialog stays
        EXPECT_TRUE(d->isVisible());
        click(d, "lblAltraCartella");
        EXPECT_FALSE(noCard->isVisible());
        click(d, "lblOk");
    });
    dialogs->choose(folder);
    // CardPath is empty, so ensureCardChosen opens the chooser and returns true once a folder is
    // taken.
    EXPECT_TRUE(ensureCardChosen(&editor, AggiornaPercorsoMemoryCard));
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].kind, Prompt::Kind::PickFolder) << "no modal notice before the chooser";
    EXPECT_EQ(CardPath, folder + "/");
    EXPECT_EQ(statusLineUpdates, 1);
}

TEST_F(SelectFlashTest, ACardChosenBeforeIsNotAskedForAgain)
{
    // With a card already in CardPath, no modal screen is opened and the call still returns true.
    CardPath = cardFolder();
    EXPECT_TRUE(ensureCardChosen(&editor));
    EXPECT_TRUE(dialogs->modalScreens().isEmpty());
}

} // namespace
