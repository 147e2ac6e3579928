#include "media/InfoCommand.h"

#include "media/FileInfoCaptions.h"
#include "media/Mp3Info.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

constexpr const char* kUsage = "usage: orvel info [--json] FILE...";

QJsonObject toJson(const QString& path, const Mp3Info& info)
{
    return QJsonObject{
        {"file", path},
        {"Found", info.Found},
        {"Version", info.Version},
        {"Layer", info.Layer},
        {"Bitrate", info.Bitrate},
        {"SampleRate", info.SampleRate},
        {"Channels", info.Channels},
        {"ChannelMode", info.ChannelMode},
        {"Emphasis", info.Emphasis},
        {"IsVbr", info.IsVbr},
        {"HasId3v1", info.HasId3v1},
        {"HasId3v2", info.HasId3v2},
        {"PrivateBit", info.PrivateBit},
        {"OriginalBit", info.OriginalBit},
        {"FrameCount", info.FrameCount},
        {"StreamBytes", info.StreamBytes},
        {"DurationSeconds", info.DurationSeconds},
        {"FirstFrameOffset", info.FirstFrameOffset},
        {"accepted", IsPlayerCompatibleMp3(info)},
    };
}

void writeHuman(QTextStream& out, const QString& path, const Mp3Info& info)
{
    out << path << '\n';
    if (info.Found) {
        const FileInfoCaptions captions = fileInfoCaptions(info, QFileInfo(path).size());
        for (const QString& line : {captions.version, captions.bitrate, captions.frequency, captions.duration})
            out << "  " << line << '\n';
    } else {
        out << "  no MPEG audio frame header found\n";
    }
    out << "  accepted by the players: " << (IsPlayerCompatibleMp3(info) ? "yes" : "no") << '\n';
}

} // namespace

int runInfoCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    bool json = false;
    QStringList files;
    bool optionsEnded = false;
    for (const QString& arg : args) {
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

    int status = 0;
    for (const QString& path : files) {
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable()) {
            err << "orvel info: cannot read " << path << '\n';
            status = 1;
        }
        const Mp3Info info = GetMp3Info(path);
        if (json)
            out << QJsonDocument(toJson(path, info)).toJson(QJsonDocument::Compact) << '\n';
        else
            writeHuman(out, path, info);
    }
    out.flush();
    err.flush();
    return status;
}
