#pragma once
// Builds MPEG audio frames and whole files byte by byte, so each case shows the bytes it is about.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace mp3bytes {

// The coded fields of a frame header (codes, not values: version 3 = MPEG 1, layer 1 = layer III).
struct Header {
    int version = 3;
    int layer = 1;
    int bitrateIndex = 9; // 128 kbit/s for MPEG 1 layer III
    int rateIndex = 0;    // 44100 Hz for MPEG 1
    int padding = 0;
    int privateBit = 0;
    int channelMode = 1;  // joint stereo
    int modeExtension = 0;
    int copyright = 0;
    int original = 0;
    int emphasis = 0;
};

inline QByteArray headerBytes(const Header& h)
{
    QByteArray bytes(4, '\0');
    bytes[0] = char(0xFF);
    bytes[1] = char(0xE0 | h.version << 3 | h.layer << 1 | 1);
    bytes[2] = char(h.bitrateIndex << 4 | h.rateIndex << 2 | h.padding << 1 | h.privateBit);
    bytes[3] = char(h.channelMode << 6 | h.modeExtension << 4 | h.copyright << 3 | h.original << 2 | h.emphasis);
    return bytes;
}

inline QByteArray bigEndian(quint32 v)
{
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

// A frame of `length` bytes: the header, then zeros.
inline QByteArray frame(const Header& h, int length)
{
    return headerBytes(h) + QByteArray(length - 4, '\0');
}

// `frame` with `bytes` written over it at `offset` (the frame grows when needed).
inline QByteArray put(QByteArray frame, int offset, const QByteArray& bytes)
{
    if (frame.size() < offset + bytes.size())
        frame.resize(offset + bytes.size(), '\0');
    frame.replace(offset, bytes.size(), bytes);
    return frame;
}

// A Xing or Info header body at `offset` of a 418-byte MPEG 1 frame: tag, flags, then the
// fields that the flags announce.
inline QByteArray xingFrame(const char* tag, quint32 flags, quint32 frames, quint32 bytes,
                            const Header& h = {}, int offset = 36, int length = 418)
{
    QByteArray body = QByteArray(tag) + bigEndian(flags);
    if (flags & 1)
        body += bigEndian(frames);
    if (flags & 2)
        body += bigEndian(bytes);
    return put(frame(h, length), offset, body);
}

// A constant-rate MPEG 1 layer III file that plays `seconds` at 128 kbit/s (or 192): the stream is
// the file's length - 1 bytes, 16,000 (24,000) of them a second.
inline QByteArray constantRateFile(int seconds, int kbits = 128)
{
    Header header;
    header.bitrateIndex = kbits == 192 ? 11 : 9;
    const int length = seconds * kbits * 125 + 1;
    return frame(header, 418) + QByteArray(length - 418, '\0');
}

inline QByteArray vbriFrame(quint32 frames, quint32 bytes, const Header& h = {}, int offset = 36, int length = 418)
{
    const QByteArray body = QByteArray("VBRI") + QByteArray("\x00\x01\x00\x00\x00\x50", 6) + bigEndian(bytes)
                          + bigEndian(frames);
    return put(frame(h, length), offset, body);
}

} // namespace mp3bytes

// A folder for the files a test writes.
class ScratchFolder {
public:
    QString write(const QString& name, const QByteArray& bytes);
    QString path(const QString& name) const { return m_dir.path() + "/" + name; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The folder of the committed real MP3 files.
QString fixturePath(const QString& name);
