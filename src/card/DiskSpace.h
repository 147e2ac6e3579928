#pragma once
#include <QString>

// The total free space, in Kb (bytes / 1024), of the volume that holds `path`: every free byte of
// the file system, not only those the user may fill. 0 when the path cannot be measured (no card,
// a path that does not exist).
double GetDiskSpace(const QString& path);
