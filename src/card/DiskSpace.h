#pragma once
// The card's volume: how much room is left on it, and flushing what was written to it.

#include <QString>

// The total free space, in Kb (bytes / 1024), of the volume that holds `path`: every free byte of
// the file system, not only those the user may fill. 0 when the path cannot be measured (no card,
// a path that does not exist).
double GetDiskSpace(const QString& path);

// Flushes the file system that holds `folder` to its device, so a card can be removed safely.
// Empty text on success, else the reason.
QString flushFileSystem(const QString& folder);
