/*
 * Measures the volume that holds a path, both as total free Kb and as the bytes and block size a
 * write may use, and flushes that volume's file system to its device on Linux.
 */
#include "card/DiskSpace.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#if defined(Q_OS_UNIX)
#include <sys/statvfs.h>
#endif
#if defined(Q_OS_LINUX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

double GetDiskSpace(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return 0;
#if defined(Q_OS_UNIX)
    struct statvfs volume {};
    if (statvfs(QFile::encodeName(path).constData(), &volume) != 0)
        return 0;
    // f_bfree counts every free block, reserved ones included; times the fragment size, over 1024:
    // 1000 blocks of 4096 bytes give 4000 Kb.
    return double(volume.f_bfree) * double(volume.f_frsize) / 1024.0;
#else
    const QStorageInfo volume(path);
    return volume.isValid() ? double(volume.bytesFree()) / 1024.0 : 0;
#endif
}

VolumeRoom volumeRoom(const QString& path)
{
    VolumeRoom room;
#if defined(Q_OS_UNIX)
    struct statvfs volume {};
    if (path.isEmpty() || statvfs(QFile::encodeName(path).constData(), &volume) != 0)
        return room;
    // f_bavail leaves out reserved blocks, so this is only what an unprivileged write can fill.
    room.freeBytes = qint64(volume.f_bavail) * qint64(volume.f_frsize);
    room.blockSize = qint64(volume.f_frsize);
#else
    const QStorageInfo volume(path);
    if (volume.isValid())
        room.freeBytes = volume.bytesAvailable();
    room.blockSize = volume.blockSize();
#endif
    return room;
}

QString flushFileSystem(const QString& folder)
{
#if defined(Q_OS_LINUX)
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const int result = ::syncfs(descriptor);
    // errno is kept before close, which may overwrite it.
    const int error = errno;
    ::close(descriptor);
    return result == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
#else
    Q_UNUSED(folder);
    // Elsewhere nothing is flushed, and success is reported.
    return {};
#endif
}
