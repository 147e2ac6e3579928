// The schedule editor's session without any window: which operations leave unsaved edits, and
// which MP3 files dropped files and folders stand for.

#include "app/Helpers.h"
#include "schedule/ScheduleSession.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ScheduleEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The template database is copied into the project as scheduler.mdb, which open() then
        // works on through a working copy, tmpScheduler.mdb.
        program.installResource("source.mdb");
        ASSERT_TRUE(QDir().mkpath(project()));
        ASSERT_TRUE(QFile::copy(program.path("source.mdb"), project() + "/scheduler.mdb"));
        ASSERT_TRUE(session.open(project()));
    }
    QString project() const { return program.path("Projects/Shop"); }

    // A segment at hh:mm with `spots` spots, which the session then edits; the session counts as
    // saved afterwards, as when the editor opens on a saved schedule.
    qlonglong segment(int hours, int minutes, int spots = 0)
    {
        // Rows are written straight into the database, not through the session's edit operations,
        // so they do not count as edits.
        ScheduleDb& db = session.database();
        const qlonglong id = db.AddSegmentRow(session.day(), QTime(hours, minutes));
        for (int place = 1; place <= spots; ++place)
            db.setSpot(session.day(), id, place, QString::number(place) + ".mp3", "/m/");
        // Loading the new segment makes it the current one, so the last segment() call decides
        // which segment the edit cases act on.
        session.loadSegments(id);
        session.loadSpots();
        return id;
    }

    TestProgram program;
    ScheduleSession session{ScheduleLimits{}};
};

// One session operation, the name gtest shows for it, and whether it must leave unsaved edits.
struct EditCase {
    const char* name;
    std::function<void(ScheduleSession&)> act;
    bool modified;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class SessionEditTest : public ScheduleEditsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(SessionEditTest, OnlyAChangeToTheScheduleLeavesUnsavedEdits)
{
    segment(8, 0);
    // The current segment is 09:30 with spots at database places 1 and 2, which the session's
    // calls reach as places 0 and 1. So 2 is the next free place, 5 leaves a gap, and place 0 has
    // no place above it.
    segment(9, 30, 2);
    ASSERT_FALSE(session.modified());
    GetParam().act(session);
    EXPECT_EQ(session.modified(), GetParam().modified);
    // markSaved clears the flag whatever the operation did.
    session.markSaved();
    EXPECT_FALSE(session.modified());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SessionEditTest,
    ::testing::Values(
        EditCase{"AddSegment", [](ScheduleSession& s) { s.addSegment(); }, true},
        EditCase{"DuplicateSegment", [](ScheduleSession& s) { s.duplicateSegment(); }, true},
        EditCase{"RemoveSegment", [](ScheduleSession& s) { s.removeSegment(); }, true},
        EditCase{"NewStartTime", [](ScheduleSession& s) { s.setStartTime(10, 15, true); }, true},
        EditCase{"ClashingStartTimeIsStoredToo", [](ScheduleSession& s) { s.setStartTime(8, 0, true); }, true},
        EditCase{"SameStartTimeAgain", [](ScheduleSession& s) { s.setStartTime(9, 30, true); }, false},
        EditCase{"PutSpot", [](ScheduleSession& s) { s.putSpot(2, "/m/", "new.mp3", true); }, true},
        EditCase{"ReplaceSpot", [](ScheduleSession& s) { s.putSpot(0, "/m/", "new.mp3", true); }, true},
        EditCase{"RefusedFile", [](ScheduleSession& s) { s.putSpot(2, "/m/", "bad.mp3", false); }, false},
        EditCase{"PlaceWithAGapBefore", [](ScheduleSession& s) { s.putSpot(5, "/m/", "new.mp3", true); }, false},
        EditCase{"RemoveSpot", [](ScheduleSession& s) { s.removeSpot(1); }, true},
        EditCase{"MoveSpot", [](ScheduleSession& s) { s.moveSpot(1, true); }, true},
        EditCase{"FirstSpotUp", [](ScheduleSession& s) { s.moveSpot(0, true); }, false},
        EditCase{"LookingAround", [](ScheduleSession& s) {
                     // Reloading the segments and spots and reading a path change nothing in the
                     // schedule.
                     s.loadSegments(-1);
                     s.loadSpots();
                     s.spotPath(0);
                 }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleEditsTest, AFailedWriteLeavesNoUnsavedEdit)
{
    segment(8, 0, 1);
    // Closing the database makes the next write fail. The session must then report WriteFailed and
    // leave the modified flag unset.
    session.database().close();
    EXPECT_EQ(session.removeSpot(0), ScheduleRefusal::WriteFailed);
    EXPECT_FALSE(session.modified());
}

TEST_F(ScheduleEditsTest, ASessionDiscardedTwiceLeavesANewerSessionsWorkingCopyAlone)
{
    // The first discard is done before the newer session opens, so the second one comes after. It
    // must not delete the newer session's tmpScheduler.mdb.
    session.discard();
    ScheduleSession newer{ScheduleLimits{}};
    ASSERT_TRUE(newer.open(project()));
    session.discard(); // the older editor is deleted after the newer one has opened
    EXPECT_TRUE(QFileInfo::exists(project() + "/tmpScheduler.mdb"));
    EXPECT_EQ(newer.addSegment().refusal, ScheduleRefusal::None);
    // The newer session's working copy still takes writes: its added segment lands on day 0.
    EXPECT_EQ(newer.database().CountDaySegments(0), 1);
}

// ---- dropped files ----

TEST(SpotFilesOf, DroppedFilesAndFoldersGiveTheirMp3FilesInOrder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString folder = root + "/folder";
    // This makes a folder named sub.mp3, which must not be taken for an MP3 file.
    ASSERT_TRUE(QDir().mkpath(folder + "/sub.mp3"));
    for (const QString& file : {root + "/z.mp3", root + "/LOUD.MP3", root + "/notes.txt", folder + "/b.mp3",
                                folder + "/A.MP3", folder + "/c.wav"}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QList<SpotFile> files =
        spotFilesOf({root + "/z.mp3", root + "/notes.txt", folder, root + "/gone.mp3", root + "/LOUD.MP3"});
    QStringList read;
    for (const SpotFile& file : files)
        read << AddBackslash(file.folder) + file.name;
    EXPECT_EQ(read, (QStringList{root + "/z.mp3", folder + "/A.MP3", folder + "/b.mp3", root + "/LOUD.MP3"}));
}

} // namespace
