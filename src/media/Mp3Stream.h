#pragma once
// The steps of GetMp3Info, one function each, for the tests and the fuzz target.

#include "media/Mp3Info.h"

#include <QByteArrayView>
#include <optional>

class QIODevice;

namespace mp3 {

// The first frame header must begin within this many bytes of the file.
constexpr qsizetype kSearchBlockSize = 16384;
// The first read of a file: the searched block and the byte after it, which completes a sync
// whose 0xFF is the block's last byte.
constexpr qsizetype kHeadSize = kSearchBlockSize + 1;
// The longest first frame (MPEG 2.5 layer II, 160 kbit/s at 8000 Hz, padded).
constexpr qsizetype kMaxFrameLength = 2881;

// The fields of a four-byte frame header, as coded in it.
struct FrameHeader {
    int versionCode = 0;     // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    int layerCode = 0;       // 1 layer III, 2 layer II, 3 layer I, 0 reserved
    int protectionBit = 0;
    int bitrateIndex = 0;
    int sampleRateIndex = 0;
    int paddingBit = 0;
    int privateBit = 0;
    int channelMode = 0;
    int modeExtension = 0;
    int copyrightBit = 0;
    int originalBit = 0;
    int emphasis = 0;
};

// Decodes the four header bytes; nullopt when the header is invalid (reserved version or layer,
// bit-rate index 15, sample-rate index 3).
std::optional<FrameHeader> ParseFrameHeader(QByteArrayView fourBytes);

int LayerNumber(const FrameHeader& h);        // 1, 2 or 3
int ChannelCount(const FrameHeader& h);       // 1 or 2
int BitrateFromHeader(const FrameHeader& h);  // bit/s; 0 for index 0 (free format)
int SampleRateFromHeader(const FrameHeader& h);
int SamplesPerFrame(const FrameHeader& h);
int FrameLength(const FrameHeader& h);        // bytes, 0 when the bit rate is 0

// Position of the first frame sync (0xFF followed by a byte with its top three bits set) in
// `block`, or -1; the byte that completes a sync must lie in `block` too. Bytes FF FF Ex at the
// block's start give position 1. The analysis passes the file's first kHeadSize bytes, so a 0xFF
// in the last searched byte is completed by the byte after it.
qsizetype findSyncInBlock(QByteArrayView block);

// Random access to the bytes of the file under analysis.
class ByteSource {
public:
    // Reads up to `count` bytes at `offset` into `into`: the count read, fewer at the end of the
    // file, 0 on a failure.
    virtual qint64 readAt(qint64 offset, char* into, qint64 count) = 0;

protected:
    ~ByteSource() = default;
};

// Reads the Xing, Info or VBRI header inside the first frame's bytes into FrameCount,
// StreamBytes, DurationSeconds, Bitrate and IsVbr. False (and `info` untouched) when the frame
// holds no such header or it gives no frame count: the stream is then measured as constant rate.
bool ReadVbrHeader(QByteArrayView frame, const FrameHeader& h, qint64 fileLength, Mp3Info& info);

// FrameCount, StreamBytes, DurationSeconds and Bitrate of a constant-rate stream from the file
// length and the first header.
void MeasureCbr(const FrameHeader& h, qint64 fileLength, qint64 syncOffset, Mp3Info& info);

// The analysis of a file of `fileLength` bytes. It reads the first kHeadSize bytes, then only
// what they do not hold of the first frame and of the three bytes 128 bytes before the end.
Mp3Info analyseMp3(ByteSource& source, qint64 fileLength);
// The same on an open, seekable device.
Mp3Info analyseMp3(QIODevice& device);

// Nearest integer, a half going to the even neighbour; saturated to the 32-bit range, NaN gives 0.
qint32 roundToInt32(double value);

} // namespace mp3
