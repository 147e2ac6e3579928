// The analyser's rules, each shown on bytes built for it.
#include "MixedMp3Folder.h"
#include "Mp3Bytes.h"
#include "media/Mp3Batch.h"
#include "media/Mp3Info.h"
#include "media/Mp3Stream.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <thread>

using namespace mp3bytes;

namespace {

// Size of the start region searched for a sync. A frame starting at kBlock - 1 is found, and one
// starting at kBlock is not (see LastByteOfTheSearchedBlock and BeyondTheSearchedBytes).
constexpr int kBlock = 16384;

QByteArray zeros(int n) { return QByteArray(n, '\0'); }

const Header kMpeg1At44100{};                                  // 128 kbit/s, frame 418 bytes
const Header kMpeg1At32000{.rateIndex = 2};                    // 128 kbit/s, frame 576 bytes, 36 ms
// Channel mode 3 reads back as one channel (see EveryFieldIsDecodedFromItsBits).
const Header kMpeg2Mono{.version = 2, .bitrateIndex = 8, .channelMode = 3}; // 64 kbit/s at 22050 Hz

// Writes the bytes to a fresh scratch file named f.mp3 and runs the public GetMp3Info on it, so
// these tests go through the real file path. The result is returned by value before the scratch
// folder goes away.
Mp3Info analyse(const QByteArray& bytes)
{
    ScratchFolder folder;
    return GetMp3Info(folder.write("f.mp3", bytes));
}

// ---- Where the first frame is looked for ----

struct SyncCase {
    const char* name;
    QByteArray bytes;
    // found and offset are the expected Found and FirstFrameOffset. When nothing is found the
    // offset is 0, as in a default Mp3Info.
    bool found;
    int offset;
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class FrameSync : public ::testing::TestWithParam<SyncCase> {};

// The bit-rate check proves the header was read at the reported offset: every found case is built
// from kMpeg1At44100, whose rate is 128 kbit/s.
TEST_P(FrameSync, FindsTheFirstCandidateOnly)
{
    const SyncCase& c = GetParam();
    const Mp3Info info = analyse(c.bytes);
    EXPECT_EQ(info.Found, c.found);
    EXPECT_EQ(info.FirstFrameOffset, c.offset);
    if (c.found) {
        EXPECT_EQ(info.Bitrate, 128000) << "the header was decoded at the wrong place";
    }
}

// Only the first sync candidate decides. If its header is invalid, Found is false even when a good
// frame follows (InvalidFirstCandidateHidesALaterFrame). A sync whose two bytes end exactly at the
// block edge is still taken, along with header bytes beyond the block (HeaderRunsPastTheBlock). An
// FF in the block's last byte with no completing second byte is no candidate.
INSTANTIATE_TEST_SUITE_P(
    Mp3, FrameSync,
    ::testing::Values(
        SyncCase{"AtTheStart", frame(kMpeg1At44100, 418), true, 0},
        SyncCase{"FfFfExAtTheStartTakesTheSecondByte", "\xFF" + frame(kMpeg1At44100, 418), true, 1},
        // FF FF FB 90 at offset 5: the rule of the second byte holds at the start only, so the
        // candidate at 5 decides, and its header (bit-rate index 15) is invalid.
        SyncCase{"FfFfExLaterIsTakenAsItComes", zeros(5) + "\xFF" + frame(kMpeg1At44100, 418), false, 0},
        SyncCase{"AfterOtherBytes", QByteArray("\xFF\xDF\x01\x02", 4) + zeros(6) + frame(kMpeg1At44100, 418), true, 10},
        SyncCase{"InvalidFirstCandidateHidesALaterFrame",
                 QByteArray("\xFF\xE0\x00\x00", 4) + frame(kMpeg1At44100, 418), false, 0},
        SyncCase{"LastByteOfTheSearchedBlock", zeros(kBlock - 1) + frame(kMpeg1At44100, 418), true, kBlock - 1},
        SyncCase{"LastByteFfWithoutSync", zeros(kBlock - 1) + QByteArray("\xFF\x1B\x90\x44", 4) + zeros(500), false, 0},
        SyncCase{"HeaderRunsPastTheBlock", zeros(kBlock - 2) + frame(kMpeg1At44100, 418), true, kBlock - 2},
        SyncCase{"BeyondTheSearchedBytes", zeros(kBlock) + frame(kMpeg1At44100, 418), false, 0},
        SyncCase{"NoSyncAtAll", zeros(20000), false, 0},
        SyncCase{"EmptyFile", QByteArray(), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// findSyncInBlock returns the offset where the first sync starts inside the given bytes, or -1.
// Both sync bytes must lie in the block, so a lone FF at the end or an empty block gives -1. With
// FF FF at offset 0, the sync moves to offset 1 when the third byte continues a sync (FF FF E0)
// and stays at 0 when it does not (FF FF 00).
TEST(FrameSync, BlockSearchKeepsToItsBytes)
{
    EXPECT_EQ(mp3::findSyncInBlock(QByteArray("\x00\xFF\xE0", 3)), 1);
    EXPECT_EQ(mp3::findSyncInBlock(QByteArray("\xFF\xFF\xE0", 3)), 1);
    EXPECT_EQ(mp3::findSyncInBlock(QByteArray("\xFF\xFF\x00", 3)), 0);
    EXPECT_EQ(mp3::findSyncInBlock(QByteArray("\x00\x00\xFF", 3)), -1) << "the last byte alone is no sync";
    EXPECT_EQ(mp3::findSyncInBlock(QByteArray()), -1);
}

TEST(FrameSync, HeaderCutByTheEndOfTheFileReadsAsZeros)
{
    // FF FB then nothing: the rest of the header is zero, a valid free-format MPEG 1 header.
    const Mp3Info info = analyse(QByteArray("\xFF\xFB", 2));
    EXPECT_TRUE(info.Found);
    EXPECT_EQ(info.Bitrate, 0);
    EXPECT_EQ(info.SampleRate, 44100);
    // StreamBytes follows the constant-rate rule n = length - offset - 1 = 2 - 0 - 1 = 1. Free
    // format has no frame length, so both the frame count and the duration stay 0.
    EXPECT_EQ(info.StreamBytes, 1);
    EXPECT_EQ(info.FrameCount, 0);
    EXPECT_EQ(info.DurationSeconds, 0);
}

// ---- The header ----

struct InvalidHeaderCase {
    const char* name;
    Header header;
};

void PrintTo(const InvalidHeaderCase& c, std::ostream* os) { *os << c.name; }

class InvalidHeader : public ::testing::TestWithParam<InvalidHeaderCase> {};

// One invalid field is enough to make the whole result equal a default Mp3Info. No field may be
// kept from a rejected header.
TEST_P(InvalidHeader, IsNotRecognised)
{
    // The 418-byte frame and the 2000 zero bytes after it do not help. The search does not go past
    // the invalid first candidate.
    const Mp3Info info = analyse(frame(GetParam().header, 418) + zeros(2000));
    EXPECT_EQ(info, Mp3Info{});
}

INSTANTIATE_TEST_SUITE_P(Mp3, InvalidHeader,
                         ::testing::Values(InvalidHeaderCase{"ReservedVersion", {.version = 1}},
                                           InvalidHeaderCase{"ReservedLayer", {.layer = 0}},
                                           InvalidHeaderCase{"BitrateIndex15", {.bitrateIndex = 15}},
                                           InvalidHeaderCase{"SampleRateIndex3", {.rateIndex = 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameHeader, EveryFieldIsDecodedFromItsBits)
{
    const Header h{.version = 2, .layer = 1, .bitrateIndex = 8, .rateIndex = 1, .padding = 1, .privateBit = 1,
                   .channelMode = 3, .modeExtension = 2, .copyright = 1, .original = 1, .emphasis = 2};
    const Mp3Info info = analyse(frame(h, 300) + zeros(5000));
    EXPECT_TRUE(info.Found);
    EXPECT_EQ(info.Version, 2);
    EXPECT_EQ(info.Layer, 3);
    EXPECT_EQ(info.Bitrate, 64000);
    EXPECT_EQ(info.SampleRate, 24000);
    EXPECT_EQ(info.ChannelMode, 3);
    EXPECT_EQ(info.Channels, 1);
    EXPECT_TRUE(info.PrivateBit);
    EXPECT_TRUE(info.OriginalBit);
    EXPECT_EQ(info.Emphasis, 2);

    // Left at their defaults, version and layer read back as 3 and 3 (MPEG 1 layer III), and the
    // private and original bits as false.
    const Mp3Info plain = analyse(frame({.channelMode = 2, .emphasis = 1}, 418));
    EXPECT_EQ(plain.Channels, 2);
    EXPECT_EQ(plain.ChannelMode, 2);
    EXPECT_FALSE(plain.PrivateBit);
    EXPECT_FALSE(plain.OriginalBit);
    EXPECT_EQ(plain.Emphasis, 1);
    EXPECT_EQ(plain.Version, 3);
    EXPECT_EQ(plain.Layer, 3);
}

TEST(FrameHeader, LayerCodesGiveLayerNumbers)
{
    // Layer codes count down: code 3 is layer I, code 2 is layer II and code 1 is layer III.
    EXPECT_EQ(analyse(frame({.layer = 3, .bitrateIndex = 4}, 200)).Layer, 1);
    EXPECT_EQ(analyse(frame({.layer = 2}, 200)).Layer, 2);
    EXPECT_EQ(analyse(frame({.layer = 1}, 200)).Layer, 3);
}

// Shared by the table tests. index is a bit-rate or sample-rate index, and expected is in kbit/s,
// Hz or samples as the table needs.
struct TableCase {
    int version;
    int layer; // layer code
    int index;
    int expected;
};

// BitrateFromHeader returns bits per second, so each expected kbit/s value is multiplied by 1000.
// Version 0 (MPEG 2.5) reads the same values as MPEG 2, and index 0 gives 0 in every column.
TEST(FrameHeader, BitRateTables)
{
    const TableCase cases[] = {
        {3, 3, 1, 32}, {3, 3, 14, 448}, {3, 3, 9, 288},  // MPEG 1 layer I
        {3, 2, 1, 32}, {3, 2, 14, 384}, {3, 2, 3, 56},   // MPEG 1 layer II
        {3, 1, 1, 32}, {3, 1, 14, 320}, {3, 1, 9, 128},  // MPEG 1 layer III
        {2, 3, 1, 32}, {2, 3, 14, 256}, {2, 3, 9, 144},  // MPEG 2 layer I
        {2, 2, 1, 8}, {2, 2, 14, 160}, {2, 1, 8, 64},    // MPEG 2 layers II and III
        {0, 3, 14, 256}, {0, 1, 1, 8}, {0, 2, 14, 160},  // MPEG 2.5 uses the MPEG 2 columns
        {3, 1, 0, 0}, {2, 1, 0, 0},                      // free format
    };
    for (const TableCase& c : cases) {
        const auto header = mp3::ParseFrameHeader(headerBytes({.version = c.version, .layer = c.layer, .bitrateIndex = c.index}));
        ASSERT_TRUE(header);
        EXPECT_EQ(mp3::BitrateFromHeader(*header), c.expected * 1000)
            << "version " << c.version << " layer code " << c.layer << " index " << c.index;
    }
}

TEST(FrameHeader, SampleRateAndSamplesPerFrameTables)
{
    const TableCase rates[] = {{3, 1, 0, 44100}, {3, 1, 1, 48000}, {3, 1, 2, 32000},
                               {2, 1, 0, 22050}, {2, 1, 1, 24000}, {2, 1, 2, 16000},
                               {0, 1, 0, 11025}, {0, 1, 1, 12000}, {0, 1, 2, 8000}};
    for (const TableCase& c : rates) {
        const auto header = mp3::ParseFrameHeader(headerBytes({.version = c.version, .rateIndex = c.index}));
        ASSERT_TRUE(header);
        EXPECT_EQ(mp3::SampleRateFromHeader(*header), c.expected) << c.version << "/" << c.index;
    }
    const TableCase samples[] = {{3, 3, 0, 384}, {3, 2, 0, 1152}, {3, 1, 0, 1152},
                                 {2, 3, 0, 384}, {2, 2, 0, 1152}, {2, 1, 0, 576},
                                 {0, 3, 0, 384}, {0, 2, 0, 1152}, {0, 1, 0, 576}};
    for (const TableCase& c : samples) {
        const auto header = mp3::ParseFrameHeader(headerBytes({.version = c.version, .layer = c.layer}));
        ASSERT_TRUE(header);
        EXPECT_EQ(mp3::SamplesPerFrame(*header), c.expected) << c.version << "/" << c.layer;
    }
}

struct FrameLengthCase {
    const char* name;
    Header header;
    int expected;
};

TEST(FrameHeader, FrameLengthRoundsAndAddsPadding)
{
    const FrameLengthCase cases[] = {
        {"Mpeg1Layer3RoundsUp", {}, 418},                                         // 417.96
        {"Mpeg1Layer3Padding", {.padding = 1}, 419},
        {"Mpeg1Layer1PaddingIsFour", {.layer = 3, .bitrateIndex = 1, .rateIndex = 2, .padding = 1}, 52},
        {"Mpeg1Layer2PaddingIsOne", {.layer = 2, .bitrateIndex = 8, .rateIndex = 1, .padding = 1}, 385},
        {"Mpeg2Layer3Has576Samples", {.version = 2, .bitrateIndex = 8}, 209},     // 208.98
        {"Mpeg2Layer2Has1152Samples", {.version = 2, .layer = 2, .bitrateIndex = 8}, 418},
        {"Mpeg25Layer3", {.version = 0, .bitrateIndex = 1, .rateIndex = 2}, 72},
        {"FreeFormatIsZero", {.bitrateIndex = 0, .padding = 1}, 0},
    };
    for (const FrameLengthCase& c : cases) {
        const auto header = mp3::ParseFrameHeader(headerBytes(c.header));
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(mp3::FrameLength(*header), c.expected) << c.name;
    }
}

// ---- Variable-rate headers ----

struct VbrCase {
    // Expected fields after analysis. bitrate is in bits per second, and duration in whole seconds
    // after rounding.
    const char* name;
    QByteArray bytes;
    bool isVbr;
    int bitrate;
    int frameCount;
    int streamBytes;
    int duration;
};

void PrintTo(const VbrCase& c, std::ostream* os) { *os << c.name; }

class VbrHeader : public ::testing::TestWithParam<VbrCase> {};

// Found is asserted first, because the remaining comparisons mean nothing without a frame.
TEST_P(VbrHeader, GivesTheMeasurements)
{
    const VbrCase& c = GetParam();
    const Mp3Info info = analyse(c.bytes);
    ASSERT_TRUE(info.Found);
    EXPECT_EQ(info.IsVbr, c.isVbr);
    EXPECT_EQ(info.Bitrate, c.bitrate);
    EXPECT_EQ(info.FrameCount, c.frameCount);
    EXPECT_EQ(info.StreamBytes, c.streamBytes);
    EXPECT_EQ(info.DurationSeconds, c.duration);
}

// Expected figures at 44100 Hz, 1152 samples a frame, K = 144000:
//   bytes per second = round(bytes / (frames * 1152 / 44100)), duration = round(bytes / that),
//   bit rate = round(bytes / frames * 44100 / 144000) * 1000.
INSTANTIATE_TEST_SUITE_P(
    Mp3, VbrHeader,
    ::testing::Values(
        // 300000 / 26.1224 = 11484.4 -> 11484; 300000 / 11484 = 26.1; 300 * 0.30625 = 91.9 -> 92
        VbrCase{"XingFramesAndBytes", xingFrame("Xing", 3, 1000, 300000), true, 92000, 1000, 300000, 26},
        // no byte count: the file's 5000 bytes; 5000 / 0.26122 = 19140.6 -> 19141; 500 * 0.30625 = 153.1
        VbrCase{"XingFramesOnlyTakesTheFileLength", xingFrame("Xing", 1, 10, 0) + zeros(5000 - 418), true, 153000, 10, 5000, 0},
        // no frame count: measured as constant rate, n = 418 - 0 - 1
        VbrCase{"XingBytesOnlyIsMeasuredAsConstant", xingFrame("Xing", 2, 0, 300000), false, 128000, 1, 417, 0},
        VbrCase{"XingWithoutFlags", xingFrame("Xing", 0, 0, 0), false, 128000, 1, 417, 0},
        VbrCase{"XingFrameCountZero", xingFrame("Xing", 3, 0, 300000), false, 128000, 1, 417, 0},
        // 418000 / 1000 * 0.30625 = 128.01 -> 128, the header's own rate: constant, yet the counts
        // come from the header (measured they would be 1, 417 and 0)
        VbrCase{"InfoAtTheHeadersRateIsConstant", xingFrame("Info", 3, 1000, 418000), false, 128000, 1000, 418000, 26},
        VbrCase{"InfoAtAnotherRateIsVariable", xingFrame("Info", 3, 1000, 300000), true, 92000, 1000, 300000, 26},
        VbrCase{"XingIsLookedForBeforeInfo",
                put(xingFrame("Info", 3, 1000, 418000), 200, QByteArray("Xing") + bigEndian(3) + bigEndian(1000) + bigEndian(300000)),
                true, 92000, 1000, 300000, 26},
        VbrCase{"VbriAtTheHeadersRateIsStillVariable", vbriFrame(1000, 418000), true, 128000, 1000, 418000, 26},
        VbrCase{"VbriFramesZeroIsMeasuredAsConstant", vbriFrame(0, 418000), false, 128000, 1, 417, 0},
        // The tag after the first frame's 418 bytes is not looked at.
        VbrCase{"TagAfterTheFirstFrameIsIgnored",
                frame(kMpeg1At44100, 418) + zeros(2) + QByteArray("Xing") + bigEndian(3) + bigEndian(1000) + bigEndian(300000),
                false, 128000, 1, 435, 0},
        // The frame count runs past the frame's 418 bytes: 0, so measured as constant (n = 419).
        VbrCase{"FrameCountPastTheFrameIsZero", put(frame(kMpeg1At44100, 418), 408, QByteArray("Xing") + bigEndian(1) + bigEndian(1000)),
                false, 128000, 1, 419, 0},
        // The byte count runs past the frame: 0, so the file length (10000) is taken.
        // 10000 / 0.26122 = 38281.3; 1000 * 0.30625 = 306.25 -> 306
        VbrCase{"ByteCountPastTheFrameTakesTheFileLength",
                put(frame(kMpeg1At44100, 418), 404, QByteArray("Xing") + bigEndian(3) + bigEndian(10) + bigEndian(777777)) + zeros(10000 - 420),
                true, 306000, 10, 10000, 0},
        // Halves go to the even neighbour. 80 * 0.30625 = 24.5 -> 24 (not 25)
        VbrCase{"BitrateHalfGoesToEven", xingFrame("Xing", 3, 1, 80), true, 24000, 1, 80, 0},
        // At 32000 Hz 1000 frames last 36 s: 90 / 36 = 2.5 -> 2 bytes a second (not 3), 90 / 2 = 45 s
        VbrCase{"BytesPerSecondHalfGoesToEven", xingFrame("Xing", 3, 1000, 90, kMpeg1At32000, 36, 576), true, 0, 1000, 90, 45},
        // 73 / 36 = 2.03 -> 2; 73 / 2 = 36.5 -> 36 (not 37)
        VbrCase{"DurationHalfGoesToEven", xingFrame("Xing", 3, 1000, 73, kMpeg1At32000, 36, 576), true, 0, 1000, 73, 36},
        // MPEG 2 divides by 72000: 1000 frames of 576 samples at 22050 Hz, 209000 bytes:
        // 209 * 22050 / 72000 = 64.01 -> 64, the header's rate; 209000 / 26.1224 = 8000.6 -> 8001; 26.1 -> 26
        VbrCase{"Mpeg2UsesItsOwnDivisor", xingFrame("Info", 3, 1000, 209000, kMpeg2Mono, 21, 209), false, 64000, 1000, 209000, 26}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VbrHeader, TagCutByTheFrameEndIsNotFound)
{
    // "Xing" at 416 of a 418-byte frame: only "Xi" lies inside it.
    const QByteArray bytes = put(frame(kMpeg1At44100, 418), 416, QByteArray("Xing") + bigEndian(3) + bigEndian(1000) + bigEndian(300000));
    // Because the cut tag is not read, the file is measured as constant-rate. That gives one
    // frame, and StreamBytes = length - 0 - 1, since the frame starts at offset 0.
    const Mp3Info info = analyse(bytes);
    EXPECT_FALSE(info.IsVbr);
    EXPECT_EQ(info.FrameCount, 1);
    EXPECT_EQ(info.StreamBytes, bytes.size() - 1);
}

// ---- Constant-rate measurement ----

struct CbrCase {
    const char* name;
    QByteArray bytes;
    // Expected counts from the constant-rate rule. IsVbr is always expected to be false.
    int frameCount;
    int streamBytes;
    int duration;
};

void PrintTo(const CbrCase& c, std::ostream* os) { *os << c.name; }

class ConstantRate : public ::testing::TestWithParam<CbrCase> {};

TEST_P(ConstantRate, IsMeasuredFromTheFileLength)
{
    const CbrCase& c = GetParam();
    const Mp3Info info = analyse(c.bytes);
    ASSERT_TRUE(info.Found);
    EXPECT_FALSE(info.IsVbr);
    EXPECT_EQ(info.FrameCount, c.frameCount);
    EXPECT_EQ(info.StreamBytes, c.streamBytes);
    EXPECT_EQ(info.DurationSeconds, c.duration);
}

// n = length - offset - 1; frames = round(n / (418 - 0.5)); seconds = round(n / 128000 * 8).
INSTANTIATE_TEST_SUITE_P(
    Mp3, ConstantRate,
    ::testing::Values(
        // 83710 / 417.5 = 200.50 -> 201 (dividing by 418 would give 200); 5.23 s -> 5
        CbrCase{"FrameCountDividesByLengthLessAHalf", frame(kMpeg1At44100, 418) + zeros(83711 - 418), 201, 83710, 5},
        CbrCase{"CountsFromTheFirstFrame", zeros(100) + frame(kMpeg1At44100, 418) + zeros(83711 - 418), 201, 83710, 5},
        // 8000 bytes are 0.5 s -> 0; 40000 bytes are 2.5 s -> 2
        CbrCase{"HalfSecondGoesToEvenZero", frame(kMpeg1At44100, 418) + zeros(8001 - 418), 19, 8000, 0},
        CbrCase{"TwoAndAHalfSecondsGoToTwo", frame(kMpeg1At44100, 418) + zeros(40001 - 418), 96, 40000, 2},
        CbrCase{"FreeFormatCountsNothing", frame({.bitrateIndex = 0}, 418) + zeros(5000), 0, 5417, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConstantRate, FreeFormatHasNoBitRate)
{
    // With bit-rate index 0 the bit rate is 0. IsPlayerCompatibleMp3 rejects it, as it rejects
    // anything under 60 kbit/s in PlayerCompatibility.
    const Mp3Info info = analyse(frame({.bitrateIndex = 0}, 418) + zeros(5000));
    EXPECT_EQ(info.Bitrate, 0);
    EXPECT_FALSE(IsPlayerCompatibleMp3(info));
}

// ---- Tags ----

TEST(Tags, Id3v2AtTheStartIsPassedOverByTheSearch)
{
    // The tag is 30 bytes of which only the marker bytes are non-zero. The search walks over them
    // and finds the frame at offset 30, while HasId3v2 is still reported.
    const QByteArray tag = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x14", 10) + zeros(20);
    const Mp3Info info = analyse(tag + frame(kMpeg1At44100, 418));
    EXPECT_TRUE(info.Found);
    EXPECT_TRUE(info.HasId3v2);
    EXPECT_FALSE(info.HasId3v1);
    EXPECT_EQ(info.FirstFrameOffset, 30);
}

TEST(Tags, Id3v1IsTheThreeBytes128FromTheEnd)
{
    const QByteArray audio = frame(kMpeg1At44100, 418) + zeros(1000);
    // "TAG" plus 125 bytes is exactly the last 128 bytes, so the marker sits at length - 128. One
    // byte fewer or more moves it off that place and it is not seen.
    EXPECT_TRUE(analyse(audio + "TAG" + zeros(125)).HasId3v1);
    EXPECT_FALSE(analyse(audio + "TAG" + zeros(124)).HasId3v1);
    EXPECT_FALSE(analyse(audio + "TAG" + zeros(126)).HasId3v1);
    // "TAG" plus a 50-byte frame is 53 bytes, shorter than the 128 an ID3v1 tag needs.
    EXPECT_FALSE(analyse("TAG" + frame(kMpeg1At44100, 50)).HasId3v1) << "a file shorter than 128 bytes";
}

TEST(Tags, LargeTagWithoutSyncGivesNothing)
{
    // More than kBlock zero bytes after "ID3" push the frame beyond the searched region. The
    // result equals a default Mp3Info, so neither tag flag is set either, despite the trailing
    // "TAG".
    const QByteArray bytes = "ID3" + zeros(kBlock + 100) + frame(kMpeg1At44100, 418) + "TAG" + zeros(125);
    EXPECT_EQ(analyse(bytes), Mp3Info{});
}

TEST(Tags, LargeTagWithASyncLikePairIsDecodedThere)
{
    // A header placed inside the tag at offset 3 + 100 = 103, within the searched block. It is
    // decoded as the first frame, and its 64 kbit/s and 48000 Hz are reported instead of the real
    // frame's.
    const Header inside{.bitrateIndex = 5, .rateIndex = 1}; // 64 kbit/s, 48000 Hz
    const QByteArray bytes = "ID3" + zeros(100) + headerBytes(inside) + zeros(kBlock + 100) + frame(kMpeg1At44100, 418);
    const Mp3Info info = analyse(bytes);
    EXPECT_TRUE(info.Found);
    EXPECT_EQ(info.FirstFrameOffset, 103);
    EXPECT_EQ(info.Bitrate, 64000);
    EXPECT_EQ(info.SampleRate, 48000);
    EXPECT_TRUE(info.HasId3v2);
}

// ---- Files that are not there or not files ----

TEST(Mp3Robustness, WhatIsNotARegularFileGivesNothing)
{
    ScratchFolder folder;
    QDir(folder.folder()).mkdir("folder.mp3");
    // mkfifo creates a named pipe with mode 0600. The ASSERT stops the test if that fails, so the
    // FIFO case is always exercised.
    ASSERT_EQ(mkfifo(folder.path("pipe.mp3").toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {folder.path("missing.mp3"), folder.path("folder.mp3"), folder.path("pipe.mp3"), QString()})
        EXPECT_EQ(GetMp3Info(path), Mp3Info{}) << path.toStdString();
}

// Counts the process's open descriptors through /proc/self/fd, which ties this test to Linux.
int openFileCount() { return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

// The five files leave the analysis at different points: a VBR header, constant rate with ID3v1,
// an invalid header, no sync, and a lone FF at the block's last byte. Twenty rounds over them
// would show any descriptor left open by one of those paths.
TEST(Mp3Robustness, FilesAreAlwaysClosed)
{
    ScratchFolder folder;
    const QStringList paths = {
        folder.write("good.mp3", xingFrame("Xing", 3, 10, 4000) + zeros(4000)),
        folder.write("cbr.mp3", frame(kMpeg1At44100, 418) + zeros(3000) + "TAG" + zeros(125)),
        folder.write("invalid.mp3", frame({.version = 1}, 418)),
        folder.write("nosync.mp3", zeros(20000)),
        folder.write("edge.mp3", zeros(kBlock - 1) + "\xFF"),
    };
    const int before = openFileCount();
    for (int round = 0; round < 20; ++round)
        for (const QString& path : paths)
            GetMp3Info(path);
    EXPECT_EQ(openFileCount(), before);
}

// A device that records which bytes the analyser reads.
class RecordingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    // One entry per readData call that returned bytes: the position before the read, and the
    // number of bytes delivered.
    QList<QPair<qint64, qint64>> reads; // offset, count

protected:
    // Records the position before delegating to QBuffer. Reads that return 0 or an error are not
    // recorded.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        const qint64 got = QBuffer::readData(data, maxSize);
        if (got > 0)
            reads.append({at, got});
        return got;
    }
};

TEST(Mp3Robustness, ReadsOnlyTheStartTheFirstFrameAndTheEnd)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 sync;
        qint64 frameLength;
    };
    const QByteArray tail = zeros(200000);
    const Case cases[] = {
        {"FrameAtTheStart", xingFrame("Xing", 3, 100, 50000) + tail, 0, 418},
        {"FrameAfterATag", "ID3" + zeros(5000) + frame({.padding = 1}, 419) + tail, 5003, 419},
        {"FrameAtTheEdgeOfTheBlock", zeros(kBlock - 1) + frame(kMpeg1At44100, 418) + tail, kBlock - 1, 418},
    };
    for (const Case& c : cases) {
        QByteArray data = c.bytes;
        RecordingBuffer device(&data);
        // Unbuffered stops QIODevice from reading ahead into its own buffer, so each recorded read
        // matches one the analyser asked for.
        ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        const Mp3Info info = mp3::analyseMp3(device);
        ASSERT_TRUE(info.Found) << c.name;
        const qint64 length = data.size();
        for (const auto& [at, count] : device.reads) {
            const qint64 end = at + count;
            // Allowed regions are the first kBlock + 1 bytes, the first frame's own bytes, and the
            // three bytes at length - 128 where "TAG" would sit. For FrameAfterATag the frame
            // region is [5003, 5422), the 419 bytes of a padded frame.
            const bool inStart = end <= kBlock + 1;
            const bool inFrame = at >= c.sync && end <= c.sync + c.frameLength;
            const bool atEnd = at >= length - 128 && end <= length - 125;
            EXPECT_TRUE(inStart || inFrame || atEnd) << c.name << ": read " << count << " bytes at " << at;
        }
    }
}

// A source that records each read the analysis asks of the file.
class RecordingSource final : public mp3::ByteSource {
public:
    // A ByteSource over an in-memory copy of the bytes. Each readAt call is recorded with the
    // offset and count asked, before any clamping.
    explicit RecordingSource(const QByteArray& bytes) : m_bytes(bytes) {}
    QList<QPair<qint64, qint64>> reads; // offset, count asked

    qint64 readAt(qint64 offset, char* into, qint64 count) override
    {
        reads.append({offset, count});
        // A read near the end returns only the bytes left, and a read at or past the end returns
        // 0.
        const qint64 got = std::clamp<qint64>(m_bytes.size() - offset, 0, count);
        std::memcpy(into, m_bytes.constData() + offset, size_t(got));
        return got;
    }

private:
    QByteArray m_bytes;
};

TEST(Mp3Robustness, ReadsTheFileOnceWhereItsFirstBytesHoldWhatTheRulesNeed)
{
    using Reads = QList<QPair<qint64, qint64>>;
    // The expected reads imply kHeadSize is 16385. In FrameAcrossTheFirstRead the frame ends at
    // 16000 + 418 = 16418, and the last read is 33 bytes at head.
    const qint64 head = mp3::kHeadSize;
    struct Case {
        const char* name;
        QByteArray bytes;
        Reads expected;
    };
    const QByteArray big = xingFrame("Xing", 3, 100, 50000) + zeros(200000);
    // A file no longer than the head is read whole in one call: 418 + 3000 + 3 + 125 = 3546.
    // Without a sync, or with an invalid header, only the head is read and the ID3v1 place is
    // never asked for. Otherwise the three bytes at length - 128 come next, then any part of the
    // first frame beyond the head.
    const Case cases[] = {
        {"SmallFileIsReadWhole", frame(kMpeg1At44100, 418) + zeros(3000) + "TAG" + zeros(125), {{0, 3546}}},
        {"NoSyncNeedsNoTail", zeros(200000), {{0, head}}},
        {"InvalidHeaderNeedsNoTail", frame({.version = 1}, 418) + zeros(200000), {{0, head}}},
        {"LargeFileReadsTheTail", big, {{0, head}, {big.size() - 128, 3}}},
        // 16518 bytes: the tail at 16390 and the frame's last 33 bytes lie past the first read
        {"FrameAcrossTheFirstRead", zeros(16000) + frame(kMpeg1At44100, 418) + zeros(100),
         {{0, head}, {16390, 3}, {head, 33}}},
    };
    for (const Case& c : cases) {
        RecordingSource source(c.bytes);
        const Mp3Info info = mp3::analyseMp3(source, c.bytes.size());
        EXPECT_EQ(source.reads, c.expected) << c.name;
        // The same bytes through the QIODevice overload must give an equal Mp3Info, so the two
        // entry points agree.
        QByteArray data = c.bytes;
        QBuffer device(&data);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        EXPECT_EQ(info, mp3::analyseMp3(device)) << c.name;
    }
}

// Two threads each analyse a different file 300 times. Any state kept between calls would show as
// a result equal to the other file's.
TEST(Mp3Robustness, CallsDoNotShareState)
{
    ScratchFolder folder;
    const QString a = folder.write("a.mp3", xingFrame("Xing", 3, 1000, 300000));
    // b has an MPEG 2 frame after 300 zero bytes and an ID3v1 tag at its end, unlike a.
    const QString b = folder.write("b.mp3", zeros(300) + frame(kMpeg2Mono, 209) + zeros(9000) + "TAG" + zeros(125));
    const Mp3Info expectedA = GetMp3Info(a);
    const Mp3Info expectedB = GetMp3Info(b);
    // The two files must differ, or a result crossing between the threads could not be seen.
    ASSERT_NE(expectedA, expectedB);
    int mismatches = 0;
    auto run = [&](const QString& path, const Mp3Info& expected) {
        for (int i = 0; i < 300; ++i)
            if (GetMp3Info(path) != expected)
                ++mismatches;
    };
    std::thread first(run, a, expectedA);
    std::thread second(run, b, expectedB);
    first.join();
    second.join();
    EXPECT_EQ(mismatches, 0);
}

// GetMp3Infos must return, in input order, the same result GetMp3Info gives for each path. That
// includes a default result for the missing path inserted at index 50.
TEST(Mp3Robustness, ManyFilesOnEveryCoreGiveEachFilesOwnResultInOrder)
{
    ScratchFolder folder;
    QStringList paths;
    for (const QString& name : makeMixedMp3Folder(folder.folder(), 200))
        paths << folder.path(name);
    paths.insert(50, folder.path("missing.mp3"));
    QList<Mp3Info> expected;
    for (const QString& path : paths)
        expected << GetMp3Info(path);
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    bool elsewhere = false;
    const QList<Mp3Info> infos = GetMp3Infos(paths, [&] {
        ++calls;
        elsewhere |= std::this_thread::get_id() != caller;
    });
    EXPECT_EQ(infos, expected);
    // With 201 paths the callback must run at least 201 / 16 = 12 times.
    EXPECT_GE(calls, paths.size() / 16) << "the screen waits too long between two chances to handle its events";
    EXPECT_FALSE(elsewhere) << "called on another thread than the caller's";
    // An empty list gives an empty result. The callback is left out here, so it takes a default.
    EXPECT_TRUE(GetMp3Infos({}).isEmpty());
}

// ---- Texts, acceptance and rounding ----

TEST(Mp3Texts, VersionAndChannelModeNames)
{
    // Only codes 0, 2 and 3 have names. Code 1, the reserved version rejected in InvalidHeader,
    // and code 4 give an empty string.
    EXPECT_EQ(MpegVersionText(0), "MPEG 2.5");
    EXPECT_EQ(MpegVersionText(2), "MPEG 2");
    EXPECT_EQ(MpegVersionText(3), "MPEG 1");
    EXPECT_EQ(MpegVersionText(1), "");
    EXPECT_EQ(MpegVersionText(4), "");
    EXPECT_EQ(ChannelModeText(0), "Stereo");
    EXPECT_EQ(ChannelModeText(1), "Joint Stereo");
    EXPECT_EQ(ChannelModeText(2), "Dual Channel");
    EXPECT_EQ(ChannelModeText(3), "Single Channel");
    EXPECT_EQ(ChannelModeText(4), "");
    EXPECT_EQ(ChannelModeText(-1), "");
}

TEST(Mp3Texts, PlayerCompatibility)
{
    // The baseline that is accepted: a found MPEG 1 layer III header at 128 kbit/s and 44100 Hz.
    const Mp3Info good{.Found = true, .Version = 3, .Layer = 3, .Bitrate = 128000, .SampleRate = 44100};
    struct Case {
        const char* name;
        Mp3Info info;
        bool expected;
    };
    // Copies good and applies one change, so each case differs from the baseline in one respect
    // only; Mpeg2IsFine changes two fields together.
    auto with = [&](auto change) {
        Mp3Info i = good;
        change(i);
        return i;
    };
    // Acceptance as the cases show it. The layer must be 3. The bit rate must lie from 60000 to
    // 320000 inclusive. 22050 and 24000 Hz pass, while 16000 and 48000 Hz fail.
    const Case cases[] = {
        {"Good", good, true},
        {"NotFound", with([](Mp3Info& i) { i.Found = false; }), false},
        {"Layer2", with([](Mp3Info& i) { i.Layer = 2; }), false},
        {"Layer1", with([](Mp3Info& i) { i.Layer = 1; }), false},
        {"Bitrate60", with([](Mp3Info& i) { i.Bitrate = 60000; }), true},
        {"Bitrate59", with([](Mp3Info& i) { i.Bitrate = 59000; }), false},
        {"Bitrate320", with([](Mp3Info& i) { i.Bitrate = 320000; }), true},
        {"Bitrate321", with([](Mp3Info& i) { i.Bitrate = 321000; }), false},
        {"Rate22050", with([](Mp3Info& i) { i.SampleRate = 22050; }), true},
        {"Rate16000", with([](Mp3Info& i) { i.SampleRate = 16000; }), false},
        {"Rate48000", with([](Mp3Info& i) { i.SampleRate = 48000; }), false},
        {"Mpeg2IsFine", with([](Mp3Info& i) { i.Version = 2; i.SampleRate = 24000; }), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlayerCompatibleMp3(c.info), c.expected) << c.name;
}

TEST(Mp3Texts, RoundingTakesHalvesToEven)
{
    // Halves go to the even neighbour, and anything above .5 goes up. Values beyond the qint32
    // range saturate to its limits, and NaN gives 0.
    EXPECT_EQ(mp3::roundToInt32(0.5), 0);
    EXPECT_EQ(mp3::roundToInt32(1.5), 2);
    EXPECT_EQ(mp3::roundToInt32(2.5), 2);
    EXPECT_EQ(mp3::roundToInt32(2.5000001), 3);
    EXPECT_EQ(mp3::roundToInt32(-1.5), -2);
    EXPECT_EQ(mp3::roundToInt32(417.96), 418);
    EXPECT_EQ(mp3::roundToInt32(1e12), std::numeric_limits<qint32>::max());
    EXPECT_EQ(mp3::roundToInt32(-1e12), std::numeric_limits<qint32>::min());
    EXPECT_EQ(mp3::roundToInt32(std::nan("")), 0);
}

TEST(Mp3Robustness, HugeHeaderFieldsSaturate)
{
    // Frames 1, bytes 4294967295: every figure is far beyond 32 bits and must saturate, not wrap.
    const Mp3Info info = analyse(xingFrame("Xing", 3, 1, 0xFFFFFFFF));
    EXPECT_TRUE(info.IsVbr);
    EXPECT_EQ(info.StreamBytes, std::numeric_limits<qint32>::max());
    EXPECT_GT(info.Bitrate, 0);
    // The rate is rounded in kbit/s and then multiplied by 1000, so it stays a whole multiple of
    // 1000 even with huge inputs.
    EXPECT_EQ(info.Bitrate % 1000, 0);
    EXPECT_GE(info.DurationSeconds, 0);
}

} // namespace
