#include "card/DiskSpace.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#if defined(Q_OS_UNIX)
#include <sys/statvfs.h>
#endif

double GetDiskSpace(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return 0;
#if defined(Q_OS_UNIX)
    struct statvfs volume {};
    if (statvfs(QFile::encodeName(path).constData(), &volume) != 0)
        return 0;
    return double(volume.f_bfree) * double(volume.f_frsize) / 1024.0;
#else
    const QStorageInfo volume(path);
    return volume.isValid() ? double(volume.bytesFree()) / 1024.0 : 0;
#endif
}
