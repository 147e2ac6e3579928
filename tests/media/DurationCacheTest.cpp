// The durations the lists show: analysed once per file as it is, again when the file changes.
#include "Mp3Bytes.h"
#include "media/DurationCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using mp3bytes::constantRateFile;

// The file is opened because setFileTime needs an open file. The ASSERTs return only from this
// helper.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

TEST(DurationText, MinutesAndSecondsUnderAnHourElseHoursToo)
{
    // Under an hour the text is m:ss, and from 3600 seconds it is h:mm:ss, with hours not limited
    // (360000 gives "100:00:00"). No duration gives empty text.
    const struct {
        Duration seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},        {7, "0:07"},          {59, "0:59"},          {60, "1:00"},
        {725, "12:05"},     {3599, "59:59"},      {3600, "1:00:00"},     {3725, "1:02:05"},
        {36000, "10:00:00"}, {360000, "100:00:00"}, {std::nullopt, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(durationText(c.seconds), QString(c.text)) << c.seconds.value_or(-1);
}

TEST(DurationCache, AFileIsAnalysedOnceWhileItStaysAsItIs)
{
    ScratchFolder folder;
    const QString path = folder.write("a.mp3", constantRateFile(5));
    DurationCache cache;
    // The second and third lookups of the unchanged file are answered from the cache, so only one
    // analysis is counted.
    EXPECT_EQ(cache.duration(path), Duration(5));
    EXPECT_EQ(cache.durations(QStringList{path, path}), (QList<Duration>{5, 5}));
    EXPECT_EQ(cache.analyses(), 1);
}

TEST(DurationCache, AChangedFileIsAnalysedAgain)
{
    ScratchFolder folder;
    const QString path = folder.write("a.mp3", constantRateFile(5));
    // The modification time is set back to the same moment after the first rewrite, so only the
    // size can tell the file has changed.
    const QDateTime time = QDateTime::currentDateTime().addSecs(-3600);
    setModified(path, time);
    DurationCache cache;
    ASSERT_EQ(cache.duration(path), Duration(5));

    // Longer: another size.
    folder.write("a.mp3", constantRateFile(9));
    setModified(path, time);
    EXPECT_EQ(cache.duration(path), Duration(9));

    // The same size at another rate: only the modification time tells.
    const QByteArray faster = constantRateFile(6, 192);
    // Six seconds at 192 take the same bytes as nine at the default rate, so only the modification
    // time, one second later, shows the change.
    ASSERT_EQ(faster.size(), constantRateFile(9).size());
    folder.write("a.mp3", faster);
    setModified(path, time.addSecs(1));
    EXPECT_EQ(cache.duration(path), Duration(6));
    // One analysis for each of the three states of the file.
    EXPECT_EQ(cache.analyses(), 3);
}

TEST(DurationCache, WhatIsNoMp3FileHasNoDuration)
{
    ScratchFolder folder;
    QDir(folder.folder()).mkdir("folder.mp3");
    const QStringList paths = {
        folder.path("missing.mp3"),
        folder.path("folder.mp3"),
        folder.write("text.mp3", "no audio here\n"),
        folder.write("empty.mp3", {}),
        fixturePath("id3v2-large.mp3"), // no frame in the bytes searched
        fixturePath("cbr128-plain.mp3"),
    };
    DurationCache cache;
    // A missing file, a folder, text, an empty file and a file whose large ID3v2 tag leaves no
    // frame in the bytes searched all give no duration. Only the plain 128 file gives 1.
    EXPECT_EQ(cache.durations(paths),
              (QList<Duration>{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1}));
    // A file that appears later is analysed then.
    folder.write("missing.mp3", constantRateFile(3));
    // The earlier no-duration answer does not stick once the file exists.
    EXPECT_EQ(cache.duration(paths[0]), Duration(3));
}

TEST(DurationCache, AListingIsAnalysedInItsOrder)
{
    ScratchFolder folder;
    QList<Duration> expected;
    for (int i = 0; i < 40; ++i) {
        // Two-digit numbers make the name order of the listing the order of writing, so expected
        // lines up with it.
        folder.write(QString("f%1.mp3").arg(i, 2, 10, QChar('0')), constantRateFile(1 + i % 7));
        expected << 1 + i % 7;
    }
    const QFileInfoList listing = QDir(folder.folder()).entryInfoList(QDir::Files, QDir::Name);
    DurationCache cache;
    int breaks = 0;
    // The callback is called between files at least once. The second listing is answered wholly
    // from the cache, leaving 40 analyses in all.
    EXPECT_EQ(cache.durations(listing, [&] { ++breaks; }), expected);
    EXPECT_GT(breaks, 0);
    EXPECT_EQ(cache.durations(listing), expected);
    EXPECT_EQ(cache.analyses(), 40);
}

// Threads list the same folder at once while another replaces one file over and over and empties
// the cache now and then: every answer is the duration of a file as it was at some moment.
TEST(DurationCache, ThreadsShareOneCache)
{
    ScratchFolder folder;
    for (int i = 0; i < 24; ++i)
        folder.write(QString("f%1.mp3").arg(i, 2, 10, QChar('0')), constantRateFile(2));
    const QString changing = folder.path("f00.mp3");
    DurationCache cache;
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            for (int round = 0; round < 30; ++round) {
                const QList<Duration> got = cache.durations(QDir(folder.folder()).entryInfoList(QDir::Files, QDir::Name));
                for (qsizetype i = 0; i < got.size(); ++i) {
                    // Name order puts f00, the file being replaced, first, so only index 0 may
                    // also read 4 seconds.
                    const bool fine = got[i] == Duration(2) || (i == 0 && got[i] == Duration(4));
                    if (!fine)
                        ++wrong;
                }
            }
        });
    std::thread writer([&] {
        for (int round = 0; !stop; ++round) {
            QSaveFile file(changing); // replaced whole, as an editor saves it
            if (file.open(QIODevice::WriteOnly)) {
                file.write(constantRateFile(round % 2 ? 4 : 2));
                file.commit();
            }
            // Every fifth write also empties the cache, so readers analyse files again while
            // another thread changes one.
            if (round % 5 == 0)
                cache.clear();
        }
    });
    for (std::thread& reader : readers)
        reader.join();
    // The writer runs until every reader has finished.
    stop = true;
    writer.join();
    EXPECT_EQ(wrong, 0);
    // The file as it was written last.
    folder.write("f00.mp3", constantRateFile(4));
    // Rewritten as four seconds with a time a minute ahead, the file differs from any state the
    // writer left behind, so the cache must analyse it again.
    setModified(changing, QDateTime::currentDateTime().addSecs(60));
    EXPECT_EQ(cache.duration(changing), Duration(4));
}

} // namespace
