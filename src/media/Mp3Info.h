#pragma once
// Analysis of an MP3 file's stream from its first frame: what the players need to know to accept
// or refuse a file. Qt Core only, so the command line, the fuzz target and the benchmark use it
// without any window.

#include <QString>
#include <QtGlobal>

// The result of one analysis. When `Found` is false every other field is zero.
struct Mp3Info {
    bool Found = false;
    qint32 Version = 0;          // header version code: 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
    quint8 Layer = 0;            // 1, 2 or 3
    qint32 Bitrate = 0;          // bit/s, a multiple of 1000
    qint32 SampleRate = 0;       // Hz
    quint8 Channels = 0;         // 2 for channel modes 0..2, 1 for mode 3
    qint32 ChannelMode = 0;      // header code 0..3
    qint32 Emphasis = 0;         // header code 0..3
    bool IsVbr = false;
    bool HasId3v1 = false;       // "TAG" at 128 bytes from the end
    bool HasId3v2 = false;       // "ID3" at the start
    bool PrivateBit = false;
    bool OriginalBit = false;
    qint32 FrameCount = 0;
    qint32 StreamBytes = 0;      // the byte count the measurements rest on
    qint32 DurationSeconds = 0;
    qint32 FirstFrameOffset = 0; // file offset of the first frame header

    bool operator==(const Mp3Info&) const = default;
};

// Never fails: a missing, unreadable or unrecognised file gives Found = false. Reads at most the
// first 16,384 bytes (and the byte after them), the first frame and three bytes at each end.
// Safe to call from several threads at once: all working state is local to the call.
Mp3Info GetMp3Info(const QString& path);

// One file's analysis with what the command line reports beside it.
struct Mp3FileAnalysis {
    Mp3Info info;
    qint64 length = 0;     // the whole file's length in bytes
    bool readable = false; // a regular file that could be opened
};

// GetMp3Info for a path in the file system's encoding, as many files in a row need it: one open,
// one fstat on it, one read of the first bytes, a read of the tail or of the rest of the first
// frame only when those bytes do not hold them, one close, and no allocation.
Mp3FileAnalysis analyseMp3File(const char* path);

QString MpegVersionText(int version);  // "MPEG 1", "MPEG 2", "MPEG 2.5" or empty
QString ChannelModeText(int mode);     // "Stereo", "Joint Stereo", "Dual Channel", "Single Channel" or empty

// Layer III, 60..320 kbit/s, 22050..44100 Hz: the streams the players play.
bool IsPlayerCompatibleMp3(const Mp3Info& info);
