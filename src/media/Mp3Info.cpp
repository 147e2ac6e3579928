/*
 * Finds the first MPEG audio frame in a file and derives its format, size and play time from it.
 * analyseMp3 reads the file's start once into a Head, looks for a frame sync there and parses the
 * four header bytes. It then takes the frame and byte counts from a Xing, Info or VBRI tag in the
 * first frame, or, without one, estimates them from the file length and the header's bit rate.
 * ByteSource hides where the bytes come from: pread on a descriptor on Unix, a QIODevice
 * elsewhere.
 */
#include "media/Mp3Info.h"
#include "media/Mp3Stream.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mp3 {
namespace {

// Version codes as ParseFrameHeader yields them; MpegVersionText names 2 as MPEG 2, and code 1 is
// rejected.
constexpr int kMpeg25 = 0;
constexpr int kMpeg1 = 3;

// kbit/s by bit-rate index (0..14).
constexpr std::array<int, 15> kMpeg1Layer1 = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
constexpr std::array<int, 15> kMpeg1Layer2 = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr std::array<int, 15> kMpeg1Layer3 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kMpeg2Layer1 = {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
constexpr std::array<int, 15> kMpeg2Layer23 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// Hz by sample-rate index (0..2).
constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};
constexpr std::array<int, 3> kMpeg2Rates = {22050, 24000, 16000};
constexpr std::array<int, 3> kMpeg25Rates = {11025, 12000, 8000};

quint8 byteAt(QByteArrayView bytes, qsizetype at) { return static_cast<quint8>(bytes[at]); }

bool isSync(QByteArrayView block, qsizetype at)
{
    // A sync is 0xFF followed by a byte with its top three bits set; a 0xFF in the block's last
    // byte never counts.
    return at + 1 < block.size() && byteAt(block, at) == 0xFF && (byteAt(block, at + 1) & 0xE0) == 0xE0;
}

// A 32-bit big-endian field, 0 when it does not lie wholly inside `bytes`.
quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    return quint32(byteAt(bytes, at)) << 24 | quint32(byteAt(bytes, at + 1)) << 16
         | quint32(byteAt(bytes, at + 2)) << 8 | quint32(byteAt(bytes, at + 3));
}

double roundHalfToEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; every other value rounds to
    // the nearest.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        return lower + 1.0;
    return lower;
}

qint32 saturatedInt32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Reads until `count` bytes are in or the file ends.
qint64 readFully(ByteSource& source, qint64 offset, char* into, qint64 count)
{
    qint64 total = 0;
    while (total < count) {
        // A read of 0 or less, whether end of file or an error, ends the loop with what was read
        // so far.
        const qint64 got = source.readAt(offset + total, into + total, count - total);
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

// The file's first kHeadSize bytes, read once; later reads take what they hold from them.
class Head {
public:
    // m_bytes is declared before m_size, so the buffer exists when this initializer fills it; a
    // negative length reads nothing.
    Head(ByteSource& source, qint64 fileLength)
        : m_source(source), m_size(readFully(source, 0, m_bytes, std::clamp<qint64>(fileLength, 0, kHeadSize)))
    {
    }

    QByteArrayView bytes() const { return {m_bytes, m_size}; }

    // Up to `count` bytes at `offset` into `into`, fewer at the end of the file.
    qint64 read(qint64 offset, char* into, qint64 count)
    {
        if (offset < 0 || count <= 0)
            return 0;
        // Bytes below m_size come from memory; an offset at or past m_size gives 0 here and goes
        // wholly to the source.
        const qint64 inHead = std::clamp<qint64>(m_size - offset, 0, count);
        if (inHead > 0)
            std::memcpy(into, m_bytes + offset, size_t(inHead));
        if (inHead == count || m_size < kHeadSize) // a short head is the whole file
            return inHead;
        return inHead + readFully(m_source, offset + inHead, into + inHead, count - inHead);
    }

private:
    ByteSource& m_source;
    char m_bytes[kHeadSize];
    qint64 m_size;
};

class DeviceSource final : public ByteSource {
public:
    explicit DeviceSource(QIODevice& device) : m_device(device) {}
    qint64 readAt(qint64 offset, char* into, qint64 count) override
    {
        // A failed seek reads as 0 bytes, which readFully takes as the end of the file.
        if (!m_device.seek(offset))
            return 0;
        return std::max<qint64>(m_device.read(into, count), 0);
    }

private:
    QIODevice& m_device;
};

#ifdef Q_OS_UNIX
class DescriptorSource final : public ByteSource {
public:
    explicit DescriptorSource(int fd) : m_fd(fd) {}
    qint64 readAt(qint64 offset, char* into, qint64 count) override
    {
        ssize_t got;
        // pread is retried when a signal interrupts it and leaves the descriptor's file position
        // untouched; other errors give 0.
        do
            got = ::pread(m_fd, into, size_t(count), off_t(offset));
        while (got < 0 && errno == EINTR);
        return std::max<qint64>(got, 0);
    }

private:
    int m_fd;
};
#endif

} // namespace

qint32 roundToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = roundHalfToEven(value);
    if (rounded >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (rounded <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(rounded);
}

std::optional<FrameHeader> ParseFrameHeader(QByteArrayView fourBytes)
{
    if (fourBytes.size() < 4)
        return std::nullopt;
    // Byte 0 is not checked here, as findSyncInBlock already found it. For example FF FB 90 64
    // gives versionCode 3, layerCode 1 (layer 3), bitrateIndex 9, sampleRateIndex 0, no padding
    // and channelMode 1.
    const quint8 h1 = byteAt(fourBytes, 1), h2 = byteAt(fourBytes, 2), h3 = byteAt(fourBytes, 3);
    FrameHeader h;
    h.versionCode = (h1 & 0x18) / 8;
    h.layerCode = (h1 & 0x06) / 2;
    h.protectionBit = h1 & 0x01;
    h.bitrateIndex = (h2 & 0xF0) / 16;
    h.sampleRateIndex = (h2 & 0x0C) / 4;
    h.paddingBit = (h2 & 0x02) / 2;
    h.privateBit = h2 & 0x01;
    h.channelMode = (h3 & 0xC0) / 64;
    h.modeExtension = (h3 & 0x30) / 16;
    h.copyrightBit = (h3 & 0x08) / 8;
    h.originalBit = (h3 & 0x04) / 4;
    h.emphasis = h3 & 0x03;
    // These four rejections keep every later table lookup inside its table; bit-rate index 0 still
    // passes and gives bit rate 0.
    if (h.versionCode == 1 || h.bitrateIndex == 15 || h.sampleRateIndex == 3 || h.layerCode == 0)
        return std::nullopt;
    return h;
}

int LayerNumber(const FrameHeader& h) { return 4 - h.layerCode; }

int ChannelCount(const FrameHeader& h) { return h.channelMode == 3 ? 1 : 2; }

int BitrateFromHeader(const FrameHeader& h)
{
    if (h.bitrateIndex < 0 || h.bitrateIndex > 14)
        return 0;
    const int layer = LayerNumber(h);
    int kbit = 0;
    // Version codes 2 and 0 share the second pair of tables. For FF FB 90 64 (MPEG 1, layer 3,
    // index 9) this gives 128000.
    if (h.versionCode == kMpeg1)
        kbit = layer == 1 ? kMpeg1Layer1[h.bitrateIndex] : layer == 2 ? kMpeg1Layer2[h.bitrateIndex] : kMpeg1Layer3[h.bitrateIndex];
    else
        kbit = layer == 1 ? kMpeg2Layer1[h.bitrateIndex] : kMpeg2Layer23[h.bitrateIndex];
    return kbit * 1000;
}

int SampleRateFromHeader(const FrameHeader& h)
{
    if (h.sampleRateIndex < 0 || h.sampleRateIndex > 2)
        return 0;
    switch (h.versionCode) {
    case kMpeg1: return kMpeg1Rates[h.sampleRateIndex];
    case 2: return kMpeg2Rates[h.sampleRateIndex];
    case kMpeg25: return kMpeg25Rates[h.sampleRateIndex];
    default: return 0;
    }
}

int SamplesPerFrame(const FrameHeader& h)
{
    const int layer = LayerNumber(h);
    if (layer == 1)
        return 384;
    if (layer == 3 && h.versionCode != kMpeg1)
        return 576;
    return 1152;
}

int FrameLength(const FrameHeader& h)
{
    const int bitrate = BitrateFromHeader(h);
    const int sampleRate = SampleRateFromHeader(h);
    if (bitrate == 0 || sampleRate == 0)
        return 0;
    const int padding = h.paddingBit ? (LayerNumber(h) == 1 ? 4 : 1) : 0;
    // Samples / 8 × bit rate / sample rate, plus the padding: 1152 / 8 × 128000 / 44100 = 417.96
    // rounds to 418, or 419 with the padding bit.
    return roundToInt32(SamplesPerFrame(h) / 8.0 * bitrate / sampleRate) + padding;
}

qsizetype findSyncInBlock(QByteArrayView block)
{
    const char* data = block.data();
    const qsizetype size = block.size();
    qsizetype at = 0;
    while (at + 1 < size) {
        // memchr stops one byte short of the end, so every 0xFF it finds has a following byte to
        // test.
        const void* ff = std::memchr(data + at, 0xFF, size_t(size - at - 1));
        if (!ff)
            return -1;
        at = static_cast<const char*>(ff) - data;
        if (isSync(block, at))
            return (at == 0 && isSync(block, 1)) ? 1 : at;
        ++at;
    }
    return -1;
}

bool ReadVbrHeader(QByteArrayView frame, const FrameHeader& h, qint64 fileLength, Mp3Info& info)
{
    QByteArrayView tag;
    qsizetype at = -1;
    for (const char* candidate : {"Xing", "Info", "VBRI"}) {
        // The search starts at offset 1, past the sync byte. Xing is tried first, then Info, then
        // VBRI, and the first name present anywhere in the frame wins.
        at = frame.indexOf(QByteArrayView(candidate), 1);
        if (at >= 0) {
            tag = candidate;
            break;
        }
    }
    if (at < 0)
        return false;

    quint32 frames = 0;
    quint32 bytes = 0;
    if (tag == "VBRI") {
        // A field that does not lie wholly inside the frame reads as 0.
        bytes = bigEndian32(frame, at + 10);
        frames = bigEndian32(frame, at + 14);
    } else {
        const quint32 flags = bigEndian32(frame, at + 4);
        qsizetype next = at + 8;
        // Frames (flag bit 1) come before bytes (flag bit 2), each present only when its flag is
        // set, so without frames the byte count sits at at + 8.
        if (flags & 1) {
            frames = bigEndian32(frame, at + 8);
            next = at + 12;
        }
        if (flags & 2)
            bytes = bigEndian32(frame, next);
    }
    // Without a frame count the tag is ignored, and the caller falls back to MeasureCbr.
    if (frames == 0)
        return false;

    const double byteCount = bytes != 0 ? double(bytes) : double(fileLength);
    const double sampleRate = SampleRateFromHeader(h);
    // For 1000 frames of 1152 samples at 44100 Hz (26.12 s) and 1,000,000 bytes, bytesPerSecond is
    // 38281 and the duration rounds to 26 s.
    const double bytesPerSecond = roundHalfToEven(byteCount / (double(frames) * SamplesPerFrame(h) / sampleRate));
    const double k = h.versionCode == kMpeg1 ? 144000.0 : 72000.0;
    // The same numbers give 1000 × 44100 / 144000 = 306.25, so 306 kbit; the cap keeps kbit × 1000
    // inside qint32.
    const qint32 kbit = std::min(roundToInt32(byteCount / frames * sampleRate / k), std::numeric_limits<qint32>::max() / 1000);

    info.FrameCount = saturatedInt32(frames);
    info.StreamBytes = saturatedInt32(qint64(byteCount));
    info.DurationSeconds = bytesPerSecond > 0 ? roundToInt32(byteCount / bytesPerSecond) : 0;
    info.Bitrate = kbit * 1000;
    // A VBRI tag always marks VBR; Xing or Info marks it only when the derived rate differs from
    // the header's, as 306000 against 128000 does.
    info.IsVbr = !(info.Bitrate == BitrateFromHeader(h) && tag != "VBRI");
    return true;
}

void MeasureCbr(const FrameHeader& h, qint64 fileLength, qint64 syncOffset, Mp3Info& info)
{
    // Everything from the sync byte to the end, less one byte, counts as stream: a 4,000,001-byte
    // file synced at 0 gives n = 4,000,000.
    const qint64 n = fileLength - syncOffset - 1;
    const int frameLength = FrameLength(h);
    const int bitrate = BitrateFromHeader(h);
    // With 418-byte frames, 4,000,000 / 417.5 = 9580.8 gives 9581 frames; at 128000 bit/s the
    // duration is 4,000,000 × 8 / 128000 = 250 s.
    info.FrameCount = frameLength > 0 ? roundToInt32(double(n) / (frameLength - 0.5)) : 0;
    info.DurationSeconds = bitrate > 0 ? roundToInt32(double(n) / bitrate * 8) : 0;
    info.Bitrate = bitrate;
    info.StreamBytes = saturatedInt32(n);
    info.IsVbr = false;
}

Mp3Info analyseMp3(ByteSource& source, qint64 fileLength)
{
    Head head(source, fileLength);
    const qsizetype sync = findSyncInBlock(head.bytes());
    if (sync < 0)
        return {};
    // A header cut by the end of the file reads as zeros.
    std::array<char, 4> headerBytes{};
    head.read(sync, headerBytes.data(), 4);
    const std::optional<FrameHeader> header = ParseFrameHeader(QByteArrayView(headerBytes.data(), 4));
    if (!header)
        return {};

    Mp3Info info;
    info.HasId3v2 = head.bytes().startsWith("ID3");
    std::array<char, 3> tail{};
    // An ID3v1 tag is recognised by TAG in the 3 bytes starting 128 from the end; a file under 128
    // bytes has none.
    info.HasId3v1 = fileLength >= 128 && head.read(fileLength - 128, tail.data(), 3) == 3 && QByteArrayView(tail.data(), 3) == "TAG";

    std::array<char, kMaxFrameLength> frame;
    // At most kMaxFrameLength bytes are read, fewer at the end of the file, and the tag search
    // sees only what was read.
    const qint64 frameSize = head.read(sync, frame.data(), std::min<qint64>(FrameLength(*header), kMaxFrameLength));
    if (!ReadVbrHeader(QByteArrayView(frame.data(), frameSize), *header, fileLength, info))
        MeasureCbr(*header, fileLength, sync, info);

    info.Found = true;
    info.Version = header->versionCode;
    info.Layer = quint8(LayerNumber(*header));
    info.SampleRate = SampleRateFromHeader(*header);
    info.Channels = quint8(ChannelCount(*header));
    info.ChannelMode = header->channelMode;
    info.Emphasis = header->emphasis;
    info.PrivateBit = header->privateBit != 0;
    info.OriginalBit = header->originalBit != 0;
    info.FirstFrameOffset = qint32(sync);
    return info;
}

Mp3Info analyseMp3(QIODevice& device)
{
    DeviceSource source(device);
    return analyseMp3(source, device.size());
}

} // namespace mp3

Mp3FileAnalysis analyseMp3File(const char* path)
{
    Mp3FileAnalysis result;
#ifdef Q_OS_UNIX
    // Non-blocking, so that opening a pipe never waits; only a regular file is read.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return result;
    struct stat status;
    // A file that opens but is not regular, such as a folder or a device, stays unreadable; the
    // descriptor is closed either way.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        result.readable = true;
        result.length = status.st_size;
        mp3::DescriptorSource source(fd);
        result.info = mp3::analyseMp3(source, result.length);
    }
    ::close(fd);
#else
    QFile file(QFile::decodeName(path));
    // A sequential device cannot be read at offsets, so it is reported unreadable.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.isSequential())
        return result;
    result.readable = true;
    result.length = file.size();
    result.info = mp3::analyseMp3(file);
#endif
    return result;
}

Mp3Info GetMp3Info(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // A path whose encoding holds a NUL cannot be passed as a C string, so it gives a default
    // Mp3Info without touching the file system.
    if (encoded.contains('\0'))
        return {};
    return analyseMp3File(encoded.constData()).info;
}

QString MpegVersionText(int version)
{
    switch (version) {
    case 0: return QStringLiteral("MPEG 2.5");
    case 2: return QStringLiteral("MPEG 2");
    case 3: return QStringLiteral("MPEG 1");
    default: return {};
    }
}

QString ChannelModeText(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("Stereo");
    case 1: return QStringLiteral("Joint Stereo");
    case 2: return QStringLiteral("Dual Channel");
    case 3: return QStringLiteral("Single Channel");
    default: return {};
    }
}

bool IsPlayerCompatibleMp3(const Mp3Info& info)
{
    const int kbit = info.Bitrate / 1000;
    // 128 kbit at 44100 Hz passes; the same file at 48000 Hz, or at 32 kbit, does not.
    return info.Found && info.Layer == 3 && kbit >= 60 && kbit <= 320 && info.SampleRate >= 22050
        && info.SampleRate <= 44100;
}
