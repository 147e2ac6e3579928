/*
 * Builds the four caption lines of the information panel from an analysis and decides, per screen
 * rule, whether a file may be taken.
 */
#include "media/FileInfoCaptions.h"

#include "app/Helpers.h"
#include "media/Mp3Stream.h"

FileInfoCaptions fileInfoCaptions(const Mp3Info& info, qint64 fileLength, const QLocale& locale)
{
    FileInfoCaptions c;
    c.version = MpegVersionText(info.Version) + " Layer " + QString::number(info.Layer);
    c.bitrate = "Bitrate: " + QString::number(info.Bitrate / 1000) + "kbit" + (info.IsVbr ? " (VBR)" : " (CBR)");
    c.frequency = QString::number(info.SampleRate) + " - " + QString::number(info.Channels) + " Ch ("
                + ChannelModeText(info.ChannelMode) + ")";
    // The Kb figure rounds half to even: 3,340,000 / 1024 = 3261.7, shown as 3262 Kb.
    c.duration = SecondsToTime(info.DurationSeconds) + "  " + locale.toString(mp3::roundToInt32(double(fileLength) / 1024.0)) + " Kb";
    return c;
}

bool acceptsFile(FileAcceptance rule, const Mp3Info& info)
{
    if (!IsPlayerCompatibleMp3(info))
        return false;
    if (rule == FileAcceptance::PlayerCompatible)
        return true;
    // Layer is already 3 here, so only Version 3 (MPEG 1) passes; the length 0 only affects the
    // duration caption, which is not read.
    return fileInfoCaptions(info, 0).version.compare("MPEG 1 Layer 3", Qt::CaseInsensitive) == 0;
}
