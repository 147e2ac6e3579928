#pragma once
// The steps of GetMp3Info, one function each, for the tests and the fuzz target.

#include "media/Mp3Info.h"

#include <QByteArray>
#include <optional>

class QIODevice;

namespace mp3 {

// The first frame header must begin within this many bytes of the file.
constexpr qsizetype kSearchBlockSize = 16384;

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
std::optional<FrameHeader> ParseFrameHeader(const QByteArray& fourBytes);

int LayerNumber(const FrameHeader& h);        // 1, 2 or 3
int ChannelCount(const FrameHeader& h);       // 1 or 2
int BitrateFromHeader(const FrameHeader& h);  // bit/s; 0 for index 0 (free format)
int SampleRateFromHeader(const FrameHeader& h);
int SamplesPerFrame(const FrameHeader& h);
int FrameLength(const FrameHeader& h);        // bytes, 0 when the bit rate is 0

// Position of the first frame sync (0xFF followed by a byte with its top three bits set) in the
// block, or -1. Bytes FF FF Ex at the block's start give position 1.
qsizetype findSyncInBlock(const QByteArray& block);

// File offset of the first frame sync: the first 16,384 bytes are searched (`block` holds them,
// zero-filled past the end of a shorter file); a 0xFF in the block's last byte completes a sync
// with the file's next byte. -1 when there is none.
qint64 FindFrameSync(QIODevice& file, const QByteArray& block);

// HasId3v2 from the file's first bytes, HasId3v1 from the three bytes 128 bytes before the end.
void DetectTags(QIODevice& file, const QByteArray& firstBytes, Mp3Info& info);

// Reads the Xing, Info or VBRI header inside the first frame's bytes into FrameCount,
// StreamBytes, DurationSeconds, Bitrate and IsVbr. False (and `info` untouched) when the frame
// holds no such header or it gives no frame count: the stream is then measured as constant rate.
bool ReadVbrHeader(const QByteArray& frame, const FrameHeader& h, qint64 fileLength, Mp3Info& info);

// FrameCount, StreamBytes, DurationSeconds and Bitrate of a constant-rate stream from the file
// length and the first header.
void MeasureCbr(const FrameHeader& h, qint64 fileLength, qint64 syncOffset, Mp3Info& info);

// The analysis of an open, seekable device; GetMp3Info opens the file and calls this.
Mp3Info analyseMp3(QIODevice& file);

// Nearest integer, a half going to the even neighbour; saturated to the 32-bit range, NaN gives 0.
qint32 roundToInt32(double value);

} // namespace mp3
