/*
 * Parses the info command's words, then analyses the named files in chunks of 64 through
 * WorkInOrder. Each chunk writes its lines into the ChunkText of its slot, and the consume step
 * copies that slot's error and output bytes to the streams. Paths are encoded to file-system bytes
 * once, and those bytes are what the analysis opens and what the output names. Any unreadable file
 * makes the status 1; bad arguments return 2 before any file is touched.
 */
#include "media/InfoCommand.h"

#include "media/FileInfoCaptions.h"
#include "media/JsonText.h"
#include "media/Mp3Info.h"
#include "media/WorkInOrder.h"

#include <QIODevice>
#include <QStringEncoder>
#include <QTextStream>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: orvel info [--json] FILE...";
constexpr qsizetype kFilesPerChunk = 64;

// What a chunk of files prints: its lines for the output and for the errors.
struct ChunkText {
    std::string out;
    std::string err;
    // Set when any file of the chunk could not be read; consume turns it into exit status 1.
    bool unreadable = false;
};

// Paths in the file system's encoding, NUL-terminated, in one buffer reused from file to file.
class PathEncoder {
public:
    // Empty when the path holds a NUL, which no file name can.
    std::string_view encode(const QString& path)
    {
        // requiredSpace is the worst case for the path's length, and the extra byte holds the
        // terminating NUL that analyseMp3File needs.
        m_bytes.resize(size_t(m_encoder.requiredSpace(path.size())) + 1);
        char* end = m_encoder.appendToBuffer(m_bytes.data(), path);
        *end = '\0';
        const std::string_view bytes(m_bytes.data(), size_t(end - m_bytes.data()));
        // An empty path also gives an empty view, so callers treat both cases alike. The view
        // points into m_bytes and holds only until the next encode.
        return bytes.find('\0') == std::string_view::npos ? bytes : std::string_view();
    }

private:
    // Stateless, so nothing carries over from one path's encoding to the next.
    QStringEncoder m_encoder{QStringEncoder::System, QStringConverter::Flag::Stateless};
    std::string m_bytes;
};

// Keys in the order in which the program has always printed them.
void appendJson(std::string& out, std::string_view path, const Mp3Info& info)
{
    const auto number = [&](const char* key, qint64 value) {
        out += key;
        appendJsonNumber(out, value);
    };
    const auto flag = [&](const char* key, bool value) {
        out += key;
        appendJsonBool(out, value);
    };
    // Keys come in byte order of their names, capitals before lowercase, so accepted and file
    // close each one-line object.
    number("{\"Bitrate\":", info.Bitrate);
    number(",\"ChannelMode\":", info.ChannelMode);
    number(",\"Channels\":", info.Channels);
    number(",\"DurationSeconds\":", info.DurationSeconds);
    number(",\"Emphasis\":", info.Emphasis);
    number(",\"FirstFrameOffset\":", info.FirstFrameOffset);
    flag(",\"Found\":", info.Found);
    number(",\"FrameCount\":", info.FrameCount);
    flag(",\"HasId3v1\":", info.HasId3v1);
    flag(",\"HasId3v2\":", info.HasId3v2);
    flag(",\"IsVbr\":", info.IsVbr);
    number(",\"Layer\":", info.Layer);
    flag(",\"OriginalBit\":", info.OriginalBit);
    flag(",\"PrivateBit\":", info.PrivateBit);
    number(",\"SampleRate\":", info.SampleRate);
    number(",\"StreamBytes\":", info.StreamBytes);
    number(",\"Version\":", info.Version);
    flag(",\"accepted\":", IsPlayerCompatibleMp3(info));
    out += ",\"file\":";
    appendJsonString(out, path);
    out += "}\n";
}

void appendHuman(std::string& out, std::string_view path, const Mp3FileAnalysis& file)
{
    out.append(path);
    out += '\n';
    if (file.info.Found) {
        const FileInfoCaptions captions = fileInfoCaptions(file.info, file.length);
        for (const QString* line : {&captions.version, &captions.bitrate, &captions.frequency, &captions.duration}) {
            out += "  ";
            out += line->toStdString();
            out += '\n';
        }
    } else {
        out += "  no MPEG audio frame header found\n";
    }
    out += "  accepted by the players: ";
    out += IsPlayerCompatibleMp3(file.info) ? "yes\n" : "no\n";
}

void analyseChunk(const QStringList& files, qsizetype first, qsizetype end, bool json, ChunkText& text)
{
    // One encoder per thread, so chunks analysed at the same time never share its buffer.
    thread_local PathEncoder encoder;
    // A slot's text is reused from chunk to chunk, so all three fields are reset first.
    text.out.clear();
    text.err.clear();
    text.unreadable = false;
    for (qsizetype i = first; i < end; ++i) {
        const std::string_view encoded = encoder.encode(files[i]);
        const Mp3FileAnalysis file = encoded.empty() ? Mp3FileAnalysis{} : analyseMp3File(encoded.data());
        // A path that no file can have (empty, or holding a NUL) is named as it was given.
        const std::string unusable = encoded.empty() ? files[i].toStdString() : std::string();
        // For an unusable path, name views the local unusable string, which lives until the end of
        // this iteration.
        const std::string_view name = encoded.empty() ? std::string_view(unusable) : encoded;
        if (!file.readable) {
            text.err += "orvel info: cannot read ";
            text.err += name;
            text.err += '\n';
            text.unreadable = true;
        }
        if (json)
            appendJson(text.out, name, file.info);
        else
            appendHuman(text.out, name, file);
    }
}

// Writes UTF-8 bytes to the stream's device as they are, or into the string it writes to.
void write(QTextStream& stream, const std::string& bytes)
{
    if (bytes.empty())
        return;
    // Flushing first puts any text already streamed, such as earlier lines, before these bytes;
    // the bytes then go out unchanged.
    if (QIODevice* device = stream.device()) {
        stream.flush();
        device->write(bytes.data(), qint64(bytes.size()));
    } else {
        // A stream without a device writes into a QString, so the bytes are decoded from UTF-8.
        stream << QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
}

} // namespace

int runInfoCommand(const QStringList& args, QTextStream& out, QTextStream& err, int threads)
{
    bool json = false;
    QStringList files;
    bool optionsEnded = false;
    for (const QString& arg : args) {
        // After "--" every word is a file, even one that starts with a dash.
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else if (!optionsEnded && arg == "--json")
            json = true;
        else if (!optionsEnded && arg.startsWith('-') && arg.size() > 1) {
            err << "orvel info: unknown option " << arg << '\n' << kUsage << '\n';
            return 2;
        } else
            files << arg;
    }
    if (files.isEmpty()) {
        err << kUsage << '\n';
        return 2;
    }

    // One ChunkText per slot: produce fills the slot it is given and consume reads the same slot,
    // so texts is indexed by slot, not by chunk.
    std::vector<ChunkText> texts(size_t(workInOrderSlots(threads)));
    int status = 0;
    WorkInOrder work;
    work.count = files.size();
    work.chunkSize = kFilesPerChunk;
    work.threads = threads;
    work.produce = [&](int slot, qsizetype first, qsizetype end) { analyseChunk(files, first, end, json, texts[size_t(slot)]); };
    work.consume = [&](int slot) {
        const ChunkText& text = texts[size_t(slot)];
        // A chunk's errors go out before its output lines.
        write(err, text.err);
        write(out, text.out);
        if (text.unreadable)
            status = 1;
    };
    runInOrder(work);
    out.flush();
    err.flush();
    return status;
}

int runInfoCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return runInfoCommand(args, out, err, 0);
}
