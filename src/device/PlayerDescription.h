#pragma once
// The configuration description that the editor shows beside the player's picture.

#include <QString>

// The description in the current language, composed as the new-project wizard composes it
// ("Replay (Playlist mode 5 - 8 playlists)"); `stored`, the description written in the language
// of the project's creation, for a player or mode the wizard does not offer.
QString playerDescription(int playerType, int config, int mode, const QString& stored);
