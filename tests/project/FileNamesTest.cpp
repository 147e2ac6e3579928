// Names that become file names: the name rule of projects and named playlists, card stems, and the
// plan for gathering MP3 files into the project folder.
#include "project/FileNames.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print QString values as quoted text in failure messages. It lives outside the
// anonymous namespace so that argument-dependent lookup on QString can find it.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

TEST(NameRule, OneRuleForEveryNameThatBecomesAFileOrFolderName)
{
    using F = NameFault;
    // Every name goes through both calls, and isUsableName must be true exactly when nameFault is
    // None. '*' and inner or leading dots are allowed. '../x' and 'C:x' fail on their '/' and ':'
    // characters. A name that is only dots once spaces are ignored, or that holds a NUL character,
    // is NotAFileName.
    const struct {
        QString name;
        NameFault fault;
    } cases[] = {
        {"Shop", F::None},
        {"Shop 2", F::None},
        {"Bar-Nord", F::None},
        {"Caffè", F::None},
        {"Rock", F::None},
        {"a*b", F::None},
        {"x.y", F::None},
        {".hidden", F::None},
        {"a..b", F::None},
        {"", F::Blank},
        {"   ", F::Blank},
        {"a\\b", F::ForbiddenCharacter},
        {"a/b", F::ForbiddenCharacter},
        {"a:b", F::ForbiddenCharacter},
        {"a?b", F::ForbiddenCharacter},
        {"a\"b", F::ForbiddenCharacter},
        {"a<b", F::ForbiddenCharacter},
        {"a>b", F::ForbiddenCharacter},
        {"a|b", F::ForbiddenCharacter},
        {"../x", F::ForbiddenCharacter},
        {"C:x", F::ForbiddenCharacter},
        {".", F::NotAFileName},
        {"..", F::NotAFileName},
        {" .. ", F::NotAFileName},
        {". ", F::NotAFileName},
        {QString("a") + QChar(0) + "b", F::NotAFileName},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameFault(c.name), c.fault) << c.name.toStdString();
        EXPECT_EQ(isUsableName(c.name), c.fault == F::None) << c.name.toStdString();
    }
    // This is the same spaced text that the playlist name dialog test expects after its character
    // warning.
    EXPECT_EQ(forbiddenCharactersShown(), " \\ / : ? \" < > |");
}

TEST(CardNames, StemsAndMp3Names)
{
    // The stem drops one trailing '.mp3', in any case: 'a.mp3.mp3' keeps 'a.mp3', while
    // 'x.mp3.wav' is kept whole. '.mp3' has an empty stem and is not an MP3 name. 'mp3' without a
    // dot is only a stem.
    const struct {
        const char* name;
        const char* stem;
        bool mp3;
    } cases[] = {
        {"P01-003.mp3", "P01-003", true},  {"FILE0001.mp3", "FILE0001", true}, {"5.mp3", "5", true},
        {"Jingle.MP3", "Jingle", true},     {"a.mp3.mp3", "a.mp3", true},      {"song", "song", false},
        {".mp3", "", false},                {"mp3", "mp3", false},             {"x.mp3.wav", "x.mp3.wav", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cardStem(c.name), c.stem) << c.name;
        EXPECT_EQ(isMp3Name(c.name), c.mp3) << c.name;
    }
}

// ---- the gathering plan ----

class GatherPlanTest : public ::testing::Test {
protected:
    // Creates the folder under the test program's folder and returns its path with a trailing
    // slash, ready for a file name to be appended.
    QString folder(const QString& name) const
    {
        QDir().mkpath(program.path(name));
        return program.path(name) + "/";
    }
    // ASSERT_TRUE in this void helper returns only from the helper. The failure is recorded and
    // the test goes on.
    void put(const QString& path, const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TestProgram program;
};

TEST_F(GatherPlanTest, EachFileFindsItsPlaceInTheProjectFolder)
{
    using S = GatherPlan::Step;
    const QString project = folder("Project");
    const QString music = folder("Music");
    const QString other = folder("Other");
    // song.mp3 has the same bytes in Music and Other, while Other's Song.MP3 differs. The project
    // already holds here.mp3 and the upper-case GONE.MP3.
    put(music + "song.mp3", "song");
    put(other + "song.mp3", "song");
    put(other + "Song.MP3", "another song");
    put(project + "here.mp3", "here");
    put(project + "GONE.MP3", "read back");
    put(project + "nofolder.mp3", "read back");
    // Entries are expected in the order the files are given. gone.mp3 finds GONE.MP3 because the
    // match ignores case. Other's song.mp3 is SameBytes because Music's song.mp3, planned just
    // before it, brings identical bytes to the same destination. Song.MP3 clashes with that
    // destination by name but not by content, so it is NameTaken.
    const struct {
        GatherFile file;
        S step;
        QString destination;
    } cases[] = {
        {{"song.mp3", music}, S::Copy, project + "song.mp3"},
        {{"here.mp3", project}, S::InFolder, project + "here.mp3"},
        // A project read back from a card: the folder its rows name is gone, or they name none.
        {{"gone.mp3", "C:\\Music\\"}, S::InFolder, project + "GONE.MP3"},
        {{"nofolder.mp3", ""}, S::InFolder, project + "nofolder.mp3"},
        {{"lost.mp3", "C:\\Music\\"}, S::Missing, {}},
        {{"song.mp3", other}, S::SameBytes, project + "song.mp3"},
        {{"Song.MP3", other}, S::NameTaken, {}},
        {{"../song.mp3", music}, S::UnsafeName, {}},
    };
    QList<GatherFile> files;
    for (const auto& c : cases)
        files.append(c.file);
    const GatherPlan plan = planGathering(program.path("Project"), files);
    ASSERT_EQ(plan.entries.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < plan.entries.size(); ++i) {
        SCOPED_TRACE(cases[i].file.fileName.toStdString());
        EXPECT_EQ(plan.entries[i].step, cases[i].step);
        // cleanPath evens out separators and doubled slashes before the paths are compared.
        // Missing, NameTaken and UnsafeName cases expect an empty destination.
        EXPECT_EQ(QDir::cleanPath(plan.entries[i].destination), QDir::cleanPath(cases[i].destination));
    }
    // Only the copy of song.mp3 succeeds. notCopied then reports only lost.mp3, by its folder and
    // name as given, and none of the other entries.
    CopyOutcome copied;
    copied.copied = {project + "song.mp3"};
    QStringList notCopied;
    for (const CopyFailure& failure : plan.notCopied(copied))
        notCopied << failure.source;
    EXPECT_EQ(notCopied, QStringList{"C:\\Music\\lost.mp3"});
}

} // namespace
