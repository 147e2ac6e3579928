#pragma once
// How a player type and mode number its playlists: one playlist (single form, number 1) or several
// (multi form), and what the editor's playlist chooser lists.

#include <QString>
#include <QStringList>

enum class PlaylistChooser {
    None,          // single form: Din, Replay 4, Panel 4
    ZeroToSeven,   // Replay 5 and 7: "Playlist 0" .. "Playlist 7", item k edits playlist k + 1
    WeekDays,      // Replay 6: the seven day names, item k edits playlist k + 1
    ZeroToSix,     // Replay 8: "Playlist 0" .. "Playlist 6", item k edits playlist k
    Named,         // Replay 9: the names of [HEAD], each standing for its NScheduler
    OneToSeven,    // Panel 5, 6, 7: "Playlist 1" .. "Playlist 7", item k edits playlist k + 1
};

struct PlaylistLayout {
    bool multi = false;          // several playlists, exported as n.m3u or Descript.m3u
    PlaylistChooser chooser = PlaylistChooser::None;
    bool inputBoxes = false;     // Replay 7: three input boxes show the chosen item bit by bit
    bool dayNamesInReport = false; // the report heads each playlist with a weekday name too
    bool named() const { return chooser == PlaylistChooser::Named; }
};

inline constexpr int kPlaylistLimit = 500;  // entries a playlist holds at most
inline constexpr int kSinglePlaylist = 1;   // the number of the one playlist of the single form
inline constexpr int kNoPlaylist = -1;      // named mode without a name chosen: no rows are edited

// A player's layout is PlayerModel::playlistLayout().

// The chooser's item texts for the numbered choosers (empty for None and Named).
QStringList chooserTexts(PlaylistChooser chooser);

// The playlist number that chooser item `index` (0-based) edits; not for Named.
int playlistNumberForItem(PlaylistChooser chooser, int index);

// The name of a weekday, 1 Monday .. 7 Sunday, from the language file.
QString dayName(int day);
