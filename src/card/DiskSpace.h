#pragma once
// The card's volume: how much room is left on it, and flushing what was written to it.

#include <QString>

// The total free space, in Kb (bytes / 1024), of the volume that holds `path`: every free byte of
// the file system, not only those the user may fill. 0 when the path cannot be measured (no card,
// a path that does not exist).
double GetDiskSpace(const QString& path);

// The room a write has on the volume that holds `path`: the bytes the user may fill, and the unit
// a file's size is rounded up to. Both 0 when the path cannot be measured.
struct VolumeRoom {
    qint64 freeBytes = 0;
    qint64 blockSize = 0;
    // The bytes a file of `size` bytes takes on the volume.
    qint64 footprint(qint64 size) const { return blockSize > 0 ? (size + blockSize - 1) / blockSize * blockSize : size; }
};
VolumeRoom volumeRoom(const QString& path);

// Flushes the file system that holds `folder` to its device, so a card can be removed safely.
// Empty text on success, else the reason.
QString flushFileSystem(const QString& folder);
