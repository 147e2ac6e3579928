#pragma once
// What the file information panel says about an analysed file, and which files each kind of
// screen accepts. Plain functions, shared by the panel and `orvel info`.

#include "media/Mp3Info.h"

#include <QLocale>
#include <QString>

struct FileInfoCaptions {
    QString version;   // lblVersioneMpeg: "MPEG 1 Layer 3"
    QString bitrate;   // lblBitrate: "Bitrate: 128kbit (CBR)"
    QString frequency; // lblFreq: "44100 - 2 Ch (Joint Stereo)"
    QString duration;  // lblDurata: "00.03.25  3,262 Kb"
};

// `fileLength` is the whole file's length in bytes; the Kb figure uses the locale's thousands separator.
FileInfoCaptions fileInfoCaptions(const Mp3Info& info, qint64 fileLength, const QLocale& locale = QLocale());

// The rule a screen applies to an analysed file. The player configuration editor also insists on
// MPEG 1; the playlist editor, the schedule editor and the manual copy take every player-compatible file.
enum class FileAcceptance { PlayerCompatible, PlayerConfig };

bool acceptsFile(FileAcceptance rule, const Mp3Info& info);
