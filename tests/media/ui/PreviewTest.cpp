// Preview channels: the group's logic on fake channels, and one real channel on the audio stack.
#include "Mp3Bytes.h"
#include "media/ui/PreviewChannel.h"
#include "support/TestProgram.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Records the commands it receives; the test says when playback ends.
class FakeChannel : public PreviewChannel {
public:
    using PreviewChannel::PreviewChannel;
    void Play(const QString& path) override { log->append(objectName() + " play " + path); playing = true; }
    void Stop() override { log->append(objectName() + " stop"); playing = false; }
    void finish() { emit Done(); }
    QStringList* log = nullptr;
    bool playing = false;
};

class PreviewGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPreviewChannelFactory([this](QObject* parent) {
            auto* channel = new FakeChannel(parent);
            channel->log = &log;
            return channel;
        });
        group = std::make_unique<PreviewGroup>();
        mci1 = static_cast<FakeChannel*>(group->addChannel("mci1"));
        mciPreview = static_cast<FakeChannel*>(group->addChannel("mciPreview"));
        group->addPlayButton(&cmdPlayFileSx);
        group->addPlayButton(&cmdPlayMp3);
    }
    void TearDown() override { setPreviewChannelFactory({}); }

    TestProgram program;
    QStringList log;
    std::unique_ptr<PreviewGroup> group;
    FakeChannel* mci1 = nullptr;
    FakeChannel* mciPreview = nullptr;
    QToolButton cmdPlayFileSx, cmdPlayMp3;
};

TEST_F(PreviewGroupTest, ButtonsStartWithPlayOff)
{
    EXPECT_EQ(playImageOf(&cmdPlayFileSx), "PlayOff");
    EXPECT_EQ(playImageOf(&cmdPlayMp3), "PlayOff");
    EXPECT_EQ(mci1->objectName(), "mci1");
}

TEST_F(PreviewGroupTest, PlayStopsEveryChannelThenPlaysOnOne)
{
    group->play(mci1, &cmdPlayFileSx, "/music/a.mp3");
    EXPECT_EQ(log, (QStringList{"mci1 stop", "mciPreview stop", "mci1 play /music/a.mp3"}));
    EXPECT_EQ(playImageOf(&cmdPlayFileSx), "PlayOn");

    log.clear();
    group->play(mciPreview, &cmdPlayMp3, "/music/b.mp3");
    EXPECT_EQ(log, (QStringList{"mci1 stop", "mciPreview stop", "mciPreview play /music/b.mp3"}));
    EXPECT_EQ(playImageOf(&cmdPlayFileSx), "PlayOff");
    EXPECT_EQ(playImageOf(&cmdPlayMp3), "PlayOn");
    EXPECT_FALSE(mci1->playing);
}

TEST_F(PreviewGroupTest, StopStopsAllAndTurnsEveryButtonOff)
{
    group->play(mci1, &cmdPlayFileSx, "/music/a.mp3");
    log.clear();
    group->stopAll();
    EXPECT_EQ(log, (QStringList{"mci1 stop", "mciPreview stop"}));
    EXPECT_EQ(playImageOf(&cmdPlayFileSx), "PlayOff");
    group->stopAll(); // harmless when nothing plays
    EXPECT_EQ(playImageOf(&cmdPlayMp3), "PlayOff");
}

TEST_F(PreviewGroupTest, DoneOnEitherChannelStopsAll)
{
    for (FakeChannel* channel : {mci1, mciPreview}) {
        group->play(channel, &cmdPlayMp3, "/music/a.mp3");
        log.clear();
        channel->finish();
        EXPECT_EQ(log, (QStringList{"mci1 stop", "mciPreview stop"}));
        EXPECT_EQ(playImageOf(&cmdPlayMp3), "PlayOff");
    }
}

TEST_F(PreviewGroupTest, ManualCopyIgnoresDone)
{
    group->setStopOnDone(false);
    group->play(mci1, &cmdPlayFileSx, "/music/a.mp3");
    log.clear();
    mci1->finish();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(playImageOf(&cmdPlayFileSx), "PlayOn") << "the button stays on until stopped";
}

TEST_F(PreviewGroupTest, ExternalPlayerHandsTheFileToTheDesktop)
{
    group->setUseExternalPlayer(true);
    group->play(mci1, &cmdPlayFileSx, "/music/a.mp3");
    EXPECT_EQ(program.opened(), QStringList{"/music/a.mp3"});
    EXPECT_TRUE(log.isEmpty()) << "no channel is touched";
    EXPECT_EQ(playImageOf(&cmdPlayFileSx), "PlayOff");
}

// ---- The real channel ----

// Waits for `spy` at most `ms`, keeping the event loop running.
bool waitFor(QSignalSpy& spy, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (spy.isEmpty() && clock.elapsed() < ms)
        QTest::qWait(50);
    return !spy.isEmpty();
}

TEST(MediaPreviewChannel, PlaysToTheEndEvenWithoutASoundCard)
{
    // The ffmpeg backend would crash without an audio device: the channel must not use it.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    MediaPreviewChannel channel;
    channel.Stop(); // harmless before anything played
    QSignalSpy done(&channel, &PreviewChannel::Done);
    channel.Play(fixturePath("cbr128-plain.mp3"));
    EXPECT_EQ(qgetenv("QT_MEDIA_BACKEND"), "gstreamer");
    // A one-second file: Done within a bounded wait, never a hang.
    EXPECT_TRUE(waitFor(done, 20000)) << "no end of media within 20 s";
    EXPECT_EQ(done.count(), 1);

    // Stopped at once: no Done afterwards. (Without a sound card the stream may reach its end
    // almost at once, so the stop comes before the event loop runs again.)
    done.clear();
    channel.Play(fixturePath("mpeg2-mono-64k.mp3"));
    channel.Stop();
    EXPECT_FALSE(waitFor(done, 3000));

    // A file that cannot be played fails quietly.
    done.clear();
    channel.Play(fixturePath("no-such-file.mp3"));
    EXPECT_FALSE(waitFor(done, 2000));
    channel.Stop();
    channel.Stop();
}

} // namespace
