// The input area's session without any window: the MP3 folder, storing and removing a
// combination's file, and where the associated file is found.
#include "device/InputSession.h"
#include "EditorFixture.h"

namespace {

// Each test starts with a session opened on the project and pointed at the music folder.
class InputSessionTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        createSecurityProject();
        ASSERT_TRUE(session.open(projectPath()));
        ASSERT_TRUE(session.setFolder(music()));
    }
    // Ticks IN1..INn as `bits` says (bit 0 is IN1).
    void tick(int bits)
    {
        QList<bool> ticked;
        for (int input = 0; input < kInputCount; ++input)
            ticked << bool(bits & (1 << input));
        session.setTicked(ticked);
    }
    InputSession session;
};

TEST_F(InputSessionTest, TheFolderListsItsMp3FilesAndAFolderThatDoesNotExistChangesNothing)
{
    for (const char* name : {"b.MP3", "a.mp3", ".hidden.mp3", "c.wav"})
        program.writeFile(QString("Music/") + name, "x");
    // Only .mp3 files are listed, in any letter case and including hidden ones, sorted by name:
    // b.MP3 was written first but comes after a.mp3.
    EXPECT_EQ(session.mp3Files(), (QStringList{".hidden.mp3", "a.mp3", "b.MP3"}));
    EXPECT_EQ(session.pathOf("a.mp3"), music("a.mp3"));
    // A missing or blank folder returns false and keeps the folder set before.
    EXPECT_FALSE(session.setFolder(music("missing")));
    EXPECT_FALSE(session.setFolder("  "));
    EXPECT_EQ(session.folder(), music());
}

TEST_F(InputSessionTest, AssociatingStoresTheFileOfTheFolderForTheTickedCombination)
{
    tick(0b101);
    EXPECT_EQ(session.combination(), 5);
    EXPECT_EQ(session.associate("door.mp3"), InputRefusal::None);
    // The row takes the session's folder with a trailing slash.
    EXPECT_EQ(workingRows(), QStringList{"5|door.mp3|" + music() + "/|5.mp3|1"});
    EXPECT_EQ(session.association()->fileName, "door.mp3");

    // A blank name is refused before the store changes, so the removal below still finds the row.
    EXPECT_EQ(session.associate("  "), InputRefusal::NothingChosen);
    EXPECT_EQ(session.removeAssociation(), InputRefusal::None);
    EXPECT_TRUE(workingRows().isEmpty());

    tick(0);
    // With no input ticked, there is no combination to store under.
    EXPECT_EQ(session.associate("door.mp3"), InputRefusal::NoCombination);
    EXPECT_TRUE(workingRows().isEmpty());

    tick(1);
    // Closing the session's store makes the next write fail.
    session.associations().close();
    EXPECT_EQ(session.associate("door.mp3"), InputRefusal::WriteFailed);
}

struct AssociatedCase {
    const char* name;
    QString fileName;
    QString alias;
    QStringList present; // files made: "project/<name>" or "music/<name>"
    InputRefusal refusal;
    QString found;       // "project/<name>", "music/<name>" or empty
};

void PrintTo(const AssociatedCase& c, std::ostream* os) { *os << c.name; }

class InputSessionFileTest : public InputSessionTest, public ::testing::WithParamInterface<AssociatedCase> {
protected:
    QString place(const QString& where) const
    {
        // "project/x" gives projectPath() + "/x"; any other prefix gives the music folder.
        const QString folder = where.section('/', 0, 0) == "project" ? projectPath() : music();
        return folder + "/" + where.section('/', 1);
    }
};

TEST_P(InputSessionFileTest, TheProjectFolderComesFirstThenItsOwnFolderThenItsCardName)
{
    const AssociatedCase& c = GetParam();
    for (const QString& file : c.present)
        putMp3(place(file));
    if (!c.fileName.isEmpty())
        addInputRow(3, c.fileName, music() + "/", c.alias);
    // The session is opened again so that it reads the row added in this test.
    ASSERT_TRUE(session.open(projectPath()));
    // 0b11 ticks IN1 and IN2, combination 3, which is the combination of the row added above.
    tick(0b11);
    const AssociatedFile file = session.associatedFile();
    EXPECT_EQ(file.refusal, c.refusal);
    EXPECT_EQ(file.path, c.found.isEmpty() ? QString() : place(c.found));
}

// The cases give the lookup order: the file name in the project, then in its folder, then the card
// name in the project; an unsafe name is refused even when the file exists.
INSTANTIATE_TEST_SUITE_P(
    Lookup, InputSessionFileTest,
    ::testing::Values(
        AssociatedCase{"InTheProject", "bell.mp3", "3.mp3", {"project/bell.mp3", "music/bell.mp3"}, InputRefusal::None,
                       "project/bell.mp3"},
        AssociatedCase{"InItsFolder", "bell.mp3", "3.mp3", {"music/bell.mp3", "project/3.mp3"}, InputRefusal::None,
                       "music/bell.mp3"},
        AssociatedCase{"UnderItsCardName", "bell.mp3", "3.mp3", {"project/3.mp3"}, InputRefusal::None, "project/3.mp3"},
        AssociatedCase{"Nowhere", "bell.mp3", "3.mp3", {}, InputRefusal::NothingChosen, ""},
        AssociatedCase{"NoAssociation", "", "", {"project/3.mp3"}, InputRefusal::NothingChosen, ""},
        AssociatedCase{"NameLeavesTheFolder", "../bell.mp3", "3.mp3", {"music/bell.mp3"}, InputRefusal::UnsafeName, ""},
        AssociatedCase{"CardNameLeavesTheFolder", "bell.mp3", "../3.mp3", {"project/bell.mp3"},
                       InputRefusal::UnsafeName, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
