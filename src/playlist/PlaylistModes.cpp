/*
 * Builds the item texts of the editor's chooser from language-file strings and turns a chosen item
 * index back into a playlist number. Only ZeroToSix, whose first item has its own text, maps index
 * k to playlist k; the other numbered choosers map it to k + 1.
 */
#include "playlist/PlaylistModes.h"

#include "app/Language.h"

namespace {
QStringList numberedTexts(const QString& code, int first, int last)
{
    QStringList texts;
    for (int k = first; k <= last; ++k)
        texts << GetString(code) + " " + QString::number(k);
    return texts;
}
} // namespace

QStringList chooserTexts(PlaylistChooser chooser)
{
    switch (chooser) {
    case PlaylistChooser::ZeroToSeven: return numberedTexts("0050033", 0, 7);
    case PlaylistChooser::OneToSeven: return numberedTexts("0050033", 1, 7);
    case PlaylistChooser::ZeroToSix: return QStringList{GetString("0050035")} + numberedTexts("0050034", 1, 6);
    case PlaylistChooser::WeekDays: {
        QStringList days;
        for (int day = 1; day <= 7; ++day)
            days << dayName(day);
        return days;
    }
    case PlaylistChooser::None:
    case PlaylistChooser::Named: break;
    }
    return {};
}

int playlistNumberForItem(PlaylistChooser chooser, int index)
{
    return chooser == PlaylistChooser::ZeroToSix ? index : index + 1;
}

// The code is the fixed prefix with the day number appended.
QString dayName(int day) { return GetString("014000" + QString::number(day)); }
