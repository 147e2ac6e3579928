#include "media/Mp3Info.h"
#include "media/Mp3Stream.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace mp3 {
namespace {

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

quint8 byteAt(const QByteArray& bytes, qsizetype at) { return static_cast<quint8>(bytes[at]); }

bool isSync(const QByteArray& block, qsizetype at)
{
    return at + 1 < block.size() && byteAt(block, at) == 0xFF && (byteAt(block, at + 1) & 0xE0) == 0xE0;
}

// Up to `count` bytes at `offset`; fewer at the end of the file, none on any failure.
QByteArray readAt(QIODevice& file, qint64 offset, qint64 count)
{
    if (offset < 0 || count <= 0 || !file.seek(offset))
        return {};
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 total = 0;
    while (total < count) {
        const qint64 got = file.read(bytes.data() + total, count - total);
        if (got <= 0)
            break;
        total += got;
    }
    bytes.truncate(total);
    return bytes;
}

// A 32-bit big-endian field, 0 when it does not lie wholly inside `bytes`.
quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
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
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        return lower + 1.0;
    return lower;
}

qint32 saturatedInt32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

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

std::optional<FrameHeader> ParseFrameHeader(const QByteArray& fourBytes)
{
    if (fourBytes.size() < 4)
        return std::nullopt;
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
    return roundToInt32(SamplesPerFrame(h) / 8.0 * bitrate / sampleRate) + padding;
}

qsizetype findSyncInBlock(const QByteArray& block)
{
    const char* data = block.constData();
    const qsizetype size = block.size();
    qsizetype at = 0;
    while (at + 1 < size) {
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

qint64 FindFrameSync(QIODevice& file, const QByteArray& block)
{
    const qsizetype found = findSyncInBlock(block);
    if (found >= 0)
        return found;
    const qsizetype last = block.size() - 1;
    if (last < 0 || byteAt(block, last) != 0xFF)
        return -1;
    const QByteArray next = readAt(file, last + 1, 1);
    if (next.size() == 1 && (byteAt(next, 0) & 0xE0) == 0xE0)
        return last;
    return -1;
}

void DetectTags(QIODevice& file, const QByteArray& firstBytes, Mp3Info& info)
{
    info.HasId3v2 = firstBytes.startsWith("ID3");
    const qint64 length = file.size();
    info.HasId3v1 = length >= 128 && readAt(file, length - 128, 3) == "TAG";
}

bool ReadVbrHeader(const QByteArray& frame, const FrameHeader& h, qint64 fileLength, Mp3Info& info)
{
    QByteArray tag;
    qsizetype at = -1;
    for (const char* candidate : {"Xing", "Info", "VBRI"}) {
        at = frame.indexOf(candidate, 1);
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
        bytes = bigEndian32(frame, at + 10);
        frames = bigEndian32(frame, at + 14);
    } else {
        const quint32 flags = bigEndian32(frame, at + 4);
        qsizetype next = at + 8;
        if (flags & 1) {
            frames = bigEndian32(frame, at + 8);
            next = at + 12;
        }
        if (flags & 2)
            bytes = bigEndian32(frame, next);
    }
    if (frames == 0)
        return false;

    const double byteCount = bytes != 0 ? double(bytes) : double(fileLength);
    const double sampleRate = SampleRateFromHeader(h);
    const double bytesPerSecond = roundHalfToEven(byteCount / (double(frames) * SamplesPerFrame(h) / sampleRate));
    const double k = h.versionCode == kMpeg1 ? 144000.0 : 72000.0;
    const qint32 kbit = std::min(roundToInt32(byteCount / frames * sampleRate / k), std::numeric_limits<qint32>::max() / 1000);

    info.FrameCount = saturatedInt32(frames);
    info.StreamBytes = saturatedInt32(qint64(byteCount));
    info.DurationSeconds = bytesPerSecond > 0 ? roundToInt32(byteCount / bytesPerSecond) : 0;
    info.Bitrate = kbit * 1000;
    info.IsVbr = !(info.Bitrate == BitrateFromHeader(h) && tag != "VBRI");
    return true;
}

void MeasureCbr(const FrameHeader& h, qint64 fileLength, qint64 syncOffset, Mp3Info& info)
{
    const qint64 n = fileLength - syncOffset - 1;
    const int frameLength = FrameLength(h);
    const int bitrate = BitrateFromHeader(h);
    info.FrameCount = frameLength > 0 ? roundToInt32(double(n) / (frameLength - 0.5)) : 0;
    info.DurationSeconds = bitrate > 0 ? roundToInt32(double(n) / bitrate * 8) : 0;
    info.Bitrate = bitrate;
    info.StreamBytes = saturatedInt32(n);
    info.IsVbr = false;
}

Mp3Info analyseMp3(QIODevice& file)
{
    QByteArray block(kSearchBlockSize, '\0');
    const QByteArray start = readAt(file, 0, kSearchBlockSize);
    std::memcpy(block.data(), start.constData(), size_t(start.size()));

    const qint64 sync = FindFrameSync(file, block);
    if (sync < 0)
        return {};
    // A header that runs past the block is read from the file; past the end of the file it is zeros.
    const QByteArray headerBytes = sync + 4 <= block.size() ? block.mid(sync, 4) : readAt(file, sync, 4).leftJustified(4, '\0');
    const std::optional<FrameHeader> header = ParseFrameHeader(headerBytes);
    if (!header)
        return {};

    Mp3Info info;
    DetectTags(file, block, info);
    const qint64 length = file.size();
    const QByteArray frame = readAt(file, sync, FrameLength(*header));
    if (!ReadVbrHeader(frame, *header, length, info))
        MeasureCbr(*header, length, sync, info);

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

} // namespace mp3

Mp3Info GetMp3Info(const QString& path)
{
    // Only a regular file: opening a pipe or a device could block or never end.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return mp3::analyseMp3(file); // the file closes when `file` goes out of scope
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
    return info.Found && info.Layer == 3 && kbit >= 60 && kbit <= 320 && info.SampleRate >= 22050
        && info.SampleRate <= 44100;
}
