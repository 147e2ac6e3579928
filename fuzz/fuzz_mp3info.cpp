// Feeds arbitrary bytes, as a file, to GetMp3Info and checks what it promises: no crash, no
// read outside a buffer, and a record that is either empty or consistent.
#include "media/Mp3Info.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Built once per process. The pid keeps parallel fuzz processes apart, and /dev/shm, when present,
// keeps the writes in memory.
const QString& scratchFile()
{
    static const QString path = [] {
        const QString folder = QDir("/dev/shm").exists() ? QString("/dev/shm") : QDir::tempPath();
        return folder + "/orvel-fuzz-" + QString::number(getpid()) + ".mp3";
    }();
    return path;
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

void checkRecord(const Mp3Info& info)
{
    // A record without a frame must equal the default record in every field.
    if (!info.Found) {
        check(info == Mp3Info{}, "a record without a frame is empty");
        return;
    }
    check(info.Version == 0 || info.Version == 2 || info.Version == 3, "version code");
    check(info.Layer >= 1 && info.Layer <= 3, "layer");
    check(info.Bitrate >= 0 && info.Bitrate % 1000 == 0, "bit rate");
    static const int rates[] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};
    check(std::find(std::begin(rates), std::end(rates), info.SampleRate) != std::end(rates), "sample rate");
    check(info.Channels == (info.ChannelMode == 3 ? 1 : 2), "channels");
    check(info.ChannelMode >= 0 && info.ChannelMode <= 3 && info.Emphasis >= 0 && info.Emphasis <= 3, "modes");
    // The offset must lie within the 16384 bytes searched for the first frame.
    check(info.FirstFrameOffset >= 0 && info.FirstFrameOffset < 16384, "first frame within the searched bytes");
    check(info.FrameCount >= 0 && info.StreamBytes >= 0 && info.DurationSeconds >= 0, "counts");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(scratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    checkRecord(GetMp3Info(scratchFile()));
    return 0;
}
